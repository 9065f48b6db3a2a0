// The electrics' plot and page: every text whole, inside and apart, in
// each language, at the window's size and on paper; the axes hold the
// curves; the PDF is one page.

#include "map/ElectricsPage.h"
#include "map/ElectricsPlot.h"

#include "ElectricsFixture.h"
#include "map/InterfaceFont.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ferrano {
namespace {

using namespace testing_electrics;

// Pairs a rectangle with a readable label, so that a failed containment or overlap check says
// which text, legend symbol or panel is at fault.
struct NamedBox {
    std::string Name;
    QRectF Box;
};

// Every box must lie inside the area, and each unordered pair is compared once. An overlap counts
// only when it is wider and taller than 0.01, so boxes that merely share an edge, or touch by
// rounding, still pass.
void ExpectWholeInsideAndApart(const std::vector<NamedBox>& boxes, const QRectF& area)
{
    for (const NamedBox& box : boxes) EXPECT_TRUE(area.contains(box.Box)) << "outside: " << box.Name;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const QRectF overlap = boxes[i].Box.intersected(boxes[j].Box);
            EXPECT_FALSE(overlap.width() > 0.01 && overlap.height() > 0.01)
                << boxes[i].Name << " overlaps " << boxes[j].Name;
        }
}

// Measures the room the text needs when laid out in its own box with its own alignment and wrap
// flags. The test fails if that room spills more than half a unit past the box on any side, which
// means the text would be cut. It returns the box, labelled by kind and text, for the overlap
// check.
NamedBox Checked(const std::string& kind, const TextBox& box, const QFont& font)
{
    const QRectF needed = QFontMetricsF(font).boundingRect(box.Box, box.Flags, box.Text);
    EXPECT_TRUE(box.Box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(needed)) << "cut: " << box.Text.toStdString();
    return {kind + " \"" + box.Text.toStdString() + "\"", box.Box};
}

// Gathers every free text, each legend text with its symbol box, and both panel frames. Each text
// is checked for cutting as it is gathered. The frames are included so that a label laid over the
// response or voltage panel counts as an overlap.
std::vector<NamedBox> PlotBoxes(const ElectricsPlotLayout& layout, const QFont& font)
{
    std::vector<NamedBox> boxes;
    for (const TextBox& text : layout.Texts) boxes.push_back(Checked("text", text, font));
    for (const PlotLegendEntry& entry : layout.Legend) {
        boxes.push_back(Checked("legend", entry.Text, font));
        boxes.push_back({"symbol of " + entry.Text.Text.toStdString(), entry.SymbolBox});
    }
    boxes.push_back({"response panel", layout.ResponseFrame});
    boxes.push_back({"voltage panel", layout.VoltageFrame});
    return boxes;
}

// One plot size, one shipped language file and one loop count. Name becomes the instance's suffix
// through the name generator passed at instantiation.
struct PlotCase {
    const char* Name;
    QSizeF Size;
    const char* Language;
    int Loops;
};

class ElectricsPlotLayoutTest : public testing::TestWithParam<PlotCase> {};

TEST_P(ElectricsPlotLayoutTest, ShowsEveryTextWholeInsideAndApart)
{
    const PlotCase& row = GetParam();
    const ElectricsFigures figures = HandMadeFigures(row.Loops);
    const ElectricsPlotContent content = BuildElectricsPlot(HandMadeCurves(figures, 8.0),
                                                            Shipped(row.Language).Electrics, NumberLocale{});
    // The area starts at (5, 7), not at the origin. A layout that placed its boxes from (0, 0)
    // instead of from the area's corner would therefore fail the containment check.
    const QRectF area(QPointF(5, 7), row.Size);
    const QFont font = InterfaceFont();
    const ElectricsPlotLayout layout = LayOutElectricsPlot(area, content, font);
    EXPECT_TRUE(layout.Fits);
    // One legend entry plus two per loop: 3 entries with one loop, 5 with two.
    EXPECT_EQ(layout.Legend.size(), 1u + 2u * static_cast<std::size_t>(row.Loops));
    // The frequency axis is labelled at least at each decade.
    const auto labelled = [&](const char* text) {
        return std::any_of(layout.Texts.begin(), layout.Texts.end(),
                           [&](const TextBox& box) { return box.Text == QString::fromLatin1(text); });
    };
    // The labels must match exactly under the default NumberLocale, so "1000" and "10000" must
    // appear without any grouping separator.
    for (const char* decade : {"100", "1000", "10000"}) EXPECT_TRUE(labelled(decade)) << decade;
    ExpectWholeInsideAndApart(PlotBoxes(layout, font), area);
}

INSTANTIATE_TEST_SUITE_P(Electrics, ElectricsPlotLayoutTest,
                         testing::Values(PlotCase{"WindowSize", {600, 350}, "English.lng", 1},
                                         PlotCase{"WindowSizeTwoLoopsInGerman", {600, 350}, "Deutsch.lng", 2},
                                         PlotCase{"SmallTwoLoopsInDutch", {420, 260}, "Nederlands.lng", 2},
                                         PlotCase{"Large", {1800, 1100}, "English.lng", 2}),
                         [](const testing::TestParamInfo<PlotCase>& info) { return std::string(info.param.Name); });

TEST(ElectricsPlot, AxesHoldTheCurvesAndTheLimit)
{
    ElectricsFigures figures = HandMadeFigures(2);
    // A steep fall (a 2 V limit against up to 9.6 V needed): -13.6 dB at 10 kHz.
    std::vector<PlotCurve> curves = HandMadeCurves(figures, 2.0);
    // Curve 2's sample 30 gets a 31 V limit, far above every other value. The voltage axis must
    // therefore stretch to this one spike: 31 V becomes the highest value, and the axis top must
    // lie between 31 and 62 V.
    curves[1].Points[30].VoltageLimitV = 31.0;
    const ElectricsPlotContent content = BuildElectricsPlot(curves, Shipped("English.lng").Electrics, NumberLocale{});
    const ElectricsPlotLayout layout = LayOutElectricsPlot(QRectF(0, 0, 600, 350), content, InterfaceFont());
    // Both start at 0, so the ranges compared always include 0 dB and 0 V, whatever the curves
    // hold.
    double lowest = 0.0, highest = 0.0;
    for (const PlotCurve& curve : curves)
        for (const ResponsePoint& point : curve.Points) {
            lowest = std::min(lowest, point.ResponseDb);
            highest = std::max({highest, point.VoltageNeededV, point.VoltageLimitV});
        }
    EXPECT_LE(layout.ResponseLowDb, lowest);
    // The response axis must reach both the lowest curve point and the tolerance band's edges. The
    // ±ToleranceDb band then shows even when every curve stays flat at 0 dB.
    EXPECT_LE(layout.ResponseLowDb, -ToleranceDb);
    EXPECT_GE(layout.ResponseHighDb, ToleranceDb);
    EXPECT_GE(layout.VoltageHighV, highest);
    EXPECT_LE(layout.VoltageHighV, highest * 2.0);
}

// A window shrunk to almost nothing: no text is drawn outside the plot.
TEST(ElectricsPlot, TooSmallDrawsNoTextOutside)
{
    const ElectricsFigures figures = HandMadeFigures(2);
    const ElectricsPlotContent content = BuildElectricsPlot(HandMadeCurves(figures, 8.0),
                                                            Shipped("English.lng").Electrics, NumberLocale{});
    // The sizes are too small both ways, too short, and too narrow. Fits must be false in each,
    // yet any text or legend text still laid out must stay within the area.
    for (const QSizeF size : {QSizeF(60, 40), QSizeF(600, 50), QSizeF(40, 600)}) {
        const QRectF area(QPointF(0, 0), size);
        const ElectricsPlotLayout layout = LayOutElectricsPlot(area, content, InterfaceFont());
        EXPECT_FALSE(layout.Fits);
        for (const TextBox& text : layout.Texts) EXPECT_TRUE(area.contains(text.Box)) << text.Text.toStdString();
        for (const PlotLegendEntry& entry : layout.Legend) EXPECT_TRUE(area.contains(entry.Text.Box));
    }
}

// With no curves the layout holds only the NoField note and no legend. A 300 × 120 area is enough
// for that note to fit.
TEST(ElectricsPlot, WithoutCurvesShowsTheNoteAlone)
{
    const ElectricsTexts texts = Shipped("English.lng").Electrics;
    const ElectricsPlotLayout layout =
        LayOutElectricsPlot(QRectF(0, 0, 300, 120), BuildElectricsPlot({}, texts, NumberLocale{}), InterfaceFont());
    ASSERT_TRUE(layout.NoteBox);
    EXPECT_EQ(layout.NoteBox->Text.toStdString(), texts.NoField);
    EXPECT_TRUE(layout.Fits);
    EXPECT_TRUE(layout.Legend.empty());
}

// Field chooses whether the hand-made figures have a field and whether curves are passed to the
// page.
struct PageCase {
    const char* Name;
    QSizeF Size;
    const char* Language;
    int Loops;
    bool Field;
};

class ElectricsPageLayoutTest : public testing::TestWithParam<PageCase> {};

// The two-loop model is used only when Loops > 1. Without a field, HasField is cleared and the
// curve list is empty, so the page is built with no plot data.
ElectricsPageContent Content(const PageCase& row)
{
    ElectricsFigures figures = HandMadeFigures(row.Loops);
    figures.HasField = row.Field;
    const CalcSettings settings = row.Loops > 1 ? TwoLoopModel() : OneLoopModel();
    std::vector<PlotCurve> curves = row.Field ? HandMadeCurves(figures, 8.0) : std::vector<PlotCurve>{};
    return BuildElectricsPage(settings, figures, std::move(curves), Shipped(row.Language), NumberLocale{},
                              "riverside-hall.ferrano", InterfaceFont());
}

TEST_P(ElectricsPageLayoutTest, ShowsEveryTextWholeInsideAndApart)
{
    const PageCase& row = GetParam();
    const ElectricsPageContent content = Content(row);
    const QRectF page(QPointF(0, 0), row.Size);
    const ElectricsPageLayout layout = LayOutElectricsPage(page, content);
    EXPECT_TRUE(layout.Fits);
    EXPECT_FALSE(layout.PlotArea.isEmpty());
    // Bold texts are measured with a bold copy of the layout's own font. Bold glyphs are wider,
    // and measuring them with the regular font would hide cut text.
    QFont bold = layout.Font;
    bold.setBold(true);
    std::vector<NamedBox> boxes;
    for (const PageText& text : layout.Texts)
        boxes.push_back(Checked("text", text.Box, text.Bold ? bold : layout.Font));
    boxes.push_back({"plot", layout.PlotArea});
    ExpectWholeInsideAndApart(boxes, page);
    // The title block, every verdict and every note are on the page.
    const auto shown = [&](const QString& text) {
        return std::any_of(layout.Texts.begin(), layout.Texts.end(),
                           [&](const PageText& box) { return box.Box.Text == text; });
    };
    for (const QString& line : content.TitleBlock) EXPECT_TRUE(shown(line)) << line.toStdString();
    for (const VerdictWords& verdict : content.Words.Verdicts)
        EXPECT_TRUE(shown(QString::fromStdString(verdict.Text))) << verdict.Text;
    for (const std::string& note : content.Words.Notes) EXPECT_TRUE(shown(QString::fromStdString(note))) << note;
}

// An A4 page within 12 mm margins at 300 dpi (the PDF) and at 96 dpi (a
// printer's preview).
constexpr QSizeF PdfPage{2197, 3224};
constexpr QSizeF ScreenPage{703, 1032};

INSTANTIATE_TEST_SUITE_P(Electrics, ElectricsPageLayoutTest,
                         testing::Values(PageCase{"Pdf", PdfPage, "English.lng", 1, true},
                                         PageCase{"PdfTwoLoopsInGerman", PdfPage, "Deutsch.lng", 2, true},
                                         PageCase{"ScreenTwoLoopsInDutch", ScreenPage, "Nederlands.lng", 2, true},
                                         PageCase{"ScreenWithoutField", ScreenPage, "English.lng", 2, false}),
                         [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.Name); });

TEST(ElectricsPage, PdfIsOnePage)
{
    // Name and size play no part in Content; only the language, two loops and the field matter
    // here.
    const QByteArray pdf = ElectricsPdf(Content({"", {}, "English.lng", 2, true}), "Loop electrics");
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // Page objects are counted as "/Type /Page" followed by a newline or a space. This leaves out
    // "/Type /Pages" of the page tree, and exactly one match must be found.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 1) << "pages";
}

// The command line's one call: the default design, computed, on one page
// that says what the window says.
TEST(ElectricsPage, PdfForADesignComputesItsFigures)
{
    CalcSettings settings;
    SetDefaults(settings, "2026-12-01");
    const LanguageTexts texts = Shipped("English.lng");
    const QByteArray pdf = ElectricsPdfForDesign(settings, texts, NumberLocale{}, "hall.ferrano");
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 1) << "pages";

    // The default settings have one active loop, hence one curve and one verdict. An empty file
    // name is passed, since only the figures and words are checked here.
    const ElectricsPageContent content = ElectricsPageForDesign(settings, texts, NumberLocale{}, "", InterfaceFont());
    // Computing the figures separately lets the page's verdict be compared with that of the
    // computation itself.
    const ElectricsFigures figures = ComputeElectrics(settings);
    ASSERT_TRUE(figures.HasField);
    ASSERT_EQ(content.Plot.Curves.size(), 1u);
    EXPECT_EQ(content.Words.Verdicts.size(), 1u);
    EXPECT_EQ(content.Words.Verdicts[0].Meets, figures.Loops[0].Verdict->Meets);
    // The curve passes 0 dB at 1 kHz, where the response is measured from.
    const std::vector<ResponsePoint>& curve = content.Plot.Curves[0].Points;
    // Picks the sample nearest 1 kHz on a log scale. The check below then requires a sample at 1
    // kHz within 1e-6, so the plotted frequencies must include 1 kHz exactly.
    const auto at1kHz = std::min_element(curve.begin(), curve.end(), [](const auto& a, const auto& b) {
        return std::fabs(std::log10(a.FrequencyHz / 1000.0)) < std::fabs(std::log10(b.FrequencyHz / 1000.0));
    });
    EXPECT_NEAR(at1kHz->FrequencyHz, 1000.0, 1e-6);
    EXPECT_NEAR(at1kHz->ResponseDb, 0.0, 1e-9);
    // The content built for a design must also fit the PDF's page size of 2197 × 3224.
    EXPECT_TRUE(LayOutElectricsPage(QRectF(0, 0, 2197, 3224), content).Fits);
}

} // namespace
} // namespace ferrano
