#include <gtest/gtest.h>

#include <limits>

#include "EngineScriptingAPI/Math/AnimationCurve.h"
#include "EngineScriptingAPI/Math/Gradient.h"
#include "EngineScriptingAPI/Math/Keyframe.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/Bindings/AnimationCurveBindings.h"
#include "Runtime/Scripting/Bindings/BindingsTestSupport.h"

namespace
{
    typedef void (*CurveInit)(AnimationCurveArgument, ScriptingArrayPtr);
    typedef void (*CurveCleanup)(AnimationCurveArgument);
    typedef ScriptingObjectWithIntPtrField<GradientNEW> GradientArgument;

    class CurveAndGradientBindings : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            Vu2Rid::StartRuntimeForTests();
            RegisterAllInternalCalls();
        }

        void SetUp() override
        {
            m_Init = Vu2Rid::InternalCall<CurveInit>("ZuvevEngine.AnimationCurve::Init(ZuvevEngine.Keyframe[])");
            m_Cleanup = Vu2Rid::InternalCall<CurveCleanup>("ZuvevEngine.AnimationCurve::Cleanup()");
        }

        // A script curve as its constructor leaves it before Init.
        static ScriptingObjectPtr NewScriptCurve() { return scripting_object_new(Vu2Rid::ClassOf<ZuvevEngine::AnimationCurve>()); }
        static ScriptingArrayPtr Keys(std::initializer_list<ZuvevEngine::Keyframe> keys)
        {
            ScriptingArrayPtr array = scripting_array_new(Vu2Rid::ClassOf<ZuvevEngine::Keyframe>(), sizeof(ZuvevEngine::Keyframe), keys.size());
            int i = 0;
            for (const ZuvevEngine::Keyframe& key : keys)
                *static_cast<ZuvevEngine::Keyframe*>(scripting_array_element_ptr(array, i++, sizeof(ZuvevEngine::Keyframe))) = key;
            return array;
        }

        CurveInit m_Init = nullptr;
        CurveCleanup m_Cleanup = nullptr;
    };

    const float kInfinity = std::numeric_limits<float>::infinity();
}

TEST_F(CurveAndGradientBindings, Init_StoresTheKeysSortedByTime_WithoutInfiniteOnes_InANewDefaultCurve)
{
    ScriptingObjectPtr script = NewScriptCurve();
    AnimationCurveArgument self(script);
    m_Init(self, Keys({{2.0F, 20.0F, 0.5F, 0.25F}, {1.0F, 10.0F, 0.0F, 0.0F}, {1.5F, kInfinity, 0.0F, 0.0F}, {3.0F, 30.0F, 0.0F, 0.0F}}));
    AnimationCurve* curve = self.GetPtr();
    ASSERT_NE(nullptr, curve);
    ASSERT_EQ(3, curve->GetKeyCount());
    EXPECT_EQ(1.0F, curve->GetKey(0).time);
    EXPECT_EQ(10.0F, curve->GetKey(0).value);
    EXPECT_EQ(2.0F, curve->GetKey(1).time);
    EXPECT_EQ(20.0F, curve->GetKey(1).value);
    EXPECT_EQ(0.5F, curve->GetKey(1).inSlope);
    EXPECT_EQ(0.25F, curve->GetKey(1).outSlope);
    EXPECT_EQ(3.0F, curve->GetKey(2).time);

    EXPECT_EQ(kMemDynamicArray, curve->m_Curve.get_memory_label());
    EXPECT_EQ(kCurveWrapClamp, curve->m_PreInfinity);
    EXPECT_EQ(kCurveWrapClamp, curve->m_PostInfinity);
    EXPECT_EQ(math::kOrderZXY, curve->m_RotationOrder);
    EXPECT_EQ(0, curve->GetCache().index);
    EXPECT_EQ(kInfinity, curve->GetCache().time);
    EXPECT_EQ(kInfinity, curve->GetClampCache().time);

    auto evaluate = Vu2Rid::InternalCall<float (*)(AnimationCurveArgument, float)>("ZuvevEngine.AnimationCurve::Evaluate(System.Single)");
    EXPECT_EQ(curve->Evaluate(2.0F), evaluate(self, 2.0F));
    EXPECT_EQ(30.0F, evaluate(self, 7.0F)) << "clamped after the last key";
    m_Cleanup(self);
}

TEST_F(CurveAndGradientBindings, Init_WithNullOrAnEmptyArray_MakesAnEmptyCurve)
{
    for (ScriptingArrayPtr keys : {ScriptingArrayPtr(), Keys({})})
    {
        AnimationCurveArgument self(NewScriptCurve());
        m_Init(self, keys);
        ASSERT_NE(nullptr, self.GetPtr());
        EXPECT_EQ(0, self->GetKeyCount());
        m_Cleanup(self);
    }
}

TEST_F(CurveAndGradientBindings, CurveCalls_WithoutNativeCurve_RaiseGetRef_ButCleanupDoesNothing)
{
    AnimationCurveArgument self(NewScriptCurve());
    auto evaluate = Vu2Rid::InternalCall<float (*)(AnimationCurveArgument, float)>("ZuvevEngine.AnimationCurve::Evaluate(System.Single)");
    EXPECT_EQ("NullReferenceException: GetRef", Raised([&] { evaluate(self, 1.0F); }));
    EXPECT_EQ("NullReferenceException: GetRef", Raised([&] { AnimationCurve_CUSTOM_SetKeys(self, Keys({{1.0F, 1.0F, 0.0F, 0.0F}})); }));
    EXPECT_EQ("", Raised([&] { m_Cleanup(self); }));

    m_Init(self, nullptr);
    m_Cleanup(self);
    EXPECT_EQ(nullptr, self.GetPtr()) << "a finalizer after an explicit release frees nothing twice";
    m_Cleanup(self);
}

TEST_F(CurveAndGradientBindings, SetKeys_ReplacesTheKeys_AndDropsTheEvaluationCache)
{
    AnimationCurveArgument self(NewScriptCurve());
    m_Init(self, Keys({{0.0F, 0.0F, 1.0F, 1.0F}, {1.0F, 1.0F, 1.0F, 1.0F}}));
    EXPECT_EQ(0.5F, self->Evaluate(0.5F));
    AnimationCurve_CUSTOM_SetKeys(self, Keys({{0.0F, 4.0F, 0.0F, 0.0F}, {1.0F, 4.0F, 0.0F, 0.0F}}));
    EXPECT_EQ(2, self->GetKeyCount());
    EXPECT_EQ(4.0F, self->Evaluate(0.5F)) << "the old segment is not reused";
    AnimationCurve_CUSTOM_SetKeys(self, nullptr);
    EXPECT_EQ(0, self->GetKeyCount());
    m_Cleanup(self);
}

TEST_F(CurveAndGradientBindings, GradientInitAndCleanup_OwnADefaultGradient_CleanupOfNullDoesNothing)
{
    auto init = Vu2Rid::InternalCall<void (*)(GradientArgument)>("ZuvevEngine.Gradient::Init()");
    auto cleanup = Vu2Rid::InternalCall<void (*)(GradientArgument)>("ZuvevEngine.Gradient::Cleanup()");
    GradientArgument self(scripting_object_new(Vu2Rid::ClassOf<ZuvevEngine::Gradient>()));
    cleanup(self);
    init(self);
    ASSERT_NE(nullptr, self.GetPtr());
    const GradientNEW defaults;
    EXPECT_EQ(defaults.m_NumColorKeys, self->m_NumColorKeys);
    EXPECT_EQ(defaults.m_NumAlphaKeys, self->m_NumAlphaKeys);
    EXPECT_EQ(defaults.EvaluateAtTime(30000), self->EvaluateAtTime(30000));
    cleanup(self);
    EXPECT_EQ(nullptr, self.GetPtr());
    cleanup(self);
}
