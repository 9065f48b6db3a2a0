#include "map/Contours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace ferrano {

namespace {

// A cell edge by the index of its lower-left corner; horizontal edges are
// even, vertical ones odd.
using EdgeId = std::int64_t;

struct Segment {
    EdgeId From, To;
    RasterPoint A, B;
};

// Cell sides: 0 bottom, 1 right, 2 top, 3 left.
struct CellEdges {
    int Count = 0;
    std::array<std::pair<int, int>, 2> Pairs{};
};

// Which sides a line joins for each case (bit 0: lower-left corner at or
// above the level, bit 1 lower-right, bit 2 upper-right, bit 3 upper-left);
// saddles (5, 10) depend on the centre.
CellEdges SidesFor(int cell, bool centreAbove)
{
    switch (cell) {
    case 1:
    case 14: return {1, {{{3, 0}}}};
    case 2:
    case 13: return {1, {{{0, 1}}}};
    case 4:
    case 11: return {1, {{{1, 2}}}};
    case 8:
    case 7: return {1, {{{2, 3}}}};
    case 3:
    case 12: return {1, {{{3, 1}}}};
    case 6:
    case 9: return {1, {{{0, 2}}}};
    case 5: return centreAbove ? CellEdges{2, {{{0, 1}, {2, 3}}}} : CellEdges{2, {{{3, 0}, {1, 2}}}};
    case 10: return centreAbove ? CellEdges{2, {{{3, 0}, {1, 2}}}} : CellEdges{2, {{{0, 1}, {2, 3}}}};
    default: return {};
    }
}

class Tracer {
public:
    Tracer(std::span<const float> values, int columns, int rows, double level)
        : m_values(values), m_columns(columns), m_rows(rows), m_level(level)
    {
    }

    std::vector<ContourLine> Trace()
    {
        std::vector<std::uint8_t> lower(static_cast<std::size_t>(m_columns)), upper(lower.size());
        ClassRow(0, upper);
        for (int row = 0; row + 1 < m_rows; ++row) {
            std::swap(lower, upper);
            ClassRow(row + 1, upper);
            AddRow(row, lower, upper);
        }
        // Segments meet on shared edges: sorted by edge, a segment's
        // neighbours are found by a binary search.
        std::sort(m_byEdge.begin(), m_byEdge.end());
        return Chain();
    }

private:
    double Value(int column, int row) const
    {
        return m_values[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns)
                        + static_cast<std::size_t>(column)];
    }

    EdgeId Edge(int column, int row, bool vertical) const
    {
        return (static_cast<EdgeId>(row) * m_columns + column) * 2 + (vertical ? 1 : 0);
    }

    // The crossing on one side of the cell at (column, row).
    std::pair<EdgeId, RasterPoint> Crossing(int column, int row, int side) const
    {
        const int c0 = column + (side == 1 ? 1 : 0), r0 = row + (side == 2 ? 1 : 0);
        const bool vertical = side == 1 || side == 3;
        const int c1 = vertical ? c0 : c0 + 1, r1 = vertical ? r0 + 1 : r0;
        const double a = Value(c0, r0), b = Value(c1, r1);
        const double t = (m_level - a) / (b - a); // a and b lie on either side of the level
        return {Edge(c0, r0, vertical), {c0 + (c1 - c0) * t, r0 + (r1 - r0) * t}};
    }

    // Each point as below the level, at or above it, or undefined; a row
    // at a time, so that a cell's corners are classed once, not four times.
    enum Class : std::uint8_t { Below = 0, Above = 1, Undefined = 2 };

    void ClassRow(int row, std::vector<std::uint8_t>& classes) const
    {
        // (double) v >= level exactly when v >= the least float at or above level.
        float least = static_cast<float>(m_level);
        if (static_cast<double>(least) < m_level) least = std::nextafter(least, std::numeric_limits<float>::infinity());
        const float* values = &m_values[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns)];
        for (int column = 0; column < m_columns; ++column) {
            const float value = values[column];
            const bool finite = std::fabs(value) <= std::numeric_limits<float>::max();
            classes[static_cast<std::size_t>(column)] = !finite ? Undefined : value >= least ? Above : Below;
        }
    }

    void AddRow(int row, const std::vector<std::uint8_t>& lower, const std::vector<std::uint8_t>& upper)
    {
        for (int column = 0; column + 1 < m_columns; ++column) {
            const auto c = static_cast<std::size_t>(column);
            const std::uint8_t a = lower[c], b = lower[c + 1], d = upper[c], e = upper[c + 1];
            // Most cells lie wholly on one side; one with an undefined corner is left out.
            if ((a == b && b == d && d == e) || ((a | b | d | e) & Undefined)) continue;
            AddCell(column, row, a | b << 1 | e << 2 | d << 3);
        }
    }

    void AddCell(int column, int row, int cell)
    {
        const double centre =
            (Value(column, row) + Value(column + 1, row) + Value(column + 1, row + 1) + Value(column, row + 1)) / 4.0;
        const CellEdges sides = SidesFor(cell, centre >= m_level);
        for (int i = 0; i < sides.Count; ++i) {
            const auto [from, a] = Crossing(column, row, sides.Pairs[static_cast<std::size_t>(i)].first);
            const auto [to, b] = Crossing(column, row, sides.Pairs[static_cast<std::size_t>(i)].second);
            const int index = static_cast<int>(m_segments.size());
            m_segments.push_back({from, to, a, b});
            m_byEdge.emplace_back(from, index);
            m_byEdge.emplace_back(to, index);
        }
    }

    // The segments on edge: one or two.
    std::span<const std::pair<EdgeId, int>> OnEdge(EdgeId edge) const
    {
        const auto first = std::lower_bound(m_byEdge.begin(), m_byEdge.end(), std::pair<EdgeId, int>(edge, -1));
        auto last = first;
        while (last != m_byEdge.end() && last->first == edge) ++last;
        return {first, last};
    }

    // The other segment on edge, if any and not yet used.
    int Next(EdgeId edge, const std::vector<bool>& used) const
    {
        for (const auto& [onEdge, index] : OnEdge(edge))
            if (!used[static_cast<std::size_t>(index)]) return index;
        return -1;
    }

    ContourLine Follow(int start, EdgeId startEdge, std::vector<bool>& used) const
    {
        ContourLine line;
        EdgeId edge = startEdge;
        for (int index = start; index >= 0; index = Next(edge, used)) {
            used[static_cast<std::size_t>(index)] = true;
            const Segment& segment = m_segments[static_cast<std::size_t>(index)];
            const bool forward = segment.From == edge;
            if (line.Points.empty()) line.Points.push_back(forward ? segment.A : segment.B);
            line.Points.push_back(forward ? segment.B : segment.A);
            edge = forward ? segment.To : segment.From;
        }
        line.Closed = line.Points.size() > 2 && edge == startEdge;
        if (line.Closed) line.Points.pop_back(); // the first point again
        return line;
    }

    std::vector<ContourLine> Chain() const
    {
        std::vector<bool> used(m_segments.size(), false);
        std::vector<ContourLine> lines;
        // Open lines first, from an end that no other segment shares.
        for (std::size_t i = 0; i < m_segments.size(); ++i) {
            if (used[i]) continue;
            const Segment& segment = m_segments[i];
            for (const EdgeId end : {segment.From, segment.To})
                if (!used[i] && OnEdge(end).size() == 1) lines.push_back(Follow(static_cast<int>(i), end, used));
        }
        for (std::size_t i = 0; i < m_segments.size(); ++i)
            if (!used[i]) lines.push_back(Follow(static_cast<int>(i), m_segments[i].From, used));
        return lines;
    }

    std::span<const float> m_values;
    int m_columns, m_rows;
    double m_level;
    std::vector<Segment> m_segments;
    std::vector<std::pair<EdgeId, int>> m_byEdge;
};

// The distance of point from the segment from a to b: from the nearer end
// beyond them, so that a line that doubles back keeps its turning point.
double DistanceFromSegment(const RasterPoint& point, const RasterPoint& a, const RasterPoint& b)
{
    const double dx = b.Column - a.Column, dy = b.Row - a.Row;
    const double squared = dx * dx + dy * dy;
    double along = 0.0;
    if (squared > 0.0)
        along = std::clamp(((point.Column - a.Column) * dx + (point.Row - a.Row) * dy) / squared, 0.0, 1.0);
    return std::hypot(a.Column + along * dx - point.Column, a.Row + along * dy - point.Row);
}

} // namespace

std::vector<RasterPoint> Simplified(const std::vector<RasterPoint>& line, double tolerance)
{
    if (line.size() <= 2) return line;
    // A tolerance below 0 (or none at all) keeps every point that matters.
    if (!(tolerance >= 0.0)) tolerance = 0.0;
    std::vector<bool> kept(line.size(), false);
    kept.front() = kept.back() = true;
    // Spans still to split, kept on a stack of our own: a long line would
    // recurse too deep.
    std::vector<std::pair<std::size_t, std::size_t>> spans{{0, line.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        if (last - first < 2) continue; // no point between the two
        double farthest = -1.0;
        std::size_t split = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            const double distance = DistanceFromSegment(line[i], line[first], line[last]);
            if (distance > farthest) farthest = distance, split = i;
        }
        if (!(farthest > tolerance)) continue;
        kept[split] = true;
        spans.emplace_back(first, split);
        spans.emplace_back(split, last);
    }
    std::vector<RasterPoint> result;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (kept[i]) result.push_back(line[i]);
    return result;
}

std::vector<ContourLine> TraceContours(std::span<const float> values, int columns, int rows, double level)
{
    if (columns < 2 || rows < 2 || values.size() < static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)
        || !std::isfinite(level))
        return {};
    return Tracer(values, columns, rows, level).Trace();
}

} // namespace ferrano
