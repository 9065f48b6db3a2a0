#pragma once

// A loop as an electric circuit: the resistance of its conductor and feed
// cable, the inductance of its polygon, and the impedance they give at the
// frequencies of speech. Lengths in metres, resistance in ohms, inductance
// in henries, frequencies in hertz.
//
// Resistance. Copper's resistivity is taken as 1/58 ohm mm²/m at 20 °C with
// the temperature coefficient 0.00393 per K:
//   rho(T) = (1/58) (1 + 0.00393 (T - 20)) ohm mm²/m.
// The conductor is windings x the polygon's exact perimeter (the N segments
// from entry i to i + 1; an open loop's open chain; a zero-length segment is
// 0 m long, since no wire lies there), the feed cable its length there and
// back, each with its own cross-section (a tape's is width x thickness).
//
// Skin effect. The skin depth of copper, delta = sqrt(rho / (pi f mu0)), is
// 0.93 mm at 5 kHz and 20 °C, and the wires go up to 100 mm² (radius
// 5.6 mm), so it is included:
// - round wire: the exact ratio for a solid round conductor,
//     R(f) / R_dc = Re[ (k a / 2) J0(k a) / J1(k a) ],  k = (1 - j) / delta,
//   a the radius (S. Ramo, J. R. Whinnery, T. Van Duzer, "Fields and Waves
//   in Communication Electronics", 3rd ed. 1994, section 5.6, the internal
//   impedance of a round wire; the same as the ber/bei form of
//   H. B. Dwight, "Skin effect in tubular and flat conductors", AIEE Trans.
//   37, 1918). J0 and J1 are summed as power series up to x = sqrt2 a / delta
//   = 40 (losing at most 8 of 16 digits to cancellation); above it the
//   asymptotic x / (2 sqrt2) + 1/4 + 3 / (16 sqrt2 x) holds to 1e-5. With
//   x = sqrt2 a / delta, known values are 1.0782 at x = 2, 1.6779 at x = 4,
//   3.0944 at x = 8. At 5 kHz and 20 °C the ratio is 1.006 for 1.5 mm²,
//   1.04 for 4 mm², 1.23 for 10 mm² and 3.3 for 100 mm²: it matters from
//   about 4 mm² up, at the top of the speech band; at 1 kHz it stays below
//   1.07 up to 25 mm². Stranded wire of plain (not individually insulated)
//   strands behaves close to solid wire; the proximity effect between the
//   windings of one loop is not included.
// - flat tape: current flows through the thickness t as in a plate with the
//   field on both faces,
//     R(f) / R_dc = Re[ z coth z ],  z = (1 + j) t / (2 delta),
//   (= D (sinh 2D + sin 2D) / (cosh 2D - cos 2D), D = t / (2 delta); the
//   plate formula, e.g. P. L. Dowell, "Effects of eddy currents in
//   transformer windings", Proc. IEE 113, 1966, eq. for a single layer with
//   the field on both sides). For tapes up to 0.5 mm thick it stays below
//   1.001 at 5 kHz. The crowding of current towards a wide tape's edges is
//   not included: it raises a wide tape's resistance by a little at the top
//   of the band.
// - the feed cable: as round wire of its cross-section.
//
// Self-inductance of the polygon. The sum over its segments of each
// segment's self-inductance plus the mutual inductance of every pair. With
// N windings the part outside the wire goes with N² (the windings of one
// loop lie in one place and couple fully through the space around them),
// while the internal part, mu0 / (8 pi) per metre of wire, goes with N:
// the flux inside a turn's own wire links that turn only. For a 10-turn
// loop taking the internal part N² times would overstate L by about 3 %.
//   L = N² (L_polygon - L_internal) + N L_internal:
// - one straight segment of round wire, length l and radius a, at low
//   frequency (uniform current, with the internal inductance mu0 l / (8 pi)):
//     L = mu0 / (2 pi) [ l ln((l + sqrt(l² + a²)) / a) - sqrt(l² + a²) + l/4 + a ]
//   (E. B. Rosa, "The self and mutual inductances of linear conductors",
//   Bull. Bureau of Standards 4, 1908; E. B. Rosa and F. W. Grover,
//   "Formulas and tables for the calculation of mutual and self-inductance",
//   Bull. Bureau of Standards 8, 1912; F. W. Grover, "Inductance
//   Calculations", 1946, the straight round wire). The internal term is
//   2.7 % (1.5 mm²) to 3.5 % (100 mm²) of a 10 m x 12 m loop's inductance;
//   the skin effect shrinks it at high frequencies (by up to about 2.5 % of
//   the loop's inductance for 100 mm² at 5 kHz, by nothing worth noting for
//   thin wire). It is kept at its low-frequency value, which errs on the
//   safe side: the impedance, and the voltage needed, come out no lower.
// - two straight filaments (the wires' axes) by Neumann's formula
//     M = mu0 / (4 pi) cos e  integral integral ds dt / r,
//   e the angle between the segments' directions (so the sign follows the
//   directions), in closed form. For segments on lines that meet at an angle,
//   with s and t measured along each line from the lines' intersection and
//   r² = s² + t² - 2 s t cos e, the double integral is
//     G(s2,t2) - G(s1,t2) - G(s2,t1) + G(s1,t1),
//     G(s,t) = s ln(t - s cos e + r) + t ln(s - t cos e + r)
//   (the primitive behind Grover's formula for filaments in any position,
//   Grover chapter 8; G. A. Campbell, "Mutual inductances of circuits
//   composed of straight wires", Phys. Rev. 5, 1915). It holds for segments
//   meeting at a corner and for segments that cross (the singularity of 1/r
//   is integrable; s ln(...) at s = 0 is 0). The logarithms' arguments are
//   computed from the endpoints' own distances and projections, not from the
//   far intersection, so that nearly parallel segments keep their accuracy
//   (better than 1e-8 down to 1e-7 rad). Lines closer to parallel than that
//   are taken as parallel at the distance of the second segment's middle:
//     integral integral = F(l1 - lo) - F(l1 - hi) - F(-lo) + F(-hi),
//     F(z) = z asinh(z / d) - sqrt(z² + d²),
//   lo..hi the second segment projected on the first's line (Grover
//   chapter 7). Conductors cannot lie closer than they are thick, so d is at
//   least the wire radius: collinear segments that overlap (a loop folding
//   back on itself, two loops laid on the same line) are wires side by side
//   whose mutual inductance is the segment's self-inductance without its
//   internal term, and a there-and-back run gives only the internal
//   inductance.
// - segments that share an end (the corners): the filaments' integral
//   counts wire next to the corner that a wire of radius a does not have.
//   With the kernel 1 / sqrt(r² + a²), which makes the parallel form at
//   d = a exactly the Rosa formula above (less its internal term), the
//   integral near the corner is smaller by
//     a (pi - phi) / sin phi,   phi the angle between the two segments seen
//   from the shared end
//   (the integral of 1/sqrt(r² + a²) - 1/r over the corner's wedge, to
//   first order in a): a for a straight continuation (phi = pi, where a
//   straight wire split in two gives Rosa's formula for the whole again),
//   nothing at a right angle (cos e = 0). Without it a polygon of many short
//   sides would gain mu0 a / (2 pi) per corner and drift above its circle
//   (that corners make the filament sum's error first order in a is shown by
//   R. Dengler, "Self inductance of a wire loop as a curve integral",
//   Advanced Electromagnetics 5, 2016, arXiv:1204.1486).
//   The factor is held below the shorter segment's length over 2 a, where
//   the first-order form stops holding (a spike folding back on itself).
// - flat tape: g = 0.2235 (w + t) is the geometric mean distance of a
//   rectangle's cross-section from itself (Grover, chapter 3 and table 1;
//   J. C. Maxwell, "A Treatise on Electricity and Magnetism", 1873, vol. 2,
//   art. 692). It enters a straight conductor's inductance as
//   mu0 l / (2 pi) [ln(2l / g) - 1], which holds the internal inductance
//   already; round wire's ln(2l / a) - 3/4 is the same with g = a e^(-1/4).
//   So tape takes the round-wire forms above with the radius g e^(1/4),
//   0.2870 (w + t), lest its internal inductance be counted twice.
// - degenerate polygons: zero-length segments are left out (a note); a
//   segment no longer than the wire is thick (2 a) is left out of the
//   inductance but not of the resistance (a note); a polygon whose segments
//   cross, touch or fold back gives the figure of the wire laid as drawn,
//   an estimate (a note); an open loop gives the open chain's (a note). The
//   sum is never taken below 0.
// Checked against Grover's rectangle of round wire,
//   L = mu0/pi [ a ln(2ab / (r (a + d))) + b ln(2ab / (r (b + d))) + 2 (d + r) - 7/4 (a + b) ],
// d the diagonal, and the circle's mu0 R (ln(8R/a) - 7/4), with code of
// their own, in the tests.
//
// The feed cable's inductance. A twin cable's conductors lie side by side;
// with their axes D = 3 a apart (a the conductor radius, the insulation half
// a radius thick, typical of twin mains and speaker cable) the pair has
//   L' = mu0 / pi (ln(D / a) + 1/4) = 0.54 uH per metre of cable
// (Grover chapter 7, the return circuit of two parallel round wires with
// their internal inductance). It is added as an estimate: 10 m of feed add
// 5.4 uH, about 7 % of a one-winding 10 m x 12 m loop's 80 uH.
//
// Speed. Two loops of 40 angular points (two self-inductances of 780 pairs
// and one mutual inductance of 1600 pairs) take about 0.5 ms on a busy
// two-core machine, allocating only the two segment lists.
//
// Two loops. Their mutual inductance is windings1 x windings2 x the sum of
// the pairs' Neumann terms (both loops lie in the plane z = 0), with the
// mean of the two wires' radii as the least distance; the coupling factor
// is M / sqrt(L1 L2).
//
// Every result is finite: inputs outside their sane ranges (ValueRange in
// ElectricsSettings.h), or not finite, are taken at the nearest limit.
// Co-ordinates so large that a figure overflows (beyond about 1e150 m)
// raise FloatError, as the field computation does, never NaN or infinity.

#include "core/ElectricsSettings.h"
#include "core/LoopModel.h"

#include <cstdint>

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
    double InductanceH = 0.0;      // LoopInductanceH + FeedInductanceH
    // The note that weighs most: CrossingSegments, TooThinForSegment,
    // ZeroLengthSegment, OpenLoop in that order; NoteFlags holds them all.
    InductanceNote Note = InductanceNote::None;
    LoopDrive Drive; // the inputs, for the resistance at a frequency

    double LoopResistanceOhm = 0.0; // the conductor's share of DcResistanceOhm
    double FeedResistanceOhm = 0.0; // the feed cable's share
    double LoopInductanceH = 0.0;   // windings² x the polygon's external part + windings x its internal part
    double FeedInductanceH = 0.0;   // the feed cable's estimate, as stated above
    std::uint32_t NoteFlags = 0;    // bit (1 << note) for every note that applies
};

// Whether note applies to circuit (not only the one in Note).
bool HasNote(const LoopCircuit& circuit, InductanceNote note);

// The radius an inductance is computed with: a round wire's from its
// cross-section, a flat tape's equivalent radius.
double EquivalentRadiusM(const Conductor& wire);

// The depth at which a current in copper at temperatureC falls to 1/e. At
// or below 0 Hz there is no skin effect: the largest finite double.
double SkinDepthM(double frequencyHz, double temperatureC);

// R(f) / R_dc of a solid round wire as a function of x = sqrt2 a / delta
// (1 at x <= 0), and of a plate of thickness t as a function of
// t / (2 delta).
double RoundWireSkinRatio(double x);
double PlateSkinRatio(double halfThicknessOverDepth);

// The circuit of one loop driven as drive says. Never NaN or infinity: a
// degenerate polygon gives a note; an overflow raises FloatError.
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
// polygons; FloatError on an overflow), and the coupling factor
// M / sqrt(L1 L2), 0 when either is 0.
double MutualInductanceH(const LoopSettings& loop1, const LoopDrive& drive1, const LoopSettings& loop2,
                         const LoopDrive& drive2);
double CouplingFactor(double mutualH, double inductance1H, double inductance2H);

} // namespace ferrano
