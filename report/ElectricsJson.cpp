/*
 * Turns the electrics settings and figures into one indented JSON document. ElectricsJson writes
 * the top-level fields, the two current rules, the coupling and then each loop, passing a single
 * JsonWriter down through the Write helpers, which add keys and values in a fixed order. The
 * writer holds the only state: the text so far, a stack of open objects and arrays, and whether a
 * key waits for its value. Each Begin must be closed by its End before Bytes is taken, and each
 * value inside an object must follow a Key.
 */
#include "report/ElectricsJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace ferrano {

namespace {

// Writes JSON in the order it is given, indented by two spaces a level.
// Only fixed machine names are written as texts.
class JsonWriter {
public:
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }

    // Starts an entry of the innermost open container, so one must be open; the returned writer
    // takes the key's value on the same line.
    JsonWriter& Key(std::string_view key)
    {
        NextEntry();
        Text(key);
        m_text += ": ";
        m_afterKey = true;
        return *this;
    }

    void Number(double value)
    {
        // Throws before the value is begun but after its key is in the text; ElectricsJson lets
        // the exception pass, so no bytes are returned.
        if (!std::isfinite(value)) throw std::domain_error("A figure of the electrics is not a finite number.");
        BeginValue();
        char buffer[64];
        // With no format given, to_chars writes the shortest text that reads back as the same
        // double, so 0.1 comes out as 0.1 and 1e300 as 1e+300; 64 bytes hold any double written
        // this way.
        const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
        m_text.append(buffer, result.ptr);
    }

    void Integer(std::int64_t value)
    {
        BeginValue();
        m_text += std::to_string(value);
    }

    void Bool(bool value)
    {
        BeginValue();
        m_text += value ? "true" : "false";
    }

    void Null()
    {
        BeginValue();
        m_text += "null";
    }

    void Word(std::string_view word)
    {
        BeginValue();
        Text(word);
    }

    // The extra newline ends the last line, after the root's closing bracket.
    QByteArray Bytes() const { return QByteArray::fromStdString(m_text + '\n'); }

private:
    // The words are machine names: letters, digits and spaces; nothing to escape.
    void Text(std::string_view text)
    {
        m_text += '"';
        m_text += text;
        m_text += '"';
    }

    void Open(char bracket)
    {
        BeginValue();
        m_text += bracket;
        m_empty.push_back(true);
    }

    void Close(char bracket)
    {
        // Popped before NewLine, so the closing bracket is indented to the enclosing level.
        const bool empty = m_empty.back();
        m_empty.pop_back();
        // A container that got nothing is written as {} or [] with no line break between its
        // brackets.
        if (!empty) NewLine();
        m_text += bracket;
    }

    // A value after its key stays on the key's line; one in an array
    // starts a line of its own.
    void BeginValue()
    {
        // At top level, with nothing open, a value neither starts a line nor takes a comma.
        if (m_afterKey) m_afterKey = false;
        else if (!m_empty.empty()) NextEntry();
    }

    // A comma goes before every entry but the first of its container. Example: BeginObject,
    // Key("a").Integer(1), Key("b").BeginArray(), EndArray(), EndObject gives {, then "a": 1, and
    // "b": [] on lines indented by two spaces, then } alone on the last line.
    void NextEntry()
    {
        if (!m_empty.back()) m_text += ',';
        m_empty.back() = false;
        NewLine();
    }

    void NewLine()
    {
        m_text += '\n';
        // Two spaces per container still open: entries of the root object get two, those of an
        // object inside it four.
        m_text.append(2 * m_empty.size(), ' ');
    }

    std::string m_text;
    // Used as a stack; back() is the innermost container, and Key and NextEntry need it non-empty.
    std::vector<bool> m_empty; // per open object or array: nothing in it yet
    bool m_afterKey = false;
};

// Any kind but FlatTape is written as roundWire, just as AmplifierWord writes any kind but
// VoltageDrive as currentDrive.
std::string_view ConductorWord(ConductorKind kind)
{
    return kind == ConductorKind::FlatTape ? "flatTape" : "roundWire";
}

std::string_view AmplifierWord(AmplifierKind kind)
{
    return kind == AmplifierKind::VoltageDrive ? "voltageDrive" : "currentDrive";
}

std::string_view NoteWord(InductanceNote note)
{
    switch (note) {
    case InductanceNote::None: break;
    case InductanceNote::ZeroLengthSegment: return "zeroLengthSegment";
    case InductanceNote::CrossingSegments: return "crossingSegments";
    case InductanceNote::OpenLoop: return "openLoop";
    case InductanceNote::TooThinForSegment: return "tooThinForSegment";
    }
    // Reached for None and for any value the switch does not list, both written as none; LimitWord
    // does the same.
    return "none";
}

std::string_view LimitWord(FailingLimit limit)
{
    switch (limit) {
    case FailingLimit::None: break;
    case FailingLimit::AmplifierCurrent: return "amplifierCurrent";
    case FailingLimit::AmplifierVoltage: return "amplifierVoltage";
    case FailingLimit::ResponseBelow: return "responseBelow";
    case FailingLimit::ResponseAbove: return "responseAbove";
    }
    return "none";
}

void NumberField(JsonWriter& json, std::string_view key, double value)
{
    json.Key(key).Number(value);
}

// The loop's inputs as the design file names them.
void WriteDrive(JsonWriter& json, const LoopDrive& drive)
{
    // The tape width and thickness are written whatever the conductor's kind, as are the
    // amplifier's current and voltage whatever its kind.
    json.Key("drive").BeginObject();
    json.Key("conductor").BeginObject();
    json.Key("kind").Word(ConductorWord(drive.Wire.Kind));
    NumberField(json, "crossSectionMm2", drive.Wire.CrossSectionMm2);
    NumberField(json, "tapeWidthMm", drive.Wire.TapeWidthMm);
    NumberField(json, "tapeThicknessMm", drive.Wire.TapeThicknessMm);
    json.EndObject();
    json.Key("feed").BeginObject();
    NumberField(json, "lengthM", drive.Feed.LengthM);
    NumberField(json, "crossSectionMm2", drive.Feed.CrossSectionMm2);
    json.EndObject();
    NumberField(json, "temperatureC", drive.TemperatureC);
    json.Key("metalLoss").BeginObject();
    NumberField(json, "at100HzDb", drive.Loss.At100HzDb);
    NumberField(json, "at1kHzDb", drive.Loss.At1kHzDb);
    NumberField(json, "at5kHzDb", drive.Loss.At5kHzDb);
    json.EndObject();
    json.Key("amplifier").BeginObject();
    json.Key("kind").Word(AmplifierWord(drive.Channel.Kind));
    NumberField(json, "currentA", drive.Channel.CurrentA);
    NumberField(json, "voltageV", drive.Channel.VoltageV);
    json.EndObject();
    json.EndObject();
}

void WriteCircuit(JsonWriter& json, const LoopFigures& loop)
{
    NumberField(json, "conductorLengthM", loop.Circuit.ConductorLengthM);
    NumberField(json, "feedLengthM", loop.Circuit.FeedLengthM);
    NumberField(json, "dcResistanceOhm", loop.Circuit.DcResistanceOhm);
    NumberField(json, "inductanceH", loop.Circuit.InductanceH);
    json.Key("inductanceNote").Word(NoteWord(loop.Circuit.Note));
    NumberField(json, "cornerFrequencyHz", loop.CornerFrequencyHz);
}

void WriteTable(JsonWriter& json, const std::vector<FrequencyFigures>& table)
{
    // One object per row, in the table's order; an empty table gives "frequencies": [].
    json.Key("frequencies").BeginArray();
    for (const FrequencyFigures& row : table) {
        json.BeginObject();
        NumberField(json, "frequencyHz", row.FrequencyHz);
        NumberField(json, "resistanceOhm", row.ResistanceOhm);
        NumberField(json, "impedanceOhm", row.ImpedanceOhm);
        NumberField(json, "metalLossDb", row.MetalLossDb);
        NumberField(json, "currentA", row.CurrentA);
        NumberField(json, "voltageV", row.VoltageV);
        NumberField(json, "headroomDb", row.HeadroomDb);
        NumberField(json, "responseDb", row.ResponseDb);
        json.EndObject();
    }
    json.EndArray();
}

// The verdict, or null with the reason there is none.
void WriteVerdict(JsonWriter& json, const LoopFigures& loop, bool hasField)
{
    json.Key("verdict");
    // The note key follows in every case: noField when no field was computed, noCurrent when there
    // is a field but the loop has no verdict, and null after a verdict object.
    if (!hasField || !loop.Verdict) {
        json.Null();
        json.Key("note").Word(hasField ? "noCurrent" : "noField");
        return;
    }
    const DriveVerdict& verdict = *loop.Verdict;
    json.BeginObject();
    json.Key("meets").Bool(verdict.Meets);
    json.Key("failingLimit").Word(LimitWord(verdict.Limit));
    json.Key("frequencyHz");
    // The frequency belongs to a failing limit; with none it is null rather than whatever
    // FrequencyHz holds.
    if (verdict.Limit == FailingLimit::None) json.Null();
    else json.Number(verdict.FrequencyHz);
    json.EndObject();
    json.Key("note").Null();
}

void WriteCurve(JsonWriter& json, const std::vector<ResponsePoint>& curve)
{
    json.Key("responseCurve").BeginArray();
    for (const ResponsePoint& point : curve) {
        json.BeginObject();
        NumberField(json, "frequencyHz", point.FrequencyHz);
        NumberField(json, "responseDb", point.ResponseDb);
        NumberField(json, "voltageNeededV", point.VoltageNeededV);
        NumberField(json, "voltageLimitV", point.VoltageLimitV);
        json.EndObject();
    }
    json.EndArray();
}

void WriteLoop(JsonWriter& json, const CalcSettings& settings, const ElectricsFigures& figures,
               const ResponseCurves& curves, std::size_t index)
{
    // index must be within settings.Loops, figures.Loops, settings.Electrics.Loops and curves
    // alike.
    const LoopSettings& model = settings.Loops[index];
    const LoopFigures& loop = figures.Loops[index];
    json.BeginObject();
    // Loops are numbered from 1 in the file: index 0 is loop 1.
    json.Key("loop").Integer(static_cast<std::int64_t>(index) + 1);
    json.Key("windings").Integer(model.Windings);
    NumberField(json, "modelCurrentA", model.Current);
    NumberField(json, "measureHeightM", model.MeasureHeight);
    WriteDrive(json, settings.Electrics.Loops[index]);
    WriteCircuit(json, loop);
    NumberField(json, "designCurrentA", loop.DesignCurrentA);
    NumberField(json, "geometricMeanCurrentA", loop.GeometricMeanCurrentA);
    NumberField(json, "peakCurrentA", loop.PeakCurrentA);
    NumberField(json, "peakVoltageV", loop.PeakVoltageV);
    NumberField(json, "apparentPowerVA", loop.ApparentPowerVA);
    WriteTable(json, loop.Table);
    WriteVerdict(json, loop, figures.HasField);
    WriteCurve(json, curves[index]);
    json.EndObject();
}

// Both rules for the design current, as factors on the model's currents.
void WriteRules(JsonWriter& json, const ElectricsFigures& figures)
{
    // The rule named is always bestCurrent; the geometric-mean figures go beside it under their
    // own key.
    json.Key("designCurrentRule").Word("bestCurrent");
    json.Key("bestCurrent").BeginObject();
    NumberField(json, "currentScale", figures.BestScale);
    NumberField(json, "shareWithin3dB", figures.BestShare);
    NumberField(json, "shareWithin3dBStanding", figures.BestShareStanding);
    json.EndObject();
    json.Key("geometricMean").BeginObject();
    NumberField(json, "currentScale", figures.GeometricMeanScale);
    NumberField(json, "shareWithin3dB", figures.GeometricMeanShare);
    json.EndObject();
}

void WriteCoupling(JsonWriter& json, const ElectricsFigures& figures, int loopCount)
{
    json.Key("mutualInductanceH");
    // Mutual inductance and coupling factor are written only for two loops; with one they are
    // null, not zero.
    if (loopCount == 2) json.Number(figures.MutualInductanceH);
    else json.Null();
    json.Key("couplingFactor");
    if (loopCount == 2) json.Number(figures.CouplingFactor);
    else json.Null();
}

} // namespace

QByteArray ElectricsJson(const CalcSettings& settings, const ElectricsFigures& figures, const ResponseCurves& curves)
{
    // Any LoopCount but 2, including 0 or 3, is written as one loop, so loop index 0 must exist in
    // every input even then.
    const int loopCount = figures.LoopCount == 2 ? 2 : 1;
    JsonWriter json;
    json.BeginObject();
    json.Key("format").Word(ElectricsFormatName);
    json.Key("version").Integer(ElectricsFormatVersion);
    NumberField(json, "levelMaPerM", settings.Electrics.LevelMaPerM);
    NumberField(json, "standingHeightM", settings.Electrics.StandingHeightM);
    NumberField(json, "toleranceDb", ToleranceDb);
    NumberField(json, "bandLowHz", ResponseLowHz);
    NumberField(json, "bandHighHz", ResponseHighHz);
    json.Key("hasField").Bool(figures.HasField);
    // Mirrors hasField: null when there is a field, noField when there is none.
    json.Key("note");
    if (figures.HasField) json.Null();
    else json.Word("noField");
    WriteRules(json, figures);
    json.Key("loopCount").Integer(loopCount);
    WriteCoupling(json, figures, loopCount);
    json.Key("loops").BeginArray();
    for (std::size_t index = 0; index < static_cast<std::size_t>(loopCount); ++index)
        WriteLoop(json, settings, figures, curves, index);
    json.EndArray();
    json.EndObject();
    return json.Bytes();
}

} // namespace ferrano
