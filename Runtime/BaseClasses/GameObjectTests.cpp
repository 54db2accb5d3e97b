#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"

using namespace SceneTest;
using Zuvev::Component;
using Zuvev::GameObject;

namespace
{
class GameObjectTest : public SceneFixture
{
};

TEST_F(GameObjectTest, ComponentList_QueriesFollowListOrderAndDerivation)
{
    GameObject& go = NewGameObject("Car");
    Component& filter = Add(go, kParticleSystem);
    Component& renderer = Add(go, kParticleSystemRenderer);
    Component& trail = Add(go, kParticleRenderer);

    ASSERT_EQ(4, go.GetComponentCount());
    EXPECT_EQ(Transform::GetClassIDStatic(), go.GetComponentClassIDAtIndex(0));
    EXPECT_EQ(&go.GetComponentAtIndex(0), go.QueryComponentTransform());
    EXPECT_EQ(&renderer, go.QueryComponentImplementation(25));          // first Renderer-derived
    EXPECT_EQ(&trail, go.QueryComponentExactTypeImplementation(kParticleRenderer));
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
    Add(active, kParticleSystem);
    Events().clear();
    Add(active, kAudioListener);
    // Woken while attached (8: the object is active), told to the others, woken again (4).
    EXPECT_EQ((std::vector<std::string>{ "Active.AudioListener:Awake8", "Active.ParticleSystem:OnDidAddComponent",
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
    Component& filter = Add(go, kParticleSystem);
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
    Add(child, kParticleSystem);
    parent.SetSelfActive(false);
    child.SetSelfActive(false);
    Events().clear();

    child.SetSelfActive(true);
    EXPECT_TRUE(child.IsSelfActive());
    EXPECT_FALSE(child.IsActive());
    EXPECT_TRUE(Events().empty());

    parent.SetSelfActive(true);
    EXPECT_TRUE(child.IsActive());
    EXPECT_EQ((std::vector<std::string>{ "Child.ParticleSystem:Awake8" }), Events());
}

TEST_F(GameObjectTest, Activation_WakesAfterTheWalkInClassOrder)
{
    GameObject& parent = NewGameObject("Parent");
    GameObject& child = NewGameObject("Child", &parent.GetComponentTransform());
    Add(parent, kMonoBehaviour);
    Add(parent, kParticleSystem);
    Add(child, kParticleSystem);
    parent.SetSelfActive(false);
    Events().clear();
    parent.SetSelfActive(true);
    // Behaviours last; the others in walk order (children first).
    EXPECT_EQ((std::vector<std::string>{ "Child.ParticleSystem:Awake8", "Parent.ParticleSystem:Awake8", "Parent.MonoBehaviour:Awake8" }), Events());
}

TEST_F(GameObjectTest, Deactivation_TellsChildrenBeforeParentsAndSkipsInactiveObjects)
{
    GameObject& root = NewGameObject("Root");
    GameObject& child = NewGameObject("Child", &root.GetComponentTransform());
    GameObject& grandchild = NewGameObject("Grandchild", &child.GetComponentTransform());
    Add(root, kParticleSystem);
    Add(root, kAudioListener);
    Add(child, kParticleSystem);
    Add(grandchild, kParticleSystem);
    Events().clear();

    root.Deactivate(Zuvev::kDeactivateForGameObjectDestroy);
    EXPECT_EQ((std::vector<std::string>{ "Grandchild.ParticleSystem:Deactivate2", "Child.ParticleSystem:Deactivate2",
                                          "Root.ParticleSystem:Deactivate2", "Root.AudioListener:Deactivate2" }),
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
    Add(go, kParticleSystem);
    Events().clear();
    OnDeactivate() = [](Component& component) { component.GetGameObject().SetSelfActive(true); };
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
    Add(go, kParticleSystem);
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
    Add(active, kParticleSystem);
    Add(inactive, kParticleSystem);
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

TEST_F(GameObjectTest, HideFlagsReachTheComponents_AndCopyPropertiesLeavesTheCacheUnknown)
{
    GameObject& go = NewGameObject("Source");
    Component& filter = Add(go, kParticleSystem);
    go.SetHideFlags(0x41);   // only the low six bits are kept
    EXPECT_EQ(0x01, go.GetHideFlags());
    EXPECT_EQ(0x01, filter.GetHideFlags());
    EXPECT_EQ(0x01, Add(go, kAudioListener).GetHideFlags());

    go.SetLayer(9);
    go.SetTag(4);
    GameObject& copy = NewEmptyGameObject("Copy");
    go.CopyProperties(copy);
    EXPECT_STREQ("Source", copy.GetName());
    EXPECT_EQ(9u, copy.GetLayer());
    EXPECT_EQ(4u, copy.GetTag());
    EXPECT_TRUE(copy.IsSelfActive());
    EXPECT_EQ(0, copy.GetComponentCount());
    EXPECT_TRUE(copy.IsActive());   // worked out afresh, not copied
}

TEST_F(GameObjectTest, SupportedMessages_StayZeroWhileDestroying)
{
    GameObject& go = NewGameObject("Go");
    Component& filter = Add(go, kParticleSystem);
    go.WillDestroyGameObject();
    Events().clear();
    Add(go, kParticleRenderer);   // the transform now supports kTransformChanged, but the mask stays 0
    go.RemoveComponentAtIndex(go.GetComponentIndex(&filter));
    EXPECT_EQ(0u, go.GetSupportedMessages());
    EXPECT_EQ(0u, EventsWith("Mask").size());
    DestroySingleObject(&filter);
}

// Component lists as the loader leaves them: pairs and back references set, nothing woken.
class LoadRepairTest : public GameObjectTest
{
protected:
    GameObject& LoadedGameObject(const char* name) { return NewEmptyGameObject(name); }

    template<class T = Component>
    T& Loaded(GameObject& go, int classID, GameObject* owner = nullptr)
    {
        Component* component = static_cast<Component*>(Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
        component->Reset();
        component->SetGameObjectInternal(owner != nullptr ? owner : &go);
        go.GetComponentContainerInternal().push_back(GameObject::ComponentPair(classID, ImmediatePtr<Component>(component)));
        m_Loose.push_back(component->GetInstanceID());
        return *static_cast<T*>(component);
    }

    std::vector<int> ClassIDs(const GameObject& go) const
    {
        std::vector<int> ids;
        for (const GameObject::ComponentPair& pair : go.GetComponentContainer())
            ids.push_back(pair.first);
        return ids;
    }

    void TearDown() override
    {
        // Components the repair removed from every list.
        for (int instanceID : m_Loose)
        {
            Component* component = static_cast<Component*>(Object::IDToPointer(instanceID));
            if (component != nullptr && (component->GetGameObjectPtr() == nullptr ||
                                         component->GetGameObjectPtr()->GetComponentIndex(component) < 0))
                DestroySingleObject(component);
        }
        GameObjectTest::TearDown();
    }

    std::vector<int> m_Loose;
};

// A corrupt file whose pair names a transform for another component (the
// player's load has no repair pass): the pair takes its component's class.
TEST_F(LoadRepairTest, ReadingTheComponentList_TakesEachPairsClassFromItsComponent)
{
    GameObject& stored = LoadedGameObject("Stored");
    Loaded(stored, kParticleSystem);
    Loaded(stored, kParticleRenderer);
    stored.GetComponentContainerInternal()[0].first = Transform::GetClassIDStatic();
    ObjectFields<GameObject> storedFields{ stored };
    const std::vector<uint8_t> bytes = WriteToBytes(storedFields);
    TypeTree tree;
    GenerateTypeTreeOf(storedFields, tree);
    for (int reader = 0; reader < 2; ++reader)
    {
        GameObject& read = LoadedGameObject("Read");
        ObjectFields<GameObject> readFields{ read };
        if (reader == 0)
            ReadFromBytes<false>(bytes, readFields);
        else
            SafeReadFromBytes(bytes, tree, readFields);
        EXPECT_EQ(std::vector<int>({ kParticleSystem, kParticleRenderer }), ClassIDs(read)) << reader;
        EXPECT_EQ(nullptr, read.QueryComponentTransform()) << reader;
        // The components stay the stored object's.
        read.GetComponentContainerInternal().clear();
    }
}

TEST_F(LoadRepairTest, TransformMovesToTheFrontKeepingTheOtherOrder)
{
    GameObject& go = LoadedGameObject("Go");
    Loaded(go, kParticleSystem);
    Loaded(go, kAudioListener);
    Loaded(go, Transform::GetClassIDStatic());
    LogCapture log;
    go.CheckConsistency();
    EXPECT_EQ((std::vector<int>{ 4, kParticleSystem, kAudioListener }), ClassIDs(go));
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
}

TEST_F(LoadRepairTest, RectTransformTakesOverAPlainTransform)
{
    Transform& parent = NewTransform("Parent");
    GameObject& go = LoadedGameObject("Go");
    Transform& plain = Loaded<Transform>(go, Transform::GetClassIDStatic());
    UI::RectTransform& rect = Loaded<UI::RectTransform>(go, UI::RectTransform::GetClassIDStatic());
    GameObject& childObject = NewGameObject("Child", &plain);
    Transform& child = childObject.GetComponentTransform();
    plain.SetParent(&parent, Transform::kKeepLocalValues);
    plain.SetLocalPosition(Vector3f(1.0F, 2.0F, 3.0F));
    plain.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0.0F, 0.0F, 1.0F), 0.5F));
    plain.SetLocalScale(Vector3f(2.0F, 2.0F, 2.0F));
    const int plainID = plain.GetInstanceID();

    LogCapture log;
    go.CheckConsistency();
    EXPECT_EQ((std::vector<int>{ 224 }), ClassIDs(go));
    EXPECT_EQ(nullptr, Object::IDToPointer(plainID));
    EXPECT_EQ(&parent, rect.GetParent());
    EXPECT_EQ(&rect, &parent.GetChild(0));
    EXPECT_EQ(&rect, child.GetParent());
    EXPECT_EQ(Vector3f(1.0F, 2.0F, 3.0F), rect.GetLocalPosition());
    EXPECT_EQ(Vector2f(1.0F, 2.0F), rect.GetAnchoredPosition());
    EXPECT_EQ(AxisAngleToQuaternion(Vector3f(0.0F, 0.0F, 1.0F), 0.5F), rect.GetLocalRotation());
    EXPECT_EQ(Vector3f(2.0F, 2.0F, 2.0F), rect.GetLocalScale());
    EXPECT_EQ(1u, log.Count("GameObject has multiple Transform components! Merged into single one."));
}

TEST_F(LoadRepairTest, PersistentObjectKeepsBothTransforms)
{
    GameObject& go = LoadedGameObject("Prefab");
    Loaded(go, Transform::GetClassIDStatic());
    Loaded(go, Transform::GetClassIDStatic());
    go.SetIsPersistent(true);
    LogCapture log;
    go.CheckConsistency();
    go.SetIsPersistent(false);
    EXPECT_EQ((std::vector<int>{ 4, 4 }), ClassIDs(go));
    EXPECT_EQ(1u, log.Count("Prefab has multiple Transform components! Removing them automatically would not be safe."));
}

TEST_F(LoadRepairTest, DuplicatePairsAndBrokenEntriesAreRemoved)
{
    GameObject& go = LoadedGameObject("Go");
    GameObject& elsewhere = NewEmptyGameObject("Elsewhere");
    Loaded(go, Transform::GetClassIDStatic());
    Component& filter = Loaded(go, kParticleSystem);
    go.GetComponentContainerInternal().push_back(GameObject::ComponentPair(kParticleSystem, ImmediatePtr<Component>(&filter)));
    go.GetComponentContainerInternal().push_back(GameObject::ComponentPair(kAudioListener, ImmediatePtr<Component>(nullptr)));
    Component& foreign = Loaded(go, kTextMesh, &elsewhere);
    Component& orphan = Loaded(go, kParticleRenderer);
    orphan.SetGameObjectInternal(nullptr);
    // A pair whose cached class ID is stale, out of the table's range.
    Component& stale = Loaded(go, kMonoBehaviour);
    go.GetComponentContainerInternal().back().first = 4000;

    LogCapture log;
    go.CheckConsistency();
    EXPECT_EQ((std::vector<int>{ 4, kParticleSystem, kParticleRenderer, kMonoBehaviour }), ClassIDs(go));
    EXPECT_EQ(1u, log.Count("Object GameObject (named 'Go') has multiple entries of the same ParticleSystem component. Removing it!"));
    EXPECT_EQ(1u, log.Count("Component AudioListener could not be loaded when loading game object. Cleaning up!"));
    EXPECT_EQ(1u, log.Count("Failed to load component (TextMesh)! Removing it!"));
    EXPECT_EQ(61, foreign.GetHideFlags());
    EXPECT_EQ(1u, log.Count("Component (ParticleRenderer) has a broken GameObject reference. Fixing!"));
    EXPECT_EQ(&go, orphan.GetGameObjectPtr());
    EXPECT_EQ(&go, stale.GetGameObjectPtr());
}

TEST_F(LoadRepairTest, MissingTransformIsAddedFirst)
{
    GameObject& go = LoadedGameObject("Go");
    Loaded(go, kParticleSystem);
    LogCapture log;
    go.CheckConsistency();
    EXPECT_EQ((std::vector<int>{ 4, kParticleSystem }), ClassIDs(go));
    EXPECT_EQ(1u, log.Count("Transform component could not be found on game object. Adding one!"));
    EXPECT_EQ(1u, log.Count("GameObject has multiple Transform components! Merged into single one."));
}

TEST_F(LoadRepairTest, ComponentPutsItselfBackIntoItsGameObject)
{
    GameObject& go = NewGameObject("Go");
    Component& filter = Loaded(go, kParticleSystem);
    go.GetComponentContainerInternal().pop_back();
    LogCapture log;
    filter.CheckConsistency();
    EXPECT_EQ(1, go.GetComponentIndex(&filter));
    EXPECT_EQ(1u, log.Count("CheckConsistency: GameObject does not reference component ParticleSystem. Fixing."));
}
} // namespace
