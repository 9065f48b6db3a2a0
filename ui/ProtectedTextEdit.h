#pragma once

// The report's text area: rich text whose closing block cannot be edited.

#include <QTextCursor>
#include <QTextEdit>

#include <optional>

class QMenu;

namespace ferrano {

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

} // namespace ferrano
