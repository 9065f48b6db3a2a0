/*
 * Builds the window for one report: a ProtectedTextEdit as the central widget, with File, Edit and
 * Style menus, an Edit context menu, and a View menu that is added only once SetOpenMap gets a
 * function. The constructor must run CreateActions, CreateMenus, ConnectStates and then FormCreate
 * in that order, because the menus place the actions and the connections need them to exist. Each
 * captioned menu and action is stored with its text-table index, so ApplyLanguage can word or
 * reword them all at any later time. Commands that change text or format first ask the editor
 * whether the selection or its paragraphs reach the protected footer. UpdateEditActions and
 * UpdateStyleChecks keep the enabled and checked states in step with the cursor, the selection,
 * undo and the clipboard. Closing goes through ConfirmClose, which may save through
 * FileSaveAs1Accept.
 */
#include "ui/ReportWindow.h"

#include "design/DesignMessages.h"
#include "files/FileNames.h"
#include "lang/TextConversion.h"
#include "lang/UserLocale.h"
#include "map/InterfaceFont.h"
#include "report/ReportDocument.h"
#include "report/RtfWriter.h"
#include "ui/CommandRunner.h"
#include "ui/CommonDialogs.h"
#include "ui/Messages.h"
#include "ui/NamedWidgets.h"
#include "ui/ProtectedTextEdit.h"
#include "ui/ReportPrinting.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace ferrano {

ReportWindow::ReportWindow(const LanguageTexts& texts, const QString& applicationTitle, MessageService& messages,
                           CommonDialogs& dialogs, QWidget* owner)
    : QMainWindow(owner, Qt::Window), m_applicationTitle(applicationTitle), m_messages(messages), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("VeldstForm"));
    // The window is destroyed once a close is accepted; when closeEvent ignores the close, the
    // window stays alive.
    setAttribute(Qt::WA_DeleteOnClose);
    // This title lasts only until FormCreate, where ApplyLanguage sets the language's caption.
    setWindowTitle(QStringLiteral("Field Intensity"));
    RichEdit1 = MakeNamed<ProtectedTextEdit>(this, "RichEdit1");
    // Report lines are not wrapped, so the columns keep their layout; the horizontal scroll bar
    // reaches the long ones.
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setFont(ReportFont());
    PrepareReportDocument(*RichEdit1->document());
    // With rich text off, the editor's own paste and drop insert plain text, so formatting comes
    // only from the Style commands.
    RichEdit1->setAcceptRichText(false);
    setCentralWidget(RichEdit1);
    // The font dialog's first starting font. The family list lets systems without the first family
    // fall back to the next one in order, at 11 pixels.
    m_lastFont = QFont(QStringLiteral("MS Sans Serif"));
    m_lastFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                            QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    m_lastFont.setPixelSize(11);
    CreateActions();
    CreateMenus();
    ConnectStates();
    FormCreate(texts);
}

QString ReportWindow::Text(int index) const
{
    // Looks up the entry for the index stored with a menu or action and converts it from UTF-8.
    return FromUtf8(m_texts.TextTable[static_cast<std::size_t>(index)]);
}

QAction* ReportWindow::MakeAction(const char* name, int textIndex, const QString& icon, const QKeySequence& shortcut)
{
    // The action is created without text; ApplyLanguage gives it one through the index recorded
    // here.
    QAction* action = MakeNamedAction(this, name, {});
    m_actionCaptions.emplace_back(action, textIndex);
    action->setIcon(QIcon::fromTheme(icon));
    action->setShortcut(shortcut);
    // The text area handles the standard editing keys itself.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return action;
}

void ReportWindow::CreateActions()
{
    FileSaveAs1 = MakeAction("FileSaveAs1", text::ReportSaveAs, QStringLiteral("document-save-as"));
    PrintDlg1 = MakeAction("PrintDlg1", text::ReportPrint, QStringLiteral("document-print"),
                           QKeySequence(Qt::CTRL | Qt::Key_P));
    Action1 = MakeAction("Action1", text::ReportClose, {});
    EditCut1 = MakeAction("EditCut1", text::ReportCut, QStringLiteral("edit-cut"), QKeySequence(Qt::CTRL | Qt::Key_X));
    EditCopy1 = MakeAction("EditCopy1", text::ReportCopy, QStringLiteral("edit-copy"),
                           QKeySequence(Qt::CTRL | Qt::Key_C));
    EditPaste1 = MakeAction("EditPaste1", text::ReportPaste, QStringLiteral("edit-paste"),
                            QKeySequence(Qt::CTRL | Qt::Key_V));
    EditSelectAll1 = MakeAction("EditSelectAll1", text::ReportSelectAll, {}, QKeySequence(Qt::CTRL | Qt::Key_A));
    EditUndo1 = MakeAction("EditUndo1", text::ReportUndo, QStringLiteral("edit-undo"),
                           QKeySequence(Qt::CTRL | Qt::Key_Z));
    EditDelete1 = MakeAction("EditDelete1", text::ReportDelete, QStringLiteral("edit-delete"),
                             QKeySequence(Qt::Key_Delete));
    RichEditBold1 = MakeAction("RichEditBold1", text::ReportBold, QStringLiteral("format-text-bold"),
                               QKeySequence(Qt::CTRL | Qt::Key_B));
    RichEditItalic1 = MakeAction("RichEditItalic1", text::ReportItalic, QStringLiteral("format-text-italic"),
                                 QKeySequence(Qt::CTRL | Qt::Key_I));
    RichEditUnderline1 = MakeAction("RichEditUnderline1", text::ReportUnderline,
                                    QStringLiteral("format-text-underline"), QKeySequence(Qt::CTRL | Qt::Key_U));
    RichEditStrikeOut1 = MakeAction("RichEditStrikeOut1", text::ReportStrikeOut,
                                    QStringLiteral("format-text-strikethrough"));
    RichEditBullets1 = MakeAction("RichEditBullets1", text::ReportBullets, QStringLiteral("format-list-unordered"));
    RichEditAlignLeft1 = MakeAction("RichEditAlignLeft1", text::ReportAlignLeft, QStringLiteral("format-justify-left"));
    RichEditAlignRight1 = MakeAction("RichEditAlignRight1", text::ReportAlignRight,
                                     QStringLiteral("format-justify-right"));
    RichEditAlignCenter1 = MakeAction("RichEditAlignCenter1", text::ReportCenter,
                                      QStringLiteral("format-justify-center"));
    FontEdit1 = MakeAction("FontEdit1", text::ReportSelectFont, {});
    ColorSelect1 = MakeAction("ColorSelect1", text::ReportSelectColor, {});

    // Checkable, so that triggered(bool) hands the lambdas in ConnectStates the new state, and so
    // the checks can mirror the format at the cursor.
    for (QAction* style : {RichEditBold1, RichEditItalic1, RichEditUnderline1, RichEditStrikeOut1, RichEditBullets1})
        style->setCheckable(true);
    // A QActionGroup is exclusive by default, so checking one alignment unchecks the other two;
    // UpdateStyleChecks therefore sets only one of them.
    m_alignment = new QActionGroup(this);
    for (QAction* align : {RichEditAlignLeft1, RichEditAlignRight1, RichEditAlignCenter1}) {
        align->setCheckable(true);
        m_alignment->addAction(align);
    }
    // Shortcuts the text area already knows stay with it, so that each key
    // runs once and through the protection.
    for (QAction* action : {EditCut1, EditCopy1, EditPaste1, EditSelectAll1, EditUndo1, EditDelete1})
        action->setShortcutContext(Qt::WidgetShortcut);
}

QMenu* ReportWindow::MakeMenu(const char* name, int textIndex)
{
    // The menu is created without a title; ApplyLanguage sets it from the recorded index.
    auto* menu = MakeNamed<QMenu>(menuBar(), name);
    m_menuCaptions.emplace_back(menu, textIndex);
    menu->setFont(InterfaceFont());
    menuBar()->addMenu(menu);
    return menu;
}

void ReportWindow::CreateMenus()
{
    // The named bar is installed first, because MakeMenu adds every menu to whatever menuBar()
    // returns.
    setMenuBar(MakeNamed<QMenuBar>(this, "ActionMainMenuBar1"));
    menuBar()->setFont(InterfaceFont());
    QMenu* file = MakeMenu("File1", text::ReportFileMenu);
    file->addActions({FileSaveAs1, PrintDlg1});
    file->addSeparator();
    file->addAction(Action1);
    QMenu* edit = MakeMenu("Edit1", text::ReportEditMenu);
    // One list of editing actions, shared by the Edit menu, the context menu and the text area.
    const QList<QAction*> editing = {EditCut1, EditCopy1, EditPaste1, EditSelectAll1, EditUndo1, EditDelete1};
    edit->addActions(editing);
    QMenu* style = MakeMenu("Style1", text::ReportStyleMenu);
    style->addActions({RichEditBold1, RichEditItalic1, RichEditUnderline1, RichEditStrikeOut1, RichEditBullets1,
                       RichEditAlignLeft1, RichEditAlignRight1, RichEditAlignCenter1});
    style->addSeparator();
    style->addActions({FontEdit1, ColorSelect1});
    // A WidgetWithChildrenShortcut action fires only while focus is inside a widget the action was
    // added to. Adding the File and Style actions to the window makes keys such as Ctrl+P and
    // Ctrl+B work anywhere in the window.
    addActions(file->actions() + style->actions());

    PopupActionBarEx1 = MakeNamed<QMenu>(this, "PopupActionBarEx1");
    PopupActionBarEx1->addActions(editing);
    RichEdit1->SetContextMenu(PopupActionBarEx1);
    // The editing actions have WidgetShortcut context, so their keys fire only while the text area
    // itself has focus.
    RichEdit1->addActions(editing);
}

void ReportWindow::ConnectStates()
{
    connect(FileSaveAs1, &QAction::triggered, this, &ReportWindow::FileSaveAs1Accept);
    connect(PrintDlg1, &QAction::triggered, this, &ReportWindow::PrintDlg1Accept);
    connect(Action1, &QAction::triggered, this, &ReportWindow::Action1Execute);
    // Cut, Paste and Delete go through this window's methods, which respect the protected footer;
    // copy, select all and undo call the editor directly.
    connect(EditCut1, &QAction::triggered, this, &ReportWindow::Cut);
    connect(EditCopy1, &QAction::triggered, RichEdit1, &QTextEdit::copy);
    connect(EditPaste1, &QAction::triggered, this, &ReportWindow::Paste);
    connect(EditSelectAll1, &QAction::triggered, RichEdit1, &QTextEdit::selectAll);
    connect(EditUndo1, &QAction::triggered, RichEdit1, &QTextEdit::undo);
    connect(EditDelete1, &QAction::triggered, this, &ReportWindow::Delete);
    // The flag is the action's checked state after the click. Only the weight is set in the
    // format, so merging leaves every other property as it was.
    connect(RichEditBold1, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        MergeFormat(format);
    });
    connect(RichEditItalic1, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        MergeFormat(format);
    });
    connect(RichEditUnderline1, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        MergeFormat(format);
    });
    connect(RichEditStrikeOut1, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontStrikeOut(on);
        MergeFormat(format);
    });
    connect(RichEditBullets1, &QAction::triggered, this, &ReportWindow::ToggleBullets);
    // AlignAbsolute keeps left and right independent of the layout direction; centring needs no
    // such flag.
    connect(RichEditAlignLeft1, &QAction::triggered, this, [this] { Align(Qt::AlignLeft | Qt::AlignAbsolute); });
    connect(RichEditAlignRight1, &QAction::triggered, this, [this] { Align(Qt::AlignRight | Qt::AlignAbsolute); });
    connect(RichEditAlignCenter1, &QAction::triggered, this, [this] { Align(Qt::AlignHCenter); });
    connect(FontEdit1, &QAction::triggered, this, &ReportWindow::FontEdit1Accept);
    connect(ColorSelect1, &QAction::triggered, this, &ReportWindow::ColorSelect1Accept);

    connect(RichEdit1, &QTextEdit::selectionChanged, this, &ReportWindow::UpdateEditActions);
    connect(RichEdit1, &QTextEdit::cursorPositionChanged, this, &ReportWindow::UpdateEditActions);
    connect(RichEdit1, &QTextEdit::undoAvailable, this, &ReportWindow::UpdateEditActions);
    // A change to the clipboard can enable or disable Paste without anything happening in the
    // editor.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &ReportWindow::UpdateEditActions);
    connect(RichEdit1, &QTextEdit::currentCharFormatChanged, this, &ReportWindow::UpdateStyleChecks);
    // Moving the caret can change the paragraph's alignment or list without any change to the
    // character format, so the checks follow the cursor as well.
    connect(RichEdit1, &QTextEdit::cursorPositionChanged, this, &ReportWindow::UpdateStyleChecks);
}

void ReportWindow::FormCreate(const LanguageTexts& texts)
{
    // The texts come first; the two updates then set the states from the still-empty document.
    ApplyLanguage(texts);
    UpdateEditActions();
    UpdateStyleChecks();
}

void ReportWindow::ApplyLanguage(const LanguageTexts& texts)
{
    // This skips self-assignment, because SetOpenMap calls ApplyLanguage(m_texts).
    if (&texts != &m_texts) m_texts = texts;
    setWindowTitle(Text(text::ReportCaption));
    for (const auto& [menu, textIndex] : m_menuCaptions) menu->setTitle(Text(textIndex));
    // The context menu shows the Edit menu's own actions, and so its texts.
    for (const auto& [action, textIndex] : m_actionCaptions) action->setText(Text(textIndex));
    // The View menu exists only after SetOpenMap, and it takes its words from the map section of
    // the texts.
    if (View1) {
        View1->setTitle(FromUtf8(m_texts.Map.ReportViewMenu));
        FieldMap1->setText(FromUtf8(m_texts.Map.ReportFieldMap));
    }
}

void ReportWindow::SetOpenMap(std::function<void()> openMap)
{
    m_openMap = std::move(openMap);
    // The menu is built the first time a non-empty function arrives. Later calls only replace
    // m_openMap, and clearing it does not remove the menu, which is why the lambda checks
    // m_openMap before each call.
    if (!View1 && m_openMap) {
        View1 = MakeNamed<QMenu>(menuBar(), "View1");
        View1->setFont(InterfaceFont());
        FieldMap1 = MakeNamedAction(this, "FieldMap1", {});
        View1->addAction(FieldMap1);
        menuBar()->addMenu(View1);
        connect(FieldMap1, &QAction::triggered, this, [this] {
            if (m_openMap) m_openMap();
        });
        // Gives the new menu and action their words, in the language the window already has.
        ApplyLanguage(m_texts);
    }
}

void ReportWindow::WriteReport(const FieldReport& report)
{
    hide();
    // The position WriteReportDocument returns is handed to the editor as the start of the
    // protected part.
    RichEdit1->SetProtectedStart(WriteReportDocument(*RichEdit1->document(), report));
    // Moving the caret programmatically is followed by explicit updates, so the menus match the
    // fresh document.
    RichEdit1->moveCursor(QTextCursor::Start);
    UpdateEditActions();
    UpdateStyleChecks();
}

// ---- Edit commands ----------------------------------------------------------------

void ReportWindow::UpdateEditActions()
{
    // Copy needs only a selection. Cut and Delete also need a selection that is clear of the
    // footer, and Paste needs the selection clear and something the editor can paste. For example,
    // a selection that runs into the footer leaves Copy enabled and Cut disabled.
    const bool selection = RichEdit1->textCursor().hasSelection();
    const bool editable = !RichEdit1->SelectionTouchesProtected();
    EditCut1->setEnabled(selection && editable);
    EditCopy1->setEnabled(selection);
    EditDelete1->setEnabled(selection && editable);
    EditPaste1->setEnabled(editable && RichEdit1->canPaste());
    EditUndo1->setEnabled(RichEdit1->document()->isUndoAvailable());
}

void ReportWindow::Cut()
{
    // Checked again here, because the action's enabled state is only refreshed by signals.
    if (!RichEdit1->SelectionTouchesProtected()) RichEdit1->cut();
}

void ReportWindow::Paste()
{
    RichEdit1->paste(); // refused in insertFromMimeData where it would change protected text
}

void ReportWindow::Delete()
{
    QTextCursor cursor = RichEdit1->textCursor();
    // Delete acts only on a selection; with none it does nothing.
    if (cursor.hasSelection() && !RichEdit1->SelectionTouchesProtected()) cursor.removeSelectedText();
}

// ---- Style commands ----------------------------------------------------------------

void ReportWindow::MergeFormat(const QTextCharFormat& format)
{
    // With a selection that reaches the footer, the change is refused. The action has already
    // toggled its check on triggering, so UpdateStyleChecks puts the check back to the real
    // format. Without a selection, no check is made.
    if (RichEdit1->textCursor().hasSelection() && RichEdit1->SelectionTouchesProtected()) {
        UpdateStyleChecks();
        return;
    }
    RichEdit1->mergeCurrentCharFormat(format);
}

void ReportWindow::ToggleBullets()
{
    QTextCursor cursor = RichEdit1->textCursor();
    // Refused when the paragraphs under the cursor reach the footer; the check is restored as in
    // MergeFormat.
    if (RichEdit1->ParagraphsTouchProtected()) {
        UpdateStyleChecks();
        return;
    }
    // The edit block makes the whole toggle one step for Undo.
    cursor.beginEditBlock();
    // Inside a list, every paragraph from the selection's first to its last block leaves its list
    // and goes back to indent 0. Otherwise the selected paragraphs become one new disc list.
    if (cursor.currentList()) {
        const QTextBlock last = RichEdit1->document()->findBlock(cursor.selectionEnd());
        for (QTextBlock block = RichEdit1->document()->findBlock(cursor.selectionStart());
             block.isValid() && block.position() <= last.position(); block = block.next()) {
            // Paragraphs of a mixed selection that are in no list skip the removal but still get
            // indent 0.
            if (QTextList* list = block.textList()) list->remove(block);
            QTextCursor blockCursor(block);
            QTextBlockFormat format = block.blockFormat();
            format.setIndent(0);
            blockCursor.setBlockFormat(format);
        }
    } else {
        cursor.createList(QTextListFormat::ListDisc);
    }
    cursor.endEditBlock();
    UpdateStyleChecks();
}

void ReportWindow::Align(Qt::Alignment alignment)
{
    if (RichEdit1->ParagraphsTouchProtected()) {
        UpdateStyleChecks();
        return;
    }
    RichEdit1->setAlignment(alignment);
    UpdateStyleChecks();
}

void ReportWindow::UpdateStyleChecks()
{
    const QTextCharFormat format = RichEdit1->currentCharFormat();
    // Any weight at or above Bold counts, so Black text also shows as bold.
    RichEditBold1->setChecked(format.fontWeight() >= QFont::Bold);
    RichEditItalic1->setChecked(format.fontItalic());
    RichEditUnderline1->setChecked(format.fontUnderline());
    RichEditStrikeOut1->setChecked(format.fontStrikeOut());
    RichEditBullets1->setChecked(RichEdit1->textCursor().currentList() != nullptr);
    const Qt::Alignment alignment = RichEdit1->alignment();
    // Center is tested first, and any alignment without a center or right bit, such as justify,
    // shows as left. For example, AlignRight|AlignAbsolute has the right bit, so Right is checked.
    if (alignment & Qt::AlignHCenter) RichEditAlignCenter1->setChecked(true);
    else if (alignment & Qt::AlignRight) RichEditAlignRight1->setChecked(true);
    else RichEditAlignLeft1->setChecked(true);
}

void ReportWindow::FontEdit1Accept()
{
    // The dialog opens with the font last confirmed in it, not with the font at the cursor. A
    // cancel changes nothing.
    const std::optional<QFont> chosen = m_dialogs.ChooseFont(this, m_lastFont);
    if (!chosen) return;
    // The font is remembered even when MergeFormat then refuses the change.
    m_lastFont = *chosen;
    // Name, pitch and style; the selection keeps its size.
    QTextCharFormat format;
    format.setFontFamilies(QStringList{chosen->family()});
    format.setFontFixedPitch(chosen->fixedPitch());
    format.setFontWeight(chosen->weight());
    format.setFontItalic(chosen->italic());
    format.setFontUnderline(chosen->underline());
    format.setFontStrikeOut(chosen->strikeOut());
    MergeFormat(format);
}

void ReportWindow::ColorSelect1Accept()
{
    // The dialog starts from the colour at the cursor; a cancel returns nothing and changes
    // nothing.
    const std::optional<QColor> chosen = m_dialogs.ChooseColor(this, RichEdit1->textColor());
    if (!chosen) return;
    QTextCharFormat format;
    format.setForeground(*chosen);
    MergeFormat(format);
}

// ---- File commands -----------------------------------------------------------------

bool ReportWindow::FileSaveAs1Accept()
{
    // Set only after a successful write. It stays false on a cancel or a failure, which makes
    // ConfirmClose keep the window open.
    bool saved = false;
    // The suggested name and the failure's message are worded by the
    // language: a pattern that does not fit ends the command with its key.
    RunCommand(m_messages, this, m_applicationTitle, m_texts, [&] {
        const QString suggested = SuggestedOutputFile(m_designPath, designtext::ReportFile, QStringLiteral("rtf"),
                                                      m_texts, CurrentNumberLocale());
        const std::optional<QString> fileName = m_dialogs.SaveFileName(this, suggested);
        if (!fileName) return;
        const QString path = WithExtension(*fileName, u"rtf");
        // On failure, the error is shown and the document keeps its modified flag.
        if (const std::optional<WriteFailure> failure = SaveRtf(*RichEdit1->document(), path)) {
            m_messages.ShowError(
                this, m_applicationTitle,
                FromUtf8(SaveFailureMessage(m_texts.Errors.CannotSave, path, *failure, CurrentNumberLocale())));
            return;
        }
        // Clearing the flag lets ConfirmClose close without asking until the report is edited
        // again.
        RichEdit1->document()->setModified(false);
        saved = true;
    });
    return saved;
}

void ReportWindow::PrintDlg1Accept()
{
    // The document name comes from the dialog texts. A false from SetUpPrinter means the dialog
    // was cancelled, and nothing is printed.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(FromUtf8(m_texts.DialogTexts[dialog::PrintTitle]));
    if (!m_dialogs.SetUpPrinter(this, printer)) return;
    // PrintDocument returns an empty string on success and a message to show otherwise.
    const QString error = PrintDocument(*RichEdit1->document(), printer);
    if (!error.isEmpty()) m_messages.ShowError(this, m_applicationTitle, error);
}

void ReportWindow::Action1Execute()
{
    // Goes through closeEvent, so unsaved edits are asked about.
    close();
}

bool ReportWindow::ConfirmClose()
{
    // There is nothing to ask when the answer is already given or when nothing is unsaved.
    if (m_closeConfirmed || !RichEdit1->document()->isModified()) return true;
    raise(); // the question is about this window: let the user see it
    activateWindow();
    const CloseQuestionTexts& texts = m_texts.CloseQuestion;
    const MessageService::Answer answer = m_messages.AskToSave(
        this, m_applicationTitle, FromUtf8(texts.Question),
        {FromUtf8(texts.Save), FromUtf8(texts.Discard), FromUtf8(texts.Cancel)});
    // Discard closes. Save closes only when the save succeeded. Cancel, or a failed or cancelled
    // save, keeps the window and leaves the answer unset, so the next close asks again.
    m_closeConfirmed = answer == MessageService::Answer::Discard
                    || (answer == MessageService::Answer::Save && FileSaveAs1Accept());
    return m_closeConfirmed;
}

void ReportWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open, and with it the document.
    if (ConfirmClose()) event->accept();
    else event->ignore();
}

} // namespace ferrano
