#pragma once

// What driving the loops takes, for the design in play: the current that
// brings the listening area to the level, what that asks of the loop and
// its feed at each frequency of speech, whether the amplifier channel
// delivers it, and the frequency response of the field that results.
//
// The level. Audio-frequency induction-loop practice sets the reference
// level at 400 mA/m RMS with a 1 kHz sine (0 dB); speech programme averages
// about 12 dB below it (the 100 mA/m the report and the map use). The
// level to design for is LevelMaPerM, 400 mA/m unless the designer enters
// another. The field is linear in the currents, for loops added and for
// loops in quadrature alike, so both rules below give one factor s on the
// model's currents, both loops scaled alike.
//
// Design current, geometric-mean rule: G, the report's geometric mean of
// the grid (sqrt(maximum x minimum) of ComputeGrid's whole mA/m, as
// ReportGeometricMean takes it) at the model's currents, brought to the
// level: s_gm = Level / G. For one loop this is the report's proposed
// current scaled from 100 mA/m to the level.
//
// Design current, best current: the field magnitudes |H| of a
// CoverageRasterSide x CoverageRasterSide raster over the listening area
// (the grid's start to final point) at the loops' measure heights, as
// levels v = 20 log10 |H|. A point is within the band at factor s when
// |v + 20 log10 s - 20 log10 Level| <= ToleranceDb. Sorted, the levels are
// searched with two pointers for the longest run v_i .. v_j with
// v_j - v_i <= 2 x ToleranceDb (6 dB): no window of that width holds more
// points, since any window can slide up until its lowest point sits on its
// lower edge without losing one. s_best puts the level at the centre of
// the run, (v_i + v_j) / 2, so that its outermost points keep equal margins
// to the band's edges. Of runs holding equally many points the lowest
// (the largest current) is taken: it brings the weakest places up. The
// search is exact on the raster, not a trial of candidate currents, and
// costs one sort (a counting sort of the magnitudes' bit patterns). Points where the field is undefined are left out;
// points of no field count but can never be within. The share is the
// points within over the defined points; BestShareStanding counts the
// same raster with every loop's measure height replaced by the standing
// height, at s_best. The design current of a loop is s_best x |its
// current| (RMS at 1 kHz; 0 for a loop without current).
//
// Metal loss: measured on site at 100 Hz, 1 kHz and 5 kHz; in between
// piecewise linear in log10 f; below 100 Hz the 100 Hz value; above 5 kHz
// (the plot reaches 10 kHz) the slope from 1 kHz to 5 kHz continued, held
// within MetalLossRange.
//
// The need at frequency f: the current that gives the level there, raised
// by the metal loss, I(f) = DesignCurrentA x 10^(loss(f) / 20), and the
// voltage across loop and feed, V(f) = I(f) x |Z(f)| (ImpedanceAt: the
// resistance of loop and feed with the skin effect, and their inductance).
// With two loops, the other loop carrying its own need I'(f) induces
// j 2 pi f M I'(f) in this one (M the loops' mutual inductance), so the
// channel sees the effective impedance Z(f) + j 2 pi f M I'(f) / I(f), and
// |Z(f)| above and below is that: for added loops with the ratio signed as
// the model's currents are; for loops in quadrature, where the induced
// voltage is 90 degrees off this loop's current and its sense depends on
// which loop leads, the worse sense, |R(f) + 2 pi f |M| I'(f) / I(f) +
// j 2 pi f L|. A voltage drive's response takes the same effective
// impedance, the other loop's current taken to follow its need.
//
// Peaks and headroom: the reference level is the level programme peaks
// reach when measured with the usual 125 ms integration, so a sine at the
// level RMS already covers speech: no further headroom is added to the
// need. The peaks are the largest need of the table x sqrt 2 (the sine's
// crest). The headroom column shows the margin the amplifier channel has
// over the need; 3 dB of headroom is advisable for programme with short,
// strong transients. The apparent power is V x I at 1 kHz, RMS.
//
// The amplifier channel (each loop its own, also in quadrature). What it
// can give across the loop at f is min(VoltageV, CurrentA x |Z(f)|): its
// voltage limit, or the voltage its current limit reaches. The headroom
// is 20 log10 of that over V(f), the same as the smaller of
// 20 log10(CurrentA / I(f)) and 20 log10(VoltageV / V(f)).
// - Current drive (CurrentA its rated current, VoltageV its compliance):
//   set to give I(1 kHz), it delivers I_d(f) = min(I_set, VoltageV / |Z(f)|)
//   with I_set = min(I(1 kHz), CurrentA): flat until the compliance voltage
//   runs out, which it does above the frequency where |Z(f)| = VoltageV /
//   I_set.
// - Voltage drive (VoltageV its rated voltage, CurrentA the most it
//   delivers): set to V_set = min(V(1 kHz), VoltageV), it delivers
//   I_d(f) = min(V_set / |Z(f)|, CurrentA): the current falls off above the
//   loop's corner frequency R / (2 pi L), -3 dB where |Z(f)| = sqrt 2 x
//   |Z(1 kHz)|; below 1 kHz it rises as far as the inductance still counts
//   at 1 kHz (+3.4 dB at 100 Hz for a corner at 900 Hz).
// The field follows the current, and the metal loss subtracts: the
// response is 20 log10(I_d(f) / I_d(1 kHz)) - (loss(f) - loss(1 kHz)).
//
// Sources: the reference level, the +-3 dB band over the listening area,
// the response from 100 Hz to 5 kHz within +-3 dB of 1 kHz and the 125 ms
// integration for programme peaks are those of the usual performance
// standard for audio-frequency induction-loop systems and of installers'
// practice; the rest follows from Ohm's law for the impedance given.
//
// The verdict: the loop meets that frequency response at the level when at 1 kHz the headroom is >= 0 (the level is
// reached) and the response stays within +-ToleranceDb (1e-9 dB spared for rounding) from 100 Hz to 5 kHz, checked
// every 1/48 octave and at the table's frequencies, the crossing found by bisection. Otherwise the verdict names the
// first limit that fails: at 1 kHz the channel's rated current (AmplifierCurrent) or its voltage (AmplifierVoltage),
// the one short by more, at the lowest frequency of the band where that limit is short, and whether it is short at
// every frequency of the band (a rated current against a flat need usually is); else the lowest frequency where the
// response leaves the band: below it, AmplifierVoltage where a current drive's compliance limits the current there,
// ResponseBelow otherwise; above it, ResponseAbove.
//
// Guards, so that no figure is NaN or infinite: without field (every
// active loop's current 0, no point of the listening area defined, or
// G = 0) HasField is false, the scales, shares and design currents are 0
// and no loop has a verdict; a loop without current needs nothing, and
// its headroom and response are 0 dB. A ratio of 0 in decibels is taken
// as -400 dB, one too large to represent as +400 dB (inputs inside their
// ranges never come near). Where |Z(f)| is 0 (no conductor, no feed and
// no inductance) the voltage sets no limit.

#include "core/LoopCircuit.h"
#include "core/LoopModel.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace ferrano {

// The frequencies of the figures' table.
inline constexpr std::array<double, 5> TableFrequenciesHz{100.0, 1000.0, 2000.0, 3150.0, 5000.0};
// The band the verdict judges, and the one the plot shows.
inline constexpr double ResponseLowHz = 100.0;
inline constexpr double ResponseHighHz = 5000.0;
inline constexpr double PlotHighHz = 10000.0;
// The field stays within this many dB of the level (of the 1 kHz value).
inline constexpr double ToleranceDb = 3.0;

// One frequency, for the design current of a loop.
struct FrequencyFigures {
    double FrequencyHz = 0.0;
    double ResistanceOhm = 0.0; // loop and feed
    double ImpedanceOhm = 0.0;  // loop and feed, with what the other loop induces (above)
    double MetalLossDb = 0.0;
    double CurrentA = 0.0;   // RMS the loop needs for the level here, raised by the metal loss
    double VoltageV = 0.0;   // RMS across loop and feed at that current
    double HeadroomDb = 0.0; // what the amplifier channel delivers over the need; negative: short
    double ResponseDb = 0.0; // the field relative to 1 kHz with this channel
};

enum class FailingLimit {
    None,
    AmplifierCurrent, // the channel's rated current is below the need
    AmplifierVoltage, // its (compliance) voltage runs out
    ResponseBelow,    // the field falls more than 3 dB below the 1 kHz value
    ResponseAbove,    // the field rises more than 3 dB above it
};

struct DriveVerdict {
    bool Meets = false; // within +-3 dB from 100 Hz to 5 kHz at the level
    FailingLimit Limit = FailingLimit::None;
    double FrequencyHz = 0.0; // the lowest frequency where Limit fails
    // The amplifier's limit falls short at every frequency from 100 Hz to
    // 5 kHz, not only from FrequencyHz up.
    bool ThroughoutBand = false;
};

struct LoopFigures {
    LoopCircuit Circuit;
    double CornerFrequencyHz = 0.0;
    double DesignCurrentA = 0.0;         // RMS at 1 kHz, without metal loss, by the best-current rule
    double GeometricMeanCurrentA = 0.0;  // the same by the geometric-mean rule, for comparison
    std::vector<FrequencyFigures> Table; // at TableFrequenciesHz
    double PeakCurrentA = 0.0;           // the largest need of the table, x sqrt 2
    double PeakVoltageV = 0.0;           // likewise
    double ApparentPowerVA = 0.0;        // at 1 kHz: V x I, RMS
    std::optional<DriveVerdict> Verdict; // none when this loop carries no current
};

// One point of the plot.
struct ResponsePoint {
    double FrequencyHz = 0.0;
    double ResponseDb = 0.0;     // field relative to 1 kHz
    double VoltageNeededV = 0.0; // RMS
    double VoltageLimitV = 0.0;  // what the channel can give, RMS
};

struct ElectricsFigures {
    int LoopCount = 1;
    std::array<LoopFigures, 2> Loops; // [1] meaningful only with two loops
    double MutualInductanceH = 0.0;   // two loops only
    double CouplingFactor = 0.0;      // M / sqrt(L1 L2) of the loops alone, their feeds left out
    // Without field (every current 0, or no point of the listening area
    // defined) there is no design current and no verdict: HasField false.
    bool HasField = false;
    // Both rules as a factor on the model's currents (both loops scaled
    // alike) and the share of the listening area within +-3 dB of the
    // level at the measure height it gives; and the best current's share at
    // the standing height.
    double GeometricMeanScale = 0.0;
    double GeometricMeanShare = 0.0;
    double BestScale = 0.0;
    double BestShare = 0.0;
    double BestShareStanding = 0.0;
};

// The metal loss of a loop at a frequency, as stated above.
double MetalLossDbAt(const MetalLoss& loss, double frequencyHz);

// The best-current search over levels (dB, in any order; non-finite ones
// left out): the most levels that fit within 2 x ToleranceDb, and the
// centre of the lowest such run, as stated above. Inside 0 and centre 0
// for no finite level.
struct LevelWindow {
    std::size_t Inside = 0;
    double CentreDb = 0.0;
};
LevelWindow BestLevelWindow(std::vector<double> levelsDb);

// Every figure for settings (its Electrics inputs and its loops). Never NaN
// or infinity; raises std::invalid_argument only for a model the field map
// or the report's grid would refuse (a loop without a valid angular point
// list, a grid outside 2 to 40 points per axis, a span that overflows),
// and FloatError only where a loop's co-ordinates are so large that its
// inductance overflows (ComputeLoopCircuit's refusal).
ElectricsFigures ComputeElectrics(const CalcSettings& settings);

// The plot's curve for one loop from ResponseLowHz to PlotHighHz, count
// points evenly on a log-frequency axis.
std::vector<ResponsePoint> ResponseCurve(const CalcSettings& settings, const ElectricsFigures& figures, int loop,
                                         int count);

} // namespace ferrano
