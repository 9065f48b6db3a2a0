#include "map/FloorPlanWording.h"

#include "lang/Pattern.h"
#include "lang/TextConversion.h"

#include <QDir>

#include <initializer_list>
#include <vector>

namespace ferrano {

namespace {

using Kind = FloorPlanProblem::Kind;

constexpr double PixelsPerMegapixel = 1e6;

std::string Fill(const std::string& pattern, std::initializer_list<FormatArg> values, const NumberLocale& locale)
{
    const std::vector<FormatArg> arguments(values);
    return FormatPattern(pattern, arguments, locale);
}

std::string FileName(const QString& path)
{
    return ToUtf8(QDir::toNativeSeparators(path));
}

} // namespace

std::string FloorPlanProblemMessage(const FloorPlanProblem& problem, const QString& path, const FloorPlanTexts& texts,
                                    const NumberLocale& locale)
{
    const std::string file = FileName(path);
    switch (problem.Type) {
    case Kind::Missing: return Fill(texts.Missing, {file}, locale);
    case Kind::NotAPicture: return Fill(texts.NotAPicture, {file}, locale);
    case Kind::TooLarge:
        return Fill(texts.TooLarge,
                    {file, problem.Pixels / PixelsPerMegapixel, MaxFloorPlanPixels / PixelsPerMegapixel}, locale);
    case Kind::Empty: return Fill(texts.Empty, {file}, locale);
    case Kind::FileTooLarge: return Fill(texts.FileTooLarge, {file, MaxSvgMebiBytes}, locale);
    case Kind::NotSelfContained: return Fill(texts.NotSelfContained, {file, ToUtf8(problem.Reason)}, locale);
    case Kind::Unreadable: break;
    }
    return Fill(texts.Unreadable, {file, ToUtf8(problem.Reason)}, locale);
}

} // namespace ferrano
