/*
 * Turns a reason a floor-plan picture could not be read into the applied language's message.
 * FloorPlanProblemMessage picks the pattern for the problem's kind and fills it through Fill, with
 * the file first in every case, followed by whatever limit or reason that kind names. The file is
 * shown with the platform's separators, and each character the reader could not see is written out
 * as an escape, so no part of the name is hidden from the message.
 */
#include "map/FloorPlanWording.h"

#include "lang/Pattern.h"
#include "lang/TextConversion.h"

#include <QDir>

#include <initializer_list>
#include <vector>

namespace ferrano {

namespace {

using Kind = FloorPlanProblem::Kind;

// Pixel counts are shown in megapixels: 24 000 000 pixels is shown as 24.
constexpr double PixelsPerMegapixel = 1e6;

// The braced values are copied into a vector so that each case can list its values inline; a
// pattern that does not fit them makes FormatPattern throw, as the header says.
std::string Fill(const std::string& pattern, std::initializer_list<FormatArg> values, const NumberLocale& locale)
{
    const std::vector<FormatArg> arguments(values);
    return FormatPattern(pattern, arguments, locale);
}

// A character the reader cannot see (a NUL, a control character, an
// invisible format mark), written out as \xHH or \u{HHHH} so that the whole
// path shows and no terminal acts on it.
bool IsUnprintable(char32_t code)
{
    // The plain space is kept, so a name with spaces reads as it is.
    return code != U' ' && !QChar::isPrint(code);
}

QString Escaped(char32_t code)
{
    const int digits = code <= 0xFF ? 2 : 4;
    const QString hex = QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(digits, u'0');
    return code <= 0xFF ? QStringLiteral("\\x") + hex : QStringLiteral("\\u{%1}").arg(hex);
}

std::string FileName(const QString& path)
{
    QString shown;
    // The path is walked by whole code points, so a character beyond the basic plane is tested and
    // escaped as one character rather than as two halves.
    for (const char32_t code : QDir::toNativeSeparators(path).toUcs4())
        shown += IsUnprintable(code) ? Escaped(code) : QString::fromUcs4(&code, 1);
    return ToUtf8(shown);
}

} // namespace

std::string FloorPlanProblemMessage(const FloorPlanProblem& problem, const QString& path, const FloorPlanTexts& texts,
                                    const NumberLocale& locale)
{
    const std::string file = FileName(path);
    switch (problem.Type) {
    case Kind::Missing: return Fill(texts.Missing, {file}, locale);
    case Kind::NotAPicture: return Fill(texts.NotAPicture, {file}, locale);
    // The picture's pixels and the limit are both given in megapixels.
    case Kind::TooLarge:
        return Fill(texts.TooLarge,
                    {file, problem.Pixels / PixelsPerMegapixel, MaxFloorPlanPixels / PixelsPerMegapixel}, locale);
    case Kind::Empty: return Fill(texts.Empty, {file}, locale);
    case Kind::FileTooLarge: return Fill(texts.FileTooLarge, {file, MaxSvgMebiBytes}, locale);
    case Kind::NotSelfContained: return Fill(texts.NotSelfContained, {file, ToUtf8(problem.Reason)}, locale);
    case Kind::ReadsOutside: return Fill(texts.ReadsOutside, {file, ToUtf8(problem.Reason)}, locale);
    case Kind::TooManyElements: return Fill(texts.TooManyElements, {file, double{MaxSvgElements}}, locale);
    case Kind::TooManyAttributes: return Fill(texts.TooManyAttributes, {file, double{MaxSvgAttributes}}, locale);
    case Kind::SizeTooLarge:
        return Fill(texts.SizeTooLarge, {file, ToUtf8(problem.Reason), MaxFloorPlanPixels / PixelsPerMegapixel},
                    locale);
    case Kind::CutShort: return Fill(texts.CutShort, {file}, locale);
    case Kind::Damaged: return Fill(texts.Damaged, {file}, locale);
    case Kind::NulInPath: return Fill(texts.NulInPath, {file}, locale);
    // Unreadable leaves the switch, so it and any value not listed get the general message with
    // the reason.
    case Kind::Unreadable: break;
    }
    return Fill(texts.Unreadable, {file, ToUtf8(problem.Reason)}, locale);
}

} // namespace ferrano
