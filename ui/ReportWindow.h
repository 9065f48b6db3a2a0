#pragma once

// The report window: one field report as editable rich text, with its
// footer protected, saved as RTF and printed. Any number can be open.

#include "lang/TextTables.h"
#include "report/FieldReport.h"

#include <QFont>
#include <QMainWindow>

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QTextCharFormat;

namespace ferrano {

class CommonDialogs;
class MessageService;
class ProtectedTextEdit;

class ReportWindow : public QMainWindow {
    Q_OBJECT

public:
    // The window applies texts as it is created, and keeps them: a report
    // stays in the language it was created in.
    ReportWindow(const LanguageTexts& texts, const QString& applicationTitle, MessageService& messages,
                 CommonDialogs& dialogs, QWidget* owner);

    // Writes the report while the window is hidden: lines, coloured grid,
    // protected footer; caret at the start, nothing to undo.
    void WriteReport(const FieldReport& report);

    // Takes its wording from texts: the window title, every menu and
    // command (the context menu shares the Edit commands), and, when they
    // come, the print title and the question before closing. The report's
    // own text stays as it was written.
    void ApplyLanguage(const LanguageTexts& texts);

    // Before closing: a report with unsaved edits asks whether to save
    // them. True when it may close; it then closes without asking again
    // unless ForgetCloseAnswer() is called.
    bool ConfirmClose();
    void ForgetCloseAnswer() { m_closeConfirmed = false; }

    // What View, Field map runs: the owner opens its map window. The View
    // menu appears once there is a map to open.
    void SetOpenMap(std::function<void()> openMap);

    // The file of the design the report was made from, for the name Save As
    // suggests (empty: the design is not saved yet). The owner sets it
    // when the report is made, and again while that design is in play and
    // saved under another name; a design opened after it is another's.
    void SetDesignPath(const QString& designPath) { m_designPath = designPath; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate(const LanguageTexts& texts);
    void CreateActions();
    void CreateMenus();
    void ConnectStates();
    QAction* MakeAction(const char* name, int textIndex, const QString& icon, const QKeySequence& shortcut = {});
    QMenu* MakeMenu(const char* name, int textIndex);

    bool FileSaveAs1Accept(); // true when the report was saved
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

    // The controls, each with its name as objectName, by which tests
    // reach them.
    ProtectedTextEdit* RichEdit1 = nullptr;
    // File
    QAction* FileSaveAs1 = nullptr;
    QAction* PrintDlg1 = nullptr;
    QAction* Action1 = nullptr; // Close
    // Edit, shared with the context menu
    QAction* EditCut1 = nullptr;
    QAction* EditCopy1 = nullptr;
    QAction* EditPaste1 = nullptr;
    QAction* EditSelectAll1 = nullptr;
    QAction* EditUndo1 = nullptr;
    QAction* EditDelete1 = nullptr;
    // Style
    QAction* RichEditBold1 = nullptr;
    QAction* RichEditItalic1 = nullptr;
    QAction* RichEditUnderline1 = nullptr;
    QAction* RichEditStrikeOut1 = nullptr;
    QAction* RichEditBullets1 = nullptr;
    QAction* RichEditAlignLeft1 = nullptr;
    QAction* RichEditAlignRight1 = nullptr;
    QAction* RichEditAlignCenter1 = nullptr;
    QAction* FontEdit1 = nullptr;
    QAction* ColorSelect1 = nullptr;
    QMenu* PopupActionBarEx1 = nullptr;
    // View
    QMenu* View1 = nullptr;
    QAction* FieldMap1 = nullptr;
    std::function<void()> m_openMap;
    QString m_designPath;
    QActionGroup* m_alignment = nullptr;
    // Each control with its text-table entry, for ApplyLanguage.
    std::vector<std::pair<QAction*, int>> m_actionCaptions;
    std::vector<std::pair<QMenu*, int>> m_menuCaptions;

    LanguageTexts m_texts;
    QString m_applicationTitle;
    MessageService& m_messages;
    CommonDialogs& m_dialogs;
    QFont m_lastFont; // the font dialog opens with the font last confirmed in it
    bool m_closeConfirmed = false;
};

} // namespace ferrano
