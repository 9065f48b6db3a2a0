#pragma once

// The report window: one field report as editable rich text, with its
// footer protected, saved as RTF and printed. Any number can be open.

#include "lang/TextTables.h"
#include "report/FieldReport.h"
#include "ui/ProtectedTextEdit.h"

#include <QFont>
#include <QMainWindow>

class QAction;
class QActionGroup;
class QMenu;

namespace ferrano {

class CommonDialogs;
class MessageService;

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
