// The floor plan in the map window: loading a picture, the panel that
// places it, calibration by two clicks on the map, and each of them one
// step of the history.

#include "MapWindowSupport.h"

#include "core/FloorPlan.h"
#include "map/FloorPlanPlacement.h"
#include "ui/ElectricsWindow.h"
#include "ui/FieldMapWindow.h"
#include "ui/MapCanvas.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace ferrano::test {
namespace {

class FloorPlanWindowTest : public MapWindowTest {
protected:
    // A plan of a room: a white picture with a dark outline.
    QString WritePicture(const char* name, QSize size = {400, 200}) const
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::darkGray, 4));
        painter.drawRect(picture.rect().adjusted(10, 10, -10, -10));
        painter.end();
        QString path = m_directory.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path;
    }

    void LoadPlan(const QString& path)
    {
        m_dialogs.PlanFile = path;
        InMap<QAction>("FloorPlan1")->trigger();
    }

    const FloorPlan& Plan() const { return m_form->Settings().Plan; }

    // Clicks into a field of the panel, types over its text and leaves it with Tab.
    void TypeInPanel(const char* field, const QString& text) const
    {
        auto* edit = InMap<QLineEdit>(field);
        Activate();
        QTest::mouseClick(edit, Qt::LeftButton);
        EXPECT_TRUE(edit->hasFocus()) << field;
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    QString PanelText(const char* field) const { return InMap<QLineEdit>(field)->text(); }

    void ClickMap(QPoint pixel) const { QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, pixel); }
    QString Prompt() const { return InMap<QLabel>("PickPrompt1")->text(); }

    void StartCalibration() const { QTest::mouseClick(InMap<QPushButton>("CalibratePlan1"), Qt::LeftButton); }
};

TEST_F(FloorPlanWindowTest, APictureLoadsAsOneStepOverTheListeningArea)
{
    OpenMap();
    auto* panel = InMap<QGroupBox>("PlanBox1");
    EXPECT_FALSE(panel->isVisible());
    const CalcSettings before = m_form->Settings();
    LoadPlan(WritePicture("room.png"));
    EXPECT_EQ(m_dialogs.PlanTypeOffered, QStringLiteral("Floor plan pictures"));

    // The picture spans the listening area's width, its top-left corner at the area's.
    const FloorPlan plan = Plan();
    EXPECT_EQ(QString::fromStdString(plan.Path), m_directory.filePath(QStringLiteral("room.png")));
    EXPECT_DOUBLE_EQ(plan.X, std::min(before.StartX, before.FinalX));
    EXPECT_DOUBLE_EQ(plan.Y, std::max(before.StartY, before.FinalY));
    EXPECT_DOUBLE_EQ(plan.MetresPerUnit * 400.0, std::abs(before.FinalX - before.StartX));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(PanelText("PlanXEdit"), QString::number(plan.X));
    EXPECT_EQ(PanelText("PlanOpacityEdit"), QStringLiteral("60"));
    EXPECT_EQ(InMap<QLabel>("PlanOpacityUnit")->text(), QStringLiteral("%"));
    EXPECT_TRUE(InMap<QPushButton>("CalibratePlan1")->isEnabled());
    EXPECT_EQ(UndoText(), QStringLiteral("&Undo load floor plan"));
    EXPECT_TRUE(Messages().empty());

    Press(QKeySequence::Undo);
    EXPECT_EQ(m_form->Settings(), before);
    EXPECT_FALSE(panel->isVisible());
    Press(QKeySequence::Redo);
    EXPECT_EQ(Plan(), plan);
    EXPECT_TRUE(panel->isVisible());
}

// A file that is no picture, or none at all, is refused with a message
// naming it, and the design stays as it was.
TEST_F(FloorPlanWindowTest, ARefusedPictureChangesNothing)
{
    OpenMap();
    const QString text = m_directory.filePath(QStringLiteral("notes.png"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    file.close();
    // A PNG of 20000 × 10000 pixels without their data: refused before it is decoded.
    static constexpr unsigned char HugeHeader[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x00, 0x4e, 0x20, 0x00, 0x00, 0x27, 0x10, 0x08, 0x02, 0x00, 0x00, 0x00, 0x76,
        0x46, 0xdf, 0xf5, 0x00, 0x00, 0x00, 0x00, 0x49, 0x44, 0x41, 0x54, 0x35, 0xaf, 0x06, 0x1e,
        0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    const QString huge = m_directory.filePath(QStringLiteral("huge.png"));
    QFile header(huge);
    ASSERT_TRUE(header.open(QIODevice::WriteOnly));
    header.write(reinterpret_cast<const char*>(HugeHeader), sizeof HugeHeader);
    header.close();
    const struct {
        QString path;
        const char* says;
    } cases[] = {{text, "is not a PNG, JPEG or SVG picture"},
                 {m_directory.filePath(QStringLiteral("gone.png")), "cannot be found"},
                 {huge, "has 200.0\u00a0megapixels; a floor plan may have at most 100\u00a0megapixels"}};
    for (const auto& refused : cases) {
        Messages().clear();
        LoadPlan(refused.path);
        ASSERT_EQ(Messages().size(), 1u) << refused.says;
        EXPECT_TRUE(Messages()[0].Text.contains(refused.says)) << Messages()[0].Text.toStdString();
        EXPECT_TRUE(Messages()[0].Text.contains(QFileInfo(refused.path).fileName()));
        EXPECT_FALSE(Plan().IsShown());
        EXPECT_FALSE(Control<QAction>("UndoStep1")->isEnabled());
    }
}

// Two clicks a known distance apart and the distance typed scale the plan;
// the first point stays where it lies.
TEST_F(FloorPlanWindowTest, TwoClicksAndADistanceCalibrateThePlan)
{
    OpenMap();
    LoadPlan(WritePicture("room.png"));
    const FloorPlan loaded = Plan();
    StartCalibration();
    EXPECT_EQ(Prompt(), QStringLiteral("Click the first point of a known distance; Escape cancels."));
    const QPoint first(120, 150), second(320, 150);
    ClickMap(first);
    EXPECT_EQ(Prompt(), QStringLiteral("Click the second point of the known distance; Escape cancels."));
    // The point picked is marked with a dark cross.
    EXPECT_LT(qGray(Canvas()->grab().toImage().pixel(first)), 80);
    EXPECT_EQ(m_dialogs.DistancesAsked, 0);
    m_dialogs.Distance = 5.0;
    ClickMap(second);
    EXPECT_EQ(m_dialogs.DistancesAsked, 1);
    EXPECT_TRUE(Prompt().isEmpty());

    const WorldPoint a = Canvas()->View().ToWorld(QPointF(first));
    const WorldPoint b = Canvas()->View().ToWorld(QPointF(second));
    const double clickedMetres = std::hypot(b.X - a.X, b.Y - a.Y);
    const FloorPlan calibrated = Plan();
    EXPECT_NEAR(calibrated.MetresPerUnit, loaded.MetresPerUnit * 5.0 / clickedMetres, 1e-12);
    const PlanPoint anchor = PlanToWorld(calibrated, WorldToPlan(loaded, {a.X, a.Y}));
    EXPECT_NEAR(anchor.X, a.X, 1e-9);
    EXPECT_NEAR(anchor.Y, a.Y, 1e-9);
    EXPECT_EQ(UndoText(), QStringLiteral("&Undo calibrate floor plan"));
    EXPECT_TRUE(Messages().empty());

    Press(QKeySequence::Undo);
    EXPECT_EQ(Plan(), loaded);
}

// A calibrated plan much larger than the loops: Fit shows all of it,
// whatever was in view before.
TEST_F(FloorPlanWindowTest, FitShowsACalibratedPlanLargerThanTheLoops)
{
    OpenMap();
    const QSize picture(1400, 900);
    LoadPlan(WritePicture("room.png", picture));
    StartCalibration();
    // Ten pixels along the picture's top edge are to be 1.5 m: the room
    // grows to several times the loops' size.
    const QPointF first = Canvas()->View().ToPixel({Plan().X, Plan().Y});
    ClickMap(first.toPoint());
    m_dialogs.Distance = 1.5;
    ClickMap((first + QPointF(10.0, 0.0)).toPoint());
    ASSERT_EQ(m_dialogs.DistancesAsked, 1);
    ASSERT_GT(Plan().MetresPerUnit * picture.width(), 40.0);

    InMap<QAction>("ZoomIn1")->trigger();
    InMap<QAction>("Fit1")->trigger();
    const WorldRect visible = Canvas()->View().Visible();
    for (const PlanPoint corner :
         {PlanPoint{0.0, 0.0}, PlanPoint{1400.0, 0.0}, PlanPoint{0.0, 900.0}, PlanPoint{1400.0, 900.0}}) {
        const PlanPoint at = PlanToWorld(Plan(), corner);
        EXPECT_TRUE(visible.Contains({at.X, at.Y})) << at.X << ", " << at.Y;
    }
    // The loops stay in view too.
    for (const AngularPoint& point : m_form->Settings().Loops[0].AngularPoints)
        EXPECT_TRUE(visible.Contains({point.X, point.Y})) << point.X << ", " << point.Y;
}

// Escape stops picking: nothing is asked, nothing changes, and a left drag
// pans the map again.
TEST_F(FloorPlanWindowTest, EscapeCancelsTheCalibration)
{
    OpenMap();
    LoadPlan(WritePicture("room.png"));
    const FloorPlan loaded = Plan();
    StartCalibration();
    ClickMap({120, 150});
    QTest::keyClick(Canvas(), Qt::Key_Escape);
    EXPECT_TRUE(Prompt().isEmpty());
    EXPECT_FALSE(Canvas()->IsPicking());
    ClickMap({320, 150});
    EXPECT_EQ(m_dialogs.DistancesAsked, 0);
    EXPECT_EQ(Plan(), loaded);
}

// Both points at one place, or a distance of 0, is no calibration: a
// message says so and the plan stays as it was, with no step to undo.
TEST_F(FloorPlanWindowTest, ARefusedCalibrationChangesNothing)
{
    OpenMap();
    LoadPlan(WritePicture("room.png"));
    const FloorPlan loaded = Plan();
    const struct {
        QPoint second;
        double metres;
        int asked;
    } cases[] = {{{120, 150}, 5.0, 0}, {{320, 150}, 0.0, 1}};
    for (const auto& refused : cases) {
        Messages().clear();
        m_dialogs.DistancesAsked = 0;
        m_dialogs.Distance = refused.metres;
        StartCalibration();
        ClickMap({120, 150});
        ClickMap(refused.second);
        EXPECT_EQ(m_dialogs.DistancesAsked, refused.asked);
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_TRUE(Messages()[0].Text.startsWith(QStringLiteral("The floor plan was not calibrated")));
        EXPECT_EQ(Plan(), loaded);
        EXPECT_EQ(UndoText(), QStringLiteral("&Undo load floor plan"));
    }
}

// Typed values place the plan, each one step; a value out of range or no
// number is refused with a message naming the range, and the field gets
// its last value back.
TEST_F(FloorPlanWindowTest, ThePanelPlacesThePlanStepByStep)
{
    OpenMap();
    LoadPlan(WritePicture("room.png"));
    const FloorPlan loaded = Plan();
    TypeInPanel("PlanXEdit", QStringLiteral("3.5"));
    EXPECT_EQ(Plan().X, 3.5);
    EXPECT_EQ(UndoText(), QStringLiteral("&Undo move floor plan"));
    TypeInPanel("PlanRotationEdit", QStringLiteral("30"));
    EXPECT_EQ(Plan().RotationDegrees, 30.0);
    TypeInPanel("PlanOpacityEdit", QStringLiteral("35"));
    EXPECT_DOUBLE_EQ(Plan().Opacity, 0.35);
    EXPECT_EQ(UndoText(), QStringLiteral("&Undo change floor plan opacity"));
    EXPECT_TRUE(Messages().empty());

    const FloorPlan placed = Plan();
    TypeInPanel("PlanOpacityEdit", QStringLiteral("2"));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Text, QStringLiteral("The value must be from 5 to 100; the field keeps its last value."));
    EXPECT_EQ(PanelText("PlanOpacityEdit"), QStringLiteral("35"));
    TypeInPanel("PlanYEdit", QStringLiteral("1001"));
    TypeInPanel("PlanYEdit", QStringLiteral("east"));
    EXPECT_EQ(Messages().size(), 3u);
    EXPECT_EQ(Plan(), placed);

    // Each step back, the panel showing the model.
    Press(QKeySequence::Undo);
    EXPECT_EQ(Plan().Opacity, loaded.Opacity);
    EXPECT_EQ(PanelText("PlanOpacityEdit"), QStringLiteral("60"));
    Press(QKeySequence::Undo);
    EXPECT_EQ(Plan().RotationDegrees, 0.0);
    EXPECT_EQ(PanelText("PlanRotationEdit"), QStringLiteral("0"));
    Press(QKeySequence::Undo);
    EXPECT_EQ(Plan(), loaded);
    EXPECT_EQ(PanelText("PlanXEdit"), QString::number(loaded.X));
}

TEST_F(FloorPlanWindowTest, RemoveTakesThePlanOutAsOneStep)
{
    OpenMap();
    LoadPlan(WritePicture("room.png"));
    const FloorPlan loaded = Plan();
    QTest::mouseClick(InMap<QPushButton>("RemovePlan1"), Qt::LeftButton);
    EXPECT_FALSE(Plan().IsShown());
    EXPECT_FALSE(InMap<QGroupBox>("PlanBox1")->isVisible());
    EXPECT_EQ(UndoText(), QStringLiteral("&Undo remove floor plan"));
    Press(QKeySequence::Undo);
    EXPECT_EQ(Plan(), loaded);
    EXPECT_TRUE(InMap<QGroupBox>("PlanBox1")->isVisible());
    EXPECT_TRUE(InMap<QPushButton>("CalibratePlan1")->isEnabled());
}

// A plan change the main window refuses (a field there holds text that is
// no number) leaves the map and the panel showing the model.
TEST_F(FloorPlanWindowTest, ARefusedPlanChangeShowsTheModelStill)
{
    OpenMap();
    LoadPlan(WritePicture("room.png"));
    const FloorPlan loaded = Plan();
    Control("Edit1")->setText(QStringLiteral("abc"));
    Messages().clear();

    LoadPlan(WritePicture("hall.png", {300, 300}));
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Plan(), loaded);
    // The picture kept is still the model's: it can be calibrated.
    StartCalibration();
    EXPECT_TRUE(Canvas()->IsPicking());
    QTest::keyClick(Canvas(), Qt::Key_Escape);

    TypeInPanel("PlanXEdit", QStringLiteral("3"));
    EXPECT_EQ(Plan(), loaded);
    EXPECT_EQ(PanelText("PlanXEdit"), QString::number(loaded.X));
    // With the field mended the same value is a change again.
    Control("Edit1")->setText(QStringLiteral("1"));
    TypeInPanel("PlanXEdit", QStringLiteral("3"));
    EXPECT_EQ(Plan().X, 3.0);
}

// Text typed in the panel, its field not left, is taken before Undo and
// Save from the menu, as the main window's fields are.
TEST_F(FloorPlanWindowTest, TextTypedInThePanelIsTakenBeforeUndoAndSave)
{
    OpenMap();
    LoadPlan(WritePicture("room.png"));
    const FloorPlan loaded = Plan();
    const auto typeWithoutLeaving = [this](const char* field, const QString& text) {
        auto* edit = InMap<QLineEdit>(field);
        Activate();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    };
    typeWithoutLeaving("PlanXEdit", QStringLiteral("3"));
    Control<QAction>("UndoStep1")->trigger();
    EXPECT_EQ(Plan(), loaded);
    EXPECT_EQ(PanelText("PlanXEdit"), QString::number(loaded.X));
    Control<QAction>("RedoStep1")->trigger();
    EXPECT_EQ(Plan().X, 3.0);

    typeWithoutLeaving("PlanYEdit", QStringLiteral("4"));
    m_dialogs.SaveDesign = m_directory.filePath(QStringLiteral("hall.ferrano"));
    Control<QAction>("Save1")->trigger();
    EXPECT_EQ(Plan().Y, 4.0);
    EXPECT_FALSE(m_form->isWindowModified());
    EXPECT_TRUE(Messages().empty());
}

// Picking points for a calibration ends with the plan it was for.
TEST_F(FloorPlanWindowTest, ThePlanGoneEndsItsCalibration)
{
    FieldMapWindow* map = OpenMap();
    LoadPlan(WritePicture("room.png"));
    const auto expectStopped = [this](const char* how) {
        EXPECT_FALSE(Canvas()->IsPicking()) << how;
        EXPECT_TRUE(Prompt().isEmpty()) << how;
    };
    StartCalibration();
    QTest::mouseClick(InMap<QPushButton>("RemovePlan1"), Qt::LeftButton);
    expectStopped("removed");
    Press(QKeySequence::Undo);
    StartCalibration();
    ClickMap({120, 150});
    Press(QKeySequence::Undo); // the load's
    expectStopped("load undone");
    EXPECT_FALSE(Plan().IsShown());
    Press(QKeySequence::Redo);
    StartCalibration();
    map->close();
    expectStopped("window closed");
    EXPECT_EQ(m_dialogs.DistancesAsked, 0);
}

// A plan's picture that can no longer be read (changed on disk) is
// reported when the map comes to show it, and the map shows no plan.
TEST_F(FloorPlanWindowTest, AnUnreadablePictureIsReportedWhenShown)
{
    OpenMap();
    const QString first = WritePicture("first.png");
    LoadPlan(first);
    LoadPlan(WritePicture("second.png", {300, 300}));
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("scribbled over");
    file.close();
    Press(QKeySequence::Undo);
    EXPECT_EQ(QString::fromStdString(Plan().Path), first);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Type, Message::Kind::Error);
    EXPECT_TRUE(Messages()[0].Text.contains(QStringLiteral("first.png")));
    EXPECT_FALSE(InMap<QPushButton>("CalibratePlan1")->isEnabled());
}

// The calibration dialog says how far apart the points picked lie in the
// picture's own units, beside the metres it asks for; the panel then shows
// the calibrated corner at its fields' precision, not to 15 digits.
TEST_F(FloorPlanWindowTest, TheCalibrationNamesTheDistancePickedAndThePanelRoundsIt)
{
    OpenMap();
    LoadPlan(WritePicture("room.png"));
    const FloorPlan loaded = Plan();
    StartCalibration();
    const QPoint first(113, 151), second(327, 209);
    const WorldPoint a = Canvas()->View().ToWorld(QPointF(first)), b = Canvas()->View().ToWorld(QPointF(second));
    ClickMap(first);
    m_dialogs.Distance = 4.321;
    ClickMap(second);
    const PlanPoint ua = WorldToPlan(loaded, {a.X, a.Y}), ub = WorldToPlan(loaded, {b.X, b.Y});
    const QString units = QString::number(std::hypot(ub.X - ua.X, ub.Y - ua.Y), 'f', 1);
    EXPECT_EQ(m_dialogs.DistanceTextsOffered.Picked,
              QStringLiteral("Picked on the plan: %1\u00a0picture units (pixels or SVG units).").arg(units));
    const FloorPlan calibrated = Plan();
    ASSERT_NE(calibrated, loaded);
    for (const auto& [field, value] : {std::pair{"PlanXEdit", calibrated.X}, std::pair{"PlanYEdit", calibrated.Y}}) {
        const QString text = PanelText(field);
        EXPECT_EQ(text, QString::number(std::round(value * 100.0) / 100.0, 'g', 15)) << field;
        EXPECT_LE(text.size() - text.indexOf(u'.') - 1, 2) << text.toStdString();
    }
    // Left untouched, a rounded field keeps the model's exact value.
    TypeInPanel("PlanRotationEdit", QStringLiteral("0"));
    EXPECT_EQ(Plan().X, calibrated.X);
}

// Place plan point: one click on the plan, the co-ordinates typed, and the
// point picked lies there, as one step.
TEST_F(FloorPlanWindowTest, APickedPointOfThePlanIsPlacedAtTheCoordinatesTyped)
{
    OpenMap();
    auto* place = InMap<QAction>("PlacePlanPoint1");
    EXPECT_FALSE(place->isEnabled());
    LoadPlan(WritePicture("room.png"));
    const FloorPlan loaded = Plan();
    ASSERT_TRUE(place->isEnabled());
    EXPECT_EQ(place->text(), QStringLiteral("Place plan p&oint..."));

    const QPoint corner(131, 167);
    m_dialogs.Point = QPointF(0.0, 0.0);
    place->trigger();
    EXPECT_EQ(Prompt(), QStringLiteral("Click the point of the floor plan to place; Escape cancels."));
    // Where the click lands, taken before the view may follow the moved plan.
    const WorldPoint clicked = Canvas()->View().ToWorld(QPointF(corner));
    ClickMap(corner);
    EXPECT_TRUE(Prompt().isEmpty());
    EXPECT_EQ(m_dialogs.PointsAsked, 1);
    EXPECT_EQ(m_dialogs.PointTextsOffered.Title, QStringLiteral("Place floor plan point"));
    const PlanPoint picked = WorldToPlan(loaded, {clicked.X, clicked.Y});
    const PlanPoint now = PlanToWorld(Plan(), picked);
    EXPECT_NEAR(now.X, 0.0, 1e-9);
    EXPECT_NEAR(now.Y, 0.0, 1e-9);
    EXPECT_EQ(Plan().MetresPerUnit, loaded.MetresPerUnit);
    EXPECT_EQ(UndoText(), QStringLiteral("&Undo move floor plan"));
    EXPECT_TRUE(Messages().empty());
    Press(QKeySequence::Undo);
    EXPECT_EQ(Plan(), loaded);

    // Escape picks nothing; a place that would carry the corner out of range
    // is refused with the range, and nothing changes.
    place->trigger();
    QTest::keyClick(Canvas(), Qt::Key_Escape);
    EXPECT_TRUE(Prompt().isEmpty());
    EXPECT_EQ(m_dialogs.PointsAsked, 1);
    m_dialogs.Point = QPointF(-999.99, 0.0);
    place->trigger();
    ClickMap({400, 167}); // well right of the plan's corner
    EXPECT_EQ(m_dialogs.PointsAsked, 2);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Text, QStringLiteral("The floor plan was not moved: its top-left corner would lie beyond "
                                                 "-1000 to 1000\u00a0m. Pick another point or other co-ordinates."));
    EXPECT_EQ(Plan(), loaded);
}

// The real point dialog starts at 0, 0, lets OK take only two numbers and
// gives back what was typed.
TEST_F(FloorPlanWindowTest, ThePointDialogTakesTwoNumbers)
{
    MainWindow& form = Open();
    PlatformDialogs real;
    WhenModal([](QWidget* dialog) {
        auto* x = FindInWindow<QLineEdit>(dialog, "PointXEdit");
        auto* y = FindInWindow<QLineEdit>(dialog, "PointYEdit");
        auto* ok = FindInWindow<QDialogButtonBox>(dialog, "PointButtons")->button(QDialogButtonBox::Ok);
        EXPECT_EQ(x->text(), QStringLiteral("0"));
        EXPECT_EQ(y->text(), QStringLiteral("0"));
        EXPECT_TRUE(x->hasFocus());
        QTest::keyClicks(x, QStringLiteral("west"));
        EXPECT_FALSE(ok->isEnabled());
        QTest::keyClick(x, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(x, QStringLiteral("-3.5"));
        EXPECT_TRUE(ok->isEnabled());
        QTest::keyClick(x, Qt::Key_Tab);
        QTest::keyClick(y, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(y, QStringLiteral("12"));
        QTest::keyClick(y, Qt::Key_Return);
    });
    const std::optional<QPointF> point = real.AskPoint(&form, {"Place!", "Where:", "&X:", "&Y:", "m", "&Ok!", "Stop!"});
    ASSERT_TRUE(point);
    EXPECT_EQ(*point, QPointF(-3.5, 12.0));
}

// The listening area set to the loops' extent or to the plan's, each one
// step, the main window's fields following.
TEST_F(FloorPlanWindowTest, TheListeningAreaIsSetToTheLoopsOrThePlan)
{
    OpenMap();
    auto* toLoops = InMap<QAction>("AreaToLoops1");
    auto* toPlan = InMap<QAction>("AreaToPlan1");
    EXPECT_FALSE(toPlan->isEnabled());
    // The default area is the default loop's: a narrower one to set anew.
    QApplication::setActiveWindow(m_form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    Enter("Edit9", QStringLiteral("4"));
    Enter("Edit8", QStringLiteral("-2.5"));
    Activate();
    const CalcSettings before = m_form->Settings();
    ASSERT_EQ(before.FinalX, 4.0);
    ASSERT_TRUE(toLoops->isEnabled());
    toLoops->trigger();
    const std::optional<AreaCorners> loops = AreaAroundLoops(before);
    ASSERT_TRUE(loops);
    const CalcSettings& after = m_form->Settings();
    EXPECT_EQ((AreaCorners{after.StartX, after.StartY, after.FinalX, after.FinalY}), *loops);
    EXPECT_EQ(Text("Edit7"), QString::number(loops->StartX));
    EXPECT_EQ(Text("Edit10"), QString::number(loops->FinalY));
    EXPECT_EQ(UndoText(), QStringLiteral("&Undo fit listening area to loops"));
    Press(QKeySequence::Undo);
    EXPECT_EQ(m_form->Settings(), before);

    LoadPlan(WritePicture("room.png", {400, 200}));
    ASSERT_TRUE(toPlan->isEnabled());
    toPlan->trigger();
    const FloorPlan& plan = Plan();
    const CalcSettings& area = m_form->Settings();
    EXPECT_NEAR(std::min(area.StartX, area.FinalX), plan.X, 0.01);
    EXPECT_NEAR(std::max(area.StartX, area.FinalX), plan.X + 400.0 * plan.MetresPerUnit, 0.01);
    EXPECT_NEAR(std::max(area.StartY, area.FinalY), plan.Y, 0.01);
    EXPECT_NEAR(std::min(area.StartY, area.FinalY), plan.Y - 200.0 * plan.MetresPerUnit, 0.01);
    EXPECT_EQ(UndoText(), QStringLiteral("&Undo fit listening area to floor plan"));
    EXPECT_TRUE(Messages().empty());
}

// The real distance dialog takes only a length above 0 and says so.
TEST_F(FloorPlanWindowTest, TheDistanceDialogTakesOnlyALength)
{
    MainWindow& form = Open();
    PlatformDialogs real;
    WhenModal([](QWidget* dialog) {
        auto* field = FindInWindow<QLineEdit>(dialog, "DistanceEdit");
        auto* note = FindInWindow<QLabel>(dialog, "DistanceNote");
        auto* ok = FindInWindow<QDialogButtonBox>(dialog, "DistanceButtons")->button(QDialogButtonBox::Ok);
        for (const char* refused : {"0", "-2", "two", "1e999"}) {
            field->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, QString::fromLatin1(refused));
            QTest::mouseClick(ok, Qt::LeftButton);
            EXPECT_TRUE(dialog->isVisible()) << refused;
            EXPECT_TRUE(note->isVisibleTo(dialog)) << refused;
            EXPECT_EQ(note->text(), QStringLiteral("Too short!"));
        }
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("2.5"));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    const std::optional<double> metres = real.AskDistance(&form,
                                                          {"Distance!", "&Metres:", "Too short!", "&Ok!", "Stop!"});
    EXPECT_EQ(metres, 2.5);
}

// Chooses the item of that name from window's menu bar with the mouse.
void ChooseFromMenu(QMainWindow* window, const char* name)
{
    auto* item = FindInWindow<QAction>(window, name);
    ASSERT_NE(item, nullptr);
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        if (!menu->actions().contains(item)) continue;
        QMenuBar* bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(menu->isVisible()) << name;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
        return;
    }
    ADD_FAILURE() << name << " is in no menu of the menu bar";
}

// A field still being typed in whose text is refused stops every export and
// print, of its own window or another: the refusal is said once and no file
// is asked for or written, so that no output holds a value other than the
// one typed. The electrics and plan fields show their last value again; the
// main window's keep the text, as when one of its own commands stops there.
TEST_F(FloorPlanWindowTest, AnExportOrPrintStopsAtAFieldWhoseTypedTextIsRefused)
{
    FieldMapWindow* map = OpenMap();
    ASSERT_NE(map, nullptr);
    LoadPlan(WritePicture("room.png"));
    ASSERT_TRUE(Plan().IsShown());
    InMap<QAction>("LoopElectrics1")->trigger();
    ElectricsWindow* electrics = m_form->ElectricsForm();
    ASSERT_NE(electrics, nullptr);
    electrics->move(map->x(), map->frameGeometry().bottom() + 20);
    const QString exported = m_directory.filePath(QStringLiteral("export"));
    const QString printed = m_directory.filePath(QStringLiteral("printed.pdf"));
    m_dialogs.ExportFile = exported;
    m_dialogs.PrintFile = printed;
    const CalcSettings before = m_form->Settings();

    struct Field {
        const char* Name;
        QMainWindow* Window;
        const char* Typed;
        const char* Message;
        bool KeepsTyped; // the field still shows what was typed
    };
    const Field fields[] = {
        {"CrossSectionEdit1", electrics, "0.05", "The value must be from 0.1 to 100; the field keeps its last value.",
         false},
        {"PlanXEdit", map, "5000", "The value must be from -1000 to 1000; the field keeps its last value.", false},
        {"Edit2", m_form.get(), "-.", "'-.' is not a valid floating point value", true},
    };
    struct Output {
        const char* Name;
        QMainWindow* Window;
        const char* Item;
    };
    const Output outputs[] = {
        {"electrics PDF", electrics, "ExportPdf1"},
        {"electrics print", electrics, "Print1"},
        {"map PDF", map, "ExportPdf1"},
        {"map PNG", map, "ExportPng1"},
        {"map print", map, "Print1"},
    };
    for (const Field& field : fields) {
        for (const Output& output : outputs) {
            SCOPED_TRACE(std::string(field.Name) + " before the " + output.Name);
            Messages().clear();
            m_dialogs.Suggested.clear();
            m_dialogs.PrintedTitle.clear();
            QLineEdit* edit = FindInWindow<QLineEdit>(field.Window, field.Name);
            const QString last = edit->text();
            QApplication::setActiveWindow(field.Window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(field.Window));
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, QString::fromLatin1(field.Typed));
            QApplication::setActiveWindow(output.Window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(output.Window));
            ChooseFromMenu(output.Window, output.Item);

            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_EQ(Messages().front().Text, QString::fromLatin1(field.Message));
            EXPECT_EQ(edit->text(), field.KeepsTyped ? QString::fromLatin1(field.Typed) : last);
            EXPECT_TRUE(m_dialogs.Suggested.empty());      // no export dialog
            EXPECT_TRUE(m_dialogs.PrintedTitle.isEmpty()); // no print dialog
            EXPECT_FALSE(QFile::exists(exported + QStringLiteral(".pdf")));
            EXPECT_FALSE(QFile::exists(exported + QStringLiteral(".png")));
            EXPECT_FALSE(QFile::exists(printed));
            EXPECT_EQ(m_form->Settings(), before);
        }
    }
}

} // namespace
} // namespace ferrano::test
