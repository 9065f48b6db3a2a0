/*
 * These tests check that UserSettings keeps the language, the recent designs, four map view flags
 * and the snap step in a QSettings INI file. Every read and write goes through a new UserSettings
 * over a new QSettings on the same path. Each check therefore sees what reached the file, not a
 * value cached in one object. A temporary directory per test keeps the files apart and removes
 * them afterwards.
 */
#include "lang/UserSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ferrano {
namespace {

// Each call opens its own QSettings on the given INI path and hands it to UserSettings through the
// unique_ptr.
std::unique_ptr<QSettings> TestSettings(const QString& path)
{
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

TEST(UserSettings, ReadsBackWhatWasWritten)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("settings.ini"));

    // Before anything is written there is no file, and the language reads as an empty string.
    EXPECT_EQ(UserSettings(TestSettings(path)).Language(), "");
    UserSettings(TestSettings(path)).WriteLanguage("Nederlands");
    EXPECT_EQ(UserSettings(TestSettings(path)).Language(), "Nederlands");
    // A name containing non-ASCII UTF-8 bytes must come back byte for byte.
    UserSettings(TestSettings(path))
        .WriteLanguage("Fran\xC3\xA7"
                       "ais");
    EXPECT_EQ(UserSettings(TestSettings(path)).Language(), "Fran\xC3\xA7"
                                                           "ais");
}

// Paths with the characters an INI list treats specially come back whole,
// and the language beside them is untouched.
TEST(UserSettings, KeepsRecentDesignsBesideTheLanguage)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("settings.ini"));
    EXPECT_TRUE(UserSettings(TestSettings(path)).RecentDesigns().isEmpty());
    UserSettings(TestSettings(path)).WriteLanguage("Deutsch");
    const QStringList designs = {
        QStringLiteral("/home/a/Hall, north.ferrano"), QStringLiteral("/home/a/K\u00fcche \"1\";x.ferrano"),
        QStringLiteral("C:\\Designs\\=odd.ferrano")};
    UserSettings(TestSettings(path)).WriteRecentDesigns(designs);
    EXPECT_EQ(UserSettings(TestSettings(path)).RecentDesigns(), designs);
    EXPECT_EQ(UserSettings(TestSettings(path)).Language(), "Deutsch");
    // Writing a one-item list replaces the earlier three paths rather than adding to them.
    UserSettings(TestSettings(path)).WriteRecentDesigns({designs[1]});
    EXPECT_EQ(UserSettings(TestSettings(path)).RecentDesigns(), QStringList{designs[1]});
}

// Each of the map's view choices is stored on its own, beside the others.
TEST(UserSettings, KeepsTheMapsViewChoices)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("settings.ini"));
    const UserSettings fresh(TestSettings(path));
    // With no file, all four view flags read as false.
    EXPECT_FALSE(fresh.FixedMapScale() || fresh.MapDecibels() || fresh.MapSigned() || fresh.MapGridLines());
    // Member pointers pair each flag's getter with its setter, so one loop can test all four flags
    // the same way.
    struct Choice {
        bool (UserSettings::*Read)() const;
        void (UserSettings::*Write)(bool);
    };
    const Choice choices[] = {{&UserSettings::FixedMapScale, &UserSettings::WriteFixedMapScale},
                              {&UserSettings::MapDecibels, &UserSettings::WriteMapDecibels},
                              {&UserSettings::MapSigned, &UserSettings::WriteMapSigned},
                              {&UserSettings::MapGridLines, &UserSettings::WriteMapGridLines}};
    for (const Choice& chosen : choices) {
        // Each round first clears every flag and then sets only the chosen one. A new reader must
        // then see true for that flag alone, which would fail if two flags shared a key. The flags
        // are told apart by their address in the choices array.
        for (const Choice& choice : choices) (UserSettings(TestSettings(path)).*choice.Write)(false);
        (UserSettings(TestSettings(path)).*chosen.Write)(true);
        const UserSettings again(TestSettings(path));
        for (const Choice& choice : choices) EXPECT_EQ((again.*choice.Read)(), &choice == &chosen);
    }
}

TEST(UserSettings, TheSnapStepIsRememberedAndAnyOtherValueGivesTheDefault)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("settings.ini"));
    // With nothing stored, the snap step is 0.05.
    EXPECT_EQ(UserSettings(TestSettings(path)).MapSnapStep(), 0.05);
    for (const double step : {0.01, 0.1, 0.5}) {
        UserSettings(TestSettings(path)).WriteMapSnapStep(step);
        EXPECT_EQ(UserSettings(TestSettings(path)).MapSnapStep(), step);
    }
    // Each of these values reads back as 0.05. The value 0.3 shows that a positive number is still
    // rejected unless it is one of the accepted steps.
    for (const QVariant& stored : {QVariant(0.3), QVariant(QStringLiteral("nonsense")), QVariant(-0.5)}) {
        // This writes the raw key straight through QSettings, bypassing WriteMapSnapStep. The test
        // only means something if UserSettings reads this same key name; otherwise the default
        // would come back for the wrong reason.
        TestSettings(path)->setValue(QStringLiteral("MapSnapStep"), stored);
        EXPECT_EQ(UserSettings(TestSettings(path)).MapSnapStep(), 0.05) << stored.toString().toStdString();
    }
}

TEST(UserSettings, AStoreThatCannotBeWrittenIsIgnored)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // A folder where the settings file should be: nothing can be written.
    const QString path = directory.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkpath(path));
    // The path is a directory, so no settings file can be created there. WriteLanguage must not
    // throw, and the directory must still exist afterwards.
    UserSettings settings(TestSettings(path));
    EXPECT_NO_THROW(settings.WriteLanguage("Deutsch"));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

} // namespace
} // namespace ferrano
