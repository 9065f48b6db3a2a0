#pragma once

// What the designer enters about driving the loops: the conductor and feed
// cable of each loop, its temperature, the building's metal loss, the
// amplifier channel that drives it, the level to design for and the
// standing listening height. Part of the design; a design from before these
// inputs existed takes the defaults below.

#include <array>
#include <cstdint>

namespace ferrano {

enum class ConductorKind : std::int32_t {
    RoundWire = 0, // solid or stranded round copper wire, by cross-section
    FlatTape = 1,  // flat copper tape, width x thickness
};

enum class AmplifierKind : std::int32_t {
    CurrentDrive = 0, // holds the current; Voltage is its compliance voltage
    VoltageDrive = 1, // holds the voltage; Current is the most it delivers
};

// The sane limits of an input, both included. A field outside them is
// refused as a count outside its limits is, and the design reader refuses
// the value too.
struct ValueRange {
    double Minimum = 0.0;
    double Maximum = 0.0;

    constexpr bool Holds(double value) const { return value >= Minimum && value <= Maximum; }
};

inline constexpr ValueRange CrossSectionRange{0.1, 100.0};      // mm², loop wire and feed cable
inline constexpr ValueRange TapeWidthRange{1.0, 100.0};         // mm
inline constexpr ValueRange TapeThicknessRange{0.01, 5.0};      // mm
inline constexpr ValueRange FeedLengthRange{0.0, 1000.0};       // m, one way
inline constexpr ValueRange TemperatureRange{-40.0, 150.0};     // °C
inline constexpr ValueRange MetalLossRange{0.0, 40.0};          // dB
inline constexpr ValueRange AmplifierCurrentRange{0.01, 200.0}; // A RMS
inline constexpr ValueRange AmplifierVoltageRange{0.1, 1000.0}; // V RMS
inline constexpr ValueRange LevelRange{10.0, 4000.0};           // mA/m RMS at 1 kHz
inline constexpr ValueRange StandingHeightRange{0.1, 10.0};     // m above the loop plane

struct Conductor {
    ConductorKind Kind = ConductorKind::RoundWire;
    double CrossSectionMm2 = 1.5; // RoundWire
    double TapeWidthMm = 18.0;    // FlatTape
    double TapeThicknessMm = 0.1; // FlatTape

    friend bool operator==(const Conductor&, const Conductor&) = default;
};

// The cable from the amplifier to the loop, run there and back.
struct FeedCable {
    double LengthM = 10.0; // one way
    double CrossSectionMm2 = 1.5;

    friend bool operator==(const FeedCable&, const FeedCable&) = default;
};

// The field the building's metal absorbs, as measured on site; between
// these frequencies it is interpolated on a log-frequency axis.
struct MetalLoss {
    double At100HzDb = 0.0;
    double At1kHzDb = 0.0;
    double At5kHzDb = 0.0;

    friend bool operator==(const MetalLoss&, const MetalLoss&) = default;
};

struct Amplifier {
    AmplifierKind Kind = AmplifierKind::CurrentDrive;
    double CurrentA = 10.0; // rated output current, RMS
    double VoltageV = 24.0; // compliance voltage (current drive) or rated output voltage (voltage drive), RMS

    friend bool operator==(const Amplifier&, const Amplifier&) = default;
};

struct LoopDrive {
    Conductor Wire;
    FeedCable Feed;
    double TemperatureC = 20.0;
    MetalLoss Loss;
    Amplifier Channel;

    friend bool operator==(const LoopDrive&, const LoopDrive&) = default;
};

struct ElectricsSettings {
    std::array<LoopDrive, 2> Loops; // [0] drives loop 1, [1] loop 2
    double LevelMaPerM = 400.0;     // the reference level: RMS, 1 kHz sine
    double StandingHeightM = 1.7;   // the second listening height

    friend bool operator==(const ElectricsSettings&, const ElectricsSettings&) = default;
};

} // namespace ferrano
