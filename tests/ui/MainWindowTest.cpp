/*
 * Drives the main window through its named controls. It checks startup defaults, per-key input
 * filtering, the check run on leaving a field, the loop tabs, language switching and the calculate
 * commands. The MainForm fixture adds lookups for checkboxes, the tab bar and buttons on top of
 * MainWindowTest. Every test calls Open first and then reads Messages() to see which boxes the
 * window showed. The table-driven suites hold one case per row, and each instance is named after
 * its row's name field.
 */
#include "UiTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>

#include <ostream>

namespace ferrano::test {
namespace {

using Kind = Message::Kind;

class MainForm : public MainWindowTest {
public:
    QCheckBox* Box(const char* name) const { return Control<QCheckBox>(name); }
    // The QTabBar is looked up again on each call, so tabs added or removed later are always seen.
    QTabBar* Tabs() const { return Control<QWidget>("TabControl1")->findChild<QTabBar*>(); }
    void Click(const char* button) { QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton); }

    // Returns the newest message's text and fails the test if there is no message or the newest is
    // not plain. On an empty list it returns an empty string instead of calling back().
    QString LastPlainMessage()
    {
        EXPECT_FALSE(Messages().empty());
        if (Messages().empty()) return {};
        EXPECT_EQ(Messages().back().Type, Kind::Plain);
        return Messages().back().Text;
    }
};

// ---- After start ---------------------------------------------------------------

TEST_F(MainForm, StartsWithTheDefaultsInEnglish)
{
    MainWindow& form = Open();
    EXPECT_FALSE(form.StartupFailed());
    EXPECT_TRUE(Messages().empty());
    // windowTitle keeps Qt's "[*]" placeholder for the modified mark, so the expected title
    // includes it.
    EXPECT_EQ(form.windowTitle(), "Ferrano calculation v1.1[*]");
    EXPECT_EQ(form.centralWidget()->size(), QSize(623, 343));
    // Equal minimum and maximum sizes leave the window with a fixed size.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());

    const std::pair<const char*, const char*> fields[] = {
        {"Edit5", "12/12/26"}, {"Edit6", ""},    {"Edit7", "0"},   {"Edit8", "0"},  {"Edit9", "10"},
        {"Edit10", "12"},      {"Edit11", "11"}, {"Edit12", "13"}, {"Edit13", "5"}, {"Edit14", "6"},
        {"Edit1", "1"},        {"Edit2", "1.2"}, {"Edit3", "1"},   {"Edit4", "4"}};
    // Each failure is tagged with the field's name, so the output shows which row broke.
    for (const auto& [field, text] : fields) EXPECT_EQ(Text(field), text) << field;

    EXPECT_FALSE(Box("CheckBox1")->isChecked());
    EXPECT_FALSE(Box("CheckBox2")->isChecked());
    // CheckBox2 starts disabled; checking CheckBox1 enables it once the second loop exists.
    EXPECT_FALSE(Box("CheckBox2")->isEnabled());
    EXPECT_TRUE(Box("CheckBox3")->isChecked());
    EXPECT_FALSE(Box("CheckBox4")->isChecked());
    EXPECT_TRUE(Box("CheckBox4")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>("Button6")->isVisible());
    ASSERT_EQ(Tabs()->count(), 1);
    EXPECT_EQ(Tabs()->tabText(0), "Loop 1");

    // Every control of the window carries its name.
    for (const char* name : {"Label1", "Label2", "Label9", "Label13", "Label18", "Label20", "GroupBox1", "GroupBox2",
                             "Image1", "Image2", "Button1", "Button4", "Button5", "Button6", "CheckBox1"})
        EXPECT_NE(form.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    for (const char* name : {"Bestand1", "Language1", "Help1"})
        EXPECT_NE(form.findChild<QMenu*>(QString::fromLatin1(name)), nullptr) << name;
    for (const char* name : {"Nieuw1", "Afsluiten1", "Help2", "Info1"})
        EXPECT_NE(form.findChild<QAction*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_FALSE(Control<QLabel>("Image2")->pixmap().isNull());
    EXPECT_EQ(Control<QLabel>("Image2")->pixmap().size(), QSize(150, 34));

    EXPECT_EQ(StoredLanguage(), "English");
    EXPECT_EQ(form.Texts().ApplicationTitle, "Ferrano calculation");
}

TEST_F(MainForm, WithoutLanguageFilesItSaysSoAndEnds)
{
    // A directory with a language-file name must not count as a language file, so startup finds
    // none.
    std::filesystem::create_directories(LanguageDir() / "folder.lng");
    MainWindow& form = Open();
    EXPECT_TRUE(form.StartupFailed());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Type, Kind::Error);
    EXPECT_EQ(Messages()[0].Caption, "Error");
    EXPECT_EQ(Messages()[0].Text, "No language files found.");
    // A failed startup stores no language.
    EXPECT_EQ(StoredLanguage(), "");
}

// ---- Typing -------------------------------------------------------------------------

struct TypingRow {
    const char* name;
    const char* field;
    // Characters sent one key at a time, so the per-key filter sees each of them.
    const char* typed;
    // Expected field text after all keys and Return have been sent.
    const char* shown;

    // Printing only the row name lets gtest name the failing case instead of dumping the struct's
    // bytes.
    friend std::ostream& operator<<(std::ostream& out, const TypingRow& row) { return out << row.name; }
};

class Typing : public MainForm, public testing::WithParamInterface<TypingRow> {};

TEST_P(Typing, FiltersEachCharacter)
{
    Open();
    QLineEdit* field = Control(GetParam().field);
    field->setFocus();
    // Clearing first leaves only the typed keys in the field.
    field->clear();
    QTest::keyClicks(field, QString::fromUtf8(GetParam().typed));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QString::fromUtf8(GetParam().shown));
}

// Decimal fields keep digits, both separators and '-', but drop letters, blanks and '+': "a1 +2e3"
// on Edit7 becomes "123". Integer fields also drop separators and sign: "-1,2.3" becomes "123".
// Edit6 takes free text unchanged.
INSTANTIATE_TEST_SUITE_P(MainForm, Typing,
                         testing::Values(TypingRow{"DecimalDigitsAndSeparators", "Edit1", "1,2.5-3", "1,2.5-3"},
                                         TypingRow{"DecimalLettersBlanksPlus", "Edit7", "a1 +2e3", "123"},
                                         TypingRow{"IntegerDigits", "Edit4", "12", "12"},
                                         TypingRow{"IntegerSeparatorsAndSign", "Edit11", "-1,2.3", "123"},
                                         TypingRow{"WindingsLetters", "Edit3", "x5y", "5"},
                                         TypingRow{"FreeTextIsNotFiltered", "Edit6", "Hall A, +1", "Hall A, +1"}),
                         [](const testing::TestParamInfo<TypingRow>& info) { return std::string(info.param.name); });

TEST_F(MainForm, CharactersTypedWithAltGrAreFilteredToo)
{
    Open();
    QLineEdit* field = Control("Edit1");
    field->setFocus();
    field->clear();
    // AltGr arrives as Ctrl+Alt on some systems: it types, it is no shortcut.
    QKeyEvent altGr(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@"));
    QApplication::sendEvent(field, &altGr);
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_2, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("2"));
    QApplication::sendEvent(field, &digit);
    EXPECT_EQ(field->text(), "2");
}

TEST_F(MainForm, PastedTextIsNotFilteredButCheckedOnLeaving)
{
    Open();
    QLineEdit* field = Control("Edit4");
    field->setFocus();
    field->selectAll();
    // Pasting over the selected text goes around the per-key filter, so "-5" appears unchanged.
    QApplication::clipboard()->setText(QStringLiteral("-5"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "-5");
    // Tabbing away runs the exit check, which silently turns "-5" into "5", as in the
    // PastedNegativeCount row.
    Control("Edit5")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(field->text(), "5");
    EXPECT_TRUE(Messages().empty());
}

// ---- Leaving a field ---------------------------------------------------------------

struct ExitRow {
    const char* name;
    const char* field;
    const char* entered;
    const char* message; // empty: no message
    const char* shown;
    // Whether focus must end in the field after the check. This is true where the entry was
    // refused.
    bool focusBack;

    friend std::ostream& operator<<(std::ostream& out, const ExitRow& row) { return out << row.name; }
};

class LeavingAField : public MainForm, public testing::WithParamInterface<ExitRow> {};

TEST_P(LeavingAField, ChecksWithItsMessage)
{
    Open();
    Enter(GetParam().field, QString::fromUtf8(GetParam().entered));
    const QString expected = QString::fromUtf8(GetParam().message);
    // An empty message string in the row means the check must show no box at all.
    if (expected.isEmpty()) {
        EXPECT_TRUE(Messages().empty());
    } else {
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0].Type, Kind::Plain);
        EXPECT_EQ(Messages()[0].Caption, "Ferrano calculation");
        EXPECT_EQ(Messages()[0].Text, expected);
    }
    EXPECT_EQ(Text(GetParam().field), QString::fromUtf8(GetParam().shown));
    // Compared as booleans, so each row states both that a refused entry keeps the focus and that
    // an accepted or clamped one lets it go.
    EXPECT_EQ(QApplication::focusWidget() == Control(GetParam().field), GetParam().focusBack);
}

// Rows fall into three kinds. Text that is no number gets a message, its earlier text back and the
// focus kept: "1,2.5" on Edit7 returns to "0". A count out of range is clamped to its limit with a
// message, and focus moves on: 41 on Edit4 shows 40. A valid entry is rewritten in normal form
// without a message: "007.50" shows "7.5".
INSTANTIATE_TEST_SUITE_P(
    MainForm, LeavingAField,
    testing::Values(
        ExitRow{"EmptyDecimal", "Edit2", "", "'' is not a valid number.", "1.2", true},
        ExitRow{"MixedSeparators", "Edit7", "1,2.5", "'1,2.5' is not a valid number.", "0", true},
        ExitRow{"Normalised", "Edit1", "007.50", "", "7.5", false},
        ExitRow{"NoDigitsBeforeTheSeparator", "Edit1", ".5", "", "0.5", false},
        ExitRow{"NoDigitsAfterTheSeparator", "Edit2", "-5.", "", "-5", false},
        ExitRow{"SeparatorAlone", "Edit2", "-.", "'-.' is not a valid number.", "1.2", true},
        // Written with 15 digits this would round above the largest double
        // and no longer convert: refused, never kept.
        ExitRow{"LargestDouble", "Edit1", "1.7976931348623157e308", "'1.7976931348623157e308' is not a valid number.",
                "1", true},
        ExitRow{"LargeButWritable", "Edit1", "1.7976931348623e308", "", "1.7976931348623E308", false},
        ExitRow{"CountOne", "Edit4", "1", "The value must be at least 2.", "2", false},
        ExitRow{"CountZero", "Edit4", "0", "The value must be at least 2.", "2", false},
        ExitRow{"Count41", "Edit4", "41", "The value must be at most 40.", "40", false},
        ExitRow{"Count40", "Edit4", "40", "", "40", false},
        ExitRow{"Results100", "Edit11", "100", "The value must be at most 40.", "40", false},
        ExitRow{"PastedNegativeCount", "Edit12", "-5", "", "5", false},
        ExitRow{"CountNotANumber", "Edit12", "1.5", "'1.5' is not a valid number.", "13", true},
        ExitRow{"WindingsZero", "Edit3", "0", "The value must be at least 1.", "1", false},
        ExitRow{"Windings500", "Edit3", "500", "", "500", false}),
    [](const testing::TestParamInfo<ExitRow>& info) { return std::string(info.param.name); });

TEST_F(MainForm, ConversionsFollowTheUsersLocale)
{
    // The German locale makes the comma the decimal separator for both display and conversion. So
    // 1.2 shows as "1,2", "1.5" is refused and "1,5" is kept.
    const LocaleScope comma(QLocale(QLocale::German, QLocale::Germany));
    Open();
    EXPECT_EQ(Text("Edit2"), "1,2");
    Enter("Edit1", QStringLiteral("1.5"));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Text, "'1.5' is not a valid number.");
    EXPECT_EQ(Text("Edit1"), "1");
    Enter("Edit1", QStringLiteral("1,5"));
    // Still one message: the accepted "1,5" added none.
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Text("Edit1"), "1,5");
}

TEST_F(MainForm, AFailedCheckRestoresTheTextTheFieldWasEnteredWith)
{
    Open();
    Enter("Edit9", QStringLiteral("3,5.1"), "Edit10"); // a valid entry becomes the last valid text...
    Messages().clear();
    Enter("Edit9", QStringLiteral("33")); // ...and is then replaced by a valid one
    Enter("Edit9", QStringLiteral("abc"));
    // The failed "abc" brings back the text the field held when it was last entered, "33", not the
    // earlier "3,5.1".
    EXPECT_EQ(Text("Edit9"), "33");
}

// A message box takes the activation away, so focus moves around it are not
// the user's; still each field must get back its own last valid text.
struct RestoreRow {
    const char* name;
    std::function<void(MainForm&)> before; // ends with the focus in the field to check
    const char* field;
    // Text the field must show after the failed check.
    const char* restored;

    friend std::ostream& operator<<(std::ostream& out, const RestoreRow& row) { return out << row.name; }
};

class FailedCheckRestores : public MainForm, public testing::WithParamInterface<RestoreRow> {};

TEST_P(FailedCheckRestores, TheFieldsOwnText)
{
    Open();
    // Each box shown during before now takes the activation away, as the comment above RestoreRow
    // describes.
    m_messages.DeactivateWhileShown = true;
    GetParam().before(*this);
    QLineEdit* field = Control(GetParam().field);
    ASSERT_EQ(QApplication::focusWidget(), field);
    // "1,2.5" mixes separators and fails the number check, so tabbing away must bring back this
    // field's own last valid text.
    field->setText(QStringLiteral("1,2.5"));
    Control("Edit5")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(field->text(), GetParam().restored);
}

INSTANTIATE_TEST_SUITE_P(
    MainForm, FailedCheckRestores,
    testing::Values(
        // The limit message of the field before.
        RestoreRow{"AfterAClampedCount", [](MainForm& t) { t.Enter("Edit11", QStringLiteral("100"), "Edit12"); },
                   "Edit12", "13"},
        // A tab change rewrites the focused loop field.
        RestoreRow{"AfterATabChange",
                   [](MainForm& t) {
                       // Adds the second loop so a tab change has somewhere to go.
                       t.Box("CheckBox1")->click();
                       t.Tabs()->setCurrentIndex(1);
                       // Loop 2's Edit2 holds 0.8. After going back to tab 0 and focusing Edit2,
                       // the switch to tab 1 rewrites the focused field to 0.8, and that must
                       // become its restore text.
                       t.Control("Edit2")->setText(QStringLiteral("0.8"));
                       t.Tabs()->setCurrentIndex(0);
                       t.Control("Edit2")->setFocus(Qt::TabFocusReason);
                       t.Tabs()->setCurrentIndex(1);
                   },
                   "Edit2", "0.8"},
        // File, New rewrites the focused field.
        RestoreRow{"AfterNew",
                   [](MainForm& t) {
                       // "-3" is accepted first, so a stale restore text would be "-3". New then
                       // resets the still-focused field to 0, and the expected restore is that 0.
                       t.Enter("Edit7", QStringLiteral("-3"), "Edit8");
                       t.Control("Edit7")->setFocus(Qt::TabFocusReason);
                       t.m_messages.Answers = {MessageService::Answer::Discard}; // the edit is given up
                       t.m_form->findChild<QAction*>(QStringLiteral("Nieuw1"))->trigger();
                   },
                   "Edit7", "0"}),
    [](const testing::TestParamInfo<RestoreRow>& info) { return std::string(info.param.name); });

TEST_F(MainForm, ClickingATabChecksTheFieldBeingLeft)
{
    Open();
    Box("CheckBox1")->click();
    QLineEdit* count = Control("Edit4");
    count->setFocus(Qt::TabFocusReason);
    // Set directly, so the filter never sees "100" and only the exit check can catch it.
    count->setText(QStringLiteral("100"));
    // Clicking tab 1 runs the exit check: the box appears and 40 is stored in loop 1, yet the tab
    // change still goes through.
    QTest::mouseClick(Tabs(), Qt::LeftButton, {}, Tabs()->tabRect(1).center());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Text, "The value must be at most 40.");
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    EXPECT_EQ(m_form->Settings().Loops[0].AngularPointCount, 40);
}

// ---- Loops and tabs ----------------------------------------------------------------

TEST_F(MainForm, SecondLoopComesAndGoesKeepingItsValues)
{
    MainWindow& form = Open();
    Box("CheckBox1")->click();
    ASSERT_EQ(Tabs()->count(), 2);
    EXPECT_EQ(Tabs()->tabText(1), "Loop 2");
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    EXPECT_TRUE(Box("CheckBox2")->isEnabled());

    Tabs()->setCurrentIndex(1);
    EXPECT_TRUE(Control<QPushButton>("Button6")->isVisible());
    // Loop 2's Edit1 gets 3 without leaving the field, so only the uncheck below stores it.
    Control("Edit1")->setText(QStringLiteral("3"));
    Box("CheckBox1")->click(); // stores what was typed for loop 2
    EXPECT_EQ(Tabs()->count(), 1);
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    EXPECT_EQ(Text("Edit1"), "1");
    EXPECT_FALSE(Control<QPushButton>("Button6")->isVisible());
    // The value stays in loop 2's settings after its tab is gone.
    EXPECT_EQ(form.Settings().Loops[1].Current, 3.0);

    Box("CheckBox1")->click();
    Tabs()->setCurrentIndex(1);
    // Adding the loop again shows the kept 3.
    EXPECT_EQ(Text("Edit1"), "3");
}

TEST_F(MainForm, SecondLoopStaysWhenItsFieldsCannotBeStored)
{
    MainWindow& form = Open();
    Box("CheckBox1")->click();
    Tabs()->setCurrentIndex(1);
    Control("Edit1")->setText(QStringLiteral("2"));
    // "x" cannot convert, so storing loop 2 fails when the box is unchecked.
    Control("Edit2")->setText(QStringLiteral("x"));
    Box("CheckBox1")->click();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Type, Kind::Error);
    EXPECT_EQ(Messages()[0].Text, "'x' is not a valid floating point value");
    EXPECT_TRUE(Box("CheckBox1")->isChecked());
    EXPECT_TRUE(Box("CheckBox2")->isEnabled());
    EXPECT_EQ(Tabs()->count(), 2);
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    EXPECT_EQ(Text("Edit2"), "x"); // nothing the user typed is thrown away
    // Edit1's 2 is stored although Edit2 then fails, so fields are stored one by one up to the
    // failing one.
    EXPECT_EQ(form.Settings().Loops[1].Current, 2.0);
}

TEST_F(MainForm, TabChangeIsRefusedOnAFieldThatDoesNotConvert)
{
    Open();
    Box("CheckBox1")->click();
    Control("Edit2")->setText(QStringLiteral("high"));
    // The change is refused without a box while Edit2 holds text that does not convert.
    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    EXPECT_EQ(Text("Edit2"), "high");
    EXPECT_TRUE(Messages().empty());

    Control("Edit2")->setText(QStringLiteral("2.5"));
    Control("Edit4")->setText(QStringLiteral("6"));
    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    EXPECT_EQ(m_form->Settings().Loops[0].MeasureHeight, 2.5);
    // With the count set to 6, loop 1 ends up with 7 stored angular points.
    EXPECT_EQ(m_form->Settings().Loops[0].AngularPoints.size(), 7u);
    EXPECT_EQ(Text("Edit2"), "1.2"); // loop 2's own
}

TEST_F(MainForm, CopyLoop1ShowsTheCopy)
{
    MainWindow& form = Open();
    Box("CheckBox1")->click();
    Control("Edit3")->setText(QStringLiteral("4"));
    Tabs()->setCurrentIndex(1);
    // Button6 copies loop 1 into loop 2. The 4 typed on tab 0 was stored at the tab change, so
    // both the copy and the display carry it.
    Click("Button6");
    EXPECT_EQ(Text("Edit3"), "4");
    EXPECT_EQ(form.Settings().Loops[1], form.Settings().Loops[0]);
}

TEST_F(MainForm, UncheckingMilliamperesDisablesNegativeValuesKeepingTheMark)
{
    Open();
    Box("CheckBox4")->click();
    Box("CheckBox3")->click();
    EXPECT_FALSE(Box("CheckBox4")->isEnabled());
    // Unchecking CheckBox3 disables CheckBox4 but keeps its checked mark.
    EXPECT_TRUE(Box("CheckBox4")->isChecked());
}

class NewFromEitherTab : public MainForm, public testing::WithParamInterface<int> {};

// The parameter is the tab that New is triggered from.
TEST_P(NewFromEitherTab, RestoresEveryDefault)
{
    MainWindow& form = Open();
    CalcSettings defaults;
    // The date given matches Edit5's startup text, so the expected defaults equal what Open
    // showed.
    SetDefaults(defaults, "12/12/26");
    Box("CheckBox1")->click();
    Box("CheckBox2")->click();
    Control("Edit7")->setText(QStringLiteral("-3"));
    Tabs()->setCurrentIndex(1);
    Control("Edit2")->setText(QStringLiteral("0.5"));
    Tabs()->setCurrentIndex(GetParam());

    m_messages.Answers = {MessageService::Answer::Discard}; // the edits are given up
    form.findChild<QAction*>(QStringLiteral("Nieuw1"))->trigger();
    // The whole settings object must equal fresh defaults, covering both loops.
    EXPECT_EQ(form.Settings(), defaults);
    EXPECT_EQ(Tabs()->count(), 1);
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    EXPECT_FALSE(Box("CheckBox2")->isChecked());
    EXPECT_FALSE(Box("CheckBox2")->isEnabled());
    EXPECT_EQ(Text("Edit7"), "0");
    EXPECT_EQ(Text("Edit2"), "1.2");
}

INSTANTIATE_TEST_SUITE_P(MainForm, NewFromEitherTab, testing::Values(0, 1));

// ---- Languages -------------------------------------------------------------------------

TEST_F(MainForm, LanguageMenuSwitchesAndStores)
{
    CopyShipped("English.lng");
    CopyShipped("Nederlands.lng");
    // A partial translation: what it lacks keeps the earlier language.
    WriteLanguage("Partial.lng", "[LANGUAGE]\nlanguagename=Partial\n[MAINFORM]\ntitle=Teilweise\nloop=Ring\n"
                                 "y=Ypsilon:\nfile=&Dossier\n");
    MainWindow& form = Open();
    auto items = form.findChild<QMenu*>(QStringLiteral("Language1"))->actions();
    // Three files give three items, named by their languagename keys in sorted order.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), "English");
    EXPECT_EQ(items[1]->text(), "Nederlands");
    EXPECT_EQ(items[2]->text(), "Partial");
    EXPECT_TRUE(items[0]->isChecked());
    // The second loop is added first so both tab captions can be checked after each switch.
    Box("CheckBox1")->click();

    items[1]->trigger();
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_EQ(form.windowTitle(), "Ferrano-berekening v1.1[*]");
    EXPECT_EQ(Tabs()->tabText(0), "Lus 1");
    EXPECT_EQ(Tabs()->tabText(1), "Lus 2");
    EXPECT_EQ(Control<QLabel>("Label2")->text(), "Stroom:");
    EXPECT_EQ(StoredLanguage(), "Nederlands");

    items[2]->trigger();
    EXPECT_EQ(form.windowTitle(), "Teilweise v1.1[*]");
    EXPECT_EQ(Tabs()->tabText(1), "Ring 2");
    EXPECT_EQ(Control<QLabel>("Label2")->text(), "Stroom:"); // missing key: the earlier caption stays
    // Partial's single y key sets all four labels.
    for (const char* label : {"Label13", "Label15", "Label17", "Label18"})
        EXPECT_EQ(Control<QLabel>(label)->text(), "Ypsilon:") << label;
    EXPECT_EQ(form.findChild<QMenu*>(QStringLiteral("Bestand1"))->title(), "&Dossier");
    EXPECT_EQ(form.Texts().TextTable[text::NotANumber], ""); // tables hold nothing of Dutch
    EXPECT_EQ(StoredLanguage(), "Partial");
}

TEST_F(MainForm, StartsInTheStoredLanguage)
{
    CopyShipped("English.lng");
    CopyShipped("Deutsch.lng");
    // The language is stored before Open, so startup applies Deutsch without the menu.
    Settings()->setValue(QStringLiteral("Language"), QStringLiteral("Deutsch"));
    MainWindow& form = Open();
    EXPECT_EQ(form.windowTitle(), "Ferrano-Berechnung v1.1[*]");
    EXPECT_EQ(Tabs()->tabText(0), "Schleife 1");
    EXPECT_TRUE(form.findChild<QMenu*>(QStringLiteral("Language1"))->actions()[0]->isChecked()); // Deutsch sorts first
}

// ---- Calculate point -------------------------------------------------------------------

TEST_F(MainForm, CalculatePointShowsTheFieldInMilliamperes)
{
    Open();
    Click("Button1");
    EXPECT_EQ(LastPlainMessage(), "Field intensity at point 5/6 is 78\u00a0mA/m");
    EXPECT_EQ(Messages().back().Caption, "Ferrano calculation");

    // Outside the loop: the sign stays, whatever the display options say.
    Control("Edit13")->setText(QStringLiteral("15"));
    Box("CheckBox3")->click();
    Click("Button1");
    EXPECT_EQ(LastPlainMessage(), "Field intensity at point 15/6 is -10\u00a0mA/m");

    // Quadrature set while two loops are off still applies: the magnitude.
    Box("CheckBox1")->click();
    Box("CheckBox2")->click();
    Box("CheckBox1")->click();
    Click("Button1");
    EXPECT_EQ(LastPlainMessage(), "Field intensity at point 15/6 is 11\u00a0mA/m");
}

TEST_F(MainForm, CalculatePointNormalisesTheFieldsFirst)
{
    Open();
    // "05" and "-2" are set without an exit check. Button1 normalises them to "5" and "2" before
    // calculating, and 2 windings give 156 where 1 gave 78.
    Control("Edit13")->setText(QStringLiteral("05"));
    Control("Edit3")->setText(QStringLiteral("-2"));
    Click("Button1");
    EXPECT_EQ(LastPlainMessage(), "Field intensity at point 5/6 is 156\u00a0mA/m");
    EXPECT_EQ(Text("Edit13"), "5");
    EXPECT_EQ(Text("Edit3"), "2");
}

TEST_F(MainForm, CalculatePointWithTwoLoopsAndACommaLocale)
{
    const LocaleScope comma(QLocale(QLocale::German, QLocale::Germany));
    Open();
    Box("CheckBox1")->click();
    Control("Edit13")->setText(QStringLiteral("2,5"));
    Click("Button1");
    // Only the prefix is checked: the point shows as "2,5" in the comma locale, and the value is
    // not pinned.
    EXPECT_TRUE(LastPlainMessage().startsWith("Field intensity at point 2,5/6 is "));
}

TEST_F(MainForm, CalculatePointFailuresEndTheCommandWithTheErrorBox)
{
    // This fieldintensity text has a %d that does not fit the values it is filled with. Formatting
    // fails, and the error box names the file, section and key.
    WriteLanguage("English.lng", "[LANGUAGE]\nlanguagename=English\n[FIELDPOINTFORM]\nfieldintensity=%g/%g: %d\n");
    MainWindow& form = Open();
    Click("Button1");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Type, Kind::Error);
    // Naming the language file and the text, for the translator to mend.
    EXPECT_EQ(Messages()[0].Text.toStdString(),
              "In the language file " + (LanguageDir() / "English.lng").string()
                  + ", the text [FIELDPOINTFORM] fieldintensity does not fit its values: Format '%d' invalid or "
                    "incompatible with argument");

    // Height 0 with the point on the line of a segment: 0 / 0.
    Messages().clear();
    Control("Edit2")->setText(QStringLiteral("0"));
    Control("Edit13")->setText(QStringLiteral("0"));
    Click("Button1");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Type, Kind::Error);
    EXPECT_EQ(Messages()[0].Text, "Invalid floating point operation");

    // A field that escaped its check stops the command before it calculates.
    Messages().clear();
    // "1e400" lies beyond the double range and is set directly, so no exit check ran on it.
    Control("Edit8")->setText(QStringLiteral("1e400"));
    Click("Button5");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Text, "'1e400' is not a valid floating point value");
    EXPECT_EQ(form.Settings().StartX, 0.0); // stored before the failing field
}

TEST_F(MainForm, CalculateFieldComputesTheGrid)
{
    MainWindow& form = Open();
    Click("Button5");
    EXPECT_TRUE(Messages().empty());
    // The default settings give 143 grid values with 112 as their maximum.
    EXPECT_EQ(form.LastGrid().Values.size(), 143u);
    EXPECT_EQ(form.LastGrid().Maximum, 112);
}

TEST_F(MainForm, HelpShowsTheHelpTextLineByLine)
{
    // Only helptext2 and helptext3 are given, so the text begins with an empty line and the lines
    // are joined with \n.
    WriteLanguage("English.lng", "[LANGUAGE]\nlanguagename=English\n[HELP]\nhelptext2=Second\nhelptext3=Third\n");
    MainWindow& form = Open();
    form.findChild<QAction*>(QStringLiteral("Help2"))->trigger();
    EXPECT_EQ(LastPlainMessage(), "\nSecond\nThird");
}

} // namespace
} // namespace ferrano::test
