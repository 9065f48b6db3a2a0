#include "core/Spill.h"

#include "core/FieldComputation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <vector>

namespace ferrano {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

struct Point {
    double X, Y;
};

struct Edge {
    Point P, Q;
};

double Cross(Point a, Point b)
{
    return a.X * b.Y - a.Y * b.X;
}

Point Minus(Point a, Point b)
{
    return {a.X - b.X, a.Y - b.Y};
}

// The segments of the active loops, in order.
std::vector<Edge> ActiveSegments(const CalcSettings& settings)
{
    std::vector<Edge> segments;
    const int loops = settings.TwoLoops ? 2 : 1;
    for (int l = 0; l < loops; ++l) {
        const LoopSettings& loop = settings.Loops[static_cast<std::size_t>(l)];
        const auto& points = loop.AngularPoints;
        for (std::size_t i = 0; i < static_cast<std::size_t>(loop.AngularPointCount); ++i)
            segments.push_back({{points[i].X, points[i].Y}, {points[i + 1].X, points[i + 1].Y}});
    }
    return segments;
}

double SquaredDistanceToSegment(Point a, const Edge& e)
{
    const double dx = e.Q.X - e.P.X, dy = e.Q.Y - e.P.Y;
    const double length2 = dx * dx + dy * dy;
    double t = 0.0;
    if (length2 > 0.0) t = std::clamp(((a.X - e.P.X) * dx + (a.Y - e.P.Y) * dy) / length2, 0.0, 1.0);
    const double ex = a.X - (e.P.X + t * dx), ey = a.Y - (e.P.Y + t * dy);
    return ex * ex + ey * ey;
}

// Even-odd rule over each active loop's polygon, closed from its last entry
// back to its first: inside when inside any of them.
bool InsideAnyLoop(Point a, const CalcSettings& settings)
{
    const int loops = settings.TwoLoops ? 2 : 1;
    for (int l = 0; l < loops; ++l) {
        const LoopSettings& loop = settings.Loops[static_cast<std::size_t>(l)];
        const auto& points = loop.AngularPoints;
        const auto count = static_cast<std::size_t>(loop.AngularPointCount);
        bool inside = false;
        for (std::size_t i = 0; i <= count; ++i) {
            const AngularPoint& p = points[i];
            const AngularPoint& q = i == count ? points[0] : points[i + 1];
            if ((p.Y > a.Y) != (q.Y > a.Y)) {
                const double crossing = p.X + (a.Y - p.Y) / (q.Y - p.Y) * (q.X - p.X);
                if (a.X < crossing) inside = !inside;
            }
        }
        if (inside) return true;
    }
    return false;
}

// The most samples taken along one piece, so that a loop of absurd size
// stays bounded in time.
constexpr int MaxSamplesPerPiece = 4000;
// Arcs get at least this many samples per full turn, however small.
constexpr int MinSamplesPerTurn = 64;

int SampleCount(double length)
{
    const double count = std::ceil(length / SpillSampleSpacing);
    if (!(count >= 1.0)) return 1;
    return static_cast<int>(std::min(count, static_cast<double>(MaxSamplesPerPiece)));
}

// A segment's direction and length, for the corners.
struct Direction {
    double X = 0.0, Y = 0.0, Length = 0.0;
};

Direction DirectionOf(const Edge& e)
{
    const double dx = e.Q.X - e.P.X, dy = e.Q.Y - e.P.Y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0) || !std::isfinite(length)) return {};
    return {dx / length, dy / length, length};
}

// One piece of the curve, a point for every u from 0 to 1: a segment's
// offset from A to B, or an arc around Centre from StartAngle turning
// anticlockwise through Sweep (radians).
struct Piece {
    bool IsArc = false;
    Point A{}, B{};
    Point Centre{};
    double Radius = 0.0, StartAngle = 0.0, Sweep = 0.0;

    Point At(double u) const
    {
        if (!IsArc) return {A.X + u * (B.X - A.X), A.Y + u * (B.Y - A.Y)};
        const double angle = StartAngle + u * Sweep;
        return {Centre.X + Radius * std::cos(angle), Centre.Y + Radius * std::sin(angle)};
    }

    int Samples() const
    {
        if (!IsArc) return SampleCount(std::hypot(B.X - A.X, B.Y - A.Y));
        const int perTurn = static_cast<int>(std::ceil(MinSamplesPerTurn * Sweep / TwoPi));
        return std::max({1, perTurn, SampleCount(Radius * Sweep)});
    }

    // The u of a point on the arc's circle, if it lies on the arc.
    std::optional<double> ArcParameter(Point p) const
    {
        const double turned = std::fmod(std::atan2(p.Y - Centre.Y, p.X - Centre.X) - StartAngle + 2.0 * TwoPi, TwoPi);
        if (turned <= Sweep) return turned / Sweep;
        // Just before the start, within rounding.
        if (TwoPi - turned < 1e-12) return 0.0;
        return std::nullopt;
    }
};

// The arc around a corner that neither adjacent segment's offset covers:
// the directions w with w . arriving >= 0 (beyond the end of the segment
// arriving) and w . leaving <= 0 (before the start of the one leaving). A
// point of the curve whose nearest wire is the corner lies there, since
// that corner is then the nearest point of both segments, however short
// they are; a segment without length sets no limit.
std::optional<Piece> CornerArc(Point corner, double distance, const Direction& arriving, const Direction& leaving)
{
    Piece arc;
    arc.IsArc = true;
    arc.Centre = corner;
    arc.Radius = distance;
    const bool limitArriving = arriving.Length > 0.0, limitLeaving = leaving.Length > 0.0;
    const double fromArriving = std::atan2(arriving.Y, arriving.X) - std::numbers::pi / 2;
    const double fromLeaving = std::atan2(leaving.Y, leaving.X) + std::numbers::pi / 2;
    if (limitArriving && limitLeaving) {
        // Two half circles meet in one arc, empty when the segments run on
        // straight (then only the offsets' ends, sampled with them, remain).
        const double offset = std::fmod(fromLeaving - fromArriving + 2.0 * TwoPi, TwoPi);
        arc.StartAngle = offset <= std::numbers::pi ? fromLeaving : fromArriving;
        arc.Sweep = offset <= std::numbers::pi ? std::numbers::pi - offset : offset - std::numbers::pi;
        if (!(arc.Sweep > 0.0)) return std::nullopt;
    } else if (limitArriving || limitLeaving) {
        arc.StartAngle = limitArriving ? fromArriving : fromLeaving;
        arc.Sweep = std::numbers::pi;
    } else {
        arc.Sweep = TwoPi;
    }
    return arc;
}

// The pieces of the curve at `distance` around one loop.
void AddLoopPieces(const LoopSettings& loop, double distance, std::vector<Piece>& pieces)
{
    const auto& points = loop.AngularPoints;
    const auto count = static_cast<std::size_t>(loop.AngularPointCount);
    if (count == 0) return;
    const bool closed = points[count] == points[0];
    std::vector<Direction> directions;
    for (std::size_t i = 0; i < count; ++i) {
        const Edge e{{points[i].X, points[i].Y}, {points[i + 1].X, points[i + 1].Y}};
        const Direction u = DirectionOf(e);
        directions.push_back(u);
        if (u.Length == 0.0) continue;
        const double nx = u.Y * distance, ny = -u.X * distance;
        for (double side : {1.0, -1.0}) {
            Piece offset;
            offset.A = {e.P.X + side * nx, e.P.Y + side * ny};
            offset.B = {e.Q.X + side * nx, e.Q.Y + side * ny};
            pieces.push_back(offset);
        }
    }
    const std::size_t corners = closed ? count : count + 1;
    for (std::size_t k = 0; k < corners; ++k) {
        const Direction none;
        const Direction& arriving = k > 0 ? directions[k - 1] : closed ? directions[count - 1] : none;
        const Direction& leaving = k < count ? directions[k] : none;
        if (auto arc = CornerArc({points[k].X, points[k].Y}, distance, arriving, leaving)) pieces.push_back(*arc);
    }
}

// ---- Where pieces cross ----------------------------------------------------

// A crossing's parameter on each of two pieces.
struct Crossing {
    double OnFirst, OnSecond;
};

bool WithinUnit(double u)
{
    return u >= 0.0 && u <= 1.0;
}

void LineLine(const Piece& first, const Piece& second, std::vector<Crossing>& crossings)
{
    const Point r = Minus(first.B, first.A), q = Minus(second.B, second.A);
    const double denominator = Cross(r, q);
    if (denominator == 0.0) return;
    const Point between = Minus(second.A, first.A);
    const double u = Cross(between, q) / denominator, v = Cross(between, r) / denominator;
    if (WithinUnit(u) && WithinUnit(v)) crossings.push_back({u, v});
}

// The points where a line piece meets the circle of an arc, as u on the line.
std::vector<double> LineCircle(const Piece& line, const Piece& arc)
{
    const Point r = Minus(line.B, line.A), f = Minus(line.A, arc.Centre);
    const double a = r.X * r.X + r.Y * r.Y, b = 2.0 * (r.X * f.X + r.Y * f.Y),
                 c = f.X * f.X + f.Y * f.Y - arc.Radius * arc.Radius;
    const double discriminant = b * b - 4.0 * a * c;
    if (!(a > 0.0) || !(discriminant >= 0.0)) return {};
    const double root = std::sqrt(discriminant);
    return {(-b - root) / (2.0 * a), (-b + root) / (2.0 * a)};
}

void LineArc(const Piece& line, const Piece& arc, bool lineFirst, std::vector<Crossing>& crossings)
{
    for (double u : LineCircle(line, arc)) {
        if (!WithinUnit(u)) continue;
        if (const auto v = arc.ArcParameter(line.At(u)))
            crossings.push_back(lineFirst ? Crossing{u, *v} : Crossing{*v, u});
    }
}

void ArcArc(const Piece& first, const Piece& second, std::vector<Crossing>& crossings)
{
    // Both arcs have the curve's distance as radius.
    const Point between = Minus(second.Centre, first.Centre);
    const double apart = std::hypot(between.X, between.Y);
    if (!(apart > 0.0) || apart > 2.0 * first.Radius) return;
    const double half = std::sqrt(std::max(0.0, first.Radius * first.Radius - apart * apart / 4.0));
    const Point middle{first.Centre.X + between.X / 2.0, first.Centre.Y + between.Y / 2.0};
    const Point across{-between.Y / apart * half, between.X / apart * half};
    for (double side : {1.0, -1.0}) {
        const Point p{middle.X + side * across.X, middle.Y + side * across.Y};
        const auto u = first.ArcParameter(p), v = second.ArcParameter(p);
        if (u && v) crossings.push_back({*u, *v});
    }
}

// Every piece's parameters where another piece crosses it.
std::vector<std::vector<double>> CrossingParameters(const std::vector<Piece>& pieces)
{
    std::vector<std::vector<double>> parameters(pieces.size());
    std::vector<Crossing> crossings;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            const Piece &first = pieces[i], &second = pieces[j];
            crossings.clear();
            if (!first.IsArc && !second.IsArc) LineLine(first, second, crossings);
            else if (!first.IsArc) LineArc(first, second, true, crossings);
            else if (!second.IsArc) LineArc(second, first, false, crossings);
            else ArcArc(first, second, crossings);
            for (const Crossing& crossing : crossings) {
                parameters[i].push_back(crossing.OnFirst);
                parameters[j].push_back(crossing.OnSecond);
            }
        }
    }
    return parameters;
}

// ---- The field on the curve ------------------------------------------------

// Whether a point counts, and the field there.
class CurveField {
public:
    CurveField(const CalcSettings& settings, double distance)
        : m_settings(settings), m_segments(ActiveSegments(settings))
    {
        double scale = distance;
        for (const Edge& e : m_segments)
            scale = std::max({scale, std::fabs(e.P.X), std::fabs(e.P.Y), std::fabs(e.Q.X), std::fabs(e.Q.Y)});
        // Points of the curve lie at the distance up to rounding.
        const double nearest = distance - 1e-9 * scale;
        m_nearestSquared = nearest * nearest;
    }

    bool Counts(Point a) const
    {
        if (!std::isfinite(a.X) || !std::isfinite(a.Y) || InsideAnyLoop(a, m_settings)) return false;
        return std::none_of(m_segments.begin(), m_segments.end(), [&](const Edge& e) {
            return SquaredDistanceToSegment(a, e) < m_nearestSquared;
        });
    }

    // mA/m at every point, NotCounted where a point does not count or faults.
    std::vector<double> Values(const std::vector<Point>& points) const
    {
        std::vector<double> xs, ys;
        std::vector<std::size_t> counted;
        for (std::size_t k = 0; k < points.size(); ++k) {
            if (!Counts(points[k])) continue;
            counted.push_back(k);
            xs.push_back(points[k].X);
            ys.push_back(points[k].Y);
        }
        std::vector<double> values(points.size(), NotCounted);
        const std::vector<double> fields = FieldsAtPoints(m_settings, xs, ys);
        for (std::size_t i = 0; i < counted.size(); ++i) {
            const double milliamperes = std::fabs(fields[i]) * 1000.0;
            if (std::isfinite(milliamperes)) values[counted[i]] = milliamperes;
        }
        return values;
    }

    double Value(Point a) const { return Values({a}).front(); }

    static constexpr double NotCounted = -1.0;

private:
    const CalcSettings& m_settings;
    std::vector<Edge> m_segments;
    double m_nearestSquared;
};

// ---- The search ------------------------------------------------------------

// Peaks within this share of the best sample are refined: with the
// crossings sampled, a sample is within a per cent or two of its peak, so
// the highest peak is among them.
constexpr double RefinedShare = 0.9;
// At most this many peaks are refined, the highest first (symmetric layouts
// have several equal ones).
constexpr std::size_t MaxRefinedPeaks = 16;
// Golden-section steps: each keeps 0.618 of the bracket, so 30 narrow two
// sample spacings to below a micrometre.
constexpr int GoldenSectionSteps = 30;

struct Sample {
    std::size_t Piece;
    double Low, High; // the bracket: the neighbouring samples' parameters
    double Value;     // mA/m
};

// The highest value of piece between low and high, at least best, by
// golden-section search (the value is smooth and has one peak there).
double RefinePeak(const CurveField& field, const Piece& piece, double low, double high, double best)
{
    const double ratio = std::numbers::phi - 1.0; // 1 / phi
    const auto value = [&](double u) { return field.Value(piece.At(u)); };
    double a = low, b = high;
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    double fc = value(c), fd = value(d);
    for (int step = 0; step < GoldenSectionSteps; ++step) {
        best = std::max({best, fc, fd});
        if (fc >= fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - ratio * (b - a);
            fc = value(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + ratio * (b - a);
            fd = value(d);
        }
    }
    return std::max({best, fc, fd});
}

// Each piece's sample parameters: evenly spaced with both ends, and its
// crossings, in order.
std::vector<double> SampleParameters(const Piece& piece, std::vector<double> crossings)
{
    const int n = piece.Samples();
    std::vector<double> parameters = std::move(crossings);
    for (int j = 0; j <= n; ++j) parameters.push_back(static_cast<double>(j) / n);
    std::sort(parameters.begin(), parameters.end());
    parameters.erase(std::unique(parameters.begin(), parameters.end()), parameters.end());
    return parameters;
}

} // namespace

double Spill(const CalcSettings& settings, double distance)
{
    std::vector<Piece> pieces;
    AddLoopPieces(settings.Loops[0], distance, pieces);
    if (settings.TwoLoops) AddLoopPieces(settings.Loops[1], distance, pieces);
    const std::vector<std::vector<double>> crossings = CrossingParameters(pieces);
    const CurveField field(settings, distance);

    double best = 0.0;
    std::vector<Sample> peaks;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const std::vector<double> parameters = SampleParameters(pieces[p], crossings[p]);
        std::vector<Point> points;
        points.reserve(parameters.size());
        for (double u : parameters) points.push_back(pieces[p].At(u));
        const std::vector<double> values = field.Values(points);
        for (std::size_t j = 0; j < values.size(); ++j) {
            const double before = j > 0 ? values[j - 1] : CurveField::NotCounted;
            const double after = j + 1 < values.size() ? values[j + 1] : CurveField::NotCounted;
            if (values[j] < 0.0 || values[j] <= before || values[j] < after) continue;
            best = std::max(best, values[j]);
            peaks.push_back({p, parameters[j > 0 ? j - 1 : j], parameters[j + 1 < values.size() ? j + 1 : j],
                             values[j]});
        }
    }
    std::sort(peaks.begin(), peaks.end(), [](const Sample& a, const Sample& b) { return a.Value > b.Value; });
    if (peaks.size() > MaxRefinedPeaks) peaks.resize(MaxRefinedPeaks);
    const double threshold = RefinedShare * best;
    for (const Sample& peak : peaks)
        if (peak.Value > 0.0 && peak.Value >= threshold && peak.High > peak.Low)
            best = std::max(best, RefinePeak(field, pieces[peak.Piece], peak.Low, peak.High, peak.Value));
    return best;
}

} // namespace ferrano
