/*
 * Checks two window-geometry helpers with table-driven parameterised tests. PlaceBeside positions
 * a new window next to its owner inside a screen's usable area. BoundedFrame turns a remembered
 * frame into one at least the minimum size that lies on the screen. Each fixture reads its row
 * with GetParam, calls the helper once and compares with the row's exact expected point or
 * rectangle. Test names come from each row's Name, reduced by TestName to letters and digits,
 * since gtest accepts only such characters in parameter names.
 */
#include "map/WindowPlacement.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace ferrano {
namespace {

// A case's name as a test's: its letters and digits.
std::string TestName(const char* caseName)
{
    // Characters keep their order, so "exactly fits on the right" becomes "exactlyfitsontheright".
    // Two rows whose names differ only in spaces or punctuation would therefore get the same test
    // name.
    std::string name;
    for (const char* c = caseName; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

// One placement row: Available is the screen area the window may use, Owner is the owner window's
// frame, Window is the new window's size and Expected is the top-left corner PlaceBeside must
// return.
struct PlacementCase {
    const char* Name;
    QRect Available;
    QRect Owner;
    QSize Window;
    QPoint Expected;
};

// A 1920 × 1040 screen below a 40-pixel panel unless told; the main window
// is 640 × 380.
const PlacementCase Cases[] = {
    {"right of the owner", {0, 40, 1920, 1040}, {100, 100, 640, 380}, {960, 640}, {740, 100}},
    {"exactly fits on the right", {0, 40, 1920, 1040}, {0, 100, 960, 380}, {960, 640}, {960, 100}},
    {"left when the right is short", {0, 40, 1920, 1040}, {1100, 100, 640, 380}, {960, 640}, {140, 100}},
    {"exactly fits on the left", {0, 40, 1920, 1040}, {1000, 100, 640, 380}, {1000, 640}, {0, 100}},
    {"neither side: against the roomier edge, right",
     {0, 40, 1280, 1000},
     {200, 100, 640, 380},
     {960, 640},
     {320, 100}},
    {"neither side: against the roomier edge, left", {0, 40, 1280, 1000}, {500, 100, 640, 380}, {960, 640}, {0, 100}},
    {"taller than the room below the owner's top", {0, 40, 1920, 1000}, {100, 600, 640, 380}, {960, 640}, {740, 400}},
    {"owner above the panel: no higher than the room", {0, 40, 1920, 1040}, {100, 0, 640, 380}, {960, 640}, {740, 40}},
    {"larger than the screen: its top-left corner shows", {0, 40, 800, 560}, {0, 40, 640, 380}, {960, 640}, {0, 40}},
    {"a second screen to the right", {1920, 0, 1600, 900}, {2000, 50, 640, 380}, {800, 600}, {2640, 50}},
};

class WindowPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacement, OpensBesideTheOwnerWithinTheScreen)
{
    const PlacementCase& c = GetParam();
    // Worked from the rows: an owner at x 100, 640 wide, ends at 740, and 740 + 960 = 1700 fits in
    // 1920, so the window opens at (740, 100). An owner ending at 1740 leaves 1740 + 960 > 1920,
    // so the window goes left to 1100 − 960 = 140.
    const QPoint placed = PlaceBeside(c.Owner, c.Window, c.Available);
    EXPECT_EQ(placed, c.Expected);
    // Wherever it fits, it lies within the screen's room.
    if (c.Window.width() <= c.Available.width() && c.Window.height() <= c.Available.height()) {
        EXPECT_TRUE(c.Available.contains(QRect(placed, c.Window)));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowPlacement, testing::ValuesIn(Cases), [](const auto& info) {
    return TestName(info.param.Name);
});

struct RestoreCase {
    const char* Name;
    QRect Remembered; // the remembered size where the window would open
    QSize Minimum;
    QRect Available;
    QRect Expected;
};

// The field map's usable minimum is 620 x 420 here, on the 1920 x 1040
// screen below a 40-pixel panel unless told.
const RestoreCase RestoreCases[] = {
    {"a sane size stays as it was", {100, 100, 1000, 700}, {620, 420}, {0, 40, 1920, 1040}, {100, 100, 1000, 700}},
    {"forced narrow: the usable width, its height kept",
     {100, 100, 186, 583},
     {620, 420},
     {0, 40, 1920, 1040},
     {100, 100, 620, 583}},
    {"no size remembered: the minimum", {100, 100, 0, -5}, {620, 420}, {0, 40, 1920, 1040}, {100, 100, 620, 420}},
    {"larger than the screen: the screen's room",
     {300, 0, 4000, 3000},
     {620, 420},
     {0, 40, 1920, 1040},
     {0, 40, 1920, 1040}},
    {"off the right and bottom: moved back on",
     {3000, 2000, 800, 600},
     {620, 420},
     {0, 40, 1920, 1040},
     {1120, 480, 800, 600}},
    {"off the left and top: moved back on", {-700, -300, 800, 600}, {620, 420}, {0, 40, 1920, 1040}, {0, 40, 800, 600}},
    {"on a second screen to the right", {1900, 10, 800, 600}, {620, 420}, {1920, 0, 1600, 900}, {1920, 10, 800, 600}},
    {"a minimum larger than the screen: the minimum, its corner showing",
     {200, 200, 300, 200},
     {1000, 700},
     {0, 0, 800, 600},
     {0, 0, 1000, 700}},
};

class WindowRestore : public testing::TestWithParam<RestoreCase> {};

TEST_P(WindowRestore, ComesBackUsableAndOnTheScreen)
{
    const RestoreCase& c = GetParam();
    // Traced: "off the right and bottom" gives x = 1920 − 800 = 1120 and y = 40 + 1040 − 600 =
    // 480. "forced narrow" raises width 186 to the minimum 620 and keeps height 583, since 583 ≥
    // 420.
    EXPECT_EQ(BoundedFrame(c.Remembered, c.Minimum, c.Available), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowRestore, testing::ValuesIn(RestoreCases), [](const auto& info) {
    return TestName(info.param.Name);
});

} // namespace
} // namespace ferrano
