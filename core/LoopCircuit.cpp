#include "core/LoopCircuit.h"

#include "core/CheckedMath.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <numbers>
#include <vector>

namespace ferrano {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Mu0 = 4.0e-7 * Pi;          // H/m; the SI value differs by 1e-9
constexpr double MuOver4Pi = 1.0e-7;         // mu0 / (4 pi), H/m
constexpr double CopperAt20C = 1.0 / 58.0;   // ohm mm²/m
constexpr double CopperPerKelvin = 0.00393;  // 1/K, about 20 °C
constexpr double FeedAxesOverRadius = 3.0;   // a twin cable's axis distance over its conductor radius
constexpr double ParallelBelowSine = 1.0e-7; // lines closer to parallel are taken as parallel
constexpr double SeriesUpToX = 40.0;         // the round wire's Bessel series, beyond it the asymptotic form

// An input outside its sane range (or not a number) taken at the nearest limit.
double Sane(double value, ValueRange range)
{
    if (!std::isfinite(value)) return range.Minimum;
    return std::clamp(value, range.Minimum, range.Maximum);
}

double ResistivityOhmMm2PerM(double temperatureC)
{
    return CopperAt20C * (1.0 + CopperPerKelvin * (Sane(temperatureC, TemperatureRange) - 20.0));
}

double WireRadiusM(double crossSectionMm2)
{
    return std::sqrt(Sane(crossSectionMm2, CrossSectionRange) / Pi) * 1e-3;
}

double ConductorCrossSectionMm2(const Conductor& wire)
{
    if (wire.Kind == ConductorKind::FlatTape)
        return Sane(wire.TapeWidthMm, TapeWidthRange) * Sane(wire.TapeThicknessMm, TapeThicknessRange);
    return Sane(wire.CrossSectionMm2, CrossSectionRange);
}

void AddNote(LoopCircuit& circuit, InductanceNote note)
{
    circuit.NoteFlags |= 1u << static_cast<unsigned>(note);
}

InductanceNote WeightiestNote(const LoopCircuit& circuit)
{
    for (InductanceNote note : {InductanceNote::CrossingSegments, InductanceNote::TooThinForSegment,
                                InductanceNote::ZeroLengthSegment, InductanceNote::OpenLoop})
        if (HasNote(circuit, note)) return note;
    return InductanceNote::None;
}

// ---- Segments --------------------------------------------------------------

struct Segment {
    double X0 = 0.0, Y0 = 0.0; // start, m
    double X1 = 0.0, Y1 = 0.0; // end, m
    double Ux = 0.0, Uy = 0.0; // unit direction
    double Length = 0.0;       // m
};

double Cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// The loop's segments as the inductance counts them, with the notes they
// raise: zero-length and too-thin segments are left out.
std::vector<Segment> InductanceSegments(const LoopSettings& loop, double radiusM, std::uint32_t& notes)
{
    const auto& points = loop.AngularPoints;
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(loop.AngularPointCount, 0)),
                                       points.empty() ? 0 : points.size() - 1);
    std::vector<Segment> segments;
    segments.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Segment s{points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y};
        s.Length = std::hypot(s.X1 - s.X0, s.Y1 - s.Y0);
        if (s.Length == 0.0) {
            notes |= 1u << static_cast<unsigned>(InductanceNote::ZeroLengthSegment);
            continue;
        }
        if (s.Length <= 2.0 * radiusM) {
            notes |= 1u << static_cast<unsigned>(InductanceNote::TooThinForSegment);
            continue;
        }
        s.Ux = (s.X1 - s.X0) / s.Length;
        s.Uy = (s.Y1 - s.Y0) / s.Length;
        segments.push_back(s);
    }
    if (count > 0 && points[count] != points[0]) notes |= 1u << static_cast<unsigned>(InductanceNote::OpenLoop);
    return segments;
}

// Rosa's self-inductance of a straight round wire, low frequency.
double SegmentSelfInductance(double length, double radius)
{
    const double diagonal = std::hypot(length, radius);
    return 2.0 * MuOver4Pi * (length * std::asinh(length / radius) - diagonal + length / 4.0 + radius);
}

// ln(p + r) where p is the projection of a vector of length r and perp its
// part across: the form for p < 0 keeps its digits.
double LogOfProjectionPlusLength(double p, double perp, double r)
{
    if (p >= 0.0) return std::log(p + r);
    // perp is 0 only where the point is the lines' intersection, whose
    // co-ordinate (the factor of this logarithm) is 0 but for rounding.
    const double argument = perp * perp / (r - p);
    return argument > 0.0 ? std::log(argument) : 0.0;
}

// Neumann's double integral of 1/r over two segments on lines that meet.
double IntegralOnMeetingLines(const Segment& a, const Segment& b, double sine)
{
    // Each segment's end co-ordinates, measured from the lines' intersection.
    const double wx = b.X0 - a.X0, wy = b.Y0 - a.Y0;
    const double sStart = -Cross(wx, wy, b.Ux, b.Uy) / sine;
    const double tStart = -Cross(wx, wy, a.Ux, a.Uy) / sine;
    const double s[2] = {sStart, sStart + a.Length};
    const double t[2] = {tStart, tStart + b.Length};
    const double ax[2] = {a.X0, a.X1}, ay[2] = {a.Y0, a.Y1};
    const double bx[2] = {b.X0, b.X1}, by[2] = {b.Y0, b.Y1};
    double sum = 0.0;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            const double dx = bx[j] - ax[i], dy = by[j] - ay[i];
            // Not hypot, which costs more here: an overflow is caught at the end.
            const double r = std::sqrt(dx * dx + dy * dy);
            double g = 0.0;
            // At the intersection itself both terms are 0 x a finite limit.
            if (r > 0.0) {
                if (s[i] != 0.0)
                    g += s[i] * LogOfProjectionPlusLength(dx * b.Ux + dy * b.Uy, Cross(dx, dy, b.Ux, b.Uy), r);
                if (t[j] != 0.0)
                    g += t[j] * LogOfProjectionPlusLength(-(dx * a.Ux + dy * a.Uy), Cross(dx, dy, a.Ux, a.Uy), r);
            }
            sum += (i == j) ? g : -g;
        }
    }
    return sum;
}

// The second primitive of 1 / sqrt(z² + d²).
double ParallelPrimitive(double z, double d)
{
    const double size = std::abs(z);
    return size * std::asinh(size / d) - std::sqrt(z * z + d * d);
}

// Neumann's double integral of 1/r over two parallel segments, their axes at
// least leastDistance apart.
double IntegralOnParallelLines(const Segment& a, const Segment& b, double leastDistance)
{
    const double along0 = (b.X0 - a.X0) * a.Ux + (b.Y0 - a.Y0) * a.Uy;
    const double along1 = (b.X1 - a.X0) * a.Ux + (b.Y1 - a.Y0) * a.Uy;
    const double midX = 0.5 * (b.X0 + b.X1) - a.X0, midY = 0.5 * (b.Y0 + b.Y1) - a.Y0;
    const double d = std::max(std::abs(Cross(a.Ux, a.Uy, midX, midY)), leastDistance);
    const double lo = std::min(along0, along1), hi = std::max(along0, along1);
    return ParallelPrimitive(a.Length - lo, d) - ParallelPrimitive(a.Length - hi, d) - ParallelPrimitive(-lo, d)
         + ParallelPrimitive(-hi, d);
}

// Where two segments share an end, the filaments' integral near it counts
// wire that is not there: with the kernel 1 / sqrt(r² + a²) that makes
// Rosa's formula the mutual inductance of a segment with itself, the
// integral is smaller by a (pi - phi) / sin phi, phi the angle between the
// two segments as seen from the shared end (a straight continuation:
// phi = pi, a; a right angle: pi/2, whose cosine 0 drops it). The
// expansion holds while the wire is thin against the segments; the factor
// is held below their length over the wire's diameter.
double SharedEndCorrection(const Segment& a, const Segment& b, double radius)
{
    double fromA = 0.0, fromB = 0.0; // +1: the segment leaves the shared end, -1: it arrives there
    if (a.X1 == b.X0 && a.Y1 == b.Y0) fromA = -1.0, fromB = 1.0;
    else if (a.X0 == b.X1 && a.Y0 == b.Y1) fromA = 1.0, fromB = -1.0;
    else if (a.X0 == b.X0 && a.Y0 == b.Y0) fromA = 1.0, fromB = 1.0;
    else if (a.X1 == b.X1 && a.Y1 == b.Y1) fromA = -1.0, fromB = -1.0;
    else return 0.0;
    const double cosPhi = std::clamp(fromA * fromB * (a.Ux * b.Ux + a.Uy * b.Uy), -1.0, 1.0);
    const double sinPhi = std::abs(Cross(a.Ux, a.Uy, b.Ux, b.Uy));
    const double factor = std::min((Pi - std::acos(cosPhi)) / sinPhi, std::min(a.Length, b.Length) / (2.0 * radius));
    return -radius * factor;
}

// The mutual inductance of two straight filaments in the plane, signed by
// their directions, the wires radius thick.
double SegmentMutualInductance(const Segment& a, const Segment& b, double radius)
{
    const double cosine = a.Ux * b.Ux + a.Uy * b.Uy;
    const double sine = Cross(a.Ux, a.Uy, b.Ux, b.Uy);
    if (std::abs(sine) < ParallelBelowSine) return MuOver4Pi * cosine * IntegralOnParallelLines(a, b, radius);
    return MuOver4Pi * cosine * (IntegralOnMeetingLines(a, b, sine) + SharedEndCorrection(a, b, radius));
}

// Orientation of c against the line a -> b: > 0 left, < 0 right, 0 on it.
double Orientation(double ax, double ay, double bx, double by, double cx, double cy)
{
    return Cross(bx - ax, by - ay, cx - ax, cy - ay);
}

bool OnSegment(const Segment& s, double x, double y)
{
    return x >= std::min(s.X0, s.X1) && x <= std::max(s.X0, s.X1) && y >= std::min(s.Y0, s.Y1)
        && y <= std::max(s.Y0, s.Y1);
}

// Whether two segments share any point (crossing, touching or overlapping).
bool SegmentsMeet(const Segment& a, const Segment& b)
{
    const double o1 = Orientation(a.X0, a.Y0, a.X1, a.Y1, b.X0, b.Y0);
    const double o2 = Orientation(a.X0, a.Y0, a.X1, a.Y1, b.X1, b.Y1);
    const double o3 = Orientation(b.X0, b.Y0, b.X1, b.Y1, a.X0, a.Y0);
    const double o4 = Orientation(b.X0, b.Y0, b.X1, b.Y1, a.X1, a.Y1);
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
    return (o1 == 0 && OnSegment(a, b.X0, b.Y0)) || (o2 == 0 && OnSegment(a, b.X1, b.Y1))
        || (o3 == 0 && OnSegment(b, a.X0, a.Y0)) || (o4 == 0 && OnSegment(b, a.X1, a.Y1));
}

// Neighbours meet at their shared corner; they cross only when the second
// turns back along the first.
bool NeighboursFoldBack(const Segment& a, const Segment& b)
{
    return std::abs(Cross(a.Ux, a.Uy, b.Ux, b.Uy)) < ParallelBelowSine && a.Ux * b.Ux + a.Uy * b.Uy < 0.0;
}

bool CrossesItself(const std::vector<Segment>& segments, bool closed)
{
    const std::size_t n = segments.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const bool neighbours = j == i + 1 || (closed && i == 0 && j == n - 1 && n > 2);
            if (neighbours ? NeighboursFoldBack(segments[i], segments[j]) : SegmentsMeet(segments[i], segments[j]))
                return true;
        }
    }
    return false;
}

// One winding of the polygon, its flux outside the wire apart from the flux
// inside it: each turn's in-wire flux links that turn alone.
struct PolygonInductances {
    double ExternalH = 0.0;
    double InternalH = 0.0; // mu0 / (8 pi) per metre of wire, low frequency
};

PolygonInductances PolygonInductance(const std::vector<Segment>& segments, double radius)
{
    double selfSum = 0.0, mutualSum = 0.0, wireLength = 0.0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        selfSum += SegmentSelfInductance(segments[i].Length, radius);
        wireLength += segments[i].Length;
        for (std::size_t j = i + 1; j < segments.size(); ++j)
            mutualSum += SegmentMutualInductance(segments[i], segments[j], radius);
    }
    const double internal = Mu0 / (8.0 * Pi) * wireLength;
    return {selfSum + 2.0 * mutualSum - internal, internal};
}

// The windings share the flux outside the wire (windings²); the flux inside
// a turn's own wire adds turn by turn (windings).
double WoundInductance(const PolygonInductances& polygon, double windings)
{
    return std::max(windings * windings * polygon.ExternalH + windings * polygon.InternalH, 0.0);
}

// The feed's resistance ratio at a frequency: round wire of its cross-section.
double RoundRatioAt(double radiusM, double frequencyHz, double temperatureC)
{
    return RoundWireSkinRatio(std::numbers::sqrt2 * radiusM / SkinDepthM(frequencyHz, temperatureC));
}

double ConductorRatioAt(const Conductor& wire, double frequencyHz, double temperatureC)
{
    if (wire.Kind == ConductorKind::FlatTape) {
        const double thicknessM = Sane(wire.TapeThicknessMm, TapeThicknessRange) * 1e-3;
        return PlateSkinRatio(thicknessM / (2.0 * SkinDepthM(frequencyHz, temperatureC)));
    }
    return RoundRatioAt(WireRadiusM(wire.CrossSectionMm2), frequencyHz, temperatureC);
}

} // namespace

bool HasNote(const LoopCircuit& circuit, InductanceNote note)
{
    return (circuit.NoteFlags & (1u << static_cast<unsigned>(note))) != 0;
}

double EquivalentRadiusM(const Conductor& wire)
{
    if (wire.Kind == ConductorKind::FlatTape)
        return 0.2235 * std::exp(0.25)
             * (Sane(wire.TapeWidthMm, TapeWidthRange) + Sane(wire.TapeThicknessMm, TapeThicknessRange)) * 1e-3;
    return WireRadiusM(wire.CrossSectionMm2);
}

double SkinDepthM(double frequencyHz, double temperatureC)
{
    if (!(frequencyHz > 0.0)) return std::numeric_limits<double>::max();
    const double resistivityOhmM = ResistivityOhmMm2PerM(temperatureC) * 1e-6;
    return std::sqrt(resistivityOhmM / (Pi * std::min(frequencyHz, 1e15) * Mu0));
}

double RoundWireSkinRatio(double x)
{
    if (!(x > 0.0)) return 1.0;
    if (x > SeriesUpToX) {
        const double root2 = std::numbers::sqrt2;
        return std::min(x, 1e300) / (2.0 * root2) + 0.25 + 3.0 / (16.0 * root2 * x);
    }
    // J0 and J1 of z = (1 - j) x / sqrt2, where (z/2)² = -j x²/4.
    const std::complex<double> quarterSquare(0.0, -x * x / 4.0);
    const std::complex<double> z = std::complex<double>(1.0, -1.0) * (x / std::numbers::sqrt2);
    std::complex<double> term0(1.0, 0.0), term1 = z / 2.0;
    std::complex<double> j0 = term0, j1 = term1;
    for (int m = 1; m < 200; ++m) {
        term0 *= -quarterSquare / (static_cast<double>(m) * m);
        term1 *= -quarterSquare / (static_cast<double>(m) * (m + 1));
        j0 += term0;
        j1 += term1;
        if (m > x && std::abs(term0) < 1e-17 * std::abs(j0) && std::abs(term1) < 1e-17 * std::abs(j1)) break;
    }
    return (z / 2.0 * j0 / j1).real();
}

double PlateSkinRatio(double halfThicknessOverDepth)
{
    const double d = halfThicknessOverDepth;
    if (!(d > 0.0)) return 1.0;
    if (d > 20.0) return std::min(d, 1e300); // coth z is 1 to 1e-17
    const std::complex<double> z(d, d);
    return (z / std::tanh(z)).real();
}

LoopCircuit ComputeLoopCircuit(const LoopSettings& loop, const LoopDrive& drive)
{
    LoopCircuit circuit;
    circuit.Drive = drive;
    const double windings = std::max(loop.Windings, 1);
    const double radius = EquivalentRadiusM(drive.Wire);

    std::vector<Segment> segments = InductanceSegments(loop, radius, circuit.NoteFlags);
    double perimeter = 0.0;
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(loop.AngularPointCount, 0)),
                                       loop.AngularPoints.empty() ? 0 : loop.AngularPoints.size() - 1);
    for (std::size_t i = 0; i < count; ++i) {
        const double length = std::hypot(loop.AngularPoints[i + 1].X - loop.AngularPoints[i].X,
                                         loop.AngularPoints[i + 1].Y - loop.AngularPoints[i].Y);
        perimeter += length;
    }

    const double resistivity = ResistivityOhmMm2PerM(drive.TemperatureC);
    circuit.ConductorLengthM = windings * perimeter;
    circuit.FeedLengthM = 2.0 * Sane(drive.Feed.LengthM, FeedLengthRange);
    circuit.LoopResistanceOhm = resistivity * circuit.ConductorLengthM / ConductorCrossSectionMm2(drive.Wire);
    circuit.FeedResistanceOhm = resistivity * circuit.FeedLengthM / Sane(drive.Feed.CrossSectionMm2, CrossSectionRange);
    circuit.DcResistanceOhm = circuit.LoopResistanceOhm + circuit.FeedResistanceOhm;

    const bool closed = !HasNote(circuit, InductanceNote::OpenLoop);
    if (CrossesItself(segments, closed)) AddNote(circuit, InductanceNote::CrossingSegments);
    circuit.LoopInductanceH = WoundInductance(PolygonInductance(segments, radius), windings);
    const double feedPerM = Mu0 / Pi * (std::log(FeedAxesOverRadius) + 0.25);
    circuit.FeedInductanceH = feedPerM * Sane(drive.Feed.LengthM, FeedLengthRange);
    circuit.InductanceH = circuit.LoopInductanceH + circuit.FeedInductanceH;
    circuit.Note = WeightiestNote(circuit);
    // Only co-ordinates far beyond any building overflow on the way.
    for (double figure : {circuit.DcResistanceOhm, circuit.InductanceH}) checked::Finite(figure);
    return circuit;
}

double ResistanceAt(const LoopCircuit& circuit, double frequencyHz)
{
    const double temperature = circuit.Drive.TemperatureC;
    const double feedRadius = WireRadiusM(circuit.Drive.Feed.CrossSectionMm2);
    return circuit.LoopResistanceOhm * ConductorRatioAt(circuit.Drive.Wire, frequencyHz, temperature)
         + circuit.FeedResistanceOhm * RoundRatioAt(feedRadius, frequencyHz, temperature);
}

double ImpedanceAt(const LoopCircuit& circuit, double frequencyHz)
{
    const double reactance = 2.0 * Pi * std::max(frequencyHz, 0.0) * circuit.InductanceH;
    return std::hypot(ResistanceAt(circuit, frequencyHz), std::min(reactance, 1e300));
}

double CornerFrequencyHz(const LoopCircuit& circuit)
{
    if (!(circuit.InductanceH > 0.0)) return 0.0;
    return std::min(circuit.DcResistanceOhm / (2.0 * Pi * circuit.InductanceH), 1e300);
}

double MutualInductanceH(const LoopSettings& loop1, const LoopDrive& drive1, const LoopSettings& loop2,
                         const LoopDrive& drive2)
{
    const double radius1 = EquivalentRadiusM(drive1.Wire), radius2 = EquivalentRadiusM(drive2.Wire);
    std::uint32_t ignored = 0;
    const std::vector<Segment> segments1 = InductanceSegments(loop1, radius1, ignored);
    const std::vector<Segment> segments2 = InductanceSegments(loop2, radius2, ignored);
    const double leastDistance = 0.5 * (radius1 + radius2);
    double sum = 0.0;
    for (const Segment& a : segments1)
        for (const Segment& b : segments2) sum += SegmentMutualInductance(a, b, leastDistance);
    return checked::Finite(static_cast<double>(std::max(loop1.Windings, 1)) * std::max(loop2.Windings, 1) * sum);
}

double CouplingFactor(double mutualH, double inductance1H, double inductance2H)
{
    if (!(inductance1H > 0.0) || !(inductance2H > 0.0)) return 0.0;
    return mutualH / std::sqrt(inductance1H * inductance2H);
}

} // namespace ferrano
