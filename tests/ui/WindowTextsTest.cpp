#include "UiTestSupport.h"

#include "lang/LanguageFile.h"
#include "ui/Coordinaten.h"
#include "ui/InfoUnit.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>

#include <map>
#include <set>

namespace ferrano::test {
namespace {

// Every caption, title and label a language can set, with the text a
// window shows for each control of its own tree.
std::map<QString, QString> CaptionsOf(const QWidget* window)
{
    std::map<QString, QString> captions;
    std::function<void(QObject*)> walk = [&](QObject* parent) {
        for (QObject* child : parent->children()) {
            const auto* widget = qobject_cast<QWidget*>(child);
            if (widget && widget->isWindow() && !qobject_cast<const QMenu*>(widget)) continue;
            // Qt's own parts (scroll buttons of a tab bar, a menu bar's
            // extension) are not the window's controls.
            const bool qtPart = child->objectName().startsWith(QStringLiteral("qt_")) || qobject_cast<QTabBar*>(parent);
            if (!child->objectName().isEmpty() && !qtPart) {
                if (auto* label = qobject_cast<QLabel*>(child); label && label->pixmap().isNull())
                    captions[child->objectName()] = label->text();
                else if (auto* button = qobject_cast<QAbstractButton*>(child))
                    captions[child->objectName()] = button->text();
                else if (auto* group = qobject_cast<QGroupBox*>(child))
                    captions[child->objectName()] = group->title();
                else if (auto* menu = qobject_cast<QMenu*>(child))
                    captions[child->objectName()] = menu->title();
                else if (auto* action = qobject_cast<QAction*>(child); action && !action->isSeparator())
                    captions[child->objectName()] = action->text();
            }
            walk(child);
        }
    };
    walk(const_cast<QWidget*>(window));
    return captions;
}

class WindowTexts : public MainWindowTest {
protected:
    // A language in which every text is its own: "<key>!" for each caption.
    void WriteMarkedLanguage()
    {
        std::string file = "[LANGUAGE]\nlanguagename=Marked\n[MAINFORM]\ntitle=Title!\nloop=Loop!\nversion=Version!\n";
        for (const CaptionKey& caption : MainFormCaptionKeys())
            file += std::string(caption.Key) + "=" + std::string(caption.Key) + "!\n";
        file += "[COORDSFORM]\nfillinmeters=Fill!\ncoordsloop1=Loop1!\ncoordsloop2=Loop2!\n"
                "angularpointx=Row %u!\nangularpointy=Y!\nokbutton=Ok!\n";
        WriteLanguage("Marked.lng", file);
    }
};

TEST_F(WindowTexts, EveryCaptionKeyReachesItsOwnControl)
{
    WriteMarkedLanguage();
    TMainForm& form = Open();
    const std::map<QString, QString> captions = CaptionsOf(&form);

    // Controls with no caption key of their own: the company line, the Y
    // labels that copy "y", the Help menu's two fixed items, and the
    // languages, listed by their own names.
    const std::set<QString> uncaptioned = {"Label20", "Label15", "Label17", "Label18", "Help2", "Info1"};
    std::set<QString> shown;
    for (const auto& [control, text] : captions) {
        if (uncaptioned.count(control) || text == "Marked") continue;
        EXPECT_TRUE(text.endsWith(u'!')) << control.toStdString() << " kept \"" << text.toStdString() << '"';
        EXPECT_TRUE(shown.insert(text).second) << text.toStdString() << " is shown twice";
    }
    for (const CaptionKey& caption : MainFormCaptionKeys())
        EXPECT_TRUE(shown.count(QString::fromLatin1(caption.Key.data(), static_cast<qsizetype>(caption.Key.size())) + u'!'))
            << caption.Key << " captions nothing";
    // Each key on the control the language files are written for.
    const std::pair<const char*, const char*> expected[] = {
        {"file", "Bestand1"},
        {"help", "Help1"},
        {"language", "Language1"},
        {"new", "Nieuw1"},
        {"close", "Afsluiten1"},
        {"date", "Label10"},
        {"reserved", "Label11"},
        {"twocurrentloops", "CheckBox1"},
        {"quadrature", "CheckBox2"},
        {"fieldintensity", "CheckBox3"},
        {"shownegativevalues", "CheckBox4"},
        {"measurepointsinmeters", "GroupBox1"},
        {"startpoint", "Label12"},
        {"y", "Label13"},
        {"finalpoint", "Label14"},
        {"numberofresults", "Label16"},
        {"calculatefield", "Button5"},
        {"current", "Label2"},
        {"amperes", "Label5"},
        {"measureheight", "Label3"},
        {"meter", "Label6"},
        {"numberofwindings", "Label4"},
        {"windings", "Label7"},
        {"numberofangularpoints", "Label8"},
        {"points", "Label9"},
        {"copyloop", "Button6"},
        {"coordinates", "Button4"},
        {"calculatefieldatonepoint", "GroupBox2"},
        {"measurepoint", "Label1"},
        {"calculatepoint", "Button1"}};
    for (const auto& [key, control] : expected) EXPECT_EQ(captions.at(control), QString::fromLatin1(key) + u'!') << control;
    for (const char* y : {"Label15", "Label17", "Label18"}) EXPECT_EQ(captions.at(y), "y!");
    EXPECT_EQ(form.windowTitle(), "Title! v1.1");
    EXPECT_EQ(Control<QWidget>("TabControl1")->findChild<QTabBar*>()->tabText(0), "Loop! 1");

    const std::map<QString, QString> coordinates = CaptionsOf(form.CoordinatenForm());
    EXPECT_EQ(coordinates.at("Label1"), "Fill!");
    EXPECT_EQ(coordinates.at("OkButton"), "Ok!");
    const std::map<QString, QString> info = CaptionsOf(form.InfoForm());
    EXPECT_EQ(info.at("Label2"), "Title! Version! 1.1");
    EXPECT_EQ(info.at("Button1"), "Ok!");
}

} // namespace
} // namespace ferrano::test
