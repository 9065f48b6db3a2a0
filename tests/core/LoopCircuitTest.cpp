#include "core/LoopCircuit.h"

#include "core/FloatError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace ferrano {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Mu0 = 4.0e-7 * Pi;

// ---- Fixtures ---------------------------------------------------------------

// A loop through points; closed repeats the first point at the end.
LoopSettings Loop(std::initializer_list<AngularPoint> points, bool closed = true, int windings = 1)
{
    LoopSettings loop;
    loop.Windings = windings;
    loop.AngularPoints.assign(points);
    if (closed) loop.AngularPoints.push_back(loop.AngularPoints.front());
    loop.AngularPointCount = static_cast<int>(loop.AngularPoints.size()) - 1;
    return loop;
}

LoopSettings Rectangle(double a, double b, double x0 = 0.0, double y0 = 0.0, int windings = 1)
{
    return Loop({{x0, y0}, {x0, y0 + b}, {x0 + a, y0 + b}, {x0 + a, y0}}, true, windings);
}

// A regular polygon of n corners on a circle, clockwise, the first at angle phase.
LoopSettings RegularPolygon(int n, double radius, double cx = 0.0, double cy = 0.0, double phase = 0.0)
{
    LoopSettings loop;
    loop.Windings = 1;
    loop.AngularPointCount = n;
    for (int i = 0; i <= n; ++i) {
        const double angle = phase - 2.0 * Pi * (i % n) / n;
        loop.AngularPoints.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    return loop;
}

// Round wire of the given radius, no feed cable.
LoopDrive WireOfRadius(double radiusM)
{
    LoopDrive drive;
    drive.Wire.CrossSectionMm2 = Pi * radiusM * radiusM * 1e6;
    drive.Feed.LengthM = 0.0;
    return drive;
}

// Grover's rectangle of round wire, sides a and b, wire radius r, at low
// frequency (with the internal inductance), written out on its own:
//   L = mu0/pi [ a ln(2ab / (r (a + d))) + b ln(2ab / (r (b + d))) + 2 (d + r) - 7/4 (a + b) ].
double GroverRectangle(double a, double b, double r)
{
    const double d = std::sqrt(a * a + b * b);
    return Mu0 / Pi
         * (a * std::log(2.0 * a * b / (r * (a + d))) + b * std::log(2.0 * a * b / (r * (b + d))) + 2.0 * (d + r)
            - 1.75 * (a + b));
}

// A circle of round wire, radius R, wire radius r: mu0 R (ln(8R/r) - 2 + 1/4).
double CircleInductance(double radius, double wireRadius)
{
    return Mu0 * radius * (std::log(8.0 * radius / wireRadius) - 1.75);
}

double Relative(double value, double reference)
{
    return std::abs(value - reference) / std::abs(reference);
}

// ---- Resistance -------------------------------------------------------------

struct ResistanceRow {
    const char* name;
    LoopSettings loop;
    LoopDrive drive;
    double ohms; // worked out by hand from 1/58 ohm mm²/m and 0.00393 /K

    friend std::ostream& operator<<(std::ostream& out, const ResistanceRow& row) { return out << row.name; }
};

LoopDrive Drive(double crossSection, double temperature = 20.0, double feedLength = 0.0, double feedCross = 1.5)
{
    LoopDrive drive;
    drive.Wire.CrossSectionMm2 = crossSection;
    drive.TemperatureC = temperature;
    drive.Feed = {feedLength, feedCross};
    return drive;
}

LoopDrive Tape(double width, double thickness)
{
    LoopDrive drive = Drive(1.5);
    drive.Wire = {ConductorKind::FlatTape, 1.5, width, thickness};
    return drive;
}

class LoopResistance : public testing::TestWithParam<ResistanceRow> {};

TEST_P(LoopResistance, FollowsCopperLengthAndTemperature)
{
    const LoopCircuit circuit = ComputeLoopCircuit(GetParam().loop, GetParam().drive);
    EXPECT_NEAR(circuit.DcResistanceOhm, GetParam().ohms, 1e-6 * GetParam().ohms);
    // Below the audio band the skin effect is nil.
    EXPECT_NEAR(ResistanceAt(circuit, 1.0), circuit.DcResistanceOhm, 1e-9 * GetParam().ohms);
}

// The 20 m x 30 m rectangle is 100 m of wire.
INSTANTIATE_TEST_SUITE_P(
    LoopCircuit, LoopResistance,
    testing::Values(
        ResistanceRow{"HundredMetresOf1_5mm2", Rectangle(20, 30), Drive(1.5), 1.149425},
        ResistanceRow{"At70C", Rectangle(20, 30), Drive(1.5, 70.0), 1.149425 * 1.1965},
        ResistanceRow{"AtMinus40C", Rectangle(20, 30), Drive(1.5, -40.0), 1.149425 * 0.7642},
        ResistanceRow{"ThreeWindings", Rectangle(20, 30, 0, 0, 3), Drive(1.5), 3 * 1.149425},
        // 20 m of 2.5 mm² feed cable: 20 / 145.
        ResistanceRow{"FeedThereAndBack", Rectangle(20, 30), Drive(1.5, 20.0, 10.0, 2.5), 1.149425 + 0.137931},
        // 18 mm x 0.1 mm is 1.8 mm².
        ResistanceRow{"Tape", Rectangle(20, 30), Tape(18.0, 0.1), 0.957854},
        // Two sides, no closing side: 50 m.
        ResistanceRow{"OpenChain", Loop({{0, 0}, {30, 0}, {30, 20}}, false), Drive(1.5), 0.574713},
        ResistanceRow{"ZeroLengthSegment", Loop({{0, 0}, {0, 30}, {0, 30}, {20, 30}, {20, 0}}), Drive(1.5), 1.149425}),
    [](const testing::TestParamInfo<ResistanceRow>& info) { return std::string(info.param.name); });

// ---- Skin effect ------------------------------------------------------------

struct RatioRow {
    const char* name;
    double argument;
    double ratio;
    double tolerance;

    friend std::ostream& operator<<(std::ostream& out, const RatioRow& row) { return out << row.name; }
};

class RoundWireSkin : public testing::TestWithParam<RatioRow> {};

TEST_P(RoundWireSkin, MatchesKnownRatios)
{
    EXPECT_NEAR(RoundWireSkinRatio(GetParam().argument), GetParam().ratio, GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    LoopCircuit, RoundWireSkin,
    testing::Values(RatioRow{"Dc", 0.0, 1.0, 0.0},
                    // 1 + x^4 / 192 at small x.
                    RatioRow{"Small", 0.5, 1.0 + 0.0625 / 192.0, 1e-6},
                    // The published table of R/R0 against x = sqrt2 a / delta.
                    RatioRow{"Table2", 2.0, 1.0782, 2e-4}, RatioRow{"Table4", 4.0, 1.6779, 2e-4},
                    RatioRow{"Table8", 8.0, 3.0944, 2e-4},
                    // Either side of the change from series to asymptotic form,
                    // values from J0 and J1 computed to 30 digits.
                    RatioRow{"SeriesEnd", 39.99, 14.3919126, 1e-5},
                    RatioRow{"AsymptoticStart", 40.01, 14.3989820, 1e-5},
                    RatioRow{"Asymptotic", 60.0, 21.4654123, 1e-5}),
    [](const testing::TestParamInfo<RatioRow>& info) { return std::string(info.param.name); });

// The plate's ratio in its real form, D (sinh 2D + sin 2D) / (cosh 2D - cos 2D).
double PlateRatioRealForm(double d)
{
    return d * (std::sinh(2 * d) + std::sin(2 * d)) / (std::cosh(2 * d) - std::cos(2 * d));
}

TEST(LoopCircuit, PlateSkinRatioMatchesTheRealForm)
{
    for (double d : {0.3, 0.7, 1.0, 2.0, 5.0}) EXPECT_NEAR(PlateSkinRatio(d), PlateRatioRealForm(d), 1e-12) << d;
    // Thin: 1 + 4 D^4 / 45, where the real form loses its digits.
    EXPECT_NEAR(PlateSkinRatio(1e-3), 1.0 + 4e-12 / 45.0, 1e-15);
    EXPECT_EQ(PlateSkinRatio(0.0), 1.0);
    // Thick: the current flows in a layer delta deep on each face.
    EXPECT_NEAR(PlateSkinRatio(50.0), 50.0, 1e-9);
}

TEST(LoopCircuit, SkinDepthOfCopper)
{
    EXPECT_NEAR(SkinDepthM(5000.0, 20.0), 0.9346e-3, 0.0005e-3);
    // delta ~ sqrt(rho / f): a quarter of the frequency doubles it, and so
    // does a fourfold resistivity.
    EXPECT_NEAR(SkinDepthM(1250.0, 20.0), 2.0 * SkinDepthM(5000.0, 20.0), 1e-12);
    EXPECT_NEAR(SkinDepthM(5000.0, 70.0) / SkinDepthM(5000.0, 20.0), std::sqrt(1.1965), 1e-9);
    const double noSkin = SkinDepthM(0.0, 20.0);
    EXPECT_TRUE(std::isfinite(noSkin) && noSkin > 1e300);
}

// Where the skin effect matters: the claims the header makes.
TEST(LoopCircuit, SkinEffectMattersForThickWireOnly)
{
    const LoopCircuit thin = ComputeLoopCircuit(Rectangle(10, 12), Drive(1.5));
    const LoopCircuit thick = ComputeLoopCircuit(Rectangle(10, 12), Drive(100.0));
    const LoopCircuit tape = ComputeLoopCircuit(Rectangle(10, 12), Tape(18.0, 0.5));
    EXPECT_LT(ResistanceAt(thin, 5000.0) / thin.DcResistanceOhm, 1.01);
    EXPECT_GT(ResistanceAt(thick, 5000.0) / thick.LoopResistanceOhm, 3.2);
    EXPECT_LT(ResistanceAt(tape, 5000.0) / tape.DcResistanceOhm, 1.001);
}

// ---- Self-inductance --------------------------------------------------------

struct RectangleRow {
    const char* name;
    double a, b, radius; // m

    friend std::ostream& operator<<(std::ostream& out, const RectangleRow& row) { return out << row.name; }
};

class GroverRectangles : public testing::TestWithParam<RectangleRow> {};

TEST_P(GroverRectangles, MatchTheClosedForm)
{
    const auto& row = GetParam();
    const double expected = GroverRectangle(row.a, row.b, row.radius);
    // Drawn from each corner, both ways round.
    for (const LoopSettings& loop :
         {Rectangle(row.a, row.b, 3.0, -2.0), Loop({{0, 0}, {row.a, 0}, {row.a, row.b}, {0, row.b}}),
          Loop({{row.a, row.b}, {0, row.b}, {0, 0}, {row.a, 0}})}) {
        const LoopCircuit circuit = ComputeLoopCircuit(loop, WireOfRadius(row.radius));
        // Grover's form drops terms of order r²/a.
        EXPECT_LT(Relative(circuit.LoopInductanceH, expected), 1e-5);
        EXPECT_EQ(circuit.Note, InductanceNote::None);
    }
}

INSTANTIATE_TEST_SUITE_P(LoopCircuit, GroverRectangles,
                         testing::Values(RectangleRow{"Room10x12Of1_5mm2", 10.0, 12.0, 0.691e-3},
                                         RectangleRow{"Long1x20Of100mm2", 1.0, 20.0, 5.64e-3},
                                         RectangleRow{"Square3Of0_1mm2", 3.0, 3.0, 0.179e-3}),
                         [](const testing::TestParamInfo<RectangleRow>& info) { return std::string(info.param.name); });

// An equilateral triangle of side s: three straight wires, each
// mu0 / (2 pi) s (ln(2s/r) - 3/4), and three pairs meeting at 60 degrees
// whose filaments' integral is 2 s ln 3 (with the cosine -1/2 of the turn),
// so L = mu0 / (2 pi) 3 s (ln(s/r) - 1 - ln(3/2) + 1/4) up to terms in r/s.
TEST(LoopCircuit, EquilateralTriangleMatchesItsClosedForm)
{
    const double side = 10.0, wire = 1e-3;
    const double expected = Mu0 / (2 * Pi) * 3 * side * (std::log(side / wire) - 1.0 - std::log(1.5) + 0.25);
    const LoopSettings triangle = Loop({{0, 0}, {side / 2, side * std::sqrt(3.0) / 2}, {side, 0}});
    // The terms left out are of order r/s = 1e-4, times less than 1.
    EXPECT_LT(Relative(ComputeLoopCircuit(triangle, WireOfRadius(wire)).LoopInductanceH, expected), 5e-5);
}

// A regular polygon approaches its circle as 1/n² (its own error): the 40-gon
// and the 80-gon extrapolated by that law give the circle.
TEST(LoopCircuit, RegularPolygonsApproachTheCircle)
{
    const double radius = 5.0, wire = 1e-3;
    const double circle = CircleInductance(radius, wire);
    const auto inductance = [&](int n) {
        return ComputeLoopCircuit(RegularPolygon(n, radius, 2.0, 1.0, 0.3), WireOfRadius(wire)).LoopInductanceH;
    };
    const double l20 = inductance(20), l40 = inductance(40), l80 = inductance(80);
    EXPECT_LT(l20, l40);
    EXPECT_LT(l40, l80);
    EXPECT_LT(l80, circle);
    // The error shrinks about fourfold per doubling (the corners add terms
    // of higher order).
    EXPECT_NEAR((l40 - l20) / (l80 - l40), 4.0, 0.3);
    const double extrapolated = l80 + (l80 - l40) / 3.0;
    EXPECT_LT(Relative(extrapolated, circle), 1e-4);
    // The 40-gon itself is within its own error, about 0.2 %.
    EXPECT_LT(Relative(l40, circle), 0.002);
}

// N windings of Grover's rectangle, its two parts kept apart: the flux
// outside the wire links every turn (N²), each turn's in-wire flux,
// mu0 / (8 pi) per metre at low frequency, links that turn alone (N).
struct WindingsRow {
    double a, b, radius; // m
    int windings;
};

TEST(LoopCircuit, WindingsMultiplyTheExternalPartSquaredAndTheInternalPartOnce)
{
    for (const WindingsRow& row : {WindingsRow{10.0, 12.0, 0.691e-3, 1}, WindingsRow{10.0, 12.0, 0.691e-3, 2},
                                   WindingsRow{1.5, 1.0, 0.564e-3, 10}, WindingsRow{3.0, 3.0, 5.64e-3, 25}}) {
        SCOPED_TRACE(testing::Message() << row.a << " x " << row.b << " m, " << row.windings << " windings");
        const double n = row.windings;
        const double internal = Mu0 / (8.0 * Pi) * 2.0 * (row.a + row.b);
        const double external = GroverRectangle(row.a, row.b, row.radius) - internal;
        const double expected = n * n * external + n * internal;
        const LoopCircuit circuit = ComputeLoopCircuit(Rectangle(row.a, row.b, 0.0, 0.0, row.windings),
                                                       WireOfRadius(row.radius));
        EXPECT_LT(Relative(circuit.LoopInductanceH, expected), 1e-5);
    }
}

// A tape's geometric mean distance g holds its internal inductance: its
// rectangle is Grover's with g for the radius and without the internal
// term, mu0 (a + b) / (4 pi).
TEST(LoopCircuit, TapeCountsItsInternalInductanceOnce)
{
    const LoopDrive tape = Tape(18.0, 0.1);
    const double gmd = 0.2235 * 18.1e-3;
    const double expected = GroverRectangle(10, 12, gmd) - Mu0 / Pi * (10.0 + 12.0) / 4.0;
    EXPECT_LT(Relative(ComputeLoopCircuit(Rectangle(10, 12), tape).LoopInductanceH, expected), 1e-4);
}

TEST(LoopCircuit, FeedCableAddsItsEstimate)
{
    const LoopCircuit bare = ComputeLoopCircuit(Rectangle(10, 12), Drive(1.5));
    const LoopCircuit fed = ComputeLoopCircuit(Rectangle(10, 12), Drive(1.5, 20.0, 10.0));
    EXPECT_EQ(bare.FeedInductanceH, 0.0);
    // About 0.54 uH per metre of twin cable.
    EXPECT_NEAR(fed.InductanceH - bare.InductanceH, 5.4e-6, 0.05e-6);
    EXPECT_EQ(fed.LoopInductanceH, bare.LoopInductanceH);
}

// ---- Degenerate polygons ----------------------------------------------------

struct DegenerateRow {
    const char* name;
    LoopSettings loop;
    InductanceNote note;
    double inductanceH; // the figure expected, or < 0: only finite and not negative
    double tolerance;   // relative

    friend std::ostream& operator<<(std::ostream& out, const DegenerateRow& row) { return out << row.name; }
};

class DegeneratePolygons : public testing::TestWithParam<DegenerateRow> {};

TEST_P(DegeneratePolygons, GiveFiguresAndNotes)
{
    const LoopCircuit circuit = ComputeLoopCircuit(GetParam().loop, WireOfRadius(0.691e-3));
    EXPECT_EQ(circuit.Note, GetParam().note);
    EXPECT_TRUE(HasNote(circuit, GetParam().note) || GetParam().note == InductanceNote::None);
    EXPECT_TRUE(std::isfinite(circuit.InductanceH));
    EXPECT_GE(circuit.InductanceH, 0.0);
    if (GetParam().inductanceH >= 0.0) {
        EXPECT_NEAR(circuit.InductanceH, GetParam().inductanceH, GetParam().tolerance * GetParam().inductanceH);
    }
    for (double f : {0.0, 100.0, 5000.0}) EXPECT_TRUE(std::isfinite(ImpedanceAt(circuit, f)));
    EXPECT_TRUE(std::isfinite(CornerFrequencyHz(circuit)));
}

const double Room = GroverRectangle(10, 12, 0.691e-3);

INSTANTIATE_TEST_SUITE_P(
    LoopCircuit, DegeneratePolygons,
    testing::Values(
        DegenerateRow{"ZeroLengthSegment", Loop({{0, 0}, {0, 12}, {0, 12}, {10, 12}, {10, 0}}),
                      InductanceNote::ZeroLengthSegment, Room, 1e-5},
        // A side split by a point on it, exactly or nearly (the nearly parallel
        // forms) or with a slight bend.
        DegenerateRow{"SideSplit", Loop({{0, 0}, {0, 5}, {0, 12}, {10, 12}, {10, 0}}), InductanceNote::None, Room,
                      1e-5},
        DegenerateRow{"SideSplitNearlyStraight", Loop({{0, 0}, {1e-9, 5}, {0, 12}, {10, 12}, {10, 0}}),
                      InductanceNote::None, Room, 1e-5},
        DegenerateRow{"SideSplitSlightBend", Loop({{0, 0}, {1e-5, 5}, {0, 12}, {10, 12}, {10, 0}}),
                      InductanceNote::None, Room, 1e-5},
        // A segment of 0.1 mm, thinner than the wire: left out.
        DegenerateRow{"TooThinSegment", Loop({{0, 0}, {0, 12}, {1e-4, 12}, {10, 12}, {10, 0}}),
                      InductanceNote::TooThinForSegment, Room, 1e-4},
        DegenerateRow{"FigureEight", Loop({{0, 0}, {10, 12}, {10, 0}, {0, 12}}), InductanceNote::CrossingSegments, -1.0,
                      0.0},
        DegenerateRow{"CornerTouchingASide", Loop({{0, 0}, {0, 12}, {10, 12}, {10, 0}, {5, 12}, {3, 0}}),
                      InductanceNote::CrossingSegments, -1.0, 0.0},
        // Out and back along one line: only the wires' internal inductance,
        // mu0 / (8 pi) per metre of wire.
        DegenerateRow{"ThereAndBack", Loop({{0, 0}, {10, 0}}), InductanceNote::CrossingSegments, Mu0 / (8 * Pi) * 20.0,
                      1e-3},
        DegenerateRow{"OpenChain", Loop({{0, 0}, {0, 12}, {10, 12}, {10, 0}}, false), InductanceNote::OpenLoop, -1.0,
                      0.0},
        DegenerateRow{"AllPointsEqual", Loop({{2, 2}, {2, 2}, {2, 2}}), InductanceNote::ZeroLengthSegment, 0.0, 0.0}),
    [](const testing::TestParamInfo<DegenerateRow>& info) { return std::string(info.param.name); });

TEST(LoopCircuit, InputsOutsideTheirRangesStayFinite)
{
    LoopDrive drive = Drive(0.0, std::numeric_limits<double>::quiet_NaN(), -5.0, 1e9);
    const LoopCircuit circuit = ComputeLoopCircuit(Rectangle(10, 12), drive);
    EXPECT_TRUE(std::isfinite(circuit.DcResistanceOhm) && circuit.DcResistanceOhm > 0.0);
    EXPECT_TRUE(std::isfinite(circuit.InductanceH) && circuit.InductanceH > 0.0);
    EXPECT_TRUE(std::isfinite(ImpedanceAt(circuit, 1e30)));
}

// Co-ordinates no building has overflow: an error, not a NaN.
TEST(LoopCircuit, OverflowIsAnError)
{
    const LoopSettings huge = Rectangle(1e300, 1.2e300);
    EXPECT_THROW(ComputeLoopCircuit(huge, Drive(1.5)), FloatError);
    EXPECT_THROW(MutualInductanceH(huge, Drive(1.5), Rectangle(1e300, 1e300, 1e300), Drive(1.5)), FloatError);
}

// ---- Impedance --------------------------------------------------------------

TEST(LoopCircuit, ImpedanceAtTheCornerIsRoot2TimesR)
{
    // 1.5 mm² wire, whose skin effect is below 1e-3 at the corner (about 2 kHz).
    const LoopCircuit circuit = ComputeLoopCircuit(Rectangle(10, 12), Drive(1.5, 20.0, 10.0));
    const double corner = CornerFrequencyHz(circuit);
    EXPECT_NEAR(corner, circuit.DcResistanceOhm / (2 * Pi * circuit.InductanceH), 1e-9 * corner);
    EXPECT_NEAR(ImpedanceAt(circuit, corner) / circuit.DcResistanceOhm, std::sqrt(2.0), 1e-3);
    EXPECT_EQ(ImpedanceAt(circuit, 0.0), circuit.DcResistanceOhm);
    // Well above the corner the reactance dominates.
    EXPECT_NEAR(ImpedanceAt(circuit, 100 * corner) / (2 * Pi * 100 * corner * circuit.InductanceH), 1.0, 1e-3);
}

TEST(LoopCircuit, NoInductanceNoCorner)
{
    EXPECT_EQ(CornerFrequencyHz(ComputeLoopCircuit(Loop({{2, 2}, {2, 2}}), Drive(1.5))), 0.0);
}

// ---- Two loops ----------------------------------------------------------------

struct PairRow {
    const char* name;
    LoopSettings first, second;
    int sign; // of the mutual inductance (both loops drawn the same way round)

    friend std::ostream& operator<<(std::ostream& out, const PairRow& row) { return out << row.name; }
};

class LoopPairs : public testing::TestWithParam<PairRow> {};

TEST_P(LoopPairs, AreSymmetricAndBounded)
{
    const LoopDrive thin = WireOfRadius(0.691e-3), thick = WireOfRadius(2e-3);
    const double m12 = MutualInductanceH(GetParam().first, thin, GetParam().second, thick);
    const double m21 = MutualInductanceH(GetParam().second, thick, GetParam().first, thin);
    EXPECT_NEAR(m12, m21, 1e-9 * std::abs(m12));
    const double l1 = ComputeLoopCircuit(GetParam().first, thin).LoopInductanceH;
    const double l2 = ComputeLoopCircuit(GetParam().second, thick).LoopInductanceH;
    EXPECT_LE(std::abs(m12), std::sqrt(l1 * l2));
    EXPECT_EQ(m12 > 0 ? 1 : -1, GetParam().sign);
}

INSTANTIATE_TEST_SUITE_P(
    LoopCircuit, LoopPairs,
    testing::Values(PairRow{"Concentric", Rectangle(10, 12), Rectangle(4, 5, 3, 3), 1},
                    PairRow{"SideBySide", Rectangle(10, 12), Rectangle(10, 12, 10.5, 0), -1},
                    PairRow{"Overlapping", RegularPolygon(40, 6, 5, 6, 0.1), Rectangle(10, 12), 1},
                    PairRow{"SharingASide", Rectangle(10, 12), Rectangle(8, 12, 10, 0), -1},
                    PairRow{"RotatedInside", RegularPolygon(5, 3, 5, 6, 0.7), Rectangle(10, 12), 1}),
    [](const testing::TestParamInfo<PairRow>& info) { return std::string(info.param.name); });

// Far apart in one plane, two loops couple as two magnetic dipoles side by
// side: M = -mu0 A1 A2 / (4 pi D³).
TEST(LoopCircuit, FarLoopsCoupleAsDipoles)
{
    const double distance = 300.0;
    const LoopDrive wire = WireOfRadius(1e-3);
    const LoopSettings rotated = RegularPolygon(4, 5.0, distance, 0.0, 0.4); // a square of area 50 m²
    const double m = MutualInductanceH(Rectangle(10, 12, -5, -6), wire, rotated, wire);
    EXPECT_NEAR(m, -Mu0 * 120.0 * 50.0 / (4 * Pi * std::pow(distance, 3)), 0.01 * std::abs(m));
    const double l = ComputeLoopCircuit(rotated, wire).LoopInductanceH;
    EXPECT_LT(std::abs(CouplingFactor(m, l, l)), 1e-6);
}

// Two loops laid on one another are wires side by side: their mutual
// inductance is the loop's own without the internal term mu0 / (8 pi) per
// metre, so they couple almost fully.
TEST(LoopCircuit, CoincidentLoopsCoupleAlmostFully)
{
    const double radius = 0.691e-3;
    LoopSettings first = Rectangle(10, 12), second = Rectangle(10, 12, 0, 0, 3);
    const LoopDrive wire = WireOfRadius(radius);
    const double m = MutualInductanceH(first, wire, second, wire);
    EXPECT_LT(Relative(m, 3.0 * (GroverRectangle(10, 12, radius) - Mu0 / (8 * Pi) * 44.0)), 1e-5);
    const double k = CouplingFactor(m, ComputeLoopCircuit(first, wire).LoopInductanceH,
                                    ComputeLoopCircuit(second, wire).LoopInductanceH);
    EXPECT_GT(k, 0.95);
    EXPECT_LE(k, 1.0);
}

TEST(LoopCircuit, CouplingWithoutInductanceIsZero)
{
    EXPECT_EQ(CouplingFactor(1e-6, 0.0, 1e-4), 0.0);
    EXPECT_EQ(CouplingFactor(1e-6, 1e-4, 0.0), 0.0);
}

} // namespace
} // namespace ferrano
