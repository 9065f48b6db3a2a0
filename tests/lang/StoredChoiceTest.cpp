/*
 * These tests check that StoredChoice keeps the chosen language and the list of recent designs in
 * a QSettings INI file. Each step builds a new StoredChoice over a new QSettings on the same path.
 * Every check therefore reads what reached the file, not a value one object still holds. A
 * temporary directory per test keeps the files apart.
 */
#include "lang/StoredChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ferrano {
namespace {

// Each call opens a separate QSettings on the path and hands ownership to the StoredChoice through
// the unique_ptr.
std::unique_ptr<QSettings> TestSettings(const QString& path)
{
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

TEST(StoredChoice, ReadsBackWhatWasWritten)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("settings.ini"));

    // When no file exists yet, the language reads as an empty string.
    EXPECT_EQ(StoredChoice(TestSettings(path)).Read(), "");
    StoredChoice(TestSettings(path)).Write("Nederlands");
    EXPECT_EQ(StoredChoice(TestSettings(path)).Read(), "Nederlands");
    // A name containing non-ASCII UTF-8 bytes must come back byte for byte.
    StoredChoice(TestSettings(path))
        .Write("Fran\xC3\xA7"
               "ais");
    EXPECT_EQ(StoredChoice(TestSettings(path)).Read(), "Fran\xC3\xA7"
                                                       "ais");
}

// Paths with the characters an INI list treats specially come back whole,
// and the language beside them is untouched.
TEST(StoredChoice, KeepsRecentDesignsBesideTheLanguage)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("settings.ini"));
    EXPECT_TRUE(StoredChoice(TestSettings(path)).RecentDesigns().isEmpty());
    StoredChoice(TestSettings(path)).Write("Deutsch");
    const QStringList designs = {
        QStringLiteral("/home/a/Hall, north.ferrano"), QStringLiteral("/home/a/K\u00fcche \"1\";x.ferrano"),
        QStringLiteral("C:\\Designs\\=odd.ferrano")};
    StoredChoice(TestSettings(path)).WriteRecentDesigns(designs);
    EXPECT_EQ(StoredChoice(TestSettings(path)).RecentDesigns(), designs);
    EXPECT_EQ(StoredChoice(TestSettings(path)).Read(), "Deutsch");
    // Writing a one-item list replaces the three earlier paths instead of adding to them.
    StoredChoice(TestSettings(path)).WriteRecentDesigns({designs[1]});
    EXPECT_EQ(StoredChoice(TestSettings(path)).RecentDesigns(), QStringList{designs[1]});
}

TEST(StoredChoice, AStoreThatCannotBeWrittenIsIgnored)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // A folder where the settings file should be: nothing can be written.
    const QString path = directory.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkpath(path));
    // The path names a directory, so no settings file can be written there. Write must not throw,
    // and the directory must stay as it was.
    StoredChoice choice(TestSettings(path));
    EXPECT_NO_THROW(choice.Write("Deutsch"));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

} // namespace
} // namespace ferrano
