/*
 * Tests how a design is turned into JSON bytes by WriteDesign and back into settings by
 * ReadDesign, which returns either the settings or a DesignError with a kind, key, byte position,
 * value and allowed range. Most refusal tests start from a readable document and change one member
 * of its JSON through nested helpers (Changed, LoopChanged, PointChanged, DriveChanged,
 * PlanChanged), so each row differs from a good file in exactly one place. Parameterised suites
 * check the error each refusal yields, the full text DesignErrorMessage makes of it, and that a
 * decimal in the file opens exactly when a field would take it. Further tests pin which format
 * version is written (1 for default electrics, 2 for any other drive, 3 with a floor plan), how a
 * plan's path is stored relative to the design's folder, and how SaveDesign and LoadDesign behave
 * with real files.
 */
#include "design/DesignFile.h"
#include "design/DesignMessages.h"

#include "core/FieldChecks.h"
#include "core/FloatError.h"
#include "lang/LanguageFile.h"
#include "support/FileSizeLimit.h"
#include "support/RowName.h"
#include "support/SaveFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#if defined(__unix__)
#include <sys/stat.h>
#endif

namespace ferrano {
namespace {

using Kind = DesignError::Kind;

// Every field distinct from its default, the doubles at the edges of what
// text can lose: signed zero, denormals, the extremes, values with no short
// decimal form. Loop 2 differs from loop 1 in every field and is kept while
// two loops are off.
CalcSettings EdgeDesign()
{
    CalcSettings settings;
    // Defaults first, so that the members not set below (Electrics and Plan) keep their default
    // values; because of this, WriteDesign still writes the edge design as version 1, which
    // IsReadableJsonWithItsFormatAndVersion checks.
    SetDefaults(settings, "12/12/26");
    settings.TwoLoops = false;
    settings.Quadrature = true;
    settings.FieldIntensityInMaPerM = false;
    settings.ShowNegativeValues = true;
    // A multibyte UTF-8 character and embedded double quotes, which JSON must escape and give back
    // unchanged.
    settings.Date = "31 december 2026 \xE2\x80\x94 \"evening\"";
    // A newline and a backslash as well as non-ASCII text, each needing an escape in JSON.
    settings.ReservedFor = "Kerk St. J\xC3\xB3zef, zaal\n2\\3";
    // Minus zero equals 0 under ==, so only the bitwise comparison in ExpectIdentical shows
    // whether its sign survived the file.
    settings.StartX = -0.0;
    // The smallest positive subnormal double, whose shortest decimal text is far from its exact
    // value.
    settings.StartY = std::numeric_limits<double>::denorm_min();
    // Written as "1e+308", as the format test expects; it lies inside the fields' range, unlike
    // the largest double.
    settings.FinalX = 1e308;
    // The negative end of the range a decimal field accepts; anything further out is refused on
    // reading.
    settings.FinalY = -LargestDecimalFieldValue;
    // 2 and 40 are the two ends of the whole-number range that results counts must keep, as the
    // ResultsBelowTwo and ResultsAboveForty rows show.
    settings.ResultsX = 2;
    settings.ResultsY = 40;
    // 0.1 + 0.2 is 0.30000000000000004: it needs all 17 digits to read back as the same double.
    settings.MeasurePointX = 0.1 + 0.2;
    settings.MeasurePointY = 1.0 / 3.0;
    LoopSettings& first = settings.Loops[0];
    first.Current = -2.5e-7;
    // The smallest normal double, just above the subnormals that StartY tests.
    first.MeasureHeight = std::numeric_limits<double>::min();
    // The top of the windings range, 1 to 2147483647; one more (2147483648) is refused as
    // WindingsBeyondInt32.
    first.Windings = std::numeric_limits<std::int32_t>::max();
    // Forty points is the highest count allowed; the loop below fills however many entries
    // StoreAngularPointCount leaves in AngularPoints.
    StoreAngularPointCount(first, 40);
    for (std::size_t i = 0; i < first.AngularPoints.size(); ++i)
        first.AngularPoints[i] = {static_cast<double>(i) / 7.0, -static_cast<double>(i) * 1e-310};
    LoopSettings& second = settings.Loops[1];
    second.Current = 123456789.123456789;
    second.MeasureHeight = -0.0;
    second.Windings = 3;
    StoreAngularPointCount(second, 2);
    // 9007199254740993.0 is 2^53 + 1, which no double holds; the literal rounds to 2^53. 4.9e-324
    // rounds to the smallest subnormal.
    second.AngularPoints = {{1.5, -2.25}, {9007199254740993.0, 4.9e-324}, {-0.0, 0.0}};
    return settings;
}

// Bit for bit: operator== would take -0 for 0.
void ExpectIdentical(double read, double written, const std::string& what)
{
    // std::bit_cast compares the 64-bit patterns, so -0 and 0 differ here, and a failure prints
    // which member it was.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(written)) << what << ": " << read;
}

// operator== first, then every double bit for bit, because == alone would pass a file that lost
// the sign of a zero.
void ExpectIdentical(const CalcSettings& read, const CalcSettings& written)
{
    EXPECT_EQ(read, written);
    // Member pointers paired with their names, so one loop checks each top-level double and a
    // failure names the member.
    const std::pair<double CalcSettings::*, const char*> values[] = {
        {&CalcSettings::StartX, "StartX"},
        {&CalcSettings::StartY, "StartY"},
        {&CalcSettings::FinalX, "FinalX"},
        {&CalcSettings::FinalY, "FinalY"},
        {&CalcSettings::MeasurePointX, "MeasurePointX"},
        {&CalcSettings::MeasurePointY, "MeasurePointY"}};
    for (const auto& [value, name] : values) ExpectIdentical(read.*value, written.*value, name);
    // Both loops are checked even when TwoLoops is false, since loop 2 is kept and written in that
    // case too.
    for (std::size_t loop = 0; loop < 2; ++loop) {
        const LoopSettings& in = read.Loops[loop];
        const LoopSettings& out = written.Loops[loop];
        ExpectIdentical(in.Current, out.Current, "Current");
        ExpectIdentical(in.MeasureHeight, out.MeasureHeight, "MeasureHeight");
        // ASSERT returns from this helper on a size mismatch, so the index loop below never reads
        // past the shorter vector.
        ASSERT_EQ(in.AngularPoints.size(), out.AngularPoints.size());
        for (std::size_t i = 0; i < in.AngularPoints.size(); ++i) {
            ExpectIdentical(in.AngularPoints[i].X, out.AngularPoints[i].X, "X");
            ExpectIdentical(in.AngularPoints[i].Y, out.AngularPoints[i].Y, "Y");
        }
    }
}

TEST(DesignFile, EveryFieldReadsBackBitForBit)
{
    const CalcSettings written = EdgeDesign();
    const DesignReadResult read = ReadDesign(WriteDesign(written));
    // On failure, prints the error kind as a number and the key it names.
    ASSERT_TRUE(read.Settings) << static_cast<int>(read.Error.Type) << " " << read.Error.Key;
    ExpectIdentical(*read.Settings, written);

    // Round trip again with the flag on, so both states of TwoLoops are covered with the same
    // values.
    CalcSettings twoLoops = written;
    twoLoops.TwoLoops = true;
    const DesignReadResult both = ReadDesign(WriteDesign(twoLoops));
    ASSERT_TRUE(both.Settings);
    ExpectIdentical(*both.Settings, twoLoops);
}

TEST(DesignFile, IsReadableJsonWithItsFormatAndVersion)
{
    // Parsed as plain JSON, independent of ReadDesign, to show what a person opening the file
    // would see.
    const QJsonDocument document = QJsonDocument::fromJson(WriteDesign(EdgeDesign()));
    ASSERT_TRUE(document.isObject());
    const QJsonObject design = document.object();
    EXPECT_EQ(design["format"].toString(), "Ferrano design");
    EXPECT_EQ(design["version"].toInt(), 1);
    // Locale-independent shortest forms, and counts as plain numbers.
    EXPECT_EQ(design["startX"].toString(), "-0");
    EXPECT_EQ(design["finalX"].toString(), "1e+308");
    EXPECT_EQ(design["measurePointX"].toString(), "0.30000000000000004");
    // Counts, unlike decimals, are JSON numbers, so toInt reads them.
    EXPECT_EQ(design["resultsY"].toInt(), 40);
    // The first angular point of loop 2 in EdgeDesign is {1.5, -2.25}.
    EXPECT_EQ(design["loops"].toArray()[1].toObject()["angularPoints"].toArray()[0].toObject()["y"].toString(),
              "-2.25");
}

// What a person may type into the file by hand: plain JSON numbers, and
// keys this version does not know, which it leaves alone.
TEST(DesignFile, AcceptsPlainNumbersAndUnknownKeys)
{
    QJsonObject design = QJsonDocument::fromJson(WriteDesign(EdgeDesign())).object();
    // A JSON number in place of the string that WriteDesign writes for a decimal.
    design["startY"] = 2.5;
    // A key that no version uses; reading must neither fail nor object to it.
    design["comment"] = "hall 2";
    const DesignReadResult read = ReadDesign(QJsonDocument(design).toJson());
    ASSERT_TRUE(read.Settings);
    // 2.5 is exact in binary, so == is enough here.
    EXPECT_EQ(read.Settings->StartY, 2.5);
}

// ---- Refusals ----------------------------------------------------------------

QByteArray Good()
{
    CalcSettings settings;
    SetDefaults(settings, "12/12/26");
    return WriteDesign(settings);
}

// A document with one change made to its JSON.
QByteArray ChangedFrom(const QByteArray& document, const std::function<void(QJsonObject&)>& change)
{
    // The input is always output of WriteDesign, so it parses to an object; the change lambda
    // edits that object in place.
    QJsonObject design = QJsonDocument::fromJson(document).object();
    change(design);
    // Written again by QJsonDocument, so layout and key order may differ from WriteDesign's
    // output; only the content matters to ReadDesign.
    return QJsonDocument(design).toJson();
}

// The good document with one change made to its JSON.
QByteArray Changed(const std::function<void(QJsonObject&)>& change)
{
    return ChangedFrom(Good(), change);
}

// A design whose loops are driven otherwise than by default, saved as
// version 2.
CalcSettings DrivenDesign()
{
    // Drive settings that differ from the defaults make WriteDesign include an "electrics" member,
    // which the electrics refusal rows need to edit.
    CalcSettings settings;
    SetDefaults(settings, "12/12/26");
    settings.Electrics.Loops[1].Channel.Kind = AmplifierKind::VoltageDrive;
    settings.Electrics.LevelMaPerM = 100.0;
    return settings;
}

// The member key of object, changed and written back.
void ChangeMember(QJsonObject& object, const char* key, const std::function<void(QJsonObject&)>& change)
{
    // QJsonObject is a value: the member is copied out, changed, and must be assigned back, or the
    // change is lost.
    QJsonObject member = object[QString::fromLatin1(key)].toObject();
    change(member);
    object[QString::fromLatin1(key)] = member;
}

// A change inside the electrics of the driven design.
QByteArray ElectricsChanged(const std::function<void(QJsonObject&)>& change)
{
    // Starts from the driven design, because Good() writes no electrics member to change.
    return ChangedFrom(WriteDesign(DrivenDesign()),
                       [&](QJsonObject& design) { ChangeMember(design, "electrics", change); });
}

// A change inside member part ("conductor", "feed", ...; empty: the
// drive's own object) of the drive of loop `loop`.
QByteArray DriveChanged(int loop, const char* part, const std::function<void(QJsonObject&)>& change)
{
    return ElectricsChanged([&](QJsonObject& electrics) {
        // Same copy, change and write-back pattern one level down: the loops array, then the drive
        // object at index loop.
        QJsonArray loops = electrics["loops"].toArray();
        QJsonObject drive = loops[loop].toObject();
        // An empty part string means the change applies to the drive's own object, as for
        // "temperatureC" or "amplifier".
        if (*part == '\0') change(drive);
        else ChangeMember(drive, part, change);
        // The changed drive goes back into the array and the array back into the electrics;
        // skipping either step would discard the change.
        loops[loop] = drive;
        electrics["loops"] = loops;
    });
}

// A change inside loop `loop`, written back into the document.
QByteArray LoopChanged(int loop, const std::function<void(QJsonObject&)>& change)
{
    // Loop indices count from 0, as the keys in the errors do ("loops[1]" is the second loop).
    return Changed([&](QJsonObject& design) {
        QJsonArray loops = design["loops"].toArray();
        QJsonObject object = loops[loop].toObject();
        change(object);
        loops[loop] = object;
        design["loops"] = loops;
    });
}

// Changes the angular point at index point (from 0) of loop loop, writing point, points array,
// loop and loops back in turn.
QByteArray PointChanged(int loop, int point, const std::function<void(QJsonObject&)>& change)
{
    return LoopChanged(loop, [&](QJsonObject& object) {
        QJsonArray points = object["angularPoints"].toArray();
        QJsonObject entry = points[point].toObject();
        change(entry);
        points[point] = entry;
        object["angularPoints"] = points;
    });
}

// The key is captured as a pointer, so it must outlive the returned function; every caller passes
// a string literal.
std::function<void(QJsonObject&)> Set(const char* key, const QJsonValue& value)
{
    return [key, value](QJsonObject& object) { object[QString::fromLatin1(key)] = value; };
}

// Removes the key; reading then reports it as missing, unless the key is optional for that
// version.
std::function<void(QJsonObject&)> Remove(const char* key)
{
    return [key](QJsonObject& object) { object.remove(QString::fromLatin1(key)); };
}

// A design with a floor plan at the edges of what it may hold, saved as
// version 3.
CalcSettings PlannedDesign()
{
    // Starts from the edge design, so the plan is tested alongside every other edge value.
    CalcSettings settings = EdgeDesign();
    FloorPlan& plan = settings.Plan;
    // Absolute, with a non-ASCII file name; written with a design folder, it is stored relative to
    // that folder.
    plan.Path = "/plans/ground floor \xC3\xA9.png";
    // The smallest double above MinMetresPerUnit, inside the range by the least possible amount.
    plan.MetresPerUnit = std::nextafter(FloorPlan::MinMetresPerUnit, 1.0);
    plan.X = -0.0;
    plan.Y = 1.0 / 3.0;
    // The plan fields are set to the lower ends of their ranges.
    plan.RotationDegrees = -FloorPlan::MaxRotationDegrees;
    plan.Opacity = FloorPlan::MinOpacity;
    return settings;
}

// A change inside the floor plan of the planned design.
QByteArray PlanChanged(const std::function<void(QJsonObject&)>& change)
{
    // Starts from the planned design, the only one here that WriteDesign saves with a "floorPlan"
    // member.
    return ChangedFrom(WriteDesign(PlannedDesign()),
                       [&](QJsonObject& design) { ChangeMember(design, "floorPlan", change); });
}

// One refused document: the kind and key the error must name, and the byte position, which is
// checked only for NotJson and TooDeep rows and left at 0 otherwise.
struct BadFile {
    std::string name;
    QByteArray bytes;
    Kind kind;
    std::string key;
    std::int64_t position = 0;

    // Prints only the name, so gtest shows the row's name rather than its bytes.
    friend std::ostream& operator<<(std::ostream& out, const BadFile& row) { return out << row.name; }
};

std::vector<BadFile> BadFiles()
{
    const QByteArray good = Good();
    // Sixteen bytes with zero bytes among them; giving the length keeps everything after the first
    // zero, which the C-string constructor would drop.
    QByteArray binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QByteArray tooLarge = good;
    // Padded with spaces to one byte over MaxDesignFileSize: still valid JSON, so only the size
    // check can refuse it.
    tooLarge.append(QByteArray(MaxDesignFileSize + 1 - good.size(), ' '));
    // Positions count bytes from 1: plain text fails at its first letter (1), a file cut in half
    // fails at its last byte (good.size() / 2), and 2000 open brackets are refused at the 1025th.
    // Each row differs from a readable file in one place, so the expected key is the only thing
    // wrong.
    return {
        {"Empty", "", Kind::Empty, "", 0},
        {"PlainText", "hall north, 4 corners", Kind::NotJson, "", 1},
        {"Binary", binary, Kind::NotJson, "", 1},
        {"Truncated", good.left(good.size() / 2), Kind::NotJson, "", good.size() / 2},
        // The reader runs one past the end of a text cut off: the position
        // stays at the file's last byte.
        {"CutInsideAText", R"({"format": "Ferr)", Kind::NotJson, "", 16},
        {"NestedTooDeeply", QByteArray(2000, '['), Kind::TooDeep, "", 1025},
        {"TooLargeEvenThoughValid", tooLarge, Kind::TooLarge, ""},
        {"TopLevelArray", "[1, 2]", Kind::NotADesign, ""},
        {"OtherFormat", Changed(Set("format", "Other design")), Kind::NotADesign, "format"},
        {"NoFormat", Changed(Remove("format")), Kind::MissingKey, "format"},
        {"NewerVersion", Changed(Set("version", DesignFormatVersion + 1)), Kind::NewerVersion, "version"},
        {"VersionZero", Changed(Set("version", 0)), Kind::BadValue, "version"},
        {"VersionAsText", Changed(Set("version", "1")), Kind::WrongType, "version"},
        {"MissingStartX", Changed(Remove("startX")), Kind::MissingKey, "startX"},
        {"MissingLoops", Changed(Remove("loops")), Kind::MissingKey, "loops"},
        {"NotANumber", Changed(Set("finalY", "twelve")), Kind::BadValue, "finalY"},
        {"CommaNumber", Changed(Set("finalY", "1,5")), Kind::BadValue, "finalY"},
        {"PaddedNumber", Changed(Set("finalY", " 12")), Kind::BadValue, "finalY"},
        {"EmptyNumber", Changed(Set("finalY", "")), Kind::BadValue, "finalY"},
        {"Infinity", Changed(Set("startX", "inf")), Kind::BadValue, "startX"},
        {"NaN", Changed(Set("startX", "nan")), Kind::BadValue, "startX"},
        {"BeyondDouble", Changed(Set("startX", "1e999")), Kind::BadValue, "startX"},
        {"NumberAsBool", Changed(Set("measurePointX", true)), Kind::WrongType, "measurePointX"},
        {"NumberAsNull", Changed(Set("measurePointX", QJsonValue::Null)), Kind::WrongType, "measurePointX"},
        {"FlagAsText", Changed(Set("twoLoops", "yes")), Kind::WrongType, "twoLoops"},
        {"FlagAsNumber", Changed(Set("quadrature", 1)), Kind::WrongType, "quadrature"},
        {"DateAsNumber", Changed(Set("date", 5)), Kind::WrongType, "date"},
        {"ResultsBelowTwo", Changed(Set("resultsX", 1)), Kind::BadValue, "resultsX"},
        {"ResultsAboveForty", Changed(Set("resultsY", 41)), Kind::BadValue, "resultsY"},
        {"ResultsNotWhole", Changed(Set("resultsX", 2.5)), Kind::BadValue, "resultsX"},
        {"ResultsAsText", Changed(Set("resultsX", "11")), Kind::WrongType, "resultsX"},
        {"OneLoop", Changed(Set("loops", QJsonArray{QJsonObject{}})), Kind::WrongLength, "loops"},
        {"LoopNotAnObject", Changed([](QJsonObject& d) {
             // The second loop becomes the number 7, so the loops array keeps its length but its
             // entry at index 1 has the wrong type.
             QJsonArray l = d["loops"].toArray();
             l[1] = 7;
             d["loops"] = l;
         }),
         Kind::WrongType, "loops[1]"},
        {"WindingsZero", LoopChanged(1, Set("windings", 0)), Kind::BadValue, "loops[1].windings"},
        {"WindingsBeyondInt32", LoopChanged(0, Set("windings", 2147483648.0)), Kind::BadValue, "loops[0].windings"},
        {"CountBelowTwo", LoopChanged(0, Set("angularPointCount", 1)), Kind::BadValue, "loops[0].angularPointCount"},
        {"CountAboveForty", LoopChanged(1, Set("angularPointCount", 41)), Kind::BadValue, "loops[1].angularPointCount"},
        {"PointsOneShort", LoopChanged(0, Set("angularPointCount", 5)), Kind::WrongLength, "loops[0].angularPoints"},
        {"PointsOneTooMany", LoopChanged(1, Set("angularPointCount", 3)), Kind::WrongLength, "loops[1].angularPoints"},
        {"PointsNotAnArray", LoopChanged(1, Set("angularPoints", "none")), Kind::WrongType, "loops[1].angularPoints"},
        {"MissingCurrent", LoopChanged(1, Remove("current")), Kind::MissingKey, "loops[1].current"},
        {"PointNotAnObject",
         LoopChanged(0,
                     [](QJsonObject& l) {
                         // The fourth angular point of loop 1 becomes a number; the key names it
                         // by its index from 0.
                         QJsonArray p = l["angularPoints"].toArray();
                         p[3] = 5;
                         l["angularPoints"] = p;
                     }),
         Kind::WrongType, "loops[0].angularPoints[3]"},
        {"MissingPointY", PointChanged(1, 2, Remove("y")), Kind::MissingKey, "loops[1].angularPoints[2].y"},
        {"PointNotFinite", PointChanged(0, 4, Set("x", "-inf")), Kind::BadValue, "loops[0].angularPoints[4].x"},
        // How the loops are driven, from version 2 on.
        {"ElectricsMissing", ChangedFrom(WriteDesign(DrivenDesign()), Remove("electrics")), Kind::MissingKey,
         "electrics"},
        {"ElectricsNotAnObject", ChangedFrom(WriteDesign(DrivenDesign()), Set("electrics", 3)), Kind::WrongType,
         "electrics"},
        {"DrivesOneLoop", ElectricsChanged(Set("loops", QJsonArray{QJsonObject{}})), Kind::WrongLength,
         "electrics.loops"},
        {"AmplifierNotAnObject", DriveChanged(0, "", Set("amplifier", "none")), Kind::WrongType,
         "electrics.loops[0].amplifier"},
        {"FeedLengthMissing", DriveChanged(1, "feed", Remove("lengthM")), Kind::MissingKey,
         "electrics.loops[1].feed.lengthM"},
        {"ConductorKindUnknown", DriveChanged(0, "conductor", Set("kind", "copper")), Kind::BadValue,
         "electrics.loops[0].conductor.kind"},
        {"AmplifierKindAsNumber", DriveChanged(1, "amplifier", Set("kind", 1)), Kind::WrongType,
         "electrics.loops[1].amplifier.kind"},
        {"CrossSectionBelowRange", DriveChanged(0, "conductor", Set("crossSectionMm2", "0.09999999999999999")),
         Kind::BadValue, "electrics.loops[0].conductor.crossSectionMm2"},
        // -0 is below a range that starts above 0, as 0 is.
        {"MinusZeroCrossSection", DriveChanged(0, "feed", Set("crossSectionMm2", "-0")), Kind::BadValue,
         "electrics.loops[0].feed.crossSectionMm2"},
        {"TemperatureAboveRange", DriveChanged(1, "", Set("temperatureC", 150.5)), Kind::BadValue,
         "electrics.loops[1].temperatureC"},
        {"MetalLossNegative", DriveChanged(0, "metalLoss", Set("at5kHzDb", "-1e-300")), Kind::BadValue,
         "electrics.loops[0].metalLoss.at5kHzDb"},
        {"AmplifierCurrentZero", DriveChanged(1, "amplifier", Set("currentA", "0")), Kind::BadValue,
         "electrics.loops[1].amplifier.currentA"},
        {"LevelNotANumber", ElectricsChanged(Set("levelMaPerM", "loud")), Kind::BadValue, "electrics.levelMaPerM"},
        {"LevelAsText", ElectricsChanged(Set("levelMaPerM", true)), Kind::WrongType, "electrics.levelMaPerM"},
        {"StandingHeightInfinite", ElectricsChanged(Set("standingHeightM", "inf")), Kind::BadValue,
         "electrics.standingHeightM"},
        // The floor plan, from version 3 on.
        {"FloorPlanMissing", ChangedFrom(WriteDesign(PlannedDesign()), Remove("floorPlan")), Kind::MissingKey,
         "floorPlan"},
        {"FloorPlanNotAnObject", ChangedFrom(WriteDesign(PlannedDesign()), Set("floorPlan", "hall.png")),
         Kind::WrongType, "floorPlan"},
        {"PlanPathAsNumber", PlanChanged(Set("path", 5)), Kind::WrongType, "floorPlan.path"},
        {"PlanPathEmpty", PlanChanged(Set("path", "")), Kind::MissingKey, "floorPlan.path"},
        {"PlanScaleZero", PlanChanged(Set("metresPerUnit", "0")), Kind::BadValue, "floorPlan.metresPerUnit"},
        {"PlanScaleTooLarge", PlanChanged(Set("metresPerUnit", "1000.0000000000001")), Kind::BadValue,
         "floorPlan.metresPerUnit"},
        {"PlanRotationBeyondATurn", PlanChanged(Set("rotationDegrees", 360.5)), Kind::BadValue,
         "floorPlan.rotationDegrees"},
        {"PlanOpacityBelowItsLeast", PlanChanged(Set("opacity", "0.049")), Kind::BadValue, "floorPlan.opacity"},
        {"PlanOpacityAboveOne", PlanChanged(Set("opacity", "1.5")), Kind::BadValue, "floorPlan.opacity"},
        {"PlanCornerInfinite", PlanChanged(Set("x", "inf")), Kind::BadValue, "floorPlan.x"},
        {"PlanCornerBeyondTheFields", PlanChanged(Set("y", "1e309")), Kind::BadValue, "floorPlan.y"},
    };
}

// The parameterised fixture; each BadFiles row becomes one test instance.
class RefusedDesign : public testing::TestWithParam<BadFile> {};

TEST_P(RefusedDesign, NamesWhatIsWrong)
{
    const BadFile& row = GetParam();
    // Reads only from bytes, so no file system is involved.
    const DesignReadResult read = ReadDesign(row.bytes);
    ASSERT_FALSE(read.Settings);
    EXPECT_EQ(read.Error.Type, row.kind);
    EXPECT_EQ(read.Error.Key, row.key);
    // A position means something only when the JSON itself could not be parsed; it must never lie
    // past the file's last byte.
    if (row.kind == Kind::NotJson || row.kind == Kind::TooDeep) {
        EXPECT_EQ(read.Error.Position, row.position);
        EXPECT_LE(read.Error.Position, row.bytes.size());
    }
    // For a newer file, the error carries the version it found so the message can show it.
    if (row.kind == Kind::NewerVersion) {
        EXPECT_EQ(read.Error.Version, DesignFormatVersion + 1);
    }

    // The message names the file and the key or the position.
    const LanguageTexts texts = ReadLanguage(IniFile()).Texts;
    const QString path = QStringLiteral("/designs/hall.ferrano");
    const std::string message = DesignErrorMessage(read.Error, path, texts, NumberLocale());
    // The path is shown in native separators, so on Windows the expected text holds backslashes.
    EXPECT_THAT(message, testing::HasSubstr(QDir::toNativeSeparators(path).toStdString()));
    // Messages about a wrong format or a newer version do not quote the key; every other refusal
    // with a key quotes it.
    if (!row.key.empty() && row.kind != Kind::NotADesign && row.kind != Kind::NewerVersion) {
        EXPECT_THAT(message, testing::HasSubstr("\"" + row.key + "\""));
    }
    if (row.kind == Kind::NotJson || row.kind == Kind::TooDeep) {
        // Parse failures report where they happened as "byte N", with the same 1-based count as
        // Position.
        EXPECT_THAT(message, testing::HasSubstr("byte " + std::to_string(row.position)));
    }
}

// RowName names each instance after its row, so a failure shows which document was refused.
INSTANTIATE_TEST_SUITE_P(DesignFile, RefusedDesign, testing::ValuesIn(BadFiles()), RowName<BadFile>);

// ---- One rule for the fields and the file ----------------------------------

struct TypedNumber {
    std::string name;
    // The same text goes into a field and, as a JSON string, into the file, so both paths see
    // identical input.
    const char* text; // as typed into a field, and as written into the file
    bool accepted;

    friend std::ostream& operator<<(std::ostream& out, const TypedNumber& row) { return out << row.name; }
};

class OneDecimalRule : public testing::TestWithParam<TypedNumber> {};

// A decimal the file holds opens exactly when a field would take it; what
// opens, a field shows and takes again; what a field holds is saved and
// opens again unchanged.
TEST_P(OneDecimalRule, OpensWhatAFieldTakesAndNothingElse)
{
    const TypedNumber& row = GetParam();
    // The number locale used for the file's decimals, passed to both the field's check and the
    // formatting.
    const NumberLocale fileNumbers{".", ","};
    // NormalisedDecimal gives no value when a field would refuse the text, otherwise the text as
    // the field shows it.
    const std::optional<std::string> shown = NormalisedDecimal(row.text, fileNumbers);
    EXPECT_EQ(shown.has_value(), row.accepted) << "the field";

    const DesignReadResult read = ReadDesign(Changed(Set("startX", QString::fromLatin1(row.text))));
    ASSERT_EQ(read.Settings.has_value(), row.accepted) << "the file";
    if (!read.Settings) {
        EXPECT_EQ(read.Error.Type, Kind::BadValue);
        EXPECT_EQ(read.Error.Key, "startX");
        // A refused text is reported in quotes, which messages use to tell a typed string from a
        // JSON number.
        EXPECT_EQ(read.Error.Value, '"' + std::string(row.text) + '"');
        return;
    }
    // What the file opened, formatted and normalised again, must show the same as the field showed
    // the typed text.
    EXPECT_EQ(NormalisedDecimal(FloatToText(read.Settings->StartX, fileNumbers), fileNumbers), shown);

    // A plain JSON number with the same value opens the same (Qt writes
    // -0 as 0, hence no bit-for-bit comparison).
    const DesignReadResult plain = ReadDesign(Changed(Set("startX", read.Settings->StartX)));
    ASSERT_TRUE(plain.Settings);
    EXPECT_EQ(plain.Settings->StartX, read.Settings->StartX);

    CalcSettings held = *read.Settings;
    // The value a field would hold after taking its own shown text; that value, saved and read,
    // must come back bit for bit.
    held.StartX = TextToFloat(*shown, fileNumbers);
    const DesignReadResult saved = ReadDesign(WriteDesign(held));
    ASSERT_TRUE(saved.Settings);
    ExpectIdentical(saved.Settings->StartX, held.StartX, "saved");
}

// The top of the range lies between 1.797693134862315e308, which opens, and
// 1.7976931348623151e308, which does not, so even the largest double is refused; rows must agree
// between field and file in both directions.
INSTANTIATE_TEST_SUITE_P(
    DesignFile, OneDecimalRule,
    testing::ValuesIn(std::vector<TypedNumber>{
        // The top of the range: a field shows 15 digits, which must read back.
        {"Largest15Digits", "1.79769313486231e308", true},
        {"LargestFieldValue", "1.797693134862315e308", true},
        {"LargestFieldValueNegative", "-1.797693134862315e308", true},
        {"OneStepBeyond", "1.7976931348623151e308", false},
        {"LargestDouble", "1.7976931348623157e308", false},
        {"LargestDoubleNegative", "-1.7976931348623157e308", false},
        {"BeyondDoubles", "1e309", false},
        // The bottom: nothing is refused, an underflow becomes zero.
        {"SmallestDenormal", "5e-324", true},
        {"Underflow", "1e-400", true},
        {"NegativeUnderflow", "-2e-999", true},
        {"MinusZero", "-0", true},
        {"NoShortDecimalForm", "0.30000000000000004", true},
        // Not numbers in either.
        {"Infinity", "inf", false},
        {"NaN", "nan", false},
    }),
    RowName<TypedNumber>);

// A plain JSON number beyond the fields' range is refused like its text.
TEST(DesignFile, RefusesAPlainNumberAFieldWouldRefuse)
{
    // Both are finite doubles but lie past the fields' range, so reading must refuse them although
    // JSON holds them.
    for (const double value : {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()}) {
        const DesignReadResult read = ReadDesign(Changed(Set("finalY", value)));
        ASSERT_FALSE(read.Settings) << value;
        EXPECT_EQ(read.Error.Key, "finalY");
        // A refused JSON number is reported without quotes, in shortest round-trip form, unlike
        // refused text.
        EXPECT_EQ(read.Error.Value, value > 0 ? "1.7976931348623157e+308" : "-1.7976931348623157e+308");
    }
}

// ---- Messages ----------------------------------------------------------------

struct RefusalText {
    std::string name;
    QByteArray bytes;
    // The whole expected message is this prefix followed by the text.
    std::string message; // after "The design /designs/hall.ferrano cannot be opened: "

    friend std::ostream& operator<<(std::ostream& out, const RefusalText& row) { return out << row.name; }
};

class RefusalMessage : public testing::TestWithParam<RefusalText> {};

// A message says which loop and angular point (counted as the co-ordinates
// dialog counts them), the value and what is allowed, and keeps the key for
// scripts.
TEST_P(RefusalMessage, SaysWhereAndWhatIsAllowed)
{
    const DesignReadResult read = ReadDesign(GetParam().bytes);
    ASSERT_FALSE(read.Settings);
    EXPECT_EQ(DesignErrorMessage(read.Error, QStringLiteral("/designs/hall.ferrano"), ReadLanguage(IniFile()).Texts,
                                 NumberLocale()),
              "The design " + QDir::toNativeSeparators(QStringLiteral("/designs/hall.ferrano")).toStdString()
                  + " cannot be opened: " + GetParam().message);
}

std::vector<RefusalText> RefusalTexts()
{
    // Longer than 40 characters: the message keeps the first 40 ("...\"\na") and adds "...",
    // showing quotes and the newline escaped.
    const QString longText = QStringLiteral("a very long text that goes on \"and on\"\nand on");
    // Loop and point numbers in the messages count from 1, so "loops[1].angularPoints[3]" belongs
    // to loop 2, point 4. A plain JSON number appears without quotes, and a range is introduced
    // with "for this entry" when it is the entry's own range rather than the general decimal
    // range.
    return {
        {"PointOutOfRange", PointChanged(1, 3, Set("x", "1.7976931348623157e308")),
         R"(the value of "loops[1].angularPoints[3].x" is not allowed. It is "1.7976931348623157e308"; )"
         "a number from -1.797693134862315e+308 to 1.797693134862315e+308 is allowed. "
         "The entry belongs to loop 2, angular point 4."},
        {"PlainNumberOfLoop1", LoopChanged(0, Set("current", 1.7976931348623157e308)),
         R"(the value of "loops[0].current" is not allowed. It is 1.7976931348623157e+308; )"
         "a number from -1.797693134862315e+308 to 1.797693134862315e+308 is allowed. "
         "The entry belongs to loop 1."},
        {"LongTextShortened", Changed(Set("finalY", longText)),
         R"(the value of "finalY" is not allowed. It is "a very long text that goes on \"and on\"\na...";)"
         " a number from -1.797693134862315e+308 to 1.797693134862315e+308 is allowed."},
        // The cut falls inside a character beyond the BMP: it goes whole.
        {"LongTextCutBeforeAWholeCharacter",
         Changed(Set("finalY", QString(39, u'x') + QString::fromUtf8("\xF0\x9F\x98\x80 and more"))),
         R"(the value of "finalY" is not allowed. It is ")" + std::string(39, 'x')
             + R"(..."; a number from -1.797693134862315e+308 to 1.797693134862315e+308 is allowed.)"},
        {"CountOutOfRange", Changed(Set("resultsX", 41)),
         R"(the value of "resultsX" is not allowed. It is 41; a whole number from 2 to 40 is allowed.)"},
        {"WindingsNotWhole", LoopChanged(1, Set("windings", 2.5)),
         R"(the value of "loops[1].windings" is not allowed. It is 2.5; )"
         "a whole number from 1 to 2147483647 is allowed. The entry belongs to loop 2."},
        {"MissingInLoop2", LoopChanged(1, Remove("measureHeight")),
         R"("loops[1].measureHeight" is missing. The entry belongs to loop 2.)"},
        {"PointOfLoop1NotAnObject",
         LoopChanged(0,
                     [](QJsonObject& l) {
                         // The first point of loop 1 becomes a number, so the message names loop
                         // 1, angular point 1.
                         QJsonArray p = l["angularPoints"].toArray();
                         p[0] = 5;
                         l["angularPoints"] = p;
                     }),
         R"("loops[0].angularPoints[0]" has the wrong type. The entry belongs to loop 1, angular point 1.)"},
        {"TopLevelKey", Changed(Remove("date")), R"("date" is missing.)"},
        {"DecimalOutOfItsRange", DriveChanged(1, "feed", Set("crossSectionMm2", "0.05")),
         R"(the value of "electrics.loops[1].feed.crossSectionMm2" is not allowed. It is "0.05"; )"
         "for this entry a number from 0.1 to 100 is allowed. The entry belongs to loop 2."},
        {"PlainNumberOutOfItsRange", ElectricsChanged(Set("levelMaPerM", 5)),
         R"(the value of "electrics.levelMaPerM" is not allowed. It is 5; )"
         "for this entry a number from 10 to 4000 is allowed."},
        // Not a number at all: the range says what would do.
        {"TextWhereADecimalIsAllowed", DriveChanged(0, "", Set("temperatureC", "warm")),
         R"(the value of "electrics.loops[0].temperatureC" is not allowed. It is "warm"; )"
         "for this entry a number from -40 to 150 is allowed. The entry belongs to loop 1."},
        {"UnknownKind", DriveChanged(0, "amplifier", Set("kind", "currentdrive")),
         R"(the value of "electrics.loops[0].amplifier.kind" is not allowed. It is "currentdrive"; )"
         R"(one of these words is allowed: "currentDrive", "voltageDrive". The entry belongs to loop 1.)"},
    };
}

INSTANTIATE_TEST_SUITE_P(DesignFile, RefusalMessage, testing::ValuesIn(RefusalTexts()), RowName<RefusalText>);

// When the file is empty or no JSON at all, the message speaks of "the file", not "the design",
// and names no key.
TEST(DesignFile, MessagesForFilesThatAreNoDesign)
{
    const LanguageTexts texts = ReadLanguage(IniFile()).Texts;
    const QString path = QStringLiteral("hall.ferrano");
    const auto message = [&](const QByteArray& bytes) {
        return DesignErrorMessage(ReadDesign(bytes).Error, path, texts, NumberLocale());
    };
    EXPECT_EQ(message(""), "The file hall.ferrano is empty; it is not a design.");
    EXPECT_EQ(message(R"({"format": "Ferr)"),
              "The file hall.ferrano is not a design: it is not valid JSON at byte 16.");
    // 1100 brackets fail at the same byte 1025 as 2000 do: the position depends on the depth
    // limit, not on the file's length.
    EXPECT_EQ(message(QByteArray(1100, '[')),
              "The file hall.ferrano is not a design: its lists and objects are nested too deeply at byte 1025.");
}

TEST(DesignFile, ANewerVersionSaysSo)
{
    // Version 7 lies beyond the versions this reader knows, so it is refused as newer, and the
    // number appears in the message.
    const DesignReadResult read = ReadDesign(Changed(Set("version", 7)));
    ASSERT_FALSE(read.Settings);
    const std::string message = DesignErrorMessage(read.Error, QStringLiteral("new.ferrano"),
                                                   ReadLanguage(IniFile()).Texts, NumberLocale());
    EXPECT_EQ(message, "The design new.ferrano was saved by a newer version of the program (format version 7); "
                       "this version cannot open it.");
}

// ---- How the loops are driven ------------------------------------------------------

// Every decimal of the electrics, in a fixed order, for a bit-for-bit
// comparison.
std::vector<double> ElectricsDecimals(const ElectricsSettings& electrics)
{
    std::vector<double> values{electrics.LevelMaPerM, electrics.StandingHeightM};
    for (const LoopDrive& drive : electrics.Loops)
        values.insert(values.end(),
                      {drive.Wire.CrossSectionMm2, drive.Wire.TapeWidthMm, drive.Wire.TapeThicknessMm,
                       drive.Feed.LengthM, drive.Feed.CrossSectionMm2, drive.TemperatureC, drive.Loss.At100HzDb,
                       drive.Loss.At1kHzDb, drive.Loss.At5kHzDb, drive.Channel.CurrentA, drive.Channel.VoltageV});
    return values;
}

// Each value from pick, given the value's range; kinds from the bits of
// kinds.
ElectricsSettings PickedElectrics(const std::function<double(const ValueRange&)>& pick, unsigned kinds)
{
    ElectricsSettings electrics;
    for (LoopDrive& drive : electrics.Loops) {
        // Values in a braced list are evaluated from left to right, so pick is called in a fixed
        // order and a seed always gives the same design.
        drive.Wire = {(kinds & 1U) != 0 ? ConductorKind::FlatTape : ConductorKind::RoundWire, pick(CrossSectionRange),
                      pick(TapeWidthRange), pick(TapeThicknessRange)};
        drive.Feed = {pick(FeedLengthRange), pick(CrossSectionRange)};
        drive.TemperatureC = pick(TemperatureRange);
        drive.Loss = {pick(MetalLossRange), pick(MetalLossRange), pick(MetalLossRange)};
        drive.Channel = {(kinds & 2U) != 0 ? AmplifierKind::VoltageDrive : AmplifierKind::CurrentDrive,
                         pick(AmplifierCurrentRange), pick(AmplifierVoltageRange)};
        kinds >>= 2U;
    }
    electrics.LevelMaPerM = pick(LevelRange);
    electrics.StandingHeightM = pick(StandingHeightRange);
    return electrics;
}

// Values anywhere in their ranges, at their limits, -0 where a range takes
// it, and the doubles next to the limits inside.
TEST(DesignFile, ElectricsReadBackBitForBit)
{
    // A fixed seed makes every run pick the same values, so a failure can be repeated.
    std::mt19937_64 random(17);
    const auto pick = [&](const ValueRange& range) {
        switch (random() % 6) {
        case 0: return range.Minimum;
        case 1: return range.Maximum;
        // -0 only where the range starts at 0 and holds -0; otherwise this case repeats the
        // minimum.
        case 2: return range.Holds(-0.0) && range.Minimum == 0.0 ? -0.0 : range.Minimum;
        // The two doubles just inside each limit, the closest a value can come to being refused.
        case 3: return std::nextafter(range.Minimum, range.Maximum);
        case 4: return std::nextafter(range.Maximum, range.Minimum);
        // Anywhere in [Minimum, Maximum), a fresh distribution each time, drawing from the same
        // generator.
        default: return std::uniform_real_distribution<double>(range.Minimum, range.Maximum)(random);
        }
    };
    // The design number also provides the kind bits, so the low bits run through every combination
    // of conductor and amplifier.
    for (unsigned design = 0; design < 100; ++design) {
        CalcSettings written = EdgeDesign();
        written.Electrics = PickedElectrics(pick, design);
        const QByteArray bytes = WriteDesign(written);
        const DesignReadResult read = ReadDesign(bytes);
        // On failure, prints the refused key and value together with the whole document that was
        // read.
        ASSERT_TRUE(read.Settings) << read.Error.Key << " " << read.Error.Value << "\n" << bytes.toStdString();
        ExpectIdentical(*read.Settings, written);
        const std::vector<double> in = ElectricsDecimals(read.Settings->Electrics);
        const std::vector<double> out = ElectricsDecimals(written.Electrics);
        for (std::size_t i = 0; i < in.size(); ++i) ExpectIdentical(in[i], out[i], "electrics " + std::to_string(i));
        // Written again, the file is the same.
        EXPECT_EQ(WriteDesign(*read.Settings), bytes);
    }
}

struct WrittenVersion {
    std::string name;
    // Applied to default electrics; the version that results must equal version.
    std::function<void(ElectricsSettings&)> change;
    int version;

    friend std::ostream& operator<<(std::ostream& out, const WrittenVersion& row) { return out << row.name; }
};

class VersionWritten : public testing::TestWithParam<WrittenVersion> {};

// A design with the electrics at their defaults stays a version-1 file,
// byte for byte as before, so that a program that knows only version 1
// still opens it; any other drive needs version 2.
TEST_P(VersionWritten, IsTheFirstThatHoldsTheDesign)
{
    CalcSettings settings;
    SetDefaults(settings, "12/12/26");
    // Only the electrics change; every other member stays at its default.
    GetParam().change(settings.Electrics);
    const QByteArray bytes = WriteDesign(settings);
    const QJsonObject design = QJsonDocument::fromJson(bytes).object();
    EXPECT_EQ(design["version"].toInt(), GetParam().version);
    // The "electrics" member appears only from version 2 on.
    EXPECT_EQ(design.contains("electrics"), GetParam().version > 1);
    const DesignReadResult read = ReadDesign(bytes);
    ASSERT_TRUE(read.Settings);
    ExpectIdentical(*read.Settings, settings);
    // A bitwise check of the feed length, which the MinusZeroFeed row sets to -0.
    ExpectIdentical(read.Settings->Electrics.Loops[0].Feed.LengthM, settings.Electrics.Loops[0].Feed.LengthM, "feed");
}

// Any difference from the defaults, down to one step of a double or the sign of a zero, makes the
// writer use version 2.
INSTANTIATE_TEST_SUITE_P(
    DesignFile, VersionWritten,
    testing::ValuesIn(std::vector<WrittenVersion>{
        {"Defaults", [](ElectricsSettings&) {}, 1},
        {"LevelOneStepAway", [](ElectricsSettings& e) { e.LevelMaPerM = std::nextafter(400.0, 0.0); }, 2},
        // Equal to the default by operator==, but not the same value.
        {"MinusZeroFeed", [](ElectricsSettings& e) { e.Loops[0].Feed.LengthM = -0.0; }, 2},
        // Loop 2 is kept while two loops are off, its drive too.
        {"Loop2sChannel", [](ElectricsSettings& e) { e.Loops[1].Channel.Kind = AmplifierKind::VoltageDrive; }, 2},
        {"Loop2sTape", [](ElectricsSettings& e) { e.Loops[1].Wire.Kind = ConductorKind::FlatTape; }, 2},
    }),
    RowName<WrittenVersion>);

// As for every decimal, a plain JSON number typed by hand opens too.
TEST(DesignFile, AcceptsAPlainNumberForTheDrive)
{
    // A JSON number rather than a string for a decimal inside a drive.
    const DesignReadResult read = ReadDesign(DriveChanged(1, "metalLoss", Set("at5kHzDb", 12.5)));
    ASSERT_TRUE(read.Settings);
    EXPECT_EQ(read.Settings->Electrics.Loops[1].Loss.At5kHzDb, 12.5);
}

TEST(DesignFile, AFirstVersionDesignOpensWithTheDefaultElectrics)
{
    // A default-constructed ElectricsSettings, which is what a version-1 file must open with.
    const ElectricsSettings defaults;
    const DesignReadResult read = ReadDesign(Good());
    ASSERT_TRUE(read.Settings);
    EXPECT_EQ(read.Settings->Electrics, defaults);

    // Version 1 had no electrics: an object of that name in such a file is
    // one of the keys it does not know, and left alone.
    QJsonObject driven = QJsonDocument::fromJson(WriteDesign(DrivenDesign())).object();
    // Set back to version 1 while its electrics member remains, so the member must be ignored.
    driven["version"] = 1;
    const DesignReadResult first = ReadDesign(QJsonDocument(driven).toJson());
    ASSERT_TRUE(first.Settings);
    EXPECT_EQ(first.Settings->Electrics, defaults);
}

// ---- Files ---------------------------------------------------------------------

class DesignFiles : public testing::Test, public SaveFolder {};

TEST_F(DesignFiles, SaveThenLoadGivesTheDesignBack)
{
    const QString path = Path(QStringLiteral("hall.ferrano"));
    // SaveDesign gives back a failure only when it could not save, so an empty result means the
    // file was written.
    ASSERT_FALSE(SaveDesign(path, EdgeDesign()));
    const DesignReadResult read = LoadDesign(path);
    ASSERT_TRUE(read.Settings);
    ExpectIdentical(*read.Settings, EdgeDesign());
}

TEST_F(DesignFiles, FilesThatCannotBeReadAreRefused)
{
    // A missing file, with the system's reason.
    const DesignReadResult missing = LoadDesign(Path(QStringLiteral("none.ferrano")));
    ASSERT_FALSE(missing.Settings);
    EXPECT_EQ(missing.Error.Type, Kind::CannotRead);
    // Reason carries the system's explanation and must not be empty.
    EXPECT_FALSE(missing.Error.Reason.isEmpty());

    // A folder, a device, or a pipe that nobody writes to (reading it would
    // wait for ever) is refused at once, and the message says why.
    std::vector<QString> notFiles{m_directory.path()};
#if defined(__unix__)
    // A named pipe with owner-only permissions, created in the test's folder and never opened for
    // writing.
    const QString pipe = Path(QStringLiteral("pipe.ferrano"));
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    notFiles.push_back(pipe);
    // A character device that exists on any Unix system.
    notFiles.push_back(QStringLiteral("/dev/null"));
#endif
    const LanguageTexts texts = ReadLanguage(IniFile()).Texts;
    for (const QString& path : notFiles) {
        const DesignReadResult read = LoadDesign(path);
        ASSERT_FALSE(read.Settings) << path.toStdString();
        // Each path must be refused by its file type before anything is read.
        EXPECT_EQ(read.Error.Type, Kind::NotRegularFile) << path.toStdString();
        EXPECT_EQ(DesignErrorMessage(read.Error, path, texts, NumberLocale()),
                  "The design " + QDir::toNativeSeparators(path).toStdString()
                      + " cannot be opened: it is a folder, a pipe or a device, not a regular file.");
    }
}

TEST_F(DesignFiles, ALargeFileIsRefusedWithoutReadingItAll)
{
    const QString path = Path(QStringLiteral("large.ferrano"));
    // Three times the limit plus a readable design: LoadDesign must refuse it as too large.
    Put(path, Good() + QByteArray(3 * MaxDesignFileSize, ' '));
    const DesignReadResult read = LoadDesign(path);
    ASSERT_FALSE(read.Settings);
    EXPECT_EQ(read.Error.Type, Kind::TooLarge);

    // Exactly at the limit it is still read.
    const QByteArray good = Good();
    // Padded to exactly MaxDesignFileSize bytes, so the limit includes its own value.
    Put(path, good + QByteArray(MaxDesignFileSize - good.size(), ' '));
    EXPECT_TRUE(LoadDesign(path).Settings);
}

// A save cut short by a full disk (a file-size limit here) leaves the
// design saved before as it was, and says why.
TEST_F(DesignFiles, AFailedSaveKeepsTheOldFile)
{
    const QString path = Path(QStringLiteral("hall.ferrano"));
    const QByteArray old = Good();
    Put(path, old);
    {
        // Limits the size of files written in this block to 512 bytes; the limit ends when the
        // block does, before the old file is read back.
        const test::FileSizeLimit limit(512);
        if (!limit.Active()) GTEST_SKIP() << "the file-size limit cannot be set here";
        const std::optional<WriteFailure> failure = SaveDesign(path, EdgeDesign());
        ASSERT_TRUE(failure);
        // A write past the limit fails with EFBIG, and the failure reports the system's text for
        // it.
        EXPECT_EQ(failure->Reason.toStdString(), std::strerror(EFBIG));
    }
    // The old contents are still there, so the failed save did not replace or truncate the
    // existing file.
    EXPECT_EQ(Contents(path), old);

    // A folder that does not exist also gives a failure with a reason.
    const std::optional<WriteFailure> noFolder = SaveDesign(Path(QStringLiteral("gone/hall.ferrano")), EdgeDesign());
    ASSERT_TRUE(noFolder);
    EXPECT_FALSE(noFolder->Reason.isEmpty());
}

// ---- Floor plan ----------------------------------------------------------------

TEST(DesignFile, AFloorPlanReadsBackBitForBitAsVersion3)
{
    const CalcSettings written = PlannedDesign();
    const QString folder = QStringLiteral("/designs/church");
    // With a folder, the plan's path is written relative to it: from "/designs/church",
    // "/plans/..." becomes "../../plans/...".
    const QByteArray bytes = WriteDesign(written, folder);
    const QJsonObject design = QJsonDocument::fromJson(bytes).object();
    EXPECT_EQ(design["version"].toInt(), 3);
    // The electrics are part of every version from 2 on, at defaults too.
    EXPECT_TRUE(design.contains("electrics"));
    EXPECT_EQ(design["floorPlan"]["path"].toString().toStdString(), "../../plans/ground floor \xC3\xA9.png");
    // Reading with the same folder turns the relative path back into the absolute one the settings
    // held.
    const DesignReadResult read = ReadDesign(bytes, folder);
    ASSERT_TRUE(read.Settings) << read.Error.Key;
    ExpectIdentical(*read.Settings, written);
    const FloorPlan& plan = read.Settings->Plan;
    // Each plan double is checked bit for bit, the -0 in X included.
    for (const auto& [in, out] :
         {std::pair{plan.MetresPerUnit, written.Plan.MetresPerUnit},
          {plan.X, written.Plan.X},
          {plan.Y, written.Plan.Y},
          {plan.RotationDegrees, written.Plan.RotationDegrees},
          {plan.Opacity, written.Plan.Opacity}})
        ExpectIdentical(in, out, "plan");
    // Written again with the same folder, the file is identical byte for byte.
    EXPECT_EQ(WriteDesign(*read.Settings, folder), bytes);
}

TEST(DesignFile, APlansPathIsStoredRelativeToTheDesignsFolder)
{
    const struct {
        const char* plan;
        const char* folder;
        const char* stored;
    } rows[] = {
        {"/d/hall/plan.png", "/d/hall", "plan.png"},
        {"/d/hall/plans/ground.svg", "/d/hall", "plans/ground.svg"},
        {"/d/plans/ground.jpg", "/d/hall", "../plans/ground.jpg"},
        {"/d/plans/ground.jpg", "", "/d/plans/ground.jpg"}, // no folder yet: as the model holds it
        {"/d/hall", "/d/hall", "."},                        // not a picture, but a path all the same
    };
    for (const auto& row : rows) {
        CalcSettings settings = EdgeDesign();
        settings.Plan.Path = row.plan;
        const QString folder = QString::fromUtf8(row.folder);
        const QByteArray bytes = WriteDesign(settings, folder);
        EXPECT_EQ(QJsonDocument::fromJson(bytes)["floorPlan"]["path"].toString().toStdString(), row.stored) << row.plan;
        const DesignReadResult read = ReadDesign(bytes, folder);
        ASSERT_TRUE(read.Settings);
        // Read with the folder it was written for, every stored form gives back the original
        // absolute path.
        EXPECT_EQ(read.Settings->Plan.Path, row.plan);
    }
    // A path the file holds absolute stays absolute wherever the design lies.
    const DesignReadResult absolute = ReadDesign(PlanChanged(Set("path", "/srv/plans/a.png")), QStringLiteral("/d"));
    ASSERT_TRUE(absolute.Settings);
    EXPECT_EQ(absolute.Settings->Plan.Path, "/srv/plans/a.png");
}

TEST(DesignFile, ARefusedPlanValueNamesItsRange)
{
    // "0" is below the least opacity.
    const DesignReadResult read = ReadDesign(PlanChanged(Set("opacity", "0")));
    ASSERT_FALSE(read.Settings);
    // The error carries the range it refused against, with its two ends, and the message formats
    // them as 0.05 and 1.
    EXPECT_EQ(read.Error.Range, DesignError::Allowed::Range);
    EXPECT_EQ(read.Error.Lowest, FloorPlan::MinOpacity);
    EXPECT_EQ(read.Error.Highest, 1.0);
    const LanguageTexts texts = ReadLanguage(IniFile()).Texts;
    EXPECT_THAT(DesignErrorMessage(read.Error, QStringLiteral("/d/hall.ferrano"), texts, NumberLocale()),
                testing::HasSubstr("It is \"0\"; for this entry a number from 0.05 to 1 is allowed."));
}

// The corner takes the panel's range, no more: a file cannot hold a plan
// the window could not show in its fields.
TEST(DesignFile, APlansCornerTakesThePanelsRange)
{
    // "1000" and "-1000" open while "1000.001" and "-1000.0000000001" do not, so the corner range
    // includes its ends.
    const struct {
        const char* key;
        const char* value;
        bool opens;
    } rows[] = {
        {"x", "1000", true},
        {"y", "-1000", true},
        {"x", "999.999", true},
        {"x", "1000.001", false},
        {"y", "-1000.0000000001", false},
        {"x", "5000", false},
        {"y", "1e300", false},
        {"x", "-1e300", false},
    };
    for (const auto& row : rows) {
        const DesignReadResult read = ReadDesign(PlanChanged(Set(row.key, row.value)));
        EXPECT_EQ(read.Settings.has_value(), row.opens) << row.key << " = " << row.value;
        if (row.opens) continue;
        EXPECT_EQ(read.Error.Type, Kind::BadValue) << row.value;
        EXPECT_EQ(read.Error.Key, std::string("floorPlan.") + row.key) << row.value;
        // Each refused corner reports the range from -MaxCornerMetres to MaxCornerMetres,
        // whichever coordinate it was.
        EXPECT_EQ(read.Error.Range, DesignError::Allowed::Range) << row.value;
        EXPECT_EQ(read.Error.Lowest, -FloorPlan::MaxCornerMetres);
        EXPECT_EQ(read.Error.Highest, FloorPlan::MaxCornerMetres);
    }
}

// Versions 1 and 2 had no floor plan: such a file opens without one, even
// with an object of that name in it.
TEST(DesignFile, OlderVersionsOpenWithoutAPlan)
{
    // Written as version 3 with a floor plan, then labelled as older versions, in which
    // "floorPlan" is an unknown key.
    QJsonObject design = QJsonDocument::fromJson(WriteDesign(PlannedDesign())).object();
    for (const int version : {1, 2}) {
        design["version"] = version;
        const DesignReadResult read = ReadDesign(QJsonDocument(design).toJson());
        ASSERT_TRUE(read.Settings) << version;
        EXPECT_FALSE(read.Settings->Plan.IsShown()) << version;
        // The plan is the default-constructed FloorPlan, not the one held in the file.
        EXPECT_EQ(read.Settings->Plan, FloorPlan{}) << version;
    }
}

// Saved as into another folder, the design finds its plan from there.
TEST_F(DesignFiles, SavingElsewhereRelativisesThePlanAgain)
{
    // The pictures' folder and a folder two levels down to save into.
    ASSERT_TRUE(QDir(m_directory.path()).mkpath(QStringLiteral("plans")));
    ASSERT_TRUE(QDir(m_directory.path()).mkpath(QStringLiteral("a/b")));
    CalcSettings settings = EdgeDesign();
    // An absolute path inside the test's folder, as the program would hold it.
    settings.Plan.Path = Path(QStringLiteral("plans/hall.png")).toStdString();
    const QString first = Path(QStringLiteral("first.ferrano"));
    ASSERT_FALSE(SaveDesign(first, settings));
    // Saved next to the plans folder, the path is stored relative to the design's own folder.
    EXPECT_EQ(QJsonDocument::fromJson(Contents(first))["floorPlan"]["path"].toString(), "plans/hall.png");

    const DesignReadResult opened = LoadDesign(first);
    ASSERT_TRUE(opened.Settings);
    // Loading turns it back into the absolute path it was saved from.
    EXPECT_EQ(opened.Settings->Plan.Path, settings.Plan.Path);
    const QString moved = Path(QStringLiteral("a/b/second.ferrano"));
    ASSERT_FALSE(SaveDesign(moved, *opened.Settings));
    // Saved from a/b, the same plan is reached by going up two folders.
    EXPECT_EQ(QJsonDocument::fromJson(Contents(moved))["floorPlan"]["path"].toString(), "../../plans/hall.png");
    const DesignReadResult reopened = LoadDesign(moved);
    ASSERT_TRUE(reopened.Settings);
    EXPECT_EQ(reopened.Settings->Plan.Path, settings.Plan.Path);
}

TEST(DesignFile, AddsItsExtensionOnlyWhenThereIsNone)
{
    // A name without any extension gets ".ferrano"; one that already has an extension, even
    // another one, stays as it is.
    EXPECT_EQ(WithDesignExtension(QStringLiteral("/a/hall")), "/a/hall.ferrano");
    EXPECT_EQ(WithDesignExtension(QStringLiteral("/a/hall.ferrano")), "/a/hall.ferrano");
    EXPECT_EQ(WithDesignExtension(QStringLiteral("/a/hall.json")), "/a/hall.json");
}

} // namespace
} // namespace ferrano
