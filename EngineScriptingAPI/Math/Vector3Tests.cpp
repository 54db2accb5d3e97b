#include <cmath>
#include <limits>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Math/Vector4.h"

using namespace ZuvevEngine;
using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::FindMethod;
using EngineScriptingAPITest::OverTheEngine;
using EngineScriptingAPITest::ScriptSide;
using EngineScriptingAPITest::U8;

namespace
{
    const float kVector3NaN = std::numeric_limits<float>::quiet_NaN();

    void Vector3ExpectVector(const Vector3& expected, const Vector3& actual, float tolerance = 0.0F)
    {
        EXPECT_NEAR(expected.x, actual.x, tolerance);
        EXPECT_NEAR(expected.y, actual.y, tolerance);
        EXPECT_NEAR(expected.z, actual.z, tolerance);
    }
}

TEST(Vectors, Normalize_OfLengthAtMostTenMicrons_OrNaN_GivesZero)
{
    struct Case { Vector3 v; bool zero; };
    const float justAbove = std::nextafter(1e-05F, 1.0F);
    const Case cases[] = {{Vector3(1e-05F, 0.0F, 0.0F), true}, {Vector3(0.0F, 5e-06F, 0.0F), true},
                          {Vector3(justAbove, 0.0F, 0.0F), false}, {Vector3(kVector3NaN, 1.0F, 1.0F), true},
                          {Vector3(3.0F, 0.0F, 4.0F), false}};
    for (const Case& c : cases)
    {
        Vector3 n = Vector3::Normalize(c.v);
        EXPECT_EQ(c.zero, n.x == 0.0F && n.y == 0.0F && n.z == 0.0F) << c.v.x << " " << c.v.y;
        EXPECT_EQ(c.zero ? 0.0F : 1.0F, n.get_magnitude()) << c.v.x;
        Vector2 v2(c.v.x, c.v.y);
        v2.Normalize();
        EXPECT_EQ(c.zero ? 0.0F : 1.0F, v2.get_magnitude()) << c.v.x;
    }
    Vector2 fixed(3.0F, 4.0F);
    Vector2 unit = fixed.get_normalized();
    EXPECT_EQ(3.0F, fixed.x);
    EXPECT_EQ(0.6F, unit.x);
}

TEST(Vectors, ApproximateOperators_AgainstExactEquals)
{
    // Below the bound 9.99999944e-11 of the squared distance: ==, yet not Equals.
    EXPECT_TRUE(Vector3(1.0F, 2.0F, 3.0F) == Vector3(1.0F, 2.0F, 3.000001F));
    EXPECT_FALSE(Vector3(1.0F, 2.0F, 3.0F) != Vector3(1.0F, 2.0F, 3.000001F));
    EXPECT_FALSE(Vector3(0.0F, 0.0F, 0.0F) == Vector3(1e-05F, 0.0F, 0.0F));
    EXPECT_TRUE(Vector2(0.0F, 0.0F) == Vector2(0.0F, 9e-06F));
    EXPECT_FALSE(Vector2(0.0F, 0.0F) == Vector2(0.0F, 1.1e-05F));
    // A NaN makes both operators false.
    const Vector3 nan(kVector3NaN, 0.0F, 0.0F);
    EXPECT_FALSE(nan == nan);
    EXPECT_FALSE(nan != nan);
    EXPECT_FALSE(Vector2(kVector3NaN, 0.0F) == Vector2(kVector3NaN, 0.0F));
    EXPECT_FALSE(Vector2(kVector3NaN, 0.0F) != Vector2(1.0F, 0.0F));
}

TEST(Vectors, MoveTowardsAndClampMagnitude_WithNegativeLimits_Reverse)
{
    Vector3ExpectVector(Vector3(1.0F, 1.0F, 1.0F), Vector3::MoveTowards(Vector3(1.0F, 1.0F, 1.0F), Vector3(1.0F, 1.0F, 1.0F), 0.5F));
    Vector3ExpectVector(Vector3(0.0F, 0.0F, 5.0F), Vector3::MoveTowards(Vector3(0.0F, 0.0F, 0.0F), Vector3(0.0F, 0.0F, 5.0F), 10.0F));
    Vector3ExpectVector(Vector3(0.0F, 0.0F, 2.0F), Vector3::MoveTowards(Vector3(0.0F, 0.0F, 0.0F), Vector3(0.0F, 0.0F, 5.0F), 2.0F));
    Vector3ExpectVector(Vector3(0.0F, 0.0F, -2.0F), Vector3::MoveTowards(Vector3(0.0F, 0.0F, 0.0F), Vector3(0.0F, 0.0F, 5.0F), -2.0F));
    Vector3ExpectVector(Vector3(0.0F, -2.0F, 0.0F), Vector3::ClampMagnitude(Vector3(0.0F, 10.0F, 0.0F), -2.0F));
    Vector3ExpectVector(Vector3(0.0F, 1.0F, 0.0F), Vector3::ClampMagnitude(Vector3(0.0F, 1.0F, 0.0F), -2.0F));
    Vector3ExpectVector(Vector3(6.0F, 8.0F, 0.0F), Vector3::ClampMagnitude(Vector3(6.0F, 8.0F, 0.0F), 10.0F));
}

TEST(Vectors, LerpClampsT_AndMinMaxPreferTheSecondOnTies)
{
    const Vector3 a(1.0F, 2.0F, 3.0F);
    const Vector3 b(5.0F, -2.0F, 3.0F);
    Vector3ExpectVector(a, Vector3::Lerp(a, b, -1.0F));
    Vector3ExpectVector(b, Vector3::Lerp(a, b, 2.0F));
    Vector3ExpectVector(Vector3(3.0F, 0.0F, 3.0F), Vector3::Lerp(a, b, 0.5F));
    Vector3ExpectVector(Vector3(1.0F, -2.0F, 3.0F), Vector3::Min(a, b));
    Vector3ExpectVector(Vector3(5.0F, 2.0F, 3.0F), Vector3::Max(a, b));
    EXPECT_EQ(5.0F, Vector3::Distance(Vector3(0.0F, 3.0F, 0.0F), Vector3(4.0F, 0.0F, 0.0F)));
}

TEST(Vectors, SmoothDamp_WithZeroDeltaTime_ReturnsCurrentAndKeepsTheVelocity)
{
    Vector3 velocity(1.0F, 2.0F, 3.0F);
    Vector3 result = Vector3::SmoothDamp(Vector3(1.0F, 1.0F, 1.0F), Vector3(5.0F, 5.0F, 5.0F), velocity, 0.3F,
                                         std::numeric_limits<float>::infinity(), 0.0F);
    Vector3ExpectVector(Vector3(1.0F, 1.0F, 1.0F), result, 1e-6F);
    Vector3ExpectVector(Vector3(1.0F, 2.0F, 3.0F), velocity);

    // A smoothTime of 0 behaves as 0.0001: the target is reached at once, without overshoot.
    Vector3 v0(0.0F, 0.0F, 0.0F);
    Vector3 v1(0.0F, 0.0F, 0.0F);
    Vector3 zero = Vector3::SmoothDamp(Vector3(0.0F, 0.0F, 0.0F), Vector3(0.0F, 4.0F, 0.0F), v0, 0.0F,
                                       std::numeric_limits<float>::infinity(), 0.02F);
    Vector3 tiny = Vector3::SmoothDamp(Vector3(0.0F, 0.0F, 0.0F), Vector3(0.0F, 4.0F, 0.0F), v1, 0.0001F,
                                       std::numeric_limits<float>::infinity(), 0.02F);
    Vector3ExpectVector(tiny, zero);
    Vector3ExpectVector(Vector3(0.0F, 4.0F, 0.0F), zero, 1e-3F);
}

TEST(Vectors, ImplicitConversions_DropAndAddZ)
{
    Vector2 flat = Vector3(1.0F, 2.0F, 3.0F);
    EXPECT_EQ(1.0F, flat.x);
    EXPECT_EQ(2.0F, flat.y);
    Vector3 lifted = Vector2(4.0F, 5.0F);
    Vector3ExpectVector(Vector3(4.0F, 5.0F, 0.0F), lifted);
    Vector3ExpectVector(Vector3(1.0F, 2.0F, 0.0F), Vector3(1.0F, 2.0F));
    Vector3ExpectVector(Vector3(0.0F, 0.0F, -1.0F), Vector3::get_back());
    Vector3ExpectVector(Vector3(-1.0F, 0.0F, 0.0F), Vector3::get_left());
}

TEST_F(ScriptSide, Indexers_OutsideTheComponents_RaiseWithTheTypesMessage)
{
    Vector2 v2(1.0F, 2.0F);
    Vector3 v3(1.0F, 2.0F, 3.0F);
    Vector4 v4(1.0F, 2.0F, 3.0F, 4.0F);
    EXPECT_EQ(2.0F, v2.get_Item(1));
    EXPECT_EQ(3.0F, v3.get_Item(2));
    EXPECT_EQ(4.0F, v4.get_Item(3));
    v3.set_Item(0, 9.0F);
    EXPECT_EQ(9.0F, v3.x);

    EXPECT_EQ("IndexOutOfRangeException: Invalid Vector2 index!", MessageRaisedBy([&] { v2.get_Item(2); }));
    EXPECT_EQ("IndexOutOfRangeException: Invalid Vector2 index!", MessageRaisedBy([&] { v2.set_Item(-1, 0.0F); }));
    EXPECT_EQ("IndexOutOfRangeException: Invalid Vector3 index!", MessageRaisedBy([&] { v3.get_Item(3); }));
    EXPECT_EQ("IndexOutOfRangeException: Invalid Vector3 index!", MessageRaisedBy([&] { v3.get_Item(-1); }));
    EXPECT_EQ("IndexOutOfRangeException: Invalid Vector4 index!", MessageRaisedBy([&] { v4.get_Item(4); }));
    EXPECT_EQ("IndexOutOfRangeException: Invalid Vector4 index!", MessageRaisedBy([&] { v4.set_Item(4, 0.0F); }));
}

TEST_F(ScriptSide, VectorEquals_IsExact_NaNEqualsNaN_AndSignedZerosHashApart)
{
    const Vector3 nan(kVector3NaN, 1.0F, 2.0F);
    EXPECT_TRUE(nan.Equals(Vu2Rid::Box(Vector3(kVector3NaN, 1.0F, 2.0F))));
    EXPECT_FALSE(Vector3(1.0F, 2.0F, 3.0F).Equals(Vu2Rid::Box(Vector3(1.0F, 2.0F, 3.000001F))));

    const Vector3 plus(0.0F, 0.0F, 0.0F);
    const Vector3 minus(-0.0F, -0.0F, -0.0F);
    EXPECT_TRUE(plus.Equals(Vu2Rid::Box(minus)));
    EXPECT_NE(plus.GetHashCode(), minus.GetHashCode());
    EXPECT_TRUE(Vector2(0.0F, 0.0F).Equals(Vu2Rid::Box(Vector2(-0.0F, 0.0F))));
    EXPECT_NE(Vector2(0.0F, 0.0F).GetHashCode(), Vector2(-0.0F, 0.0F).GetHashCode());

    // Only a box of exactly the same vector type.
    EXPECT_FALSE(Vector2(1.0F, 2.0F).Equals(Vu2Rid::Box(Vector3(1.0F, 2.0F, 0.0F))));
    EXPECT_FALSE(Vector3(1.0F, 2.0F, 0.0F).Equals(Vu2Rid::Box(Vector2(1.0F, 2.0F))));
    EXPECT_FALSE(Vector4(1.0F, 2.0F, 3.0F, 4.0F).Equals(nullptr));
    EXPECT_FALSE(Vector4(1.0F, 2.0F, 3.0F, 4.0F).Equals(Vu2Rid::Box(1.0F)));
    EXPECT_TRUE(Vector4(1.0F, 2.0F, kVector3NaN, 4.0F).Equals(Vu2Rid::Box(Vector4(1.0F, 2.0F, kVector3NaN, 4.0F))));
}

TEST(Vectors, GetHashCode_CombinesTheBitPatternsWithShifts)
{
    // 1.0F is 0x3F800000, 2.0F 0x40000000, -2.0F 0xC0000000, 3.0F 0x40400000.
    EXPECT_EQ(static_cast<int32_t>(0x3F800000u ^ 0x00000000u), Vector2(1.0F, 2.0F).GetHashCode());   // 0x40000000 << 2 drops out
    EXPECT_EQ(static_cast<int32_t>(0x3F800000u ^ 0x00000000u ^ 0x10100000u), Vector3(1.0F, 2.0F, 3.0F).GetHashCode());
    // Right shifts keep the sign: -2.0F >> 2 is 0xF0000000, and >> 1 is 0xE0000000.
    EXPECT_EQ(static_cast<int32_t>(0x3F800000u ^ 0xF0000000u), Vector3(1.0F, 0.0F, -2.0F).GetHashCode());
    EXPECT_EQ(static_cast<int32_t>(0x3F800000u ^ 0xE0000000u), Vector4(1.0F, 0.0F, 0.0F, -2.0F).GetHashCode());
}

TEST_F(ScriptSide, BoxedVector3_AnswersEqualsHashAndTextAsTheStruct)
{
    const Vector3 v(1.5F, -2.0F, 0.25F);
    System::Object* box = Vu2Rid::Box(v);
    EXPECT_TRUE(box->Equals(Vu2Rid::Box(Vector3(1.5F, -2.0F, 0.25F))));
    EXPECT_FALSE(box->Equals(Vu2Rid::Box(Vector3(1.5F, -2.0F, 0.5F))));
    EXPECT_EQ(v.GetHashCode(), box->GetHashCode());
    EXPECT_EQ(U8(v.ToString()), U8(box->ToString()));
    EXPECT_EQ("(1.5, -2.0, 0.3)", U8(v.ToString()));
    EXPECT_EQ("(1.0, 2.0)", U8(Vector2(1.0F, 2.0F).ToString()));
    EXPECT_EQ("(1.0, 2.0, 3.0, 4.0)", U8(Vector4(1.0F, 2.0F, 3.0F, 4.0F).ToString()));

    // The engine reaches the same methods by name through the registered records.
    Vu2RidMethod* equals = vu2rid_object_get_virtual_method(box, FindMethod(Vu2Rid::ClassOf<System::Object>(), "Equals"));
    ASSERT_NE(nullptr, equals);
    EXPECT_EQ(Vu2Rid::ClassOf<Vector3>(), vu2rid_method_get_class(equals));
    System::Object* other = Vu2Rid::Box(Vector3(1.5F, -2.0F, 0.25F));
    void* args[] = {other};
    Vu2RidException* exception = nullptr;
    Vu2RidObject* result = vu2rid_runtime_invoke(equals, vu2rid_object_unbox(box), args, &exception);
    ASSERT_EQ(nullptr, exception);
    EXPECT_TRUE(Vu2Rid::Unbox<bool>(result));
}

TEST_F(OverTheEngine, Slerp_TurnsTheDirectionAndBlendsTheLength_WithTClamped)
{
    const Vector3 a(1.0F, 0.0F, 0.0F), b(0.0F, 3.0F, 0.0F);
    Vector3ExpectVector(Vector3(1.4142135F, 1.4142135F, 0.0F), Vector3::Slerp(a, b, 0.5F), 1e-5F);
    Vector3ExpectVector(b, Vector3::Slerp(a, b, 1.5F), 1e-5F);
    Vector3ExpectVector(a, Vector3::Slerp(a, b, -2.0F), 0.0F);
    // Parallel vectors blend linearly.
    Vector3ExpectVector(Vector3(2.0F, 0.0F, 0.0F), Vector3::Slerp(a, Vector3(3.0F, 0.0F, 0.0F), 0.5F), 0.0F);
}
