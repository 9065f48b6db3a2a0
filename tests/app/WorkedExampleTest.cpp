// The worked example of the loops' electrics (docs/physics.md) is shipped
// as a design: the file holds exactly the room loop whose figures the core
// tests check against that page, so the command the page shows on it
// prints those figures.

#include "ExampleDesigns.h"
#include "support/RoomLoop.h"

#include <gtest/gtest.h>

namespace ferrano {
namespace {

TEST(WorkedExample, TheShippedDesignIsTheDocumentedRoomLoop)
{
    CalcSettings expected = test::RoomLoop();
    expected.Date = "2026-12-13";
    expected.ReservedFor = "Room loop, worked example";
    EXPECT_EQ(test::ExampleDesign("room-loop-electrics.ferrano"), expected);
}

} // namespace
} // namespace ferrano
