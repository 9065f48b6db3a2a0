#include "core/Electrics.h"

#include "core/Coverage.h"
#include "core/FieldComputation.h"
#include "core/FieldMap.h"
#include "core/FloatError.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>

namespace ferrano {

namespace {

constexpr double ReferenceHz = 1000.0;
// The decibels that stand for a ratio of 0 (and its inverse): far outside
// anything inputs inside their ranges give, yet finite.
constexpr double FloorDb = -400.0;
// Rounding in the response's sums must not fail a loop that sits exactly
// on the band's edge.
constexpr double BandSlackDb = 1e-9;
constexpr int StepsPerOctave = 48;
constexpr int BisectionSteps = 40;

double Decibels(double ratio)
{
    if (!(ratio > 0.0)) return FloorDb;
    const double decibels = 20.0 * std::log10(ratio);
    return std::isfinite(decibels) ? std::clamp(decibels, FloorDb, -FloorDb) : -FloorDb;
}

double FromDecibels(double decibels)
{
    return std::pow(10.0, decibels / 20.0);
}

// ---- The field over the listening area ------------------------------------

// The magnitudes of a raster's points with a field (in the raster's order
// until sorted), and how many points are defined, those of no field
// included.
struct AreaField {
    std::vector<float> Magnitudes; // A/m
    std::size_t Defined = 0;
};

// Sorts positive floats by their bit patterns, which order as the values
// do: four counting passes of a byte each, an order of magnitude faster
// than a comparison sort on a raster's 40,000 points, which would
// otherwise be the largest part of a recomputation.
void SortPositive(std::vector<float>& values)
{
    std::vector<std::uint32_t> keys(values.size()), spare(values.size());
    std::transform(values.begin(), values.end(), keys.begin(),
                   [](float value) { return std::bit_cast<std::uint32_t>(value); });
    for (int shift = 0; shift < 32; shift += 8) {
        std::array<std::size_t, 257> starts{};
        for (std::uint32_t key : keys) ++starts[((key >> shift) & 0xFFu) + 1];
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        for (std::uint32_t key : keys) spare[starts[(key >> shift) & 0xFFu]++] = key;
        keys.swap(spare);
    }
    std::transform(keys.begin(), keys.end(), values.begin(),
                   [](std::uint32_t key) { return std::bit_cast<float>(key); });
}

AreaField FieldOver(const CalcSettings& settings)
{
    const MapRaster raster{
        settings.StartX, settings.StartY, settings.FinalX, settings.FinalY, CoverageRasterSide, CoverageRasterSide};
    const FieldMap map = ComputeFieldMap(settings, raster);
    AreaField area;
    area.Magnitudes.reserve(map.Values.size());
    for (float value : map.Values) {
        if (!std::isfinite(value)) continue;
        ++area.Defined;
        if (value != 0.0f) area.Magnitudes.push_back(std::fabs(value));
    }
    return area;
}

// The levels of sorted magnitudes: 20 log10 of the field in mA/m.
std::vector<double> LevelsDbOf(const std::vector<float>& magnitudes)
{
    std::vector<double> levels(magnitudes.size());
    std::transform(magnitudes.begin(), magnitudes.end(), levels.begin(),
                   [](float magnitude) { return 20.0 * std::log10(static_cast<double>(magnitude) * 1000.0); });
    return levels;
}

CalcSettings AtHeight(CalcSettings settings, double heightM)
{
    for (LoopSettings& loop : settings.Loops) loop.MeasureHeight = heightM;
    return settings;
}

// The share of the area within the band when the level sits at centreDb of
// the model's levels, counted on the magnitudes between the band's edges.
double ShareAround(const AreaField& area, double centreDb)
{
    if (area.Defined == 0) return 0.0;
    const double lowest = FromDecibels(centreDb - ToleranceDb) / 1000.0;
    const double highest = FromDecibels(centreDb + ToleranceDb) / 1000.0;
    const auto within = std::count_if(area.Magnitudes.begin(), area.Magnitudes.end(), [&](float magnitude) {
        return magnitude >= lowest && magnitude <= highest;
    });
    return static_cast<double>(within) / static_cast<double>(area.Defined);
}

// The longest run of sorted levels within 2 x ToleranceDb, found with two
// pointers; of equally long runs the first (lowest).
LevelWindow WindowOfSorted(const std::vector<double>& levelsDb)
{
    LevelWindow best;
    std::size_t last = 0;
    for (std::size_t first = 0; first < levelsDb.size(); ++first) {
        last = std::max(last, first);
        while (last + 1 < levelsDb.size() && levelsDb[last + 1] - levelsDb[first] <= 2.0 * ToleranceDb) ++last;
        const std::size_t inside = last - first + 1;
        if (inside > best.Inside) best = {inside, 0.5 * (levelsDb[first] + levelsDb[last])};
    }
    return best;
}

double GeometricMeanOf(const CalcSettings& settings)
{
    try {
        return ReportGeometricMean(ReportGridExtremes(settings));
    } catch (const FloatError&) {
        return 0.0; // the report could not show one either
    }
}

bool AnyCurrent(const CalcSettings& settings)
{
    return settings.Loops[0].Current != 0.0 || (settings.TwoLoops && settings.Loops[1].Current != 0.0);
}

// ---- One loop driven by its channel -----------------------------------------

// What the other loop, carrying its own need, induces in this one.
struct Coupling {
    double MutualH = 0.0;
    // The other loop's design current over this one's: signed as the
    // model's currents for added loops, a magnitude in quadrature; 0
    // without a second loop or without current here.
    double CurrentRatio = 0.0;
    bool Quadrature = false;
    MetalLoss OwnLoss, OtherLoss; // the ratio follows the two losses
};

Coupling CouplingOf(const CalcSettings& settings, double mutualH, int loop)
{
    Coupling coupling;
    const double own = settings.Loops[static_cast<std::size_t>(loop)].Current;
    const double other = settings.Loops[static_cast<std::size_t>(1 - loop)].Current;
    if (!settings.TwoLoops || own == 0.0) return coupling;
    coupling.MutualH = mutualH;
    coupling.Quadrature = settings.Quadrature;
    coupling.CurrentRatio = settings.Quadrature ? std::fabs(other / own) : other / own;
    coupling.OwnLoss = settings.Electrics.Loops[static_cast<std::size_t>(loop)].Loss;
    coupling.OtherLoss = settings.Electrics.Loops[static_cast<std::size_t>(1 - loop)].Loss;
    return coupling;
}

class DrivenLoop {
public:
    DrivenLoop(const LoopCircuit& circuit, const LoopDrive& drive, double designCurrentA, const Coupling& coupling)
        : circuit_(circuit), drive_(drive), designCurrentA_(designCurrentA), coupling_(coupling)
    {
        const Amplifier& channel = drive_.Channel;
        if (channel.Kind == AmplifierKind::CurrentDrive) setCurrentA_ = std::min(NeedA(ReferenceHz), channel.CurrentA);
        else setVoltageV_ = std::min(NeedV(ReferenceHz), channel.VoltageV);
        deliveredAt1kA_ = DeliveredA(ReferenceHz);
    }

    bool Carries() const { return designCurrentA_ > 0.0; }

    double LossDb(double f) const { return MetalLossDbAt(drive_.Loss, f); }
    double NeedA(double f) const { return designCurrentA_ * FromDecibels(LossDb(f)); }
    double NeedV(double f) const { return NeedA(f) * Impedance(f); }

    // |Z(f)| as the channel sees it: the loop's own with what the other
    // loop induces.
    double Impedance(double f) const
    {
        if (coupling_.MutualH == 0.0 || coupling_.CurrentRatio == 0.0) return ImpedanceAt(circuit_, f);
        const double omega = 2.0 * std::numbers::pi * f;
        const double ratio = coupling_.CurrentRatio
                           * FromDecibels(MetalLossDbAt(coupling_.OtherLoss, f) - MetalLossDbAt(coupling_.OwnLoss, f));
        const double induced = omega * coupling_.MutualH * ratio;
        const double resistance = ResistanceAt(circuit_, f);
        const double reactance = omega * circuit_.InductanceH;
        if (coupling_.Quadrature) return std::hypot(resistance + std::fabs(induced), reactance);
        return std::hypot(resistance, reactance + induced);
    }

    // What the channel can give across the loop: its voltage, or the
    // voltage its rated current reaches.
    double VoltageLimitV(double f) const
    {
        return std::min(drive_.Channel.VoltageV, drive_.Channel.CurrentA * Impedance(f));
    }

    double HeadroomDb(double f) const
    {
        if (!Carries()) return 0.0;
        return std::min(CurrentHeadroomDb(f), VoltageHeadroomDb(f));
    }
    double CurrentHeadroomDb(double f) const { return Decibels(drive_.Channel.CurrentA / NeedA(f)); }
    double VoltageHeadroomDb(double f) const
    {
        const double need = NeedV(f);
        return need > 0.0 ? Decibels(drive_.Channel.VoltageV / need) : -FloorDb;
    }

    double DeliveredA(double f) const
    {
        const double impedance = Impedance(f);
        const Amplifier& channel = drive_.Channel;
        if (channel.Kind == AmplifierKind::CurrentDrive)
            return impedance > 0.0 ? std::min(setCurrentA_, channel.VoltageV / impedance) : setCurrentA_;
        // A loop without impedance is a short: the channel gives its
        // setting, as far as its current goes.
        if (impedance > 0.0) return std::min(setVoltageV_ / impedance, channel.CurrentA);
        return std::min(NeedA(ReferenceHz), channel.CurrentA);
    }

    // Whether a current drive's compliance voltage holds the current below
    // its setting at f.
    bool ComplianceLimits(double f) const
    {
        return drive_.Channel.Kind == AmplifierKind::CurrentDrive && DeliveredA(f) < setCurrentA_;
    }

    double ResponseDb(double f) const
    {
        if (!Carries() || !(deliveredAt1kA_ > 0.0)) return 0.0;
        return Decibels(DeliveredA(f) / deliveredAt1kA_) - (LossDb(f) - LossDb(ReferenceHz));
    }

    DriveVerdict Verdict() const;

private:
    bool OutsideBand(double f) const { return std::fabs(ResponseDb(f)) > ToleranceDb + BandSlackDb; }
    template <typename Fails>
    double Crossing(double inside, double outside, Fails fails) const;
    DriveVerdict ShortfallAt1kHz() const;

    const LoopCircuit& circuit_;
    const LoopDrive& drive_;
    double designCurrentA_ = 0.0;
    Coupling coupling_;
    double setCurrentA_ = 0.0;
    double setVoltageV_ = 0.0;
    double deliveredAt1kA_ = 0.0;
};

// The frequencies the verdict checks: every 1/48 octave from 100 Hz to
// 5 kHz, the table's among them.
const std::vector<double>& VerdictFrequencies()
{
    static const std::vector<double> frequencies = [] {
        std::vector<double> list(TableFrequenciesHz.begin(), TableFrequenciesHz.end());
        const int steps = static_cast<int>(std::ceil(StepsPerOctave * std::log2(ResponseHighHz / ResponseLowHz)));
        for (int step = 0; step < steps; ++step)
            list.push_back(ResponseLowHz * std::exp2(static_cast<double>(step) / StepsPerOctave));
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        return list;
    }();
    return frequencies;
}

// Where between a frequency that holds and one where fails(f) is true the
// limit is first crossed, by bisection on the log-frequency axis.
template <typename Fails>
double DrivenLoop::Crossing(double inside, double outside, Fails fails) const
{
    for (int step = 0; step < BisectionSteps; ++step) {
        const double middle = std::sqrt(inside * outside);
        (fails(middle) ? outside : inside) = middle;
    }
    return outside;
}

// The channel falls short at 1 kHz: the limit that is short by more, the
// lowest frequency of the band where that limit is short, and whether it
// is short at every frequency of the band.
DriveVerdict DrivenLoop::ShortfallAt1kHz() const
{
    const bool currentShort = CurrentHeadroomDb(ReferenceHz) <= VoltageHeadroomDb(ReferenceHz);
    const auto isShort = [&](double f) { return (currentShort ? CurrentHeadroomDb(f) : VoltageHeadroomDb(f)) < 0.0; };
    const std::vector<double>& frequencies = VerdictFrequencies();
    DriveVerdict verdict{false, currentShort ? FailingLimit::AmplifierCurrent : FailingLimit::AmplifierVoltage,
                         ReferenceHz};
    const auto firstShort = std::find_if(frequencies.begin(), frequencies.end(), isShort);
    if (firstShort == frequencies.end()) return verdict; // short at 1 kHz only by rounding
    verdict.FrequencyHz = firstShort == frequencies.begin() ? *firstShort
                                                            : Crossing(*(firstShort - 1), *firstShort, isShort);
    verdict.ThroughoutBand = std::all_of(frequencies.begin(), frequencies.end(), isShort);
    return verdict;
}

DriveVerdict DrivenLoop::Verdict() const
{
    if (HeadroomDb(ReferenceHz) < 0.0) return ShortfallAt1kHz();
    const std::vector<double>& frequencies = VerdictFrequencies();
    const auto outside = [&](double f) { return OutsideBand(f); };
    for (std::size_t k = 0; k < frequencies.size(); ++k) {
        if (!OutsideBand(frequencies[k])) continue;
        const double f = k == 0 ? frequencies[k] : Crossing(frequencies[k - 1], frequencies[k], outside);
        if (ResponseDb(f) > 0.0) return {false, FailingLimit::ResponseAbove, f};
        return {false, ComplianceLimits(f) ? FailingLimit::AmplifierVoltage : FailingLimit::ResponseBelow, f};
    }
    return {true, FailingLimit::None, 0.0};
}

LoopFigures FiguresOf(const LoopSettings& loop, const LoopDrive& drive, double designCurrentA, const Coupling& coupling)
{
    LoopFigures figures;
    figures.Circuit = ComputeLoopCircuit(loop, drive);
    figures.CornerFrequencyHz = CornerFrequencyHz(figures.Circuit);
    figures.DesignCurrentA = designCurrentA;
    const DrivenLoop driven(figures.Circuit, drive, designCurrentA, coupling);
    double largestNeedA = 0.0, largestNeedV = 0.0;
    for (double f : TableFrequenciesHz) {
        FrequencyFigures row;
        row.FrequencyHz = f;
        row.ResistanceOhm = ResistanceAt(figures.Circuit, f);
        row.ImpedanceOhm = driven.Impedance(f);
        row.MetalLossDb = driven.LossDb(f);
        row.CurrentA = driven.NeedA(f);
        row.VoltageV = row.CurrentA * row.ImpedanceOhm;
        row.HeadroomDb = driven.HeadroomDb(f);
        row.ResponseDb = driven.ResponseDb(f);
        largestNeedA = std::max(largestNeedA, row.CurrentA);
        largestNeedV = std::max(largestNeedV, row.VoltageV);
        figures.Table.push_back(row);
    }
    figures.PeakCurrentA = largestNeedA * std::numbers::sqrt2;
    figures.PeakVoltageV = largestNeedV * std::numbers::sqrt2;
    figures.ApparentPowerVA = driven.NeedA(ReferenceHz) * driven.NeedV(ReferenceHz);
    if (driven.Carries()) figures.Verdict = driven.Verdict();
    return figures;
}

} // namespace

double MetalLossDbAt(const MetalLoss& loss, double frequencyHz)
{
    const double x = std::log10(std::max(frequencyHz, ResponseLowHz));
    const double x100 = 2.0, x1k = 3.0, x5k = std::log10(5000.0);
    double decibels;
    if (x <= x1k) decibels = loss.At100HzDb + (loss.At1kHzDb - loss.At100HzDb) * (x - x100) / (x1k - x100);
    else decibels = loss.At1kHzDb + (loss.At5kHzDb - loss.At1kHzDb) * (x - x1k) / (x5k - x1k);
    return std::clamp(decibels, MetalLossRange.Minimum, MetalLossRange.Maximum);
}

LevelWindow BestLevelWindow(std::vector<double> levelsDb)
{
    std::erase_if(levelsDb, [](double level) { return !std::isfinite(level); });
    std::sort(levelsDb.begin(), levelsDb.end());
    return WindowOfSorted(levelsDb);
}

ElectricsFigures ComputeElectrics(const CalcSettings& settings)
{
    ElectricsFigures figures;
    figures.LoopCount = settings.TwoLoops ? 2 : 1;

    const double levelDb = 20.0 * std::log10(settings.Electrics.LevelMaPerM);
    AreaField measured = FieldOver(settings);
    SortPositive(measured.Magnitudes);
    const double mean = GeometricMeanOf(settings);
    const LevelWindow best = WindowOfSorted(LevelsDbOf(measured.Magnitudes));
    figures.HasField = AnyCurrent(settings) && mean > 0.0 && best.Inside > 0 && std::isfinite(levelDb);
    if (figures.HasField) {
        figures.GeometricMeanScale = settings.Electrics.LevelMaPerM / mean;
        figures.GeometricMeanShare = ShareAround(measured, 20.0 * std::log10(mean));
        figures.BestScale = FromDecibels(levelDb - best.CentreDb);
        figures.BestShare = static_cast<double>(best.Inside) / static_cast<double>(measured.Defined);
        figures.BestShareStanding = ShareAround(FieldOver(AtHeight(settings, settings.Electrics.StandingHeightM)),
                                                best.CentreDb);
    }

    if (settings.TwoLoops)
        figures.MutualInductanceH = MutualInductanceH(settings.Loops[0], settings.Electrics.Loops[0], settings.Loops[1],
                                                      settings.Electrics.Loops[1]);
    for (int i = 0; i < figures.LoopCount; ++i) {
        const LoopSettings& loop = settings.Loops[static_cast<std::size_t>(i)];
        const double designCurrentA = figures.BestScale * std::fabs(loop.Current);
        LoopFigures& loopFigures = figures.Loops[static_cast<std::size_t>(i)];
        loopFigures = FiguresOf(loop, settings.Electrics.Loops[static_cast<std::size_t>(i)], designCurrentA,
                                CouplingOf(settings, figures.MutualInductanceH, i));
        loopFigures.GeometricMeanCurrentA = figures.GeometricMeanScale * std::fabs(loop.Current);
    }
    if (settings.TwoLoops)
        figures.CouplingFactor = CouplingFactor(figures.MutualInductanceH, figures.Loops[0].Circuit.LoopInductanceH,
                                                figures.Loops[1].Circuit.LoopInductanceH);
    return figures;
}

std::vector<ResponsePoint> ResponseCurve(const CalcSettings& settings, const ElectricsFigures& figures, int loop,
                                         int count)
{
    std::vector<ResponsePoint> curve;
    if (loop < 0 || loop >= figures.LoopCount || count <= 0) return curve;
    const LoopFigures& loopFigures = figures.Loops[static_cast<std::size_t>(loop)];
    const DrivenLoop driven(loopFigures.Circuit, settings.Electrics.Loops[static_cast<std::size_t>(loop)],
                            loopFigures.DesignCurrentA, CouplingOf(settings, figures.MutualInductanceH, loop));
    const double span = std::log10(PlotHighHz / ResponseLowHz);
    for (int k = 0; k < count; ++k) {
        const double f = count == 1 ? ResponseLowHz : ResponseLowHz * std::pow(10.0, span * k / (count - 1));
        curve.push_back({f, driven.ResponseDb(f), driven.NeedV(f), driven.VoltageLimitV(f)});
    }
    return curve;
}

} // namespace ferrano
