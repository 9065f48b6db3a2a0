/*
 * These tests check that the language tables start empty and that LanguageList::Current follows
 * LanguageIndex, giving null when the index is out of range. They also check that every TableKey
 * points at its own in-range slot of the text or dialog table, and that no key shares a slot with
 * the report strings or the help text.
 */
#include "lang/TextTables.h"

#include "lang/LanguageFile.h"

#include <set>
#include <utility>

#include <gtest/gtest.h>

namespace ferrano {
namespace {

TEST(TextTables, EverythingIsEmptyBeforeALanguageIsApplied)
{
    const LanguageTexts texts;
    for (const std::string& entry : texts.TextTable) EXPECT_TRUE(entry.empty());
    for (const std::string& entry : texts.DialogTexts) EXPECT_TRUE(entry.empty());
    EXPECT_TRUE(texts.ApplicationTitle.empty());
    // These sizes fix the two table lengths that the index checks below rely on.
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
    // Index 2 is past the end of the two-entry list, so Current must return nullptr rather than
    // read out of range.
    list.LanguageIndex = 2;
    EXPECT_EQ(list.Current(), nullptr);
}

// Each key fills an entry of its own: two keys on one index would let one
// text silently overwrite another, and an index out of range is a crash.
TEST(TextTables, EveryKeyFillsAnEntryOfItsOwnWithinItsTable)
{
    std::set<std::pair<TableKey::Table, int>> filled;
    // This seeds the set with the slots the report strings use, ReportString(1), ReportString(2)
    // and so on up to LastReportString. A table key that lands on one of them then fails its
    // insert.
    for (int n = 1; text::ReportString(n) <= text::LastReportString; ++n)
        filled.insert({TableKey::Table::Text, text::ReportString(n)});
    filled.insert({TableKey::Table::Text, text::HelpText});
    for (const TableKey& key : TableKeys()) {
        const int size = key.Target == TableKey::Table::Text ? TextTableSize : DialogTextsSize;
        EXPECT_GE(key.Index, 0) << key.Key;
        EXPECT_LT(key.Index, size) << key.Key;
        EXPECT_TRUE(filled.insert({key.Target, key.Index}).second) << key.Key << " shares entry " << key.Index;
    }
    // The 31st report string is the last one, so the seeding loop above covers n from 1 to 31.
    EXPECT_EQ(text::ReportString(31), text::LastReportString);
}

} // namespace
} // namespace ferrano
