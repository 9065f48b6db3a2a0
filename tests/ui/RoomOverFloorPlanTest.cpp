// A new user's whole way with the mouse: a floor plan loaded and
// calibrated, the loop laid around the room it shows, a point inserted and
// deleted, all of it undone and redone, and the design saved and opened
// again with its plan.

#include "MapWindowSupport.h"

#include "core/FloorPlan.h"
#include "ui/FieldMapWindow.h"
#include "ui/MapCanvas.h"

#include <QAction>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace ferrano::test {
namespace {

using Points = std::vector<AngularPoint>;

using Corners = std::vector<WorldPoint>;

// The plan's picture: 10 pixels a metre, the room's outline 14 x 9 m from
// the pixel (20, 20), a dark pillar of 1 m square in the middle.
constexpr double PixelsPerMetre = 10.0;
const QSize PictureSize(200, 130);
const QPointF RoomTopLeft(20, 20), RoomTopRight(160, 20), RoomBottomRight(160, 110), RoomBottomLeft(20, 110);
const QRectF Pillar(85, 60, 10, 10);

class RoomOverFloorPlanTest : public MapWindowTest {
protected:
    QString WritePlanPicture() const
    {
        QImage picture(PictureSize, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawRect(QRectF(RoomTopLeft, RoomBottomRight));
        painter.fillRect(Pillar, Qt::black);
        painter.end();
        QString path = m_directory.filePath(QStringLiteral("ground floor.png"));
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path;
    }

    const FloorPlan& Plan() const { return m_form->Settings().Plan; }
    const Points& Loop1() const { return m_form->Settings().Loops[0].AngularPoints; }
    WorldPoint OnPlan(QPointF unit) const
    {
        const PlanPoint metres = PlanToWorld(Plan(), {unit.x(), unit.y()});
        return {metres.X, metres.Y};
    }

    void Click(WorldPoint at) const
    {
        const QPointF pixel = Pixel(at);
        Send(QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton);
    }

    // The map's model and the main window's agree, and the field of the
    // number of points shows the loop's.
    void ExpectWindowsAgree() const
    {
        EXPECT_EQ(m_form->FieldMapForm()->Model(), m_form->Settings());
        EXPECT_EQ(Text("Edit4"), QString::number(Loop1().size() - 1));
    }

    // How dark the map shows the plan's pillar against the floor beside it:
    // the plan is multiplied into the field's colours.
    double PillarDarkness() const
    {
        const QImage shown = Canvas()->grab().toImage();
        const auto grey = [&](QPointF unit) { return qGray(shown.pixel(Pixel(OnPlan(unit)).toPoint())); };
        return 1.0 - grey(Pillar.center()) / std::max(1.0, double(grey(Pillar.center() + QPointF(20, 0))));
    }
};

// The loop lies on the corners, up to the rounding of the plan's scale.
void ExpectNear(const Points& shown, const Corners& expected)
{
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_NEAR(shown[i].X, expected[i].X, 1e-9) << "point " << i + 1;
        EXPECT_NEAR(shown[i].Y, expected[i].Y, 1e-9) << "point " << i + 1;
    }
}

TEST_F(RoomOverFloorPlanTest, LaysTheLoopRoundTheRoomOfAPlanUndoesRedoesAndKeepsThePlan)
{
    FieldMapWindow* map = OpenMap();
    ASSERT_NE(map, nullptr);
    // Room round the listening area for a room wider than it.
    InMap<QAction>("ZoomOut1")->trigger();
    InMap<QAction>("ZoomOut1")->trigger();
    const CalcSettings start = m_form->Settings();
    ASSERT_EQ(Loop1(), (Points{{0, 0}, {0, 12}, {10, 12}, {10, 0}, {0, 0}}));
    ASSERT_FALSE(m_form->isWindowModified());

    // The plan comes in spanning the listening area, 10 m wide.
    const QString picture = WritePlanPicture();
    m_dialogs.PlanFile = picture;
    InMap<QAction>("FloorPlan1")->trigger();
    ASSERT_EQ(QString::fromStdString(Plan().Path), picture);
    EXPECT_DOUBLE_EQ(Plan().MetresPerUnit * PictureSize.width(), 10.0);
    EXPECT_EQ(UndoText(), "&Undo load floor plan");
    EXPECT_TRUE(m_form->isWindowModified());

    // The top wall, 14 m long, clicked at both ends.
    QTest::mouseClick(InMap<QPushButton>("CalibratePlan1"), Qt::LeftButton);
    const WorldPoint wallStart = OnPlan(RoomTopLeft);
    m_dialogs.Distance = 14.0;
    Click(wallStart);
    Click(OnPlan(RoomTopRight));
    EXPECT_EQ(m_dialogs.DistancesAsked, 1);
    EXPECT_NEAR(Plan().MetresPerUnit, 1.0 / PixelsPerMetre, 1e-12);
    EXPECT_EQ(UndoText(), "&Undo calibrate floor plan");
    EXPECT_TRUE(Messages().empty());
    // The clicked corner stays where it lay; the room now measures 14 x 9 m.
    const WorldPoint topLeft = OnPlan(RoomTopLeft), bottomRight = OnPlan(RoomBottomRight);
    EXPECT_NEAR(topLeft.X, wallStart.X, 1e-9);
    EXPECT_NEAR(topLeft.Y, wallStart.Y, 1e-9);
    EXPECT_NEAR(bottomRight.X - topLeft.X, 14.0, 1e-9);
    EXPECT_NEAR(topLeft.Y - bottomRight.Y, 9.0, 1e-9);
    const FloorPlan calibrated = Plan();
    ExpectWindowsAgree();

    // The loop's corners dragged onto the room's corners, on the walls.
    const Corners room{OnPlan(RoomBottomLeft), OnPlan(RoomTopLeft), OnPlan(RoomTopRight), OnPlan(RoomBottomRight),
                       OnPlan(RoomBottomLeft)};
    for (const WorldPoint corner : {topLeft, bottomRight})
        ASSERT_TRUE(Canvas()->View().Visible().Contains(corner)) << corner.X << ", " << corner.Y;
    Drag({0, 12}, room[1]);
    EXPECT_EQ(UndoText(), "&Undo move point 2 of loop 1");
    Drag({10, 12}, room[2]);
    Drag({10, 0}, room[3]);
    Drag({0, 0}, room[0]);
    EXPECT_EQ(UndoText(), "&Undo move point 1 of loop 1");
    ExpectNear(Loop1(), room);
    EXPECT_EQ(Plan(), calibrated);
    ExpectWindowsAgree();

    // A point inserted halfway along the top wall, then deleted.
    const WorldPoint middleOfTop{(room[1].X + room[2].X) / 2.0, room[1].Y};
    DoubleClick(middleOfTop);
    ExpectNear(Loop1(), {room[0], room[1], middleOfTop, room[2], room[3], room[0]});
    EXPECT_EQ(UndoText(), "&Undo insert point 3 in loop 1");
    ExpectWindowsAgree();
    QTest::keyClick(Canvas(), Qt::Key_Delete);
    ExpectNear(Loop1(), room);
    EXPECT_EQ(UndoText(), "&Undo delete point 3 of loop 1");
    ExpectWindowsAgree();

    // Every step back to the start, and forward again.
    const CalcSettings laidOut = m_form->Settings();
    constexpr int Steps = 8; // load, calibrate, four corners, insert, delete
    for (int step = 0; step < Steps; ++step) Press(QKeySequence::Undo);
    EXPECT_EQ(m_form->Settings(), start);
    ExpectWindowsAgree();
    EXPECT_FALSE(m_form->isWindowModified());
    EXPECT_FALSE(Control<QAction>("UndoStep1")->isEnabled());
    EXPECT_FALSE(InMap<QWidget>("PlanBox1")->isVisible());
    for (int step = 0; step < Steps; ++step) Press(QKeySequence::Redo);
    EXPECT_EQ(m_form->Settings(), laidOut);
    ExpectWindowsAgree();
    EXPECT_TRUE(m_form->isWindowModified());
    EXPECT_FALSE(Control<QAction>("RedoStep1")->isEnabled());

    // Saved and opened again: the plan as it was placed, shown on the map,
    // with a history of its own.
    m_dialogs.SaveDesign = m_directory.filePath(QStringLiteral("hall.ferrano"));
    Control<QAction>("SaveAs1")->trigger();
    EXPECT_FALSE(m_form->isWindowModified());
    m_dialogs.OpenDesign = m_dialogs.SaveDesign;
    Control<QAction>("Open1")->trigger();
    ASSERT_NE(m_form->FieldMapForm(), nullptr);
    EXPECT_EQ(Plan(), calibrated);
    EXPECT_EQ(m_form->Settings(), laidOut);
    ExpectWindowsAgree();
    EXPECT_FALSE(m_form->isWindowModified());
    EXPECT_FALSE(Control<QAction>("UndoStep1")->isEnabled());
    EXPECT_TRUE(InMap<QWidget>("PlanBox1")->isVisible());
    EXPECT_TRUE(Messages().empty());
    EXPECT_GT(PillarDarkness(), 0.4);
}

} // namespace
} // namespace ferrano::test
