#include "lang/TextTables.h"

#include <gtest/gtest.h>

namespace ferrano {
namespace {

TEST(TextTables, EverythingIsEmptyBeforeALanguageIsApplied)
{
    const LanguageTexts texts;
    for (const std::string& entry : texts.TextTable) EXPECT_TRUE(entry.empty());
    for (const std::string& entry : texts.DialogTexts) EXPECT_TRUE(entry.empty());
    EXPECT_TRUE(texts.ApplicationTitle.empty());
    EXPECT_EQ(texts.TextTable.size(), 93u);
    EXPECT_EQ(texts.DialogTexts.size(), 30u);

    const LanguageList list;
    EXPECT_TRUE(list.Languages.empty());
    EXPECT_EQ(list.LanguageIndex, -1);
    EXPECT_EQ(list.Current(), nullptr);
}

TEST(TextTables, CurrentLanguageFollowsTheIndex)
{
    LanguageList list;
    list.Languages = {{"English", "/opt/English.lng"}, {"Deutsch", "/opt/Deutsch.lng"}};
    list.LanguageIndex = 1;
    ASSERT_NE(list.Current(), nullptr);
    EXPECT_EQ(list.Current()->LanguageName, "Deutsch");
    list.LanguageIndex = 2;
    EXPECT_EQ(list.Current(), nullptr);
}

} // namespace
} // namespace ferrano
