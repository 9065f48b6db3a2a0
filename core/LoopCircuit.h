#pragma once

// A loop as an electric circuit: the resistance of its conductor and feed
// cable, the inductance of its polygon, and the impedance they give at the
// frequencies of speech. Lengths in metres, resistance in ohms, inductance
// in henries, frequencies in hertz.
//
// (Every formula is stated here with its source, and why it holds for the
// sizes in question: copper's resistivity and its temperature coefficient,
// the skin effect, the self-inductance of a straight segment of round wire,
// the mutual inductance of two straight filaments (Neumann), the equivalent
// radius of a flat tape.)

#include "core/ElectricsSettings.h"
#include "core/LoopModel.h"

namespace ferrano {

// What keeps an inductance from being the plain sum of the segments'.
enum class InductanceNote {
    None,
    ZeroLengthSegment, // a segment of two equal points counts as nothing
    CrossingSegments,  // the polygon crosses itself: the figure is an estimate
    OpenLoop,          // the last point is not the first: the open chain's inductance
    TooThinForSegment, // a segment no longer than the wire is thick: left out
};

struct LoopCircuit {
    double ConductorLengthM = 0.0; // windings x the polygon's exact perimeter
    double FeedLengthM = 0.0;      // the feed cable there and back: 2 x its length
    double DcResistanceOhm = 0.0;  // conductor and feed, at the loop's temperature
    double InductanceH = 0.0;      // windings² x the polygon's; the feed cable's neglected or added as stated above
    InductanceNote Note = InductanceNote::None;
    LoopDrive Drive; // the inputs, for the resistance at a frequency
};

// The radius an inductance is computed with: a round wire's from its
// cross-section, a flat tape's equivalent radius.
double EquivalentRadiusM(const Conductor& wire);

// The depth at which a current in copper at temperatureC falls to 1/e.
double SkinDepthM(double frequencyHz, double temperatureC);

// The circuit of one loop driven as drive says. Never NaN or infinity: a
// degenerate polygon gives a note.
LoopCircuit ComputeLoopCircuit(const LoopSettings& loop, const LoopDrive& drive);

// Conductor and feed resistance at a frequency (with the skin effect where
// it matters).
double ResistanceAt(const LoopCircuit& circuit, double frequencyHz);

// |Z(f)| = sqrt(R(f)² + (2 pi f L)²).
double ImpedanceAt(const LoopCircuit& circuit, double frequencyHz);

// R / (2 pi L) with the DC resistance: above it the inductance dominates.
// 0 when the loop has no inductance.
double CornerFrequencyHz(const LoopCircuit& circuit);

// The mutual inductance of two loops (windings1 x windings2 x that of their
// polygons), and the coupling factor M / sqrt(L1 L2), 0 when either is 0.
double MutualInductanceH(const LoopSettings& loop1, const LoopDrive& drive1, const LoopSettings& loop2,
                         const LoopDrive& drive2);
double CouplingFactor(double mutualH, double inductance1H, double inductance2H);

} // namespace ferrano
