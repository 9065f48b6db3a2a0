/*
 * Exercises the report window end to end through the main window. Clicking the calculate button
 * opens a new ReportWindow child, and the fixture finds it by comparing the form's report children
 * before and after the click. Tests then drive the editor and the named actions with keys, events
 * and command triggers. The scripted dialog and message services inherited from MainWindowTest
 * (m_dialogs, m_messages) must have their answers, file names and fonts set before the command
 * that reads them runs. Checks cover the text, the protected footer, undo and modified state, the
 * saved RTF, the printed PDF and the questions asked on close. Table-driven suites run one set of
 * edit attempts against the footer and one set of answers against closing.
 */
#include "UiTestSupport.h"

#include "report/ReportDocument.h"
#include "report/RtfReader.h"
#include "report/RtfWriter.h"
#include "support/FileSizeLimit.h"
#include "ui/ProtectedTextEdit.h"
#include "ui/ReportWindow.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace ferrano::test {
namespace {

// The protected block as plain text: two blank lines, the company line.
const QString Footer = QStringLiteral("\n\nKavro Security Systems\n");

// A report's text area and commands, reached by name within its window.
ProtectedTextEdit* Editor(const ReportWindow* report)
{
    // The lookup is by object name, so renaming the text widget inside the window breaks every
    // test that goes through this helper.
    return FindInWindow<ProtectedTextEdit>(report, "RichEdit1");
}

QAction* Command(const ReportWindow* report, const char* name)
{
    // Actions are found by their object names, such as "EditCut1", not by their captions, so a
    // change of language never changes which command a test triggers.
    return FindInWindow<QAction>(report, name);
}

// Adds report-specific helpers to the main-window fixture; the form, the scripted services and the
// temporary directory all come from the MainWindowTest base.
class ReportWindowTest : public MainWindowTest {
protected:
    // Runs Calculate field and returns the report window it opened.
    ReportWindow* Calculate()
    {
        // The snapshot lets the new window be told apart from reports an earlier calculation in
        // the same test left open, as EachCalculationOpensItsOwnWindow needs.
        const auto before = Reports();
        QTest::mouseClick(Control<QPushButton>("Button5"), Qt::LeftButton);
        // Returns the first report that was not there before the click.
        for (ReportWindow* report : Reports())
            if (!before.contains(report)) return report;
        // Reached when the click opened no report, as happens when a language pattern does not fit
        // its values.
        return nullptr;
    }

    // Only report windows parented to the main form are counted; a window that was closed and
    // deleted drops out once deferred deletions have been processed.
    QList<ReportWindow*> Reports() const { return m_form->findChildren<ReportWindow*>(); }

    // Order matters: the form is opened before calculating, and the report is made active before
    // the editor takes focus, so keys typed later land in the text.
    ReportWindow* OpenReport()
    {
        Open();
        ReportWindow* report = Calculate();
        EXPECT_NE(report, nullptr);
        QApplication::setActiveWindow(report);
        // Without an active window the focus call below would not give the editor keyboard focus,
        // and key clicks would not edit the text.
        EXPECT_TRUE(QTest::qWaitForWindowActive(report));
        // The cursor stays at position 0, which tests typing at the start of the report rely on.
        Editor(report)->setFocus();
        return report;
    }

    // Plain text turns each paragraph break into '\n', so a report of n paragraphs reads as n
    // lines joined by '\n'.
    static QString Text(const ReportWindow* report) { return Editor(report)->toPlainText(); }

    // The text as the document holds it, lines split at '\n': unlike
    // toPlainText it keeps a no-break space, as a saved file keeps it.
    static QString RawText(const ReportWindow* report)
    {
        QString text;
        const QString raw = Editor(report)->document()->toRawText();
        for (const QChar c : raw) {
            // Paragraph and line separators both become '\n'; for example, "A", a paragraph
            // separator, then "B" reads as "A\nB".
            if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) text += u'\n';
            else if (c.unicode() != 0xFDD0 && c.unicode() != 0xFDD1) text += c;
        }
        // Every other character is kept as it is, which is what lets a saved file's lines be
        // compared with the editor's own text.
        return text;
    }

    static void Select(ReportWindow* report, int from, int to)
    {
        // Starting from the editor's own cursor keeps its formatting context; only the anchor and
        // the position change.
        QTextCursor cursor = Editor(report)->textCursor();
        cursor.setPosition(from);
        // A 'to' below 'from' gives a backward selection, with the cursor at the lower end.
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        // Setting the cursor back on the editor makes the selection visible to the commands, whose
        // enabled and checked states follow it.
        Editor(report)->setTextCursor(cursor);
    }

    // Where the protected block begins: the first of the two blank lines.
    static int FooterStart(const ReportWindow* report) { return Editor(report)->ProtectedStart(); }

    // Every file a test writes goes into the fixture's temporary directory.
    QString TempPath(const QString& name) const { return m_directory.filePath(name); }
};

TEST_F(ReportWindowTest, CalculateFieldOpensTheReport)
{
    ReportWindow* report = OpenReport();
    EXPECT_TRUE(report->isVisible());
    // The window opens at a fixed size of 640 by 440.
    EXPECT_EQ(report->size(), QSize(640, 440));
    EXPECT_EQ(report->windowTitle(), "Field Intensity");
    const QString text = Text(report);
    // The date line, an empty "Reserved for" line, a blank line and the point count come first;
    // the streamed message shows the whole text if the check fails.
    EXPECT_TRUE(text.startsWith("Date: 12/12/26\nReserved for: \n\nNumber of angular points: 4\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains(" 10  44  41  36  34  33  34  36  41  44  10 \n"));
    EXPECT_TRUE(text.endsWith(Footer));
    // Opening a report leaves the cursor at the very start and does not select anything.
    EXPECT_EQ(Editor(report)->textCursor().position(), 0);
    // Building the report is not undoable, so the first undo can only take back the user's own
    // edits.
    EXPECT_FALSE(Editor(report)->document()->isUndoAvailable());
    EXPECT_FALSE(Command(report, "EditUndo1")->isEnabled());
    EXPECT_FALSE(Editor(report)->document()->isModified());

    // The first grid cell is blue, the footer italic 8 pt.
    QTextCursor cell(Editor(report)->document());
    // The match starts at the leading space, so +2 lands between '1' and '0'; a cursor reports the
    // format of the character before it, here the '1' of the first cell.
    cell.setPosition(static_cast<int>(text.indexOf(QStringLiteral(" 10  44"))) + 2);
    EXPECT_EQ(cell.charFormat().foreground().color(), QColor(0, 0, 255));
    QTextCursor footer(Editor(report)->document());
    // The footer is two blank lines and then the company line, so FooterStart+2 begins that line
    // and +5 reads the format of its third character.
    footer.setPosition(FooterStart(report) + 5);
    EXPECT_TRUE(footer.charFormat().fontItalic());
    EXPECT_EQ(footer.charFormat().fontPointSize(), 8);
    // The footer's characters carry ProtectedTextProperty in their format, and that marks them as
    // protected.
    EXPECT_TRUE(footer.charFormat().property(ProtectedTextProperty).toBool());
}

TEST_F(ReportWindowTest, EachCalculationOpensItsOwnWindow)
{
    ReportWindow* first = OpenReport();
    ReportWindow* second = Calculate();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // QPointer becomes null once the window it points to is deleted, so it can observe the
    // deletion without keeping a dangling pointer.
    QPointer<ReportWindow> firstAlive(first);
    // Triggering "Action1" on the first report leads to its deletion, as the flush and the null
    // check below show.
    Command(first, "Action1")->trigger();
    // Deletion through deleteLater waits for the event loop; flushing DeferredDelete here makes it
    // happen before the checks.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstAlive.isNull());
    EXPECT_TRUE(second->isVisible());
    // Only the second report is still a child of the form.
    EXPECT_EQ(Reports().size(), 1);
}

TEST_F(ReportWindowTest, KeepsTheLanguageItWasWrittenIn)
{
    // Both shipped language files are copied into the test's language directory, so the Language
    // menu offers them.
    CopyShipped("English.lng");
    CopyShipped("Deutsch.lng");
    ReportWindow* english = OpenReport();
    // Switching the language after the first report is open must not retext it: each report keeps
    // the texts it was created with.
    m_form->findChild<QMenu*>(QStringLiteral("Language1"))->actions()[0]->trigger(); // Deutsch
    ReportWindow* german = Calculate();
    EXPECT_EQ(english->windowTitle(), "Field Intensity");
    EXPECT_EQ(Command(english, "FileSaveAs1")->text(), "Save &As...");
    EXPECT_EQ(german->windowTitle(), "Feldstärke");
    // The second report takes its menu captions from the German file too, not only its title.
    EXPECT_EQ(Command(german, "FileSaveAs1")->text(), "Speichern &unter...");
    EXPECT_TRUE(Text(german).startsWith("Datum: "));
}

TEST_F(ReportWindowTest, WithoutReportTextsTheDefaultsAndAnEmptyReport)
{
    // A language file with no report sections, so every report text falls back to its default
    // value.
    WriteLanguage("English.lng", "[LANGUAGE]\nlanguagename=English\n");
    ReportWindow* report = OpenReport();
    EXPECT_EQ(report->windowTitle(), "Field Intensity");
    // A report opened from the main window also offers its field map.
    const QStringList menus = {"&File", "&Edit", "&Style", "&View"};
    QStringList shown;
    // Collects the top-level menu titles in the order the menu bar shows them.
    for (QAction* menu : report->menuBar()->actions()) shown << menu->text();
    EXPECT_EQ(shown, menus);
    EXPECT_EQ(Command(report, "ColorSelect1")->text(), "Selec&t Color...");
    // Counts every action of the context menu, separators included.
    EXPECT_EQ(FindInWindow<QMenu>(report, "PopupActionBarEx1")->actions().size(), 6);
    // With no report texts the text lines are empty, so the report opens with three line breaks
    // before the grid.
    EXPECT_TRUE(Text(report).startsWith("\n\n\n")); // text lines empty, grid and footer there
    EXPECT_TRUE(Text(report).endsWith(Footer));
}

// The message names the file and the text, so that the translator can
// mend it.
TEST_F(ReportWindowTest, APatternThatDoesNotFitStopsBeforeAnyWindow)
{
    // The file replaces [FIELDFORM] string4 with a pattern whose %g the report's values cannot
    // fill.
    WriteLanguage("English.lng", "[LANGUAGE]\nlanguagename=English\n[FIELDFORM]\nstring4=Points: %g\n");
    Open();
    // A nullptr here means the click opened no report window at all.
    EXPECT_EQ(Calculate(), nullptr);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Type, Message::Kind::Error);
    // The message holds the language file's full path, the section and key, and the formatter's
    // own reason.
    EXPECT_EQ(Messages()[0].Text.toStdString(),
              "In the language file " + (LanguageDir() / "English.lng").string()
                  + ", the text [FIELDFORM] string4 does not fit its values: Format '%g' invalid or incompatible "
                    "with argument");
    EXPECT_TRUE(Reports().isEmpty());
}

// Every entry of both text tables and of the close question its own text,
// named after its place: "T35" is TextTable entry 35, "D8" DialogTexts 8.
LanguageTexts DistinctTexts()
{
    // Starts from the default texts, so any entry left unfilled would keep its default and show up
    // as a mismatch.
    LanguageTexts texts;
    for (std::size_t i = 0; i < texts.TextTable.size(); ++i)
        texts.TextTable[i] = QStringLiteral("T%1").arg(i).toStdString();
    for (std::size_t i = 0; i < texts.DialogTexts.size(); ++i)
        texts.DialogTexts[i] = QStringLiteral("D%1").arg(i).toStdString();
    // The four close-question strings are distinct too, so the question text can be told from the
    // button captions.
    texts.CloseQuestion = {"Question", "Save", "Discard", "Cancel"};
    return texts;
}

// The captions a menu shows, its separators left out, one after another.
std::string Captions(const QMenu* menu)
{
    QStringList captions;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) captions << action->text();
    // Captions are joined with single spaces, matching what Entries builds.
    return captions.join(u' ').toStdString();
}

// The texts DistinctTexts gives those entries, as Captions shows them.
std::string Entries(std::initializer_list<int> indices)
{
    QStringList texts;
    // Builds the same "T<n>" strings that DistinctTexts put at those indices.
    for (const int index : indices) texts << QStringLiteral("T%1").arg(index);
    return texts.join(u' ').toStdString();
}

TEST(ReportWindowTexts, EveryCaptionComesFromItsOwnEntry)
{
    // These are local fakes rather than the fixture's, since this test builds the window directly,
    // without a main form.
    RecordedMessages messages;
    ScriptedDialogs dialogs;
    QTemporaryDir directory;
    // Not closed by the test, so never deleted by its own close.
    const auto window = std::make_unique<ReportWindow>(LanguageTexts{}, QStringLiteral("Program"), messages, dialogs,
                                                       nullptr);
    // The window is built with default texts and then retexted, so the test proves that
    // ApplyLanguage reaches captions that already exist.
    window->ApplyLanguage(DistinctTexts());

    // The title comes from text-table entry 0.
    EXPECT_EQ(window->windowTitle(), "T0");
    const QMenuBar* bar = FindInWindow<QMenuBar>(window.get(), "ActionMainMenuBar1");
    QStringList menus;
    for (const QAction* menu : bar->actions()) menus << menu->text();
    // Only three menus appear here; the View menu with the field map belongs to reports opened
    // from the main window, and this one has no parent.
    EXPECT_EQ(menus.join(u' ').toStdString(),
              Entries({text::ReportFileMenu, text::ReportEditMenu, text::ReportStyleMenu}));
    // Each row pairs a menu's object name with the captions expected in it; the edit menu and the
    // context menu share the same entries.
    const std::pair<const char*, std::string> rows[] = {
        {"File1", Entries({text::ReportSaveAs, text::ReportPrint, text::ReportClose})},
        {"Edit1", Entries({text::ReportCut, text::ReportCopy, text::ReportPaste, text::ReportSelectAll,
                           text::ReportUndo, text::ReportDelete})},
        {"Style1", Entries({text::ReportBold, text::ReportItalic, text::ReportUnderline, text::ReportStrikeOut,
                            text::ReportBullets, text::ReportAlignLeft, text::ReportAlignRight, text::ReportCenter,
                            text::ReportSelectFont, text::ReportSelectColor})},
        {"PopupActionBarEx1", Entries({text::ReportCut, text::ReportCopy, text::ReportPaste, text::ReportSelectAll,
                                       text::ReportUndo, text::ReportDelete})},
    };
    for (const auto& [menu, captions] : rows)
        EXPECT_EQ(Captions(FindInWindow<QMenu>(window.get(), menu)), captions) << menu;

    // The texts read when a command runs follow the language too.
    dialogs.PrintFile = directory.filePath(QStringLiteral("report.pdf"));
    // With a print file set, the scripted dialog goes ahead, and the title it receives is
    // recorded.
    FindInWindow<QAction>(window.get(), "PrintDlg1")->trigger();
    // The print title is DialogTexts entry dialog::PrintTitle, read at the moment the command
    // runs, after the language was applied.
    EXPECT_EQ(dialogs.PrintedTitle, QStringLiteral("D%1").arg(dialog::PrintTitle));
    // The insert marks the document as modified, so ConfirmClose has to ask.
    Editor(window.get())->insertPlainText(QStringLiteral("edited"));
    EXPECT_FALSE(window->ConfirmClose());
    ASSERT_FALSE(messages.Shown.empty());
    // The question shown is the first CloseQuestion string, which proves it also follows the
    // applied language.
    EXPECT_EQ(messages.Shown.back().Text, "Question");
}

// ---- The protected footer ---------------------------------------------------------

struct FooterEdit {
    // Names the row in test output and in the generated test name.
    const char* name;
    // Receives the report and the footer's start position, taken before the attempt.
    std::function<void(ReportWindow*, int footer)> attempt;

    friend std::ostream& operator<<(std::ostream& out, const FooterEdit& row) { return out << row.name; }
};

// Combines the report fixture with a table of edit attempts.
class FooterIsProtected : public ReportWindowTest, public testing::WithParamInterface<FooterEdit> {};

TEST_P(FooterIsProtected, AgainstEveryEdit)
{
    ReportWindow* report = OpenReport();
    // The whole text is taken first, because every attempt must leave all of it unchanged,
    // editable parts included.
    const QString before = Text(report);
    // The footer position is read before the attempt, so each attempt aims at the footer as it
    // was.
    GetParam().attempt(report, FooterStart(report));
    EXPECT_EQ(Text(report), before);
    EXPECT_TRUE(Text(report).endsWith(Footer));
    QTextCursor footer(Editor(report)->document());
    footer.setPosition(FooterStart(report) + 5);
    // Weight, alignment and list are checked as well as the text, because formatting commands
    // change a block without changing its characters.
    EXPECT_FALSE(footer.charFormat().fontWeight() > QFont::Normal);
    // Only the horizontal bits are compared, so a vertical alignment flag cannot make the check
    // fail.
    EXPECT_EQ(footer.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(footer.currentList(), nullptr);
}

// Each row is one way of trying to change the footer; the lambda below names each generated test
// after its row.
INSTANTIATE_TEST_SUITE_P(
    ReportWindow, FooterIsProtected,
    testing::Values(
        FooterEdit{"Typing",
                   [](ReportWindow* r, int footer) {
                       QTextCursor c = Editor(r)->textCursor();
                       // Footer+5 is inside the company line; typing and Return there must both be
                       // refused.
                       c.setPosition(footer + 5);
                       Editor(r)->setTextCursor(c);
                       QTest::keyClicks(Editor(r), QStringLiteral("xy"));
                       QTest::keyClick(Editor(r), Qt::Key_Return);
                   }},
        FooterEdit{"TypingOnTheBlankLines",
                   [](ReportWindow* r, int footer) {
                       QTextCursor c = Editor(r)->textCursor();
                       // The first blank line belongs to the footer too, so typing there is
                       // refused.
                       c.setPosition(footer);
                       Editor(r)->setTextCursor(c);
                       QTest::keyClicks(Editor(r), QStringLiteral("x"));
                       // Footer+1 is the second blank line; Return there would add a line inside
                       // the footer.
                       c.setPosition(footer + 1);
                       Editor(r)->setTextCursor(c);
                       QTest::keyClick(Editor(r), Qt::Key_Return);
                   }},
        FooterEdit{"BackspaceAndDelete",
                   [](ReportWindow* r, int footer) {
                       QTextCursor c = Editor(r)->textCursor();
                       // Backspace at footer+1 would join the two blank lines, and Delete would
                       // join the second with the company line.
                       c.setPosition(footer + 1);
                       Editor(r)->setTextCursor(c);
                       QTest::keyClick(Editor(r), Qt::Key_Backspace);
                       QTest::keyClick(Editor(r), Qt::Key_Delete);
                       // Ctrl+Backspace removes a whole word backwards and goes through a
                       // different key path from plain Backspace.
                       QTest::keyClick(Editor(r), Qt::Key_Backspace, Qt::ControlModifier);
                   }},
        FooterEdit{"SelectionAcrossTheGrid",
                   [](ReportWindow* r, int footer) {
                       QTextCursor c = Editor(r)->textCursor();
                       // The selection starts 20 characters into the editable grid and ends 4 into
                       // the company line.
                       c.setPosition(footer - 20);
                       c.setPosition(footer + 4, QTextCursor::KeepAnchor);
                       Editor(r)->setTextCursor(c);
                       // Whole-text equality after this row shows that a selection holding
                       // protected text is refused as a whole; its editable part is not removed
                       // either.
                       QTest::keyClick(Editor(r), Qt::Key_Delete);
                       QTest::keyClicks(Editor(r), QStringLiteral("z"));
                       // Ctrl+X, the cut command and the delete command are separate routes, and
                       // each one must refuse the selection.
                       QTest::keyClick(Editor(r), Qt::Key_X, Qt::ControlModifier);
                       Command(r, "EditCut1")->trigger();
                       Command(r, "EditDelete1")->trigger();
                   }},
        FooterEdit{"SelectAllAndType",
                   [](ReportWindow* r, int) {
                       // Select-all always takes in the footer, so typing over it must change
                       // nothing.
                       Command(r, "EditSelectAll1")->trigger();
                       QTest::keyClicks(Editor(r), QStringLiteral("gone"));
                   }},
        FooterEdit{"Paste",
                   [](ReportWindow* r, int footer) {
                       // One clipboard text is used for all three paste routes below.
                       QApplication::clipboard()->setText(QStringLiteral("pasted"));
                       QTextCursor c = Editor(r)->textCursor();
                       c.setPosition(footer + 2);
                       Editor(r)->setTextCursor(c);
                       Command(r, "EditPaste1")->trigger();
                       QTest::keyClick(Editor(r), Qt::Key_V, Qt::ControlModifier);
                       // Calling the widget's paste() directly bypasses both the shortcut and the
                       // menu command.
                       Editor(r)->paste();
                   }},
        FooterEdit{"InputMethod",
                   [](ReportWindow* r, int footer) {
                       QTextCursor c = Editor(r)->textCursor();
                       c.setPosition(footer + 2);
                       Editor(r)->setTextCursor(c);
                       // A commit string without preedit text inserts at the cursor, as a finished
                       // input method composition does.
                       QInputMethodEvent event;
                       event.setCommitString(QStringLiteral("ü"));
                       QApplication::sendEvent(Editor(r), &event);
                   }},
        FooterEdit{"Drop",
                   [](ReportWindow* r, int footer) {
                       QTextCursor c = Editor(r)->textCursor();
                       c.setPosition(footer + 8);
                       // cursorRect returns viewport coordinates, which is why the drop goes to
                       // the viewport rather than the editor.
                       const QPointF at = Editor(r)->cursorRect(c).center();
                       QMimeData data;
                       data.setText(QStringLiteral("dropped"));
                       // Footer+8 puts the drop point on the company line.
                       QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                       QApplication::sendEvent(Editor(r)->viewport(), &drop);
                   }},
        FooterEdit{"FormattingOverTheFooter",
                   [](ReportWindow* r, int footer) {
                       QTextCursor c = Editor(r)->textCursor();
                       // The selection spans the last grid characters and the start of the footer,
                       // so the commands would reach footer blocks.
                       c.setPosition(footer - 10);
                       c.setPosition(footer + 10, QTextCursor::KeepAnchor);
                       Editor(r)->setTextCursor(c);
                       Command(r, "RichEditBold1")->trigger();
                       Command(r, "RichEditAlignCenter1")->trigger();
                       Command(r, "RichEditBullets1")->trigger();
                   }},
        // Characters that come with modifiers: AltGr is Ctrl+Alt on some systems.
        FooterEdit{"AltGrAndSpecialCharacters",
                   [](ReportWindow* r, int footer) {
                       QTextCursor c = Editor(r)->textCursor();
                       c.setPosition(footer + 5);
                       Editor(r)->setTextCursor(c);
                       // Each press carries Key_unknown with a text, as keyboards that compose
                       // characters through modifiers deliver them.
                       const std::tuple<Qt::KeyboardModifiers, QString> keys[] = {
                           {Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@")},
                           {Qt::AltModifier | Qt::ShiftModifier, QString(QChar(0xF8FF))},
                           {Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(0x200D))}};
                       for (const auto& [modifiers, text] : keys) {
                           QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, modifiers, text);
                           QApplication::sendEvent(Editor(r), &press);
                       }
                       // Selecting everything first means the Ctrl+Alt key that follows would
                       // replace the footer together with the rest.
                       Command(r, "EditSelectAll1")->trigger();
                       QKeyEvent euro(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier,
                                      QStringLiteral("€"));
                       QApplication::sendEvent(Editor(r), &euro);
                   }},
        // Whatever gets past the guards (text moved out by a drag to another
        // window, say) is taken back at once.
        FooterEdit{"ChangedBehindTheGuards",
                   [](ReportWindow* r, int footer) {
                       // A cursor of the document's own edits the text directly, past all of the
                       // editor's key, paste and drop handling.
                       QTextCursor c(Editor(r)->document());
                       c.setPosition(footer - 10);
                       // The removal runs from 10 characters before the footer to 12 into it.
                       c.setPosition(footer + 12, QTextCursor::KeepAnchor);
                       c.removeSelectedText();
                       // Pending events run before the check, so a restore the window posts in
                       // answer to the change still counts.
                       QApplication::processEvents();
                   }},
        FooterEdit{"UndoAfterWriting",
                   [](ReportWindow* r, int) {
                       // Right after opening there is nothing to undo, so neither the command nor
                       // the widget's own undo may take back the report's construction.
                       Command(r, "EditUndo1")->trigger();
                       Editor(r)->undo();
                   }}),
    [](const testing::TestParamInfo<FooterEdit>& info) { return std::string(info.param.name); });

TEST_F(ReportWindowTest, EverythingAboveTheFooterStaysEditable)
{
    ReportWindow* report = OpenReport();
    // The cursor is at 0, so the typed text goes in front of "Date: ".
    QTest::keyClicks(Editor(report), QStringLiteral("Hall 3 - "));
    EXPECT_TRUE(Text(report).startsWith("Hall 3 - Date: "));
    QTest::keyClick(Editor(report), Qt::Key_Delete);
    QTest::keyClick(Editor(report), Qt::Key_Backspace);
    // Delete removed the 'D' after the cursor and Backspace the space before it: "Hall 3 - Date"
    // becomes "Hall 3 -ate".
    EXPECT_TRUE(Text(report).startsWith("Hall 3 -ate: "));
    EXPECT_TRUE(Editor(report)->document()->isModified());
    // The edit enables the undo command, which opening the report left disabled.
    EXPECT_TRUE(Command(report, "EditUndo1")->isEnabled());

    // Up to and including the last grid row's own line break, and back.
    const int footer = FooterStart(report);
    // The four characters before the footer are "10 " and the grid row's paragraph break, the last
    // characters outside the protected block.
    Select(report, footer - 4, footer);
    QTest::keyClick(Editor(report), Qt::Key_Delete);
    // The row's break is gone, so " 44  " runs straight into the footer's first blank line; the
    // last 40 characters are printed on failure.
    EXPECT_TRUE(Text(report).endsWith(QStringLiteral(" 44  ") + Footer)) << Text(report).right(40).toStdString();
    Command(report, "EditUndo1")->trigger();
    EXPECT_TRUE(Text(report).endsWith(QStringLiteral(" 44  10 \n") + Footer));
    // Undo restores the row, and the footer starts at the same position as before.
    EXPECT_EQ(FooterStart(report), footer);
}

// A clipboard with nothing to insert: no program owns it (the window
// system then hands over data without a single format), it was emptied, or
// another program left only formats of its own. Ctrl+V into the report
// text and Paste from the menu leave the report as it was; a clipboard with
// text, pasted the same way, shows that the keys reached the text.
TEST_F(ReportWindowTest, PasteWithNothingToInsertLeavesTheReport)
{
    // Each entry fills the clipboard in one way that leaves nothing to insert; its name labels the
    // failures.
    const std::pair<const char*, std::function<void(QClipboard*)>> clipboards[] = {
        {"owned by no program", [](QClipboard* c) { c->setMimeData(new QMimeData); }},
        {"emptied", [](QClipboard* c) { c->clear(); }},
        {"foreign formats only",
         [](QClipboard* c) {
             auto* data = new QMimeData;
             // Only an unknown MIME type with raw bytes is offered, and no text.
             data->setData(QStringLiteral("application/x-foreign-drawing"), QByteArray("\x00\x01", 2));
             c->setMimeData(data);
         }},
    };
    ReportWindow* report = OpenReport();
    const QString before = Text(report);
    // The centre of the cursor rectangle at position 0, used to click the text back into focus
    // before each paste.
    const QPoint inText = Editor(report)->cursorRect(QTextCursor(Editor(report)->document())).center();
    for (const auto& [name, fill] : clipboards) {
        fill(QApplication::clipboard());
        // The click puts the cursor at the start and gives the editor focus, so that Ctrl+V
        // reaches it.
        QTest::mouseClick(Editor(report)->viewport(), Qt::LeftButton, {}, inText);
        QTest::keyClick(Editor(report), Qt::Key_V, Qt::ControlModifier);
        Command(report, "EditPaste1")->trigger();
        EXPECT_EQ(Text(report), before) << name;
        // Even an empty insert would mark the document as modified, which is why this is checked
        // as well as the text.
        EXPECT_FALSE(Editor(report)->document()->isModified()) << name;
    }

    QApplication::clipboard()->setText(QStringLiteral("pasted "));
    QTest::mouseClick(Editor(report)->viewport(), Qt::LeftButton, {}, inText);
    QTest::keyClick(Editor(report), Qt::Key_V, Qt::ControlModifier);
    // The same clicks and keys with real text insert it at position 0, proving the key route is
    // live.
    EXPECT_EQ(Text(report), QStringLiteral("pasted ") + before);
}

TEST_F(ReportWindowTest, EditActionsAreEnabledOnlyWhenTheyCanAct)
{
    ReportWindow* report = OpenReport();
    EXPECT_FALSE(Command(report, "EditCut1")->isEnabled());
    EXPECT_FALSE(Command(report, "EditCopy1")->isEnabled());
    // With no selection there is nothing to cut, copy or delete.
    EXPECT_FALSE(Command(report, "EditDelete1")->isEnabled());
    // The first four characters lie in editable text.
    Select(report, 0, 4);
    EXPECT_TRUE(Command(report, "EditCut1")->isEnabled());
    EXPECT_TRUE(Command(report, "EditCopy1")->isEnabled());
    EXPECT_TRUE(Command(report, "EditDelete1")->isEnabled());
    Select(report, 0, static_cast<int>(Text(report).size()));
    EXPECT_TRUE(Command(report, "EditCopy1")->isEnabled());
    // The selection reaches the footer: copying is allowed, but anything that would remove the
    // selection is disabled.
    EXPECT_FALSE(Command(report, "EditCut1")->isEnabled()); // the selection holds the footer
    EXPECT_FALSE(Command(report, "EditDelete1")->isEnabled());
}

TEST_F(ReportWindowTest, StyleCommandsActOnTheSelectionAndShowItsState)
{
    ReportWindow* report = OpenReport();
    // Formats the first four characters, then reads the states back with a selection inside them.
    Select(report, 0, 4);
    Command(report, "RichEditBold1")->trigger();
    Command(report, "RichEditUnderline1")->trigger();
    Select(report, 1, 2);
    // The checked states reflect the format of the current selection, not the last command that
    // was triggered.
    EXPECT_TRUE(Command(report, "RichEditBold1")->isChecked());
    EXPECT_TRUE(Command(report, "RichEditUnderline1")->isChecked());
    EXPECT_FALSE(Command(report, "RichEditItalic1")->isChecked());
    Select(report, 5, 6);
    // Characters 5 to 6 lie outside the bold range, so bold shows as unchecked there.
    EXPECT_FALSE(Command(report, "RichEditBold1")->isChecked());

    // Alignment applies to the paragraph holding the selection, and the left-align command
    // unchecks in step.
    Command(report, "RichEditAlignRight1")->trigger();
    EXPECT_TRUE(Command(report, "RichEditAlignRight1")->isChecked());
    EXPECT_FALSE(Command(report, "RichEditAlignLeft1")->isChecked());
    EXPECT_TRUE(Editor(report)->alignment() & Qt::AlignRight);
    Command(report, "RichEditBullets1")->trigger();
    EXPECT_NE(Editor(report)->textCursor().currentList(), nullptr);
    EXPECT_TRUE(Command(report, "RichEditBullets1")->isChecked());
    // A second trigger of bullets removes the paragraph from the list again.
    Command(report, "RichEditBullets1")->trigger();
    EXPECT_EQ(Editor(report)->textCursor().currentList(), nullptr);
}

TEST_F(ReportWindowTest, FontDialogKeepsTheSizeAndRemembersItsFont)
{
    ReportWindow* report = OpenReport();
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(30);
    chosen.setBold(true);
    chosen.setItalic(true);
    // The scripted font dialog returns this font when the command runs.
    m_dialogs.Font = chosen;
    Select(report, 0, 4);
    Command(report, "FontEdit1")->trigger();
    EXPECT_TRUE(m_dialogs.FontOffered.families().contains("MS Sans Serif"));
    // Before any choice the dialog is offered the report's base font at 11 pixels.
    EXPECT_EQ(m_dialogs.FontOffered.pixelSize(), 11);

    QTextCursor inside(Editor(report)->document());
    inside.setPosition(2);
    EXPECT_TRUE(inside.charFormat().fontFamilies().toStringList().contains("DejaVu Serif"));
    EXPECT_EQ(inside.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(inside.charFormat().fontItalic());
    // Family, weight and italic are applied, but the size is kept: the chosen 30 points are
    // ignored and the document's default size stays.
    EXPECT_EQ(QFontInfo(inside.charFormat().font()).pointSizeF(),
              QFontInfo(Editor(report)->document()->defaultFont()).pointSizeF());

    // With no font scripted the dialog gives nothing back, so only what it is offered is checked.
    m_dialogs.Font.reset();
    Command(report, "FontEdit1")->trigger();
    // The dialog is now offered the font chosen last time, not the base font.
    EXPECT_EQ(m_dialogs.FontOffered.family(), chosen.family());

    m_dialogs.Colour = QColor(0, 128, 0);
    Select(report, 5, 8);
    // The colour command applies the scripted colour to the selected characters 5 to 8.
    Command(report, "ColorSelect1")->trigger();
    inside.setPosition(6);
    EXPECT_EQ(inside.charFormat().foreground().color(), QColor(0, 128, 0));
}

// ---- Saving and printing -----------------------------------------------------------

QByteArray Contents(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty array, which any comparison with expected
    // contents then fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(ReportWindowTest, SaveAsWritesRtfAndReplacesWithoutAsking)
{
    ReportWindow* report = OpenReport();
    // The name has no extension; the check below reads "hall.rtf", so ".rtf" is added.
    m_dialogs.FileName = TempPath(QStringLiteral("hall"));
    QTest::keyClicks(Editor(report), QStringLiteral("First "));
    Command(report, "FileSaveAs1")->trigger();
    // The whole text with its formatting: the edit, the coloured grid and
    // the footer, still protected for the next program that opens it.
    const ReadBack first = RtfReader().Read(Contents(TempPath(QStringLiteral("hall.rtf"))));
    std::vector<std::string> lines;
    // The final '\n' is chopped off so that the last paragraph does not add an empty line; the raw
    // text keeps the no-break spaces the file keeps.
    for (const QString& line : RawText(report).chopped(1).split(u'\n')) lines.push_back(line.toStdString());
    EXPECT_EQ(first.Texts(), lines);
    // rfind with position 0 is a starts-with test.
    EXPECT_EQ(lines.front().rfind("First Date: ", 0), 0u);
    ASSERT_FALSE(first.paragraphs.empty());
    const std::vector<TextRun>& footer = first.paragraphs.back().runs;
    // The footer is the last paragraph, stored as one run that keeps its protect flag.
    ASSERT_EQ(footer.size(), 1u);
    EXPECT_TRUE(footer[0].format.protect);
    // A successful save clears the modified state.
    EXPECT_FALSE(Editor(report)->document()->isModified());

    m_dialogs.FileName = TempPath(QStringLiteral("hall.rtf"));
    QTest::keyClicks(Editor(report), QStringLiteral("Second "));
    // The second save picks the existing file; no question and no message may come before it is
    // replaced.
    Command(report, "FileSaveAs1")->trigger();
    EXPECT_TRUE(Contents(TempPath(QStringLiteral("hall.rtf"))).contains("Second"));
    EXPECT_TRUE(Messages().empty());
}

// The command line writes a report without this window; an unedited report
// saved here must be the very same file.
TEST_F(ReportWindowTest, AnUneditedReportSavesWhatTheCommandLineWrites)
{
    MainWindow& form = Open();
    // The example design is opened before calculating, so the report shows its real values.
    form.OpenDesign(QStringLiteral(FERRANO_EXAMPLES_DIR "/hall-quadrature.ferrano"));
    ReportWindow* report = Calculate();
    ASSERT_NE(report, nullptr);
    m_dialogs.FileName = TempPath(QStringLiteral("hall.rtf"));
    Command(report, "FileSaveAs1")->trigger();
    EXPECT_TRUE(Messages().empty());
    // The expected bytes are built from the form's settings, last grid and texts, as the command
    // line builds them; any difference in formatting fails the comparison.
    EXPECT_EQ(Contents(TempPath(QStringLiteral("hall.rtf"))),
              ReportRtf(BuildFieldReport(form.Settings(), form.LastGrid(), form.Texts(), CurrentNumberLocale())));
}

TEST_F(ReportWindowTest, AFailedSaveNamesTheFileAndChangesNothing)
{
    ReportWindow* report = OpenReport();
    // An ordinary file whose path is then used as a folder, so creating the target cannot succeed.
    QFile blocker(TempPath(QStringLiteral("plain.txt")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString target = TempPath(QStringLiteral("plain.txt/report.rtf"));
    m_dialogs.FileName = target;
    QTest::keyClicks(Editor(report), QStringLiteral("Edited "));
    Command(report, "FileSaveAs1")->trigger();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Type, Message::Kind::Error);
    // The message names the target with the platform's native separators.
    EXPECT_TRUE(Messages()[0].Text.contains(QDir::toNativeSeparators(target))) << Messages()[0].Text.toStdString();
    EXPECT_TRUE(Editor(report)->document()->isModified());
    // A failed save leaves the edits in the window and keeps it modified.
    EXPECT_TRUE(Text(report).startsWith("Edited "));
}

TEST_F(ReportWindowTest, AFailedSaveIsWordedByTheLanguage)
{
    CopyShipped("Deutsch.lng");
    ReportWindow* report = OpenReport();
    // The folder "none" does not exist, so the save fails.
    const QString target = TempPath(QStringLiteral("none/report.rtf"));
    m_dialogs.FileName = target;
    Command(report, "FileSaveAs1")->trigger();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Type, Message::Kind::Error);
    // Only the start of the message is compared, since the system's reason that follows it differs
    // between platforms.
    const QString german =
        QStringLiteral("Die Datei %1 kann nicht gespeichert werden: ").arg(QDir::toNativeSeparators(target));
    EXPECT_TRUE(Messages()[0].Text.startsWith(german)) << Messages()[0].Text.toStdString();
}

// The name Save As suggests is worded by the language too: a pattern that
// does not fit names its file and key, and nothing is saved.
TEST_F(ReportWindowTest, ASuggestedNameThatDoesNotFitNamesTheLanguageFileAndKey)
{
    // The suggested file name pattern has a %g the report's values cannot fill.
    WriteLanguage("English.lng", "[LANGUAGE]\nlanguagename=English\n[DESIGNFILE]\nreportfile=%g report\n");
    ReportWindow* report = OpenReport();
    m_dialogs.FileName = TempPath(QStringLiteral("hall.rtf"));
    QTest::keyClicks(Editor(report), QStringLiteral("Edited "));
    Command(report, "FileSaveAs1")->trigger();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Type, Message::Kind::Error);
    EXPECT_TRUE(Messages()[0].Text.startsWith(
        QStringLiteral("In the language file %1, the text [DESIGNFILE] reportfile does not fit its values: ")
            .arg(QString::fromStdString((LanguageDir() / "English.lng").string()))))
        << Messages()[0].Text.toStdString();
    // No name was suggested to the save dialog.
    EXPECT_TRUE(m_dialogs.Suggested.empty());
    // The chosen file was never written.
    EXPECT_FALSE(QFile::exists(TempPath(QStringLiteral("hall.rtf"))));
    EXPECT_TRUE(Editor(report)->document()->isModified());
}

// A disk that fills part-way through the save, as a file-size limit does
// here: the file saved before stays, the message gives the system's
// reason, and the edits still count as unsaved.
TEST_F(ReportWindowTest, ASaveCutShortKeepsTheOldFileAndTheEdits)
{
    ReportWindow* report = OpenReport();
    const QString path = TempPath(QStringLiteral("hall.rtf"));
    const QByteArray old("the report saved before\n");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }
    QTest::keyClicks(Editor(report), QStringLiteral("Edited "));
    constexpr int Limit = 1024;
    // The report's RTF must be larger than the limit, or the save would finish inside it.
    ASSERT_GT(WriteRtf(*Editor(report)->document()).size(), Limit);
    m_dialogs.FileName = path;
    {
        // The limit is held only for the save inside this block.
        const FileSizeLimit limit(Limit);
        // Platforms where the limit cannot be set skip the test rather than fail it.
        if (!limit.Active()) GTEST_SKIP() << "the file-size limit cannot be set here";
        Command(report, "FileSaveAs1")->trigger();
    }

    // Without an error message the cut-short save would have passed for a finished one.
    EXPECT_EQ(Messages().size(), 1u) << "the save was reported as done";
    if (!Messages().empty()) {
        EXPECT_EQ(Messages()[0].Type, Message::Kind::Error);
        EXPECT_THAT(Messages()[0].Text.toStdString(),
                    testing::AllOf(testing::HasSubstr(QDir::toNativeSeparators(path).toStdString()),
                                   testing::HasSubstr(std::strerror(EFBIG)))); // "File too large"
    }
    const QByteArray kept = Contents(path);
    // The earlier contents must survive byte for byte; a target emptied or half-written by the
    // failed save fails here.
    EXPECT_TRUE(kept == old) << "the old file now holds " << kept.size() << " other bytes";
    EXPECT_TRUE(Editor(report)->document()->isModified());

    const std::size_t before = Messages().size();
    // Cancel is scripted so that the close question stays unanswered with a save.
    m_messages.Answers = {MessageService::Answer::Cancel};
    EXPECT_FALSE(report->close());
    // The close asks because the edits still count as unsaved after the failed save.
    ASSERT_EQ(Messages().size(), before + 1) << "closing asked nothing";
    EXPECT_EQ(Messages().back().Type, Message::Kind::Question);
}

TEST_F(ReportWindowTest, PrintsAsOneJobWithThePrintTitle)
{
    ReportWindow* report = OpenReport();
    // Printing goes to a PDF file chosen through the scripted dialog.
    m_dialogs.PrintFile = TempPath(QStringLiteral("report.pdf"));
    Command(report, "PrintDlg1")->trigger();
    EXPECT_TRUE(Messages().empty());
    // The dialog receives the print title as the job's title.
    EXPECT_EQ(m_dialogs.PrintedTitle, "Calculation for Ferrano");
    // The file starts with the PDF header, so the job was written.
    EXPECT_TRUE(Contents(*m_dialogs.PrintFile).startsWith("%PDF"));

    // A folder that does not exist makes the print fail with one error message.
    m_dialogs.PrintFile = TempPath(QStringLiteral("missing/folder/report.pdf"));
    Command(report, "PrintDlg1")->trigger();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Type, Message::Kind::Error);
}

// What a PDF page that Qt wrote shows of the layout: where the painter's
// origin lies on the paper, and where the first character was drawn
// relative to it, both in points from the paper's top left.
struct PrintedPage {
    // The painter's origin on the paper, in points from the top left.
    QPointF Origin;
    // The first glyph's position relative to that origin, in points.
    QPointF FirstCharacter;
};

// Reads the first page's content stream: its first "cm" maps the painter's
// coordinates onto the paper (PDF's y runs upwards from the bottom), its
// first text object places the first glyph with "Td".
std::optional<PrintedPage> FirstPage(const QByteArray& pdf)
{
    // The MediaBox gives the paper's size; only its height is needed, to turn PDF's upward y into
    // a downward one.
    static const QRegularExpression mediaBoxPattern(QStringLiteral(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])"));
    const QRegularExpressionMatch mediaBox = mediaBoxPattern.match(QString::fromLatin1(pdf));
    if (!mediaBox.hasMatch()) return std::nullopt;
    const double paperHeight = mediaBox.captured(2).toDouble();
    // Matches a full line "a 0 0 d e f cm"; a is taken as the scale, and e and f as the origin in
    // PDF coordinates.
    static const QRegularExpression pageMatrix(QStringLiteral(R"(^([-\d.]+) 0 0 ([-\d.]+) ([-\d.]+) ([-\d.]+) cm$)"),
                                               QRegularExpression::MultilineOption);
    // Matches the first text object, a "BT" line followed by a line ending in Tm, and reads the
    // following Td offset.
    static const QRegularExpression firstGlyph(QStringLiteral(R"(BT\n[^\n]* Tm\n([-\d.]+) ([-\d.]+) Td)"));
    // Tries every stream in file order until one holds both a matrix and a glyph; that one is
    // taken as the first page's content.
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at + 1)) {
        // Seven is the length of "stream\n", so start points at the stream's first data byte.
        const qsizetype start = at + 7;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0) break;
        // qUncompress wants the zlib data behind a four-byte size hint.
        const QString content = QString::fromLatin1(qUncompress(QByteArray(4, '\0') + pdf.mid(start, end - start)));
        const QRegularExpressionMatch matrix = pageMatrix.match(content);
        const QRegularExpressionMatch glyph = firstGlyph.match(content);
        // Streams that do not inflate, or that lack either match, are skipped.
        if (!matrix.hasMatch() || !glyph.hasMatch()) continue;
        const double scale = matrix.captured(1).toDouble();
        // For example, with paper 842 points high and "1 0 0 -1 0 842 cm", the origin is (0, 842 -
        // 842) = (0, 0); a Td of "0 -9" then gives a first character at (0, 9).
        return PrintedPage{{matrix.captured(3).toDouble(), paperHeight - matrix.captured(4).toDouble()},
                           {glyph.captured(1).toDouble() * scale, -glyph.captured(2).toDouble() * scale}};
    }
    // No stream held both matches.
    return std::nullopt;
}

// The report has no margin of its own: on a printer whose printable area
// is the whole page, as a PDF's is, it starts in the page's corner.
TEST_F(ReportWindowTest, PrintsFromThePrintableAreasCorner)
{
    ReportWindow* report = OpenReport();
    m_dialogs.PrintFile = TempPath(QStringLiteral("report.pdf"));
    Command(report, "PrintDlg1")->trigger();
    // The PDF must have been written without an error.
    ASSERT_TRUE(Messages().empty());

    const std::optional<PrintedPage> page = FirstPage(Contents(*m_dialogs.PrintFile));
    ASSERT_TRUE(page) << "no page content found";
    // Both origin and first character lie within a hundredth of a point of the corner.
    EXPECT_NEAR(page->Origin.x(), 0, 0.01);
    EXPECT_NEAR(page->Origin.y(), 0, 0.01);
    EXPECT_NEAR(page->FirstCharacter.x(), 0, 0.01);
    // The first line's baseline, within the first line of 10 pt text.
    EXPECT_GT(page->FirstCharacter.y(), 0);
    // A baseline below 12 points lies within the first line of 10 pt text.
    EXPECT_LT(page->FirstCharacter.y(), 12);
}

// ---- Closing with unsaved edits -----------------------------------------------------

TEST_F(ReportWindowTest, AnUntouchedReportClosesWithoutAQuestion)
{
    ReportWindow* report = OpenReport();
    // An unedited report closes at once and asks nothing.
    EXPECT_TRUE(report->close());
    EXPECT_TRUE(Messages().empty());
}

struct CloseRow {
    const char* name;
    // The scripted answer to the close question.
    MessageService::Answer answer;
    // Whether the save dialog returns a file name; when false, a Save answer ends in a cancelled
    // dialog.
    bool fileChosen;
    // Whether close() is expected to succeed.
    bool closes;

    friend std::ostream& operator<<(std::ostream& out, const CloseRow& row) { return out << row.name; }
};

class ClosingAnEditedReport : public ReportWindowTest, public testing::WithParamInterface<CloseRow> {};

TEST_P(ClosingAnEditedReport, AsksFirst)
{
    ReportWindow* report = OpenReport();
    QTest::keyClicks(Editor(report), QStringLiteral("Note "));
    // Only one answer is queued, for the close question.
    m_messages.Answers = {GetParam().answer};
    // Without a file name, a Save answer leaves nothing to save to, and the window stays open.
    if (GetParam().fileChosen) m_dialogs.FileName = TempPath(QStringLiteral("kept.rtf"));
    EXPECT_EQ(report->close(), GetParam().closes);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages()[0].Type, Message::Kind::Question);
    // The question text and the Discard caption are the defaults, since no language file changes
    // them.
    EXPECT_EQ(Messages()[0].Text, "This report has changes that are not saved. Save them before closing?");
    EXPECT_EQ(m_messages.LastChoices.Discard, "&Discard");
    // A file is written only in the row where a name was chosen.
    EXPECT_EQ(QFile::exists(TempPath(QStringLiteral("kept.rtf"))), GetParam().fileChosen);
}

// The rows are Cancel, Discard, Save with a name, and Save with the dialog cancelled.
INSTANTIATE_TEST_SUITE_P(ReportWindowTest, ClosingAnEditedReport,
                         testing::Values(CloseRow{"Cancel", MessageService::Answer::Cancel, false, false},
                                         CloseRow{"Discard", MessageService::Answer::Discard, false, true},
                                         CloseRow{"Save", MessageService::Answer::Save, true, true},
                                         CloseRow{"SaveCancelled", MessageService::Answer::Save, false, false}),
                         [](const testing::TestParamInfo<CloseRow>& info) { return std::string(info.param.name); });

// Closing the program with an edited report among untouched ones, first or
// last: Cancel keeps every window open, Discard closes them all.
class ClosingTheProgram : public ReportWindowTest, public testing::WithParamInterface<bool> {};

TEST_P(ClosingTheProgram, KeepsEveryReportOnCancel)
{
    ReportWindow* first = OpenReport();
    ReportWindow* second = Calculate();
    // The parameter puts the edited report first or last among the open reports.
    ReportWindow* edited = GetParam() ? first : second;
    QTest::keyClicks(Editor(edited), QStringLiteral("Note "));
    m_messages.Answers = {MessageService::Answer::Cancel};
    // Cancel on the edited report stops the main window from closing.
    EXPECT_FALSE(m_form->close());
    // The flush makes any window that did close disappear from Reports() before the count below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Reports().size(), 2);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    // Only the edited report asks; the untouched one closes without a question.
    EXPECT_EQ(Messages().size(), 1u);

    // Asked again after a Cancel: the earlier answer is not kept.
    m_messages.Answers = {MessageService::Answer::Cancel};
    // The close asks again, so the earlier Cancel was not remembered.
    EXPECT_FALSE(edited->close());
    EXPECT_EQ(Messages().size(), 2u);

    m_messages.Answers = {MessageService::Answer::Discard};
    // Discard lets the main window close, and the untouched reports close with it.
    EXPECT_TRUE(m_form->close());
    EXPECT_FALSE(first->isVisible());
}

INSTANTIATE_TEST_SUITE_P(ReportWindowTest, ClosingTheProgram, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             // Names each instance after where the edited report sits.
                             return std::string(info.param ? "EditedFirst" : "EditedLast");
                         });

} // namespace
} // namespace ferrano::test
