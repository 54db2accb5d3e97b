#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"

using namespace SceneTest;
using Zuvev::GameObject;

namespace
{
class TransformTest : public SceneFixture
{
protected:
    std::vector<std::string> EventsWith(const std::string& fragment) const
    {
        std::vector<std::string> result;
        for (const std::string& event : Events())
            if (event.find(fragment) != std::string::npos)
                result.push_back(event);
        return result;
    }

    std::vector<std::string> RootNames()
    {
        std::vector<std::string> names;
        for (auto it = m_Scene.GetRoots().begin(); it != m_Scene.GetRoots().end(); ++it)
            names.push_back(it->GetData()->GetName());
        return names;
    }

    // A chain root -> ... -> leaf of count transforms with varied local poses.
    std::vector<Transform*> NewChain(int count, const char* prefix)
    {
        std::vector<Transform*> chain;
        for (int i = 0; i < count; ++i)
        {
            const std::string name = prefix + std::to_string(i);
            Transform& t = NewTransform(name.c_str(), chain.empty() ? nullptr : chain.back());
            t.SetLocalPosition(Vector3f(0.1F * i, 1.0F, -0.05F * i));
            t.SetLocalRotation(AxisAngleToQuaternion(Normalize(Vector3f(1.0F, 2.0F, 3.0F)), 0.05F * i));
            t.SetLocalScale(i % 5 == 0 ? Vector3f(1.01F, 0.99F, 1.0F) : Vector3f::one);
            chain.push_back(&t);
        }
        return chain;
    }
};

void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-4F)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

TEST_F(TransformTest, LocalTransformType_FollowsTheScale)
{
    struct Case { Vector3f scale; int type; };
    const Case cases[] = {
        { Vector3f(1.0F, 1.0F, 1.00005F), 0 }, { Vector3f(2.0F, 2.0F, 2.0F), 1 }, { Vector3f(1.0F, 2.0F, 1.0F), 2 },
        { Vector3f(-1.0F, -1.0F, -1.0F), 6 }, { Vector3f(-1.0F, 1.0F, 1.0F), 6 }, { Vector3f(-1.0F, -1.0F, 1.0F), 2 },
    };
    Transform& t = NewTransform("T");
    for (const Case& c : cases)
    {
        t.SetLocalScale(c.scale);
        EXPECT_EQ(c.type, t.GetLocalTransformType()) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    }
}

TEST_F(TransformTest, WorldTransformType_MirrorsCancelInPairs)
{
    Transform& parent = NewTransform("Parent");
    Transform& child = NewTransform("Child", &parent);
    parent.SetLocalScale(Vector3f(-1.0F, 1.0F, 1.0F));
    child.SetLocalScale(Vector3f(-1.0F, 1.0F, 1.0F));
    Matrix4x4f matrix;
    EXPECT_EQ(kNonUniformScaleTransform, child.CalculateTransformMatrix(matrix));

    child.SetLocalScale(Vector3f(2.0F, 2.0F, 2.0F));
    EXPECT_EQ(kNonUniformScaleTransform | kOddNegativeScaleTransform, child.CalculateTransformMatrix(matrix));
}

TEST_F(TransformTest, WorldPose_ComposesTheParentChain)
{
    Transform& parent = NewTransform("Parent");
    Transform& child = NewTransform("Child", &parent);
    parent.SetLocalPosition(Vector3f(10.0F, 0.0F, 0.0F));
    parent.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0.0F, 0.0F, 1.0F), 1.5707964F));
    parent.SetLocalScale(Vector3f(2.0F, 1.0F, 1.0F));
    child.SetLocalPosition(Vector3f(1.0F, 0.0F, 0.0F));

    ExpectNear(Vector3f(10.0F, 2.0F, 0.0F), child.GetPosition());
    ExpectNear(child.GetPosition(), child.GetLocalToWorldMatrix().GetPosition());
    ExpectNear(child.GetPosition(), parent.TransformPoint(child.GetLocalPosition()));
    ExpectNear(child.GetLocalPosition(), parent.InverseTransformPoint(child.GetPosition()));
    ExpectNear(Vector3f(0.0F, 0.0F, 0.0F), child.GetWorldToLocalMatrix().MultiplyPoint3(child.GetPosition()));
}

TEST_F(TransformTest, CachedWorldMatrix_ChainOfFortyMatchesTheIterativeResult)
{
    const std::vector<Transform*> cached = NewChain(40, "C");
    const std::vector<Transform*> iterative = NewChain(40, "I");

    const Matrix4x4f fromStack = cached.back()->GetLocalToWorldMatrix();
    Matrix4x4f reference;
    iterative.back()->CalculateTransformMatrixIterative(reference);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(reference[i], fromStack[i], 1e-4F) << i;

    // The leaf and 30 ancestors filled on the stack, the 31st by the iterative form.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(i >= 8, cached[i]->IsWorldCacheValid()) << i;

    // A later read of any of them is the cached copy.
    cached[20]->SetLocalPosition(Vector3f(5.0F, 5.0F, 5.0F));
    EXPECT_FALSE(cached.back()->IsWorldCacheValid());
    EXPECT_TRUE(cached[19]->IsWorldCacheValid());
}

TEST_F(TransformTest, SetParent_KeepsTheWorldPose)
{
    Transform& parent = NewTransform("Parent");
    parent.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0.0F, 0.0F, 1.0F), 1.5707964F));
    parent.SetLocalScale(Vector3f(2.0F, 1.0F, 1.0F));
    parent.SetLocalPosition(Vector3f(3.0F, 0.0F, 0.0F));
    Transform& t = NewTransform("T");
    t.SetLocalPosition(Vector3f(1.0F, 2.0F, 3.0F));

    ASSERT_TRUE(t.SetParent(&parent, Transform::kKeepWorldPose));
    EXPECT_EQ(&parent, t.GetParent());
    ExpectNear(Vector3f(1.0F, 2.0F, 3.0F), t.GetPosition());
    ExpectNear(Vector3f(1.0F, 0.5F, 1.0F), t.GetLocalScale());
    ExpectNear(Vector3f(1.0F, 1.0F, 1.0F), t.GetWorldScaleLossy());
}

TEST_F(TransformTest, SetParent_RefusesCyclesAndIgnoresTheCurrentParent)
{
    Transform& a = NewTransform("A");
    Transform& b = NewTransform("B", &a);
    Transform& c = NewTransform("C", &b);
    Add(b.GetGameObject(), kMeshRenderer);
    Events().clear();

    EXPECT_TRUE(b.SetParent(&a));
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(a.SetParent(&c));
    EXPECT_FALSE(a.SetParent(&a));
    EXPECT_EQ(nullptr, a.GetParent());
    EXPECT_EQ(1, b.GetChildrenCount());
}

TEST_F(TransformTest, SetParent_ToNullJoinsTheActiveSceneUnlessPersistent)
{
    Transform& parent = NewTransform("Parent");
    Transform& child = NewTransform("Child", &parent);
    Transform& asset = NewTransform("Asset", &parent);
    NewTransform("Other");
    ASSERT_EQ((std::vector<std::string>{ "Parent", "Other" }), RootNames());

    ASSERT_TRUE(child.SetParent(nullptr));
    EXPECT_EQ((std::vector<std::string>{ "Parent", "Other", "Child" }), RootNames());
    EXPECT_EQ(&m_Scene, child.GetScene());

    asset.SetIsPersistent(true);
    ASSERT_TRUE(asset.SetParent(nullptr));
    EXPECT_FALSE(asset.GetSceneRootNode().IsInList());
    asset.SetIsPersistent(false);

    // Becoming a child again leaves the root list.
    ASSERT_TRUE(child.SetParent(&parent));
    EXPECT_EQ((std::vector<std::string>{ "Parent", "Other" }), RootNames());
}
} // namespace
