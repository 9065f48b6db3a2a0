#pragma once

// Every figure of the loops' electrics as a JSON document, for scripts.
// Keys are fixed machine names with the unit in the name ("inductanceH",
// "voltageV", "headroomDb"), never words of a language; numbers are JSON
// numbers in the shortest form that reads back to the same double, the
// same in every locale. Shares are fractions from 0 to 1.
//
// The document: the format name and version; the inputs that hold for both
// loops (level, standing height) and the band the verdict judges; which
// rule gives the design current (the best current) and both rules'
// factors on the model's currents with their shares; with two loops their
// mutual inductance and coupling factor (null with one); and one object
// per loop in use: its drive as entered, its circuit, the design current
// with its peaks and power, the table at each frequency, the verdict
// ({"meets", "failingLimit", "frequencyHz"}, or null with a "note" where
// there is no field or the loop carries no current) and the response
// curve.

#include "core/Electrics.h"
#include "core/LoopModel.h"

#include <QByteArray>

#include <array>
#include <string_view>
#include <vector>

namespace ferrano {

inline constexpr std::string_view ElectricsFormatName = "Ferrano electrics";
inline constexpr int ElectricsFormatVersion = 1;

// The response curve of each loop, as ResponseCurve gives it for the plot;
// empty for a loop without a verdict.
using ResponseCurves = std::array<std::vector<ResponsePoint>, 2>;

// The document for settings, figures (what ComputeElectrics gave for them)
// and curves. A figure that is not a finite number throws std::domain_error
// rather than be written.
QByteArray ElectricsJson(const CalcSettings& settings, const ElectricsFigures& figures, const ResponseCurves& curves);

} // namespace ferrano
