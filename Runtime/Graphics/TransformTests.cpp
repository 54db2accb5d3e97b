#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"

using namespace SceneTest;
using Zuvev::GameObject;

namespace
{
class TransformTest : public SceneFixture
{
protected:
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

int Find(const char* order, const Transform* t)
{
    return (int)(std::strchr(order, t->GetName()[0]) - order);
}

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
    Add(b.GetGameObject(), kParticleSystemRenderer);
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

    // Becoming a child again leaves the root list and the scene.
    ASSERT_TRUE(child.SetParent(&parent));
    EXPECT_EQ((std::vector<std::string>{ "Parent", "Other" }), RootNames());
    EXPECT_EQ(nullptr, child.GetScene());
}

TEST_F(TransformTest, Notification_MasksForOwnChangesParentMovesAndPendingBits)
{
    Transform& parent = NewTransform("Parent");
    Transform& child = NewTransform("Child", &parent);
    Add(parent.GetGameObject(), kParticleSystemRenderer);
    Add(child.GetGameObject(), kParticleSystemRenderer);
    ASSERT_TRUE(parent.GetSupportsTransformChanged());
    Events().clear();

    parent.SetLocalPosition(parent.GetLocalPosition());
    EXPECT_TRUE(Events().empty());

    parent.SetLocalPosition(Vector3f(1.0F, 0.0F, 0.0F));
    EXPECT_EQ((std::vector<std::string>{ "Parent.ParticleSystemRenderer:OnTransformChanged(1)", "Child.ParticleSystemRenderer:OnTransformChanged(257)" }), Events());

    Events().clear();
    parent.SetLocalScale(Vector3f(2.0F, 2.0F, 2.0F));
    EXPECT_EQ((std::vector<std::string>{ "Parent.ParticleSystemRenderer:OnTransformChanged(11)", "Child.ParticleSystemRenderer:OnTransformChanged(267)" }), Events());

    // Pending bits join the next notification; the own mask never carries kChangedByParent then.
    Events().clear();
    parent.SetLocalPositionOnCompareWithoutNotification(Vector3f(3.0F, 0.0F, 0.0F));
    EXPECT_TRUE(Events().empty());
    parent.SendTransformChanged(kParentChanged | kChangedByParent);
    EXPECT_EQ((std::vector<std::string>{ "Parent.ParticleSystemRenderer:OnTransformChanged(33)", "Child.ParticleSystemRenderer:OnTransformChanged(289)" }), Events());

    // A batch announces only the modified subtree.
    Events().clear();
    child.SetLocalRotationOnCompareWithoutNotification(AxisAngleToQuaternion(Vector3f(0.0F, 1.0F, 0.0F), 0.5F));
    parent.SendTransformChangedToModifiedTransforms();
    EXPECT_EQ((std::vector<std::string>{ "Child.ParticleSystemRenderer:OnTransformChanged(2)" }), Events());
    EXPECT_EQ(0u, child.GetPendingChangeMask());
}

TEST_F(TransformTest, OnCompareSetters_TreatANegatedRotationAsTheSame)
{
    Transform& t = NewTransform("T");
    const Quaternionf q = AxisAngleToQuaternion(Vector3f(0.0F, 0.0F, 1.0F), 0.7F);
    t.SetLocalRotation(q);
    t.SendTransformChanged(0);
    t.SetLocalRotationOnCompareWithoutNotification(-q);
    EXPECT_EQ(q, t.GetLocalRotation());
    EXPECT_EQ(0u, t.GetPendingChangeMask());
    t.SetLocalPositionOnCompareWithoutNotification(Vector3f(0.000001F, 0.0F, 0.0F));
    EXPECT_EQ(0u, t.GetPendingChangeMask());
}

TEST_F(TransformTest, SiblingIndex_OutOfRangeMeansLast)
{
    Transform& parent = NewTransform("P");
    Transform& a = NewTransform("A", &parent);
    Transform& b = NewTransform("B", &parent);
    Transform& c = NewTransform("C", &parent);
    Add(b.GetGameObject(), kParticleSystemRenderer);
    auto order = [&]() {
        std::string names;
        for (int i = 0; i < parent.GetChildrenCount(); ++i)
            names += parent.GetChild(i).GetName();
        return names;
    };
    struct Case { Transform* t; int index; const char* order; };
    const Case cases[] = { { &b, -1, "ACB" }, { &b, 0, "BAC" }, { &b, 100, "ACB" }, { &a, 1, "CAB" }, { &c, 0, "CAB" } };
    for (const Case& k : cases)
    {
        k.t->SetSiblingIndexInternal(k.index, true);
        EXPECT_EQ(k.order, order()) << k.t->GetName() << " " << k.index;
        EXPECT_EQ(Find(k.order, k.t), k.t->GetSiblingIndex());
    }
    Events().clear();
    b.SetSiblingIndexInternal(0, true);
    EXPECT_EQ((std::vector<std::string>{ "B.ParticleSystemRenderer:OnTransformChanged(128)" }), Events());
    parent.SetSiblingIndexInternal(3, true);   // a root: nothing
}

TEST_F(TransformTest, CheckConsistency_RepairsChildListsAndNonFiniteValues)
{
    Transform& parent = NewTransform("P");
    Transform& a = NewTransform("A", &parent);
    Transform& b = NewTransform("B", &parent);
    Transform& other = NewTransform("Other");
    Transform& stranger = NewTransform("Stranger", &other);
    Transform::TransformComList& children = parent.GetChildrenInternal();
    children.push_back(ImmediatePtr<Transform>(&a));          // [A, B, A]
    children.push_back(ImmediatePtr<Transform>(nullptr));
    children.push_back(ImmediatePtr<Transform>(&stranger));
    children.push_back(ImmediatePtr<Transform>(&a));

    LogCapture log;
    parent.CheckConsistency();
    ASSERT_EQ(2, parent.GetChildrenCount());
    EXPECT_EQ(&a, &parent.GetChild(0));
    EXPECT_EQ(&b, &parent.GetChild(1));
    EXPECT_EQ(1u, log.Count("CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent"));
    EXPECT_EQ(1u, log.Count("CheckConsistency: Transform child can't be loaded"));
    EXPECT_EQ(1u, log.Count("CheckConsistency: Transform child has another parent"));

    // A child missing from its parent's list is put back; NaN and infinity become 0.
    other.ClearChild(&stranger);
    stranger.SetLocalPosition(Vector3f(std::numeric_limits<float>::quiet_NaN(), 1.0F, std::numeric_limits<float>::infinity()));
    stranger.CheckConsistency();
    EXPECT_EQ(&stranger, &other.GetChild(0));
    EXPECT_EQ(Vector3f(0.0F, 1.0F, 0.0F), stranger.GetLocalPosition());
}

TEST_F(TransformTest, CheckConsistency_BreaksLoopedParentLinks)
{
    // Loaded links A -> B -> C -> A (a damaged file); D hangs below the loop.
    Transform& a = NewTransform("A");
    Transform& b = NewTransform("B");
    Transform& c = NewTransform("C");
    Transform& d = NewTransform("D");
    auto link = [](Transform& child, Transform& parent) {
        child.GetParentPtrInternal() = &parent;
        parent.GetChildrenInternal().push_back(ImmediatePtr<Transform>(&child));
    };
    link(a, b);
    link(b, c);
    link(c, a);
    link(d, a);

    LogCapture log;
    d.CheckConsistency();
    EXPECT_EQ(1u, log.Count("CheckConsistency: Transform parent links form a loop; the parent link was removed"));
    int roots = 0;
    for (Transform* t : { &a, &b, &c })
    {
        EXPECT_LE(Transform::GetTransformDepth(*t), 2);
        roots += t->GetParent() == nullptr ? 1 : 0;
        if (Transform* parent = t->GetParent())
            EXPECT_LT(parent->Find(t), parent->GetChildrenCount());
        else
            EXPECT_EQ(0, t->GetSiblingIndex());
    }
    EXPECT_EQ(1, roots);
    d.GetPosition();   // ends
    log.Clear();
    for (Transform* t : { &a, &b, &c, &d })
        t->CheckConsistency();
    EXPECT_EQ(0u, log.Count("loop"));
}

TEST_F(TransformTest, FindRelativeTransformWithPath_SegmentsAndParents)
{
    Transform& root = NewTransform("Root");
    Transform& sibling = NewTransform("Sibling", &root);
    Transform& start = NewTransform("Start", &root);
    NewTransform("a", &root);
    Transform& secondA = NewTransform("a", &root);
    Transform& b = NewTransform("b", &secondA);
    Transform& dot = NewTransform(".", &root);
    Transform& dotX = NewTransform(".x", &root);

    struct Case { Transform* from; const char* path; Transform* expected; };
    const Case cases[] = {
        { &start, "../Sibling", &sibling }, { &root, "a/b", &b }, { &root, ".", &dot }, { &root, ".x", &dotX },
        { &start, "..", &root }, { &root, "..", nullptr }, { &root, "../Root", nullptr }, { &root, "", &root },
        { &root, "Sib", nullptr }, { &root, "a/c", nullptr },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FindRelativeTransformWithPath(*c.from, c.path)) << c.from->GetName() << " " << c.path;

    // Inactive children are skipped only when asked.
    sibling.GetGameObject().SetSelfActive(false);
    EXPECT_EQ(nullptr, FindRelativeTransformWithPath(root, "Sibling", true));
    EXPECT_EQ(&sibling, FindRelativeTransformWithPath(root, "Sibling", false));
}

TEST_F(TransformTest, FindActiveTransformWithPath_MatchesTheRootNameAsAPrefix)
{
    Transform& camera = NewTransform("Camera");
    Transform& gun = NewTransform("Gun", &camera);
    Transform& cam = NewTransform("Cam");
    Transform& eraX = NewTransform("eraX", &cam);

    EXPECT_EQ(&gun, FindActiveTransformWithPath("/Camera/Gun"));
    EXPECT_EQ(&camera, FindActiveTransformWithPath("Camera"));
    EXPECT_EQ(&eraX, FindActiveTransformWithPath("Cam/eraX"));
    EXPECT_EQ(&eraX, FindActiveTransformWithPath("CameraX"));   // "Cam" + "eraX"
    EXPECT_EQ(&gun, FindActiveTransformWithPath("Gun"));
    EXPECT_EQ(nullptr, FindActiveTransformWithPath("/Gun"));    // absolute: roots only
    EXPECT_EQ(nullptr, FindActiveTransformWithPath("/"));
    camera.GetGameObject().SetSelfActive(false);
    EXPECT_EQ(nullptr, FindActiveTransformWithPath("/Camera/Gun"));
}

TEST_F(TransformTest, FindRelativeTransformWithPath_StopsBeyondTwoThousandLevels)
{
    std::vector<Transform*> chain{ &NewTransform("n") };
    for (int i = 0; i < 2001; ++i)
        chain.push_back(&NewTransform("n", chain.back()));
    std::string path = "n";
    for (int i = 1; i < 1999; ++i)
        path += "/n";
    EXPECT_EQ(chain[1999], FindRelativeTransformWithPath(*chain[0], path.c_str()));
    path += "/n/n";
    EXPECT_EQ(nullptr, FindRelativeTransformWithPath(*chain[0], path.c_str()));
}

TEST_F(TransformTest, CalculateTransformPath_NamesBelowTheRoot)
{
    Transform& root = NewTransform("Root");
    Transform& a = NewTransform("A", &root);
    Transform& b = NewTransform("B", &a);
    Transform& leaf = NewTransform("Leaf", &b);
    Transform& stranger = NewTransform("Stranger");
    EXPECT_EQ("A/B/Leaf", CalculateTransformPath(leaf, &root));
    EXPECT_EQ("Root/A/B/Leaf", CalculateTransformPath(leaf, nullptr));
    EXPECT_EQ("Root/A/B/Leaf", CalculateTransformPath(leaf, &stranger));
    EXPECT_EQ("", CalculateTransformPath(root, &root));
}

TEST_F(TransformTest, SetLocalTRS_NotifiesOnlyWhatChanged)
{
    Transform& t = NewTransform("T");
    Add(t.GetGameObject(), kParticleSystemRenderer);
    Events().clear();
    const Quaternionf q = AxisAngleToQuaternion(Vector3f(0.0F, 1.0F, 0.0F), 0.3F);
    t.SetLocalTRS(Vector3f(1.0F, 0.0F, 0.0F), q, Vector3f::one);
    t.SetLocalTRS(Vector3f(1.0F, 0.0F, 0.0F), q, Vector3f::one);
    t.SetLocalTRS(Vector3f(1.0F, 0.0F, 0.0F), q, Vector3f(3.0F, 3.0F, 3.0F));
    EXPECT_EQ((std::vector<std::string>{ "T.ParticleSystemRenderer:OnTransformChanged(3)", "T.ParticleSystemRenderer:OnTransformChanged(11)" }), Events());
    EXPECT_EQ(kUniformScaleTransform, t.GetLocalTransformType());
}

TEST_F(TransformTest, SetParent_RefusedDuringAnActivationWalkOrADestroy)
{
    Transform& parent = NewTransform("Parent");
    Transform& child = NewTransform("Child", &parent);
    Transform& other = NewTransform("Other");
    Add(child.GetGameObject(), kParticleSystem);
    bool result = true;
    OnDeactivate() = [&](Zuvev::Component&) { result = child.SetParent(&other); };
    LogCapture log;
    parent.GetGameObject().SetSelfActive(false);
    EXPECT_FALSE(result);
    EXPECT_EQ(1u, log.Count("Cannot change GameObject hierarchy while activating or deactivating the parent."));
    EXPECT_EQ(&parent, child.GetParent());

    OnDeactivate() = nullptr;
    log.Clear();
    other.GetGameObject().WillDestroyGameObject();
    EXPECT_FALSE(child.SetParent(&other));
    EXPECT_EQ(&parent, child.GetParent());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TransformTest, SetParent_UnderAnInactiveParentDeactivatesAndBackWakes)
{
    Transform& inactive = NewTransform("Inactive");
    inactive.GetGameObject().SetSelfActive(false);
    Transform& t = NewTransform("T");
    Add(t.GetGameObject(), kParticleSystem);
    Events().clear();
    ASSERT_TRUE(t.SetParent(&inactive));
    EXPECT_FALSE(t.GetGameObject().IsActive());
    EXPECT_EQ((std::vector<std::string>{ "T.ParticleSystem:Deactivate0" }), EventsWith("ParticleSystem:"));
    Events().clear();
    ASSERT_TRUE(t.SetParent(nullptr));
    EXPECT_TRUE(t.GetGameObject().IsActive());
    EXPECT_EQ((std::vector<std::string>{ "T.ParticleSystem:Awake8" }), EventsWith("ParticleSystem:"));
}

TEST_F(TransformTest, SetParent_SkippingNotificationsDoesNotKeepTheWorldPose)
{
    Transform& parent = NewTransform("Parent");
    parent.SetLocalPosition(Vector3f(5.0F, 0.0F, 0.0F));
    Transform& t = NewTransform("T");
    t.SetLocalPosition(Vector3f(1.0F, 0.0F, 0.0F));
    Add(t.GetGameObject(), kParticleSystemRenderer);
    Events().clear();
    ASSERT_TRUE(t.SetParent(&parent, (Transform::SetParentOption)(Transform::kKeepWorldPose | Transform::kSkipNotifications)));
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(Vector3f(1.0F, 0.0F, 0.0F), t.GetLocalPosition());
    EXPECT_EQ(Vector3f(6.0F, 0.0F, 0.0F), t.GetPosition());
}

TEST_F(TransformTest, AwakeFromLoad_LinksRootsIntoTheSceneBeingIntegrated)
{
    ZuvevScene loading;
    GameObject& go = NewEmptyGameObject("Loaded");
    Transform& t = Add<Transform>(go, Transform::GetClassIDStatic());
    ZuvevScene::RemoveRootFromScene(t);
    GetSceneManager().BeginIntegrateMainThread(&loading);
    t.AwakeFromLoad(kDidLoadFromDisk);
    GetSceneManager().EndIntegrateMainThread();
    EXPECT_EQ(1u, loading.GetRootCount());
    EXPECT_EQ(&loading, t.GetScene());
    t.MainThreadCleanup();
    EXPECT_EQ(0u, loading.GetRootCount());

    // Without a scene under integration, the active one.
    t.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(&m_Scene, t.GetScene());
    ZuvevScene::RemoveRootFromScene(t);
}

TEST_F(TransformTest, AddingARectTransformTakesOverThePlainTransform)
{
    Transform& parent = NewTransform("Parent");
    GameObject& go = NewGameObject("Go", &parent);
    Transform& plain = go.GetComponentTransform();
    Transform& child = NewTransform("Child", &plain);
    Transform& sibling = NewTransform("Sibling", &parent);
    Add(go, kParticleSystem);
    plain.SetLocalPosition(Vector3f(3.0F, 4.0F, 0.0F));
    plain.SetSiblingIndexInternal(1, false);

    UI::RectTransform& rect = Add<UI::RectTransform>(go, UI::RectTransform::GetClassIDStatic());
    EXPECT_EQ(&rect, go.GetComponentPtrAtIndex(0));
    EXPECT_EQ(2, go.GetComponentCount());
    EXPECT_EQ(&parent, rect.GetParent());
    EXPECT_EQ(&sibling, &parent.GetChild(0));
    EXPECT_EQ(&rect, &parent.GetChild(1));
    EXPECT_EQ(&rect, child.GetParent());
    EXPECT_EQ(Vector2f(3.0F, 4.0F), rect.GetAnchoredPosition());
    // It still hears its own moves, though the plain transform it replaced did not.
    EXPECT_TRUE(rect.GetSupportsTransformChanged());
    rect.SetLocalPosition(Vector3f(5.0F, 4.0F, 0.0F));
    EXPECT_EQ(Vector2f(5.0F, 4.0F), rect.GetAnchoredPosition());
}
} // namespace
