#include "lang/FileBytes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <istream>
#include <sstream>
#include <streambuf>

namespace ferrano {
namespace {

// A stream that never ends, like a file that keeps growing while it is
// read, and counts the bytes taken from it.
class EndlessBuffer : public std::streambuf {
public:
    std::size_t Delivered = 0;

protected:
    int_type underflow() override
    {
        setg(m_block, m_block, m_block + sizeof m_block);
        Delivered += sizeof m_block;
        return traits_type::to_int_type(m_block[0]);
    }

    // Hands out at most what was asked for, so Delivered counts what was taken.
    std::streamsize xsgetn(char* out, std::streamsize count) override
    {
        for (std::streamsize i = 0; i < count; ++i) out[i] = 'x';
        Delivered += static_cast<std::size_t>(count);
        return count;
    }

private:
    char m_block[1] = {'x'};
};

TEST(ReadAtMost, TakesNoMoreThanOneByteBeyondTheLimit)
{
    for (const std::size_t limit : {std::size_t{0}, std::size_t{10}, std::size_t{200'000}}) {
        EndlessBuffer endless;
        std::istream stream(&endless);
        EXPECT_EQ(ReadAtMost(stream, limit), std::nullopt) << limit;
        EXPECT_LE(endless.Delivered, limit + 1) << limit;
    }
}

TEST(ReadAtMost, ReadsUpToTheLimitWhole)
{
    const std::string text(200'000, 'a');
    std::istringstream atLimit(text), belowLimit(text), aboveLimit(text);
    EXPECT_EQ(ReadAtMost(atLimit, text.size()), text);
    EXPECT_EQ(ReadAtMost(belowLimit, text.size() + 1), text);
    EXPECT_EQ(ReadAtMost(aboveLimit, text.size() - 1), std::nullopt);
}

} // namespace
} // namespace ferrano
