#include "report/ReportLineArguments.h"

#include "lang/TextTables.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace ferrano {

namespace {

using enum ArgumentKind;

// Indexed by line number; entry 0 is unused.
const std::array<std::vector<ArgumentKind>, text::LastReportString + 1> Kinds = {{
    {},
    {Text},                   // 1: date
    {Text},                   // 2: reserved for
    {Int32},                  // 3: loop number (two loops)
    {Int32},                  // 4: number of angular points
    {},                       // 5: heading of the point list
    {Double, Double},         // 6: X, Y of one angular point
    {Int32, Double},          // 7: loop number, current
    {Int32, Double},          // 8: loop number, measure height
    {Int32, Int32},           // 9: loop number, windings
    {Double},                 // 10: wire length of the loop (two loops)
    {},                       // 11: quadrature note
    {Double, Double, Double}, // 12: minimum, its X and Y
    {},                       // 13: note between minimum and maximum
    {Double, Double, Double}, // 14: maximum, its X and Y
    {Int64},                  // 15: geometric mean, rounded
    {Double},                 // 16: adjusted current
    {Int64, Double, Double},  // 17: minimum at the adjusted current, its X and Y
    {Int64, Double, Double},  // 18: maximum at the adjusted current, its X and Y
    {Double, Double},         // 19: start point
    {Double},                 // 20: X step
    {Double},                 // 21: Y step
    {Double, Double},         // 22: grid extent in X and Y
    {},
    {},
    {},
    {},
    {},       // 23 to 27: legend of the levels
    {Double}, // 28: current (one loop)
    {Double}, // 29: measure height
    {Int32},  // 30: windings
    {Double}, // 31: wire length
}};

} // namespace

ArgumentKind KindOf(const FormatArg& value)
{
    if (std::holds_alternative<std::string>(value)) return Text;
    if (std::holds_alternative<std::int32_t>(value)) return Int32;
    if (std::holds_alternative<std::int64_t>(value)) return Int64;
    return Double;
}

std::span<const ArgumentKind> ReportLineArguments(int line)
{
    if (line < text::FirstReportString || line > text::LastReportString)
        throw std::out_of_range("no report line " + std::to_string(line));
    return Kinds[static_cast<std::size_t>(line)];
}

} // namespace ferrano
