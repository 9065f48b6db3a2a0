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
    const FloorPlanTexts texts = ReadLanguage(IniFile()).Texts.FloorPlan;
    const QString path = QStringLiteral("/plans/hall.png");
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
    };
    for (const auto& row : rows)
        EXPECT_EQ(FloorPlanProblemMessage(row.problem, path, texts, NumberLocale{}), row.message);
}

// Every shipped language words every problem, with the file's name and,
// for a picture too large, its size in the locale's digits.
TEST(FloorPlanWording, EveryShippedLanguageWordsEveryProblem)
{
    const QString path = QStringLiteral("/plans/hall.png");
    for (const char* language : {"English.lng", "Deutsch.lng", "Nederlands.lng"}) {
        const FloorPlanTexts texts =
            ReadLanguage(IniFile::Load(std::filesystem::path(FERRANO_LANGUAGES_DIR) / language)).Texts.FloorPlan;
        for (const Kind kind : {Kind::Missing, Kind::Unreadable, Kind::NotAPicture, Kind::TooLarge, Kind::Empty,
                                Kind::FileTooLarge, Kind::NotSelfContained}) {
            const std::string message = FloorPlanProblemMessage({kind, QStringLiteral("why"), 123.45e6}, path, texts,
                                                                NumberLocale{",", "."});
            EXPECT_THAT(message, testing::HasSubstr("/plans/hall.png")) << language;
            if (kind == Kind::TooLarge) {
                EXPECT_THAT(message, testing::HasSubstr("123,5")) << language;
            }
            if (kind == Kind::FileTooLarge) {
                EXPECT_THAT(message, testing::HasSubstr("64")) << language;
            }
            if (kind == Kind::NotSelfContained) {
                EXPECT_THAT(message, testing::HasSubstr("why")) << language;
            }
        }
        EXPECT_FALSE(texts.MapWithout.empty()) << language;
    }
}

} // namespace
} // namespace ferrano
