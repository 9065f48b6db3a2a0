#pragma once

// The report window: one field report as editable rich text, with its
// footer protected, saved as RTF and printed. Any number can be open.

#include "lang/TextTables.h"
#include "report/FieldReport.h"

#include <QFont>
#include <QMainWindow>
#include <QTextCursor>
#include <QTextEdit>

#include <optional>

class QAction;
class QActionGroup;
class QMenu;
class QPrinter;

namespace ferrano {

class CommonDialogs;
class MessageService;

// A text area that refuses, silently, every edit that would change the
// protected block at the end of its text: typing, deleting, cutting,
// pasting, dropping and input-method text there. Everything above it stays
// freely editable.
class ProtectedTextEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit ProtectedTextEdit(QWidget* parent);

    // Protects everything from position to the end of the text. The start
    // moves with the edits made above it.
    void SetProtectedStart(int position);
    int ProtectedStart() const;

    // Would replacing [from, to) of the text change protected text?
    // An insertion (from == to) does at or after the start.
    bool TouchesProtected(int from, int to) const;
    bool SelectionTouchesProtected() const;
    bool ParagraphsTouchProtected() const; // the selection's whole paragraphs

    void SetContextMenu(QMenu* menu) { m_contextMenu = menu; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool KeyWouldChangeProtected(const QKeyEvent* event) const;
    bool DropWouldChangeProtected(const QDropEvent* event) const;
    QString ProtectedText() const;
    void CheckProtectedText();

    std::optional<QTextCursor> m_protectedStart;
    QString m_protectedText; // what the protected block must always read
    bool m_restoring = false;
    QMenu* m_contextMenu = nullptr;
};

class TVeldstForm : public QMainWindow {
    Q_OBJECT

public:
    // texts are copied: the window keeps the language it was created in.
    TVeldstForm(const LanguageTexts& texts, const QString& applicationTitle, MessageService& messages,
                CommonDialogs& dialogs, QWidget* owner);

    // Writes the report while the window is hidden: lines, coloured grid,
    // protected footer; caret at the start, nothing to undo.
    void WriteReport(const FieldReport& report);

    ProtectedTextEdit* RichEdit1;

    // File
    QAction* FileSaveAs1;
    QAction* PrintDlg1;
    QAction* Action1; // Close
    // Edit, shared with the context menu
    QAction* EditCut1;
    QAction* EditCopy1;
    QAction* EditPaste1;
    QAction* EditSelectAll1;
    QAction* EditUndo1;
    QAction* EditDelete1;
    // Style
    QAction* RichEditBold1;
    QAction* RichEditItalic1;
    QAction* RichEditUnderline1;
    QAction* RichEditStrikeOut1;
    QAction* RichEditBullets1;
    QAction* RichEditAlignLeft1;
    QAction* RichEditAlignRight1;
    QAction* RichEditAlignCenter1;
    QAction* FontEdit1;
    QAction* ColorSelect1;
    QMenu* PopupActionBarEx1;

    // Save As: true when the report was saved.
    bool FileSaveAs1Accept();

    // Before closing: a report with unsaved edits asks whether to save
    // them. True when it may close; it then closes without asking again
    // unless ForgetCloseAnswer() is called.
    bool ConfirmClose();
    void ForgetCloseAnswer() { m_closeConfirmed = false; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void CreateActions();
    void CreateMenus();
    void ConnectStates();
    QAction* MakeAction(const char* name, int textIndex, const QString& icon, const QKeySequence& shortcut = {});

    void PrintDlg1Accept();
    void FontEdit1Accept();
    void ColorSelect1Accept();
    void Action1Execute();
    void Cut();
    void Paste();
    void Delete();
    void ToggleBullets();
    void Align(Qt::Alignment alignment);
    void MergeFormat(const QTextCharFormat& format);

    void UpdateEditActions();
    void UpdateStyleChecks();
    QString Text(int index) const;

    LanguageTexts m_texts;
    QString m_applicationTitle;
    MessageService& m_messages;
    CommonDialogs& m_dialogs;
    QFont m_lastFont; // the font dialog opens with the font last confirmed in it
    bool m_closeConfirmed = false;
    QActionGroup* m_alignment;
};

} // namespace ferrano
