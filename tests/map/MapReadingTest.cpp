// Reading the map as a plan: the scale bar's round length and place at
// every zoom, in the window and on an exported page; the grid's spacing by
// zoom and its lines on whole metres; the ruler's words and its label
// beside the line.

#include "map/MapReading.h"

#include "lang/LanguageFile.h"
#include "map/MapExport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace ferrano {
namespace {

MapReadingTexts EnglishReading()
{
    MapReadingTexts texts;
    for (const MapReadingTextKey& key : MapReadingTextKeys()) texts.*key.Target = std::string(key.Default);
    return texts;
}

// A view of pixels at pixelsPerMetre, its world starting at the origin.
MapView ViewAt(const QRectF& pixels, double pixelsPerMetre)
{
    return MapView({0.0, 0.0, pixels.width() / pixelsPerMetre, pixels.height() / pixelsPerMetre}, pixels);
}

TEST(MapReading, RoundScaleLengthIsTheNearestOneTwoOrFiveByRatio)
{
    const struct {
        double Metres, Round;
    } rows[] = {
        {1.0, 1.0},  {1.4, 1.0},      {1.5, 2.0},   {3.1, 2.0},   {3.2, 5.0},   {7.0, 5.0},
        {7.1, 10.0}, {0.0012, 0.001}, {0.07, 0.05}, {4.3e5, 5e5}, {2e-7, 2e-7},
    };
    for (const auto& row : rows) {
        const std::optional<double> round = RoundScaleLength(row.Metres);
        ASSERT_TRUE(round) << row.Metres;
        EXPECT_DOUBLE_EQ(*round, row.Round) << row.Metres;
    }
    EXPECT_FALSE(RoundScaleLength(0.0));
    EXPECT_FALSE(RoundScaleLength(-2.0));
    EXPECT_FALSE(RoundScaleLength(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(RoundScaleLength(std::numeric_limits<double>::infinity()));
    // At the top of the range a round length above the largest double is not taken.
    const std::optional<double> largest = RoundScaleLength(std::numeric_limits<double>::max());
    ASSERT_TRUE(largest);
    EXPECT_TRUE(std::isfinite(*largest));
}

TEST(MapReading, ScaleBarIsRoundAboutAFifthOfTheMapAndInsideIt)
{
    const struct {
        const char* Name;
        QRectF Pixels;
        double PixelsPerMetre;
        const char* Label;
    } rows[] = {
        {"RoomInTheWindow", {0, 0, 600, 450}, 30.0, "5\u00a0m"},
        {"JustBelowTheMiddleOfTwoAndFive", {0, 0, 600, 450}, 120.0 / 3.1, "2\u00a0m"},
        {"JustAboveIt", {0, 0, 600, 450}, 120.0 / 3.2, "5\u00a0m"},
        {"ZoomedFarIn", {0, 0, 600, 450}, 1e5, "0.001\u00a0m"},
        {"ZoomedFarOut", {0, 0, 600, 450}, 1e-3, "100000\u00a0m"},
        {"SmallestExport", {4, 60, 300, 240}, 12.0, "5\u00a0m"},
        {"PrintedPage", {40, 200, 3224, 1800}, 150.0, "5\u00a0m"},
        {"NarrowStrip", {0, 0, 320, 1200}, 500.0, "0.1\u00a0m"},
    };
    QFont font;
    font.setPixelSize(14);
    for (const auto& row : rows) {
        const MapView view = ViewAt(row.Pixels, row.PixelsPerMetre);
        const std::optional<ScaleBarLayout> bar = LayOutScaleBar(view, font, QStringLiteral("m"), NumberLocale{});
        ASSERT_TRUE(bar) << row.Name;
        const double exponent = std::floor(std::log10(bar->Metres) + 1e-9);
        const double mantissa = bar->Metres / std::pow(10.0, exponent);
        EXPECT_TRUE(std::fabs(mantissa - 1.0) < 1e-9 || std::fabs(mantissa - 2.0) < 1e-9
                    || std::fabs(mantissa - 5.0) < 1e-9)
            << row.Name << ": " << bar->Metres;
        EXPECT_NEAR(bar->Bar.width(), bar->Metres * row.PixelsPerMetre, 1e-6) << row.Name;
        EXPECT_GE(bar->Bar.width(), row.Pixels.width() / 8.0) << row.Name;
        EXPECT_LE(bar->Bar.width(), row.Pixels.width() / 3.0) << row.Name;
        EXPECT_EQ(bar->Label.Text.toStdString(), row.Label) << row.Name;
        // Bottom left, whole inside the map, the label above the bar.
        EXPECT_TRUE(row.Pixels.contains(bar->Panel)) << row.Name;
        EXPECT_TRUE(bar->Panel.contains(bar->Bar) && bar->Panel.contains(bar->Label.Box)) << row.Name;
        EXPECT_LE(bar->Label.Box.bottom(), bar->Bar.top()) << row.Name;
        EXPECT_LT(bar->Panel.left() - row.Pixels.left(), row.Pixels.width() * 0.1) << row.Name;
        EXPECT_LT(row.Pixels.bottom() - bar->Panel.bottom(), row.Pixels.height() * 0.1) << row.Name;
    }
}

TEST(MapReading, ScaleBarSpeaksTheLocaleAndNeedsRoom)
{
    QFont font;
    font.setPixelSize(14);
    const MapView view = ViewAt({0, 0, 600, 450}, 240.0);
    const std::optional<ScaleBarLayout> bar = LayOutScaleBar(view, font, QStringLiteral("m"), NumberLocale{",", "."});
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->Label.Text.toStdString(), "0,5\u00a0m");
    // A picture lower than the bar with its label has none, nor a view that shows nothing.
    EXPECT_FALSE(LayOutScaleBar(ViewAt({0, 0, 600, 20}, 30.0), font, QStringLiteral("m"), NumberLocale{}));
    EXPECT_FALSE(LayOutScaleBar(MapView(), font, QStringLiteral("m"), NumberLocale{}));
}

// The exported page carries the bar where the window's drawing puts it: in
// its map's bottom left, its first half dark and its second light.
TEST(MapReading, ExportedPictureShowsTheScaleBar)
{
    CalcSettings model;
    SetDefaults(model, "");
    MapTexts texts;
    for (const MapTextKey& key : MapTextKeys()) texts.*key.Target = std::string(key.Default);
    texts.Reading = EnglishReading();
    const MapScene scene = BuildMapScene(model, texts, NumberLocale{}, {}, nullptr, QFont());
    const QSize size(800, 600);
    const QImage image = QImage::fromData(MapPng(size, DefaultWorld(model), scene), "PNG");
    ASSERT_FALSE(image.isNull());

    MapScene sized = scene;
    sized.Font = PageFont(scene.Font, QSizeF(size));
    const MapPageDrawing drawing = LayOutMapPageDrawing(QRectF(QPointF(0, 0), QSizeF(size)), DefaultWorld(model),
                                                        sized);
    const std::optional<ScaleBarLayout> bar = LayOutScaleBar(MapView(DefaultWorld(model), drawing.Page.MapArea),
                                                             drawing.Page.Font, QStringLiteral("m"), NumberLocale{});
    ASSERT_TRUE(bar);
    const QRectF& b = bar->Bar;
    const QPoint dark(static_cast<int>(b.left() + b.width() * 0.25), static_cast<int>(b.center().y()));
    const QPoint light(static_cast<int>(b.left() + b.width() * 0.75), static_cast<int>(b.center().y()));
    EXPECT_LT(qGray(image.pixel(dark)), 60);
    EXPECT_GT(qGray(image.pixel(light)), 200);
}

TEST(MapReading, GridSpacingFollowsTheZoom)
{
    const struct {
        double PixelsPerMetre, Gap;
        double Step;
        int StrongEvery;
    } rows[] = {
        {30.0, 6.0, 1.0, 5}, // a room in the window: every metre, every fifth stronger
        {6.0, 6.0, 1.0, 5},  // metres just far enough apart
        {5.9, 6.0, 5.0, 0},  // metres too close: every 5 m, all light
        {1.2, 6.0, 5.0, 0},  // 5 m just far enough apart
        {1.1, 6.0, 0.0, 0},  // even 5 m too close: none
        {1e-6, 6.0, 0.0, 0}, // zoomed out as far as a view goes
        {0.0, 6.0, 0.0, 0},  // no scale
        {std::numeric_limits<double>::quiet_NaN(), 6.0, 0.0, 0},
        {30.0, 0.0, 0.0, 0}, // no gap asked for
    };
    for (const auto& row : rows) {
        const GridSpacing spacing = ChooseGridSpacing(row.PixelsPerMetre, row.Gap);
        EXPECT_EQ(spacing.Step, row.Step) << row.PixelsPerMetre;
        EXPECT_EQ(spacing.StrongEvery, row.StrongEvery) << row.PixelsPerMetre;
    }
    // A printed page's type asks for more pixels between lines than a screen's.
    QFont screen, paper;
    screen.setPixelSize(14);
    paper.setPixelSize(50);
    EXPECT_GE(GridGap(screen), 6.0);
    EXPECT_GT(GridGap(paper), GridGap(screen) * 2.0);
}

// The darkest grey of a few pixels across x in row y.
int DarkestAround(const QImage& image, double x, int y)
{
    int darkest = 255;
    for (int column = static_cast<int>(std::floor(x)) - 1; column <= static_cast<int>(std::floor(x)) + 1; ++column)
        darkest = std::min(darkest, qGray(image.pixel(column, y)));
    return darkest;
}

TEST(MapReading, GridLinesLieOnWholeMetresEveryFifthStronger)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    // 25 pixels a metre, the world from -3.3 m, so no line falls on the picture's edge.
    const MapView view({-3.3, -2.2, 12.7, 9.8}, QRectF(0, 0, 400, 300));
    QFont font;
    font.setPixelSize(14);
    {
        QPainter painter(&image);
        PaintGridLines(painter, view, font);
    }
    const int row = static_cast<int>(view.ToPixel({0.0, 0.5}).y()); // between two horizontal lines
    const int white = DarkestAround(image, view.ToPixel({2.5, 0.0}).x(), row);
    const int light = DarkestAround(image, view.ToPixel({2.0, 0.0}).x(), row);
    const int strong = DarkestAround(image, view.ToPixel({5.0, 0.0}).x(), row);
    EXPECT_EQ(white, 255);
    EXPECT_LT(light, 250);
    EXPECT_LT(strong, light);
    EXPECT_EQ(DarkestAround(image, view.ToPixel({-3.0, 0.0}).x(), row), light); // negative metres too
    EXPECT_EQ(DarkestAround(image, view.ToPixel({0.0, 0.0}).x(), row), strong);
    // Horizontal lines as well, on whole metres of Y.
    const int column = static_cast<int>(view.ToPixel({0.5, 0.0}).x());
    EXPECT_EQ(qGray(image.pixel(column, static_cast<int>(view.ToPixel({0.0, 3.5}).y()))), 255);
    int darkest = 255;
    const int y = static_cast<int>(std::floor(view.ToPixel({0.0, 5.0}).y()));
    for (int r = y - 1; r <= y + 1; ++r) darkest = std::min(darkest, qGray(image.pixel(column, r)));
    EXPECT_EQ(darkest, strong);
}

TEST(MapReading, RulerWordsItsLengthAndEndsToTheCentimetre)
{
    const MapReadingTexts texts = EnglishReading();
    const Ruler ruler{{0.5, -1.2}, {3.504, 2.8}}; // 3.004 by 4.0: 5.0024 m
    EXPECT_NEAR(RulerMetres(ruler), 5.0024, 1e-4);
    EXPECT_EQ(RulerLabel(ruler, texts, NumberLocale{}), "5\u00a0m");
    EXPECT_EQ(RulerStatus(ruler, texts, NumberLocale{}),
              "Distance: 5\u00a0m   from X: 0.5\u00a0m  Y: -1.2\u00a0m   to X: 3.5\u00a0m  Y: 2.8\u00a0m");
    const Ruler short_{{1.0, 1.0}, {1.0, 1.256}};
    EXPECT_EQ(RulerLabel(short_, texts, NumberLocale{",", "."}), "0,26\u00a0m");
    EXPECT_EQ(RulerLabel({{2.0, 2.0}, {2.0, 2.0}}, texts, NumberLocale{}), "0\u00a0m");
}

TEST(MapReading, RulerLabelStaysInsideTheMapClearOfTheLine)
{
    QFont font;
    font.setPixelSize(14);
    const MapView view = ViewAt({0, 0, 400, 300}, 20.0); // 20 m by 15 m
    const struct {
        const char* Name;
        Ruler Measured;
    } rows[] = {
        {"Diagonal", {{2.0, 2.0}, {12.0, 10.0}}},          {"AlongTheTopEdge", {{1.0, 14.9}, {19.0, 14.9}}},
        {"DownTheRightEdge", {{19.9, 1.0}, {19.9, 14.0}}}, {"IntoTheTopLeftCorner", {{0.1, 14.95}, {0.2, 14.95}}},
        {"NoLength", {{10.0, 7.0}, {10.0, 7.0}}},          {"AcrossAndBeyondTheMap", {{-30.0, 2.0}, {10.0, 2.0}}},
    };
    for (const auto& row : rows) {
        const RulerLayout layout = LayOutRuler(view, row.Measured, QStringLiteral("12.34 m"), font);
        EXPECT_TRUE(view.Pixels().contains(layout.Label.Box)) << row.Name;
        EXPECT_EQ(layout.Line.p1(), view.ToPixel(row.Measured.From)) << row.Name;
        EXPECT_EQ(layout.Line.p2(), view.ToPixel(row.Measured.To)) << row.Name;
        const QRectF& box = layout.Label.Box;
        const bool covers =
            box.contains(layout.Line.center())
            || layout.Line.intersects(QLineF(box.topLeft(), box.bottomRight()), nullptr) == QLineF::BoundedIntersection
            || layout.Line.intersects(QLineF(box.topRight(), box.bottomLeft()), nullptr) == QLineF::BoundedIntersection;
        EXPECT_FALSE(covers) << row.Name;
    }
    // Beside the part in view: half way from the map's left edge to its end.
    const RulerLayout beyond = LayOutRuler(view, {{-30.0, 2.0}, {10.0, 2.0}}, QStringLiteral("40 m"), font);
    EXPECT_NEAR(beyond.Label.Box.center().x(), view.ToPixel({5.0, 0.0}).x(), 1.0);
    // A ruler wholly out of view has no label, not one stuck on an edge.
    const RulerLayout outside = LayOutRuler(view, {{-30.0, 2.0}, {-10.0, 30.0}}, QStringLiteral("34.41 m"), font);
    EXPECT_TRUE(outside.Label.Box.isEmpty());
}

} // namespace
} // namespace ferrano
