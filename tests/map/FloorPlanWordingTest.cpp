/*
 * Checks the sentences FloorPlanProblemMessage builds from a FloorPlanProblem (kind, detail text,
 * number), the plan's path, a language's FloorPlanTexts and a NumberLocale. The first test pins
 * the exact English wording of each kind, the second how a path holding characters that cannot be
 * seen is printed, and the third that each shipped language file words every kind with the path,
 * its limits and its detail. Texts come from ReadLanguage, run either on an empty IniFile or on a
 * language file loaded from FERRANO_LANGUAGES_DIR.
 */
#include "map/FloorPlanWording.h"

#include "lang/IniFile.h"
#include "lang/LanguageFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace ferrano {
namespace {

using Kind = FloorPlanProblem::Kind;

TEST(FloorPlanWording, NamesTheFileAndWhatIsWrong)
{
    // The empty IniFile yields the texts these English sentences are compared with; NumberLocale{}
    // writes a point for decimals and a comma between thousands, as in "400.0" and "100,000".
    const FloorPlanTexts texts = ReadLanguage(IniFile()).Texts.FloorPlan;
    const QString path = QStringLiteral("/plans/hall.png");
    // Rows give a detail string only where the sentence quotes it, and a number only for TooLarge,
    // whose 4e8 pixels read as 400.0 megapixels with a no-break space before the unit.
    const struct {
        FloorPlanProblem problem;
        const char* message;
    } rows[] = {
        {{Kind::Missing, {}, 0.0}, "The floor plan /plans/hall.png cannot be found."},
        {{Kind::Unreadable, QStringLiteral("Permission denied"), 0.0},
         "The floor plan /plans/hall.png cannot be read: Permission denied"},
        {{Kind::NotAPicture, {}, 0.0}, "The file /plans/hall.png is not a PNG, JPEG or SVG picture."},
        {{Kind::TooLarge, {}, 4e8},
         "The floor plan /plans/hall.png has 400.0\u00a0megapixels; a floor plan may have at most "
         "100\u00a0megapixels."},
        {{Kind::Empty, {}, 0.0}, "The floor plan /plans/hall.png is an empty picture."},
        {{Kind::FileTooLarge, {}, 0.0},
         "The file /plans/hall.png is larger than 64\u00a0MiB; it is not loaded as a floor plan."},
        {{Kind::NotSelfContained, QStringLiteral("/etc/photo.png"), 0.0},
         "The floor plan /plans/hall.png shows the picture /etc/photo.png without holding it. A floor plan must hold "
         "its pictures itself, as PNG or JPEG data."},
        {{Kind::ReadsOutside, QStringLiteral("<?xml-stylesheet href=\"/dev/zero\"?>"), 0.0},
         "The floor plan /plans/hall.png reaches beyond its own file with <?xml-stylesheet href=\"/dev/zero\"?>. A "
         "floor plan must hold everything it shows itself; stylesheets, entities and other files are not read."},
        {{Kind::TooManyElements, {}, 0.0},
         "The floor plan /plans/hall.png has more than 100,000 drawing elements, the most a floor plan may have."},
        {{Kind::TooManyAttributes, {}, 0.0},
         "The floor plan /plans/hall.png has an element with more than 256\u00A0attributes, the most an element of a "
         "floor plan may have."},
        {{Kind::SizeTooLarge, QStringLiteral("width=\"1e30\""), 0.0},
         "The floor plan /plans/hall.png gives its size as width=\"1e30\", far more than the 100\u00A0megapixels a "
         "floor plan may have."},
        {{Kind::CutShort, {}, 0.0},
         "The floor plan /plans/hall.png is cut short: the file ends before its picture does."},
        {{Kind::Damaged, {}, 0.0}, "The floor plan /plans/hall.png is damaged: its picture data cannot be decoded."},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FloorPlanProblemMessage(row.problem, path, texts, NumberLocale{}), row.message);
}

// A path is shown whole: what cannot be seen (a NUL, which would end the
// line where it is printed, control characters, invisible marks) is
// written out, and the rest, letters of any script, as it is.
TEST(FloorPlanWording, ShowsTheWholePathWithItsUnprintableCharactersWrittenOut)
{
    const FloorPlanTexts texts = ReadLanguage(IniFile()).Texts.FloorPlan;
    const struct {
        QString path;
        const char* shown;
    } rows[] = {
        {QStringLiteral("/plans/hall.png") + QChar(u'\0') + QStringLiteral("/etc/passwd"),
         "/plans/hall.png\\x00/etc/passwd"},
        {QStringLiteral("/plans/a\tb\nc\x1B[31m.png"), "/plans/a\\x09b\\x0Ac\\x1B[31m.png"},
        {QStringLiteral("/plans/Gr\u00FCndriss \u5E73\u9762\u200B\u007F.png"),
         "/plans/Gr\u00FCndriss \u5E73\u9762\\u{200B}\\x7F.png"},
    };
    // Missing is used because its sentence holds nothing but the path, so the message is fixed by
    // how the path is shown.
    for (const auto& row : rows) {
        EXPECT_EQ(FloorPlanProblemMessage({Kind::Missing, {}, 0.0}, row.path, texts, NumberLocale{}),
                  std::string("The floor plan ") + row.shown + " cannot be found.");
    }
    EXPECT_EQ(FloorPlanProblemMessage({Kind::NulInPath, {}, 0.0}, rows[0].path, texts, NumberLocale{}),
              "The floor plan's path /plans/hall.png\\x00/etc/passwd holds a NUL character, which no file name may "
              "hold.");
}

// Every shipped language words every problem, with the file's name and,
// for a picture too large, its size in the locale's digits.
TEST(FloorPlanWording, EveryShippedLanguageWordsEveryProblem)
{
    const QString path = QStringLiteral("/plans/hall.png");
    // Each shipped file is worded against every kind, NulInPath included.
    for (const char* language : {"English.lng", "Deutsch.lng", "Nederlands.lng"}) {
        const FloorPlanTexts texts =
            ReadLanguage(IniFile::Load(std::filesystem::path(FERRANO_LANGUAGES_DIR) / language)).Texts.FloorPlan;
        for (const Kind kind :
             {Kind::Missing, Kind::Unreadable, Kind::NotAPicture, Kind::TooLarge, Kind::Empty, Kind::FileTooLarge,
              Kind::NotSelfContained, Kind::ReadsOutside, Kind::TooManyElements, Kind::TooManyAttributes,
              Kind::SizeTooLarge, Kind::CutShort, Kind::Damaged, Kind::NulInPath}) {
            // The comma-decimal locale writes 123.45e6 pixels as "123,5" megapixels, to one
            // decimal, and groups thousands with a point, so the element limit reads "100.000".
            const std::string message = FloorPlanProblemMessage({kind, QStringLiteral("why"), 123.45e6}, path, texts,
                                                                NumberLocale{",", "."});
            EXPECT_THAT(message, testing::HasSubstr("/plans/hall.png")) << language;
            if (kind == Kind::TooLarge) {
                EXPECT_THAT(message, testing::HasSubstr("123,5")) << language;
            }
            if (kind == Kind::FileTooLarge) {
                EXPECT_THAT(message, testing::HasSubstr("64")) << language;
            }
            if (kind == Kind::TooManyElements) {
                EXPECT_THAT(message, testing::HasSubstr("100.000")) << language;
            }
            if (kind == Kind::TooManyAttributes) {
                // Both limits here are followed by a no-break space in each language.
                EXPECT_THAT(message, testing::HasSubstr("256\u00A0")) << language;
            }
            if (kind == Kind::SizeTooLarge) {
                EXPECT_THAT(message, testing::HasSubstr("100\u00A0")) << language;
            }
            // Only these three kinds are required to quote the detail "why".
            if (kind == Kind::NotSelfContained || kind == Kind::ReadsOutside || kind == Kind::SizeTooLarge) {
                EXPECT_THAT(message, testing::HasSubstr("why")) << language;
            }
        }
        // Each language must also give MapWithout some text.
        EXPECT_FALSE(texts.MapWithout.empty()) << language;
    }
}

} // namespace
} // namespace ferrano
