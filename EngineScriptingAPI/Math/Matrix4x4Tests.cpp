#include "EngineScriptingAPI/Math/Matrix4x4.h"

#include <array>
#include <bit>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"

using namespace ZuvevEngine;
using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::ScriptSide;
using EngineScriptingAPITest::U8;

namespace
{
    // Element (row, column) = 10 * row + column + 1, so each names its place.
    Matrix4x4 Numbered()
    {
        std::array<float, 16> data;
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                data[row + 4 * column] = static_cast<float>(10 * row + column + 1);
        return std::bit_cast<Matrix4x4>(data);
    }
}

TEST_F(ScriptSide, MatrixIndexers_CheckOnlyTheFlatIndex)
{
    const Matrix4x4 m = Numbered();
    EXPECT_EQ(m.e33, m.get_Item(3, 3));
    EXPECT_EQ(m.e33, m.get_Item(15));
    EXPECT_EQ(m.e21, m.get_Item(2, 1));
    // [4, 0] is flat index 4: element (0, 1).
    EXPECT_EQ(m.e01, m.get_Item(4, 0));
    EXPECT_EQ("IndexOutOfRangeException: Invalid matrix index!", MessageRaisedBy([&] { m.get_Item(0, 4); }));
    EXPECT_EQ("IndexOutOfRangeException: Invalid matrix index!", MessageRaisedBy([&] { m.get_Item(-1); }));
    EXPECT_EQ("IndexOutOfRangeException: Invalid matrix index!", MessageRaisedBy([&] { m.GetColumn(4); }));
    Vector4 column = m.GetColumn(2);
    EXPECT_EQ(m.e02, column.x);
    EXPECT_EQ(m.e32, column.w);
}

TEST(Matrices, MultiplyPoint3x4_IgnoresTheBottomRow)
{
    const Matrix4x4 m = Numbered();
    Vector3 origin = m.MultiplyPoint3x4(Vector3(0.0F, 0.0F, 0.0F));
    EXPECT_EQ(m.e03, origin.x);
    EXPECT_EQ(m.e13, origin.y);
    EXPECT_EQ(m.e23, origin.z);
    Vector3 p = m.MultiplyPoint3x4(Vector3(1.0F, 2.0F, 3.0F));
    EXPECT_EQ(m.e00 + 2.0F * m.e01 + 3.0F * m.e02 + m.e03, p.x);
    EXPECT_EQ(m.e20 + 2.0F * m.e21 + 3.0F * m.e22 + m.e23, p.z);
}

TEST_F(ScriptSide, MatrixObjectMethods_HashByColumns_EqualsExact_TextInRowOrder)
{
    const Matrix4x4 m = Numbered();
    EXPECT_EQ(m.GetColumn(0).GetHashCode() ^ static_cast<int32_t>(static_cast<uint32_t>(m.GetColumn(1).GetHashCode()) << 2) ^
                  (m.GetColumn(2).GetHashCode() >> 2) ^ (m.GetColumn(3).GetHashCode() >> 1),
              m.GetHashCode());
    Matrix4x4 other = m;
    EXPECT_TRUE(m.Equals(Vu2Rid::Box(other)));
    other.e32 = -other.e32;
    EXPECT_FALSE(m.Equals(Vu2Rid::Box(other)));
    std::string text = U8(Vu2Rid::Box(m)->ToString());
    EXPECT_EQ(0u, text.find("1.00000\t2.00000\t3.00000\t4.00000\n11.00000\t12.00000")) << text;
}
