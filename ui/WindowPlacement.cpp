#include "ui/WindowPlacement.h"

#include "lang/UserSettings.h"
#include "map/WindowPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace ferrano {

namespace {

// The window frame's border and title bar: a window not yet shown has
// none, and takes its owner's.
QSize FrameExtra(const QWidget& window)
{
    const QWidget* framed = window.isVisible() || !window.parentWidget() ? &window : window.parentWidget()->window();
    return framed->frameGeometry().size() - framed->geometry().size();
}

// Remembers the window's size (its size before it was maximised) each time
// it is closed. Not at every hide: a window is hidden also while it is
// destroyed, when the owner's settings may be gone.
class SizeKeeper : public QObject {
public:
    SizeKeeper(QWidget& window, UserSettings& settings) : QObject(&window), m_settings(settings) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (window && event->type() == QEvent::Close) {
            const bool normal = !window->isMaximized() && !window->isFullScreen() && !window->isMinimized();
            m_settings.WriteWindowSize(window->objectName(), normal ? window->size() : window->normalGeometry().size());
        }
        return false;
    }

private:
    UserSettings& m_settings;
};

} // namespace

void MoveBeside(QWidget& window, const QWidget& owner)
{
    const QScreen* screen = owner.screen();
    if (!screen) return;
    // A window not yet shown has no frame: take the owner's frame around it.
    const QRect ownerFrame = owner.frameGeometry();
    const QSize frameExtra = ownerFrame.size() - owner.geometry().size();
    window.move(PlaceBeside(ownerFrame, window.size() + frameExtra, screen->availableGeometry()));
}

void KeepWindowSize(QWidget& window, UserSettings& settings)
{
    window.installEventFilter(new SizeKeeper(window, settings));
    const QScreen* screen = window.screen();
    if (!screen) return;
    // Without a size remembered, the first size is held to the same bounds.
    QSize remembered = settings.WindowSize(window.objectName());
    if (remembered.isEmpty()) remembered = window.size();
    // Bounded before anything is added to it: a damaged settings file may
    // hold a size near the largest int.
    remembered = remembered.boundedTo(screen->availableGeometry().size());
    const QSize extra = FrameExtra(window);
    const QSize minimum = window.minimumSizeHint().expandedTo(window.minimumSize());
    const QRect frame = BoundedFrame(QRect(window.pos(), remembered + extra), minimum + extra,
                                     screen->availableGeometry());
    window.resize(frame.size() - extra);
    window.move(frame.topLeft());
}

} // namespace ferrano
