/*
 * Turns a design model into the JSON text of a design file and back, and loads and saves such
 * files. Writing stores every decimal as its shortest round-trip string and picks the lowest
 * format version that holds the design: 1 for plain loops, 2 when the electrics differ from the
 * defaults, 3 when a floor plan is shown, each adding its section. Reading checks size, emptiness
 * and JSON syntax, then a Reader walks the object, and every refusal leaves it as a Refusal
 * exception carrying the key path, loop and point, which ReadDesign turns into a DesignReadResult.
 * LoadDesign opens only regular files and reads at most one byte past the size limit; SaveDesign
 * writes atomically, with the plan path stored relative to the design's folder.
 */
#include "design/DesignFile.h"

#include "core/FieldChecks.h"
#include "core/FloatError.h"
#include "core/NumberText.h"
#include "files/FileNames.h"
#include "lang/TextConversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <system_error>

namespace ferrano {

namespace {

using Kind = DesignError::Kind;

// Refusals leave the reader by exception; ReadDesign turns them into results.
struct Refusal {
    DesignError Error;
};

// Only the kind is set; every other field keeps its default, for the caller to fill.
DesignError ErrorOf(Kind kind)
{
    DesignError error;
    error.Type = kind;
    return error;
}

QString KeyName(std::string_view key)
{
    // Keys and kind words are plain ASCII, so Latin-1 reads them byte for byte.
    return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

// ---- Writing -------------------------------------------------------------------

// The shortest text that reads back to the same double.
QString NumberText(double value)
{
    // JSON has no form for NaN or infinity, so such a value ends the save instead of writing a
    // file that could not be read back.
    if (!std::isfinite(value)) throw std::domain_error("A design cannot hold a value that is not a finite number.");
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back to the same double:
    // 0.1 becomes "0.1", not "0.10000000000000001".
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

QJsonObject LoopObject(const LoopSettings& loop)
{
    QJsonArray points;
    for (const AngularPoint& point : loop.AngularPoints)
        points.append(QJsonObject{
            {QStringLiteral("x"), NumberText(point.X)}, {QStringLiteral("y"), NumberText(point.Y)}});
    // Windings and the point count stay JSON numbers, since Integer on reading refuses anything
    // else.
    return {
        {QStringLiteral("current"), NumberText(loop.Current)},
        {QStringLiteral("measureHeight"), NumberText(loop.MeasureHeight)},
        {QStringLiteral("windings"), loop.Windings},
        {QStringLiteral("angularPointCount"), loop.AngularPointCount},
        {QStringLiteral("angularPoints"), points},
    };
}

// The words a file uses for the kinds, indexed by the kinds' values.
constexpr std::array<std::string_view, 2> ConductorWords{"roundWire", "flatTape"};
constexpr std::array<std::string_view, 2> AmplifierWords{"currentDrive", "voltageDrive"};

template <typename KindEnum>
QString KindWord(KindEnum kind, const std::array<std::string_view, 2>& words)
{
    const auto index = static_cast<std::size_t>(kind);
    // A kind value with no word throws instead of reading past the array.
    if (index >= words.size()) throw std::domain_error("A design cannot hold a kind that has no name.");
    return KeyName(words[index]);
}

QJsonObject LoopDriveObject(const LoopDrive& drive)
{
    const Conductor& wire = drive.Wire;
    const QJsonObject conductor{
        {QStringLiteral("kind"), KindWord(wire.Kind, ConductorWords)},
        {QStringLiteral("crossSectionMm2"), NumberText(wire.CrossSectionMm2)},
        {QStringLiteral("tapeWidthMm"), NumberText(wire.TapeWidthMm)},
        {QStringLiteral("tapeThicknessMm"), NumberText(wire.TapeThicknessMm)},
    };
    const QJsonObject feed{
        {QStringLiteral("lengthM"), NumberText(drive.Feed.LengthM)},
        {QStringLiteral("crossSectionMm2"), NumberText(drive.Feed.CrossSectionMm2)},
    };
    const QJsonObject metalLoss{
        {QStringLiteral("at100HzDb"), NumberText(drive.Loss.At100HzDb)},
        {QStringLiteral("at1kHzDb"), NumberText(drive.Loss.At1kHzDb)},
        {QStringLiteral("at5kHzDb"), NumberText(drive.Loss.At5kHzDb)},
    };
    const QJsonObject amplifier{
        {QStringLiteral("kind"), KindWord(drive.Channel.Kind, AmplifierWords)},
        {QStringLiteral("currentA"), NumberText(drive.Channel.CurrentA)},
        {QStringLiteral("voltageV"), NumberText(drive.Channel.VoltageV)},
    };
    return {
        {QStringLiteral("conductor"), conductor},
        {QStringLiteral("feed"), feed},
        {QStringLiteral("temperatureC"), NumberText(drive.TemperatureC)},
        {QStringLiteral("metalLoss"), metalLoss},
        {QStringLiteral("amplifier"), amplifier},
    };
}

QJsonObject ElectricsObject(const ElectricsSettings& electrics)
{
    QJsonArray loops;
    for (const LoopDrive& drive : electrics.Loops) loops.append(LoopDriveObject(drive));
    return {
        {QStringLiteral("loops"), loops},
        {QStringLiteral("levelMaPerM"), NumberText(electrics.LevelMaPerM)},
        {QStringLiteral("standingHeightM"), NumberText(electrics.StandingHeightM)},
    };
}

bool SameBits(double a, double b)
{
    // Bits, not ==, so -0 differs from 0 and a NaN equals itself when its bits match.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool SameBits(const LoopDrive& a, const LoopDrive& b)
{
    // Kinds compare by value, every decimal field by its bits, so any difference at all makes the
    // electrics count as changed.
    return a.Wire.Kind == b.Wire.Kind && a.Channel.Kind == b.Channel.Kind
        && SameBits(a.Wire.CrossSectionMm2, b.Wire.CrossSectionMm2) && SameBits(a.Wire.TapeWidthMm, b.Wire.TapeWidthMm)
        && SameBits(a.Wire.TapeThicknessMm, b.Wire.TapeThicknessMm) && SameBits(a.Feed.LengthM, b.Feed.LengthM)
        && SameBits(a.Feed.CrossSectionMm2, b.Feed.CrossSectionMm2) && SameBits(a.TemperatureC, b.TemperatureC)
        && SameBits(a.Loss.At100HzDb, b.Loss.At100HzDb) && SameBits(a.Loss.At1kHzDb, b.Loss.At1kHzDb)
        && SameBits(a.Loss.At5kHzDb, b.Loss.At5kHzDb) && SameBits(a.Channel.CurrentA, b.Channel.CurrentA)
        && SameBits(a.Channel.VoltageV, b.Channel.VoltageV);
}

// Bit for bit, not by operator==: a -0 where the default is 0 must be
// written to survive.
bool AtDefaults(const ElectricsSettings& electrics)
{
    // A default-constructed value is the reference the design's electrics are held against.
    const ElectricsSettings defaults;
    return SameBits(electrics.Loops[0], defaults.Loops[0]) && SameBits(electrics.Loops[1], defaults.Loops[1])
        && SameBits(electrics.LevelMaPerM, defaults.LevelMaPerM)
        && SameBits(electrics.StandingHeightM, defaults.StandingHeightM);
}

// The plan's path as the file holds it: relative to the design's folder
// where a relative path leads there.
QString StoredPlanPath(const std::string& path, const QString& designFolder)
{
    // Forward slashes in the file whatever the platform, so designs read the same everywhere.
    QString absolute = QDir::fromNativeSeparators(FromUtf8(path));
    // An untitled design has no folder yet: the absolute path is stored.
    if (designFolder.isEmpty()) return absolute;
    // For a folder /d and plan /d/plans/a.png this gives "plans/a.png"; reading resolves it
    // against the folder again.
    const QString relative = QDir::fromNativeSeparators(QDir(designFolder).relativeFilePath(absolute));
    // The folder itself has an empty relative path, which a file cannot hold.
    return relative.isEmpty() ? QStringLiteral(".") : relative;
}

QJsonObject FloorPlanObject(const FloorPlan& plan, const QString& designFolder)
{
    return {
        {QStringLiteral("path"), StoredPlanPath(plan.Path, designFolder)},
        {QStringLiteral("metresPerUnit"), NumberText(plan.MetresPerUnit)},
        {QStringLiteral("x"), NumberText(plan.X)},
        {QStringLiteral("y"), NumberText(plan.Y)},
        {QStringLiteral("rotationDegrees"), NumberText(plan.RotationDegrees)},
        {QStringLiteral("opacity"), NumberText(plan.Opacity)},
    };
}

// The versions a design is written as, by what it holds.
constexpr int ElectricsVersion = 2;
constexpr int FloorPlanVersion = 3;

int VersionFor(const CalcSettings& settings)
{
    // A shown plan needs version 3, which also writes the electrics section, even at the defaults,
    // since 3 is above 2.
    if (settings.Plan.IsShown()) return FloorPlanVersion;
    return AtDefaults(settings.Electrics) ? 1 : ElectricsVersion;
}

// ---- Reading -------------------------------------------------------------------

// A long text value is cut here in a message: enough to recognise it.
constexpr qsizetype ShownTextLength = 40;

// The offending value as the file has it: a number in its shortest form, a
// text in JSON quotes and escapes.
std::string ValueText(const QJsonValue& value)
{
    if (value.isDouble()) {
        char buffer[64];
        const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value.toDouble());
        return std::string(buffer, result.ptr);
    }
    QString text = value.toString();
    // The cut is counted in UTF-16 units: when the fortieth unit opens a surrogate pair, 39 are
    // kept so the pair is dropped whole.
    if (text.size() > ShownTextLength) {
        // Never between the two halves of a character beyond the BMP.
        const qsizetype cut = text.at(ShownTextLength - 1).isHighSurrogate() ? ShownTextLength - 1 : ShownTextLength;
        text = text.left(cut) + QStringLiteral("...");
    }
    // QJsonDocument takes only an array or object, so the text is wrapped in a one-element array
    // to get JSON quoting and escapes.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return json.mid(1, json.size() - 2).toStdString(); // without the array's brackets
}

// One JSON object, the path that leads to it and the loop and angular point
// it belongs to, for naming what is wrong.
class Reader {
public:
    explicit Reader(QJsonObject object) : m_object(std::move(object)) {}

    QJsonValue Value(std::string_view key) const
    {
        // Undefined means the key is absent; a JSON null is present and is refused later by the
        // type checks.
        QJsonValue value = m_object.value(KeyName(key));
        if (value.isUndefined()) Refuse(Kind::MissingKey, key);
        return value;
    }

    bool Bool(std::string_view key) const
    {
        const QJsonValue value = Value(key);
        if (!value.isBool()) Refuse(Kind::WrongType, key);
        return value.toBool();
    }

    std::string Text(std::string_view key) const
    {
        const QJsonValue value = Value(key);
        if (!value.isString()) Refuse(Kind::WrongType, key);
        return ToUtf8(value.toString());
    }

    // A string in the written form, or a plain JSON number, that a decimal
    // field would accept.
    double Number(std::string_view key) const
    {
        const QJsonValue value = Value(key);
        double number = 0.0;
        // A plain JSON number is accepted as written, without any text conversion.
        if (value.isDouble()) {
            number = value.toDouble();
        } else if (value.isString()) {
            const QByteArray text = value.toString().toLatin1();
            const char* end = text.constData() + text.size();
            const std::from_chars_result result = std::from_chars(text.constData(), end, number,
                                                                  std::chars_format::general);
            // The whole text must be consumed: "1.5m" stops from_chars before the end, and a
            // leading space or '+' makes it fail, so both are refused as decimals.
            if (result.ptr != end || value.toString().size() != text.size()) RefuseDecimal(key, value);
            // Texts such as "1e400" or "1e-400" fall outside the double range and go to OutOfRange
            // instead of being refused at once.
            if (result.ec == std::errc::result_out_of_range) number = OutOfRange(key, value, text);
            else if (result.ec != std::errc()) RefuseDecimal(key, value);
        } else {
            Refuse(Kind::WrongType, key);
        }
        // Both the number and the text form end in the same check a decimal field applies.
        if (!IsDecimalFieldValue(number)) RefuseDecimal(key, value);
        return number;
    }

    // A decimal as Number reads it, within range; any value refused is
    // refused with the range it must lie in.
    double Number(std::string_view key, const ValueRange& range) const
    {
        // Read first so the message can show the value as the file has it.
        const QJsonValue value = Value(key);
        try {
            const double number = Number(key);
            // A readable decimal outside the range falls through to the range refusal below.
            if (range.Holds(number)) return number;
        } catch (const Refusal& refusal) {
            // Only bad values are reworded with the range: a missing key or a wrong type is passed
            // on unchanged, while a text like "abc" is reported with the range it must lie in.
            if (refusal.Error.Type != Kind::BadValue) throw;
        }
        DesignError error = ErrorAt(Kind::BadValue, key);
        error.Value = ValueText(value);
        error.Range = DesignError::Allowed::Range;
        error.Lowest = range.Minimum;
        error.Highest = range.Maximum;
        throw Refusal{std::move(error)};
    }

    // A text that is one of words: its index.
    std::size_t Choice(std::string_view key, std::span<const std::string_view> words) const
    {
        const QJsonValue value = Value(key);
        if (!value.isString()) Refuse(Kind::WrongType, key);
        const std::string text = ToUtf8(value.toString());
        // An exact, case-sensitive match; the index is the position in words, which is why the
        // word arrays follow the kinds' values.
        const auto found = std::find(words.begin(), words.end(), text);
        if (found != words.end()) return static_cast<std::size_t>(found - words.begin());
        DesignError error = ErrorAt(Kind::BadValue, key);
        error.Value = ValueText(value);
        error.Range = DesignError::Allowed::Choice;
        error.Choices.assign(words.begin(), words.end());
        throw Refusal{std::move(error)};
    }

    // The object at key, read with this reader's path and place.
    Reader Object(std::string_view key) const
    {
        const QJsonValue value = Value(key);
        if (!value.isObject()) Refuse(Kind::WrongType, key);
        Reader member(value.toObject());
        // The nested object inherits the loop and point, so a wrong value deep inside still names
        // them.
        member.m_path = Path(key);
        member.m_loop = m_loop;
        member.m_point = m_point;
        return member;
    }

    // A whole JSON number from minimum to maximum.
    std::int64_t Integer(std::string_view key, std::int64_t minimum, std::int64_t maximum) const
    {
        const QJsonValue value = Value(key);
        // Only JSON numbers: a string "3" is refused as WrongType, unlike decimals.
        if (!value.isDouble()) Refuse(Kind::WrongType, key);
        const double number = value.toDouble();
        // 2.5 passes the bounds but not trunc, and 0 windings fails the lower bound; both are
        // refused with the whole range.
        if (!(number >= static_cast<double>(minimum) && number <= static_cast<double>(maximum))
            || number != std::trunc(number)) {
            DesignError error = ErrorAt(Kind::BadValue, key);
            error.Value = ValueText(value);
            error.Range = DesignError::Allowed::Whole;
            error.Minimum = minimum;
            error.Maximum = maximum;
            throw Refusal{std::move(error)};
        }
        // Exact, since the number is whole and within bounds.
        return static_cast<std::int64_t>(number);
    }

    QJsonArray Array(std::string_view key, qsizetype length) const
    {
        const QJsonValue value = Value(key);
        if (!value.isArray()) Refuse(Kind::WrongType, key);
        // A loop with angularPointCount 4 must hold exactly 5 entries, or the array is refused as
        // WrongLength.
        if (value.toArray().size() != length) Refuse(Kind::WrongLength, key);
        return value.toArray();
    }

    // Entry index of the array at key, which holds the loops or the
    // angular points of this loop.
    enum class Entries { Loops, AngularPoints };
    Reader Element(const QJsonArray& array, qsizetype index, std::string_view key, Entries entries) const
    {
        // A non-object entry gives an empty object; the reader is built first so the refusal below
        // carries the entry's own path.
        Reader element(array.at(index).toObject());
        // The index is appended to the path, as in "loops[1].angularPoints[3]".
        element.m_path = Path(key) + "[" + std::to_string(index) + "]";
        // Loops and points are numbered from 1, as the messages and the map show them; the other
        // number is inherited.
        element.m_loop = entries == Entries::Loops ? static_cast<int>(index) + 1 : m_loop;
        element.m_point = entries == Entries::AngularPoints ? static_cast<int>(index) + 1 : m_point;
        // The empty key makes the path the entry's own, without a trailing key.
        if (!array.at(index).isObject()) element.Refuse(Kind::WrongType, {});
        return element;
    }

    [[noreturn]] void Refuse(Kind kind, std::string_view key) const { throw Refusal{ErrorAt(kind, key)}; }

private:
    std::string Path(std::string_view key) const
    {
        // With an empty key the reader's own path is used; otherwise keys are joined with dots:
        // "loops[0]" and "current" give "loops[0].current".
        if (key.empty()) return m_path;
        return m_path.empty() ? std::string(key) : m_path + "." + std::string(key);
    }

    DesignError ErrorAt(Kind kind, std::string_view key) const
    {
        DesignError error = ErrorOf(kind);
        error.Key = Path(key);
        error.Loop = m_loop;
        error.Point = m_point;
        return error;
    }

    // A number text beyond the double range is refused, one too small for
    // it becomes zero, as a field takes them.
    double OutOfRange(std::string_view key, const QJsonValue& value, const QByteArray& text) const
    {
        try {
            // The text is read again with a dot as decimal mark and a comma as grouping mark; a
            // ConvertError means the value is refused as a decimal.
            return TextToFloat(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                               NumberLocale{".", ","});
        } catch (const ConvertError&) {
            RefuseDecimal(key, value);
        }
    }

    [[noreturn]] void RefuseDecimal(std::string_view key, const QJsonValue& value) const
    {
        DesignError error = ErrorAt(Kind::BadValue, key);
        error.Value = ValueText(value);
        error.Range = DesignError::Allowed::Decimal;
        throw Refusal{std::move(error)};
    }

    QJsonObject m_object;
    std::string m_path;
    int m_loop = 0;
    int m_point = 0;
};

std::int32_t Int32(std::int64_t value)
{
    // Safe narrowing only because every caller first bounds the value with Integer to the int32
    // range.
    return static_cast<std::int32_t>(value);
}

LoopSettings ReadLoop(const Reader& reader)
{
    LoopSettings loop;
    loop.Current = reader.Number("current");
    loop.MeasureHeight = reader.Number("measureHeight");
    loop.Windings = Int32(reader.Integer("windings", 1, std::numeric_limits<std::int32_t>::max()));
    // The count is bounded before it sets the array length, so a huge count never asks for a huge
    // array.
    loop.AngularPointCount = Int32(reader.Integer("angularPointCount", MinAngularPoints, MaxAngularPoints));
    // The array must hold one entry more than the count.
    const QJsonArray points = reader.Array("angularPoints", loop.AngularPointCount + 1);
    for (qsizetype i = 0; i < points.size(); ++i) {
        const Reader point = reader.Element(points, i, "angularPoints", Reader::Entries::AngularPoints);
        // Point coordinates are decimals without a range of their own.
        loop.AngularPoints.push_back({point.Number("x"), point.Number("y")});
    }
    return loop;
}

LoopDrive ReadLoopDrive(const Reader& reader)
{
    LoopDrive drive;
    const Reader wire = reader.Object("conductor");
    // The index from Choice equals the kind's value, since ConductorWords is ordered by it.
    drive.Wire.Kind = static_cast<ConductorKind>(wire.Choice("kind", ConductorWords));
    drive.Wire.CrossSectionMm2 = wire.Number("crossSectionMm2", CrossSectionRange);
    drive.Wire.TapeWidthMm = wire.Number("tapeWidthMm", TapeWidthRange);
    drive.Wire.TapeThicknessMm = wire.Number("tapeThicknessMm", TapeThicknessRange);
    const Reader feed = reader.Object("feed");
    drive.Feed.LengthM = feed.Number("lengthM", FeedLengthRange);
    drive.Feed.CrossSectionMm2 = feed.Number("crossSectionMm2", CrossSectionRange);
    drive.TemperatureC = reader.Number("temperatureC", TemperatureRange);
    const Reader loss = reader.Object("metalLoss");
    drive.Loss.At100HzDb = loss.Number("at100HzDb", MetalLossRange);
    drive.Loss.At1kHzDb = loss.Number("at1kHzDb", MetalLossRange);
    drive.Loss.At5kHzDb = loss.Number("at5kHzDb", MetalLossRange);
    const Reader channel = reader.Object("amplifier");
    drive.Channel.Kind = static_cast<AmplifierKind>(channel.Choice("kind", AmplifierWords));
    drive.Channel.CurrentA = channel.Number("currentA", AmplifierCurrentRange);
    drive.Channel.VoltageV = channel.Number("voltageV", AmplifierVoltageRange);
    return drive;
}

ElectricsSettings ReadElectrics(const Reader& reader)
{
    ElectricsSettings electrics;
    // Exactly two loop drives, one for each loop, numbered 1 and 2 in messages.
    const QJsonArray loops = reader.Array("loops", 2);
    for (qsizetype i = 0; i < 2; ++i)
        electrics.Loops[static_cast<std::size_t>(i)] =
            ReadLoopDrive(reader.Element(loops, i, "loops", Reader::Entries::Loops));
    electrics.LevelMaPerM = reader.Number("levelMaPerM", LevelRange);
    electrics.StandingHeightM = reader.Number("standingHeightM", StandingHeightRange);
    return electrics;
}

// The file's format version, once it is one this program reads.
std::int64_t CheckFormat(const Reader& reader)
{
    const QJsonValue format = reader.Value("format");
    // A missing or different format name makes the file not a design, before its version is even
    // looked at.
    if (!format.isString() || ToUtf8(format.toString()) != DesignFormatName) reader.Refuse(Kind::NotADesign, "format");
    const QJsonValue version = reader.Value("version");
    if (!version.isDouble()) reader.Refuse(Kind::WrongType, "version");
    const double number = version.toDouble();
    // A whole version above the supported one means a newer program wrote the file; a fraction or
    // a value below 1 falls through to Integer and is refused as a bad value: 7 gives
    // NewerVersion, 2.5 gives BadValue.
    if (number > DesignFormatVersion && number == std::trunc(number)) {
        DesignError error = ErrorOf(Kind::NewerVersion);
        error.Key = "version";
        // Clamped so the stored number is always an exact int64 for the message.
        error.Version = number < 1e15 ? static_cast<std::int64_t>(number) : std::int64_t{999999999999999};
        throw Refusal{std::move(error)};
    }
    return reader.Integer("version", 1, DesignFormatVersion);
}

constexpr ValueRange MetresPerUnitRange{FloorPlan::MinMetresPerUnit, FloorPlan::MaxMetresPerUnit};
constexpr ValueRange RotationRange{-FloorPlan::MaxRotationDegrees, FloorPlan::MaxRotationDegrees};
constexpr ValueRange OpacityRange{FloorPlan::MinOpacity, 1.0};
constexpr ValueRange CornerRange{-FloorPlan::MaxCornerMetres, FloorPlan::MaxCornerMetres};

FloorPlan ReadFloorPlan(const Reader& reader, const QString& designFolder)
{
    FloorPlan plan;
    const std::string path = reader.Text("path");
    // A plan always has a picture; without one there would be no plan object.
    if (path.empty()) reader.Refuse(Kind::MissingKey, "path");
    // A relative path is resolved against the design's folder and an absolute one kept; cleanPath
    // then folds "." and "..", so "." becomes the folder and "plans/../a.png" the folder's a.png.
    const QString absolute = QDir(designFolder).absoluteFilePath(FromUtf8(path));
    plan.Path = ToUtf8(QDir::cleanPath(absolute));
    plan.MetresPerUnit = reader.Number("metresPerUnit", MetresPerUnitRange);
    plan.X = reader.Number("x", CornerRange);
    plan.Y = reader.Number("y", CornerRange);
    plan.RotationDegrees = reader.Number("rotationDegrees", RotationRange);
    plan.Opacity = reader.Number("opacity", OpacityRange);
    return plan;
}

CalcSettings ReadSettings(const Reader& reader, const QString& designFolder)
{
    // Checked first, so a file that is not a design is refused as such before any other key.
    const std::int64_t version = CheckFormat(reader);
    CalcSettings settings;
    // Keys are read in this order, so the first missing or wrong one in it is the one reported.
    settings.TwoLoops = reader.Bool("twoLoops");
    settings.Quadrature = reader.Bool("quadrature");
    settings.FieldIntensityInMaPerM = reader.Bool("fieldIntensityInMaPerM");
    settings.ShowNegativeValues = reader.Bool("showNegativeValues");
    settings.Date = reader.Text("date");
    settings.ReservedFor = reader.Text("reservedFor");
    settings.StartX = reader.Number("startX");
    settings.StartY = reader.Number("startY");
    settings.FinalX = reader.Number("finalX");
    settings.FinalY = reader.Number("finalY");
    settings.ResultsX = Int32(reader.Integer("resultsX", MinResults, MaxResults));
    settings.ResultsY = Int32(reader.Integer("resultsY", MinResults, MaxResults));
    settings.MeasurePointX = reader.Number("measurePointX");
    settings.MeasurePointY = reader.Number("measurePointY");
    const QJsonArray loops = reader.Array("loops", 2);
    for (qsizetype i = 0; i < 2; ++i)
        settings.Loops[static_cast<std::size_t>(i)] =
            ReadLoop(reader.Element(loops, i, "loops", Reader::Entries::Loops));
    // Version 1 knew nothing of the electrics: its designs take the
    // defaults, whatever else the file may hold.
    if (version >= ElectricsVersion) settings.Electrics = ReadElectrics(reader.Object("electrics"));
    // A version 3 file must hold both sections, since version 3 is also at least version 2.
    if (version >= FloorPlanVersion) settings.Plan = ReadFloorPlan(reader.Object("floorPlan"), designFolder);
    return settings;
}

DesignReadResult Refused(DesignError error)
{
    return {std::nullopt, std::move(error)};
}

DesignReadResult Refused(Kind kind)
{
    return Refused(ErrorOf(kind));
}

DesignReadResult CannotRead(const QString& reason)
{
    DesignError error = ErrorOf(Kind::CannotRead);
    error.Reason = reason;
    return Refused(std::move(error));
}

// Where the JSON reader stopped, as a byte of the file: it counts one past
// the end when the file ends inside a text.
DesignReadResult NotJson(const QJsonParseError& parse, QByteArrayView bytes)
{
    // Nesting too deep for the JSON reader gets its own kind; every other parse error is NotJson.
    DesignError error = ErrorOf(parse.error == QJsonParseError::DeepNesting ? Kind::TooDeep : Kind::NotJson);
    // Clamped to the file's bytes, so the one-past-end offset of a text left open at the end stays
    // inside 0 to the file size.
    error.Position = std::clamp<std::int64_t>(parse.offset, 0, bytes.size());
    return Refused(std::move(error));
}

} // namespace

QByteArray WriteDesign(const CalcSettings& settings, const QString& designFolder)
{
    QJsonArray loops;
    for (const LoopSettings& loop : settings.Loops) loops.append(LoopObject(loop));
    // The lowest version that holds the design keeps it readable by the
    // programs that know only that one.
    const int version = VersionFor(settings);
    QJsonObject design{
        {QStringLiteral("format"), KeyName(DesignFormatName)},
        {QStringLiteral("version"), version},
        {QStringLiteral("twoLoops"), settings.TwoLoops},
        {QStringLiteral("quadrature"), settings.Quadrature},
        {QStringLiteral("fieldIntensityInMaPerM"), settings.FieldIntensityInMaPerM},
        {QStringLiteral("showNegativeValues"), settings.ShowNegativeValues},
        {QStringLiteral("date"), FromUtf8(settings.Date)},
        {QStringLiteral("reservedFor"), FromUtf8(settings.ReservedFor)},
        {QStringLiteral("startX"), NumberText(settings.StartX)},
        {QStringLiteral("startY"), NumberText(settings.StartY)},
        {QStringLiteral("finalX"), NumberText(settings.FinalX)},
        {QStringLiteral("finalY"), NumberText(settings.FinalY)},
        {QStringLiteral("resultsX"), settings.ResultsX},
        {QStringLiteral("resultsY"), settings.ResultsY},
        {QStringLiteral("measurePointX"), NumberText(settings.MeasurePointX)},
        {QStringLiteral("measurePointY"), NumberText(settings.MeasurePointY)},
        {QStringLiteral("loops"), loops},
    };
    if (version >= ElectricsVersion) design.insert(QStringLiteral("electrics"), ElectricsObject(settings.Electrics));
    if (version >= FloorPlanVersion)
        design.insert(QStringLiteral("floorPlan"), FloorPlanObject(settings.Plan, designFolder));
    // Indented output keeps the file readable and comparable by hand.
    return QJsonDocument(design).toJson(QJsonDocument::Indented);
}

DesignReadResult ReadDesign(QByteArrayView bytes, const QString& designFolder)
{
    // Size is checked before emptiness and parsing, so an oversized input is never parsed.
    if (bytes.size() > MaxDesignFileSize) return Refused(Kind::TooLarge);
    if (bytes.isEmpty()) return Refused(Kind::Empty);
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &parse);
    if (parse.error != QJsonParseError::NoError) return NotJson(parse, bytes);
    // Valid JSON whose top level is an array or a value is not a design.
    if (!document.isObject()) return Refused(Kind::NotADesign);
    try {
        // The root reader has an empty path, so top-level keys are named bare, like "twoLoops".
        return {ReadSettings(Reader(document.object()), designFolder), {}};
    } catch (const Refusal& refusal) {
        return Refused(refusal.Error);
    }
}

DesignReadResult LoadDesign(const QString& path)
{
    QFile file(path);
#if defined(Q_OS_UNIX)
    // Opened without waiting for a writer, and judged by what was opened
    // rather than by what the name showed a moment before.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return CannotRead(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status {};
    // Directories, FIFOs and devices are refused as not regular files, and the descriptor is
    // closed since no QFile owns it yet.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return Refused(Kind::NotRegularFile);
    }
    // Once open succeeds, QFile owns the descriptor and closes it; only on failure is it closed
    // here.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return CannotRead(file.errorString());
    }
#else
    const QFileInfo info(path);
    // Checked by name; a missing path goes on to open, whose error message says why.
    if (info.exists() && !info.isFile()) return Refused(Kind::NotRegularFile);
    if (!file.open(QIODevice::ReadOnly)) return CannotRead(file.errorString());
#endif
    // One byte past the limit is enough for ReadDesign to tell an oversized file from one at the
    // limit, without reading all of it.
    const QByteArray bytes = file.read(MaxDesignFileSize + 1);
    if (file.error() != QFileDevice::NoError) return CannotRead(file.errorString());
    // The design's folder resolves a relative floor plan path.
    return ReadDesign(bytes, QFileInfo(path).absolutePath());
}

std::optional<WriteFailure> SaveDesign(const QString& path, const CalcSettings& settings)
{
    // The same folder is used for the plan path written, so it matches what LoadDesign resolves
    // from this file's location.
    return WriteFileAtomically(path, WriteDesign(settings, QFileInfo(path).absolutePath()));
}

QString WithDesignExtension(const QString& fileName)
{
    return WithExtension(fileName, KeyName(DesignExtension));
}

} // namespace ferrano
