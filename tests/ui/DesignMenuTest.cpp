// The main window's design files: Open, Save, Save As, the recent list, the
// caption, and the question before unsaved changes are given up.

#include "UiTestSupport.h"

#include "design/DesignFile.h"
#include "support/FileSizeLimit.h"
#include "ui/FieldMapWindow.h"
#include "ui/ReportWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabBar>
#include <QTextEdit>

#include <gmock/gmock.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>

namespace ferrano::test {
namespace {

using Answer = MessageService::Answer;
using Kind = Message::Kind;

// The exact question shown before the window gives up unsaved changes. The tests compare message
// text to it character for character, so any change to the wording makes them fail.
const QString Question = QStringLiteral("The design has changes that are not saved. Save them first?");

// Fixture over MainWindowTest. It finds the main window's controls by object name and answers its
// file dialogs through m_dialogs, which must be filled before an action fires. Each test opens the
// window itself with Open().
class DesignMenu : public MainWindowTest {
protected:
    QAction* Command(const char* name) const { return Control<QAction>(name); }
    QCheckBox* Box(const char* name) const { return Control<QCheckBox>(name); }
    // The tab count and the current index live on the QTabBar inside the widget named TabControl1,
    // not on the widget itself.
    QTabBar* Tabs() const { return Control<QWidget>("TabControl1")->findChild<QTabBar*>(); }
    // Joins a name to the test's own directory, so every file a test writes or reads stays inside
    // it.
    QString Path(const QString& name) const { return m_directory.filePath(name); }

    // A file that cannot be opened gives an empty array, so a missing file and an empty one
    // compare alike.
    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The ASSERTs here end Put alone when they fail; the calling test carries on and fails at its
    // own later checks.
    static void Put(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Saves the design under a new name, as Save As with that name chosen.
    void SaveAs(const QString& name)
    {
        // The save dialog gives back whatever path is set here. It has to be set before SaveAs1
        // fires, because the action asks for the name while it runs.
        m_dialogs.SaveDesign = Path(name);
        Command("SaveAs1")->trigger();
    }

    // The path is handed out only if Open1 gets as far as its file dialog. A Cancel to the
    // unsaved-changes question stops it before that point.
    void OpenFile(const QString& path)
    {
        m_dialogs.OpenDesign = path;
        Command("Open1")->trigger();
    }

    // Every text the window shows for the design, to prove nothing moved.
    QStringList Shown() const
    {
        // Title, tab count and current tab come first, then the text of Edit1 to Edit14 and the
        // four check boxes as "0" or "1". The lists are compared with ==, so a change in any one
        // entry fails the check.
        QStringList shown{m_form->windowTitle(), QString::number(Tabs()->count()),
                          QString::number(Tabs()->currentIndex())};
        for (int i = 1; i <= 14; ++i) shown << Control(QStringLiteral("Edit%1").arg(i).toLatin1().constData())->text();
        for (const char* box : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4"})
            shown << QString::number(Box(box)->isChecked());
        return shown;
    }

    int Questions() const
    {
        // Counts only messages of Kind::Question. Errors and plain notices are left out, so the
        // count goes up by one each time the window asks.
        return static_cast<int>(std::count_if(m_messages.Shown.begin(), m_messages.Shown.end(), [](const Message& m) {
            return m.Type == Kind::Question;
        }));
    }

    // A design typed in the window: two loops, loop 2 on its own tab,
    // loop 1's co-ordinates through the dialog.
    void TypeTwoLoopDesign()
    {
        Enter("Edit6", QStringLiteral("Town hall, room 2"));
        Enter("Edit7", QStringLiteral("-1.25"));
        Enter("Edit12", QStringLiteral("17"));
        Enter("Edit1", QStringLiteral("2.75"));
        Enter("Edit4", QStringLiteral("3"));
        // The callback must be registered before Button4 is clicked, because it handles the dialog
        // that click opens.
        WhenModal([](QWidget* dialog) {
            QList<QLineEdit*> rows = dialog->findChildren<QLineEdit*>();
            // Sorting the edits by y and then x puts them in reading order. The eight values then
            // fill four points row by row as X and Y. For example, the third row gets 7.3 and 9.9,
            // which the first test reads back as AngularPoints[2].
            std::sort(rows.begin(), rows.end(),
                      [](QLineEdit* a, QLineEdit* b) { return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x()); });
            const char* values[] = {"0.1", "0.2", "7.3", "0", "7.3", "9.9", "0.1", "0.2"};
            for (qsizetype i = 0; i < rows.size(); ++i) rows[i]->setText(QString::fromLatin1(values[i]));
            FindInWindow<QPushButton>(dialog, "OkButton")->click();
        });
        QTest::mouseClick(Control<QPushButton>("Button4"), Qt::LeftButton);
        // CheckBox1 turns on the second loop (saved.TwoLoops) and CheckBox2 is the quadrature box.
        Box("CheckBox1")->click();
        Box("CheckBox2")->click();
        // Tab 1 holds loop 2's fields. The 5 typed into Edit3 there becomes Loops[1].Windings,
        // while the 2.75 typed earlier into Edit1 on tab 0 belongs to loop 1.
        Tabs()->setCurrentIndex(1);
        Enter("Edit3", QStringLiteral("5"));
        Enter("Edit2", QStringLiteral("0.3333333"));
    }
};

// A person types a two-loop design, saves it, closes the program without
// being asked, starts again and opens it from the recent list.
TEST_F(DesignMenu, ASavedDesignComesBackWholeFromTheRecentList)
{
    MainWindow& form = Open();
    // "[*]" is Qt's place for the unsaved-changes marker; windowTitle() returns it as written.
    EXPECT_EQ(form.windowTitle(), "Ferrano calculation v1.1[*]");
    TypeTwoLoopDesign();
    SaveAs(QStringLiteral("hall")); // the extension is added
    const QString path = Path(QStringLiteral("hall.ferrano"));
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(Messages().empty());
    // The design file dialog, under its filter name "Ferrano designs", must have been shown
    // exactly once.
    EXPECT_EQ(m_dialogs.DesignDialogs, std::vector<QString>{"Ferrano designs"});
    EXPECT_EQ(form.windowTitle(), "Ferrano calculation v1.1 - hall.ferrano[*]");
    EXPECT_FALSE(form.isWindowModified());
    // A copy taken before the window is destroyed, to compare with what the reopened design gives
    // back.
    const CalcSettings saved = form.Settings();
    EXPECT_TRUE(saved.TwoLoops);
    EXPECT_EQ(saved.Loops[1].Windings, 5);
    EXPECT_EQ(saved.Loops[0].AngularPoints[2], (AngularPoint{7.3, 9.9}));

    // close() returns true when the window agreed to close. Nothing is unsaved here, so no
    // question may come before it.
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(Messages().empty()) << "asked although saved";

    // Destroying the window and building a new one means the recent entry seen next must have
    // outlived the first window.
    m_form.reset();
    MainWindow& again = Open();
    // "&1 " makes the digit the entry's mnemonic, and the path is shown with the platform's
    // separators.
    EXPECT_EQ(Command("RecentDesign1")->text(), "&1 " + QDir::toNativeSeparators(path));
    EXPECT_TRUE(Command("RecentDesign1")->isVisible());
    EXPECT_FALSE(Command("RecentDesign2")->isVisible());
    Command("RecentDesign1")->trigger();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(again.Settings(), saved);
    EXPECT_EQ(Tabs()->count(), 2);
    // The design was saved with loop 2's tab showing, yet it reopens on the first tab.
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    EXPECT_EQ(Text("Edit1"), "2.75");
    EXPECT_EQ(Text("Edit6"), "Town hall, room 2");
    EXPECT_TRUE(Box("CheckBox2")->isChecked());
    EXPECT_EQ(again.windowTitle(), "Ferrano calculation v1.1 - hall.ferrano[*]");
    EXPECT_FALSE(again.isWindowModified());
}

// Showing, calculating and switching tabs change nothing of the design;
// every kind of input does.
TEST_F(DesignMenu, OnlyTheUsersChangesCount)
{
    MainWindow& form = Open();
    // Two saves around the click leave plain.ferrano holding a two-loop design. Switching tabs and
    // calculating a point must then leave it unchanged.
    SaveAs(QStringLiteral("plain.ferrano"));
    Box("CheckBox1")->click();
    SaveAs(QStringLiteral("plain.ferrano"));
    Tabs()->setCurrentIndex(1);
    Tabs()->setCurrentIndex(0);
    QTest::mouseClick(Control<QPushButton>("Button1"), Qt::LeftButton); // calculate point
    EXPECT_FALSE(form.DesignModified());

    // Each entry pairs a label for failure output with an input that must mark the design changed.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"Date", [&] { Enter("Edit5", QStringLiteral("1 May")); }},
        {"Count", [&] { Enter("Edit11", QStringLiteral("12")); }},
        {"Quadrature", [&] { Box("CheckBox2")->click(); }},
        {"CopyLoop1",
         [&] {
             // Button6 is on loop 2's tab, so the tab is switched first.
             Tabs()->setCurrentIndex(1);
             QTest::mouseClick(Control<QPushButton>("Button6"), Qt::LeftButton);
         }},
        {"AngularPoint",
         [&] {
             WhenModal([](QWidget* dialog) {
                 // Only the first co-ordinate is changed, so the dialog returns a single different
                 // value.
                 dialog->findChildren<QLineEdit*>().constFirst()->setText(QStringLiteral("0.5"));
                 FindInWindow<QPushButton>(dialog, "OkButton")->click();
             });
             QTest::mouseClick(Control<QPushButton>("Button4"), Qt::LeftButton);
         }},
    };
    for (const auto& [name, change] : changes) {
        // Saving under the same name before each change clears the changed state. Without it, one
        // input would hide the next one's failure; the ASSERT stops the loop if the reset does not
        // happen.
        SaveAs(QStringLiteral("plain.ferrano"));
        ASSERT_FALSE(form.DesignModified()) << name;
        change();
        EXPECT_TRUE(form.DesignModified()) << name;
        EXPECT_TRUE(form.isWindowModified()) << name;
    }
    // The co-ordinates dialog closed unchanged is no change.
    SaveAs(QStringLiteral("plain.ferrano"));
    WhenModal([](QWidget* dialog) { FindInWindow<QPushButton>(dialog, "OkButton")->click(); });
    QTest::mouseClick(Control<QPushButton>("Button4"), Qt::LeftButton);
    EXPECT_FALSE(form.DesignModified());
    // None of these saves or inputs may ask anything through the message service.
    EXPECT_EQ(Questions(), 0);
}

// One case of the close test. The name also becomes the gtest name through the lambda given to the
// instantiation.
struct CloseRow {
    const char* name;
    bool fromMenu; // File, Close; else the title bar
    Answer answer;
    bool nameChosen; // Save As gets a name
    bool closes;

    // Lets gtest print a failing case by its name instead of dumping its bytes.
    friend std::ostream& operator<<(std::ostream& out, const CloseRow& row) { return out << row.name; }
};

class ClosingAnEditedDesign : public DesignMenu, public testing::WithParamInterface<CloseRow> {};

TEST_P(ClosingAnEditedDesign, AsksFirst)
{
    const CloseRow& row = GetParam();
    MainWindow& form = Open();
    Enter("Edit6", QStringLiteral("Chapel"));
    const QStringList before = Shown();
    const CalcSettings settings = form.Settings();
    // The message service gives this answer to the unsaved-changes question.
    m_messages.Answers = {row.answer};
    if (row.nameChosen) m_dialogs.SaveDesign = Path(QStringLiteral("chapel.ferrano"));
    if (row.fromMenu) Command("Afsluiten1")->trigger();
    else form.close();

    // Exactly one question is asked whether the answer is Cancel, Discard or Save.
    ASSERT_EQ(Questions(), 1);
    EXPECT_EQ(Messages()[0].Text, Question);
    EXPECT_EQ(m_messages.LastChoices.Save, "&Save");
    EXPECT_EQ(m_messages.LastChoices.Discard, "&Discard");
    EXPECT_EQ(m_messages.LastChoices.Cancel, "Cancel");
    // The window is hidden after the close exactly when the case says it closes.
    EXPECT_EQ(form.isVisible(), !row.closes);
    // The file is written only when Save As got a name. With Save answered and no name chosen,
    // nothing is written and the window stays open.
    EXPECT_EQ(QFile::exists(Path(QStringLiteral("chapel.ferrano"))), row.nameChosen);
    // A close that is cancelled in either way must leave every field, the model and the changed
    // state as they were.
    if (!row.closes) {
        EXPECT_EQ(Shown(), before);
        EXPECT_EQ(form.Settings(), settings);
        EXPECT_TRUE(form.DesignModified());
    }
}

// For example, SaveAsCancelled answers Save but sets no SaveDesign path. The dialog therefore
// returns nothing, chapel.ferrano never appears, and the window stays open and still changed.
INSTANTIATE_TEST_SUITE_P(DesignMenu, ClosingAnEditedDesign,
                         testing::Values(CloseRow{"CancelFromTheMenu", true, Answer::Cancel, false, false},
                                         CloseRow{"CancelFromTheTitleBar", false, Answer::Cancel, false, false},
                                         CloseRow{"Discard", false, Answer::Discard, false, true},
                                         CloseRow{"DiscardFromTheMenu", true, Answer::Discard, false, true},
                                         CloseRow{"SaveAsChosen", false, Answer::Save, true, true},
                                         CloseRow{"SaveAsCancelled", false, Answer::Save, false, false}),
                         [](const testing::TestParamInfo<CloseRow>& info) { return std::string(info.param.name); });

// Closing asks every edited report and the design; a Cancel to the design
// keeps every window open.
TEST_F(DesignMenu, ClosingAsksTheReportsAndTheDesign)
{
    MainWindow& form = Open();
    // Button5 calculates the field and opens a report window owned by the form, which is found
    // through the form's children.
    QTest::mouseClick(Control<QPushButton>("Button5"), Qt::LeftButton);
    auto* report = form.findChild<ReportWindow*>();
    ASSERT_NE(report, nullptr);
    // Typing into the report's rich edit gives the report its own unsaved changes.
    FindInWindow<QTextEdit>(report, "RichEdit1")->insertPlainText(QStringLiteral("Note "));
    Enter("Edit6", QStringLiteral("Chapel"));
    m_messages.Answers = {Answer::Cancel};
    // The report's own Cancel: the design is not even asked.
    EXPECT_FALSE(form.close());
    EXPECT_EQ(Questions(), 1);
    // One Discard now answers two questions, the report's and the design's: the earlier 1 plus
    // these 2 makes 3. Messages()[2] being the design's question shows that the report is asked
    // first.
    m_messages.Answers = {Answer::Discard};
    EXPECT_TRUE(form.close());
    EXPECT_EQ(Questions(), 3);
    EXPECT_EQ(Messages()[2].Text, Question);
}

TEST_F(DesignMenu, NewAndOpenAskBeforeGivingUpChanges)
{
    MainWindow& form = Open();
    // The file exists before any question, so the Discard later really loads it. Its ReservedFor,
    // "Other", is what Edit6 shows once it is open.
    Put(Path(QStringLiteral("other.ferrano")), WriteDesign([] {
            CalcSettings other;
            SetDefaults(other, "1/1/27");
            other.ReservedFor = "Other";
            return other;
        }()));
    Enter("Edit6", QStringLiteral("Chapel"));
    const QStringList before = Shown();

    // Both New and Open ask, and both get Cancel, so the count reaches 2 with the fields
    // untouched.
    m_messages.Answers = {Answer::Cancel};
    Command("Nieuw1")->trigger();
    OpenFile(Path(QStringLiteral("other.ferrano")));
    EXPECT_EQ(Questions(), 2);
    // The file dialog is shown only after the question has been answered with something other than
    // Cancel.
    EXPECT_TRUE(m_dialogs.DesignDialogs.empty()) << "the file dialog came after a Cancel";
    EXPECT_EQ(Shown(), before);

    // Discard lets Open go on: a third question, then the file is loaded and becomes the file in
    // play.
    m_messages.Answers = {Answer::Discard};
    OpenFile(Path(QStringLiteral("other.ferrano")));
    EXPECT_EQ(Questions(), 3);
    EXPECT_EQ(Text("Edit6"), "Other");
    EXPECT_EQ(form.DesignPath(), Path(QStringLiteral("other.ferrano")));

    // Editing the freshly opened design makes New ask again, the fourth question.
    Enter("Edit6", QStringLiteral("Chapel"));
    Command("Nieuw1")->trigger();
    EXPECT_EQ(Questions(), 4);
    EXPECT_EQ(Text("Edit6"), "");
    EXPECT_EQ(form.windowTitle(), "Ferrano calculation v1.1[*]"); // a new design has no file
    EXPECT_FALSE(form.DesignModified());

    // Nothing changed since: no question.
    Command("Nieuw1")->trigger();
    OpenFile(Path(QStringLiteral("other.ferrano")));
    EXPECT_EQ(Questions(), 4);
}

// Each refusal names the file and what is wrong, and leaves the model and
// the window exactly as they were, the edits and the file in play included.
TEST_F(DesignMenu, ABadFileChangesNothing)
{
    MainWindow& form = Open();
    // good.ferrano becomes the file in play. The edits after it leave the window changed, and each
    // refusal must keep those edits.
    SaveAs(QStringLiteral("good.ferrano"));
    Box("CheckBox1")->click();
    Tabs()->setCurrentIndex(1);
    Enter("Edit1", QStringLiteral("3.5"));
    const QStringList before = Shown();
    const CalcSettings settings = form.Settings();
    QByteArray pointMissing = Contents(Path(QStringLiteral("good.ferrano")));
    // The count goes from 4 to 5 while the file still lists only the points written, so the reader
    // finds loop 1's points short.
    pointMissing.replace("\"angularPointCount\": 4", "\"angularPointCount\": 5");
    QByteArray beyondTheFields = Contents(Path(QStringLiteral("good.ferrano")));
    // The largest double parses as a number but lies above the field's limit, which is shown to 15
    // digits. For example, 1.7976931348623157e308 is greater than 1.797693134862315e+308, so the
    // value is refused with that range named.
    beyondTheFields.replace("\"current\": \"1\"", "\"current\": \"1.7976931348623157e308\"");

    // Each entry holds the bytes of a file and a piece of text that the error must contain.
    const std::pair<QByteArray, std::string> files[] = {
        {"", "is empty"},
        {beyondTheFields, "\"loops[0].current\" is not allowed. It is \"1.7976931348623157e308\"; a number from "
                          "-1.797693134862315e+308 to 1.797693134862315e+308 is allowed. The entry belongs to loop 1."},
        {QByteArray("\0\x01\x02\xff", 4), "is not valid JSON"},
        {pointMissing, "\"loops[0].angularPoints\""},
        {R"({"format": "Ferrano design", "version": )" + QByteArray::number(DesignFormatVersion + 1) + "}",
         "format version " + std::to_string(DesignFormatVersion + 1)},
    };
    int file = 0;
    for (const auto& [bytes, what] : files) {
        // ++file gives bad1 to bad5, a new path each time.
        const QString path = Path(QStringLiteral("bad%1.ferrano").arg(++file));
        Put(path, bytes);
        // Clearing the messages and answering Discard makes Messages()[0] the unsaved-changes
        // question and Messages()[1] this file's error.
        m_messages.Shown.clear();
        m_messages.Answers = {Answer::Discard};
        OpenFile(path);
        ASSERT_EQ(Messages().size(), 2u) << what;
        EXPECT_EQ(Messages()[1].Type, Kind::Error);
        EXPECT_THAT(Messages()[1].Text.toStdString(),
                    testing::AllOf(testing::HasSubstr(QDir::toNativeSeparators(path).toStdString()),
                                   testing::HasSubstr(what)));
        EXPECT_EQ(Shown(), before) << what;
        EXPECT_EQ(form.Settings(), settings) << what;
        // A refused file never becomes the file in play and never clears the changed marker.
        EXPECT_EQ(form.DesignPath(), Path(QStringLiteral("good.ferrano")));
        EXPECT_TRUE(form.isWindowModified());
    }
    // A refused file does not enter the recent list either; good.ferrano stays at its head.
    EXPECT_EQ(Command("RecentDesign1")->data().toString(), Path(QStringLiteral("good.ferrano")));
}

// A design named on the command line opens as File, Open opens it: the
// shipped examples whole, a bad file with the reader's message and the
// window as it started.
TEST_F(DesignMenu, ADesignNamedAtStartOpensAsFileOpenWould)
{
    MainWindow& form = Open();
    const QStringList defaults = Shown();
    const CalcSettings startSettings = form.Settings();
    const QString bad = Path(QStringLiteral("bad.ferrano"));
    Put(bad, "{");
    // Called directly, as a start-up with a file named would be. Nothing has been edited, so the
    // only message is the reader's error.
    form.OpenDesign(bad);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Type, Kind::Error);
    EXPECT_THAT(Messages()[0].Text.toStdString(), testing::HasSubstr("is not valid JSON"));
    EXPECT_EQ(Shown(), defaults);
    EXPECT_EQ(form.Settings(), startSettings);
    // An empty path means no file is in play after the refusal.
    EXPECT_EQ(form.DesignPath(), "");

    // Cleared so that each example must add no message at all.
    m_messages.Shown.clear();
    for (const char* name : {"classroom.ferrano", "hall-quadrature.ferrano"}) {
        // FERRANO_EXAMPLES_DIR is a string literal macro, joined to "/" at compile time.
        const QString example = QStringLiteral(FERRANO_EXAMPLES_DIR "/") + QString::fromLatin1(name);
        form.OpenDesign(example);
        EXPECT_TRUE(Messages().empty()) << name;
        // The window must hold exactly what LoadDesign reads from the same file.
        EXPECT_EQ(form.Settings(), LoadDesign(example).Settings) << name;
        EXPECT_EQ(form.DesignPath(), example);
        EXPECT_FALSE(form.isWindowModified());
        EXPECT_EQ(Command("RecentDesign1")->data().toString(), example);
    }
}

// A disk that fills during the save: the design saved before stays whole,
// the message gives the file and the system's reason, and the design
// still counts as unsaved.
TEST_F(DesignMenu, AFailedSaveKeepsTheOldFileAndTheMarker)
{
    MainWindow& form = Open();
    SaveAs(QStringLiteral("hall.ferrano"));
    const QString path = Path(QStringLiteral("hall.ferrano"));
    // The bytes of the last good save, kept to prove the failed save never touched them.
    const QByteArray old = Contents(path);
    Enter("Edit4", QStringLiteral("40"));
    {
        // The braces limit the size cap to the one Save. The save must fail with EFBIG, and the
        // system text for that error has to appear in the message.
        const FileSizeLimit limit(static_cast<std::uint64_t>(old.size()));
        // GTEST_SKIP returns from the test where the limit cannot be set.
        if (!limit.Active()) GTEST_SKIP() << "the file-size limit cannot be set here";
        Command("Save1")->trigger();
    }
    ASSERT_EQ(Messages().size(), 1u) << "the save was reported as done";
    EXPECT_EQ(Messages()[0].Type, Kind::Error);
    EXPECT_THAT(Messages()[0].Text.toStdString(),
                testing::AllOf(testing::HasSubstr(QDir::toNativeSeparators(path).toStdString()),
                               testing::HasSubstr(std::strerror(EFBIG))));
    EXPECT_EQ(Contents(path), old);
    EXPECT_TRUE(form.isWindowModified());
    EXPECT_EQ(form.windowTitle(), "Ferrano calculation v1.1 - hall.ferrano[*]");

    // Save As into a folder that is not there: the file in play stays.
    SaveAs(QStringLiteral("gone/other.ferrano"));
    // The refused Save As adds a second message.
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_THAT(Messages()[1].Text.toStdString(), testing::HasSubstr("cannot be saved"));
    // After the failed Save As, hall.ferrano is still the file in play.
    EXPECT_EQ(form.DesignPath(), path);
    EXPECT_TRUE(form.DesignModified());
}

// Values the fields show rounded to 15 digits stay exact in the model until
// the user changes their field: an untouched design saves byte for byte as
// it was read, after switching tabs and calculating too, and typing into
// one field changes that value alone.
TEST_F(DesignMenu, AnUntouchedDesignSavesExactlyAsItWasRead)
{
    MainWindow& form = Open();
    CalcSettings exact;
    SetDefaults(exact, "12/12/26");
    exact.TwoLoops = true;
    exact.ReservedFor = std::string(40000, 'r'); // longer than a line field holds
    // Values the 15-digit fields cannot show exactly. For example, 0.30000000000000004 shows as
    // 0.3, yet the save must write 0.30000000000000004 again. -0.0 must keep its sign, and
    // 2.2250738585072014e-308 sits at the bottom of the normal doubles.
    exact.StartX = 0.30000000000000004;
    exact.StartY = -0.0;
    exact.MeasurePointX = 123456789.12345679;
    exact.MeasurePointY = 2.2250738585072014e-308;
    exact.Loops[0].Current = 1.0 / 3.0;
    exact.Loops[1].MeasureHeight = 1.2000000000000002;
    exact.Loops[0].AngularPoints[1].X = 10.000000000000002;
    const QString path = Path(QStringLiteral("exact.ferrano"));
    const QByteArray written = WriteDesign(exact);
    Put(path, written);
    OpenFile(path);
    ASSERT_EQ(form.DesignPath(), path);

    // The very first save after opening must already reproduce the file byte for byte.
    Command("Save1")->trigger();
    EXPECT_EQ(Contents(path).toStdString(), written.toStdString());
    Tabs()->setCurrentIndex(1);
    Tabs()->setCurrentIndex(0);
    QTest::mouseClick(Control<QPushButton>("Button1"), Qt::LeftButton); // calculate point
    // The co-ordinates dialog is closed with OK and nothing changed.
    WhenModal([](QWidget* dialog) { FindInWindow<QPushButton>(dialog, "OkButton")->click(); });
    QTest::mouseClick(Control<QPushButton>("Button4"), Qt::LeftButton); // co-ordinates, OK
    EXPECT_FALSE(form.DesignModified());
    Command("Save1")->trigger();
    EXPECT_EQ(Contents(path).toStdString(), written.toStdString());

    QLineEdit* startX = Control("Edit7");
    // Worked: Edit7 shows StartX rounded as "0.3". End, Backspace and "5" make it "0.5", and Tab
    // makes the window take it. Only StartX changes in the next save.
    startX->setFocus(Qt::TabFocusReason);
    QTest::keyClick(startX, Qt::Key_End);
    QTest::keyClick(startX, Qt::Key_Backspace);
    QTest::keyClicks(startX, QStringLiteral("5"));
    QTest::keyClick(startX, Qt::Key_Tab);
    EXPECT_EQ(startX->text(), "0.5");
    Command("Save1")->trigger();
    CalcSettings typed = exact;
    typed.StartX = 0.5;
    EXPECT_EQ(Contents(path).toStdString(), WriteDesign(typed).toStdString());
    // The single message comes from the point calculated with Button1.
    EXPECT_EQ(Messages().size(), 1u); // the calculated point only
}

// A file written by hand, with plain JSON numbers, saves value for value.
TEST_F(DesignMenu, AnUntouchedHandWrittenDesignSavesValueForValue)
{
    Open();
    CalcSettings exact;
    SetDefaults(exact, "12/12/26");
    QByteArray handWritten = WriteDesign(exact);
    // The program's own files hold numbers as quoted strings, while these replacements put bare
    // JSON numbers in.
    handWritten.replace("\"startX\": \"0\"", "\"startX\": 0.30000000000000004");
    handWritten.replace("\"current\": \"1\"", "\"current\": 1e-300");
    const QString path = Path(QStringLiteral("hand.ferrano"));
    Put(path, handWritten);
    OpenFile(path);
    const std::optional<CalcSettings> read = LoadDesign(path).Settings;
    ASSERT_TRUE(read);
    // The bare number reads as the nearest double, unchanged.
    ASSERT_EQ(read->StartX, 0.30000000000000004);
    Command("Save1")->trigger();
    // The save rewrites the file in the program's own form, so the bytes differ but the values are
    // the ones read.
    EXPECT_NE(Contents(path), handWritten);
    EXPECT_EQ(Contents(path).toStdString(), WriteDesign(*read).toStdString());
}

// An untitled design shows the marker of unsaved changes as a named one
// does, and each save dialog suggests a file named after the design.
TEST_F(DesignMenu, UntitledChangesShowTheMarkerAndSaveDialogsSuggestNames)
{
    MainWindow& form = Open();
    EXPECT_FALSE(form.isWindowModified());
    Enter("Edit6", QStringLiteral("Chapel"));
    EXPECT_TRUE(form.isWindowModified());
    // The marker comes only from the "[*]"; no file name appears in the title until the design has
    // been saved.
    EXPECT_EQ(form.windowTitle(), "Ferrano calculation v1.1[*]");

    QTest::mouseClick(Control<QPushButton>("Button5"), Qt::LeftButton); // calculate field
    auto* report = form.findChild<ReportWindow*>();
    ASSERT_NE(report, nullptr);
    Command("FieldMap1")->trigger();
    ASSERT_NE(form.FieldMapForm(), nullptr);
    // Fires the four save dialogs in a fixed order: design, report, map PNG and map PDF. The
    // stubbed dialogs record their suggested names into m_dialogs.Suggested, which is cleared
    // first.
    const auto askEveryName = [&] {
        m_dialogs.Suggested.clear();
        Command("SaveAs1")->trigger();
        FindInWindow<QAction>(report, "FileSaveAs1")->trigger();
        FindInWindow<QAction>(form.FieldMapForm(), "ExportPng1")->trigger();
        FindInWindow<QAction>(form.FieldMapForm(), "ExportPdf1")->trigger();
        return m_dialogs.Suggested;
    };
    // An untitled design suggests "Untitled" with each window's own suffix and extension.
    EXPECT_EQ(askEveryName(), (std::vector<QString>{"Untitled.ferrano", "Untitled report.rtf", "Untitled map.png",
                                                    "Untitled map.pdf"}));
    SaveAs(QStringLiteral("hall.ferrano"));
    // Once the design is saved, each suggestion is a full path next to hall.ferrano and built from
    // its base name.
    EXPECT_EQ(askEveryName(),
              (std::vector<QString>{Path(QStringLiteral("hall.ferrano")), Path(QStringLiteral("hall report.rtf")),
                                    Path(QStringLiteral("hall map.png")), Path(QStringLiteral("hall map.pdf"))}));
    EXPECT_TRUE(Messages().empty());
}

// A report belongs to the design it was made from: once another design is
// opened (or a new one begun), its Save As still suggests that design's name.
TEST_F(DesignMenu, AReportKeepsTheNameOfTheDesignItWasMadeFrom)
{
    MainWindow& form = Open();
    // Two saves make other.ferrano exist and leave hall.ferrano as the file in play when the
    // report is made.
    SaveAs(QStringLiteral("other.ferrano"));
    SaveAs(QStringLiteral("hall.ferrano"));
    QTest::mouseClick(Control<QPushButton>("Button5"), Qt::LeftButton); // calculate field
    auto* report = form.findChild<ReportWindow*>();
    ASSERT_NE(report, nullptr);
    OpenFile(Path(QStringLiteral("other.ferrano")));
    ASSERT_EQ(form.DesignPath(), Path(QStringLiteral("other.ferrano")));
    m_dialogs.Suggested.clear();
    FindInWindow<QAction>(report, "FileSaveAs1")->trigger();
    Command("Nieuw1")->trigger();
    FindInWindow<QAction>(report, "FileSaveAs1")->trigger();
    // Both suggestions, one after Open and one after New, still come from hall, the design the
    // report was made from.
    EXPECT_EQ(m_dialogs.Suggested, (std::vector<QString>(2, Path(QStringLiteral("hall report.rtf")))));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DesignMenu, RecentListKeepsTheLastEightAndDropsMissingFiles)
{
    MainWindow& form = Open();
    // Nine saves and then opening d3. The list keeps eight with the newest first, so d1, the
    // oldest, falls off, and d3 moves to the head.
    for (int i = 1; i <= 9; ++i) SaveAs(QStringLiteral("d%1.ferrano").arg(i));
    OpenFile(Path(QStringLiteral("d3.ferrano")));
    // Walks RecentDesign1 to RecentDesign8 and takes the file name of each visible entry's path.
    const auto listed = [this] {
        QStringList names;
        for (int i = 1; i <= 8; ++i)
            if (QAction* item = Command(QStringLiteral("RecentDesign%1").arg(i).toLatin1().constData());
                item->isVisible())
                names << QFileInfo(item->data().toString()).fileName();
        return names;
    };
    EXPECT_EQ(listed(), QStringList({"d3.ferrano", "d9.ferrano", "d8.ferrano", "d7.ferrano", "d6.ferrano", "d5.ferrano",
                                     "d4.ferrano", "d2.ferrano"}));

    // d8 is the third entry, the one triggered below.
    QFile::remove(Path(QStringLiteral("d8.ferrano")));
    Enter("Edit6", QStringLiteral("Kept"));
    const CalcSettings settings = form.Settings();
    // The window finds the file gone before asking anything. The only message is therefore the
    // plain notice, this Discard goes unused, and the edits stay.
    m_messages.Answers = {Answer::Discard};
    Command("RecentDesign3")->trigger();
    ASSERT_EQ(Messages().size(), 1u) << "asked about the edits before finding the file gone";
    EXPECT_EQ(Messages()[0].Type, Kind::Plain);
    EXPECT_THAT(
        Messages()[0].Text.toStdString(),
        testing::AllOf(testing::HasSubstr(QDir::toNativeSeparators(Path(QStringLiteral("d8.ferrano"))).toStdString()),
                       testing::HasSubstr("no longer exists")));
    EXPECT_EQ(form.Settings(), settings);
    // The missing file is dropped from the list, and it stays dropped when a new window reads the
    // list.
    EXPECT_EQ(listed(), QStringList({"d3.ferrano", "d9.ferrano", "d7.ferrano", "d6.ferrano", "d5.ferrano", "d4.ferrano",
                                     "d2.ferrano"}));
    m_form.reset();
    Open();
    EXPECT_EQ(listed().size(), 7);
}

} // namespace
} // namespace ferrano::test
