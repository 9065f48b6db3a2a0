#pragma once

// Shared set-up for window tests: a language folder of their own, a
// settings file of their own, a fixed date, and messages that are recorded
// instead of shown.

#include "ui/CommonDialogs.h"
#include "ui/MainWindow.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ferrano::test {

struct Message {
    enum class Kind { Plain, Error, Question } Type;
    QString Caption;
    QString Text;
};

class RecordedMessages : public MessageService {
public:
    void Inform(QWidget*, const QString& caption, const QString& text) override
    {
        Shown.push_back({Message::Kind::Plain, caption, text});
        if (DeactivateWhileShown) TakeActivationAway();
    }

    // As a real message box does: the window loses the activation while it
    // shows, and gets it back, with the focus, when it closes.
    static void TakeActivationAway()
    {
        QWidget* active = QApplication::activeWindow();
        QApplication::setActiveWindow(nullptr);
        QApplication::processEvents();
        QApplication::setActiveWindow(active);
        QApplication::processEvents();
    }
    void ShowError(QWidget*, const QString& caption, const QString& text) override
    {
        Shown.push_back({Message::Kind::Error, caption, text});
    }
    Answer AskToSave(QWidget*, const QString& caption, const QString& question, const Choices& choices) override
    {
        Shown.push_back({Message::Kind::Question, caption, question});
        LastChoices = choices;
        return Answers.empty() ? Answer::Cancel : Answers.front();
    }

    std::vector<Message> Shown;
    bool DeactivateWhileShown = false;
    std::vector<Answer> Answers; // the answer every question gets is the first
    Choices LastChoices;
};

// The common dialogs answer as the test says; nothing is shown.
class ScriptedDialogs : public CommonDialogs {
public:
    std::optional<QString> SaveFileName(QWidget*, const QString& suggestedPath) override
    {
        Suggested.push_back(suggestedPath);
        return FileName;
    }
    std::optional<QString> OpenDesignFileName(QWidget*, const QString& typeName) override
    {
        DesignDialogs.push_back(typeName);
        return OpenDesign;
    }
    std::optional<QString> SaveDesignFileName(QWidget*, const QString& typeName, const QString& suggestedPath) override
    {
        DesignDialogs.push_back(typeName);
        Suggested.push_back(suggestedPath);
        return SaveDesign;
    }
    bool SetUpPrinter(QWidget*, QPrinter& printer) override
    {
        if (!PrintFile) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*PrintFile);
        PrintedTitle = printer.docName();
        return true;
    }
    std::optional<QFont> ChooseFont(QWidget*, const QFont& initial) override
    {
        FontOffered = initial;
        return Font;
    }
    std::optional<QColor> ChooseColor(QWidget*, const QColor&) override { return Colour; }
    std::optional<QString> ExportFileName(QWidget*, const QString& filter, const QString&,
                                          const QString& suggestedPath) override
    {
        ExportFilter = filter;
        Suggested.push_back(suggestedPath);
        return ExportFile;
    }
    std::optional<QSize> ChooseImageSize(QWidget*, QSize initial, int, int, const SizeTexts& texts) override
    {
        SizeOffered = initial;
        SizeTextsOffered = texts;
        return ImageSize ? ImageSize : std::optional<QSize>(initial);
    }
    std::optional<QString> FloorPlanFileName(QWidget*, const QString& typeName) override
    {
        PlanTypeOffered = typeName;
        return PlanFile;
    }
    std::optional<double> AskDistance(QWidget*, const DistanceTexts& texts) override
    {
        DistanceTextsOffered = texts;
        ++DistancesAsked;
        return Distance;
    }
    std::optional<QPointF> AskPoint(QWidget*, const PointTexts& texts) override
    {
        PointTextsOffered = texts;
        ++PointsAsked;
        return Point;
    }

    std::optional<QString> FileName;
    std::optional<QString> OpenDesign;  // the design file chosen to open; none: the user cancels
    std::optional<QString> SaveDesign;  // the name chosen to save the design as; none: the user cancels
    std::vector<QString> DesignDialogs; // the file type each design dialog was shown with
    std::vector<QString> Suggested;     // the file each save or export dialog suggested
    std::optional<QString> PrintFile;   // print to this PDF file; none: the user cancels
    QString PrintedTitle;
    std::optional<QFont> Font;
    QFont FontOffered;
    std::optional<QColor> Colour;
    std::optional<QString> ExportFile; // export to this file; none: the user cancels
    QString ExportFilter;
    std::optional<QSize> ImageSize; // none: the size offered is taken
    QSize SizeOffered;
    SizeTexts SizeTextsOffered;
    std::optional<QString> PlanFile; // the floor plan's picture chosen; none: the user cancels
    QString PlanTypeOffered;
    std::optional<double> Distance; // the distance typed for a calibration; none: the user cancels
    DistanceTexts DistanceTextsOffered;
    int DistancesAsked = 0;
    std::optional<QPointF> Point; // the co-ordinates typed for a placed point; none: the user cancels
    PointTexts PointTextsOffered;
    int PointsAsked = 0;
};

// The control of that name in window's own tree: windows owned by it
// (dialogs, reports) are not searched, its menus are, so that controls of the same name in
// two windows can never be confused. Fails the test unless exactly one
// control has the name.
template <typename Control = QObject>
Control* FindInWindow(const QWidget* window, const QString& name)
{
    std::vector<Control*> found;
    std::function<void(const QObject*)> search = [&](const QObject* parent) {
        for (QObject* child : parent->children()) {
            // Menus are popup windows, yet part of the window they serve.
            const auto* widget = qobject_cast<QWidget*>(child);
            if (widget && widget->isWindow() && !qobject_cast<const QMenu*>(widget)) continue;
            if (child->objectName() == name)
                if (auto* match = qobject_cast<Control*>(child)) found.push_back(match);
            search(child);
        }
    };
    search(window);
    EXPECT_EQ(found.size(), 1u) << name.toStdString() << " in " << window->objectName().toStdString();
    return found.empty() ? nullptr : found.front();
}

template <typename Control = QObject>
Control* FindInWindow(const QWidget* window, const char* name)
{
    return FindInWindow<Control>(window, QString::fromLatin1(name));
}

// Pins the user's locale for one test.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) : m_previous(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

class MainWindowTest : public testing::Test {
public:
    MainWindowTest() : m_locale(QLocale(QLocale::English, QLocale::UnitedStates)) {}

    std::filesystem::path LanguageDir() const
    {
        return m_directory.filePath(QStringLiteral("languages")).toStdString();
    }

    void CopyShipped(const std::string& name)
    {
        std::filesystem::create_directories(LanguageDir());
        std::filesystem::copy_file(std::filesystem::path(FERRANO_LANGUAGES_DIR) / name, LanguageDir() / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    void WriteLanguage(const std::string& fileName, const std::string& contents)
    {
        std::filesystem::create_directories(LanguageDir());
        std::ofstream(LanguageDir() / fileName, std::ios::binary) << contents;
    }

    std::unique_ptr<QSettings> Settings() const
    {
        return std::make_unique<QSettings>(m_directory.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    }

    QString StoredLanguage() const { return Settings()->value(QStringLiteral("Language")).toString(); }

    // Opens the main window on the language folder, English unless told.
    MainWindow& Open()
    {
        if (!std::filesystem::exists(LanguageDir())) CopyShipped("English.lng");
        m_form = std::make_unique<MainWindow>(MainFormEnvironment{
            &m_messages, LanguageDir(), UserSettings(Settings()), [] { return QDate(2026, 12, 12); },
            [this](const QUrl& address) { OpenedUrls.push_back(address); }, &m_dialogs});
        m_form->show();
        QApplication::setActiveWindow(m_form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
        return *m_form;
    }

    template <typename Widget = QLineEdit>
    Widget* Control(const char* name) const
    {
        return FindInWindow<Widget>(m_form.get(), name);
    }

    QString Text(const char* field) const { return Control(field)->text(); }

    // Puts text into a field as a paste would, unfiltered, then leaves the
    // field for another as the Tab key would.
    void Enter(const char* field, const QString& text, const char* next = "Edit5")
    {
        QLineEdit* edit = Control(field);
        edit->setFocus(Qt::TabFocusReason);
        edit->setText(text);
        Control(next)->setFocus(Qt::TabFocusReason);
    }

    std::vector<Message>& Messages() { return m_messages.Shown; }

    // Runs action on the modal dialog that the next step opens, once its
    // event loop runs. A dialog still open after a few seconds is closed
    // and the test fails, so that no test can hang on it.
    void WhenModal(std::function<void(QWidget*)> action)
    {
        QTimer::singleShot(0, &m_modalTimers, [action = std::move(action)] {
            QWidget* dialog = QApplication::activeModalWidget();
            EXPECT_NE(dialog, nullptr) << "no modal dialog opened";
            if (!dialog) return;
            QApplication::setActiveWindow(dialog);
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            action(dialog);
        });
        // Tied to the test: a watchdog of an earlier test must never close
        // a later test's dialog when all run in one process.
        QTimer::singleShot(5000, &m_modalTimers, [] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "modal dialog left open";
                dialog->close();
            }
        });
    }

    QObject m_modalTimers; // the timers WhenModal sets, gone with the test
    QTemporaryDir m_directory;
    LocaleScope m_locale;
    RecordedMessages m_messages;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_form;
    std::vector<QUrl> OpenedUrls;
};

} // namespace ferrano::test
