// The README's worked example of the loops' electrics is shipped as a
// design: the file holds exactly the room loop whose figures the core tests
// check against the README, so the command the README shows on it prints
// those figures.

#include "ExampleDesigns.h"
#include "support/RoomLoop.h"

#include <gtest/gtest.h>

namespace ferrano {
namespace {

TEST(WorkedExample, TheShippedDesignIsTheReadmesRoomLoop)
{
    CalcSettings expected = test::RoomLoop();
    expected.Date = "2026-12-13";
    expected.ReservedFor = "Room loop, worked example";
    EXPECT_EQ(test::ExampleDesign("room-loop-electrics.ferrano"), expected);
}

} // namespace
} // namespace ferrano
