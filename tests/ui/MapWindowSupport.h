#pragma once

// The main window with its field map open, and the pointer on the map as
// the window system reports it: at exact sub-pixel positions (QTest's whole
// pixels may snap a drag to the wrong 0.05 m), the buttons held travelling
// with every event, also the moves of a drag.

#include "UiTestSupport.h"

#include "map/MapView.h"
#include "ui/FieldMapWindow.h"
#include "ui/MapCanvas.h"

#include <QAction>
#include <QKeySequence>
#include <QMouseEvent>

namespace ferrano::test {

class MapWindowTest : public MainWindowTest {
protected:
    // Opens the main window and its map, beside it: a click meant for one
    // never lands on the other.
    FieldMapWindow* OpenMap()
    {
        Open();
        Control<QAction>("FieldMap1")->trigger();
        FieldMapWindow* map = m_form->FieldMapForm();
        EXPECT_NE(map, nullptr);
        if (!map) return nullptr;
        map->move(m_form->frameGeometry().right() + 20, m_form->y());
        Activate();
        return map;
    }

    void Activate() const
    {
        QApplication::setActiveWindow(m_form->FieldMapForm());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_form->FieldMapForm()));
    }

    template <typename Control = QObject>
    Control* InMap(const char* name) const
    {
        return FindInWindow<Control>(m_form->FieldMapForm(), name);
    }

    MapCanvas* Canvas() const
    {
        auto* canvas = InMap<MapCanvas>("MapCanvas1");
        canvas->Refresh();
        return canvas;
    }

    QPointF Pixel(WorldPoint point) const { return Canvas()->View().ToPixel(point); }
    QString UndoText() const { return Control<QAction>("UndoStep1")->text(); }

    void Send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers keys = Qt::NoModifier) const
    {
        MapCanvas* canvas = Canvas();
        QMouseEvent event(type, at, canvas->mapToGlobal(at), button, held, keys);
        QApplication::sendEvent(canvas, &event);
    }

    // Presses on from and moves to to in two steps, the left button held.
    void DragWithoutRelease(WorldPoint from, QPointF to, Qt::KeyboardModifiers keys = Qt::NoModifier) const
    {
        const QPointF start = Pixel(from);
        Send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, keys);
        Send(QEvent::MouseMove, (start + to) / 2.0, Qt::NoButton, Qt::LeftButton, keys);
        Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, keys);
    }

    void Drag(WorldPoint from, WorldPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier) const
    {
        const QPointF end = Pixel(to);
        DragWithoutRelease(from, end, keys);
        Send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton, keys);
    }

    // As the platform sends it: the second press comes before the double-click.
    void DoubleClick(WorldPoint at) const
    {
        const QPointF pixel = Pixel(at);
        Send(QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonDblClick, pixel, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton);
    }

    // The platform's undo or redo key (or another standard key), pressed
    // in window.
    void PressKey(QKeySequence::StandardKey key, QWidget* window) const
    {
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        const QKeyCombination combination = QKeySequence::keyBindings(key).constFirst()[0];
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    }
    void Press(QKeySequence::StandardKey key) const { PressKey(key, m_form->FieldMapForm()); }
};

} // namespace ferrano::test
