/*
 * Watched line edits report their focus gains and losses to the two handlers, and their last valid
 * texts are kept in a hash keyed by the field, filled by Watch and Remember.
 */
#include "ui/FocusWatcher.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace ferrano {

FocusWatcher::FocusWatcher(Handler entered, Handler left, QObject* parent)
    : QObject(parent), m_entered(std::move(entered)), m_left(std::move(left))
{
}

void FocusWatcher::Watch(QLineEdit* field)
{
    field->installEventFilter(this);
    Remember(field);
    // The entry goes with its field, so a later field at the same address does not start with its
    // text.
    connect(field, &QObject::destroyed, this, [this, field] { m_lastValidTexts.remove(field); });
}

void FocusWatcher::Remember(const QLineEdit* field)
{
    m_lastValidTexts.insert(field, field->text());
}

QString FocusWatcher::LastValidText(const QLineEdit* field) const
{
    return m_lastValidTexts.value(field);
}

bool FocusWatcher::eventFilter(QObject* watched, QEvent* event)
{
    const bool focusEvent = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
    auto* field = qobject_cast<QLineEdit*>(watched);
    // m_checking is set while the left handler runs, so focus moves that the check itself makes
    // reach neither handler.
    if (!focusEvent || !field || m_checking) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    if (event->type() == QEvent::FocusIn) {
        m_entered(field);
    } else {
        m_checking = true;
        m_left(field);
        m_checking = false;
    }
    // The field always gets its focus event as well.
    return false;
}

} // namespace ferrano
