#include "Runtime/Animation/AnimatorGenericBindings.h"

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Animation/AnimatorTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/zevuvaz/human/TestHumanoid.h"

using namespace AnimatorTest;
using namespace ZuvevEngine::Animation;
using namespace zevuvaz;
using namespace zevuvaz::animation;

namespace
{
class GenericBindings : public AnimatorFixture
{
protected:
    void SetUp() override
    {
        AnimatorFixture::SetUp();
        avatar = CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, math::trsX(), alloc);
    }
    void TearDown() override
    {
        DestroyAnimatorGenericBindings(constant, alloc);
        DestroyAnimationSetBindings(set, alloc);
        DestroyAvatarConstant(avatar, alloc);
        constant = nullptr;
        set = nullptr;
        avatar = nullptr;
        AnimatorFixture::TearDown();
    }
    // The merged bindings of one clip of those bindings and constants.
    AnimationSetBindings& Set(const std::vector<GenericBinding>& bindings, const std::vector<float>& constants)
    {
        set = CreateAnimationSetBindings(&m_Clips.emplace_back(MakeConstantClip(bindings, constants)), 1, alloc);
        EXPECT_NE(nullptr, set);
        return *set;
    }
    AnimatorGenericBindingConstant& Bind(Transform& root, bool allowConstantOptimization = false, const AvatarConstant* on = nullptr)
    {
        constant = CreateAnimatorGenericBindings(*set, root, on != nullptr ? on : avatar, nullptr, allowConstantOptimization, alloc, nullptr);
        EXPECT_NE(nullptr, constant);
        return *constant;
    }
    ValueArray& Values()
    {
        values = CreateValueArray(constant->controllerBindingConstant->valueConstant, scratch);
        ValueArrayCopy(constant->controllerBindingConstant->defaultValues, values);
        return *values;
    }

    memory::ZevuvazAllocator alloc{kMemAnimation};
    memory::ChainedAllocator scratch{4096};
    AvatarConstant* avatar = nullptr;
    AnimationSetBindings* set = nullptr;
    AnimatorGenericBindingConstant* constant = nullptr;
    ValueArray* values = nullptr;
};
}

TEST_F(GenericBindings, TrailingConstantsEqualToTheSceneAreDropped_AnyDifferenceKeepsThemAndAllBefore)
{
    const struct
    {
        float offset;
        uint64_t kept;
    } cases[] = {{0.0F, 0}, {0.000005F, 0}, {0.0001F, 2}};
    for (const auto& c : cases)
    {
        Transform& root = NewTransform("Root");
        NewTransform("A", &root).SetLocalPosition(Vector3f(1, 2, 3));
        NewTransform("B", &root).SetLocalPosition(Vector3f(4, 5, 6));
        AnimationSetBindings& merged =
            Set({TransformCurve("A", kBindPosition), TransformCurve("B", kBindPosition)}, {1, 2, 3, 4, 5, 6});
        ASSERT_EQ(0u, merged.firstConstantTransformBinding);
        ASSERT_EQ(2u, merged.transformBindingCount);
        merged.constantValues[5] += c.offset;  // the last binding's z, whichever transform it is
        AnimatorGenericBindingConstant& bound = Bind(root, true);
        EXPECT_EQ(c.kept, bound.transformBindingCount) << c.offset;
        EXPECT_EQ(c.kept == 0, bound.constantTransformsAtDefault != 0) << c.offset;
        EXPECT_EQ(merged.animationSet->m_DynamicFullValuesConstant->m_Count - (2 - c.kept),
                  bound.controllerBindingConstant->valueConstant->m_Count)
            << "dropped bindings shorten the layout";
        TearDown();
        SetUp();
    }
}

TEST_F(GenericBindings, ADestroyedTargetLeavesItsCurvesUnbound_AndTheNextWriteSkipsThem)
{
    Transform& root = NewTransform("Root");
    Zuvev::GameObject& child = NewGameObject("Child", &root);
    Transform& kept = NewTransform("Kept", &root);
    Set({TransformCurve("Child", kBindPosition), TransformCurve("Kept", kBindPosition)}, {7, 0, 0, 8, 0, 0});
    AnimatorGenericBindingConstant& bound = Bind(root);
    ASSERT_EQ(2u, bound.transformBindingCount);
    DestroyObjectHighLevel(&child, true);
    int unbound = 0;
    for (uint64_t i = 0; i < bound.transformBindingCount; ++i)
        if (bound.transformBindings[i].targetObject == nullptr)
        {
            ++unbound;
            EXPECT_EQ((uint32_t)kBindNone, bound.transformBindings[i].bindType);
        }
    EXPECT_EQ(1, unbound);
    ValueArray& v = Values();
    for (uint32_t i = 0; i < v.m_PositionCount; ++i)
        v.m_PositionValues[i] = math::float4(8, 0, 0, 0);
    SetGenericTransformPropertyValues(bound, v, nullptr);
    EXPECT_EQ(8.0F, kept.GetLocalPosition().x);
}

TEST_F(GenericBindings, WithRootMotionTheRootWriteSetsOnlyTheRootsScale)
{
    Transform& root = NewTransform("Root");
    Set({TransformCurve("", kBindPosition), TransformCurve("", kBindRotation), TransformCurve("", kBindScale)},
        {5, 5, 5, 0, 0.6F, 0, 0.8F, 2, 2, 2});
    AnimatorGenericBindingConstant& bound = Bind(root);
    EXPECT_NE(-1, bound.rootPositionIndex);
    EXPECT_NE(-1, bound.rootRotationIndex);
    EXPECT_NE(-1, bound.rootScaleIndex);
    EXPECT_EQ(11u, bound.transformChangeMask);
    EXPECT_TRUE(HasGenericRootTransformPropertyValues(bound, true));
    // The defaults were read from the scene: put the clip's values in.
    ValueArray& v = Values();
    v.m_PositionValues[bound.rootPositionIndex] = math::float4(5, 5, 5, 0);
    v.m_QuaternionValues[bound.rootRotationIndex] = math::float4(0, 0.6F, 0, 0.8F);
    v.m_ScaleValues[bound.rootScaleIndex] = math::float4(2, 2, 2, 1);
    SetGenericTransformPropertyValues(bound, v, &root);
    EXPECT_EQ(Vector3f(1, 1, 1), root.GetLocalScale()) << "the root is written on its own";
    SetGenericRootTransformPropertyValues(bound, v, root, true);
    EXPECT_EQ(Vector3f(0, 0, 0), root.GetLocalPosition());
    EXPECT_EQ(1.0F, root.GetLocalRotation().w);
    EXPECT_EQ(Vector3f(2, 2, 2), root.GetLocalScale());
    SetGenericRootTransformPropertyValues(bound, v, root, false);
    EXPECT_EQ(Vector3f(5, 5, 5), root.GetLocalPosition());
    EXPECT_FLOAT_EQ(0.8F, root.GetLocalRotation().w);
}

TEST_F(GenericBindings, ARectTransformRootIsWrittenThroughTheCompareAndSetSetters)
{
    Transform& root = NewGameObject("Panel", nullptr, 224).GetComponentTransform();
    Set({TransformCurve("", kBindPosition)}, {3, 0, 0});
    AnimatorGenericBindingConstant& bound = Bind(root);
    EXPECT_EQ(1, bound.hasRectTransform);
    ValueArray& v = Values();
    root.SendTransformChangedToModifiedTransforms();
    SetGenericRootTransformPropertyValues(bound, v, root, false);
    EXPECT_EQ(0u, root.GetPendingChangeMask()) << "an unchanged value marks nothing";
    v.m_PositionValues[0] = math::float4(3, 0, 0, 0);
    SetGenericTransformPropertyValues(bound, v, nullptr);
    EXPECT_EQ((unsigned)kPositionChanged, root.GetPendingChangeMask());
    EXPECT_EQ(3.0F, root.GetLocalPosition().x);
}

TEST_F(GenericBindings, FloatsChangedOnOneComponentWakeItOnce_PerRunOfItsBindings)
{
    Zuvev::GameObject& host = NewGameObject("Host");
    Zuvev::Component& first = Add(host, SceneTest::kAudioListener);
    Zuvev::Component& second = Add(host, SceneTest::kParticleSystem);
    float fields[3] = {0, 0, 0};
    BoundCurve curves[3];
    Zuvev::Component* targets[3] = {&first, &first, &second};
    for (int i = 0; i < 3; ++i)
    {
        curves[i].bindType = kBindFloatField;
        curves[i].targetPtr = &fields[i];
        curves[i].targetObject = targets[i];
    }
    AnimatorGenericBindingConstant manual;
    manual.genericBindingCount = 3;
    manual.genericBindings = curves;
    ValueArrayConstant* layout = CreateValueArrayConstant(kValueFloat, 3, scratch);
    ValueArray& v = *CreateValueArray(layout, scratch);
    const struct
    {
        float a, b, c;
        size_t wakes;
    } cases[] = {{1, 2, 0, 1}, {1, 2, 0, 0}, {3, 4, 5, 2}, {3, 9, 5, 1}};
    for (const auto& c : cases)
    {
        v.m_FloatValues[0] = c.a, v.m_FloatValues[1] = c.b, v.m_FloatValues[2] = c.c;
        SceneTest::Events().clear();
        SetGenericFloatPropertyValues(manual, v);
        EXPECT_EQ(c.wakes, SceneTest::EventsWith(":Awake").size()) << c.a << " " << c.b << " " << c.c;
    }
    EXPECT_EQ(9.0F, fields[1]);
}

TEST_F(GenericBindings, AGenericCurveOnAHumanBoneIsLeftToTheHumanoid)
{
    human::TestHumanoid humanoid(alloc);
    skeleton::Skeleton& skeleton = const_cast<skeleton::Skeleton&>(humanoid.Skeleton());
    skeleton.m_NodeIDs[1] = crc32("Hips");  // node 1 is the hips
    AvatarConstant* human = CreateAvatarConstant(&skeleton, &humanoid.ReferencePose(), &humanoid.ReferencePose(), &humanoid.GetHuman(),
                                                 nullptr, -1, math::trsX(), alloc);
    ASSERT_TRUE(human->isHuman());
    Transform& root = NewTransform("Root");
    NewTransform("Hips", &root);
    NewTransform("Prop", &root);
    Set({TransformCurve("Hips", kBindPosition), TransformCurve("Prop", kBindPosition)}, {0, 1, 0, 0, 2, 0});
    AnimatorGenericBindingConstant& bound = Bind(root, false, human);
    int bound_ = 0;
    for (uint64_t i = 0; i < bound.transformBindingCount; ++i)
        if (bound.transformBindings[i].targetObject != nullptr)
        {
            ++bound_;
            EXPECT_EQ(std::string("Prop"), static_cast<Transform*>(bound.transformBindings[i].targetObject)->GetGameObjectPtr()->GetName());
        }
    EXPECT_EQ(1, bound_);
    DestroyAnimatorGenericBindings(constant, alloc);
    constant = nullptr;
    DestroyAvatarConstant(human, alloc);
}
