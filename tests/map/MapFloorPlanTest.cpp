// The floor plan on the drawn map: multiplied into the field's colours, so
// that its lines darken them and its white paper leaves them, in the window,
// in exports and on devices that cannot multiply.

#include "lang/LanguageFile.h"
#include "map/MapExport.h"
#include "map/MapPicture.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ferrano {
namespace {

MapTexts EnglishTexts()
{
    MapTexts texts;
    for (const MapTextKey& key : MapTextKeys()) texts.*key.Target = std::string(key.Default);
    return texts;
}

// The default 10 x 12 m loop with a plan of white paper over 0 to 10 m
// both ways and a black wall along X = 5 m.
struct PlannedMap {
    PlannedMap()
    {
        SetDefaults(Model, "");
        QImage paper(100, 100, QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter(&paper).fillRect(QRect(45, 0, 10, 100), Qt::black);
        const QString path = Folder.filePath(QStringLiteral("plan.png"));
        EXPECT_TRUE(paper.save(path, "PNG"));
        Model.Plan.Path = path.toStdString();
        Model.Plan.MetresPerUnit = 0.1;
        Model.Plan.X = 0.0;
        Model.Plan.Y = 10.0;
        Picture = std::get<std::shared_ptr<const FloorPlanPicture>>(LoadFloorPlanPicture(path));
    }

    MapScene Scene(bool withPlan) const
    {
        MapScene scene = BuildMapScene(Model, EnglishTexts(), NumberLocale{}, {}, nullptr, QFont());
        if (withPlan) scene.Plan = Picture;
        return scene;
    }

    QTemporaryDir Folder;
    CalcSettings Model;
    std::shared_ptr<const FloorPlanPicture> Picture;
};

// How much darker b is than a, in grey levels.
int Darkening(QRgb a, QRgb b)
{
    return qGray(a) - qGray(b);
}

int LargestDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

TEST(MapFloorPlan, AnExportShowsThePlansLinesAndKeepsTheColoursOnItsPaper)
{
    const PlannedMap map;
    const QSize size(640, 480);
    const WorldRect world = DefaultWorld(map.Model);
    const QImage without = QImage::fromData(MapPng(size, world, map.Scene(false)), "PNG");
    const QImage with = QImage::fromData(MapPng(size, world, map.Scene(true)), "PNG");
    ASSERT_EQ(with.size(), size);

    // Where the export draws the map.
    MapScene sized = map.Scene(true);
    sized.Font = PageFont(sized.Font, QSizeF(size));
    const MapView view(world, LayOutMapPageDrawing(QRectF(QPointF(0, 0), QSizeF(size)), world, sized).Page.MapArea);
    const auto pixel = [&](double x, double y) { return view.ToPixel({x, y}).toPoint(); };
    for (const double y : {1.7, 3.3, 8.7}) { // clear of the measure point at (5, 6)
        const QPoint wall = pixel(5.0, y), paper = pixel(2.5, y), beyond = pixel(5.0, 11.0);
        EXPECT_GE(Darkening(without.pixel(wall), with.pixel(wall)), 40) << y;
        EXPECT_LE(LargestDifference(without.pixel(paper), with.pixel(paper)), 2) << y;
        EXPECT_EQ(without.pixel(beyond), with.pixel(beyond)) << y;
    }

    // Without a picture, or with the plan not shown, nothing changes.
    MapScene noPath = map.Scene(true);
    noPath.Settings.Plan.Path.clear();
    EXPECT_EQ(QImage::fromData(MapPng(size, world, noPath), "PNG"), without);
}

// A device other than the raster one (a PDF, a printer; a recorded picture
// here) is given the field and the plan composed beforehand, since the PDF
// writer ignores the multiplying: what it shows is what the window shows.
TEST(MapFloorPlan, ADeviceThatCannotMultiplyShowsThePlanAlike)
{
    const PlannedMap map;
    const WorldRect world = DefaultWorld(map.Model);
    const MapView view(world, QRectF(0, 0, 320, 240));
    const MapField field = ComputeMapField(map.Model, world, QSize(160, 120), MapMode::Magnitude);
    const MapScene scene = map.Scene(true);

    QImage direct(320, 240, QImage::Format_RGB32);
    direct.fill(Qt::white);
    {
        QPainter painter(&direct);
        PaintMap(painter, view, field, scene);
    }
    QPicture recorded;
    {
        QPainter painter(&recorded);
        PaintMap(painter, view, field, scene);
    }
    QImage replayed(320, 240, QImage::Format_RGB32);
    replayed.fill(Qt::white);
    {
        QPainter painter(&replayed);
        recorded.play(&painter);
    }
    for (const double y : {3.3, 8.7}) {
        for (const double x : {5.0, 2.5}) {
            const QPoint at = view.ToPixel({x, y}).toPoint();
            EXPECT_LE(LargestDifference(direct.pixel(at), replayed.pixel(at)), 3) << x << ", " << y;
        }
    }
}

// Outside the loop the colours are dark, and black lines multiplied into
// them would vanish: there the plan's lines are drawn light instead, while
// its paper still leaves the colours as they are.
TEST(MapFloorPlan, ThePlansLinesStayLegibleOnDarkColours)
{
    PlannedMap map;
    map.Model.Plan.X = 16.0; // the wall at X = 21 m, well outside the 10 m wide loop
    const WorldRect world{-2.0, -4.0, 30.0, 16.0};
    const MapView view(world, QRectF(0, 0, 640, 400));
    const MapField field = ComputeMapField(map.Model, world, QSize(320, 200), MapMode::Magnitude);
    const auto paint = [&](bool withPlan) {
        QImage picture(640, 400, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        PaintMap(painter, view, field, map.Scene(withPlan));
        return picture;
    };
    const QImage without = paint(false), with = paint(true);
    for (const double y : {1.5, 4.5, 8.5}) {
        const QPoint wall = view.ToPixel({21.0, y}).toPoint(), paper = view.ToPixel({18.0, y}).toPoint();
        ASSERT_LT(qGray(without.pixel(wall)), 80) << "the field is dark there, at y = " << y;
        EXPECT_GE(qGray(with.pixel(wall)) - qGray(without.pixel(wall)), 60) << y;
        EXPECT_LE(LargestDifference(without.pixel(paper), with.pixel(paper)), 2) << y;
    }
}

} // namespace
} // namespace ferrano
