/*
 * Turns the settings and computed figures of the loops' electrics into worded, locale-formatted
 * strings: input rows, figure rows, a frequency table and a verdict per loop, rules and notes.
 * WordElectrics decides how many loops are active, calls each builder in turn and collects the
 * results into one ElectricsWords. Every figure passes through FixedText, SignificantText or
 * SignedDecibelText, which show a non-finite value as NoValue and use general notation for values
 * too large or too small for fixed digits. Figures of the drive appear only for loops that have
 * field and carry current; other loops show NoValue or leave them out.
 */
#include "map/ElectricsWording.h"

#include "core/Rounding.h"
#include "lang/Pattern.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace ferrano {

namespace {

// What a figure that is not a number reads as.
constexpr std::string_view NoValue = "\u2013";

// Beyond this the fixed notation would be a row of meaningless digits.
constexpr double LargestFixed = 1e15;

// Converts henries to microhenries for the inductance row and the mutual inductance rule, so
// 0.000153 H shows as 153.
constexpr double MicroPerUnit = 1e6;

// Fills a pattern from a brace list of arguments by handing FormatPattern a span over it.
std::string Filled(const std::string& pattern, std::initializer_list<FormatArg> values, const NumberLocale& locale)
{
    return FormatPattern(pattern, std::span<const FormatArg>(values.begin(), values.size()), locale);
}

// A value for a pattern's %g: rounded to decimals, so that the pattern's
// 15 digits show no binary noise.
double Rounded(double value, int decimals)
{
    // 1234.5678 at 2 decimals scales to 123456.78, rounds to 123457 and returns 1234.57. If the
    // scaled value overflows, the quotient is not finite and the value is returned unrounded.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    return std::isfinite(rounded) ? rounded : value;
}

// Likewise to digits significant digits; what would show as 0 anyway is 0.
double RoundedSignificant(double value, int digits)
{
    // Values below 1e-12 in size, and NaN, give 0. Otherwise the decimals come from the leading
    // digit's power: 0.012345 to 3 digits has floor(log10) -2, so 3 + 2 - 1 = 4 decimals, giving
    // 0.0123.
    if (!(std::fabs(value) >= 1e-12)) return 0.0;
    return Rounded(value, digits - static_cast<int>(std::floor(std::log10(std::fabs(value)))) - 1);
}

std::int32_t Percent(double share)
{
    // A share is clamped to 0..1 first, so the percentage stays within 0..100. Halves round to
    // even, so 0.125 gives 12.
    return static_cast<std::int32_t>(RoundHalfEven64(std::clamp(share, 0.0, 1.0) * 100.0));
}

bool AllFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}

int ActiveLoops(const CalcSettings& settings, const ElectricsFigures& figures)
{
    // This is the same rule the plot's curves use: the second loop counts only when two loops are
    // set and the figures hold more than one.
    return settings.TwoLoops && figures.LoopCount > 1 ? 2 : 1;
}

// A loop with a design current: the design has field and the loop carries
// current.
bool Driven(const ElectricsFigures& figures, int loop)
{
    return figures.HasField && figures.Loops[static_cast<std::size_t>(loop)].Verdict.has_value();
}

std::string WireText(const Conductor& wire, const ElectricsTexts& texts, const NumberLocale& locale)
{
    if (wire.Kind == ConductorKind::FlatTape)
        return Filled(texts.FlatTape, {wire.TapeWidthMm, wire.TapeThicknessMm}, locale);
    return Filled(texts.RoundWire, {wire.CrossSectionMm2}, locale);
}

std::string AmplifierText(const Amplifier& channel, const ElectricsTexts& texts, const NumberLocale& locale)
{
    if (channel.Kind == AmplifierKind::VoltageDrive)
        return Filled(texts.VoltageDrive, {channel.VoltageV, channel.CurrentA}, locale);
    return Filled(texts.CurrentDrive, {channel.CurrentA, channel.VoltageV}, locale);
}

// A row with one value per active loop, from what each loop's value is.
template <typename ValueOf>
WordedRow Row(const std::string& label, int loops, ValueOf valueOf)
{
    // Calls valueOf once per active loop in order, so every row has one value per loop column.
    WordedRow row{label, {}};
    for (int loop = 0; loop < loops; ++loop) row.Values.push_back(valueOf(loop));
    return row;
}

std::vector<WordedRow> InputRows(const CalcSettings& settings, int loops, const ElectricsTexts& texts,
                                 const NumberLocale& locale)
{
    // Reads each loop's drive from the settings by loop index.
    const auto drive = [&](int loop) -> const LoopDrive& {
        return settings.Electrics.Loops[static_cast<std::size_t>(loop)];
    };
    return {
        Row(texts.Conductor, loops, [&](int loop) { return WireText(drive(loop).Wire, texts, locale); }),
        Row(texts.Feed, loops,
            [&](int loop) {
                return Filled(texts.FeedValue, {drive(loop).Feed.LengthM, drive(loop).Feed.CrossSectionMm2}, locale);
            }),
        Row(texts.Temperature, loops, [&](int loop) { return FloatToText(drive(loop).TemperatureC, locale); }),
        Row(texts.MetalLoss, loops,
            [&](int loop) {
                const MetalLoss& loss = drive(loop).Loss;
                return Filled(texts.MetalLossValue, {loss.At100HzDb, loss.At1kHzDb, loss.At5kHzDb}, locale);
            }),
        Row(texts.Amplifier, loops, [&](int loop) { return AmplifierText(drive(loop).Channel, texts, locale); }),
    };
}

std::vector<WordedRow> FigureRows(const ElectricsFigures& figures, int loops, const ElectricsTexts& texts,
                                  const NumberLocale& locale)
{
    const auto of = [&](int loop) -> const LoopFigures& { return figures.Loops[static_cast<std::size_t>(loop)]; };
    // The figures of the drive exist only for a loop that carries current.
    const auto driven = [&](int loop, const std::string& text) {
        return Driven(figures, loop) ? text : std::string(NoValue);
    };
    std::vector<WordedRow> rows{
        Row(texts.ConductorLength, loops,
            [&](int loop) { return FixedText(of(loop).Circuit.ConductorLengthM, 1, locale); }),
        Row(texts.FeedLength, loops, [&](int loop) { return FixedText(of(loop).Circuit.FeedLengthM, 1, locale); }),
        Row(texts.Resistance, loops,
            [&](int loop) { return SignificantText(of(loop).Circuit.DcResistanceOhm, 3, locale); }),
        Row(texts.Inductance, loops,
            [&](int loop) { return FixedText(of(loop).Circuit.InductanceH * MicroPerUnit, 0, locale); }),
        Row(texts.CornerFrequency, loops, [&](int loop) { return FixedText(of(loop).CornerFrequencyHz, 0, locale); }),
    };
    // Without field no loop has a design current, so the current, voltage and power rows are left
    // out entirely rather than filled with NoValue.
    if (!figures.HasField) return rows;
    rows.push_back(Row(texts.DesignCurrent, loops,
                       [&](int loop) { return driven(loop, FixedText(of(loop).DesignCurrentA, 2, locale)); }));
    rows.push_back(Row(texts.MeanCurrent, loops,
                       [&](int loop) { return driven(loop, FixedText(of(loop).GeometricMeanCurrentA, 2, locale)); }));
    rows.push_back(Row(texts.PeakCurrent, loops,
                       [&](int loop) { return driven(loop, FixedText(of(loop).PeakCurrentA, 2, locale)); }));
    rows.push_back(Row(texts.PeakVoltage, loops,
                       [&](int loop) { return driven(loop, SignificantText(of(loop).PeakVoltageV, 3, locale)); }));
    rows.push_back(Row(texts.ApparentPower, loops,
                       [&](int loop) { return driven(loop, SignificantText(of(loop).ApparentPowerVA, 3, locale)); }));
    return rows;
}

FrequencyTableWords FrequencyTable(const LoopFigures& loop, int number, bool driven, const ElectricsTexts& texts,
                                   const NumberLocale& locale)
{
    FrequencyTableWords table;
    // The heading is numbered from 1 for the loop.
    table.Heading = Filled(texts.FrequencyHeading, {std::int32_t{number}}, locale);
    table.ColumnHeads = {texts.ColumnFrequency, texts.ColumnImpedance, texts.ColumnMetalLoss};
    // An undriven loop gets only the three circuit columns, and a driven one adds four drive
    // columns. Each row grows the same way, so rows and heads always have the same length.
    if (driven)
        table.ColumnHeads.insert(table.ColumnHeads.end(), {texts.ColumnCurrent, texts.ColumnVoltage,
                                                           texts.ColumnHeadroom, texts.ColumnResponse});
    for (const FrequencyFigures& at : loop.Table) {
        std::vector<std::string> row{FixedText(at.FrequencyHz, 0, locale), SignificantText(at.ImpedanceOhm, 3, locale),
                                     FixedText(at.MetalLossDb, 1, locale)};
        if (driven)
            row.insert(row.end(), {FixedText(at.CurrentA, 2, locale), SignificantText(at.VoltageV, 3, locale),
                                   SignedDecibelText(at.HeadroomDb, locale), SignedDecibelText(at.ResponseDb, locale)});
        table.Rows.push_back(std::move(row));
    }
    return table;
}

const std::string& InductanceNoteText(InductanceNote note, const ElectricsTexts& texts)
{
    // A function-local static lets the None case return a reference that outlives the call.
    // Callers test it for empty to skip the note.
    static const std::string none;
    switch (note) {
    case InductanceNote::None: return none;
    case InductanceNote::ZeroLengthSegment: return texts.ZeroLengthSegment;
    case InductanceNote::CrossingSegments: return texts.CrossingSegments;
    case InductanceNote::OpenLoop: return texts.OpenLoop;
    case InductanceNote::TooThinForSegment: return texts.TooThinForSegment;
    }
    return none;
}

std::vector<std::string> Notes(const ElectricsFigures& figures, int loops, const ElectricsTexts& texts,
                               const NumberLocale& locale)
{
    std::vector<std::string> notes;
    // The missing-field note leads. Then, loop by loop, come a no-current note where there is
    // field but no verdict and any inductance note, each filled with the loop's number.
    if (!figures.HasField) notes.push_back(texts.NoField);
    for (int loop = 0; loop < loops; ++loop) {
        const LoopFigures& of = figures.Loops[static_cast<std::size_t>(loop)];
        const std::int32_t number = loop + 1;
        if (figures.HasField && !of.Verdict) notes.push_back(Filled(texts.NoCurrent, {number}, locale));
        const std::string& inductance = InductanceNoteText(of.Circuit.Note, texts);
        if (!inductance.empty()) notes.push_back(Filled(inductance, {number}, locale));
    }
    return notes;
}

std::vector<std::string> Rules(const CalcSettings& settings, const ElectricsFigures& figures, int loops,
                               const ElectricsTexts& texts, const NumberLocale& locale)
{
    std::vector<std::string> rules;
    const double level = settings.Electrics.LevelMaPerM;
    // The three share rules appear together or not at all, since all three shares must be finite.
    // Shares show as whole percentages and the level as given.
    if (figures.HasField && AllFinite({figures.BestShare, figures.GeometricMeanShare, figures.BestShareStanding})) {
        rules.push_back(Filled(texts.BestRule, {Percent(figures.BestShare), level}, locale));
        rules.push_back(Filled(texts.MeanRule, {level, Percent(figures.GeometricMeanShare)}, locale));
        rules.push_back(Filled(texts.StandingRule,
                               {settings.Electrics.StandingHeightM, Percent(figures.BestShareStanding)}, locale));
    }
    if (figures.HasField) rules.push_back(texts.PeakNote);
    // The mutual inductance rule needs two active loops. It shows microhenries to 3 significant
    // digits and the coupling factor to 3 decimals.
    if (loops > 1 && AllFinite({figures.MutualInductanceH, figures.CouplingFactor}))
        rules.push_back(Filled(texts.Mutual,
                               {RoundedSignificant(figures.MutualInductanceH * MicroPerUnit, 3),
                                Rounded(figures.CouplingFactor, 3)},
                               locale));
    return rules;
}

} // namespace

std::string SignificantText(double value, int digits, const NumberLocale& locale)
{
    if (!std::isfinite(value)) return std::string(NoValue);
    // Values of 1e15 or more in size go to general notation rather than a long run of fixed
    // digits.
    if (std::fabs(value) >= LargestFixed) return FormatGeneral(value, std::max(2, digits), 3, locale);
    const DecimalDigits rounded = SignificantDigits(value, digits);
    // A value left with no significant digits after rounding shows as a plain zero.
    if (rounded.Digits.empty()) return FormatFixed(0.0, 0, false, locale);
    // A value too small for a few decimals shows its digits with an exponent.
    const int decimals = std::max(0, digits - rounded.Exponent);
    // The limit is 9 decimals; beyond that, general notation takes over with at least 2 digits.
    if (decimals > 9) return FormatGeneral(value, std::max(2, digits), 3, locale);
    return FormatFixed(value, decimals, false, locale);
}

std::string FixedText(double value, int decimals, const NumberLocale& locale)
{
    if (!std::isfinite(value)) return std::string(NoValue);
    // Unlike SignificantText, general notation here always uses 3 digits, whatever decimals asks
    // for.
    if (std::fabs(value) >= LargestFixed) return FormatGeneral(value, 3, 3, locale);
    return FormatFixed(value, decimals, false, locale);
}

std::string SignedDecibelText(double value, const NumberLocale& locale)
{
    // The value is rounded to one decimal first, so the sign rule looks at what is shown: 0.04
    // becomes 0.0 with no plus, and 0.06 becomes +0.1.
    std::string text = FixedText(value, 1, locale);
    // Only a value that shows as more than zero gets a plus.
    if (std::isfinite(value) && text.find_first_of("123456789") != std::string::npos && value > 0.0)
        text.insert(text.begin(), '+');
    return text;
}

VerdictWords VerdictText(int loopNumber, const DriveVerdict& verdict, AmplifierKind channel, double levelMaPerM,
                         const ElectricsTexts& texts, const NumberLocale& locale)
{
    const std::int32_t number = loopNumber;
    // A met verdict ends here with the flag true; every other path returns false.
    if (verdict.Meets) return {Filled(texts.Meets, {number, levelMaPerM}, locale), true};
    // A voltage-drive channel is judged against its rated voltage, and any other kind against its
    // compliance.
    const bool voltageDrive = channel == AmplifierKind::VoltageDrive;
    // A failure throughout the band uses an all-band pattern only for the amplifier's current or
    // voltage. Other limits fall through to the per-frequency patterns.
    if (verdict.ThroughoutBand) {
        // No frequency to name: the channel falls short wherever one looks.
        const std::string* all = nullptr;
        if (verdict.Limit == FailingLimit::AmplifierCurrent) all = &texts.FailCurrentAll;
        if (verdict.Limit == FailingLimit::AmplifierVoltage)
            all = voltageDrive ? &texts.FailRatedVoltageAll : &texts.FailComplianceAll;
        if (all) return {Filled(*all, {number, levelMaPerM}, locale), false};
    }
    const std::string* pattern = nullptr;
    switch (verdict.Limit) {
    case FailingLimit::AmplifierCurrent: pattern = &texts.FailCurrent; break;
    case FailingLimit::AmplifierVoltage:
        pattern = voltageDrive ? &texts.FailRatedVoltage : &texts.FailCompliance;
        break;
    case FailingLimit::ResponseBelow: pattern = &texts.FailBelow; break;
    case FailingLimit::ResponseAbove: pattern = &texts.FailAbove; break;
    case FailingLimit::None: break;
    }
    // No matching pattern, as with FailingLimit::None, or no finite frequency gives the generic
    // failure text.
    if (!pattern || !std::isfinite(verdict.FrequencyHz))
        return {Filled(texts.FailOther, {number, levelMaPerM}, locale), false};
    // The frequency is rounded to whole hertz, so the pattern shows no fractional digits.
    return {Filled(*pattern, {number, levelMaPerM, Rounded(verdict.FrequencyHz, 0)}, locale), false};
}

ElectricsWords WordElectrics(const CalcSettings& settings, const ElectricsFigures& figures, const ElectricsTexts& texts,
                             const NumberLocale& locale)
{
    const int loops = ActiveLoops(settings, figures);
    ElectricsWords words;
    // Loop heads are numbered from 1, one per active loop.
    for (int loop = 0; loop < loops; ++loop)
        words.LoopHeads.push_back(Filled(texts.LoopColumn, {std::int32_t{loop + 1}}, locale));
    words.Inputs = InputRows(settings, loops, texts, locale);
    words.Figures = FigureRows(figures, loops, texts, locale);
    for (int loop = 0; loop < loops; ++loop) {
        const LoopFigures& of = figures.Loops[static_cast<std::size_t>(loop)];
        // Each active loop gets a frequency table, but only driven loops get a verdict. Verdicts
        // can therefore be shorter than LoopHeads, and its entries need not line up with loop
        // indices.
        words.FrequencyTables.push_back(FrequencyTable(of, loop + 1, Driven(figures, loop), texts, locale));
        if (Driven(figures, loop))
            words.Verdicts.push_back(VerdictText(loop + 1, *of.Verdict,
                                                 settings.Electrics.Loops[static_cast<std::size_t>(loop)].Channel.Kind,
                                                 settings.Electrics.LevelMaPerM, texts, locale));
    }
    words.Rules = Rules(settings, figures, loops, texts, locale);
    words.Notes = Notes(figures, loops, texts, locale);
    return words;
}

} // namespace ferrano
