/*
 * Checks the electrics computation of a loop layout. ComputeElectrics turns CalcSettings into
 * ElectricsFigures: coupling, current scales with their area shares, and for each loop its
 * circuit, a frequency table, peaks and a verdict. ResponseCurve samples a loop's response from
 * those figures and the same settings. The tests compare BestLevelWindow with a brute-force count,
 * recompute shares from a field map, trace MetalLossDbAt and the verdict against closed forms,
 * cover two coupled loops, degenerate shapes and range extremes, and pin a worked example to
 * fixed-decimal text. Each test builds its own settings from RoomLoop or a seeded RandomModel, so
 * tests share no state.
 */
#include "core/Electrics.h"

#include "RandomModel.h"
#include "core/Coverage.h"
#include "core/FieldComputation.h"
#include "core/FieldMap.h"
#include "support/RoomLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ferrano {
namespace {

using test::RandomModel;
using test::RoomLoop;

// The frequency where |Z| = sqrt(R² + (2 pi f L)²) reaches impedanceOhm,
// with R the resistance at 1 kHz: for wire much thinner than the skin
// depth (0.5 mm² against 0.9 mm at 5 kHz) R hardly changes over the band.
double FrequencyOfImpedance(const LoopCircuit& circuit, double impedanceOhm)
{
    // Resistance is taken once at 1 kHz and held constant, so |Z|² = R² + (2πfL)² solves for f in
    // closed form. For example, R = 0.3 Ω, L = 100 µH and a target of 0.5 Ω give sqrt(0.25 − 0.09)
    // = 0.4, and 0.4 / 6.283e-4 ≈ 637 Hz. A target below R makes the square root's argument
    // negative, and the result is NaN.
    const double resistance = ResistanceAt(circuit, 1000.0);
    return std::sqrt(impedanceOhm * impedanceOhm - resistance * resistance)
         / (2.0 * std::numbers::pi * circuit.InductanceH);
}

// Two windings of thin wire: a corner frequency near 1 kHz, so that the
// band's limits fall between 1 and 5 kHz.
CalcSettings ThinWireRoom()
{
    // Only loop 0 is changed. The geometry in Loops[0] and the drive in Electrics.Loops[0] are
    // separate arrays, and both are set for the same loop.
    CalcSettings settings = RoomLoop();
    settings.Loops[0].Windings = 2;
    settings.Electrics.Loops[0].Wire.CrossSectionMm2 = 0.5;
    settings.Electrics.Loops[0].Feed.CrossSectionMm2 = 0.5;
    return settings;
}

// Fails any test whose input yields a NaN or infinite figure. It checks the shared scalars, each
// used loop's circuit, peaks and table rows, a verdict frequency where a verdict exists, and a
// 50-point response curve for each loop. Degenerate settings must therefore still produce finite
// numbers throughout.
void ExpectFinite(const ElectricsFigures& figures, const CalcSettings& settings)
{
    for (double value : {figures.MutualInductanceH, figures.CouplingFactor, figures.GeometricMeanScale,
                         figures.GeometricMeanShare, figures.BestScale, figures.BestShare, figures.BestShareStanding})
        EXPECT_TRUE(std::isfinite(value));
    // Only the first LoopCount entries of Loops are inspected, so entries of a loop not in use may
    // hold anything.
    for (int i = 0; i < figures.LoopCount; ++i) {
        const LoopFigures& loop = figures.Loops[static_cast<std::size_t>(i)];
        for (double value : {loop.Circuit.DcResistanceOhm, loop.Circuit.InductanceH, loop.CornerFrequencyHz,
                             loop.DesignCurrentA, loop.PeakCurrentA, loop.PeakVoltageV, loop.ApparentPowerVA})
            EXPECT_TRUE(std::isfinite(value));
        for (const FrequencyFigures& row : loop.Table)
            for (double value : {row.ResistanceOhm, row.ImpedanceOhm, row.MetalLossDb, row.CurrentA, row.VoltageV,
                                 row.HeadroomDb, row.ResponseDb})
                EXPECT_TRUE(std::isfinite(value)) << row.FrequencyHz;
        // A missing verdict is allowed. Only a present one must carry a finite frequency.
        if (loop.Verdict) {
            EXPECT_TRUE(std::isfinite(loop.Verdict->FrequencyHz));
        }
        // The same settings are passed so the curve is drawn for the drive the figures were
        // computed from.
        for (const ResponsePoint& point : ResponseCurve(settings, figures, i, 50))
            for (double value : {point.ResponseDb, point.VoltageNeededV, point.VoltageLimitV})
                EXPECT_TRUE(std::isfinite(value)) << point.FrequencyHz;
    }
}

// ---- The best current ---------------------------------------------------------

// Independent of the sort and the two pointers: every window whose lower
// edge sits on a level, counted over all levels.
std::size_t MostInsideByBruteForce(const std::vector<double>& levels)
{
    // Checks every window whose lower edge sits on a level, in O(n²) time. Any best window can
    // slide up until its lower edge meets a level without losing one, so this maximum equals the
    // best over all windows. With the 3 dB tolerance the cases assume, {0, 6, 6.5} gives 2 from
    // low 0 (0 and 6) and 2 from low 6.
    std::size_t most = 0;
    for (double low : levels) {
        const auto inside = std::count_if(levels.begin(), levels.end(), [&](double level) {
            return level >= low && level <= low + 2.0 * ToleranceDb;
        });
        most = std::max(most, static_cast<std::size_t>(inside));
    }
    return most;
}

// Counts levels within ToleranceDb of a centre, inclusive at both ends. This confirms the reported
// centre really holds the reported count, not merely that the count is as high as possible.
std::size_t InsideAround(const std::vector<double>& levels, double centreDb)
{
    return static_cast<std::size_t>(std::count_if(levels.begin(), levels.end(), [&](double level) {
        return std::fabs(level - centreDb) <= ToleranceDb;
    }));
}

TEST(BestLevelWindow, HoldsAsManyLevelsAsAnyWindowOnRandomModels)
{
    // A fixed seed makes the 25 random layouts the same on every run, so a failure can be repeated
    // from its trial number.
    RandomModel random{std::mt19937_64(17)};
    for (int trial = 0; trial < 25; ++trial) {
        SCOPED_TRACE(trial);
        const CalcSettings settings = random.SignedMilliamperes();
        // A 40 by 40 raster spans the settings' start-to-final rectangle.
        const FieldMap map = ComputeFieldMap(settings, {settings.StartX, settings.StartY, settings.FinalX,
                                                        settings.FinalY, 40, 40});
        std::vector<double> levels;
        // Zero and non-finite cells are dropped because log10(0) is −infinity. The sign is
        // discarded, and a cell of 0.4 becomes 20·log10(400) ≈ 52.04 dB.
        for (float value : map.Values)
            if (std::isfinite(value) && value != 0.0f)
                levels.push_back(20.0 * std::log10(std::fabs(static_cast<double>(value)) * 1000.0));
        const LevelWindow best = BestLevelWindow(levels);
        // The count must match the exhaustive search exactly, not approximately.
        EXPECT_EQ(best.Inside, MostInsideByBruteForce(levels));
        // The centre is checked separately: a right count at the wrong centre would still fail
        // here.
        EXPECT_EQ(InsideAround(levels, best.CentreDb), best.Inside);
    }
}

TEST(BestLevelWindow, ConstructedCases)
{
    // NaN and both infinities stand for undefined levels, which must be skipped rather than
    // counted or allowed to poison the sort.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string Name;
        std::vector<double> Levels;
        std::size_t Inside;
        double CentreDb;
    };
    // Cluster: a window from 40 holds 40, 41, 44.5 and 45, while one from 41 loses 47.5 (6.5 dB
    // away), so 4 levels are held with centre (40 + 45) / 2 = 42.5. For the exact 6 dB span, {0,
    // 6} and {6, 6.5} tie at 2, and the lower window gives the centre 3.0. An empty list reports 0
    // levels centred at 0.
    const Case cases[] = {
        {"nothing", {}, 0, 0.0},
        {"only undefined levels", {nan, inf, -inf}, 0, 0.0},
        {"one level", {42.0}, 1, 42.0},
        // The densest cluster wins wherever it lies in the list, and the
        // level sits at the middle of the levels it holds.
        {"cluster", {10.0, 40.0, 41.0, 44.5, 45.0, 60.0, 47.5}, 4, 42.5},
        {"a span of exactly 6 dB counts", {0.0, 6.0, 6.5}, 2, 3.0},
        // Two clusters of two: the lower one, which asks more current.
        {"tie takes the lowest", {50.0, 52.0, 20.0, 21.0}, 2, 20.5},
        {"undefined left out", {nan, 30.0, 31.0, inf, 29.0}, 3, 30.0},
    };
    // Each case runs under its name, so a failing expectation shows which list caused it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const LevelWindow best = BestLevelWindow(c.Levels);
        EXPECT_EQ(best.Inside, c.Inside);
        EXPECT_DOUBLE_EQ(best.CentreDb, c.CentreDb);
    }
}

// The best share is what the raster at the best scale holds within the
// band, and no other current does better.
TEST(ComputeElectrics, BestScaleBringsTheMostOfTheAreaWithinTheBand)
{
    RandomModel random{std::mt19937_64(5)};
    for (int trial = 0; trial < 10; ++trial) {
        SCOPED_TRACE(trial);
        const CalcSettings settings = random.SignedMilliamperes();
        const ElectricsFigures figures = ComputeElectrics(settings);
        // Every random model must produce a field. Otherwise the shares below would divide by zero
        // defined cells.
        ASSERT_TRUE(figures.HasField);
        // The raster uses CoverageRasterSide on both axes, so the recount covers the same cells
        // ComputeElectrics uses for its shares.
        const FieldMap map = ComputeFieldMap(settings, {settings.StartX, settings.StartY, settings.FinalX,
                                                        settings.FinalY, CoverageRasterSide, CoverageRasterSide});
        // Gives the fraction of finite cells whose level at a given current scale lies within
        // ToleranceDb of 400. For example, a cell of 0.5 at scale 1 gives 20·log10(500/400) ≈ 1.94
        // dB, which is inside. The 1e-9 keeps a cell lying exactly on the band's edge from
        // dropping out through rounding.
        const auto shareAt = [&](double scale) {
            double defined = 0, within = 0;
            for (float value : map.Values) {
                if (!std::isfinite(value)) continue;
                ++defined;
                const double decibels = 20.0 * std::log10(std::fabs(value * 1000.0 * scale) / 400.0);
                within += std::fabs(decibels) <= ToleranceDb + 1e-9 ? 1 : 0;
            }
            return within / defined;
        };
        // A tolerance of 1.5 over the cell count lets about one cell differ, allowing for float
        // cells recomputed in double.
        EXPECT_NEAR(shareAt(figures.BestScale), figures.BestShare, 1.5 / map.Values.size());
        EXPECT_NEAR(shareAt(figures.GeometricMeanScale), figures.GeometricMeanShare, 1.5 / map.Values.size());
        // Scans 61 scales from 1.025^−30 ≈ 0.48 to 1.025^30 ≈ 2.10 times the best. None may hold
        // more of the area than the reported best share.
        for (int step = -30; step <= 30; ++step)
            EXPECT_LE(shareAt(figures.BestScale * std::pow(1.025, step)), figures.BestShare + 1.5 / map.Values.size());
        // The design current is the best scale times the magnitude of the loop's set current, so a
        // negative current gives a positive design current.
        for (int i = 0; i < figures.LoopCount; ++i)
            EXPECT_DOUBLE_EQ(figures.Loops[static_cast<std::size_t>(i)].DesignCurrentA,
                             figures.BestScale * std::fabs(settings.Loops[static_cast<std::size_t>(i)].Current));
    }
}

TEST(ComputeElectrics, GeometricMeanRuleIsTheReportsCurrentBroughtToTheLevel)
{
    RandomModel random{std::mt19937_64(9)};
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(trial);
        // Trial 0 uses the fixed room loop and the other trials use random layouts. Only one loop
        // is used, because the report's proposal refers to loop 0.
        CalcSettings settings = trial == 0 ? RoomLoop() : random.SignedMilliamperes();
        settings.TwoLoops = false;
        // Trial 1 sets the level to 250 to show the level is read from the settings and not
        // assumed to be 400.
        settings.Electrics.LevelMaPerM = trial == 1 ? 250.0 : 400.0;
        GridResult grid;
        ComputeGrid(settings, grid);
        const auto proposed = ReportAdjustedCurrent(settings, ReportGeometricMean(grid));
        // Trials where the report proposes no current have nothing to compare and are skipped.
        if (!proposed) continue;
        const double level = settings.Electrics.LevelMaPerM;
        // The proposal scales linearly by level / ReferenceMilliamperes. A 3 A proposal at a level
        // half the reference expects 1.5 A. The tolerance is relative, 1e-12 of the proposal.
        EXPECT_NEAR(ComputeElectrics(settings).Loops[0].GeometricMeanCurrentA,
                    std::fabs(*proposed) * level / ReferenceMilliamperes, 1e-12 * std::fabs(*proposed));
    }
}

// At the measure height itself the standing raster is the measured one.
TEST(ComputeElectrics, StandingShareCountsTheRasterAtTheStandingHeight)
{
    CalcSettings settings = RoomLoop();
    // When the standing height equals the measure height, both shares come from one raster and
    // must match exactly.
    settings.Electrics.StandingHeightM = settings.Loops[0].MeasureHeight;
    const ElectricsFigures same = ComputeElectrics(settings);
    EXPECT_DOUBLE_EQ(same.BestShareStanding, same.BestShare);

    // Higher up the field is weaker at the centre, stronger near the walls
    // relative to it: the share at the best current measured at 1.2 m falls.
    settings.Electrics.StandingHeightM = 1.7;
    const ElectricsFigures standing = ComputeElectrics(settings);
    // The best share depends only on the measure height, so moving the standing height must leave
    // it bit for bit the same.
    EXPECT_EQ(standing.BestShare, same.BestShare);
    EXPECT_LT(standing.BestShareStanding, standing.BestShare);
    EXPECT_GT(standing.BestShareStanding, 0.0);
}

// ---- Metal loss ---------------------------------------------------------------

TEST(MetalLossDbAt, InterpolatesOnALogFrequencyAxis)
{
    // 6 dB over log10(5) ≈ 0.699 decades is ≈ 8.58 dB per decade. The 10 kHz case therefore
    // expects 12 + 8.58·0.301 ≈ 14.58 dB.
    const double slopeAbove1k = 6.0 / std::log10(5.0); // dB per decade from 1 kHz to 5 kHz
    struct Case {
        MetalLoss Loss;
        double FrequencyHz;
        double Expected;
    };
    // The three loss values act as 100 Hz, 1 kHz and 5 kHz points. {0, 30, 40} would extrapolate
    // to about 44.3 dB at 10 kHz but is held at 40. {10, 5, 0} would extrapolate to about −2.15 dB
    // and is held at 0.
    const Case cases[] = {
        {{0, 6, 12}, 100, 0},
        {{0, 6, 12}, 1000, 6},
        {{0, 6, 12}, 5000, 12},
        {{0, 6, 12}, std::sqrt(1e5), 3},                          // half way from 100 Hz to 1 kHz in log f
        {{0, 6, 12}, 1000 * std::sqrt(5.0), 9},                   // half way from 1 kHz to 5 kHz
        {{2, 6, 12}, 50, 2},                                      // below 100 Hz: held
        {{0, 6, 12}, 10000, 12 + slopeAbove1k * std::log10(2.0)}, // the last slope continued
        {{0, 30, 40}, 10000, 40},                                 // no more than the range allows
        {{10, 5, 0}, 10000, 0},                                   // nor below 0
        {{0, 0, 0}, 3150, 0},
    };
    // The frequency is streamed with each failure, since the cases have no names.
    for (const Case& c : cases) EXPECT_NEAR(MetalLossDbAt(c.Loss, c.FrequencyHz), c.Expected, 1e-12) << c.FrequencyHz;
}

// The need rises with the metal loss, most at 5 kHz, where the impedance
// is highest too: the peaks are taken there, the power at 1 kHz.
TEST(ComputeElectrics, PeaksAreTheLargestNeedOfTheTable)
{
    CalcSettings settings = RoomLoop();
    // The loss is 2 dB at 100 Hz, none at 1 kHz and 6 dB at 5 kHz.
    settings.Electrics.Loops[0].Loss = {2.0, 0.0, 6.0};
    const LoopFigures loop = ComputeElectrics(settings).Loops[0];
    // Making up 6 dB needs 10^(6/20) ≈ 1.995 times the design current, and the last table row must
    // ask exactly that.
    const double raised = loop.DesignCurrentA * std::pow(10.0, 6.0 / 20.0);
    EXPECT_NEAR(loop.Table.back().CurrentA, raised, 1e-12);
    // Both peaks are taken at 5 kHz, the last row, and are that row's current and voltage times
    // √2.
    EXPECT_NEAR(loop.PeakCurrentA, raised * std::numbers::sqrt2, 1e-12);
    EXPECT_NEAR(loop.PeakVoltageV, raised * ImpedanceAt(loop.Circuit, 5000.0) * std::numbers::sqrt2, 1e-12);
    const double at1k = loop.DesignCurrentA;
    // With no loss at 1 kHz, the 1 kHz current equals the design current, and the apparent power
    // is I²·|Z(1 kHz)|.
    EXPECT_NEAR(loop.ApparentPowerVA, at1k * at1k * ImpedanceAt(loop.Circuit, 1000.0), 1e-12);
    // The first row is 100 Hz, where 2 dB of loss asks 10^(2/20) ≈ 1.259 times the design current.
    EXPECT_NEAR(loop.Table.front().CurrentA, loop.DesignCurrentA * std::pow(10.0, 2.0 / 20.0), 1e-12);
}

// ---- The response of a current and a voltage drive -------------------------

TEST(ResponseCurve, VoltageDriveFallsAboveTheCornerCurrentDriveHolds)
{
    CalcSettings settings = ThinWireRoom();
    for (AmplifierKind kind : {AmplifierKind::VoltageDrive, AmplifierKind::CurrentDrive}) {
        // The channel is {kind, current limit 50, voltage limit 500}, large enough that neither
        // limit shapes the curve.
        settings.Electrics.Loops[0].Channel = {kind, 50.0, 500.0}; // neither limit reached
        const ElectricsFigures figures = ComputeElectrics(settings);
        const LoopCircuit& circuit = figures.Loops[0].Circuit;
        const double at1k = ImpedanceAt(circuit, 1000.0);
        for (const ResponsePoint& point : ResponseCurve(settings, figures, 0, 31)) {
            SCOPED_TRACE(point.FrequencyHz);
            const double resistance = ResistanceAt(circuit, point.FrequencyHz);
            const double reactance = 2.0 * std::numbers::pi * point.FrequencyHz * circuit.InductanceH;
            const double impedance = std::sqrt(resistance * resistance + reactance * reactance);
            // A voltage drive loses current as |Z| rises against its 1 kHz value. For example, |Z|
            // at twice the 1 kHz value gives −6.02 dB, while a current drive stays at 0 dB.
            const double expected = kind == AmplifierKind::VoltageDrive ? -20.0 * std::log10(impedance / at1k) : 0.0;
            EXPECT_NEAR(point.ResponseDb, expected, 1e-9);
            // The voltage needed is the design current times |Z| at that frequency, whatever the
            // amplifier kind.
            EXPECT_NEAR(point.VoltageNeededV, figures.Loops[0].DesignCurrentA * impedance, 1e-9);
            // The usable voltage is the lower of the voltage limit and the current limit times
            // |Z|. For example, 50 A across 0.2 Ω allows 10 V, well under 500 V.
            EXPECT_DOUBLE_EQ(point.VoltageLimitV, std::min(500.0, 50.0 * impedance));
        }
    }
}

// The curve spans the plot, and a loop not in use has none.
TEST(ResponseCurve, RunsFromTheBandsLowEndToThePlotsTop)
{
    const CalcSettings settings = RoomLoop();
    const ElectricsFigures figures = ComputeElectrics(settings);
    // Three points give the low end, the midpoint and the top, and the midpoint is expected at 1
    // kHz.
    const std::vector<ResponsePoint> curve = ResponseCurve(settings, figures, 0, 3);
    ASSERT_EQ(curve.size(), 3u);
    EXPECT_EQ(curve[0].FrequencyHz, ResponseLowHz);
    EXPECT_NEAR(curve[1].FrequencyHz, 1000.0, 1e-9);
    EXPECT_NEAR(curve[2].FrequencyHz, PlotHighHz, 1e-9);
    // The response is referred to 1 kHz, so it reads 0 dB there.
    EXPECT_NEAR(curve[1].ResponseDb, 0.0, 1e-12);
    // An index past the loops in use, a negative index or a request for zero points each yield an
    // empty curve rather than an error.
    EXPECT_TRUE(ResponseCurve(settings, figures, 1, 3).empty()); // one loop only
    EXPECT_TRUE(ResponseCurve(settings, figures, -1, 3).empty());
    EXPECT_TRUE(ResponseCurve(settings, figures, 0, 0).empty());
}

// ---- The verdict --------------------------------------------------------------

struct VerdictCase {
    // The rows read as the verdict is worded; the members lie as they pack.
    VerdictCase(std::string name, std::function<void(LoopDrive&, const LoopFigures&)> set, FailingLimit limit,
                std::function<double(const LoopFigures&)> frequencyHz, bool throughoutBand = false)
        : Name(std::move(name)), Set(std::move(set)), FrequencyHz(std::move(frequencyHz)), Limit(limit),
          ThroughoutBand(throughoutBand)
    {
    }

    // Used as the scoped trace, so a failure names the case.
    std::string Name;
    // Sets the channel or the loss of the thin-wire room from its figures
    // with an ample current drive.
    std::function<void(LoopDrive&, const LoopFigures&)> Set;
    // Where it fails, from the closed form; 0 where it meets.
    std::function<double(const LoopFigures&)> FrequencyHz;
    FailingLimit Limit;
    // The amplifier's limit is short at every frequency of the band.
    bool ThroughoutBand;
};

// Gives the voltage the design current needs across the 1 kHz impedance. Compliance limits in the
// cases are set as fractions of it.
double Need1kV(const LoopFigures& loop)
{
    return loop.DesignCurrentA * ImpedanceAt(loop.Circuit, 1000.0);
}

TEST(ComputeElectrics, VerdictNamesTheFirstLimitThatFails)
{
    // Gives the amplitude ratio of the tolerance, ≈ 1.413 for 3 dB. A current or response that has
    // fallen by this factor has left the band.
    const double threeDb = std::pow(10.0, ToleranceDb / 20.0);
    const auto none = [](const LoopFigures&) { return 0.0; };
    const auto atBandStart = [](const LoopFigures&) { return ResponseLowHz; };
    const VerdictCase cases[] = {
        {"ample current drive meets", [](LoopDrive&, const LoopFigures&) {}, FailingLimit::None, none},
        // Without metal loss the need is flat: short everywhere.
        {"rated current short",
         [](LoopDrive& drive, const LoopFigures& loop) { drive.Channel.CurrentA = 0.9 * loop.DesignCurrentA; },
         FailingLimit::AmplifierCurrent, atBandStart, true},
        // 2 dB of loss at 1 kHz, none at 100 Hz, against 1 dB to spare: the
        // need passes the rated current where the loss is 1 dB, half way
        // from 100 Hz to 1 kHz in log f.
        {"rated current short from where the loss rises",
         [](LoopDrive& drive, const LoopFigures& loop) {
             // The rated current is 1 dB above the design current. With 0 dB of loss at 100 Hz and
             // 2 dB at 1 kHz, the need reaches 1 dB at sqrt(100·1000) ≈ 316 Hz.
             drive.Channel.CurrentA = std::pow(10.0, 1.0 / 20.0) * loop.DesignCurrentA;
             drive.Loss = {0.0, 2.0, 2.0};
         },
         FailingLimit::AmplifierCurrent, [](const LoopFigures&) { return 100.0 * std::sqrt(10.0); }},
        // The voltage needed rises with |Z|: short where |Z| passes 0.9 of
        // its 1 kHz value.
        {"compliance short at 1 kHz",
         [](LoopDrive& drive, const LoopFigures& loop) { drive.Channel.VoltageV = 0.9 * Need1kV(loop); },
         FailingLimit::AmplifierVoltage,
         [](const LoopFigures& loop) {
             // The voltage limit equals the voltage needed where |Z| reaches 0.9 of its 1 kHz
             // value, so that |Z| is solved back to a frequency.
             return FrequencyOfImpedance(loop.Circuit, 0.9 * ImpedanceAt(loop.Circuit, 1000.0));
         }},
        // The current holds until VoltageV / |Z| is 3 dB below it.
        {"compliance runs out",
         [](LoopDrive& drive, const LoopFigures& loop) { drive.Channel.VoltageV = 1.2 * Need1kV(loop); },
         FailingLimit::AmplifierVoltage,
         [&](const LoopFigures& loop) {
             // The current delivered is VoltageV / |Z|. It falls to the design current divided by
             // threeDb where |Z| = threeDb · VoltageV / DesignCurrentA, with VoltageV = 1.2 ·
             // Need1kV.
             return FrequencyOfImpedance(loop.Circuit, threeDb * 1.2 * Need1kV(loop) / loop.DesignCurrentA);
         }},
        {"voltage drive falls off above its corner",
         [](LoopDrive& drive, const LoopFigures&) { drive.Channel.Kind = AmplifierKind::VoltageDrive; },
         FailingLimit::ResponseBelow,
         [&](const LoopFigures& loop) {
             // A voltage drive's response is −20·log10(|Z| / |Z(1 kHz)|), which reaches the −3 dB
             // edge where |Z| = threeDb · |Z(1 kHz)|.
             return FrequencyOfImpedance(loop.Circuit, threeDb * ImpedanceAt(loop.Circuit, 1000.0));
         }},
        {"voltage drive with its current short",
         [](LoopDrive& drive, const LoopFigures& loop) {
             // A rated current of half the design current is short even at the band's low end, so
             // the failure is reported from ResponseLowHz throughout the band.
             drive.Channel = {AmplifierKind::VoltageDrive, 0.5 * loop.DesignCurrentA, 500.0};
         },
         FailingLimit::AmplifierCurrent, atBandStart, true},
        // 6 dB more loss at 5 kHz than at 1 kHz: 3 dB half way in log f.
        {"metal loss above 1 kHz",
         [](LoopDrive& drive, const LoopFigures&) {
             // Against 1 kHz the response is 0 dB there and −6 dB at 5 kHz, so it crosses −3 dB at
             // 1000·√5 ≈ 2236 Hz.
             drive.Loss = {0.0, 0.0, 6.0};
         },
         FailingLimit::ResponseBelow, [](const LoopFigures&) { return 1000.0 * std::sqrt(5.0); }},
        {"metal loss at 1 kHz above that at 100 Hz",
         [](LoopDrive& drive, const LoopFigures&) {
             // The loss at 1 kHz is 4 dB above that at 100 Hz. Referred to 1 kHz, the 100 Hz
             // response sits 4 dB high, beyond the tolerance, so the failure is placed at 100 Hz.
             drive.Loss = {0.0, 4.0, 4.0};
         },
         FailingLimit::ResponseAbove, [](const LoopFigures&) { return 100.0; }},
        {"loss within 3 dB meets",
         [](LoopDrive& drive, const LoopFigures&) {
             // Against 1 kHz the response is +1 dB at 100 Hz and exactly −3 dB at 5 kHz. The
             // band's edge is inclusive, so the drive meets.
             drive.Loss = {1.0, 2.0, 5.0};
         },
         FailingLimit::None, none},
    };
    CalcSettings base = ThinWireRoom();
    // An ample current drive is the baseline, and its figures give every case its reference
    // currents and impedances.
    base.Electrics.Loops[0].Channel = {AmplifierKind::CurrentDrive, 50.0, 500.0};
    const LoopFigures ample = ComputeElectrics(base).Loops[0];
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case works on its own copy of the base, so no case's channel or loss leaks into the
        // next.
        CalcSettings settings = base;
        c.Set(settings.Electrics.Loops[0], ample);
        const ElectricsFigures figures = ComputeElectrics(settings);
        ASSERT_TRUE(figures.Loops[0].Verdict.has_value());
        const DriveVerdict& verdict = *figures.Loops[0].Verdict;
        EXPECT_EQ(verdict.Meets, c.Limit == FailingLimit::None);
        EXPECT_EQ(verdict.Limit, c.Limit);
        // The tolerance is relative, 0.1% of the expected frequency. A case that meets expects
        // exactly 0.
        EXPECT_NEAR(verdict.FrequencyHz, c.FrequencyHz(ample), 1e-3 * c.FrequencyHz(ample));
        EXPECT_EQ(verdict.ThroughoutBand, c.ThroughoutBand);
    }
}

// Each loop is judged against its own channel, in quadrature too.
TEST(ComputeElectrics, TwoLoopsEachAgainstItsOwnChannel)
{
    CalcSettings settings = RoomLoop();
    // The second loop's geometry and drive are made equal to the first's. Only its current, shape
    // and rated current are then changed.
    CopyLoop1(settings);
    settings.TwoLoops = true;
    settings.Quadrature = true;
    // A current of −2 gives a design current twice that of loop 0, since only the magnitude
    // counts.
    settings.Loops[1].Current = -2.0;
    settings.Loops[1].AngularPoints = {{1, 1}, {1, 7}, {9, 7}, {9, 1}, {1, 1}};
    settings.Electrics.Loops[1] = settings.Electrics.Loops[0];
    // A rated current of 0.01 A is far short of what loop 2 needs, while loop 0 keeps its ample
    // channel.
    settings.Electrics.Loops[1].Channel.CurrentA = 0.01;
    const ElectricsFigures figures = ComputeElectrics(settings);
    ASSERT_EQ(figures.LoopCount, 2);
    EXPECT_DOUBLE_EQ(figures.Loops[1].DesignCurrentA, 2.0 * figures.Loops[0].DesignCurrentA);
    ASSERT_TRUE(figures.Loops[0].Verdict && figures.Loops[1].Verdict);
    EXPECT_TRUE(figures.Loops[0].Verdict->Meets);
    EXPECT_EQ(figures.Loops[1].Verdict->Limit, FailingLimit::AmplifierCurrent);
    EXPECT_GT(figures.MutualInductanceH, 0.0);
    EXPECT_GT(figures.CouplingFactor, 0.0);
    EXPECT_LT(figures.CouplingFactor, 1.0);

    // Without current in loop 2 it has nothing to be judged by.
    settings.Loops[1].Current = 0.0;
    const ElectricsFigures silent = ComputeElectrics(settings);
    EXPECT_TRUE(silent.HasField);
    EXPECT_FALSE(silent.Loops[1].Verdict.has_value());
    EXPECT_EQ(silent.Loops[1].DesignCurrentA, 0.0);
    ExpectFinite(silent, settings);
}

// Each loop's channel also drives against what the other loop induces,
// j w M I': with two equal loops laid on one another and fed alike the
// reactance nearly doubles, fed against each other at half the current it
// nearly halves, and in quadrature it adds to the resistance (the worse sense).
TEST(ComputeElectrics, EachLoopsVoltageHoldsWhatTheOtherInduces)
{
    struct Case {
        std::string Name;
        double Current2;
        bool Quadrature;
    };
    const Case cases[] = {{"added", 1.0, false}, {"against, half as strong", -0.5, false}, {"quadrature", 1.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CalcSettings settings = RoomLoop();
        CopyLoop1(settings);
        settings.TwoLoops = true;
        settings.Quadrature = c.Quadrature;
        // Loop 2's current is a multiple of loop 0's: equal, or half and opposite.
        settings.Loops[1].Current = c.Current2 * settings.Loops[0].Current;
        settings.Electrics.Loops[1] = settings.Electrics.Loops[0];
        const ElectricsFigures figures = ComputeElectrics(settings);
        const LoopFigures& loop = figures.Loops[0];
        ASSERT_TRUE(figures.HasField);
        const double m = figures.MutualInductanceH;
        // The loops lie on one another, so their mutual inductance is most of a loop's own
        // inductance.
        EXPECT_GT(m, 0.9 * loop.Circuit.LoopInductanceH);
        for (const FrequencyFigures& row : loop.Table) {
            const double omega = 2.0 * std::numbers::pi * row.FrequencyHz;
            const double r = row.ResistanceOhm, x = omega * loop.Circuit.InductanceH, induced = omega * m;
            // In phase, the induced term adds to the reactance. In quadrature, it adds to the
            // resistance. For example, r = 0.4, x = 0.3 and induced 0.3 give hypot(0.4, 0.6) ≈
            // 0.721 Ω in phase, hypot(0.7, 0.3) ≈ 0.762 Ω in quadrature, and hypot(0.4, 0.15) ≈
            // 0.427 Ω against at half.
            const double expected = c.Quadrature ? std::hypot(r + c.Current2 * induced, x)
                                                 : std::hypot(r, x + c.Current2 * induced);
            EXPECT_NEAR(row.ImpedanceOhm, expected, 1e-9 * expected) << row.FrequencyHz;
            // The voltage in every row is the row's current times this effective impedance.
            EXPECT_NEAR(row.VoltageV, row.CurrentA * expected, 1e-9 * row.VoltageV) << row.FrequencyHz;
        }
    }
}

// The coupling is the loops' own: a long feed cable adds inductance to
// each circuit but links neither loop to the other.
TEST(ComputeElectrics, CouplingIsTheLoopsAloneWhateverTheFeed)
{
    CalcSettings settings = RoomLoop();
    CopyLoop1(settings);
    settings.TwoLoops = true;
    settings.Electrics.Loops[1] = settings.Electrics.Loops[0];
    const double shortFeed = ComputeElectrics(settings).CouplingFactor;
    // Every drive's feed is set to the longest allowed length.
    for (LoopDrive& drive : settings.Electrics.Loops) drive.Feed.LengthM = FeedLengthRange.Maximum;
    const ElectricsFigures longFeed = ComputeElectrics(settings);
    // The long feed must add more inductance than the loop itself, so any leak into the coupling
    // would be large enough to show.
    EXPECT_GT(longFeed.Loops[0].Circuit.InductanceH, 2.0 * longFeed.Loops[0].Circuit.LoopInductanceH);
    // The coupling must be exactly equal to the short-feed value, not merely close, because it
    // comes from the loops alone.
    EXPECT_DOUBLE_EQ(longFeed.CouplingFactor, shortFeed);
    EXPECT_GT(longFeed.CouplingFactor, 0.95); // two loops laid on one another
}

// ---- Degenerate input ----------------------------------------------------------

TEST(ComputeElectrics, NoFieldGivesNoVerdict)
{
    struct Case {
        std::string Name;
        std::function<void(CalcSettings&)> Set;
    };
    const Case cases[] = {
        {"no current", [](CalcSettings& s) { s.Loops[0].Current = 0.0; }},
        {"a loop folded on itself",
         [](CalcSettings& s) {
             // Running out and back along one line encloses no area, so the loop makes no field.
             s.Loops[0].AngularPointCount = 2;
             s.Loops[0].AngularPoints = {{0, 0}, {10, 0}, {0, 0}};
         }},
        {"every point in one place",
         [](CalcSettings& s) {
             // Five identical points make every segment zero-length.
             s.Loops[0].AngularPoints.assign(5, AngularPoint{3, 3});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CalcSettings settings = RoomLoop();
        c.Set(settings);
        const ElectricsFigures figures = ComputeElectrics(settings);
        EXPECT_FALSE(figures.HasField);
        EXPECT_FALSE(figures.Loops[0].Verdict.has_value());
        // Without a field, the design current and the best share are both 0 rather than NaN.
        EXPECT_EQ(figures.Loops[0].DesignCurrentA, 0.0);
        EXPECT_EQ(figures.BestShare, 0.0);
        // All the other figures must still be finite.
        ExpectFinite(figures, settings);
    }
}

TEST(ComputeElectrics, FiniteForEveryInputWithinItsRange)
{
    struct Case {
        std::string Name;
        std::function<void(CalcSettings&)> Set;
    };
    const Case cases[] = {
        {"no feed", [](CalcSettings& s) { s.Electrics.Loops[0].Feed.LengthM = 0.0; }},
        {"40 dB loss everywhere",
         [](CalcSettings& s) {
             s.Electrics.Loops[0].Loss = {40, 40, 40};
         }},
        {"40 dB loss at 5 kHz only",
         [](CalcSettings& s) {
             s.Electrics.Loops[0].Loss = {0, 0, 40};
         }},
        {"thinnest wire, longest feed, hottest",
         [](CalcSettings& s) {
             s.Electrics.Loops[0].Wire.CrossSectionMm2 = CrossSectionRange.Minimum;
             s.Electrics.Loops[0].Feed = {FeedLengthRange.Maximum, CrossSectionRange.Minimum};
             s.Electrics.Loops[0].TemperatureC = TemperatureRange.Maximum;
         }},
        {"thickest wire, coldest",
         [](CalcSettings& s) {
             s.Electrics.Loops[0].Wire.CrossSectionMm2 = CrossSectionRange.Maximum;
             s.Electrics.Loops[0].TemperatureC = TemperatureRange.Minimum;
         }},
        {"flat tape",
         [](CalcSettings& s) {
             s.Electrics.Loops[0].Wire = {
                 ConductorKind::FlatTape, 1.5, TapeWidthRange.Maximum, TapeThicknessRange.Minimum};
         }},
        {"weakest voltage drive",
         [](CalcSettings& s) {
             s.Electrics.Loops[0].Channel = {
                 AmplifierKind::VoltageDrive, AmplifierCurrentRange.Minimum, AmplifierVoltageRange.Minimum};
         }},
        {"lowest level, highest standing height",
         [](CalcSettings& s) {
             s.Electrics.LevelMaPerM = LevelRange.Minimum;
             s.Electrics.StandingHeightM = StandingHeightRange.Maximum;
         }},
        {"highest level", [](CalcSettings& s) { s.Electrics.LevelMaPerM = LevelRange.Maximum; }},
        {"a zero-length segment",
         [](CalcSettings& s) {
             // The repeated point (0, 8) makes one segment of zero length inside an otherwise
             // closed loop.
             s.Loops[0].AngularPointCount = 5;
             s.Loops[0].AngularPoints = {{0, 0}, {0, 8}, {0, 8}, {10, 8}, {10, 0}, {0, 0}};
         }},
        {"a figure of eight",
         [](CalcSettings& s) {
             // The path crosses itself, so its two halves enclose areas of opposite sense.
             s.Loops[0].AngularPoints = {{0, 0}, {10, 8}, {10, 0}, {0, 8}, {0, 0}};
         }},
        {"an open loop",
         [](CalcSettings& s) {
             // The last point is moved off the first, leaving the loop open.
             s.Loops[0].AngularPoints.back() = {0, 1};
         }},
        {"many windings", [](CalcSettings& s) { s.Loops[0].Windings = 1000; }},
        {"measured on the wire's plane", [](CalcSettings& s) { s.Loops[0].MeasureHeight = 0.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CalcSettings settings = RoomLoop();
        c.Set(settings);
        ExpectFinite(ComputeElectrics(settings), settings);
    }
}

// ---- The worked example of docs/physics.md ------------------------------------

std::string Fixed(double value, int decimals)
{
    std::ostringstream text;
    // Comparing fixed-decimal text checks the figure as rounded for display rather than within a
    // tolerance. For example, 0.3857 at 3 decimals reads "0.386".
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

// The room loop of docs/physics.md, every figure as that page states it.
TEST(ComputeElectrics, WorkedExampleAsDocumented)
{
    CalcSettings settings = RoomLoop();
    const ElectricsFigures figures = ComputeElectrics(settings);
    const LoopFigures& loop = figures.Loops[0];
    // Frequencies are matched exactly, and the result is dereferenced unchecked. Each frequency
    // asked for must therefore be a row of the table.
    const auto row = [&](double f) {
        return *std::find_if(loop.Table.begin(), loop.Table.end(), [&](const FrequencyFigures& r) {
            return r.FrequencyHz == f;
        });
    };
    // The first figures keep the current drive. Only the second set is computed with a voltage
    // drive.
    settings.Electrics.Loops[0].Channel.Kind = AmplifierKind::VoltageDrive;
    const ElectricsFigures onVoltageDrive = ComputeElectrics(settings);
    struct Stated {
        const char* What;
        double Value;
        int Decimals;
        const char* Text;
    };
    const Stated stated[] = {
        {"wire, m", loop.Circuit.ConductorLengthM, 1, "36.0"},
        {"feed there and back, m", loop.Circuit.FeedLengthM, 1, "20.0"},
        {"R, ohm", loop.Circuit.DcResistanceOhm, 3, "0.386"},
        {"L, uH", loop.Circuit.InductanceH * 1e6, 1, "67.9"},
        {"L of the loop, uH", loop.Circuit.LoopInductanceH * 1e6, 1, "62.5"},
        {"L of the feed, uH", loop.Circuit.FeedInductanceH * 1e6, 1, "5.4"},
        {"corner frequency, Hz", loop.CornerFrequencyHz, 0, "905"},
        {"|Z| at 1 kHz, ohm", row(1000).ImpedanceOhm, 3, "0.576"},
        {"|Z| at 5 kHz, ohm", row(5000).ImpedanceOhm, 3, "2.170"},
        {"geometric-mean rule, A", figures.GeometricMeanScale, 2, "3.85"},
        {"its share, %", figures.GeometricMeanShare * 100, 1, "86.1"},
        {"design current, A", loop.DesignCurrentA, 2, "4.64"},
        {"its share, %", figures.BestShare * 100, 1, "91.1"},
        {"its share standing, %", figures.BestShareStanding * 100, 1, "78.9"},
        {"V at 1 kHz", row(1000).VoltageV, 2, "2.67"},
        {"V at 5 kHz", row(5000).VoltageV, 2, "10.07"},
        {"peak current, A", loop.PeakCurrentA, 2, "6.56"},
        {"peak voltage, V", loop.PeakVoltageV, 2, "14.23"},
        {"apparent power, VA", loop.ApparentPowerVA, 1, "12.4"},
        {"headroom at 1 kHz, dB", row(1000).HeadroomDb, 1, "6.7"},
        {"headroom at 5 kHz, dB", row(5000).HeadroomDb, 1, "6.7"},
        {"voltage drive: response at 100 Hz, dB", onVoltageDrive.Loops[0].Table.front().ResponseDb, 1, "3.4"},
        {"voltage drive: response at 5 kHz, dB", onVoltageDrive.Loops[0].Table.back().ResponseDb, 1, "-11.5"},
        {"voltage drive: leaves the band at, Hz", onVoltageDrive.Loops[0].Verdict->FrequencyHz, 0, "100"},
    };
    // Each figure is streamed with its label, so a mismatch names the figure.
    for (const Stated& s : stated) EXPECT_EQ(Fixed(s.Value, s.Decimals), s.Text) << s.What;
    ASSERT_TRUE(loop.Verdict.has_value());
    EXPECT_TRUE(loop.Verdict->Meets);
    // On a voltage drive the response at 100 Hz is 3.4 dB high, beyond the tolerance. The verdict
    // is therefore ResponseAbove at 100 Hz, while the current drive meets.
    EXPECT_EQ(onVoltageDrive.Loops[0].Verdict->Limit, FailingLimit::ResponseAbove);
}

} // namespace
} // namespace ferrano
