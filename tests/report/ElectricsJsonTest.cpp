// The electrics as JSON, from figures made by hand: every figure reaches
// its key with its full precision, and each form of the verdict reads as
// scripts expect it.

#include "report/ElectricsJson.h"

#include "support/RowName.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace ferrano::test {
namespace {

// Two loops in quadrature on top of SetDefaults. Loop 2 gets two windings, a reversed 1.5 A
// current, flat tape, a voltage-drive amplifier and its own metal losses, so its echoed drive
// differs from loop 1's, which the echo test expects as round wire and current drive.
CalcSettings TwoLoopDesign()
{
    CalcSettings settings;
    SetDefaults(settings, "13/12/26");
    settings.TwoLoops = true;
    settings.Quadrature = true;
    settings.Loops[1].Windings = 2;
    settings.Loops[1].Current = -1.5;
    settings.Electrics.Loops[1].Wire.Kind = ConductorKind::FlatTape;
    // Echoed as amplifier kind voltageDrive with currentA 4 and voltageV 48; the Loss triple below
    // comes back as the losses at 100 Hz, 1 kHz and 5 kHz.
    settings.Electrics.Loops[1].Channel = {AmplifierKind::VoltageDrive, 4.0, 48.0};
    settings.Electrics.Loops[1].Loss = {0.5, 1.0, 6.0};
    settings.Electrics.LevelMaPerM = 250.0;
    settings.Electrics.StandingHeightM = 1.75;
    return settings;
}

// Distinct values without a short decimal form, so that a figure in the
// wrong key or cut short shows.
LoopFigures Loop(double base, std::optional<DriveVerdict> verdict)
{
    // Every figure depends on base, so loop 1 (base 1) and loop 2 (base 2) give different values
    // under the same key, and a swap between loops fails.
    LoopFigures loop;
    loop.Circuit.ConductorLengthM = base + 44.1;
    loop.Circuit.FeedLengthM = base + 20.0;
    loop.Circuit.DcResistanceOhm = base / 3.0;
    loop.Circuit.InductanceH = base * 1.2345678901234568e-5;
    loop.Circuit.Note = InductanceNote::CrossingSegments;
    loop.CornerFrequencyHz = base * 1000.0 / 7.0;
    loop.DesignCurrentA = base + 0.1 + 0.2;
    loop.GeometricMeanCurrentA = base + 0.7;
    // One row per entry of TableFrequenciesHz. Frequency enters the columns, so each row differs
    // from its neighbours; the eight values fill FrequencyFigures in member order.
    for (const double frequency : TableFrequenciesHz)
        loop.Table.push_back({frequency, base + frequency / 1e4, base + frequency / 1e3, frequency / 5e3,
                              base + 1.0 / 3.0, base * frequency / 1e3, 3.0 - frequency / 1e3, -frequency / 2e3});
    loop.PeakCurrentA = base * std::sqrt(2.0);
    loop.PeakVoltageV = base * std::sqrt(8.0);
    loop.ApparentPowerVA = base * base / 9.0;
    loop.Verdict = verdict;
    return loop;
}

ElectricsFigures TwoLoopFigures()
{
    ElectricsFigures figures;
    figures.LoopCount = 2;
    figures.HasField = true;
    // Loop 1 meets its limits; loop 2 falls short on amplifier voltage at 3150 Hz.
    figures.Loops[0] = Loop(1.0, DriveVerdict{true, FailingLimit::None, 0.0});
    figures.Loops[1] = Loop(2.0, DriveVerdict{false, FailingLimit::AmplifierVoltage, 3150.0});
    // The negative mutual inductance and coupling check that the sign survives; fractions such as
    // 2/3 and 5/6 have no exact decimal form.
    figures.MutualInductanceH = -3.3e-6 / 7.0;
    figures.CouplingFactor = -0.1 / 3.0;
    figures.GeometricMeanScale = 2.0 / 3.0;
    figures.GeometricMeanShare = 0.7;
    figures.BestScale = 0.1 + 0.6;
    figures.BestShare = 0.9;
    figures.BestShareStanding = 5.0 / 6.0;
    return figures;
}

ResponseCurves Curves()
{
    ResponseCurves curves;
    // Loop 1 gets two points and loop 2 one, so a curve written under the wrong loop shows as a
    // size mismatch.
    curves[0] = {{100.0, -0.25, 1.0 / 7.0, 24.0}, {10000.0, -4.0 / 3.0, 33.3, 24.0}};
    curves[1] = {{100.0, 0.0, 2.0, 48.0}};
    return curves;
}

QJsonObject Document(const CalcSettings& settings, const ElectricsFigures& figures, const ResponseCurves& curves = {})
{
    QJsonParseError error;
    // ElectricsJson returns bytes. A parse error is recorded as a non-fatal failure with Qt's
    // message, and the object of an invalid document is empty, so later checks fail on missing
    // keys.
    const QJsonDocument document = QJsonDocument::fromJson(ElectricsJson(settings, figures, curves), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

// The value at a path of keys and array indices: "loops", 1, "drive".
QJsonValue At(const QJsonObject& document, std::initializer_list<std::variant<const char*, int>> path)
{
    // Each int step indexes an array and each string step looks up a key. A missing key gives an
    // undefined value, which ExpectBits rejects through its isDouble assertion.
    QJsonValue value = document;
    for (const auto& step : path) {
        if (std::holds_alternative<int>(step)) value = value.toArray().at(std::get<int>(step));
        else value = value.toObject().value(QString::fromLatin1(std::get<const char*>(step)));
    }
    return value;
}

void ExpectBits(const QJsonValue& value, double expected, const std::string& what)
{
    // An ASSERT here leaves only this helper, so the calling loop goes on to check the remaining
    // keys.
    ASSERT_TRUE(value.isDouble()) << what;
    // Bit patterns must match, so a last-bit difference from a shortened decimal, or 0.0 against
    // -0.0, fails. EXPECT_DOUBLE_EQ's tolerance of four units in the last place would let these
    // pass.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value.toDouble()), std::bit_cast<std::uint64_t>(expected))
        << what << ": " << value.toDouble() << " for " << expected;
}

TEST(ElectricsJson, EveryFigureUnderItsKeyAtFullPrecision)
{
    const CalcSettings settings = TwoLoopDesign();
    const ElectricsFigures figures = TwoLoopFigures();
    const ResponseCurves curves = Curves();
    const QJsonObject json = Document(settings, figures, curves);

    EXPECT_EQ(json["format"].toString(), "Ferrano electrics");
    EXPECT_EQ(json["version"].toInt(), 1);
    EXPECT_EQ(json["designCurrentRule"].toString(), "bestCurrent");
    EXPECT_TRUE(json["hasField"].toBool());
    // With a field present the design-level note is null; the VerdictOfALoop rows cover the
    // noField case.
    EXPECT_TRUE(json["note"].isNull());
    EXPECT_EQ(json["loopCount"].toInt(), 2);
    ASSERT_EQ(json["loops"].toArray().size(), 2);

    // Tolerance and band limits are checked against literals, as TwoLoopDesign does not set them;
    // the later entries come from TwoLoopFigures.
    const std::vector<std::pair<QJsonValue, double>> numbers{
        {json["levelMaPerM"], 250.0},
        {json["standingHeightM"], 1.75},
        {json["toleranceDb"], 3.0},
        {json["bandLowHz"], 100.0},
        {json["bandHighHz"], 5000.0},
        {json["mutualInductanceH"], figures.MutualInductanceH},
        {json["couplingFactor"], figures.CouplingFactor},
        {At(json, {"bestCurrent", "currentScale"}), figures.BestScale},
        {At(json, {"bestCurrent", "shareWithin3dB"}), figures.BestShare},
        {At(json, {"bestCurrent", "shareWithin3dBStanding"}), figures.BestShareStanding},
        {At(json, {"geometricMean", "currentScale"}), figures.GeometricMeanScale},
        {At(json, {"geometricMean", "shareWithin3dB"}), figures.GeometricMeanShare},
    };
    // Each failure is labelled by its index in the list.
    for (std::size_t i = 0; i < numbers.size(); ++i) ExpectBits(numbers[i].first, numbers[i].second, std::to_string(i));

    for (int index = 0; index < 2; ++index) {
        const LoopFigures& loop = figures.Loops[static_cast<std::size_t>(index)];
        // model holds the entered settings: windings, current and measuring height are echoed from
        // it, and the other per-loop numbers come from the figures.
        const LoopSettings& model = settings.Loops[static_cast<std::size_t>(index)];
        const std::string name = "loop " + std::to_string(index + 1) + " ";
        // The loop number in each object is 1-based, while the array index is 0-based.
        EXPECT_EQ(At(json, {"loops", index, "loop"}).toInt(), index + 1);
        EXPECT_EQ(At(json, {"loops", index, "windings"}).toInt(), model.Windings);
        EXPECT_EQ(At(json, {"loops", index, "inductanceNote"}).toString(), "crossingSegments");
        const std::vector<std::pair<const char*, double>> loopNumbers{
            {"modelCurrentA", model.Current},
            {"measureHeightM", model.MeasureHeight},
            {"conductorLengthM", loop.Circuit.ConductorLengthM},
            {"feedLengthM", loop.Circuit.FeedLengthM},
            {"dcResistanceOhm", loop.Circuit.DcResistanceOhm},
            {"inductanceH", loop.Circuit.InductanceH},
            {"cornerFrequencyHz", loop.CornerFrequencyHz},
            {"designCurrentA", loop.DesignCurrentA},
            {"geometricMeanCurrentA", loop.GeometricMeanCurrentA},
            {"peakCurrentA", loop.PeakCurrentA},
            {"peakVoltageV", loop.PeakVoltageV},
            {"apparentPowerVA", loop.ApparentPowerVA},
        };
        for (const auto& [key, value] : loopNumbers) ExpectBits(At(json, {"loops", index, key}), value, name + key);

        const QJsonArray table = At(json, {"loops", index, "frequencies"}).toArray();
        // The ASSERT stops before rows are indexed past the shorter of the two.
        ASSERT_EQ(table.size(), static_cast<qsizetype>(loop.Table.size()));
        for (int row = 0; row < table.size(); ++row) {
            const FrequencyFigures& figure = loop.Table[static_cast<std::size_t>(row)];
            const QJsonObject entry = table[row].toObject();
            const std::vector<std::pair<const char*, double>> columns{
                {"frequencyHz", figure.FrequencyHz},   {"resistanceOhm", figure.ResistanceOhm},
                {"impedanceOhm", figure.ImpedanceOhm}, {"metalLossDb", figure.MetalLossDb},
                {"currentA", figure.CurrentA},         {"voltageV", figure.VoltageV},
                {"headroomDb", figure.HeadroomDb},     {"responseDb", figure.ResponseDb},
            };
            for (const auto& [key, value] : columns) ExpectBits(entry[key], value, name + key);
        }

        const QJsonArray curve = At(json, {"loops", index, "responseCurve"}).toArray();
        const std::vector<ResponsePoint>& points = curves[static_cast<std::size_t>(index)];
        // Curves are passed only in this test; with the default empty curves the array has no
        // points, as OneLoopHasNoCoupling shows.
        ASSERT_EQ(curve.size(), static_cast<qsizetype>(points.size()));
        for (int i = 0; i < curve.size(); ++i) {
            const ResponsePoint& point = points[static_cast<std::size_t>(i)];
            ExpectBits(curve[i].toObject()["frequencyHz"], point.FrequencyHz, name + "curve frequency");
            ExpectBits(curve[i].toObject()["responseDb"], point.ResponseDb, name + "curve response");
            ExpectBits(curve[i].toObject()["voltageNeededV"], point.VoltageNeededV, name + "curve needed");
            ExpectBits(curve[i].toObject()["voltageLimitV"], point.VoltageLimitV, name + "curve limit");
        }
    }
}

// The inputs as the design file names them, so that a script can match them.
TEST(ElectricsJson, EchoesEachLoopsDriveAsEntered)
{
    const CalcSettings settings = TwoLoopDesign();
    const QJsonObject json = Document(settings, TwoLoopFigures());
    // Loop 2 is the one TwoLoopDesign changed. Its conductor and feed sizes and its temperature
    // are compared with the settings, since they keep whatever SetDefaults gave.
    const LoopDrive& drive = settings.Electrics.Loops[1];
    // Kinds are written as camel-case names, not as enum numbers.
    EXPECT_EQ(At(json, {"loops", 1, "drive", "conductor", "kind"}).toString(), "flatTape");
    EXPECT_EQ(At(json, {"loops", 0, "drive", "conductor", "kind"}).toString(), "roundWire");
    EXPECT_EQ(At(json, {"loops", 1, "drive", "amplifier", "kind"}).toString(), "voltageDrive");
    EXPECT_EQ(At(json, {"loops", 0, "drive", "amplifier", "kind"}).toString(), "currentDrive");
    const std::vector<std::pair<QJsonValue, double>> inputs{
        {At(json, {"loops", 1, "drive", "conductor", "crossSectionMm2"}), drive.Wire.CrossSectionMm2},
        {At(json, {"loops", 1, "drive", "conductor", "tapeWidthMm"}), drive.Wire.TapeWidthMm},
        {At(json, {"loops", 1, "drive", "conductor", "tapeThicknessMm"}), drive.Wire.TapeThicknessMm},
        {At(json, {"loops", 1, "drive", "feed", "lengthM"}), drive.Feed.LengthM},
        {At(json, {"loops", 1, "drive", "feed", "crossSectionMm2"}), drive.Feed.CrossSectionMm2},
        {At(json, {"loops", 1, "drive", "temperatureC"}), drive.TemperatureC},
        {At(json, {"loops", 1, "drive", "metalLoss", "at100HzDb"}), 0.5},
        {At(json, {"loops", 1, "drive", "metalLoss", "at1kHzDb"}), 1.0},
        {At(json, {"loops", 1, "drive", "metalLoss", "at5kHzDb"}), 6.0},
        {At(json, {"loops", 1, "drive", "amplifier", "currentA"}), 4.0},
        {At(json, {"loops", 1, "drive", "amplifier", "voltageV"}), 48.0},
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) ExpectBits(inputs[i].first, inputs[i].second, std::to_string(i));
}

struct VerdictForm {
    std::string name;
    bool hasField;
    std::optional<DriveVerdict> verdict;
    // What loop 1's object holds: "verdict" as compact JSON, and "note".
    QByteArray verdictJson;
    QJsonValue note;

    // Lets gtest print a row by its name when a check fails.
    friend std::ostream& operator<<(std::ostream& out, const VerdictForm& row) { return out << row.name; }
};

class VerdictOfALoop : public testing::TestWithParam<VerdictForm> {};

TEST_P(VerdictOfALoop, ReadsAsScriptsExpect)
{
    const VerdictForm& row = GetParam();
    // Only loop 1's verdict and the HasField flag vary; loop 2 keeps its failing verdict
    // throughout.
    ElectricsFigures figures = TwoLoopFigures();
    figures.HasField = row.hasField;
    figures.Loops[0].Verdict = row.verdict;
    const QJsonObject json = Document(TwoLoopDesign(), figures);
    const QJsonValue verdict = At(json, {"loops", 0, "verdict"});
    // A null verdict is compared as the text null. An object is serialised compactly, and
    // QJsonObject keeps its keys sorted, so the expected strings list failingLimit, frequencyHz
    // and meets in that order.
    EXPECT_EQ(verdict.isNull() ? QByteArray("null") : QJsonDocument(verdict.toObject()).toJson(QJsonDocument::Compact),
              row.verdictJson);
    EXPECT_EQ(At(json, {"loops", 0, "note"}), row.note);
    // Without field, the design as a whole says so too.
    EXPECT_EQ(json["hasField"].toBool(), row.hasField);
    // Without a field the document's note reads noField, the same word loop 1 carries in that row.
    EXPECT_EQ(json["note"], row.hasField ? QJsonValue(QJsonValue::Null) : QJsonValue("noField"));
}

// In the Meets row the verdict holds 100 Hz, yet frequencyHz is expected null, so a verdict that
// meets writes no frequency. Failing frequencies such as 3150 are written without a fraction.
INSTANTIATE_TEST_SUITE_P(
    ElectricsJson, VerdictOfALoop,
    testing::ValuesIn(std::vector<VerdictForm>{
        {"Meets", true, DriveVerdict{true, FailingLimit::None, 100.0},
         R"({"failingLimit":"none","frequencyHz":null,"meets":true})", QJsonValue::Null},
        {"AmplifierCurrentShort", true, DriveVerdict{false, FailingLimit::AmplifierCurrent, 100.0},
         R"({"failingLimit":"amplifierCurrent","frequencyHz":100,"meets":false})", QJsonValue::Null},
        {"AmplifierVoltageShort", true, DriveVerdict{false, FailingLimit::AmplifierVoltage, 3150.0},
         R"({"failingLimit":"amplifierVoltage","frequencyHz":3150,"meets":false})", QJsonValue::Null},
        {"ResponseBelow", true, DriveVerdict{false, FailingLimit::ResponseBelow, 5000.0},
         R"({"failingLimit":"responseBelow","frequencyHz":5000,"meets":false})", QJsonValue::Null},
        {"ResponseAbove", true, DriveVerdict{false, FailingLimit::ResponseAbove, 2000.0},
         R"({"failingLimit":"responseAbove","frequencyHz":2000,"meets":false})", QJsonValue::Null},
        // Loop 1 carries no current while loop 2 gives the field.
        {"LoopWithoutCurrent", true, std::nullopt, "null", "noCurrent"},
        // Without field no verdict is given, whatever the figures hold.
        {"NoField", false, DriveVerdict{true, FailingLimit::None, 0.0}, "null", "noField"},
    }),
    RowName<VerdictForm>);

TEST(ElectricsJson, OneLoopHasNoCoupling)
{
    CalcSettings settings = TwoLoopDesign();
    // The figures still fill both loops, and only LoopCount 1 limits the array, so a writer that
    // ignored the count would give two entries.
    settings.TwoLoops = false;
    ElectricsFigures figures = TwoLoopFigures();
    figures.LoopCount = 1;
    const QJsonObject json = Document(settings, figures);
    EXPECT_EQ(json["loopCount"].toInt(), 1);
    EXPECT_EQ(json["loops"].toArray().size(), 1);
    EXPECT_TRUE(json["mutualInductanceH"].isNull());
    EXPECT_TRUE(json["couplingFactor"].isNull());
    // No curves are passed here, so the response curve has no points.
    EXPECT_EQ(At(json, {"loops", 0, "responseCurve"}).toArray().size(), 0);
}

// A figure that is not a number is a fault, never "nan" in the output.
TEST(ElectricsJson, RefusesAFigureThatIsNotFinite)
{
    // Both a quiet NaN and an infinity are tried, each placed in one voltage of loop 2's table,
    // deep inside the document.
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        ElectricsFigures figures = TwoLoopFigures();
        figures.Loops[1].Table[4].VoltageV = bad;
        // The streamed value names the failing figure in the message.
        EXPECT_THROW(ElectricsJson(TwoLoopDesign(), figures, {}), std::domain_error) << bad;
    }
}

TEST(ElectricsJson, IsIndentedOneKeyALine)
{
    const QByteArray json = ElectricsJson(TwoLoopDesign(), TwoLoopFigures(), Curves());
    // Two spaces per level and a space after each colon; the header keys come first, in this
    // order.
    EXPECT_TRUE(json.startsWith("{\n  \"format\": \"Ferrano electrics\",\n  \"version\": 1,\n"))
        << json.left(80).data();
    // Loop 1's inductance, 1 × 1.2345678901234568e-5, sits six spaces deep (document, loops array,
    // loop object), with the exponent written as e-05.
    EXPECT_TRUE(json.contains("\n      \"inductanceH\": 1.2345678901234568e-05,\n")) << json.toStdString();
    // The document ends with its closing brace and a newline.
    EXPECT_TRUE(json.endsWith("\n}\n"));
}

} // namespace
} // namespace ferrano::test
