// The electrics' words: each verdict and note says what the figures say,
// numbers come in their precision and the user's decimal separator, and a
// pattern of a language file that does not fit is named by its key.

#include "map/ElectricsWording.h"

#include "ElectricsFixture.h"
#include "lang/FailureMessage.h"
#include "lang/Pattern.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace ferrano {
namespace {

using namespace testing_electrics;
using ::testing::HasSubstr;

// Point takes NumberLocale's defaults. Comma's "," is the decimal separator, as "1,23" and "3,13"
// below show.
const NumberLocale Point{};
const NumberLocale Comma{",", "."};

// One verdict, the channel's amplifier kind, and the exact English sentence and Meets flag
// expected for them.
struct VerdictCase {
    const char* Name;
    DriveVerdict Verdict;
    AmplifierKind Channel;
    const char* Expected;
    bool Meets;
};

class VerdictWording : public testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictWording, SaysWhichLimitFailsFirstAndWhere)
{
    const VerdictCase& row = GetParam();
    // Loop 2 and 400 mA/m go into every sentence as "Loop 2" and "at 400 mA/m". The amplifier kind
    // picks "compliance voltage" for a current drive and "rated voltage" for a voltage drive.
    const VerdictWords words = VerdictText(2, row.Verdict, row.Channel, 400.0, Shipped("English.lng").Electrics, Point);
    EXPECT_EQ(words.Text, row.Expected);
    EXPECT_EQ(words.Meets, row.Meets);
}

// The fourth DriveVerdict field is set only in the Everywhere cases. It turns "runs out at" or
// "falls short from" into "falls short at every frequency from 100 Hz to 5 kHz".
INSTANTIATE_TEST_SUITE_P(
    Electrics, VerdictWording,
    testing::Values(
        VerdictCase{"Meets",
                    {true, FailingLimit::None, 0.0},
                    AmplifierKind::CurrentDrive,
                    "Loop 2 meets \u00b13\u00a0dB from 100\u00a0Hz to 5\u00a0kHz at 400\u00a0mA/m.",
                    true},
        VerdictCase{
            "ComplianceVoltage",
            {false, FailingLimit::AmplifierVoltage, 3150.0},
            AmplifierKind::CurrentDrive,
            "Loop 2 does not meet \u00b13\u00a0dB at 400\u00a0mA/m: the amplifier's compliance voltage runs out at "
            "3150\u00a0Hz.",
            false},
        // A voltage drive has a rated voltage, not a compliance voltage.
        VerdictCase{"RatedVoltage",
                    {false, FailingLimit::AmplifierVoltage, 2000.0},
                    AmplifierKind::VoltageDrive,
                    "Loop 2 does not meet \u00b13\u00a0dB at 400\u00a0mA/m: the amplifier's rated voltage runs out at "
                    "2000\u00a0Hz.",
                    false},
        VerdictCase{
            "RatedCurrent",
            {false, FailingLimit::AmplifierCurrent, 100.0},
            AmplifierKind::VoltageDrive,
            "Loop 2 does not meet \u00b13\u00a0dB at 400\u00a0mA/m: the amplifier's rated current falls short from "
            "100\u00a0Hz.",
            false},
        // Short at every frequency: no "from" a frequency that is only
        // where the band begins.
        VerdictCase{"RatedCurrentEverywhere",
                    {false, FailingLimit::AmplifierCurrent, 100.0, true},
                    AmplifierKind::CurrentDrive,
                    "Loop 2 does not meet \u00b13\u00a0dB at 400\u00a0mA/m: the amplifier's rated current falls "
                    "short at every frequency from 100\u00a0Hz to 5\u00a0kHz.",
                    false},
        VerdictCase{"ComplianceVoltageEverywhere",
                    {false, FailingLimit::AmplifierVoltage, 100.0, true},
                    AmplifierKind::CurrentDrive,
                    "Loop 2 does not meet \u00b13\u00a0dB at 400\u00a0mA/m: the amplifier's compliance voltage "
                    "falls short at every frequency from 100\u00a0Hz to 5\u00a0kHz.",
                    false},
        VerdictCase{"RatedVoltageEverywhere",
                    {false, FailingLimit::AmplifierVoltage, 100.0, true},
                    AmplifierKind::VoltageDrive,
                    "Loop 2 does not meet \u00b13\u00a0dB at 400\u00a0mA/m: the amplifier's rated voltage falls "
                    "short at every frequency from 100\u00a0Hz to 5\u00a0kHz.",
                    false},
        // The frequency is shown whole, whatever the computation's noise.
        VerdictCase{
            "FieldFalls",
            {false, FailingLimit::ResponseBelow, 4999.9999999},
            AmplifierKind::VoltageDrive,
            "Loop 2 does not meet \u00b13\u00a0dB at 400\u00a0mA/m: the field falls more than 3\u00a0dB below its "
            "1\u00a0kHz "
            "value at 5000\u00a0Hz.",
            false},
        VerdictCase{
            "FieldRises",
            {false, FailingLimit::ResponseAbove, 100.0},
            AmplifierKind::CurrentDrive,
            "Loop 2 does not meet \u00b13\u00a0dB at 400\u00a0mA/m: the field rises more than 3\u00a0dB above its "
            "1\u00a0kHz value "
            "at 100\u00a0Hz.",
            false},
        // A failure without a named limit still never reads as a pass.
        VerdictCase{"NoLimitNamed",
                    {false, FailingLimit::None, 0.0},
                    AmplifierKind::CurrentDrive,
                    "Loop 2 does not meet \u00b13\u00a0dB from 100\u00a0Hz to 5\u00a0kHz at 400\u00a0mA/m.",
                    false}),
    [](const testing::TestParamInfo<VerdictCase>& info) { return std::string(info.param.Name); });

// What stands instead of a figure or a verdict, and what a loop's table
// holds, for the cases that take something away.
TEST(ElectricsWording, NotesReplaceWhatIsMissing)
{
    const ElectricsTexts texts = Shipped("English.lng").Electrics;
    // Each case gives the notes in order, the number of verdicts, each loop table's column count,
    // and the design current strings per loop.
    struct Case {
        const char* Name;
        ElectricsFigures Figures;
        std::vector<std::string> Notes;
        std::size_t Verdicts;
        std::vector<std::size_t> TableColumns; // per loop
        std::vector<std::string> DesignCurrents;
    };
    // Without a field the notes hold only NoField, there are no verdicts and no design current
    // row, and both tables keep 3 columns of circuit figures.
    ElectricsFigures noField = HandMadeFigures(2);
    noField.HasField = false;
    // Clearing loop 2's verdict leaves one verdict and a note for loop 2. Its table drops to 3
    // columns, and its design current shows as an en dash.
    ElectricsFigures loop2Idle = HandMadeFigures(2);
    loop2Idle.Loops[1].Verdict.reset();
    // Both loops carry a note at once, to check that notes come in loop order, loop 1 first, each
    // with its own wording.
    ElectricsFigures crossing = HandMadeFigures(2);
    crossing.Loops[1].Circuit.Note = InductanceNote::CrossingSegments;
    crossing.Loops[0].Circuit.Note = InductanceNote::OpenLoop;
    ElectricsFigures thin = HandMadeFigures(1);
    thin.Loops[0].Circuit.Note = InductanceNote::TooThinForSegment;
    ElectricsFigures zero = HandMadeFigures(1);
    zero.Loops[0].Circuit.Note = InductanceNote::ZeroLengthSegment;
    // With drive figures a loop's table has 7 columns, without them 3. Design currents of 3.1 and
    // 2.05 A show with two decimals: "3.10" and "2.05".
    const std::vector<Case> cases{
        {"no field: no verdict and no drive figures, the circuit's stay", noField, {texts.NoField}, 0, {3, 3}, {}},
        {"a loop without current",
         loop2Idle,
         {"Loop 2 carries no current: it has no design current and no verdict."},
         1,
         {7, 3},
         {"3.10", "\u2013"}},
        {"inductance notes of both loops",
         crossing,
         {"Loop 1 is open (its last point is not its first); the inductance is that of the open chain.",
          "Loop 2 crosses itself; its inductance is an estimate."},
         2,
         {7, 7},
         {"3.10", "2.05"}},
        {"a segment too short for the wire",
         thin,
         {"Loop 1 has a segment no longer than the wire is thick; it is left out of the inductance."},
         1,
         {7},
         {"3.10"}},
        {"a segment of zero length",
         zero,
         {"Loop 1 has a segment of zero length; it counts for nothing in the inductance."},
         1,
         {7},
         {"3.10"}},
    };
    // The two-loop model goes with two-loop figures. The one-loop model would hide loop 2
    // altogether, as the next test shows.
    const CalcSettings two = TwoLoopModel(), one = OneLoopModel();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Name);
        const ElectricsWords words = WordElectrics(row.Figures.LoopCount > 1 ? two : one, row.Figures, texts, Point);
        EXPECT_EQ(words.Notes, row.Notes);
        EXPECT_EQ(words.Verdicts.size(), row.Verdicts);
        ASSERT_EQ(words.FrequencyTables.size(), row.TableColumns.size());
        for (std::size_t loop = 0; loop < row.TableColumns.size(); ++loop) {
            EXPECT_EQ(words.FrequencyTables[loop].ColumnHeads.size(), row.TableColumns[loop]);
            for (const auto& cells : words.FrequencyTables[loop].Rows) EXPECT_EQ(cells.size(), row.TableColumns[loop]);
        }
        std::vector<std::string> designCurrents;
        // The design current row is found by its label. If that row is absent the vector stays
        // empty, which is what the no-field case expects.
        for (const WordedRow& figure : words.Figures)
            if (figure.Label == texts.DesignCurrent) designCurrents = figure.Values;
        EXPECT_EQ(designCurrents, row.DesignCurrents);
        // Without field the inductance and resistance are still there.
        EXPECT_GE(words.Figures.size(), 5u);
    }
}

TEST(ElectricsWording, OneColumnPerActiveLoop)
{
    // The model's second loop is off: its figures, if any, are not shown.
    const CalcSettings settings = OneLoopModel();
    // The figures hold two loops but the settings have TwoLoops off. Loop 2 must therefore be
    // dropped from the heads, every row, the tables and the verdicts.
    const ElectricsWords words = WordElectrics(settings, HandMadeFigures(2), Shipped("English.lng").Electrics, Point);
    EXPECT_EQ(words.LoopHeads, std::vector<std::string>{"Loop 1"});
    for (const WordedRow& row : words.Figures) EXPECT_EQ(row.Values.size(), 1u) << row.Label;
    EXPECT_EQ(words.FrequencyTables.size(), 1u);
    EXPECT_EQ(words.Verdicts.size(), 1u);
}

TEST(ElectricsWording, GermanFiguresInTheirPrecisionWithADecimalComma)
{
    const LanguageTexts german = Shipped("Deutsch.lng");
    const CalcSettings settings = TwoLoopModel();
    const ElectricsWords words = WordElectrics(settings, HandMadeFigures(2), german.Electrics, Comma);
    const auto row = [&](const std::string& label) {
        for (const WordedRow& figure : words.Figures)
            if (figure.Label == label) return figure.Values;
        for (const WordedRow& input : words.Inputs)
            if (input.Label == label) return input.Values;
        return std::vector<std::string>{};
    };
    using Values = std::vector<std::string>;
    // Each figure keeps its own precision: 1.234 Ω → "1,23", 45.4 µH → "45", 4326.2 Hz → "4326",
    // 44 m → "44,0", 2.9 A → "2,90". Every decimal point becomes the comma.
    EXPECT_EQ(row(german.Electrics.Resistance), (Values{"1,23", "1,23"}));
    EXPECT_EQ(row(german.Electrics.Inductance), (Values{"45", "45"}));
    EXPECT_EQ(row(german.Electrics.CornerFrequency), (Values{"4326", "4326"}));
    EXPECT_EQ(row(german.Electrics.ConductorLength), (Values{"44,0", "44,0"}));
    EXPECT_EQ(row(german.Electrics.DesignCurrent), (Values{"3,10", "2,05"}));
    EXPECT_EQ(row(german.Electrics.MeanCurrent), (Values{"2,90", "2,90"}));
    // Loop 1 keeps the default round wire; loop 2 is set to flat tape by TwoLoopModel.
    EXPECT_EQ(row(german.Electrics.Conductor),
              (Values{"Runddraht, 1,5\u00a0mm\u00b2", "Flachband, 18\u00a0\u00d7\u00a00,1\u00a0mm"}));
    // Loop 1 is a current drive with the 8 V channel voltage set by OneLoopModel; loop 2 is set to
    // a voltage drive.
    EXPECT_EQ(row(german.Electrics.Amplifier), (Values{"Stromquelle: 10\u00a0A, max. Ausgangsspannung 8\u00a0V",
                                                       "Spannungsquelle: 24\u00a0V, max. 10\u00a0A"}));
    // 5 kHz: |Z| = hypot(1.234, 1.426) = 1.886 ohm, 2 dB of metal loss
    // (3.1 A x 1.259), 7.357 V, headroom 20 lg(8 / 7.357) = +0.73 dB.
    const std::vector<std::string>& at5kHz = words.FrequencyTables[0].Rows.back();
    // The columns are frequency, |Z|, metal loss, current, voltage, headroom and response. The
    // response reads "0,0" because positive headroom leaves ResponseDb at 0 in the fixture.
    EXPECT_EQ(at5kHz, (Values{"5000", "1,89", "2,0", "3,90", "7,36", "+0,7", "0,0"}));
    const std::vector<std::string>& at100Hz = words.FrequencyTables[0].Rows.front();
    // At 100 Hz the reactance 2π·100·45.4e-6 ≈ 0.029 Ω hardly adds to 1.234 Ω: hypot ≈ 1.2343,
    // shown as "1,23".
    EXPECT_EQ(at100Hz[1], "1,23");
    // The shares 0.815, 0.774 and 0.6 show as whole percents: 82, 77 and 60. The rules come in
    // this order: best, mean, standing, peak note, mutual. −3.26e-6 H shows as "-3,26 µH" and the
    // coupling −0.0718 as "-0,072".
    const std::string bestRule = "Auslegungsstrom nach der Regel des besten Stroms: 82\u00a0% des H\u00f6rbereichs "
                                 "innerhalb \u00b13\u00a0dB von 400\u00a0mA/m in Messh\u00f6he.";
    const std::string meanRule = "Nach der Regel des geometrischen Mittels (wie im Bericht, auf 400\u00a0mA/m "
                                 "skaliert): 77\u00a0% des H\u00f6rbereichs innerhalb \u00b13\u00a0dB.";
    const std::string standingRule = "Beim Auslegungsstrom und einer H\u00f6rh\u00f6he im Stehen von 1,7\u00a0m: "
                                     "60\u00a0% des H\u00f6rbereichs innerhalb \u00b13\u00a0dB.";
    const std::string mutual = "Gegeninduktivit\u00e4t der beiden Schleifen: -3,26\u00a0\u00b5H; Kopplungsfaktor "
                               "-0,072. |Z| und Spannung jeder Schleife enthalten, was die andere Schleife in ihr "
                               "induziert.";
    EXPECT_EQ(words.Rules, (Values{bestRule, meanRule, standingRule, german.Electrics.PeakNote, mutual}));
}

TEST(ElectricsWording, NumbersKeepTheirPrecisionAndNeverShowNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        std::string Shown, Expected;
    };
    // SignificantText rounds to the given significant digits but keeps whole digits past them
    // ("4568"). A carry keeps the digit count: 9.996 gives "10.0". Only a very small value gets an
    // exponent, written with three digits. NaN shows as an en dash.
    const std::vector<Case> cases{
        {SignificantText(1.23456, 3, Point), "1.23"},
        {SignificantText(0.0123456, 3, Point), "0.0123"},
        {SignificantText(123.456, 3, Point), "123"},
        {SignificantText(4567.8, 3, Point), "4568"}, // never an exponent for a plain figure
        {SignificantText(9.996, 3, Point), "10.0"},
        {SignificantText(0.0, 3, Point), "0"},
        {SignificantText(1.234e-12, 3, Comma), "1,23E-012"},
        {SignificantText(nan, 3, Point), "\u2013"},
        {FixedText(3.125, 2, Comma), "3,13"}, // half up, as every figure of the program
        {FixedText(-infinity, 2, Point), "\u2013"},
        {SignedDecibelText(2.45, Point), "+2.5"},
        {SignedDecibelText(-12.04, Point), "-12.0"},
        {SignedDecibelText(0.04, Point), "0.0"}, // no sign on what shows as zero
        {SignedDecibelText(-0.04, Point), "0.0"},
    };
    for (const Case& row : cases) EXPECT_EQ(row.Shown, row.Expected);
}

TEST(ElectricsWording, NotANumberInTheFiguresShowsAsADash)
{
    ElectricsFigures figures = HandMadeFigures(1);
    // Row 2's column 5 is the headroom, by the column order shown above. An infinite headroom must
    // show as an en dash.
    figures.Loops[0].Table[2].HeadroomDb = std::numeric_limits<double>::infinity();
    figures.BestShare = std::numeric_limits<double>::quiet_NaN();
    const ElectricsWords words = WordElectrics(OneLoopModel(), figures, Shipped("English.lng").Electrics, Point);
    EXPECT_EQ(words.FrequencyTables[0].Rows[2][5], "\u2013");
    // The rule with no share to give is left out rather than showing a NaN.
    for (const std::string& rule : words.Rules) EXPECT_THAT(rule, ::testing::Not(HasSubstr("nan")));
}

// Each pattern is replaced by "Loop %s: %g", which does not fit the arguments that key is filled
// with. WordElectrics must then throw FormatError, and FailureMessage must name the [ELECTRICS]
// section and the key.
TEST(ElectricsWording, AMisfittingPatternIsNamedByItsKey)
{
    LanguageTexts texts = Shipped("English.lng");
    texts.FileName = "/tmp/Broken.lng";
    struct Case {
        // A pointer to a member lets each pass break a different ElectricsTexts string.
        std::string ElectricsTexts::*Text;
        const char* Key;
    };
    for (const Case& row :
         {Case{&ElectricsTexts::FailCompliance, "failcompliance"}, Case{&ElectricsTexts::LoopColumn, "loopcolumn"},
          Case{&ElectricsTexts::BestRule, "bestrule"}}) {
        // A fresh copy each time, so only one pattern is broken per pass.
        LanguageTexts broken = texts;
        broken.Electrics.*row.Text = "Loop %s: %g";
        try {
            WordElectrics(OneLoopModel(), HandMadeFigures(1), broken.Electrics, Point);
            // Reaching this line means the misfitting pattern was filled without any error.
            ADD_FAILURE() << row.Key << " was filled";
        } catch (const FormatError& error) {
            EXPECT_THAT(FailureMessage(error, broken, Point), HasSubstr(std::string("[ELECTRICS] ") + row.Key));
        }
    }
}

} // namespace
} // namespace ferrano
