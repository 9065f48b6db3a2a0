#include "ui/ProtectedTextEdit.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

namespace ferrano {

namespace {

// Any key that carries text may insert it, whatever the modifiers: AltGr
// (Ctrl+Alt on some systems), private-use and formatting characters too.
// Command chords carry a control character instead, or are read-only.
bool IsTyping(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty() || event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) return false;
    const char16_t first = text.front().unicode();
    return first >= 0x20 || first == u'\t' || first == u'\r' || first == u'\n';
}

bool IsDeletingForward(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Delete || event->matches(QKeySequence::Delete)
        || event->matches(QKeySequence::DeleteEndOfWord) || event->matches(QKeySequence::DeleteEndOfLine);
}

bool IsDeletingBackward(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Backspace || event->matches(QKeySequence::DeleteStartOfWord);
}

} // namespace

ProtectedTextEdit::ProtectedTextEdit(QWidget* parent) : QTextEdit(parent)
{
    connect(document(), &QTextDocument::contentsChanged, this, &ProtectedTextEdit::CheckProtectedText);
}

void ProtectedTextEdit::SetProtectedStart(int position)
{
    m_protectedStart = QTextCursor(document());
    m_protectedStart->setPosition(position);
    m_protectedText = ProtectedText();
}

QString ProtectedTextEdit::ProtectedText() const
{
    QTextCursor block(document());
    block.setPosition(m_protectedStart->position());
    block.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    return block.selectedText();
}

// The guards above stop every edit they know of before it happens. Should
// one reach the protected block another way (a drag that moves text out of
// it to another window, say), it is taken back at once.
void ProtectedTextEdit::CheckProtectedText()
{
    if (!m_protectedStart || m_restoring || ProtectedText() == m_protectedText) return;
    m_restoring = true;
    QTimer::singleShot(0, this, [this] {
        if (ProtectedText() != m_protectedText && document()->isUndoAvailable()) undo();
        m_restoring = false;
    });
}

int ProtectedTextEdit::ProtectedStart() const
{
    return m_protectedStart ? m_protectedStart->position() : -1;
}

bool ProtectedTextEdit::TouchesProtected(int from, int to) const
{
    if (!m_protectedStart) return false;
    const int start = m_protectedStart->position();
    return from == to ? from >= start : to > start;
}

bool ProtectedTextEdit::SelectionTouchesProtected() const
{
    const QTextCursor cursor = textCursor();
    return TouchesProtected(cursor.selectionStart(), cursor.selectionEnd());
}

bool ProtectedTextEdit::ParagraphsTouchProtected() const
{
    // The protected block starts a paragraph: a paragraph format reaches it
    // when the selection's last paragraph starts there or later.
    const QTextBlock last = document()->findBlock(textCursor().selectionEnd());
    return TouchesProtected(last.position(), last.position());
}

bool ProtectedTextEdit::KeyWouldChangeProtected(const QKeyEvent* event) const
{
    const QTextCursor cursor = textCursor();
    const int position = cursor.position();
    if (cursor.hasSelection()) {
        const bool edits = IsTyping(event) || IsDeletingForward(event) || IsDeletingBackward(event)
                        || event->matches(QKeySequence::Cut);
        return edits && SelectionTouchesProtected();
    }
    if (IsDeletingBackward(event)) return position > 0 && TouchesProtected(position - 1, position);
    if (IsDeletingForward(event)) return TouchesProtected(position, position + 1);
    if (IsTyping(event)) return TouchesProtected(position, position);
    return false;
}

void ProtectedTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (KeyWouldChangeProtected(event)) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void ProtectedTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const bool changesText = !event->commitString().isEmpty() || !event->preeditString().isEmpty()
                          || event->replacementLength() > 0;
    if (changesText && SelectionTouchesProtected()) {
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

bool ProtectedTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText() && QTextEdit::canInsertFromMimeData(source);
}

void ProtectedTextEdit::insertFromMimeData(const QMimeData* source)
{
    // Paste and drop both arrive here with the cursor where the text goes.
    // A clipboard no program owns holds no formats at all, and the
    // toolkit's own insert reads past the end of that empty list; one with
    // only formats of other programs holds nothing to insert either.
    if (!canInsertFromMimeData(source) || SelectionTouchesProtected()) return;
    QTextEdit::insertFromMimeData(source);
}

bool ProtectedTextEdit::DropWouldChangeProtected(const QDropEvent* event) const
{
    const int target = cursorForPosition(event->position().toPoint()).position();
    // Moving text out of the protected block would delete it there.
    const bool movesOwnText = event->source() == this || event->source() == viewport();
    return TouchesProtected(target, target) || (movesOwnText && SelectionTouchesProtected());
}

void ProtectedTextEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (DropWouldChangeProtected(event)) {
        event->ignore();
        return;
    }
    QTextEdit::dragMoveEvent(event);
}

void ProtectedTextEdit::dropEvent(QDropEvent* event)
{
    if (DropWouldChangeProtected(event)) {
        event->ignore();
        return;
    }
    QTextEdit::dropEvent(event);
}

void ProtectedTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_contextMenu) m_contextMenu->exec(event->globalPos());
}

} // namespace ferrano
