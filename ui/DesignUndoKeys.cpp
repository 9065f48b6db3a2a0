#include "ui/DesignUndoKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>

namespace ferrano {

DesignUndoKeys::DesignUndoKeys(std::function<bool(const QLineEdit*)> typed, const QList<QAction*>& actions,
                               QObject* parent)
    : QObject(parent), m_typed(std::move(typed)), m_actions(actions)
{
}

bool DesignUndoKeys::eventFilter(QObject* watched, QEvent* event)
{
    // A line edit claims the undo keys for itself; ignoring the override
    // lets them reach the window's actions.
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field || event->type() != QEvent::ShortcutOverride || m_typed(field)) return false;
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const QAction* action : m_actions) {
        if (!action->shortcuts().contains(pressed)) continue;
        event->ignore();
        return true;
    }
    return false;
}

} // namespace ferrano
