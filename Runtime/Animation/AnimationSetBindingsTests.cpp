#include "Runtime/Animation/AnimationSetBindings.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationClipTestSupport.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/zevuvaz/memory/CountingAllocator.h"

using namespace ZuvevEngine::Animation;
using namespace zevuvaz;

namespace
{
GenericBinding TransformCurveBinding(uint32_t path, uint32_t attribute, uint8_t customType = 0)
{
    GenericBinding b;
    b.path = path;
    b.attribute = attribute;
    b.classID = 4;
    b.customType = customType;
    return b;
}

GenericBinding Float(uint32_t attribute, uint16_t classID = 23, uint8_t customType = 0)
{
    GenericBinding b;
    b.attribute = attribute;
    b.classID = classID;
    b.customType = customType;
    return b;
}

// Clips with a runtime clip of `animated` animated curves and the given constant curves.
class AnimationSetBindingsTest : public testing::Test
{
protected:
    AnimationSetBindingsTest() { EnsureAllClassesRegistered(); }
    ~AnimationSetBindingsTest() override
    {
        DestroyAnimationSetBindings(bindings, alloc);
        for (AnimationClip* clip : clips)
            DestroySingleObject(clip);
        EXPECT_EQ(0u, alloc.Live());
    }
    AnimationClip* Clip(std::vector<GenericBinding> generic, uint32_t animated, std::vector<float> constants = {})
    {
        AnimationClip* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        GiveMuscleClip(*clip);
        std::fill(clip->m_MuscleClip->m_IndexArray, clip->m_MuscleClip->m_IndexArray + animation::s_ClipMuscleCurveCount, -1);
        animation::Clip& runtime = *clip->m_MuscleClip->m_Clip;
        runtime.m_DenseClip.m_CurveCount = animated;
        runtime.m_ConstantClip.curveCount = (uint32_t)constants.size();
        float* data = clip->GetBlobAllocator().ConstructArray<float>(constants.size(), 4);
        std::copy(constants.begin(), constants.end(), data);
        runtime.m_ConstantClip.data.Set(data);
        clip->m_ClipBindingConstant.genericBindings.assign(generic.data(), generic.data() + generic.size());
        clips.push_back(clip);
        return clip;
    }
    const animation::ClipBindings& Of(int clip) const { return bindings->animationSet->m_ClipConstArray[clip].m_Bindings; }
    void Merge(const ValueArrayConstant* controller = nullptr)
    {
        bindings = CreateAnimationSetBindings(clips.data(), clips.size(), 1, controller, alloc);
        ASSERT_NE(nullptr, bindings);
    }

    memory::CountingAllocator alloc;
    std::vector<AnimationClip*> clips;
    AnimationSetBindings* bindings = nullptr;
};
}

TEST_F(AnimationSetBindingsTest, QuaternionAndEulerCurvesOfOneTransformShareAQuaternionSlot)
{
    Clip({TransformCurveBinding(10, kBindRotation)}, 4);
    Clip({TransformCurveBinding(10, kBindEulerAngles, 10 + 2)}, 3);
    Merge();
    ASSERT_EQ(1u, bindings->transformBindingCount);
    EXPECT_EQ((uint32_t)kBindRotation, bindings->transformBindings[0].bindType);  // the first clip's
    EXPECT_EQ(0, Of(0).m_QuaternionIndex[0]);
    EXPECT_EQ(-1, Of(0).m_EulerIndex[0]);
    EXPECT_EQ(-1, Of(1).m_QuaternionIndex[0]);
    EXPECT_EQ(0, Of(1).m_EulerIndex[0]);
    EXPECT_EQ(2, Of(1).m_EulerOrder[0]);
    const ValueArrayConstant& layout = *bindings->animationSet->m_DynamicFullValuesConstant;
    ASSERT_EQ(1u, layout.m_Count);
    EXPECT_EQ((uint32_t)kValueQuaternion, layout.m_ValueArray[0].m_Type);
    EXPECT_EQ(10u, layout.m_ValueArray[0].m_ID);
}

TEST_F(AnimationSetBindingsTest, APositionConstantInEveryClipIsSetApartWithItsValues)
{
    const struct
    {
        const char* name;
        std::vector<float> second;
        uint32_t secondAnimated;
        bool constant;
    } cases[] = {
        {"equal constants", {0.0F, 1.0F, 0.0F}, 0, true},
        {"a different constant", {0.0F, 1.0F, 0.5F}, 0, false},
        {"an animated curve", {}, 3, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Clip({Float(7), TransformCurveBinding(20, kBindPosition)}, 1, {0.0F, 1.0F, 0.0F});
        Clip({TransformCurveBinding(20, kBindPosition)}, c.secondAnimated, c.second);
        Merge();
        ASSERT_EQ(1u, bindings->transformBindingCount);
        EXPECT_EQ(c.constant ? 0u : 1u, bindings->firstConstantTransformBinding);
        ASSERT_EQ(c.constant ? 3u : 0u, bindings->constantValueCount);
        if (c.constant)
            EXPECT_EQ(1.0F, bindings->constantValues[1]);
        // Transforms come after the float in the layout.
        EXPECT_EQ((uint32_t)kValuePosition, bindings->animationSet->m_DynamicFullValuesConstant->m_ValueArray[1].m_Type);
        DestroyAnimationSetBindings(bindings, alloc);
        bindings = nullptr;
        for (AnimationClip* clip : clips)
            DestroySingleObject(clip);
        clips.clear();
    }
}

TEST_F(AnimationSetBindingsTest, ABindingOfOneClipIsFedByNoneOfTheOthersAndMusclesGetNoSlot)
{
    GenericBinding muscle = Float(30, 95, kBindMuscleValue);
    Clip({Float(7), muscle, TransformCurveBinding(20, kBindScale)}, 5);
    Clip({TransformCurveBinding(20, kBindScale)}, 3);
    Merge();
    ASSERT_EQ(1u, bindings->genericBindingCount);
    EXPECT_EQ(7u, bindings->genericBindings[0].attribute);
    EXPECT_EQ(2u, bindings->animationSet->m_DynamicFullValuesConstant->m_Count);
    EXPECT_EQ(0, Of(0).m_FloatIndex[0]);
    EXPECT_EQ(2, Of(0).m_ScaleIndex[0]);  // after the float and the muscle
    EXPECT_EQ(-1, Of(1).m_FloatIndex[0]);
    EXPECT_EQ(0, Of(1).m_ScaleIndex[0]);
    EXPECT_EQ(5u, Of(0).m_TotalUsedCurves);
}

TEST_F(AnimationSetBindingsTest, AnAnimatedControllerParameterMapsToItsFloatSlot)
{
    memory::CountingAllocator layoutAlloc;
    ValueArrayConstant* controller = CreateValueArrayConstant(kValueFloat, 3, layoutAlloc);
    controller->m_ValueArray[0].m_ID = 555;
    controller->m_ValueArray[1].m_ID = 556;
    controller->m_ValueArray[2].m_ID = 557;
    Clip({Float(7), Float(556, 95)}, 2);
    Merge(controller);
    const int32_t* map = bindings->animationSet->m_AdditionalIndexArray;
    EXPECT_EQ(-1, map[0]);
    EXPECT_EQ(1, map[1]);
    EXPECT_EQ(-1, map[2]);
    DestroyValueArrayConstant(controller, layoutAlloc);
}

TEST_F(AnimationSetBindingsTest, NoClipsGiveEmptyLists)
{
    Merge();
    EXPECT_EQ(0u, bindings->genericBindingCount);
    EXPECT_EQ(0u, bindings->transformBindingCount);
    EXPECT_EQ(0u, bindings->firstConstantTransformBinding);
    EXPECT_EQ(0u, bindings->animationSet->m_DynamicFullValuesConstant->m_Count);
    EXPECT_EQ(-1, bindings->animationSet->m_GravityWeightIndex);
}
