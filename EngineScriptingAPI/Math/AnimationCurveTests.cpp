#include "EngineScriptingAPI/Math/AnimationCurve.h"

#include <initializer_list>
#include <limits>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/Math/Gradient.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Gradient.h"

using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::OverTheEngine;

namespace
{
    typedef ZuvevEngine::Keyframe Key;

    Vu2Rid::ArrayOf<Key> Keys(std::initializer_list<Key> keys)
    {
        Vu2Rid::ArrayOf<Key> array = Vu2Rid::ArrayOf<Key>::New(keys.size());
        uintptr_t i = 0;
        for (const Key& key : keys)
            array[i++] = key;
        return array;
    }

    const AnimationCurveTpl<float>& Native(const ZuvevEngine::AnimationCurve* curve)
    {
        return *static_cast<const AnimationCurveTpl<float>*>(curve->m_Ptr);
    }
}

TEST_F(OverTheEngine, ACurveOfUnsortedKeys_EvaluatesSorted_WithTheNaNKeysDropped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto* curve = Vu2Rid::New<ZuvevEngine::AnimationCurve>(
        Keys({Key(2.0F, 20.0F), Key(nan, 5.0F), Key(0.0F, 0.0F), Key(1.0F, nan), Key(1.0F, 10.0F)}));
    ASSERT_NE(nullptr, curve->m_Ptr);
    ASSERT_EQ(3, Native(curve).GetKeyCount());
    EXPECT_EQ(0.0F, Native(curve).GetKey(0).time);
    EXPECT_EQ(2.0F, Native(curve).GetKey(2).time);
    EXPECT_EQ(10.0F, curve->Evaluate(1.0F));
    EXPECT_EQ(20.0F, curve->Evaluate(2.0F));
    // Outside the keys the curve holds the end values.
    EXPECT_EQ(0.0F, curve->Evaluate(-4.0F));
    EXPECT_EQ(20.0F, curve->Evaluate(9.0F));
    curve->Finalize();
}

TEST_F(OverTheEngine, AnEmptyCurve_EvaluatesToZero_AndAReleasedOneRaisesNullReference)
{
    auto* empty = Vu2Rid::New<ZuvevEngine::AnimationCurve>();
    EXPECT_EQ(0.0F, empty->Evaluate(3.0F));
    auto* one = Vu2Rid::New<ZuvevEngine::AnimationCurve>(Keys({Key(1.0F, 7.0F)}));
    EXPECT_EQ(7.0F, one->Evaluate(-3.0F));
    one->Finalize();
    EXPECT_EQ(nullptr, one->m_Ptr);
    EXPECT_EQ("NullReferenceException: GetRef", MessageRaisedBy([one] { one->Evaluate(1.0F); }));
    // A second release finds nothing to free.
    one->Finalize();
    empty->Finalize();
}

TEST_F(OverTheEngine, ANewGradient_HoldsTheDefaultKeys)
{
    auto* gradient = Vu2Rid::New<ZuvevEngine::Gradient>();
    ASSERT_NE(nullptr, gradient->m_Ptr);
    const GradientNEW& native = *static_cast<const GradientNEW*>(gradient->m_Ptr);
    ASSERT_EQ(2, native.m_NumColorKeys);
    ASSERT_EQ(2, native.m_NumAlphaKeys);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(255, native.m_Keys[i].r);
        EXPECT_EQ(255, native.m_Keys[i].g);
        EXPECT_EQ(255, native.m_Keys[i].b);
        EXPECT_EQ(255, native.m_Keys[i].a);
    }
    EXPECT_EQ(0, native.m_ColorTimes[0]);
    EXPECT_EQ(65535, native.m_ColorTimes[1]);
    EXPECT_EQ(0, native.m_AlphaTimes[0]);
    EXPECT_EQ(65535, native.m_AlphaTimes[1]);
    gradient->Finalize();
    EXPECT_EQ(nullptr, gradient->m_Ptr);
}
