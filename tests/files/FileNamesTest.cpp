// The name a save takes and the words for a failed one.

#include "files/FileNames.h"

#include "lang/Pattern.h"

#include <gtest/gtest.h>

namespace ferrano::test {
namespace {

TEST(WithExtension, IsAddedOnlyWhereThereIsNone)
{
    EXPECT_EQ(WithExtension(QStringLiteral("/tmp/room"), u"png"), "/tmp/room.png");
    EXPECT_EQ(WithExtension(QStringLiteral("/tmp/room.PNG"), u"png"), "/tmp/room.PNG");
    EXPECT_EQ(WithExtension(QStringLiteral("/tmp/room.json"), u"ferrano"), "/tmp/room.json");
    // The folder's dot is not the file's.
    EXPECT_EQ(WithExtension(QStringLiteral("/tmp/v1.2/room"), u"rtf"), "/tmp/v1.2/room.rtf");
}

TEST(SaveFailureMessage, NamesTheFileAndTheReasonAsThePatternSays)
{
    const NumberLocale locale;
    const WriteFailure full{QStringLiteral("No space left on device")};
    EXPECT_EQ(SaveFailureMessage("Cannot save %s: %s", QStringLiteral("/tmp/map.png"), full, locale),
              "Cannot save /tmp/map.png: No space left on device");
    // A translator may put the values in another order.
    EXPECT_EQ(SaveFailureMessage("%1:s (%0:s)", QStringLiteral("/tmp/map.png"), full, locale),
              "No space left on device (/tmp/map.png)");
    EXPECT_THROW(SaveFailureMessage("%d: %s", QStringLiteral("/tmp/map.png"), full, locale), FormatError);
}

} // namespace
} // namespace ferrano::test
