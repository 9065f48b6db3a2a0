// Drawing the loops on the map with the mouse: drags of corners, the grid's
// corners and the measure point, insert and delete, each one step of the
// design's history that the main window's fields and caption follow.

#include "MapWindowSupport.h"

#include "ui/FieldMapWindow.h"
#include "ui/MapCanvas.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

namespace ferrano::test {
namespace {

class MapEditingTest : public MapWindowTest {
protected:
    FieldMapWindow* OpenMap()
    {
        FieldMapWindow* map = MapWindowTest::OpenMap();
        // Room round the default loop for the corners to go to.
        if (map) InMap<QAction>("ZoomOut1")->trigger();
        return map;
    }

    QString Status() const { return InMap<QLabel>("Status1")->text(); }
    const std::vector<AngularPoint>& Loop1() const { return m_form->Settings().Loops[0].AngularPoints; }
    const std::vector<AngularPoint>& Loop2() const { return m_form->Settings().Loops[1].AngularPoints; }
    // The main window's tab of loop (from 0), clicked.
    void ClickTab(int loop) const
    {
        auto* tabs = Control<QWidget>("TabControl1")->findChild<QTabBar*>();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(loop).center());
        EXPECT_EQ(tabs->currentIndex(), loop);
    }
    void Click(WorldPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) const
    {
        Send(QEvent::MouseButtonPress, Pixel(at), Qt::LeftButton, Qt::LeftButton, keys);
        Send(QEvent::MouseButtonRelease, Pixel(at), Qt::LeftButton, Qt::NoButton, keys);
    }
};

using Points = std::vector<AngularPoint>;

TEST_F(MapEditingTest, DrawsTheRoomsLoopWithTheMouseAndUndoesAndRedoesEveryStep)
{
    FieldMapWindow* map = OpenMap();
    ASSERT_NE(map, nullptr);
    const CalcSettings start = m_form->Settings();
    ASSERT_EQ(Loop1(), (Points{{0, 0}, {0, 12}, {10, 12}, {10, 0}, {0, 0}}));
    ASSERT_FALSE(m_form->isWindowModified());

    // The corners of the 14 x 9 m room, the first point's two entries as one.
    DragWithoutRelease({10, 12}, Pixel({12.01, 7.98}));
    EXPECT_EQ(Status(), "Point 3 of loop 1: X = 12.00\u00a0m, Y = 8.00\u00a0m");
    EXPECT_EQ(m_form->Settings(), start); // a preview only, until released
    Send(QEvent::MouseButtonRelease, Pixel({12.01, 7.98}), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(UndoText(), "&Undo move point 3 of loop 1");
    EXPECT_TRUE(m_form->isWindowModified());
    Drag({0, 0}, {-2, -1});
    EXPECT_EQ(UndoText(), "&Undo move point 1 of loop 1");
    Drag({0, 12}, {-2, 8});
    Drag({10, 0}, {12, -1});
    const Points room{{-2, -1}, {-2, 8}, {12, 8}, {12, -1}, {-2, -1}};
    EXPECT_EQ(Loop1(), room);
    EXPECT_EQ(map->Model(), m_form->Settings());

    // A point inserted on the top side, selected, and deleted again.
    DoubleClick({5, 8});
    EXPECT_EQ(Loop1(), (Points{{-2, -1}, {-2, 8}, {5, 8}, {12, 8}, {12, -1}, {-2, -1}}));
    EXPECT_EQ(Text("Edit4"), "5");
    EXPECT_EQ(UndoText(), "&Undo insert point 3 in loop 1");
    QTest::keyClick(Canvas(), Qt::Key_Delete);
    EXPECT_EQ(Loop1(), room);
    EXPECT_EQ(Text("Edit4"), "4");
    EXPECT_EQ(UndoText(), "&Undo delete point 3 of loop 1");

    // The measure point and the grid's corner, which the fields show.
    Drag({5, 6}, {3, 2.5});
    EXPECT_EQ(Text("Edit13"), "3");
    EXPECT_EQ(Text("Edit14"), "2.5");
    Drag({10, 12}, {12.5, 9});
    EXPECT_EQ(Text("Edit9"), "12.5");
    EXPECT_EQ(Text("Edit10"), "9");
    EXPECT_EQ(UndoText(), "&Undo move final point");

    const CalcSettings drawn = m_form->Settings();
    constexpr int Steps = 8;
    for (int step = 0; step < Steps; ++step) PressKey(QKeySequence::Undo, map);
    EXPECT_EQ(m_form->Settings(), start);
    EXPECT_EQ(map->Model(), start);
    EXPECT_EQ(Text("Edit13"), "5");
    EXPECT_FALSE(m_form->isWindowModified());
    EXPECT_FALSE(Control<QAction>("UndoStep1")->isEnabled());
    for (int step = 0; step < Steps; ++step) PressKey(QKeySequence::Redo, map);
    EXPECT_EQ(m_form->Settings(), drawn);
    EXPECT_EQ(map->Model(), drawn);
    EXPECT_TRUE(m_form->isWindowModified());
}

TEST_F(MapEditingTest, RefusedCancelledAndUnmovedDragsCommitNothing)
{
    FieldMapWindow* map = OpenMap();
    ASSERT_NE(map, nullptr);
    const CalcSettings start = m_form->Settings();
    const QString undo = UndoText();

    Drag({0, 12}, {10, 12}); // onto point 3
    EXPECT_EQ(Status(), "Not changed: a point cannot lie on another point of its loop.");
    Drag({0, 12}, {0, 12}); // back where it began
    DragWithoutRelease({0, 12}, Pixel({3.3, 4.4}), Qt::ShiftModifier);
    EXPECT_EQ(Canvas()->View().ToPixel({3.3, 4.4}), Pixel({3.3, 4.4}));
    QTest::keyClick(Canvas(), Qt::Key_Escape);
    Send(QEvent::MouseButtonRelease, Pixel({3.3, 4.4}), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m_form->Settings(), start);
    EXPECT_EQ(map->Model(), start);
    EXPECT_EQ(UndoText(), undo);
    EXPECT_FALSE(m_form->isWindowModified());

    // Shift drags freely; a drag far out of the window leaves the point in view.
    Drag({0, 12}, {3.33, 4.41}, Qt::ShiftModifier);
    EXPECT_NEAR(Loop1()[1].X, 3.33, 1e-9);
    EXPECT_NEAR(Loop1()[1].Y, 4.41, 1e-9);
    // The step chosen in View, Snap step, for this drag and the next start.
    FindInWindow<QAction>(map, "SnapStep4")->trigger();
    EXPECT_EQ(UserSettings(Settings()).MapSnapStep(), 0.5);
    Drag({3.33, 4.41}, {3.1, 5.8});
    EXPECT_EQ(Loop1()[1].X, 3.0);
    EXPECT_EQ(Loop1()[1].Y, 6.0);
    EXPECT_EQ(Text("Edit4"), "4");
    Drag({10, 12}, {1000, 1000});
    const WorldRect visible = Canvas()->View().Visible();
    EXPECT_TRUE(visible.Contains({Loop1()[2].X, Loop1()[2].Y})) << Loop1()[2].X << ", " << Loop1()[2].Y;
    EXPECT_GT(Loop1()[2].X, 10.0);
}

TEST_F(MapEditingTest, CtrlDragMovesTheLoopAndTheContextMenuDeletesAPoint)
{
    OpenMap();
    Drag({5, 5}, {6, 3}, Qt::ControlModifier);
    EXPECT_EQ(Loop1(), (Points{{1, -2}, {1, 10}, {11, 10}, {11, -2}, {1, -2}}));
    EXPECT_EQ(UndoText(), "&Undo move loop 1");

    // A right click on point 2: the loop is closed, the point may go.
    bool closeEnabled = true;
    QTimer::singleShot(0, Canvas(), [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        closeEnabled = menu->findChild<QAction*>(QStringLiteral("CloseLoop1"))->isEnabled();
        QAction* deletePoint = menu->findChild<QAction*>(QStringLiteral("DeletePoint1"));
        ASSERT_TRUE(deletePoint->isEnabled());
        EXPECT_EQ(deletePoint->text(), "&Delete point");
        deletePoint->trigger();
        menu->close();
    });
    const QPointF point2 = Pixel({1, 10});
    Send(QEvent::MouseButtonPress, point2, Qt::RightButton, Qt::RightButton);
    Send(QEvent::MouseButtonRelease, point2, Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(closeEnabled);
    EXPECT_EQ(Loop1(), (Points{{1, -2}, {11, 10}, {11, -2}, {1, -2}}));
    EXPECT_EQ(UndoText(), "&Undo delete point 2 of loop 1");
}

// A double-click whose presses pick the points of a calibration is no
// insert; once picking is over, it is again.
TEST_F(MapEditingTest, ADoubleClickThatPicksInsertsNoPoint)
{
    OpenMap();
    const Points start = Loop1();
    std::vector<WorldPoint> picked;
    Canvas()->PickPoints(2, [&picked](std::vector<WorldPoint> points) { picked = std::move(points); });
    DoubleClick({5, 12});
    EXPECT_EQ(picked.size(), 2u);
    EXPECT_EQ(Loop1(), start);
    DoubleClick({5, 12});
    EXPECT_EQ(Loop1().size(), start.size() + 1);
}

// A second button pressed during a pan or a drag starts no ruler and no
// menu; the gesture going on ends with its own button.
TEST_F(MapEditingTest, ASecondButtonDuringADragStartsNothing)
{
    OpenMap();
    int menusShown = 0;
    const auto closeAnyMenu = [&menusShown] {
        if (auto* menu = QApplication::activePopupWidget()) {
            ++menusShown;
            menu->close();
        }
    };
    QTimer::singleShot(0, Canvas(), closeAnyMenu);
    const QPointF empty = Pixel({3, 3});
    Send(QEvent::MouseButtonPress, empty, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonPress, empty, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    Send(QEvent::MouseButtonRelease, empty, Qt::RightButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, empty, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(menusShown, 0);

    DragWithoutRelease({10, 12}, Pixel({11, 12.5}));
    Send(QEvent::MouseButtonPress, Pixel({11, 12.5}), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    Send(QEvent::MouseMove, Pixel({12, 11}), Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_FALSE(Canvas()->ShownRuler());
    Send(QEvent::MouseButtonRelease, Pixel({12, 11}), Qt::RightButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, Pixel({12, 11}), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Loop1()[2], (AngularPoint{12, 11}));
    EXPECT_EQ(menusShown, 0);
}

// The selection is of a point, not of its number: after undo or a refused
// insert, Delete takes no other point away.
TEST_F(MapEditingTest, DeleteTakesOnlyThePointSelected)
{
    FieldMapWindow* map = OpenMap();
    const Points start = Loop1();
    DoubleClick({5, 12});
    ASSERT_EQ(Loop1().size(), start.size() + 1);
    PressKey(QKeySequence::Undo, map);
    QTest::keyClick(Canvas(), Qt::Key_Delete);
    EXPECT_EQ(Loop1(), start);

    // The main window refuses every change while a field holds no number.
    Control("Edit1")->setText(QStringLiteral("abc"));
    DoubleClick({5, 12});
    EXPECT_EQ(Loop1(), start);
    EXPECT_FALSE(Canvas()->Selected().Hit());
    Control("Edit1")->setText(QStringLiteral("1"));
    QTest::keyClick(Canvas(), Qt::Key_Delete);
    EXPECT_EQ(Loop1(), start);
}

// After Copy loop 1 both loops' points lie at one spot. The point taken is
// of the loop whose tab is chosen, or of the loop touched last on the map;
// a second press on the spot takes the other. The status line names the
// point under the pointer, and after a drop where it landed. A Ctrl press
// inside both loops chooses between them alike.
TEST_F(MapEditingTest, PointsAtOneSpotGoToTheLoopWorkedOnAndASecondPressTakesTheOther)
{
    FieldMapWindow* map = OpenMap();
    ASSERT_NE(map, nullptr);
    Control<QCheckBox>("CheckBox1")->click();
    ClickTab(1);
    QTest::mouseClick(Control<QPushButton>("Button6"), Qt::LeftButton); // Copy loop 1
    const Points room = Loop1();
    ASSERT_EQ(Loop2(), room);
    const WorldPoint corner{10, 0}; // point 4 of each loop, and nothing else

    Send(QEvent::MouseMove, Pixel(corner), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Status(), "Point 4 of loop 2: X = 10.00\u00a0m, Y = 0.00\u00a0m");
    // Dropped a little off the snap step: the point's own place is named.
    Drag(corner, {12.01, -0.98});
    EXPECT_EQ(Loop1(), room);
    EXPECT_EQ(Loop2()[3], (AngularPoint{12, -1}));
    EXPECT_EQ(Status(), "Point 4 of loop 2: X = 12.00\u00a0m, Y = -1.00\u00a0m");
    EXPECT_EQ(UndoText(), "&Undo move point 4 of loop 2");
    PressKey(QKeySequence::Undo, map);
    ASSERT_EQ(Loop2(), room);

    // Loop 1's tab: its point first, the second press on the spot loop 2's.
    ClickTab(0);
    Activate();
    Click(corner);
    EXPECT_EQ(Canvas()->Selected().Loop, 0);
    EXPECT_EQ(Status(), "Point 4 of loop 1: X = 10.00\u00a0m, Y = 0.00\u00a0m");
    Drag(corner, {11, 1});
    EXPECT_EQ(Loop1(), room);
    EXPECT_EQ(Loop2()[3], (AngularPoint{11, 1}));
    PressKey(QKeySequence::Undo, map);
    ASSERT_EQ(Loop2(), room);

    // Loop 2 was touched last: it comes first until the tab is chosen again.
    Click(corner);
    EXPECT_EQ(Canvas()->Selected().Loop, 1);
    Click(corner);
    EXPECT_EQ(Canvas()->Selected().Loop, 0);
    Click(corner);
    EXPECT_EQ(Canvas()->Selected().Loop, 1) << "the stack begins again";
    // Once the pointer has left the spot, a press begins at the top again.
    Send(QEvent::MouseMove, Pixel({5, 6}), Qt::NoButton, Qt::NoButton);
    Click(corner);
    EXPECT_EQ(Canvas()->Selected().Loop, 1);
    ClickTab(1);
    ClickTab(0);
    Activate();
    Click(corner);
    EXPECT_EQ(Canvas()->Selected().Loop, 0);

    // So with Ctrl for the loops themselves, one drawn over the other.
    const Points moved{{1, -2}, {1, 10}, {11, 10}, {11, -2}, {1, -2}};
    Drag({5, 5}, {6, 3}, Qt::ControlModifier);
    EXPECT_EQ(Loop1(), moved);
    EXPECT_EQ(Loop2(), room);
    PressKey(QKeySequence::Undo, map);
    Click({5, 5}, Qt::ControlModifier);
    Drag({5, 5}, {6, 3}, Qt::ControlModifier);
    EXPECT_EQ(Loop1(), room);
    EXPECT_EQ(Loop2(), moved);
    EXPECT_EQ(UndoText(), "&Undo move loop 2");
    EXPECT_TRUE(Messages().empty());
}

} // namespace
} // namespace ferrano::test
