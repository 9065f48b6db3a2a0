/*
 * Checks the texts the windows show: that each language key reaches its own control, that captions
 * fit their controls and menus share no accelerator in each shipped language, that tooltips come
 * in the window's language with limits written in the user's locale, and that dialogs and messages
 * use the main window's font and are wide enough for their captions. CaptionsOf maps each named
 * control of one window to its shown text, and WriteMarkedLanguage writes a language whose every
 * value is its key plus "!", so a control's text tells which key reached it. ExpectCaptionsFit
 * measures captions with the control's own font metrics, and AcceleratorOf feeds
 * ExpectDistinctAccelerators, which reports two captions of one group sharing a letter. Each test
 * writes or copies its language before calling Open.
 */
#include "UiTestSupport.h"

#include "lang/LanguageFile.h"
#include "lang/UserLocale.h"
#include "ui/CoordinatesDialog.h"
#include "ui/ElectricsWindow.h"
#include "ui/FieldMapWindow.h"
#include "ui/InfoDialog.h"
#include "ui/ReportWindow.h"
#include "ui/Tooltips.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>

#include <map>
#include <optional>
#include <set>

namespace ferrano::test {
namespace {

// Every caption, title and label a language can set, with the text a
// window shows for each control of its own tree.
std::map<QString, QString> CaptionsOf(const QWidget* window)
{
    // Keyed by object name; a later control with the same name overwrites the earlier one's text.
    std::map<QString, QString> captions;
    // A std::function, so the lambda can call itself for each child's subtree.
    std::function<void(QObject*)> walk = [&](QObject* parent) {
        for (QObject* child : parent->children()) {
            const auto* widget = qobject_cast<QWidget*>(child);
            // Other top-level windows, such as the window's own dialogs, are left out together
            // with their subtrees, because the skip comes before the recursion; menus are windows
            // too but belong to this one's menu bar, so they are kept.
            if (widget && widget->isWindow() && !qobject_cast<const QMenu*>(widget)) continue;
            // Qt's own parts (scroll buttons of a tab bar, a menu bar's
            // extension) are not the window's controls.
            const bool qtPart = child->objectName().startsWith(QStringLiteral("qt_")) || qobject_cast<QTabBar*>(parent);
            // Unnamed children record nothing but are still walked, so named controls inside
            // unnamed containers are found.
            if (!child->objectName().isEmpty() && !qtPart) {
                // A label that shows a pixmap matches no later branch either, since it is neither
                // a button, group box, menu nor action, so it records nothing.
                if (auto* label = qobject_cast<QLabel*>(child); label && label->pixmap().isNull())
                    captions[child->objectName()] = label->text();
                else if (auto* button = qobject_cast<QAbstractButton*>(child))
                    captions[child->objectName()] = button->text();
                else if (auto* group = qobject_cast<QGroupBox*>(child)) captions[child->objectName()] = group->title();
                else if (auto* menu = qobject_cast<QMenu*>(child)) captions[child->objectName()] = menu->title();
                else if (auto* action = qobject_cast<QAction*>(child); action && !action->isSeparator())
                    captions[child->objectName()] = action->text();
            }
            walk(child);
        }
    };
    // children() needs a non-const QObject; the walk only reads.
    walk(const_cast<QWidget*>(window));
    return captions;
}

// Adds the marked language to the main window fixture; each test writes its language before Open.
class WindowTexts : public MainWindowTest {
protected:
    // A language in which every text is its own: "<key>!" for each caption.
    void WriteMarkedLanguage()
    {
        // The title, the loop tab's word and the version word are written here by hand, so the
        // test can expect "Title! v1.1[*]" and "Loop! 1".
        std::string file = "[LANGUAGE]\nlanguagename=Marked\n[MAINFORM]\ntitle=Title!\nloop=Loop!\nversion=Version!\n";
        // Each key's value is the key itself plus "!", so a control showing "date!" proves that
        // the key "date" reached it.
        for (const CaptionKey& caption : MainFormCaptionKeys())
            file += std::string(caption.Key) + "=" + std::string(caption.Key) + "!\n";
        // The other sections get short marked values; the EDIT section words the Edit menu and its
        // empty Undo and Redo items.
        file += "[COORDSFORM]\nfillinmeters=Fill!\ncoordsloop1=Loop1!\ncoordsloop2=Loop2!\n"
                "angularpointx=Row %u!\nangularpointy=Y!\nokbutton=Ok!\ncancelbutton=Cancel!\n"
                "[ELECTRICSFORM]\nviewentry=viewentry!\n"
                "[EDIT]\nedit=edit!\nundonothing=undonothing!\nredonothing=redonothing!\n";
        WriteLanguage("Marked.lng", file);
    }
};

// Checks both directions: every shown caption comes from the file and is shown once, and every key
// is shown somewhere; then pins each key to its control by name.
TEST_F(WindowTexts, EveryCaptionKeyReachesItsOwnControl)
{
    WriteMarkedLanguage();
    // Opened after the file is written, so the window is built in the marked language.
    MainWindow& form = Open();
    const std::map<QString, QString> captions = CaptionsOf(&form);

    // Controls with no caption key of their own: the company line, the Y
    // labels that copy "y", the Help menu's two fixed items, and the
    // languages and recent designs, listed by their own names.
    std::set<QString> uncaptioned = {"Label20", "Label15", "Label17", "Label18", "Help2", "Info1"};
    // Eight recent design entries, RecentDesign1 to RecentDesign8.
    for (int i = 1; i <= 8; ++i) uncaptioned.insert(QStringLiteral("RecentDesign%1").arg(i));
    std::set<QString> shown;
    for (const auto& [control, text] : captions) {
        // "Marked" is the language's own name, shown as the language entry, not a caption key.
        if (uncaptioned.count(control) || text == "Marked") continue;
        // Any other caption without "!" kept a built-in text that the language did not replace.
        EXPECT_TRUE(text.endsWith(u'!')) << control.toStdString() << " kept \"" << text.toStdString() << '"';
        // insert returns false for a text already seen, which would mean one key captions two
        // controls.
        EXPECT_TRUE(shown.insert(text).second) << text.toStdString() << " is shown twice";
    }
    // The reverse check: the key, built from its data and size, plus "!" must be among the shown
    // texts.
    for (const CaptionKey& caption : MainFormCaptionKeys())
        EXPECT_TRUE(shown.count(QString::fromLatin1(caption.Key.data(), static_cast<qsizetype>(caption.Key.size()))
                                + u'!'))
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
        {"calculatepoint", "Button1"},
        {"open", "Open1"},
        {"save", "Save1"},
        {"saveas", "SaveAs1"},
        {"view", "View1"},
        {"fieldmap", "FieldMap1"}};
    // This item takes its text from the ELECTRICSFORM section, not from MAINFORM.
    EXPECT_EQ(captions.at("LoopElectrics1"), "viewentry!");
    // captions.at throws if the control is missing, which fails the test as well.
    for (const auto& [key, control] : expected)
        EXPECT_EQ(captions.at(control), QString::fromLatin1(key) + u'!') << control;
    // The three Y labels repeat the "y" key of Label13.
    for (const char* y : {"Label15", "Label17", "Label18"}) EXPECT_EQ(captions.at(y), "y!");
    // "[*]" is Qt's placeholder for the modified marker in a window title.
    EXPECT_EQ(form.windowTitle(), "Title! v1.1[*]");
    // The tab text is the loop word followed by the loop's number.
    EXPECT_EQ(Control<QWidget>("TabControl1")->findChild<QTabBar*>()->tabText(0), "Loop! 1");

    // The dialogs are separate windows, which CaptionsOf does not enter from the main window, so
    // each is walked on its own.
    const std::map<QString, QString> coordinates = CaptionsOf(form.Coordinates());
    EXPECT_EQ(coordinates.at("Label1"), "Fill!");
    EXPECT_EQ(coordinates.at("OkButton"), "Ok!");
    EXPECT_EQ(coordinates.at("CancelButton"), "Cancel!");
    const std::map<QString, QString> info = CaptionsOf(form.InfoForm());
    // The info label joins the title, the version word and the version number.
    EXPECT_EQ(info.at("Label2"), "Title! Version! 1.1");
    EXPECT_EQ(info.at("Button1"), "Ok!");
}

// ---- Fonts and fit ---------------------------------------------------------------

// The text as drawn: "&&" is an ampersand, a lone "&" marks the mnemonic.
QString Drawn(QString text)
{
    // "&&" is parked as \x01 so removing the lone '&' spares it; for example "Save && E&xit"
    // becomes "Save \x01 E&xit", then "Save \x01 Exit", then "Save & Exit".
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
}

// Room a control's frame or the pane it sits on takes at each side.
constexpr int Border = 4;

// Only the horizontal extent is checked.
bool InsideParent(const QWidget* control)
{
    // The parent's rect is in its own coordinates, as the child's geometry is; a parent 200 wide
    // leaves room from 4 to 195, since rect().right() is 199.
    const QRect room = control->parentWidget()->rect().adjusted(Border, 0, -Border, 0);
    return control->geometry().left() >= room.left() && control->geometry().right() <= room.right();
}

// Every caption of a control of fixed size, in the font the control draws
// with: it must be wide and tall enough for its text, and lie within the
// control it is placed on.
void ExpectCaptionsFit(const QWidget* window)
{
    // Prefixes each failure with the window's name.
    const QString where = window->objectName();
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // A label that wraps its text (figures, notes) is no caption.
        if (label->window() != window || !label->pixmap().isNull() || label->text().isEmpty() || label->wordWrap())
            continue;
        // The label's own font, which may differ from the window's.
        const QFontMetrics metrics = label->fontMetrics();
        const QString name = where + u'.' + label->objectName() + QStringLiteral(" \"") + label->text() + u'"';
        // The drawn text is measured, so the mnemonic '&' takes no width.
        EXPECT_LE(metrics.horizontalAdvance(Drawn(label->text())), label->width()) << name.toStdString();
        EXPECT_GE(label->height(), metrics.height()) << name.toStdString();
        EXPECT_TRUE(InsideParent(label)) << name.toStdString() << " sticks out of its parent";
    }
    // Buttons inside a tab bar are its scroll buttons, not captions.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->window() != window || button->text().isEmpty() || qobject_cast<QTabBar*>(button->parentWidget()))
            continue;
        const QFontMetrics metrics = button->fontMetrics();
        // A push button needs Border of room at each side of its text.
        int needed = metrics.horizontalAdvance(Drawn(button->text())) + 2 * Border;
        // A check box needs its indicator and the style's spacing beside the text instead of the
        // border.
        if (qobject_cast<QCheckBox*>(button))
            needed = metrics.horizontalAdvance(Drawn(button->text()))
                   + button->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button)
                   + button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
        const QString name = where + u'.' + button->objectName() + QStringLiteral(" \"") + button->text() + u'"';
        EXPECT_LE(needed, button->width()) << name.toStdString();
        EXPECT_GE(button->height(), metrics.height()) << name.toStdString();
    }
    for (QGroupBox* group : window->findChildren<QGroupBox*>()) {
        // A group box title needs twice the room of a button: a title 100 pixels wide needs a box
        // at least 116 wide.
        const int needed = group->fontMetrics().horizontalAdvance(Drawn(group->title())) + 4 * Border;
        EXPECT_LE(needed, group->width()) << group->objectName().toStdString();
    }
    for (QTabBar* bar : window->findChildren<QTabBar*>()) {
        for (int tab = 0; tab < bar->count(); ++tab) {
            // Each tab must hold its drawn text with a border at each side.
            const int needed = bar->fontMetrics().horizontalAdvance(Drawn(bar->tabText(tab))) + 2 * Border;
            EXPECT_LE(needed, bar->tabRect(tab).width()) << bar->tabText(tab).toStdString();
            // The tab's right edge must stay within the control that holds the tab bar.
            EXPECT_LE(bar->tabRect(tab).right(), bar->parentWidget()->width()) << bar->tabText(tab).toStdString();
        }
    }
}

// The parameter is the shipped language file's name.
class ShippedLanguage : public WindowTexts, public testing::WithParamInterface<const char*> {};

TEST_P(ShippedLanguage, EveryCaptionFitsItsControl)
{
    // The shipped file is copied before Open, so the window opens in it.
    CopyShipped(GetParam());
    MainWindow& form = Open();
    ExpectCaptionsFit(&form);
    QTest::mouseClick(Control<QCheckBox>("CheckBox1"), Qt::LeftButton); // both tabs, Copy loop 1 shown
    // The second tab is shown, so the captions laid out for loop 2 are measured too.
    Control<QWidget>("TabControl1")->findChild<QTabBar*>()->setCurrentIndex(1);
    ExpectCaptionsFit(&form);

    // The co-ordinates dialog at its most rows: labels up to "... 41".
    Control<QLineEdit>("Edit4")->setFocus(Qt::TabFocusReason);
    // Edit4 gets focus before its text is set and then loses it to Edit5, as when a user leaves
    // the field, so the 40 is entered before the dialog opens.
    Control<QLineEdit>("Edit4")->setText(QStringLiteral("40"));
    Control<QLineEdit>("Edit5")->setFocus(Qt::TabFocusReason);
    // Registered before the click because the modal dialog blocks the click until it closes; the
    // handler closes it with Ok.
    WhenModal([](QWidget* dialog) {
        ExpectCaptionsFit(dialog);
        FindInWindow<QPushButton>(dialog, "OkButton")->click();
    });
    QTest::mouseClick(Control<QPushButton>("Button4"), Qt::LeftButton);
    // The info window is measured without being shown.
    ExpectCaptionsFit(form.InfoForm());

    FindInWindow<QAction>(&form, "LoopElectrics1")->trigger();
    ASSERT_NE(form.ElectricsForm(), nullptr);
    // On a screen narrower than the window its contents scroll; their
    // layout settles with the events that follow the showing, as on screen.
    QApplication::processEvents();
    // Measured after the events have been processed, so the layout has settled.
    ExpectCaptionsFit(form.ElectricsForm());
}

INSTANTIATE_TEST_SUITE_P(WindowTexts, ShippedLanguage, testing::Values("English.lng", "Nederlands.lng", "Deutsch.lng"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // The test is named by the file name up to its dot, for example
                             // "Nederlands".
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

// The inputs a user can rest the pointer on: fields, boxes, buttons, the
// loop tabs; not Qt's own parts (a tab bar's scroll buttons, a table's
// corner button), which carry no name of ours.
std::vector<QWidget*> InputsOf(const QWidget* window)
{
    // Collects the inputs of this window only, skipping those of the windows it owns.
    std::vector<QWidget*> inputs;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        const bool input = qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractButton*>(widget)
                        || qobject_cast<QComboBox*>(widget) || qobject_cast<QTabBar*>(widget);
        // The loop tab bar has no name of its own, yet it counts as one of our inputs.
        const bool tabs = qobject_cast<QTabBar*>(widget) != nullptr; // the loop tabs, named by their control
        // Unnamed widgets other than the tab bar, names starting with "qt_" and children of a tab
        // bar are Qt's own.
        const bool qtPart = (widget->objectName().isEmpty() && !tabs)
                         || widget->objectName().startsWith(QStringLiteral("qt_"))
                         || qobject_cast<QTabBar*>(widget->parentWidget());
        if (input && !qtPart && widget->window() == window) inputs.push_back(widget);
    }
    return inputs;
}

TEST_P(ShippedLanguage, EveryInputHasATooltipOfItsLanguage)
{
    CopyShipped(GetParam());
    MainWindow& form = Open();
    FindInWindow<QAction>(&form, "FieldMap1")->trigger();
    FindInWindow<QAction>(&form, "LoopElectrics1")->trigger();
    ASSERT_NE(form.FieldMapForm(), nullptr);
    ASSERT_NE(form.ElectricsForm(), nullptr);
    // The English tips as the windows word them: a range's limits filled in.
    const LanguageTexts defaults = ReadLanguage(IniFile()).Texts;
    std::set<std::string> english;
    // The tooltips of all three windows, each with its limits filled in as the window words them.
    for (const auto controls : {MainWindowTooltips(), FieldMapTooltips(), ElectricsTooltips()})
        for (const ControlTooltip& control : controls)
            english.insert(TooltipText(control, defaults, CurrentNumberLocale()));
    // With English every tip must be one of the English set; with any other language none may be.
    const bool isEnglish = std::string_view(GetParam()) == "English.lng";
    for (const QWidget* window : {static_cast<QWidget*>(&form), static_cast<QWidget*>(form.FieldMapForm()),
                                  static_cast<QWidget*>(form.ElectricsForm())}) {
        const std::vector<QWidget*> inputs = InputsOf(window);
        // At least two inputs, so an empty search cannot pass.
        EXPECT_GE(inputs.size(), 2U) << window->objectName().toStdString();
        for (const QWidget* input : inputs) {
            // An unnamed input is the tab bar, named by its parent's name.
            const std::string name =
                window->objectName().toStdString() + '.'
                + (input->objectName().isEmpty() ? input->parentWidget() : input)->objectName().toStdString();
            EXPECT_FALSE(input->toolTip().trimmed().isEmpty()) << name;
            // Each language words its own tips rather than showing the English ones.
            EXPECT_EQ(english.contains(input->toolTip().toStdString()), isEnglish) << name;
        }
    }
    const auto* fixedScale = FindInWindow<QAction>(form.FieldMapForm(), "FixedScale1");
    EXPECT_FALSE(fixedScale->toolTip().isEmpty());
    EXPECT_NE(fixedScale->toolTip(), fixedScale->text()); // Qt's fallback is the action's text
}

// A tip that names a field's limits writes them as the field reads numbers:
// in the user's locale, not in the language's habit. A German interface on
// a system that writes 0.1 must not ask for 0,1, which the field refuses.
struct RangeTip {
    // The shipped language file the window opens with.
    const char* File;
    // The language of the locale the numbers are written in.
    QLocale::Language Locale;
    // Object name of the field in the electrics window whose tip is checked.
    const char* Control;
    // The whole tip, with its non-breaking space before the unit.
    const char* Expected;
};

class RangeTooltip : public MainWindowTest, public testing::WithParamInterface<RangeTip> {};

TEST_P(RangeTooltip, WritesTheLimitsAsTheFieldTakesThem)
{
    const RangeTip& tip = GetParam();
    // English is paired with the United States and German with Germany, so the limits are written
    // with a decimal point or a comma.
    const LocaleScope locale{
        QLocale(tip.Locale, tip.Locale == QLocale::English ? QLocale::UnitedStates : QLocale::Germany)};
    CopyShipped(tip.File);
    MainWindow& form = Open();
    FindInWindow<QAction>(&form, "LoopElectrics1")->trigger();
    ASSERT_NE(form.ElectricsForm(), nullptr);
    // For example, German texts in an English locale give "0.01 bis 200".
    EXPECT_EQ(FindInWindow<QLineEdit>(form.ElectricsForm(), tip.Control)->toolTip().toStdString(), tip.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    WindowTexts, RangeTooltip,
    testing::Values(
        RangeTip{"English.lng", QLocale::English, "CrossSectionEdit1",
                 "Cross-section of the round wire: 0.1 to 100\u00A0mm²."},
        RangeTip{"English.lng", QLocale::German, "CrossSectionEdit1",
                 "Cross-section of the round wire: 0,1 to 100\u00A0mm²."},
        RangeTip{"Deutsch.lng", QLocale::English, "AmplifierCurrentEdit2",
                 "Der Strom des Verstärkerkanals, effektiv: 0.01 bis 200\u00A0A."},
        RangeTip{"Deutsch.lng", QLocale::German, "FeedCrossSectionEdit1",
                 "Querschnitt jeder Ader der Zuleitung: 0,1 bis 100\u00A0mm²."},
        RangeTip{"Deutsch.lng", QLocale::English, "StandingHeightEdit",
                 "Ohrhöhe eines stehenden Zuhörers über der Ebene der Schleife, für die Angabe im Stehen: 0.1 bis "
                 "10\u00A0m."},
        RangeTip{"Nederlands.lng", QLocale::English, "TapeThicknessEdit2",
                 "Dikte van de platte strip: 0.01 tot en met 5\u00A0mm."},
        RangeTip{"Nederlands.lng", QLocale::German, "AmplifierVoltageEdit1",
                 "De spanning van het versterkerkanaal, effectief: 0,1 tot en met 1000\u00A0V."}),
    [](const testing::TestParamInfo<RangeTip>& info) {
        // For example "DeutschPointStandingHeightEdit": the file, point or comma, then the field.
        const std::string file = info.param.File;
        return file.substr(0, file.find('.')) + (info.param.Locale == QLocale::English ? "Point" : "Comma")
             + info.param.Control;
    });

// A translator's tip that does not fit its two limits says which text of
// which file is wrong, where the tip would be, rather than a box at start.
TEST_F(WindowTexts, ARangeTipThatDoesNotFitItsLimitsNamesItsKey)
{
    // The file's only tooltip text replaces the crosssection tip with one whose placeholders are
    // %s.
    WriteLanguage("Broken.lng", "[LANGUAGE]\nlanguagename=Broken\n[TOOLTIPS]\ncrosssection=From %s to %s mm²\n");
    MainWindow& form = Open();
    FindInWindow<QAction>(&form, "LoopElectrics1")->trigger();
    ASSERT_NE(form.ElectricsForm(), nullptr);
    const QString tip = FindInWindow<QLineEdit>(form.ElectricsForm(), "CrossSectionEdit1")->toolTip();
    // The tip names the file and the section and key, so a translator can find the text.
    EXPECT_TRUE(tip.contains(QStringLiteral("Broken.lng"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("[TOOLTIPS] crosssection"))) << tip.toStdString();
}

TEST_F(WindowTexts, EveryWindowAndMessageUsesTheMainWindowsFont)
{
    MainWindow& form = Open();
    // QFontInfo gives the font as resolved, not as requested.
    const QFontInfo mainFont(form.font());
    const auto expectMainFont = [&](const QWidget* window) {
        const QFontInfo font(window->font());
        EXPECT_EQ(font.family(), mainFont.family()) << window->metaObject()->className();
        EXPECT_EQ(font.pointSize(), mainFont.pointSize()) << window->metaObject()->className();
    };
    expectMainFont(form.Coordinates());
    expectMainFont(form.InfoForm());

    // The real message boxes, not the fixture's recorded messages, so an actual box is shown and
    // measured.
    DialogMessages real;
    // Each handler is set before the call that opens its box, and closes the box so the call
    // returns.
    WhenModal([&](QWidget* box) {
        expectMainFont(box);
        box->close();
    });
    real.Inform(&form, QStringLiteral("Caption"), QStringLiteral("Text"));
    WhenModal([&](QWidget* box) {
        expectMainFont(box);
        box->close();
    });
    real.AskToSave(&form, QStringLiteral("Caption"), QStringLiteral("Question"), {"Save", "Discard", "Cancel"});
}

// A window manager draws the caption in its own, often bold, title font
// beside the icon and three buttons; a box narrower than that cuts it.
int TitleBarWidthFor(const QString& caption)
{
    // The title font from the platform, made bold as many window managers draw it.
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    // Four slots of 24 pixels each, 96 in all; a caption 150 pixels wide thus needs a box of at
    // least 246.
    constexpr int IconAndThreeButtons = 4 * 24;
    return QFontMetrics(titleFont).horizontalAdvance(caption) + IconAndThreeButtons;
}

class MessageCaption : public WindowTexts, public testing::WithParamInterface<const char*> {};

TEST_P(MessageCaption, EveryKindOfMessageIsWideEnoughForIt)
{
    MainWindow& form = Open();
    const QString caption = QString::fromUtf8(GetParam());
    DialogMessages real;
    std::vector<int> widths;
    // Records each box's width and closes it with Escape so the next call can run.
    const auto measure = [&](QWidget* box) {
        EXPECT_EQ(box->windowTitle(), caption);
        widths.push_back(box->width());
        QTest::keyClick(box, Qt::Key_Escape);
    };
    WhenModal(measure);
    real.Inform(&form, caption, QStringLiteral("Done."));
    WhenModal(measure);
    real.ShowError(&form, caption, QStringLiteral("No."));
    WhenModal(measure);
    real.AskToSave(&form, caption, QStringLiteral("Save?"), {"&Save", "&Discard", "Cancel"});
    // One width for each of the three kinds of message.
    ASSERT_EQ(widths.size(), 3u);
    for (const int width : widths) EXPECT_GE(width, TitleBarWidthFor(caption)) << GetParam();
}

// The captions the shipped languages give messages.
INSTANTIATE_TEST_SUITE_P(WindowTexts, MessageCaption,
                         testing::Values("Ferrano calculation", "Ferrano-Berechnung", "Ferrano-berekening"));

// The texts passed in must appear on the dialog's buttons and in its title.
TEST_F(WindowTexts, TheImageSizeDialogIsWordedByTheLanguage)
{
    MainWindow& form = Open();
    // The real dialog service, so the dialog is actually built.
    PlatformDialogs real;
    // The handler rejects the dialog, so the call returns.
    WhenModal([](QWidget* dialog) {
        const QList<QAbstractButton*> buttons =
            FindInWindow<QWidget>(dialog, "SizeButtons")->findChildren<QAbstractButton*>();
        QStringList captions;
        for (const QAbstractButton* button : buttons) captions << button->text();
        EXPECT_TRUE(captions.contains(QStringLiteral("&Ok!"))) << captions.join(u',').toStdString();
        EXPECT_TRUE(captions.contains(QStringLiteral("Stop!"))) << captions.join(u',').toStdString();
        EXPECT_EQ(dialog->windowTitle(), "Size!");
        qobject_cast<QDialog*>(dialog)->reject();
    });
    // A rejected dialog makes ChooseImageSize return false.
    EXPECT_FALSE(real.ChooseImageSize(&form, {1600, 1200}, 16, 8000, {"Size!", "W!", "H!", "&Ok!", "Stop!"}));
}

// ---- Accelerators ---------------------------------------------------------------

// The letter after a caption's lone '&', folded; none without one.
std::optional<QString> AcceleratorOf(const QString& caption)
{
    // Stops one before the end, so a trailing '&' marks nothing.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        // "&&" is an ampersand, not a mnemonic; both characters are skipped.
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        // Folded, so "&S" and "&s" count as the same letter.
        return QString(caption[i + 1]).toCaseFolded();
    }
    return std::nullopt;
}

// Alt and a letter must reach one item of a menu, or one control of a window.
void ExpectDistinctAccelerators(const QString& group, const QStringList& captions)
{
    // Maps each letter to the first caption that claimed it.
    std::map<QString, QString> owner;
    for (const QString& caption : captions) {
        const std::optional<QString> letter = AcceleratorOf(caption);
        if (!letter) continue;
        // emplace keeps the first owner; fresh is false on a clash, and first then points at that
        // owner.
        const auto [first, fresh] = owner.emplace(*letter, caption);
        EXPECT_TRUE(fresh) << group.toStdString() << ": \"" << first->second.toStdString() << "\" and \""
                           << caption.toStdString() << "\" share " << letter->toStdString();
    }
}

QStringList VisibleItems(const QMenu* menu)
{
    QStringList captions;
    // Hidden items and separators cannot be reached by a key.
    for (const QAction* action : menu->actions())
        if (action->isVisible() && !action->isSeparator()) captions << action->text();
    return captions;
}

// A window's menu bar and its buttons answer Alt and a letter together;
// each of its menus, context menus included, answers on its own.
void ExpectDistinctAcceleratorsIn(const QMainWindow* window)
{
    const QString name = window->objectName();
    QStringList windowLevel;
    // Menu titles and the window's own buttons all answer Alt and a letter in one group.
    for (const QAction* title : window->menuBar()->actions())
        if (title->isVisible()) windowLevel << title->text();
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->window() == window) windowLevel << button->text();
    ExpectDistinctAccelerators(name, windowLevel);
    int menus = 0;
    for (const QMenu* menu : window->findChildren<QMenu*>()) {
        // Menus without a parent widget, or whose parent lies in another window, are left out.
        if (!menu->parentWidget() || menu->parentWidget()->window() != window) continue;
        ExpectDistinctAccelerators(name + u'.' + menu->objectName(), VisibleItems(menu));
        ++menus;
    }
    // At least two menus, so a window whose menus were never found does not pass.
    EXPECT_GE(menus, 2) << name.toStdString();
}

TEST_P(ShippedLanguage, NoTwoItemsOfOneMenuOrDialogShareAnAccelerator)
{
    CopyShipped(GetParam());
    MainWindow& form = Open();
    // The box shows every control, so all their captions are checked together.
    QTest::mouseClick(Control<QCheckBox>("CheckBox1"), Qt::LeftButton); // every control of the window shown
    ExpectDistinctAcceleratorsIn(&form);

    // Calculating the field opens one report window as a child of the main window.
    QTest::mouseClick(Control<QPushButton>("Button5"), Qt::LeftButton);
    const QList<ReportWindow*> reports = form.findChildren<ReportWindow*>();
    ASSERT_EQ(reports.size(), 1);
    ExpectDistinctAcceleratorsIn(reports.front());

    FindInWindow<QAction>(&form, "FieldMap1")->trigger();
    ASSERT_NE(form.FieldMapForm(), nullptr);
    ExpectDistinctAcceleratorsIn(form.FieldMapForm());
    FindInWindow<QAction>(form.FieldMapForm(), "LoopElectrics1")->trigger();
    ASSERT_NE(form.ElectricsForm(), nullptr);
    // Only the File menu of the electrics window is checked.
    ExpectDistinctAccelerators(QStringLiteral("ElectricsForm.File1"),
                               VisibleItems(FindInWindow<QMenu>(form.ElectricsForm(), "File1")));
    // The fixture's dialogs answer the export with this file and record the size texts that were
    // offered.
    m_dialogs.ExportFile = m_directory.filePath(QStringLiteral("map.png"));
    FindInWindow<QAction>(form.FieldMapForm(), "ExportPng1")->trigger();
    const CommonDialogs::SizeTexts& size = m_dialogs.SizeTextsOffered;
    EXPECT_FALSE(size.Ok.isEmpty());
    ExpectDistinctAccelerators(QStringLiteral("picture size"),
                               {size.Title, size.Width, size.Height, size.Ok, size.Cancel});

    // Button texts are gathered inside the modal handler, which then closes the dialog with
    // Escape.
    QStringList coordinates;
    WhenModal([&coordinates](QWidget* dialog) {
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) coordinates << button->text();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(Control<QPushButton>("Button4"), Qt::LeftButton);
    // Ok and Cancel; any other count means buttons were missed or added.
    EXPECT_EQ(coordinates.size(), 2);
    ExpectDistinctAccelerators(QStringLiteral("co-ordinates"), coordinates);

    // The question before unsaved changes to the design are given up.
    Enter("Edit1", QStringLiteral("3"));
    FindInWindow<QAction>(&form, "Nieuw1")->trigger();
    // The fixture's message service recorded the choices that the question offered.
    const MessageService::Choices& question = m_messages.LastChoices;
    ASSERT_FALSE(question.Save.isEmpty());
    ExpectDistinctAccelerators(QStringLiteral("question"), {question.Save, question.Discard, question.Cancel});
}

// ---- Keys -------------------------------------------------------------------------

class EnterKey : public WindowTexts, public testing::WithParamInterface<Qt::Key> {};

// The key is pressed on a focused button in the main window, the co-ordinates dialog and the info
// window.
TEST_P(EnterKey, PressesTheFocusedButtonInEveryWindow)
{
    MainWindow& form = Open();
    auto* calculatePoint = Control<QPushButton>("Button1");
    calculatePoint->setFocus(Qt::TabFocusReason);
    QTest::keyClick(calculatePoint, GetParam());
    // Button1 calculates one point, and the result is recorded as one message.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Messages().back().Text.startsWith(QStringLiteral("Field intensity at point 5/6 is")));

    WhenModal([](QWidget* dialog) {
        auto* ok = FindInWindow<QPushButton>(dialog, "OkButton");
        ok->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ok, GetParam());
    });
    QTest::mouseClick(Control<QPushButton>("Button4"), Qt::LeftButton);
    // Ok pressed by the key closed the dialog.
    EXPECT_FALSE(form.Coordinates()->isVisible());

    WhenModal([](QWidget* info) {
        auto* ok = FindInWindow<QPushButton>(info, "Button1");
        ok->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ok, GetParam());
    });
    // The handler presses Ok in the info window, so this call returns.
    form.InfoForm()->ShowInfo();
    EXPECT_FALSE(form.InfoForm()->isVisible());
}

// Return and the keypad's Enter are both tested.
INSTANTIATE_TEST_SUITE_P(WindowKeys, EnterKey, testing::Values(Qt::Key_Return, Qt::Key_Enter));

} // namespace
} // namespace ferrano::test
