/*
 * Lays out and paints the electrics page from content worded beforehand. BuildElectricsPage
 * gathers the title, the title block, the headings, the worded figures and the plot into one
 * ElectricsPageContent. LayOutElectricsPage tries type sizes from the usual one for the page's
 * width downward, each time through LayOutAt. LayOutAt sets the texts from the top down with a
 * PageWriter and gives the plot the height that is left. The first layout that fits is used, or
 * else the one at the smallest size. PaintElectricsPage lays the page out again for the rectangle
 * it is given and draws the rules, texts and plot; ElectricsPdf hands that painting to OnePagePdf
 * for a portrait page.
 */
#include "map/ElectricsPage.h"

#include "lang/TextConversion.h"
#include "map/InterfaceFont.h"
#include "map/MapWording.h"
#include "map/PdfPage.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ferrano {

namespace {

// Ink draws the rules and plain texts; the other two colour verdict texts by their tone.
const QColor Ink(20, 20, 20);
const QColor MeetsColour(0, 110, 40);
const QColor FailsColour(170, 20, 20);

// The usual type of a page is this fraction of its width: about 7.5 pt on
// A4 portrait, which holds the frequency table's seven columns.
constexpr double TypePerWidth = 1.0 / 70.0;
// The plot is of no use lower than this many lines, nor shown higher than
// this fraction of its width.
constexpr double SmallestPlotLines = 16.0;
// For example, an inner width of 700 px gives a plot at most 525 px high, however much room is
// left.
constexpr double PlotAspect = 0.75;

std::vector<QString> Texts(const std::vector<std::string>& lines)
{
    std::vector<QString> texts;
    texts.reserve(lines.size());
    for (const std::string& line : lines) texts.push_back(FromUtf8(line));
    return texts;
}

// Sets the page's texts from the top down, each wrapped in its box.
class PageWriter {
public:
    // m_y is the top of the next text, starting at the inner box's top; m_bold is a bold copy of
    // the same font, used to measure bold texts.
    PageWriter(const QRectF& inner, const QFont& font) : m_inner(inner), m_font(font), m_bold(font), m_y(inner.top())
    {
        m_bold.setBold(true);
    }

    double Line() const { return QFontMetricsF(m_font).height(); }
    double Gap() const { return Line() * 0.5; }
    double Y() const { return m_y; }
    const QRectF& Inner() const { return m_inner; }

    void Space(double height) { m_y += height; }

    // A paragraph across the page.
    void Paragraph(const QString& text, bool bold = false, PageText::Tone tone = PageText::Tone::Plain)
    {
        // Cell records nothing for an empty text, so the tone is set only when it did; otherwise
        // it would recolour the text before.
        Cell(m_inner.left(), m_inner.width(), text, bold, true);
        if (!text.isEmpty()) m_texts.back().Colour = tone;
    }

    // A table: a head row, then rows; the first column as wide as its
    // widest text allows, the others sharing the rest alike, unless
    // equalColumns.
    void Table(const std::vector<QString>& head, const std::vector<std::vector<QString>>& rows, bool equalColumns,
               const std::vector<std::size_t>& headingRows = {})
    {
        // A table without a head leaves no texts and no rule.
        const std::size_t columns = head.size();
        if (columns == 0) return;
        const double padding = Gap();
        std::vector<double> widths(columns, m_inner.width() / static_cast<double>(columns));
        if (!equalColumns && columns > 1) {
            double widest = 0.0;
            const QFontMetricsF metrics(m_font);
            for (const std::vector<QString>& row : rows)
                if (!row.empty()) widest = std::max(widest, metrics.horizontalAdvance(row.front()));
            // The first column's width comes from the body rows only, not the head, and is capped
            // at half the width; e.g. inner width 600, widest label 120, gap 6 gives 128, and
            // three more columns get 472 / 3 each.
            widths[0] = std::min(widest + padding + 2.0, m_inner.width() * 0.5);
            for (std::size_t c = 1; c < columns; ++c)
                widths[c] = (m_inner.width() - widths[0]) / static_cast<double>(columns - 1);
        }
        // The head is bold; only tables with equal columns right-align the cells after the first.
        Row(head, widths, true, equalColumns);
        // The rule runs 1 px under the head's bottom, and 3 px of space separate it from the rows.
        m_rules.push_back(QLineF(m_inner.left(), m_y + 1.0, m_inner.right(), m_y + 1.0));
        m_y += 3.0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // A heading row is named by its index; only its first cell is set, bold, across the
            // whole page.
            const bool heading = std::find(headingRows.begin(), headingRows.end(), r) != headingRows.end();
            if (heading) Paragraph(rows[r].front(), true);
            else Row(rows[r], widths, false, equalColumns);
        }
    }

    std::vector<PageText> TakeTexts() { return std::move(m_texts); }
    std::vector<QLineF> TakeRules() { return std::move(m_rules); }

private:
    // One row of cells side by side, as tall as its tallest.
    void Row(const std::vector<QString>& cells, const std::vector<double>& widths, bool bold, bool rightAligned)
    {
        double x = m_inner.left(), tallest = 0.0;
        const double top = m_y;
        for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
            m_y = top;
            // Every cell but the last leaves a gap to its right, so neighbouring texts do not
            // touch.
            const double padding = c + 1 < widths.size() ? Gap() : 0.0;
            const int align = rightAligned && c > 0 ? Qt::AlignRight : Qt::AlignLeft;
            const double height = Cell(x, widths[c] - padding, cells[c], bold, false, align) - top;
            tallest = std::max(tallest, height);
            x += widths[c];
        }
        // The row advances by its tallest cell, so wrapped cells push the next row down.
        m_y = top + tallest + Line() * 0.15;
    }

    // A text wrapped in width from x at the current height; the bottom it
    // reaches.
    double Cell(double x, double width, const QString& text, bool bold, bool advance, int align = Qt::AlignLeft)
    {
        const QFontMetricsF metrics(bold ? m_bold : m_font);
        const int flags = align | Qt::AlignTop | Qt::TextWordWrap;
        // The height is at least one line even for an empty text; the measuring box is 1e6 tall so
        // that it never limits the wrapping.
        const double height =
            std::max(metrics.height(),
                     metrics.boundingRect(QRectF(0, 0, std::max(1.0, width - 1.0), 1e6), flags, text).height());
        // An empty text still takes its height but is not recorded.
        if (!text.isEmpty()) m_texts.push_back({{QRectF(x, m_y, width, height), text, flags}, bold});
        const double bottom = m_y + height;
        if (advance) m_y = bottom + Line() * 0.15;
        return bottom;
    }

    QRectF m_inner;
    QFont m_font, m_bold;
    double m_y;
    std::vector<PageText> m_texts;
    std::vector<QLineF> m_rules;
};

// Fills headings with the indices, within the rows returned, of the two group headings: inputs
// first, then figures.
std::vector<std::vector<QString>> FigureRows(const ElectricsPageContent& content, std::vector<std::size_t>& headings)
{
    std::vector<std::vector<QString>> rows;
    const auto add = [&](const QString& heading, const std::vector<WordedRow>& worded) {
        headings.push_back(rows.size());
        rows.push_back({heading});
        for (const WordedRow& row : worded) {
            std::vector<QString> cells{FromUtf8(row.Label)};
            for (const std::string& value : row.Values) cells.push_back(FromUtf8(value));
            rows.push_back(std::move(cells));
        }
    };
    add(content.InputsHeading, content.Words.Inputs);
    add(content.FiguresHeading, content.Words.Figures);
    return rows;
}

// Every text fits its box and none overlaps another.
bool TextsFit(const std::vector<PageText>& texts, const QFont& font, const QRectF& page)
{
    QFont bold = font;
    bold.setBold(true);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const TextBox& box = texts[i].Box;
        // The box may be half a pixel short on each side of what the text needs, to allow for
        // rounding; any pair of overlapping boxes fails as well.
        const QRectF needed = QFontMetricsF(texts[i].Bold ? bold : font).boundingRect(box.Box, box.Flags, box.Text);
        if (!box.Box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(needed) || !page.contains(box.Box)) return false;
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (box.Box.intersects(texts[j].Box.Box)) return false;
    }
    return true;
}

ElectricsPageLayout LayOutAt(const QRectF& page, const ElectricsPageContent& content, const QFont& font)
{
    ElectricsPageLayout layout;
    layout.Font = font;
    const double line = QFontMetricsF(font).height();
    // The margin is half a line on every side, so it shrinks with the type.
    const QRectF inner = page.adjusted(line * 0.5, line * 0.5, -line * 0.5, -line * 0.5);
    PageWriter writer(inner, font);
    writer.Paragraph(content.Title, true);
    for (const QString& line : content.TitleBlock) writer.Paragraph(line);
    writer.Space(writer.Gap());

    // The head has an empty first cell over the labels, then one cell per loop.
    std::vector<QString> head{QString()};
    for (const std::string& loop : content.Words.LoopHeads) head.push_back(FromUtf8(loop));
    std::vector<std::size_t> headings;
    const std::vector<std::vector<QString>> rows = FigureRows(content, headings);
    writer.Table(head, rows, false, headings);

    for (const FrequencyTableWords& table : content.Words.FrequencyTables) {
        writer.Space(writer.Gap());
        writer.Paragraph(FromUtf8(table.Heading), true);
        std::vector<std::vector<QString>> cells;
        for (const std::vector<std::string>& row : table.Rows) cells.push_back(Texts(row));
        writer.Table(Texts(table.ColumnHeads), cells, true);
    }

    const ElectricsWords& words = content.Words;
    // The verdict section, heading included, is left out when there are no verdicts, rules or
    // notes.
    if (!words.Verdicts.empty() || !words.Rules.empty() || !words.Notes.empty()) {
        writer.Space(writer.Gap());
        writer.Paragraph(content.VerdictHeading, true);
        for (const VerdictWords& verdict : words.Verdicts)
            writer.Paragraph(FromUtf8(verdict.Text), true,
                             verdict.Meets ? PageText::Tone::Meets : PageText::Tone::Fails);
        for (const std::string& rule : words.Rules) writer.Paragraph(FromUtf8(rule));
        for (const std::string& note : words.Notes) writer.Paragraph(FromUtf8(note));
    }
    writer.Space(writer.Gap());

    layout.Texts = writer.TakeTexts();
    layout.Rules = writer.TakeRules();
    const double room = inner.bottom() - writer.Y();
    // The plot takes the room left under the texts, at most PlotAspect of the width; at a 12 px
    // line it needs at least 192 px, or the area stays empty.
    const double plotHeight = std::min(room, inner.width() * PlotAspect);
    if (plotHeight >= line * SmallestPlotLines)
        layout.PlotArea = QRectF(inner.left(), writer.Y(), inner.width(), plotHeight);
    // Fits needs a plot area, all texts fitting and the plot's own layout fitting; an empty plot
    // area alone makes the layout not fit.
    layout.Fits = !layout.PlotArea.isEmpty() && TextsFit(layout.Texts, font, page)
               && LayOutElectricsPlot(layout.PlotArea, content.Plot, font).Fits;
    return layout;
}

double UsualType(const QRectF& page)
{
    // For example, a width of 595 gives floor(8.5) = 8, raised to 9; a width of 2480 gives 35.
    return std::max(9.0, std::floor(page.width() * TypePerWidth));
}

// The smallest type a page is set in: half the usual, not under 7 pixels.
double SmallestType(double usual)
{
    return std::max(7.0, usual * 0.5);
}

} // namespace

ElectricsPageContent BuildElectricsPage(const CalcSettings& settings, const ElectricsFigures& figures,
                                        std::vector<PlotCurve> curves, const LanguageTexts& texts,
                                        const NumberLocale& locale, const std::string& designName, const QFont& font)
{
    const ElectricsTexts& words = texts.Electrics;
    ElectricsPageContent content;
    content.Title = FromUtf8(words.PageTitle);
    content.TitleBlock = Texts(TitleLines(settings, designName, texts.Map, locale));
    content.InputsHeading = FromUtf8(words.InputsHeading);
    content.FiguresHeading = FromUtf8(words.FiguresHeading);
    content.VerdictHeading = FromUtf8(words.VerdictHeading);
    content.Words = WordElectrics(settings, figures, words, locale);
    content.Plot = BuildElectricsPlot(std::move(curves), words, locale);
    content.Font = font;
    return content;
}

ElectricsPageLayout LayOutElectricsPage(const QRectF& page, const ElectricsPageContent& content)
{
    const double usual = UsualType(page), smallest = SmallestType(usual);
    // Each try shrinks the size by 8% and floors it, never below the smallest; e.g. 35, 32, 29,
    // 26, 23, 21, 19, then 17.5, where the loop returns the layout whether it fits or not.
    for (double size = usual;; size = std::max(smallest, std::floor(size * 0.92))) {
        QFont font = content.Font;
        // A fractional size such as 17.5 is truncated to 17 pixels.
        font.setPixelSize(std::max(1, static_cast<int>(size)));
        ElectricsPageLayout layout = LayOutAt(page, content, font);
        if (layout.Fits || size <= smallest) return layout;
    }
}

void PaintElectricsPage(QPainter& painter, const QRectF& page, const ElectricsPageContent& content)
{
    // The layout is made again here, so it always matches the page rectangle painted into.
    const ElectricsPageLayout layout = LayOutElectricsPage(page, content);
    QFont bold = layout.Font;
    bold.setBold(true);
    painter.save();
    painter.fillRect(page, Qt::white);
    // The rules' pen grows with the type, one twelfth of a line, at least 1.
    painter.setPen(QPen(Ink, std::max(1.0, QFontMetricsF(layout.Font).height() / 12.0)));
    for (const QLineF& rule : layout.Rules) painter.drawLine(rule);
    for (const PageText& text : layout.Texts) {
        painter.setFont(text.Bold ? bold : layout.Font);
        painter.setPen(text.Colour == PageText::Tone::Meets   ? MeetsColour
                       : text.Colour == PageText::Tone::Fails ? FailsColour
                                                              : Ink);
        painter.drawText(text.Box.Box, text.Box.Flags, text.Box.Text);
    }
    // Without room for a plot the page is painted with its texts only.
    if (!layout.PlotArea.isEmpty()) PaintElectricsPlot(painter, layout.PlotArea, content.Plot, layout.Font);
    painter.restore();
}

QByteArray ElectricsPdf(const ElectricsPageContent& content, const QString& title)
{
    // The page is painted inside the callback, which OnePagePdf calls with the page rectangle it
    // uses.
    return OnePagePdf(title, QPageLayout::Portrait,
                      [&](QPainter& painter, const QRectF& page) { PaintElectricsPage(painter, page, content); });
}

ElectricsPageContent ElectricsPageForDesign(const CalcSettings& settings, const LanguageTexts& texts,
                                            const NumberLocale& locale, const std::string& designName,
                                            const QFont& font)
{
    // The figures are computed once and feed both the curves and the worded tables, so plot and
    // tables agree.
    const ElectricsFigures figures = ComputeElectrics(settings);
    return BuildElectricsPage(settings, figures, ElectricsCurves(settings, figures), texts, locale, designName, font);
}

QByteArray ElectricsPdfForDesign(const CalcSettings& settings, const LanguageTexts& texts, const NumberLocale& locale,
                                 const std::string& designName)
{
    // The content is built in the interface font, and the PDF is titled with the page's title.
    return ElectricsPdf(ElectricsPageForDesign(settings, texts, locale, designName, InterfaceFont()),
                        QString::fromUtf8(texts.Electrics.PageTitle));
}

} // namespace ferrano
