// Any bytes as a language file, through every pattern the program fills,
// with the values the program passes: the file is read as at start, a field
// report is worded for small fixed models that write every report line, and
// each message and caption pattern of the windows is filled. A pattern that
// does not fit its values may fail with FormatError, and a fault in the
// report's arithmetic with FloatError; anything else (a crash, undefined
// behaviour, a leak, a hang, another exception) is a finding.
//
// Each report line is also filled with the edges of the kinds the table of
// report-line values lists for it.

#include "core/FieldComputation.h"
#include "core/FloatError.h"
#include "core/LoopModel.h"
#include "lang/IniFile.h"
#include "lang/LanguageFile.h"
#include "lang/Pattern.h"
#include "report/FieldReport.h"
#include "report/ReportLineArguments.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using ferrano::FormatArg;

// A model, its grid and the point result, computed once.
struct Model {
    ferrano::CalcSettings Settings;
    ferrano::GridResult Grid;
    double PointField = 0.0; // mA/m, as the point message passes it
};

Model Computed(ferrano::CalcSettings settings)
{
    Model model;
    model.Settings = std::move(settings);
    ferrano::ComputeGrid(model.Settings, model.Grid);
    model.PointField = ferrano::ShownMilliamperes(
        ferrano::FieldAtPoint(model.Settings, model.Settings.MeasurePointX, model.Settings.MeasurePointY).Field);
    return model;
}

ferrano::CalcSettings SmallGrid()
{
    ferrano::CalcSettings settings;
    ferrano::SetDefaults(settings, "1.2.2024");
    settings.ResultsX = 3;
    settings.ResultsY = 2;
    settings.ReservedFor = "Gr\xC3\xB6\xC3\x9F"
                           "e 100% %s";
    return settings;
}

// Between them they write every report line: one loop in mA/m with the
// adjusted current; two loops in quadrature as levels, with the legend; one
// loop too weak for a minimum, and one with no field at all.
const std::vector<Model>& Models()
{
    static const std::vector<Model> models = [] {
        ferrano::CalcSettings oneLoop = SmallGrid();
        ferrano::CalcSettings twoLoops = SmallGrid();
        twoLoops.TwoLoops = true;
        twoLoops.Quadrature = true;
        twoLoops.FieldIntensityInMaPerM = false;
        twoLoops.ShowNegativeValues = true;
        twoLoops.Loops[1].Windings = 3;
        twoLoops.Loops[1].Current = -2.5;
        ferrano::CalcSettings weak = SmallGrid();
        weak.Loops[0].Current = 0.4;
        ferrano::CalcSettings none = SmallGrid();
        none.Loops[0].Current = 0;
        return std::vector<Model>{Computed(oneLoop), Computed(twoLoops), Computed(weak), Computed(none)};
    }();
    return models;
}

void Fill(std::string_view pattern, std::initializer_list<FormatArg> values, const ferrano::NumberLocale& locale)
{
    try {
        (void)ferrano::FormatPattern(pattern, {values.begin(), values.size()}, locale);
    } catch (const ferrano::FormatError&) {
        // The pattern does not fit its values: the command stops with this.
    }
}

void WordReports(const ferrano::LanguageTexts& texts, const ferrano::NumberLocale& locale)
{
    for (const Model& model : Models()) {
        try {
            (void)ferrano::BuildFieldReport(model.Settings, model.Grid, texts, locale);
        } catch (const ferrano::FormatError&) {
        } catch (const ferrano::FloatError&) {
        }
    }
}

// The messages and captions the windows fill, with what they pass.
void FillMessages(const ferrano::LanguageTexts& texts, const ferrano::NumberLocale& locale)
{
    namespace text = ferrano::text;
    namespace dialog = ferrano::dialog;
    for (const Model& model : Models())
        Fill(texts.DialogTexts[dialog::PointPattern],
             {model.Settings.MeasurePointX, model.Settings.MeasurePointY, model.PointField}, locale);
    // The rejected text of a field is whatever was typed or pasted.
    for (const char* rejected : {"", "12,5x", "%s%d%g"})
        Fill(texts.TextTable[text::NotANumber], {std::string(rejected)}, locale);
    for (const std::int32_t minimum : {1, 2}) Fill(texts.TextTable[text::BelowMinimum], {minimum}, locale);
    Fill(texts.TextTable[text::AboveMaximum], {ferrano::MaxAngularPoints}, locale);
    for (std::int32_t row = 1; row <= ferrano::MaxAngularPoints + 1; ++row)
        Fill(texts.DialogTexts[dialog::AngularPointXPattern], {row}, locale);
    // The design-file messages: file names, reasons and keys, a byte position or a format version.
    for (const ferrano::DesignTextKey& key : ferrano::DesignTextKeys()) {
        std::vector<FormatArg> values;
        for (const char kind : key.Arguments)
            values.push_back(kind == 's' ? FormatArg(std::string("/designs/%s hall.ferrano"))
                                         : FormatArg(std::numeric_limits<std::int64_t>::max()));
        try {
            (void)ferrano::FormatPattern(texts.DesignTexts[static_cast<std::size_t>(key.Index)], values, locale);
        } catch (const ferrano::FormatError&) {
        }
    }
}

FormatArg Edge(ferrano::ArgumentKind kind, bool low)
{
    switch (kind) {
    case ferrano::ArgumentKind::Text: return low ? std::string() : std::string(300, 'x');
    case ferrano::ArgumentKind::Int32:
        return low ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
    case ferrano::ArgumentKind::Int64:
        return low ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    case ferrano::ArgumentKind::Double:
        return low ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::denorm_min();
    }
    return 0.0;
}

void FillReportLinesWithEdges(const ferrano::LanguageTexts& texts, const ferrano::NumberLocale& locale)
{
    for (int line = ferrano::text::FirstReportString; line <= ferrano::text::LastReportString; ++line) {
        const auto kinds = ferrano::ReportLineArguments(line);
        if (kinds.empty()) continue; // written as it stands, never filled
        for (const bool low : {true, false}) {
            std::vector<FormatArg> values;
            for (const ferrano::ArgumentKind kind : kinds) values.push_back(Edge(kind, low));
            try {
                (void)ferrano::FormatPattern(texts.TextTable[static_cast<std::size_t>(line)], values, locale);
            } catch (const ferrano::FormatError&) {
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ferrano::IniFile file = ferrano::IniFile::Parse({reinterpret_cast<const char*>(data), size});
    (void)ferrano::ReadLanguageName(file);
    const ferrano::LanguageTexts texts = ferrano::ReadLanguage(file).Texts;
    for (const ferrano::NumberLocale& locale : {ferrano::NumberLocale{".", ","}, ferrano::NumberLocale{",", "."}}) {
        WordReports(texts, locale);
        FillMessages(texts, locale);
        FillReportLinesWithEdges(texts, locale);
    }
    return 0;
}
