#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"

using namespace SceneTest;
using Zuvev::Component;
using Zuvev::GameObject;

namespace
{
class GameObjectTest : public SceneFixture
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
};

TEST_F(GameObjectTest, ComponentList_QueriesFollowListOrderAndDerivation)
{
    GameObject& go = NewGameObject("Car");
    Component& filter = Add(go, kMeshFilter);
    Component& renderer = Add(go, kMeshRenderer);
    Component& trail = Add(go, kTrailRenderer);

    ASSERT_EQ(4, go.GetComponentCount());
    EXPECT_EQ(Transform::GetClassIDStatic(), go.GetComponentClassIDAtIndex(0));
    EXPECT_EQ(&go.GetComponentAtIndex(0), go.QueryComponentTransform());
    EXPECT_EQ(&renderer, go.QueryComponentImplementation(25));          // first Renderer-derived
    EXPECT_EQ(&trail, go.QueryComponentExactTypeImplementation(kTrailRenderer));
    EXPECT_EQ(nullptr, go.QueryComponentExactTypeImplementation(25));
    EXPECT_EQ(2, go.CountDerivedComponents(25));
    EXPECT_EQ(4, go.CountDerivedComponents(Component::GetClassIDStatic()));
    EXPECT_EQ(1, go.GetComponentIndex(&filter));
    EXPECT_EQ(&go, filter.GetGameObjectPtr());
    EXPECT_STREQ("Car", filter.GetName());
}

TEST_F(GameObjectTest, AddComponentUnchecked_WakesTwiceAndAnnouncesTheAddition)
{
    GameObject& active = NewGameObject("Active");
    Add(active, kMeshFilter);
    Events().clear();
    Add(active, kAudioListener);
    // Woken while attached (8: the object is active), told to the others, woken again (4).
    EXPECT_EQ((std::vector<std::string>{ "Active.AudioListener:Awake8", "Active.MeshFilter:OnDidAddComponent",
                                          "Active.AudioListener:Awake4" }),
              Events());

    GameObject& inactive = NewEmptyGameObject("Inactive");
    Events().clear();
    Add(inactive, kAudioListener);
    EXPECT_EQ((std::vector<std::string>{ "Inactive.AudioListener:Awake0", "Inactive.AudioListener:Awake4" }), EventsWith("Awake"));
}

TEST_F(GameObjectTest, AddComponentUnchecked_Refusals)
{
    GameObject& go = NewGameObject("Go");
    struct Case { int classID; const char* error; };
    const Case cases[] = {
        { 4, "Can't add a Transform component because one is already added." },
        { 25, "Can't add component because the component 'Renderer' can't be produced." },   // abstract
        { 43, "Can't add component because the component 'Mesh' can't be produced." },       // not a component
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_EQ(nullptr, AddComponentUnchecked(go, c.classID, nullptr, nullptr, &error));
        EXPECT_EQ(c.error, error);
        EXPECT_EQ(1, go.GetComponentCount());
    }
}

TEST_F(GameObjectTest, RemoveComponentAtIndex_ShiftsAndClearsTheBackReference)
{
    GameObject& go = NewGameObject("Go");
    Component& filter = Add(go, kMeshFilter);
    Component& listener = Add(go, kAudioListener);
    go.RemoveComponentAtIndex(1);
    EXPECT_EQ(2, go.GetComponentCount());
    EXPECT_EQ(&listener, go.GetComponentPtrAtIndex(1));
    EXPECT_EQ(nullptr, filter.GetGameObjectPtr());
    DestroySingleObject(&filter);
}

TEST_F(GameObjectTest, Activation_UnderAnInactiveParentOnlySetsTheOwnFlag)
{
    GameObject& parent = NewGameObject("Parent");
    GameObject& child = NewGameObject("Child", &parent.GetComponentTransform());
    Add(child, kMeshFilter);
    parent.SetSelfActive(false);
    child.SetSelfActive(false);
    Events().clear();

    child.SetSelfActive(true);
    EXPECT_TRUE(child.IsSelfActive());
    EXPECT_FALSE(child.IsActive());
    EXPECT_TRUE(Events().empty());

    parent.SetSelfActive(true);
    EXPECT_TRUE(child.IsActive());
    EXPECT_EQ((std::vector<std::string>{ "Child.MeshFilter:Awake8" }), Events());
}

TEST_F(GameObjectTest, Deactivation_TellsChildrenBeforeParentsAndSkipsInactiveObjects)
{
    GameObject& root = NewGameObject("Root");
    GameObject& child = NewGameObject("Child", &root.GetComponentTransform());
    GameObject& grandchild = NewGameObject("Grandchild", &child.GetComponentTransform());
    Add(root, kMeshFilter);
    Add(root, kAudioListener);
    Add(child, kMeshFilter);
    Add(grandchild, kMeshFilter);
    Events().clear();

    root.Deactivate(Zuvev::kDeactivateForGameObjectDestroy);
    EXPECT_EQ((std::vector<std::string>{ "Grandchild.MeshFilter:Deactivate2", "Child.MeshFilter:Deactivate2",
                                          "Root.MeshFilter:Deactivate2", "Root.AudioListener:Deactivate2" }),
              Events());
    EXPECT_FALSE(grandchild.IsActive());
    EXPECT_TRUE(grandchild.IsSelfActive());

    // Already inactive in the hierarchy: only the own flag changes.
    Events().clear();
    child.Deactivate(Zuvev::kDeactivateNormal);
    EXPECT_FALSE(child.IsSelfActive());
    EXPECT_TRUE(Events().empty());
}

TEST_F(GameObjectTest, Activation_ReEntryFromDeactivateIsRefused)
{
    GameObject& go = NewGameObject("Go");
    Add(go, kMeshFilter);
    Events().clear();
    ReactivateOnDeactivate() = true;
    LogCapture log;
    go.SetSelfActive(false);
    EXPECT_EQ(1u, log.Count("GameObject is already being activated or deactivated."));
    EXPECT_TRUE(go.IsSelfActive());
    EXPECT_EQ(0u, EventsWith("Awake").size());
}

TEST_F(GameObjectTest, Activation_PersistentObjectsAreNeverActive)
{
    GameObject& go = NewEmptyGameObject("Asset");
    go.SetIsPersistent(true);
    go.SetSelfActive(true);
    EXPECT_TRUE(go.IsSelfActive());
    EXPECT_FALSE(go.IsActive());
    go.SetIsPersistent(false);
}

TEST_F(GameObjectTest, SetLayer_KeepsTheLayerOutsideZeroToThirtyOne)
{
    GameObject& go = NewGameObject("Go");
    Add(go, kMeshFilter);
    go.SetLayer(5);
    struct Case { int layer; unsigned expected; bool error; };
    const Case cases[] = { { 32, 5, true }, { -1, 5, true }, { 31, 31, false }, { 0, 0, false } };
    for (const Case& c : cases)
    {
        Events().clear();
        LogCapture log;
        go.SetLayer(c.layer);
        EXPECT_EQ(c.expected, go.GetLayer()) << c.layer;
        EXPECT_EQ(c.error ? 1u : 0u, log.Count("A game object can only be in one layer. The layer needs to be in the range [0...31]"));
        EXPECT_EQ(c.error ? 0u : 1u, EventsWith("OnLayersChanged").size()) << c.layer;
    }
}

TEST_F(GameObjectTest, SetTag_RefilesActiveObjectsBetweenTheTwoLists)
{
    GameObject& active = NewGameObject("Active");
    GameObject& inactive = NewGameObject("Inactive");
    inactive.SetSelfActive(false);
    Add(active, kMeshFilter);
    Add(inactive, kMeshFilter);
    Zuvev::GameObjectManager& manager = Zuvev::GetGameObjectManager();
    auto contains = [](List<ListNode<GameObject> >& list, GameObject& go) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->GetData() == &go)
                return true;
        return false;
    };
    ASSERT_TRUE(contains(manager.m_ActiveNodes, active));

    Events().clear();
    active.SetTag(7);
    inactive.SetTag(7);
    EXPECT_TRUE(contains(manager.m_TaggedNodes, active));
    EXPECT_FALSE(contains(manager.m_ActiveNodes, active));
    EXPECT_FALSE(contains(manager.m_TaggedNodes, inactive));
    EXPECT_FALSE(contains(manager.m_ActiveNodes, inactive));
    EXPECT_EQ(7u, inactive.GetTag());
    EXPECT_EQ(2u, EventsWith("OnLayersChanged").size());

    active.SetTag(0);
    EXPECT_TRUE(contains(manager.m_ActiveNodes, active));
    EXPECT_FALSE(contains(manager.m_TaggedNodes, active));
}

TEST_F(GameObjectTest, SupportedMessages_StayZeroWhileDestroying)
{
    GameObject& go = NewGameObject("Go");
    Component& filter = Add(go, kMeshFilter);
    go.WillDestroyGameObject();
    Events().clear();
    Add(go, kTrailRenderer);   // the transform now supports kTransformChanged, but the mask stays 0
    go.RemoveComponentAtIndex(go.GetComponentIndex(&filter));
    EXPECT_EQ(0u, go.GetSupportedMessages());
    EXPECT_EQ(0u, EventsWith("Mask").size());
    DestroySingleObject(&filter);
}
} // namespace
