#include "core/FieldMap.h"

#include "core/FieldComputation.h"
#include "core/FieldMapKernel.h"
#include "core/FieldTerms.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace ferrano {

// ---- How the map is evaluated ----------------------------------------------
//
// The same segment term as FieldAtPoint, in single precision and rearranged
// to one division, as the grid's sweep has it (terms::OneDivisionTerm),
// with s1 and s2, the distances from the measure point to the segment's
// ends, taken as sqrt(h^2 + |offset|^2) once per angular point: a segment's
// s2 is the next one's s1, so a term costs one square root and one
// division, which bound its speed. Every offset from an angular point to a
// measure point is taken in double and rounded once to float, so the float
// error is relative to the distance from the loop, never to the
// co-ordinates' size. The x offsets are tabulated once per call (one float
// per angular point and column); each row then sweeps every segment across
// its columns in a loop the compiler vectorises, each point summing its
// segments in the published order: loop 1's, then loop 2's into the same
// sum or, with quadrature, into a second one. Rows are shared among threads
// through an atomic counter; no thread writes another's rows.
//
// Faults: a point on a segment's line at measure height 0 gives r^2 = 0 and
// with it 0/0; any NaN or infinity a point's value comes to is stored as
// NaN. No operation is checked: the faulting points are just left
// undefined. In single precision a point may differ from FieldAtPoint in
// that respect only where FieldAtPoint is itself on the edge of a fault: at
// measure height 0 within float rounding of a slanted segment's line (where
// the double value is a meaningless ~1e15), or at measure heights below
// about 1e-12 m, where r^2 s1 s2 can underflow in float near an angular
// point. Co-ordinates beyond about 1e9 m can overflow it.

namespace {

using mapkernel::VectorPath;
using terms::RequireValidLoop;
using terms::Unchecked;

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

// Position `index` of `count` evenly spaced from `first` to `last`, both
// exact at the ends.
double Spaced(double first, double last, int index, int count)
{
    if (count <= 1 || index == 0) return first;
    if (index == count - 1) return last;
    return std::lerp(first, last, static_cast<double>(index) / static_cast<double>(count - 1));
}

// ---- The loops, structure of arrays -------------------------------------------

// One loop's vertices and segments: segment i runs from vertex i to i + 1.
struct LoopData {
    std::vector<double> VertexX, VertexY;    // m
    std::vector<float> UnitX, UnitY, Length; // (Q - P) / L; L (m)
    float Factor = 0.0f;                     // W I / 4pi
    float HeightSquared = 0.0f;              // h^2
    std::size_t FirstVertex = 0;             // in the shared offset table
    bool SumsApart = false;                  // into the quadrature sum
    std::size_t Segments() const { return Length.size(); }
};

// The segments as every form has them, unchecked and rounded to float.
LoopData MakeLoop(const LoopSettings& loop, std::size_t firstVertex)
{
    LoopData data;
    data.Factor = static_cast<float>(terms::LoopFactor(loop));
    data.HeightSquared = static_cast<float>(loop.MeasureHeight * loop.MeasureHeight);
    data.FirstVertex = firstVertex;
    const auto count = static_cast<std::size_t>(loop.AngularPointCount);
    for (std::size_t i = 0; i <= count; ++i) {
        data.VertexX.push_back(loop.AngularPoints[i].X);
        data.VertexY.push_back(loop.AngularPoints[i].Y);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const terms::Segment segment = terms::MakeSegment<Unchecked>(loop.AngularPoints[i], loop.AngularPoints[i + 1]);
        data.UnitX.push_back(static_cast<float>(segment.UnitX));
        data.UnitY.push_back(static_cast<float>(segment.UnitY));
        data.Length.push_back(static_cast<float>(segment.Length));
    }
    return data;
}

// ---- The row kernel ------------------------------------------------------------------

// One row's sweep of one loop's segments across its columns into Sum.
struct RowSweep {
    const float* OffsetX;      // vertex v's x offsets (x - Vx) at OffsetX[v * Columns]
    const float* OffsetY;      // vertex v's y offset (y - Vy) in this row
    const float* PlaneSquared; // h^2 + (y - Vy)^2 per vertex in this row
    const float* UnitX;
    const float* UnitY;
    const float* Length;
    float Factor, HeightSquared;
    std::size_t Segments, Columns;
    float* Sum;
    float* Distance; // scratch: the distance to the segment's start, per column
};

// The term, with s1 and s2 being the distances from the measure point to the
// segment's ends, taken once per vertex: a segment's s2 is the next one's s1.
[[gnu::always_inline]] inline void SweepRow(const RowSweep& row)
{
    float* __restrict sum = row.Sum;
    float* __restrict distance = row.Distance;
    const std::size_t columns = row.Columns;
    const float heightSquared = row.HeightSquared, factor = row.Factor;
    {
        const float* __restrict px = row.OffsetX;
        const float plane = row.PlaneSquared[0];
        for (std::size_t c = 0; c < columns; ++c) distance[c] = std::sqrt(plane + px[c] * px[c]);
    }
    for (std::size_t s = 0; s < row.Segments; ++s) {
        const float* __restrict px = row.OffsetX + s * columns;
        const float* __restrict qx = px + columns;
        const float py = row.OffsetY[s], qPlane = row.PlaneSquared[s + 1];
        const float ux = row.UnitX[s], uy = row.UnitY[s], length = row.Length[s];
        for (std::size_t c = 0; c < columns; ++c) {
            const terms::Foot<float> foot = terms::FootOf<Unchecked>(ux, uy, px[c], py);
            const float s1 = distance[c];
            const float s2 = std::sqrt(qPlane + qx[c] * qx[c]);
            sum[c] += terms::OneDivisionTerm(factor, heightSquared, length, foot, s1, s2);
            distance[c] = s2;
        }
    }
}

// The same sweep compiled for each vector path; the processor picks at run
// time. No fused multiply-add (-ffp-contract=off) and IEEE square roots and
// divisions in every path, so the paths agree bit for bit. GCC keeps to
// 256-bit vectors for AVX-512 unless told otherwise; clang has no such
// option in the attribute and uses 512 bits as it is.
#if defined(__clang__)
#define FERRANO_AVX512_TARGET "avx512f"
#else
#define FERRANO_AVX512_TARGET "avx512f,prefer-vector-width=512"
#endif
void SweepRowBaseline(const RowSweep& row)
{
    SweepRow(row);
}
[[gnu::target("avx2")]] void SweepRowAvx2(const RowSweep& row)
{
    SweepRow(row);
}
[[gnu::target(FERRANO_AVX512_TARGET)]] void SweepRowAvx512(const RowSweep& row)
{
    SweepRow(row);
}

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
        : m_quadrature(settings.Quadrature), m_ys(ys), m_sweep(sweep), m_map(map)
    {
        m_loops.push_back(MakeLoop(settings.Loops[0], 0));
        if (settings.TwoLoops) {
            m_loops.push_back(MakeLoop(settings.Loops[1], m_loops[0].VertexX.size()));
            m_loops.back().SumsApart = terms::SumsApart(settings, 1);
        }
        for (const LoopData& loop : m_loops) m_vertices += loop.VertexX.size();
        const std::size_t columns = xs.size();
        m_offsetX.resize(m_vertices * columns);
        for (const LoopData& loop : m_loops)
            for (std::size_t v = 0; v < loop.VertexX.size(); ++v)
                for (std::size_t c = 0; c < columns; ++c)
                    m_offsetX[(loop.FirstVertex + v) * columns + c] = static_cast<float>(xs[c] - loop.VertexX[v]);
    }

    // Rows are taken one at a time from the shared counter until none is
    // left, so that a thread the system holds back delays the end by one row
    // at most.
    void EvaluateRows()
    {
        const std::size_t columns = static_cast<std::size_t>(m_map.Columns);
        Scratch scratch{std::vector<float>(m_vertices), std::vector<float>(m_vertices), std::vector<float>(columns),
                        std::vector<float>(m_quadrature ? columns : 0)};
        for (;;) {
            const std::size_t row = m_nextRow.fetch_add(1, std::memory_order_relaxed);
            if (row >= m_ys.size()) return;
            EvaluateRow(row, scratch);
        }
    }

private:
    struct Scratch {
        std::vector<float> OffsetY, PlaneSquared, Distance, Quadrature;
    };

    void EvaluateRow(std::size_t row, Scratch& scratch)
    {
        const std::size_t columns = static_cast<std::size_t>(m_map.Columns);
        float* values = m_map.Values.data() + row * columns;
        std::fill(values, values + columns, 0.0f);
        std::fill(scratch.Quadrature.begin(), scratch.Quadrature.end(), 0.0f);
        for (std::size_t l = 0; l < m_loops.size(); ++l) {
            const LoopData& loop = m_loops[l];
            for (std::size_t v = 0; v < loop.VertexY.size(); ++v) {
                const float py = static_cast<float>(m_ys[row] - loop.VertexY[v]);
                scratch.OffsetY[loop.FirstVertex + v] = py;
                scratch.PlaneSquared[loop.FirstVertex + v] = loop.HeightSquared + py * py;
            }
            m_sweep({m_offsetX.data() + loop.FirstVertex * columns, scratch.OffsetY.data() + loop.FirstVertex,
                     scratch.PlaneSquared.data() + loop.FirstVertex, loop.UnitX.data(), loop.UnitY.data(),
                     loop.Length.data(), loop.Factor, loop.HeightSquared, loop.Segments(), columns,
                     loop.SumsApart ? scratch.Quadrature.data() : values, scratch.Distance.data()});
        }
        if (m_quadrature) {
            const float* quadrature = scratch.Quadrature.data();
            for (std::size_t c = 0; c < columns; ++c)
                values[c] = terms::CombineLoops<Unchecked>(true, values[c], quadrature[c]);
        }
        for (std::size_t c = 0; c < columns; ++c)
            if (!std::isfinite(values[c])) values[c] = Undefined;
    }

    bool m_quadrature; // also with one loop: then its magnitude
    std::vector<LoopData> m_loops;
    std::size_t m_vertices = 0;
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
                                 : Supports(VectorPath::Avx2)   ? VectorPath::Avx2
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
    const std::size_t terms =
        map.Values.size()
        * (static_cast<std::size_t>(settings.Loops[0].AngularPointCount)
           + (settings.TwoLoops ? static_cast<std::size_t>(settings.Loops[1].AngularPointCount) : 0));
    const int workers = std::clamp(threads > 0 ? threads : AutomaticThreads(terms), 1, map.Rows);
    {
        std::vector<std::jthread> helpers;
        try {
            for (int i = 1; i < workers; ++i) helpers.emplace_back([&evaluation] { evaluation.EvaluateRows(); });
        } catch (const std::system_error&) {
            // No thread to be had: the ones started and this one share the rows.
        }
        evaluation.EvaluateRows();
    }
    return map;
}

} // namespace mapkernel

double MapRaster::X(int column) const
{
    return Spaced(Left, Right, column, Columns);
}
double MapRaster::Y(int row) const
{
    return Spaced(Bottom, Top, row, Rows);
}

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
