#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/Mesh/TriangleStrips.h"

TEST(TriangleStrips, OddPositionsSwapTheirFirstTwo_AndDegenerateJoinsDisappearWithoutShiftingTheParity)
{
    const struct { std::vector<uint16_t> strip; std::vector<uint16_t> list; } cases[] = {
        { { 0, 1, 2, 3 }, { 0, 1, 2, 2, 1, 3 } },
        { { 0, 1, 2, 2, 3, 4 }, { 0, 1, 2, 3, 2, 4 } },
        { { 0, 1, 2, 3, 4 }, { 0, 1, 2, 2, 1, 3, 2, 3, 4 } },
        { { 4, 5, 4, 6, 7, 7, 8 }, { 4, 5, 6, 4, 6, 7 } },
        { { 0, 1 }, {} },
        { {}, {} },
    };
    for (const auto& c : cases)
    {
        const int count = (int)c.strip.size();
        EXPECT_EQ((int)c.list.size() / 3, CountTrianglesInStrip(c.strip.data(), count));
        // One spare slot past the expected list shows any write beyond it.
        std::vector<uint16_t> out(c.list.size() + 1, 0xBEEF);
        EXPECT_EQ((int)c.list.size(), Destripify(c.strip.data(), count, out.data(), (int)out.size()));
        EXPECT_EQ(0xBEEF, out.back());
        out.pop_back();
        EXPECT_EQ(c.list, out);
    }
}
