#include "design/DesignFile.h"

#include "files/FileNames.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace ferrano {

namespace {

using Kind = DesignError::Kind;

// Refusals leave the reader by exception; ReadDesign turns them into results.
struct Refusal {
    DesignError Error;
};

[[noreturn]] void Refuse(Kind kind, std::string key)
{
    DesignError error;
    error.Type = kind;
    error.Key = std::move(key);
    throw Refusal{std::move(error)};
}

QString KeyName(std::string_view key)
{
    return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

// ---- Writing -------------------------------------------------------------------

// The shortest text that reads back to the same double.
QString NumberText(double value)
{
    if (!std::isfinite(value)) throw std::domain_error("A design cannot hold a value that is not a finite number.");
    char buffer[64];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

QJsonObject LoopObject(const LoopSettings& loop)
{
    QJsonArray points;
    for (const AngularPoint& point : loop.AngularPoints)
        points.append(QJsonObject{
            {QStringLiteral("x"), NumberText(point.X)}, {QStringLiteral("y"), NumberText(point.Y)}});
    return {
        {QStringLiteral("current"), NumberText(loop.Current)},
        {QStringLiteral("measureHeight"), NumberText(loop.MeasureHeight)},
        {QStringLiteral("windings"), loop.Windings},
        {QStringLiteral("angularPointCount"), loop.AngularPointCount},
        {QStringLiteral("angularPoints"), points},
    };
}

// ---- Reading -------------------------------------------------------------------

// One JSON object and the path that leads to it, for naming what is wrong.
class Reader {
public:
    Reader(QJsonObject object, std::string path) : m_object(std::move(object)), m_path(std::move(path)) {}

    QJsonValue Value(std::string_view key) const
    {
        QJsonValue value = m_object.value(KeyName(key));
        if (value.isUndefined()) Refuse(Kind::MissingKey, Path(key));
        return value;
    }

    bool Bool(std::string_view key) const
    {
        const QJsonValue value = Value(key);
        if (!value.isBool()) Refuse(Kind::WrongType, Path(key));
        return value.toBool();
    }

    std::string Text(std::string_view key) const
    {
        const QJsonValue value = Value(key);
        if (!value.isString()) Refuse(Kind::WrongType, Path(key));
        return value.toString().toStdString();
    }

    // A string in the written form, or a plain JSON number.
    double Number(std::string_view key) const
    {
        const QJsonValue value = Value(key);
        double number = 0.0;
        if (value.isDouble()) {
            number = value.toDouble();
        } else if (value.isString()) {
            const QByteArray text = value.toString().toLatin1();
            const char* end = text.constData() + text.size();
            const std::from_chars_result result = std::from_chars(text.constData(), end, number,
                                                                  std::chars_format::general);
            if (result.ec != std::errc() || result.ptr != end || value.toString().size() != text.size())
                Refuse(Kind::BadValue, Path(key));
        } else {
            Refuse(Kind::WrongType, Path(key));
        }
        if (!std::isfinite(number)) Refuse(Kind::BadValue, Path(key));
        return number;
    }

    // A whole JSON number from minimum to maximum.
    std::int64_t Integer(std::string_view key, std::int64_t minimum, std::int64_t maximum) const
    {
        const QJsonValue value = Value(key);
        if (!value.isDouble()) Refuse(Kind::WrongType, Path(key));
        const double number = value.toDouble();
        if (!(number >= static_cast<double>(minimum) && number <= static_cast<double>(maximum))
            || number != std::trunc(number))
            Refuse(Kind::BadValue, Path(key));
        return static_cast<std::int64_t>(number);
    }

    QJsonArray Array(std::string_view key, qsizetype length) const
    {
        const QJsonValue value = Value(key);
        if (!value.isArray()) Refuse(Kind::WrongType, Path(key));
        if (value.toArray().size() != length) Refuse(Kind::WrongLength, Path(key));
        return value.toArray();
    }

    std::string Path(std::string_view key) const
    {
        return m_path.empty() ? std::string(key) : m_path + "." + std::string(key);
    }

private:
    QJsonObject m_object;
    std::string m_path;
};

Reader Element(const QJsonArray& array, qsizetype index, const std::string& arrayPath)
{
    const std::string path = arrayPath + "[" + std::to_string(index) + "]";
    if (!array.at(index).isObject()) Refuse(Kind::WrongType, path);
    return Reader(array.at(index).toObject(), path);
}

std::int32_t Int32(std::int64_t value)
{
    return static_cast<std::int32_t>(value);
}

LoopSettings ReadLoop(const Reader& reader)
{
    LoopSettings loop;
    loop.Current = reader.Number("current");
    loop.MeasureHeight = reader.Number("measureHeight");
    loop.Windings = Int32(reader.Integer("windings", 1, std::numeric_limits<std::int32_t>::max()));
    loop.AngularPointCount = Int32(reader.Integer("angularPointCount", MinAngularPoints, MaxAngularPoints));
    const QJsonArray points = reader.Array("angularPoints", loop.AngularPointCount + 1);
    const std::string pointsPath = reader.Path("angularPoints");
    for (qsizetype i = 0; i < points.size(); ++i) {
        const Reader point = Element(points, i, pointsPath);
        loop.AngularPoints.push_back({point.Number("x"), point.Number("y")});
    }
    return loop;
}

void CheckFormat(const Reader& reader)
{
    const QJsonValue format = reader.Value("format");
    if (!format.isString() || format.toString().toStdString() != DesignFormatName) Refuse(Kind::NotADesign, "format");
    const QJsonValue version = reader.Value("version");
    if (!version.isDouble()) Refuse(Kind::WrongType, "version");
    const double number = version.toDouble();
    if (number != std::trunc(number)) Refuse(Kind::BadValue, "version");
    if (number > DesignFormatVersion) {
        DesignError error;
        error.Type = Kind::NewerVersion;
        error.Key = "version";
        error.Version = number < 1e15 ? static_cast<std::int64_t>(number) : std::int64_t{999999999999999};
        throw Refusal{std::move(error)};
    }
    reader.Integer("version", 1, DesignFormatVersion);
}

CalcSettings ReadSettings(const Reader& reader)
{
    CheckFormat(reader);
    CalcSettings settings;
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
        settings.Loops[static_cast<std::size_t>(i)] = ReadLoop(Element(loops, i, "loops"));
    return settings;
}

DesignReadResult Refused(DesignError error)
{
    return {std::nullopt, std::move(error)};
}

} // namespace

QByteArray WriteDesign(const CalcSettings& settings)
{
    QJsonArray loops;
    for (const LoopSettings& loop : settings.Loops) loops.append(LoopObject(loop));
    const QJsonObject design{
        {QStringLiteral("format"), KeyName(DesignFormatName)},
        {QStringLiteral("version"), DesignFormatVersion},
        {QStringLiteral("twoLoops"), settings.TwoLoops},
        {QStringLiteral("quadrature"), settings.Quadrature},
        {QStringLiteral("fieldIntensityInMaPerM"), settings.FieldIntensityInMaPerM},
        {QStringLiteral("showNegativeValues"), settings.ShowNegativeValues},
        {QStringLiteral("date"), QString::fromStdString(settings.Date)},
        {QStringLiteral("reservedFor"), QString::fromStdString(settings.ReservedFor)},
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
    return QJsonDocument(design).toJson(QJsonDocument::Indented);
}

DesignReadResult ReadDesign(QByteArrayView bytes)
{
    if (bytes.size() > MaxDesignFileSize) return Refused({Kind::TooLarge, {}, 0, 0, {}});
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &parse);
    if (parse.error != QJsonParseError::NoError) return Refused({Kind::NotJson, {}, parse.offset, 0, {}});
    if (!document.isObject()) return Refused({Kind::NotADesign, {}, 0, 0, {}});
    try {
        return {ReadSettings(Reader(document.object(), {})), {}};
    } catch (const Refusal& refusal) {
        return Refused(refusal.Error);
    }
}

DesignReadResult LoadDesign(const QString& path)
{
    QFile file(path);
    // Anything but a regular file is no design, and a pipe or a device
    // might never end.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) return Refused({Kind::NotADesign, {}, 0, 0, {}});
    if (!file.open(QIODevice::ReadOnly)) return Refused({Kind::CannotRead, {}, 0, 0, file.errorString()});
    const QByteArray bytes = file.read(MaxDesignFileSize + 1);
    if (file.error() != QFileDevice::NoError) return Refused({Kind::CannotRead, {}, 0, 0, file.errorString()});
    return ReadDesign(bytes);
}

std::optional<WriteFailure> SaveDesign(const QString& path, const CalcSettings& settings)
{
    return WriteFileAtomically(path, WriteDesign(settings));
}

QString WithDesignExtension(const QString& fileName)
{
    return WithExtension(fileName, KeyName(DesignExtension));
}

} // namespace ferrano
