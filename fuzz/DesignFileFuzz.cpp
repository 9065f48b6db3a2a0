// Any bytes as a design file, with the round trip a user makes: a design
// the reader accepts is written and read again and comes back the same, bit
// for bit (signed zeros and denormals included), and written again gives
// the very same bytes; each of its decimals is one a field shows and takes
// back, and each input of how the loops are driven lies within its range,
// so that it can always be saved again, and so does a floor plan. A design the reader refuses
// yields a refusal that is whole: the byte position lies inside the file, a
// key error names its key and a loop and angular point that exist, and the
// message can be worded in the default texts and in every shipped
// language. A refusal cannot change a model: the reader returns the whole
// design or the refusal, never part of a design, and the window and the
// command line take a model only from an accepted one.
//
// Anything else (a crash, undefined behaviour, a leak, a hang, an
// exception) is a finding.

#include "core/FieldChecks.h"
#include "core/LoopModel.h"
#include "core/NumberText.h"
#include "design/DesignFile.h"
#include "design/DesignMessages.h"
#include "lang/IniFile.h"
#include "lang/LanguageFile.h"

#include <QFile>
#include <QString>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using ferrano::CalcSettings;
using ferrano::DesignError;
using ferrano::DesignReadResult;

// Where the fuzzed design lies, for its floor plan's relative path.
QString DesignFolder()
{
    return QStringLiteral("/designs");
}

// Aborts so that libFuzzer keeps the input as a finding.
[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Every decimal of the model, in a fixed order.
std::vector<double> Decimals(const CalcSettings& settings)
{
    std::vector<double> values{settings.StartX, settings.StartY,        settings.FinalX,
                               settings.FinalY, settings.MeasurePointX, settings.MeasurePointY};
    for (const ferrano::LoopSettings& loop : settings.Loops) {
        values.push_back(loop.Current);
        values.push_back(loop.MeasureHeight);
        for (const ferrano::AngularPoint& point : loop.AngularPoints) {
            values.push_back(point.X);
            values.push_back(point.Y);
        }
    }
    const ferrano::FloorPlan& plan = settings.Plan;
    values.insert(values.end(), {plan.MetresPerUnit, plan.X, plan.Y, plan.RotationDegrees, plan.Opacity});
    const ferrano::ElectricsSettings& electrics = settings.Electrics;
    values.insert(values.end(), {electrics.LevelMaPerM, electrics.StandingHeightM});
    for (const ferrano::LoopDrive& drive : electrics.Loops)
        values.insert(values.end(),
                      {drive.Wire.CrossSectionMm2, drive.Wire.TapeWidthMm, drive.Wire.TapeThicknessMm,
                       drive.Feed.LengthM, drive.Feed.CrossSectionMm2, drive.TemperatureC, drive.Loss.At100HzDb,
                       drive.Loss.At1kHzDb, drive.Loss.At5kHzDb, drive.Channel.CurrentA, drive.Channel.VoltageV});
    return values;
}

// Each input of the electrics within its sane range.
bool ElectricsInRange(const ferrano::ElectricsSettings& electrics)
{
    using namespace ferrano;
    bool held = LevelRange.Holds(electrics.LevelMaPerM) && StandingHeightRange.Holds(electrics.StandingHeightM);
    for (const LoopDrive& drive : electrics.Loops)
        held = held && CrossSectionRange.Holds(drive.Wire.CrossSectionMm2)
            && TapeWidthRange.Holds(drive.Wire.TapeWidthMm) && TapeThicknessRange.Holds(drive.Wire.TapeThicknessMm)
            && FeedLengthRange.Holds(drive.Feed.LengthM) && CrossSectionRange.Holds(drive.Feed.CrossSectionMm2)
            && TemperatureRange.Holds(drive.TemperatureC) && MetalLossRange.Holds(drive.Loss.At100HzDb)
            && MetalLossRange.Holds(drive.Loss.At1kHzDb) && MetalLossRange.Holds(drive.Loss.At5kHzDb)
            && AmplifierCurrentRange.Holds(drive.Channel.CurrentA)
            && AmplifierVoltageRange.Holds(drive.Channel.VoltageV);
    return held;
}

// A floor plan's scale, turn and opacity within their limits, its path
// absolute; no plan at all is the default one.
bool PlanInRange(const ferrano::FloorPlan& plan)
{
    using ferrano::FloorPlan;
    if (!plan.IsShown()) return plan == FloorPlan{};
    return ferrano::IsPlanScale(plan.MetresPerUnit) && std::abs(plan.RotationDegrees) <= FloorPlan::MaxRotationDegrees
        && plan.Opacity >= FloorPlan::MinOpacity && plan.Opacity <= 1.0 && plan.Path.front() == '/';
}

// operator== takes -0 for 0; this does not.
bool Identical(const CalcSettings& a, const CalcSettings& b)
{
    if (!(a == b)) return false;
    const std::vector<double> left = Decimals(a);
    const std::vector<double> right = Decimals(b);
    for (std::size_t i = 0; i < left.size(); ++i)
        if (std::bit_cast<std::uint64_t>(left[i]) != std::bit_cast<std::uint64_t>(right[i])) return false;
    return true;
}

void CheckAccepted(const CalcSettings& settings)
{
    const ferrano::NumberLocale locale{".", ","};
    for (const double value : Decimals(settings)) {
        if (!ferrano::IsDecimalFieldValue(value)) Fail("a design opened with a value the fields refuse");
        if (!ferrano::NormalisedDecimal(ferrano::FloatToText(value, locale), locale))
            Fail("a field does not take the text it shows for an opened value");
    }
    if (!ElectricsInRange(settings.Electrics)) Fail("a design opened with a drive outside its range");
    if (!PlanInRange(settings.Plan)) Fail("a design opened with a floor plan outside its limits");
    const QByteArray written = ferrano::WriteDesign(settings, DesignFolder());
    const DesignReadResult again = ferrano::ReadDesign(written, DesignFolder());
    if (!again.Settings) Fail("a design opened, saved, does not open again");
    if (!Identical(*again.Settings, settings)) Fail("a design opened and saved comes back changed");
    if (ferrano::WriteDesign(*again.Settings, DesignFolder()) != written)
        Fail("a design saved twice gives other bytes");
}

// The default texts and those of every shipped language.
const std::vector<ferrano::LanguageTexts>& Languages()
{
    static const std::vector<ferrano::LanguageTexts> languages = [] {
        std::vector<ferrano::LanguageTexts> all{ferrano::ReadLanguage(ferrano::IniFile()).Texts};
        for (const char* name : {"English.lng", "Deutsch.lng", "Nederlands.lng"}) {
            QFile file(QStringLiteral(FERRANO_LANGUAGES_DIR "/") + QString::fromLatin1(name));
            if (!file.open(QIODevice::ReadOnly)) Fail("a shipped language file cannot be read");
            const QByteArray bytes = file.readAll();
            all.push_back(ferrano::ReadLanguage(ferrano::IniFile::Parse({bytes.constData(),
                                                                         static_cast<std::size_t>(bytes.size())}))
                              .Texts);
        }
        return all;
    }();
    return languages;
}

void CheckRefused(const DesignError& error, std::size_t size)
{
    using Kind = DesignError::Kind;
    if (error.Position < 0 || static_cast<std::uint64_t>(error.Position) > size)
        Fail("a refusal names a byte outside the file");
    const bool keyError = error.Type == Kind::MissingKey || error.Type == Kind::WrongType
                       || error.Type == Kind::BadValue || error.Type == Kind::WrongLength;
    if (keyError && error.Key.empty()) Fail("a refusal of a value names no key");
    if (error.Loop < 0 || error.Loop > 2 || error.Point < 0 || error.Point > ferrano::MaxAngularPoints + 1
        || (error.Point > 0 && error.Loop == 0))
        Fail("a refusal names a loop or an angular point that does not exist");
    for (const ferrano::LanguageTexts& texts : Languages()) {
        const std::string message = ferrano::DesignErrorMessage(error, QStringLiteral("/designs/hall.ferrano"), texts,
                                                                ferrano::NumberLocale{",", "."});
        if (keyError && message.find(error.Key) == std::string::npos) Fail("a refusal's message lacks its key");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const DesignReadResult read = ferrano::ReadDesign(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), DesignFolder());
    if (read.Settings) CheckAccepted(*read.Settings);
    else CheckRefused(read.Error, size);
    return 0;
}
