// Where the picture's texts go: every text of an exported page in a box of
// its own, wholly inside the page, wide and tall enough for the text, and
// apart from every other box, at every allowed size and shape; and the
// labels on the map inside the picture, clear of the wires and of the
// scale bar, and apart.

#include "map/MapExport.h"
#include "map/MapPicture.h"
#include "map/MapReading.h"

#include "lang/IniFile.h"
#include "lang/LanguageFile.h"
#include "map/InterfaceFont.h"

#include <QFontMetricsF>
#include <QLineF>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace ferrano {
namespace {

LanguageTexts Shipped(const std::string& fileName)
{
    return ReadLanguage(IniFile::Load(std::filesystem::path(FERRANO_LANGUAGES_DIR) / fileName)).Texts;
}

// Two loops, one beside the other, sharing a wire: the densest legend and
// labels, with every figure.
CalcSettings TwoLoopModel()
{
    CalcSettings settings;
    SetDefaults(settings, "2026-12-01");
    settings.TwoLoops = true;
    settings.ReservedFor = "Main hall, Riverside Community Centre";
    LoopSettings& second = settings.Loops[1];
    for (AngularPoint& point : second.AngularPoints) point.X += 10.0;
    settings.FinalX = 20.0;
    return settings;
}

struct NamedBox {
    std::string Name;
    QRectF Box;
};

// Every box of a page, and for each text whether it fits its box.
std::vector<NamedBox> CheckTexts(const MapPageDrawing& drawing, std::vector<std::string>& cutTexts)
{
    std::vector<NamedBox> boxes;
    const MapPageLayout& page = drawing.Page;
    QFont bold = page.Font;
    bold.setBold(true);
    const auto text = [&](const std::string& kind, const TextBox& box, const QFont& font) {
        const QRectF needed = QFontMetricsF(font).boundingRect(box.Box, box.Flags, box.Text);
        if (!box.Box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(needed))
            cutTexts.push_back(kind + " \"" + box.Text.toStdString() + "\"");
        boxes.push_back({kind + " \"" + box.Text.toStdString() + "\"", box.Box});
    };
    text("title", page.Title, bold);
    for (const TextBox& line : page.TitleBlock) text("title block", line, page.Font);
    for (const LegendLine& entry : page.Legend) {
        text("legend", entry.Text, page.Font);
        // A heading (the band lines') has no symbol.
        if (entry.Symbol)
            boxes.push_back({"legend symbol for \"" + entry.Text.Text.toStdString() + "\"", entry.SymbolBox});
    }
    for (const TextBox& line : page.Figures) text("figure", line, page.Font);
    text("colour bar title", drawing.Bar.Title, page.Font);
    for (const TextBox& tick : drawing.Bar.Ticks) text("tick", tick, page.Font);
    boxes.push_back({"colour bar", drawing.Bar.Bar});
    if (drawing.Bar.Undefined) boxes.push_back({"undefined square", *drawing.Bar.Undefined});
    boxes.push_back({"map", page.MapArea});
    return boxes;
}

struct PageCase {
    const char* Name;
    QSize Size;
    const char* Language;
};

class ExportedPage : public testing::TestWithParam<PageCase> {};

TEST_P(ExportedPage, ShowsEveryTextWholeAndApart)
{
    const PageCase& row = GetParam();
    const CalcSettings model = TwoLoopModel();
    const LanguageTexts texts = Shipped(row.Language);
    const std::optional<CoverageFigures> figures = MapFigures(model);
    ASSERT_TRUE(figures);
    MapOptions options;
    options.DesignName = "riverside-hall.ferrano";
    MapScene scene = BuildMapScene(model, texts.Map, NumberLocale{}, options, &*figures, InterfaceFont());
    const QRectF page(QPointF(0, 0), QSizeF(row.Size));
    scene.Font = PageFont(scene.Font, page.size());
    const MapPageDrawing drawing = LayOutMapPageDrawing(page, DefaultWorld(model), scene, 200);

    EXPECT_TRUE(drawing.Page.Fits);
    EXPECT_GE(drawing.Page.Font.pixelSize(), 7);
    // The whole legend (undefined points only where there are some) and every figure.
    const std::size_t legend = scene.Words.Legend.size() - (HasUndefined(drawing.Field) ? 0 : 1);
    EXPECT_EQ(drawing.Page.Legend.size(), legend);
    EXPECT_EQ(drawing.Page.Figures.size(), scene.Words.Figures.size());
    EXPECT_EQ(drawing.Page.TitleBlock.size(), scene.Words.TitleBlock.size());
    EXPECT_FALSE(drawing.Bar.Ticks.empty());
    // The map keeps a useful share of the page.
    EXPECT_GE(drawing.Page.MapArea.width(), 40.0);
    EXPECT_GE(drawing.Page.MapArea.height(), 40.0);

    std::vector<std::string> cut;
    const std::vector<NamedBox> boxes = CheckTexts(drawing, cut);
    for (const std::string& text : cut) ADD_FAILURE() << "cut: " << text;
    for (const NamedBox& box : boxes) EXPECT_TRUE(page.contains(box.Box)) << "outside the page: " << box.Name;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const QRectF overlap = boxes[i].Box.intersected(boxes[j].Box);
            EXPECT_FALSE(overlap.width() > 0.01 && overlap.height() > 0.01)
                << boxes[i].Name << " overlaps " << boxes[j].Name;
        }
}

INSTANTIATE_TEST_SUITE_P(
    MapLayout, ExportedPage,
    testing::Values(PageCase{"Smallest", {SmallestExportSide, SmallestExportSide}, "English.lng"},
                    PageCase{"SmallestInGerman", {SmallestExportSide, SmallestExportSide}, "Deutsch.lng"},
                    PageCase{"SmallLandscape", {400, 300}, "English.lng"},
                    PageCase{"SmallLandscapeInDutch", {400, 300}, "Nederlands.lng"},
                    PageCase{"Default", DefaultExportSize, "English.lng"},
                    PageCase{"DefaultInGerman", DefaultExportSize, "Deutsch.lng"},
                    PageCase{"WidestStrip", {LargestExportSide, SmallestExportSide}, "English.lng"},
                    PageCase{"WidestStripInDutch", {LargestExportSide, SmallestExportSide}, "Nederlands.lng"},
                    PageCase{"TallestStrip", {SmallestExportSide, LargestExportSide}, "Deutsch.lng"},
                    PageCase{"Largest", {LargestExportSide, LargestExportSide}, "English.lng"},
                    // An A4 landscape page at 300 dpi, as the PDF export and a print lay it out.
                    PageCase{"PrintedPage", {3366, 2197}, "Nederlands.lng"}),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.Name); });

// Loop 2 a copy of loop 1, every wire shared, at measure height 0 and in
// dB: the band lines' labels and both loops' numbers would all pile up.
TEST(MapLayout, LabelsStayInsideThePictureClearOfWiresAndApart)
{
    CalcSettings model;
    SetDefaults(model, "");
    model.Loops[0].MeasureHeight = 0.0;
    CopyLoop1(model);
    model.TwoLoops = true;
    MapOptions options;
    options.Mode = MapMode::Decibels;
    const MapScene scene = BuildMapScene(model, Shipped("English.lng").Map, NumberLocale{}, options, nullptr,
                                         InterfaceFont());
    // The view cuts the loop at its left: labels there would run off the edge.
    const WorldRect world{2.0, -2.0, 14.0, 14.0};
    const MapView view(world, QRectF(10, 10, 300, 400));
    const MapField field = ComputeMapField(model, view.Visible(), QSize(150, 200), MapMode::Decibels);
    ASSERT_EQ(field.Problem, MapProblem::None);
    const std::vector<MapLabel> labels = LayOutMapLabels(view, field, scene);

    const double halo = std::max(1.0, QFontMetricsF(scene.Font).height() / 9.0) * 1.6 * 1.3;
    std::vector<QLineF> wires;
    const auto& points = model.Loops[0].AngularPoints;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        wires.emplace_back(view.ToPixel({points[i].X, points[i].Y}), view.ToPixel({points[i + 1].X, points[i + 1].Y}));
    const std::optional<ScaleBarLayout> scaleBar = LayOutScaleBar(view, scene.Font, scene.Words.ScaleUnit,
                                                                  scene.Words.Locale);
    ASSERT_TRUE(scaleBar);
    int inverted = 0, bandLabels = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const MapLabel& label = labels[i];
        const std::string name = label.Label.Text.toStdString();
        EXPECT_TRUE(view.Pixels().contains(label.Label.Box)) << name;
        EXPECT_FALSE(label.Label.Box.intersects(scaleBar->Panel)) << name << " on the scale bar";
        const QRectF needed =
            QFontMetricsF(scene.Font).boundingRect(label.Label.Box, label.Label.Flags, label.Label.Text);
        EXPECT_TRUE(label.Label.Box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(needed)) << name;
        const QRectF guarded = label.Label.Box.adjusted(-halo, -halo, halo, halo);
        for (const QLineF& wire : wires) {
            bool crosses = guarded.contains(wire.p1()) || guarded.contains(wire.p2());
            for (const QLineF& side :
                 {QLineF(guarded.topLeft(), guarded.topRight()), QLineF(guarded.topRight(), guarded.bottomRight()),
                  QLineF(guarded.bottomRight(), guarded.bottomLeft()), QLineF(guarded.bottomLeft(), guarded.topLeft())})
                crosses = crosses || wire.intersects(side, nullptr) == QLineF::BoundedIntersection;
            EXPECT_FALSE(crosses) << name << " on a wire";
        }
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(label.Label.Box.intersects(labels[j].Label.Box))
                << name << " on " << labels[j].Label.Text.toStdString();
        if (label.Inverted) ++inverted;
        if (label.Label.Text.contains(u'd')) ++bandLabels;
    }
    // Loop 2's numbers are there, drawn apart from loop 1's; some band lines keep a label.
    EXPECT_GE(inverted, 2);
    EXPECT_GE(labels.size() - static_cast<std::size_t>(inverted), 2u);
    EXPECT_GE(bandLabels, 1);
}

// Loop 1's first corner in the bottom left of the map, where the scale bar
// stands: its number goes elsewhere rather than onto the bar.
TEST(MapLayout, LabelsMakeWayForTheScaleBar)
{
    CalcSettings model;
    SetDefaults(model, "");
    const MapScene scene = BuildMapScene(model, Shipped("English.lng").Map, NumberLocale{}, {}, nullptr,
                                         InterfaceFont());
    const MapView view({-1.0, -1.0, 11.0, 13.0}, QRectF(0, 0, 240, 280));
    const MapField field = ComputeMapField(model, view.Visible(), QSize(120, 140), MapMode::Magnitude);
    ASSERT_EQ(field.Problem, MapProblem::None);
    const std::optional<ScaleBarLayout> scaleBar = LayOutScaleBar(view, scene.Font, scene.Words.ScaleUnit,
                                                                  scene.Words.Locale);
    ASSERT_TRUE(scaleBar);
    ASSERT_TRUE(scaleBar->Panel.adjusted(-30, -30, 30, 30).contains(view.ToPixel({0.0, 0.0})));
    const std::vector<MapLabel> labels = LayOutMapLabels(view, field, scene);
    for (const MapLabel& label : labels)
        EXPECT_FALSE(label.Label.Box.intersects(scaleBar->Panel)) << label.Label.Text.toStdString();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const MapLabel& label) {
        return label.Label.Text == QStringLiteral("1");
    }));
}

} // namespace
} // namespace ferrano
