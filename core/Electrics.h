#pragma once

// What driving the loops takes, for the design in play: the current that
// brings the listening area to the level, what that asks of the loop and
// its feed at each frequency of speech, whether the amplifier channel
// delivers it, and the frequency response of the field that results.
//
// (The rules and sources are stated here: the reference level, the two
// rules for the design current, the metal loss's interpolation, the peak
// and headroom rule, how a current drive and a voltage drive respond, and
// what the verdict checks.)

#include "core/LoopCircuit.h"
#include "core/LoopModel.h"

#include <array>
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
    double ImpedanceOhm = 0.0;  // loop and feed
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
};

struct LoopFigures {
    LoopCircuit Circuit;
    double CornerFrequencyHz = 0.0;
    double DesignCurrentA = 0.0;         // RMS at 1 kHz, without metal loss, by the best-current rule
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
    double CouplingFactor = 0.0;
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

// Every figure for settings (its Electrics inputs and its loops). Never NaN
// or infinity; raises std::invalid_argument only for a model the field map
// would refuse.
ElectricsFigures ComputeElectrics(const CalcSettings& settings);

// The plot's curve for one loop from ResponseLowHz to PlotHighHz, count
// points evenly on a log-frequency axis.
std::vector<ResponsePoint> ResponseCurve(const CalcSettings& settings, const ElectricsFigures& figures, int loop,
                                         int count);

} // namespace ferrano
