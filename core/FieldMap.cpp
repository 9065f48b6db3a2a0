#include "core/FieldMap.h"

#include "core/FieldComputation.h"
#include "core/FieldMapKernel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

namespace ferrano {

// ---- How the map is evaluated ----------------------------------------------
//
// The same segment term as FieldAtPoint, in single precision and rearranged
// to one division, as the grid's sweep has it:
//   W I d (t s2 + (L - t) s1) / (4pi r^2 s1 s2).
// Every segment's offset to every point (x - Px, y - Py) is taken in double
// and rounded once to float, so the float error is relative to the distance
// from the segment, never to the co-ordinates' size. The x offsets of every
// segment are tabulated once per call (one float per segment and column);
// each row then sweeps every segment across its columns in a loop the
// compiler vectorises, each point summing its segments in the published
// order: loop 1's, then loop 2's into the same sum or, with quadrature, into
// a second one. Rows are shared among threads through an atomic counter; no
// thread writes another's rows.
//
// Faults: a point on a segment's line at measure height 0 gives r^2 = 0 and
// with it 0/0; any NaN or infinity a point's value comes to is stored as
// NaN. No operation is checked: the faulting points are just left
// undefined. In single precision a point may differ from FieldAtPoint in
// that respect only where FieldAtPoint is itself on the edge of a fault: at
// measure height 0 within float rounding of a slanted segment's line (where
// the double value is a meaningless ~1e15), or at heights or distances
// below about 1e-19 m whose squares vanish in float.

namespace {

using mapkernel::VectorPath;

constexpr float Undefined = std::numeric_limits<float>::quiet_NaN();

// Below this many segment terms per thread a map is not split further: a
// thread costs tens of microseconds to start.
constexpr double TermsPerThread = 100000.0;

void RequireSide(std::size_t count)
{
    if (count < 1 || count > static_cast<std::size_t>(MaxMapSide))
        throw std::invalid_argument("a field map needs 1 to 2000 points per side");
}

void RequireFinite(std::span<const double> values)
{
    for (double value : values)
        if (!std::isfinite(value)) throw std::invalid_argument("a field map's co-ordinates must be finite");
}

void RequireValidRaster(const MapRaster& raster)
{
    if (raster.Columns < 1 || raster.Columns > MaxMapSide || raster.Rows < 1 || raster.Rows > MaxMapSide)
        throw std::invalid_argument("a field map needs 1 to 2000 points per side");
    if (!std::isfinite(raster.Left) || !std::isfinite(raster.Right) || !std::isfinite(raster.Bottom)
        || !std::isfinite(raster.Top) || !std::isfinite(raster.Right - raster.Left)
        || !std::isfinite(raster.Top - raster.Bottom))
        throw std::invalid_argument("a field map's bounds must be finite");
}

void RequireValidLoop(const LoopSettings& loop)
{
    if (loop.AngularPointCount < 0 || loop.AngularPointCount > MaxAngularPoints
        || loop.AngularPoints.size() < static_cast<std::size_t>(loop.AngularPointCount) + 1)
        throw std::invalid_argument("loop has no valid angular point list");
}

// Position `index` of `count` evenly spaced from `first` to `last`, both
// exact at the ends.
double Spaced(double first, double last, int index, int count)
{
    if (count <= 1 || index == 0) return first;
    if (index == count - 1) return last;
    return std::lerp(first, last, static_cast<double>(index) / static_cast<double>(count - 1));
}

// ---- The segments, structure of arrays ------------------------------------------

struct Segments {
    std::vector<double> StartX, StartY;                       // P (m)
    std::vector<float> UnitX, UnitY, Length, Factor, HeightSquared; // (Q - P) / L; L; W I / 4pi; h^2
    std::size_t Loop1 = 0;                                    // loop 1's come first
    std::size_t Count() const { return StartX.size(); }
};

// As MakeSegment has them, unchecked: a segment of two equal points counts
// as 0.01 m long with no direction.
void AddLoop(Segments& segments, const LoopSettings& loop)
{
    const double factor = static_cast<double>(loop.Windings) * loop.Current / FourPi;
    const double heightSquared = loop.MeasureHeight * loop.MeasureHeight;
    for (std::int32_t i = 0; i < loop.AngularPointCount; ++i) {
        const AngularPoint& p = loop.AngularPoints[static_cast<std::size_t>(i)];
        const AngularPoint& q = loop.AngularPoints[static_cast<std::size_t>(i) + 1];
        const double dx = q.X - p.X, dy = q.Y - p.Y;
        double length = std::sqrt(dx * dx + dy * dy);
        if (length == 0.0) length = 0.01;
        segments.StartX.push_back(p.X);
        segments.StartY.push_back(p.Y);
        segments.UnitX.push_back(static_cast<float>(dx / length));
        segments.UnitY.push_back(static_cast<float>(dy / length));
        segments.Length.push_back(static_cast<float>(length));
        segments.Factor.push_back(static_cast<float>(factor));
        segments.HeightSquared.push_back(static_cast<float>(heightSquared));
    }
}

Segments ActiveSegments(const CalcSettings& settings)
{
    Segments segments;
    AddLoop(segments, settings.Loops[0]);
    segments.Loop1 = segments.Count();
    if (settings.TwoLoops) AddLoop(segments, settings.Loops[1]);
    return segments;
}

// ---- The row kernel ------------------------------------------------------------------

// One row's sweep of segments [First, Last) across its columns into Sum.
struct RowSweep {
    const float* OffsetX; // segment s's x offsets at OffsetX[s * Columns]
    const float* OffsetY; // segment s's y offset in this row
    const float* UnitX;
    const float* UnitY;
    const float* Length;
    const float* Factor;
    const float* HeightSquared;
    std::size_t First, Last, Columns;
    float* Sum;
};

[[gnu::always_inline]] inline void SweepRow(const RowSweep& row)
{
    float* __restrict sum = row.Sum;
    for (std::size_t s = row.First; s < row.Last; ++s) {
        const float* __restrict px = row.OffsetX + s * row.Columns;
        const float py = row.OffsetY[s];
        const float ux = row.UnitX[s], uy = row.UnitY[s];
        const float uxpy = ux * py, uypy = uy * py;
        const float length = row.Length[s], factor = row.Factor[s], heightSquared = row.HeightSquared[s];
        for (std::size_t c = 0; c < row.Columns; ++c) {
            const float d = uy * px[c] - uxpy;
            const float t = ux * px[c] + uypy;
            const float r2 = heightSquared + d * d;
            const float rest = length - t;
            const float s1 = std::sqrt(r2 + t * t);
            const float s2 = std::sqrt(r2 + rest * rest);
            sum[c] += factor * d * (t * s2 + rest * s1) / (r2 * s1 * s2);
        }
    }
}

// The same sweep compiled for each vector path; the processor picks at run
// time. No fused multiply-add (-ffp-contract=off) and IEEE square roots and
// divisions in every path, so the paths agree bit for bit.
void SweepRowBaseline(const RowSweep& row) { SweepRow(row); }
[[gnu::target("avx2")]] void SweepRowAvx2(const RowSweep& row) { SweepRow(row); }
[[gnu::target("avx512f,prefer-vector-width=512")]] void SweepRowAvx512(const RowSweep& row) { SweepRow(row); }

using SweepFunction = void (*)(const RowSweep&);

SweepFunction SweepFor(VectorPath path)
{
    switch (path) {
    case VectorPath::Avx512: return SweepRowAvx512;
    case VectorPath::Avx2: return SweepRowAvx2;
    case VectorPath::Baseline: break;
    }
    return SweepRowBaseline;
}

// ---- The map -----------------------------------------------------------------------

class MapEvaluation {
public:
    MapEvaluation(const CalcSettings& settings, std::span<const double> xs, std::span<const double> ys,
                  SweepFunction sweep, FieldMap& map)
        : m_quadrature(settings.Quadrature), m_segments(ActiveSegments(settings)), m_ys(ys),
          m_sweep(sweep), m_map(map)
    {
        const std::size_t columns = xs.size();
        m_offsetX.resize(m_segments.Count() * columns);
        for (std::size_t s = 0; s < m_segments.Count(); ++s)
            for (std::size_t c = 0; c < columns; ++c)
                m_offsetX[s * columns + c] = static_cast<float>(xs[c] - m_segments.StartX[s]);
    }

    // Rows are taken a few at a time from the shared counter until none is left.
    void EvaluateRows()
    {
        const std::size_t columns = static_cast<std::size_t>(m_map.Columns);
        std::vector<float> offsetY(m_segments.Count()), quadrature(m_quadrature ? columns : 0);
        constexpr std::size_t RowsPerTake = 4;
        for (;;) {
            const std::size_t first = m_nextRow.fetch_add(RowsPerTake, std::memory_order_relaxed);
            if (first >= m_ys.size()) return;
            const std::size_t last = std::min(first + RowsPerTake, m_ys.size());
            for (std::size_t row = first; row < last; ++row) EvaluateRow(row, offsetY, quadrature);
        }
    }

private:
    void EvaluateRow(std::size_t row, std::vector<float>& offsetY, std::vector<float>& quadrature)
    {
        const std::size_t columns = static_cast<std::size_t>(m_map.Columns);
        for (std::size_t s = 0; s < m_segments.Count(); ++s)
            offsetY[s] = static_cast<float>(m_ys[row] - m_segments.StartY[s]);
        float* values = m_map.Values.data() + row * columns;
        std::fill(values, values + columns, 0.0f);
        RowSweep sweep{m_offsetX.data(),
                       offsetY.data(),
                       m_segments.UnitX.data(),
                       m_segments.UnitY.data(),
                       m_segments.Length.data(),
                       m_segments.Factor.data(),
                       m_segments.HeightSquared.data(),
                       0,
                       m_quadrature ? m_segments.Loop1 : m_segments.Count(),
                       columns,
                       values};
        m_sweep(sweep);
        if (m_quadrature) {
            std::fill(quadrature.begin(), quadrature.end(), 0.0f);
            sweep.First = m_segments.Loop1;
            sweep.Last = m_segments.Count();
            sweep.Sum = quadrature.data();
            m_sweep(sweep);
            for (std::size_t c = 0; c < columns; ++c)
                values[c] = std::sqrt(values[c] * values[c] + quadrature[c] * quadrature[c]);
        }
        for (std::size_t c = 0; c < columns; ++c)
            if (!std::isfinite(values[c])) values[c] = Undefined;
    }

    bool m_quadrature; // also with one loop: then its magnitude
    Segments m_segments;
    std::span<const double> m_ys;
    SweepFunction m_sweep;
    FieldMap& m_map;
    std::vector<float> m_offsetX;
    std::atomic<std::size_t> m_nextRow{0};
};

int AutomaticThreads(std::size_t terms)
{
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const double useful = std::max(1.0, static_cast<double>(terms) / TermsPerThread);
    return static_cast<int>(std::min(static_cast<double>(cores), useful));
}

} // namespace

namespace mapkernel {

bool Supports(VectorPath path)
{
    switch (path) {
    case VectorPath::Avx512: return __builtin_cpu_supports("avx512f");
    case VectorPath::Avx2: return __builtin_cpu_supports("avx2");
    case VectorPath::Baseline: break;
    }
    return true;
}

VectorPath BestPath()
{
    static const VectorPath best = Supports(VectorPath::Avx512) ? VectorPath::Avx512
        : Supports(VectorPath::Avx2)                             ? VectorPath::Avx2
                                                                 : VectorPath::Baseline;
    return best;
}

const char* PathName(VectorPath path)
{
    switch (path) {
    case VectorPath::Avx512: return "AVX-512";
    case VectorPath::Avx2: return "AVX2";
    case VectorPath::Baseline: break;
    }
    return "baseline";
}

FieldMap ComputeFieldMapWith(const CalcSettings& settings, std::span<const double> xs, std::span<const double> ys,
                             VectorPath path, int threads)
{
    RequireSide(xs.size());
    RequireSide(ys.size());
    RequireFinite(xs);
    RequireFinite(ys);
    RequireValidLoop(settings.Loops[0]);
    if (settings.TwoLoops) RequireValidLoop(settings.Loops[1]);
    if (!Supports(path)) throw std::invalid_argument("this processor lacks the vector path asked for");

    FieldMap map;
    map.Columns = static_cast<int>(xs.size());
    map.Rows = static_cast<int>(ys.size());
    map.Values.resize(xs.size() * ys.size());
    MapEvaluation evaluation(settings, xs, ys, SweepFor(path), map);
    const std::size_t terms = map.Values.size() * (static_cast<std::size_t>(settings.Loops[0].AngularPointCount)
                                                   + (settings.TwoLoops ? settings.Loops[1].AngularPointCount : 0));
    const int workers = std::clamp(threads > 0 ? threads : AutomaticThreads(terms), 1, map.Rows);
    {
        std::vector<std::jthread> helpers;
        for (int i = 1; i < workers; ++i) helpers.emplace_back([&evaluation] { evaluation.EvaluateRows(); });
        evaluation.EvaluateRows();
    }
    return map;
}

} // namespace mapkernel

double MapRaster::X(int column) const { return Spaced(Left, Right, column, Columns); }
double MapRaster::Y(int row) const { return Spaced(Bottom, Top, row, Rows); }

FieldMap ComputeFieldMapAt(const CalcSettings& settings, std::span<const double> xs, std::span<const double> ys)
{
    return mapkernel::ComputeFieldMapWith(settings, xs, ys, mapkernel::BestPath(), 0);
}

FieldMap ComputeFieldMap(const CalcSettings& settings, const MapRaster& raster)
{
    RequireValidRaster(raster);
    std::vector<double> xs(static_cast<std::size_t>(raster.Columns)), ys(static_cast<std::size_t>(raster.Rows));
    for (int column = 0; column < raster.Columns; ++column) xs[static_cast<std::size_t>(column)] = raster.X(column);
    for (int row = 0; row < raster.Rows; ++row) ys[static_cast<std::size_t>(row)] = raster.Y(row);
    return ComputeFieldMapAt(settings, xs, ys);
}

} // namespace ferrano
