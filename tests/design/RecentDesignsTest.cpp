/*
 * Tests the recent-designs helpers, which return a new list: WithRecentDesign puts a path first,
 * drops an earlier entry for the same file and keeps at most eight, and WithoutRecentDesign
 * removes one path and leaves the list unchanged when the path is absent. Entries are stored as
 * cleaned absolute paths.
 */
#include "design/RecentDesigns.h"

#include <QDir>

#include <gtest/gtest.h>

namespace ferrano {
namespace {

// Keeps only the part after the last slash, so expectations can omit the folder.
QStringList Names(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths) names.append(path.section(u'/', -1));
    return names;
}

TEST(RecentDesigns, NewestFirstWithoutRepeatsAndAtMostEight)
{
    QStringList recent;
    // Paths 1 to 10 go in; the eight newest, 10 down to 3, stay.
    for (int i = 1; i <= 10; ++i) recent = WithRecentDesign(recent, QStringLiteral("/d/%1.ferrano").arg(i));
    EXPECT_EQ(Names(recent), QStringList({"10.ferrano", "9.ferrano", "8.ferrano", "7.ferrano", "6.ferrano", "5.ferrano",
                                          "4.ferrano", "3.ferrano"}));
    // Opening one again moves it to the front instead of listing it twice,
    // however its path was written.
    recent = WithRecentDesign(recent, QStringLiteral("/d/x/../5.ferrano"));
    EXPECT_EQ(Names(recent), QStringList({"5.ferrano", "10.ferrano", "9.ferrano", "8.ferrano", "7.ferrano", "6.ferrano",
                                          "4.ferrano", "3.ferrano"}));
    // The stored entry is the cleaned path, not the spelling just given.
    EXPECT_EQ(recent.front(), "/d/5.ferrano");

    recent = WithoutRecentDesign(recent, QStringLiteral("/d/9.ferrano"));
    EXPECT_EQ(recent.size(), 7);
    EXPECT_FALSE(recent.contains("/d/9.ferrano"));
    EXPECT_EQ(WithoutRecentDesign(recent, QStringLiteral("/d/none.ferrano")), recent);
}

TEST(RecentDesigns, ARelativeNameIsKeptAbsolute)
{
    const QStringList recent = WithRecentDesign({}, QStringLiteral("hall.ferrano"));
    EXPECT_EQ(recent, QStringList{QDir::cleanPath(QDir::current().absoluteFilePath(QStringLiteral("hall.ferrano")))});
}

} // namespace
} // namespace ferrano
