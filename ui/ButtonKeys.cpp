/*
 * Installs one event filter, owned by the window, on the push buttons already inside that window,
 * so that Return or keypad Enter clicks the button that receives the key.
 */
#include "ui/ButtonKeys.h"

#include <QKeyEvent>
#include <QPushButton>

namespace ferrano {

namespace {

class EnterPresses : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || !button->isEnabled() || !button->isVisible()) return false;
        // Taken here, so that a dialog's default button is not pressed as well.
        if (!key->isAutoRepeat()) button->click();
        // A held key still consumes its auto-repeated presses without clicking, so holding Enter
        // presses the button only once.
        return true;
    }
};

} // namespace

void LetEnterPressButtons(QWidget* window)
{
    auto* filter = new EnterPresses(window);
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        // Buttons whose top-level window is a separate dialog parented to window are skipped.
        if (button->window() == window) button->installEventFilter(filter);
    }
}

} // namespace ferrano
