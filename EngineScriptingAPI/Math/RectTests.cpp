#include "EngineScriptingAPI/Math/Rect.h"

#include <limits>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/Math/Vector4.h"

using namespace ZuvevEngine;
using EngineScriptingAPITest::ScriptSide;
using EngineScriptingAPITest::U8;

namespace
{
    void ExpectRect(const Rect& r, float x, float y, float width, float height)
    {
        EXPECT_EQ(x, r.x);
        EXPECT_EQ(y, r.y);
        EXPECT_EQ(width, r.width);
        EXPECT_EQ(height, r.height);
    }
}

TEST(Rects, Contains_IncludesTheMinimumEdges_ExcludesTheMaximumEdges)
{
    const Rect r(0.0F, 0.0F, 10.0F, 10.0F);
    struct Case { Vector2 p; bool inside; };
    const Case cases[] = {{Vector2(0.0F, 0.0F), true}, {Vector2(9.99F, 9.99F), true}, {Vector2(10.0F, 5.0F), false},
                          {Vector2(5.0F, 10.0F), false}, {Vector2(-0.01F, 5.0F), false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.inside, r.Contains(c.p)) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(c.inside, r.Contains(Vector3(c.p.x, c.p.y, 99.0F))) << c.p.x << ", " << c.p.y;
    }
    const Rect negative(10.0F, 0.0F, -10.0F, 10.0F);
    EXPECT_FALSE(negative.Contains(Vector2(5.0F, 5.0F)));
    EXPECT_FALSE(negative.Contains(Vector2(10.0F, 5.0F)));
    EXPECT_FALSE(Rect(0.0F, 0.0F, 0.0F, 0.0F).Contains(Vector2(0.0F, 0.0F)));
}

TEST(Rects, Overlaps_SharedEdgesDoNot_AndAllowInverseReorders)
{
    const Rect a(0.0F, 0.0F, 10.0F, 10.0F);
    EXPECT_TRUE(a.Overlaps(Rect(5.0F, 5.0F, 10.0F, 10.0F)));
    EXPECT_FALSE(a.Overlaps(Rect(10.0F, 0.0F, 5.0F, 10.0F)));
    EXPECT_FALSE(a.Overlaps(Rect(0.0F, 10.0F, 10.0F, 5.0F)));
    // (15, 15, -10, -10) is (5, 5, 10, 10) reordered.
    const Rect inverted(15.0F, 15.0F, -10.0F, -10.0F);
    EXPECT_FALSE(a.Overlaps(inverted));
    EXPECT_FALSE(inverted.Overlaps(a, false));
    EXPECT_TRUE(a.Overlaps(inverted, true));
    EXPECT_TRUE(inverted.Overlaps(a, true));
    EXPECT_FALSE(Rect(20.0F, 20.0F, -5.0F, -5.0F).Overlaps(a, true));
}

TEST(Rects, EdgeSetters_KeepTheOppositeEdge_AndMinMaxRectMayBeNegative)
{
    Rect r(0.0F, 0.0F, 10.0F, 10.0F);
    r.set_xMin(4.0F);
    ExpectRect(r, 4.0F, 0.0F, 6.0F, 10.0F);
    r = Rect(0.0F, 0.0F, 10.0F, 10.0F);
    r.set_xMax(4.0F);
    ExpectRect(r, 0.0F, 0.0F, 4.0F, 10.0F);
    r = Rect(0.0F, 0.0F, 10.0F, 10.0F);
    r.set_yMin(-2.0F);
    r.set_yMax(3.0F);
    ExpectRect(r, 0.0F, -2.0F, 10.0F, 5.0F);
    ExpectRect(Rect::MinMaxRect(5.0F, 5.0F, 1.0F, 1.0F), 5.0F, 5.0F, -4.0F, -4.0F);
    EXPECT_EQ(-4.0F, Rect::MinMaxRect(5.0F, 5.0F, 1.0F, 1.0F).get_size().x);
    EXPECT_EQ(7.0F, Rect(2.0F, 4.0F, 10.0F, 6.0F).get_center().x);
    EXPECT_EQ(10.0F, Rect(2.0F, 4.0F, 10.0F, 6.0F).get_max().y);
}

TEST_F(ScriptSide, RectEquality_OperatorIsIEEE_EqualsMatchesNaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Rect a(1.0F, 2.0F, 3.0F, 4.0F);
    EXPECT_TRUE(a == Rect(1.0F, 2.0F, 3.0F, 4.0F));
    EXPECT_TRUE(a != Rect(1.0F, 2.0F, 3.0F, 4.000001F));
    const Rect broken(nan, 2.0F, 3.0F, 4.0F);
    EXPECT_FALSE(broken == broken);
    EXPECT_TRUE(broken != broken);
    EXPECT_TRUE(broken.Equals(Vu2Rid::Box(broken)));
    EXPECT_FALSE(a.Equals(Vu2Rid::Box(Vector4(1.0F, 2.0F, 3.0F, 4.0F))));
    // x, then width << 2, y >> 2, height >> 1: 1.0F, 3.0F (0x40400000 << 2 = 0x01000000), 2.0F >> 2, 4.0F (0x40800000) >> 1.
    EXPECT_EQ(static_cast<int32_t>(0x3F800000u ^ 0x01000000u ^ 0x10000000u ^ 0x20400000u), a.GetHashCode());
    EXPECT_EQ("(x:1.00, y:2.00, width:3.00, height:4.00)", U8(Vu2Rid::Box(a)->ToString()));
}
