#include "ui/KeyFilter.h"

#include <QKeyEvent>

namespace ferrano {

bool AdmitsCharacter(KeySet keys, QChar character)
{
    if (character == QChar(8) || (character >= u'0' && character <= u'9')) return true;
    return keys == KeySet::Decimal && (character == u',' || character == u'-' || character == u'.');
}

KeyFilter::KeyFilter(KeySet keys, QObject* parent) : QObject(parent), m_keys(keys) {}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape: return false; // the window's Cancel
    default: break;
    }
    // Shortcuts (paste, copy, undo, select all) are commands, not typing;
    // Ctrl with Alt is AltGr on some systems, which types characters.
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    const bool command = ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier))
                      || (modifiers & Qt::MetaModifier);
    if (command) return false;
    const QString typed = key->text();
    for (QChar character : typed)
        if (!AdmitsCharacter(m_keys, character)) return true;
    return false;
}

} // namespace ferrano
