#include "EngineScriptingAPI/Objects/Transform.h"

#include <cmath>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "EngineScriptingAPI/Objects/ScriptObjectsTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

using namespace ZuvevEngine;
using ScriptObject = ZuvevEngine::Object;
using ScriptTransform = ZuvevEngine::Transform;
using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::ScriptObjects;

namespace TransformTests
{
    // Records, in order, which listener saw which rectangle transform.
    std::vector<std::string> g_Calls;

    class ReapplyListener : public System::Object
    {
        VU2RID_CLASS(ReapplyListener, System::Object)
    public:
        int32_t m_Id;
        void Reapply(RectTransform* driven)
        {
            g_Calls.push_back(std::to_string(m_Id) + ":" + std::to_string(driven != nullptr ? driven->GetInstanceID() : 0));
        }
        void Fail(RectTransform*) { Vu2Rid::RaiseException("System", "InvalidOperationException", "the layout failed"); }
    };
}

VU2RID_DESCRIBE(TransformTests::ReapplyListener)
{
    VU2RID_FIELD(m_Id);
    VU2RID_METHOD(Reapply);
    VU2RID_METHOD(Fail);
}

namespace TransformTests
{
    void RegisterTransformTestsImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("TransformTests.dll");
        Vu2Rid::RegisterClass<ReapplyListener>(image, "TransformTests", "ReapplyListener");
    }
    const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterTransformTestsImage), true);
}

namespace
{
    using TransformTests::g_Calls;
    using TransformTests::ReapplyListener;
    typedef RectTransform::ReapplyDrivenProperties Listener;

    class ScriptTransforms : public ScriptObjects
    {
    protected:
        void SetUp() override
        {
            ScriptObjects::SetUp();
            g_Calls.clear();
            RectTransform::reapplyDrivenProperties = nullptr;
        }
        void TearDown() override
        {
            for (GameObject* made : m_Made)
                ScriptObject::DestroyImmediate(made);
            // The static outlives the test's runtime.
            RectTransform::reapplyDrivenProperties = nullptr;
            ScriptObjects::TearDown();
        }

        ScriptTransform* Make(const char* name, ScriptTransform* parent = nullptr)
        {
            GameObject* made = Vu2Rid::New<GameObject>(Vu2Rid::NewString(name));
            if (parent == nullptr)
                m_Made.push_back(made);
            ScriptTransform* transform = made->get_transform();
            if (parent != nullptr)
                transform->SetParent(parent, false);
            return transform;
        }
        RectTransform* MakeRect(const char* name, ScriptTransform* parent = nullptr)
        {
            // The rect transform replaces the transform, whose wrapper is then destroyed.
            GameObject* owner = Make(name, parent)->get_gameObject();
            RectTransform* rect = owner->AddComponent<RectTransform>();
            EXPECT_TRUE(ObjectRef(rect) == ObjectRef<ScriptTransform>(owner->get_transform()));
            return rect;
        }
        static Listener* ListenerWithId(int32_t id, bool fails = false)
        {
            ReapplyListener* target = Vu2Rid::New<ReapplyListener>();
            target->m_Id = id;
            return fails ? Vu2Rid::NewDelegate<Listener, &ReapplyListener::Fail>(target)
                         : Vu2Rid::NewDelegate<Listener, &ReapplyListener::Reapply>(target);
        }

        std::vector<GameObject*> m_Made;
    };

    // q and -q are one rotation.
    bool SameRotation(const Quaternion& a, const Quaternion& b) { return std::fabs(Quaternion::Dot(a, b)) > 0.99999F; }
}

TEST_F(ScriptTransforms, Positions_AtDepthTwo_CrossByReference_AndAnUnrotatedTransformFacesUpAndForward)
{
    ScriptTransform* root = Make("Root");
    root->set_position(Vector3(1.0F, 2.0F, 3.0F));
    ScriptTransform* middle = Make("Middle", root);
    middle->set_localPosition(Vector3(1.0F, 0.0F, 0.0F));
    ScriptTransform* leaf = Make("Leaf", middle);
    leaf->set_localPosition(Vector3(0.0F, 1.0F, 0.0F));

    EXPECT_TRUE(leaf->get_position() == Vector3(2.0F, 3.0F, 3.0F));
    leaf->set_position(Vector3(10.0F, 10.0F, 10.0F));
    EXPECT_TRUE(leaf->get_localPosition() == Vector3(8.0F, 8.0F, 7.0F));
    EXPECT_TRUE(leaf->TransformPoint(Vector3(1.0F, 0.0F, 0.0F)) == Vector3(11.0F, 10.0F, 10.0F));
    EXPECT_TRUE(leaf->InverseTransformPoint(Vector3(11.0F, 10.0F, 10.0F)) == Vector3(1.0F, 0.0F, 0.0F));
    EXPECT_TRUE(ObjectRef(leaf->get_root()) == ObjectRef(root));
    EXPECT_TRUE(leaf->IsChildOf(root));
    EXPECT_FALSE(root->IsChildOf(leaf));

    EXPECT_TRUE(leaf->get_up() == Vector3(0.0F, 1.0F, 0.0F));
    EXPECT_TRUE(leaf->get_forward() == Vector3(0.0F, 0.0F, 1.0F));
    leaf->LookAt(leaf->get_position() + Vector3(1.0F, 0.0F, 0.0F));
    EXPECT_TRUE(leaf->get_forward() == Vector3(1.0F, 0.0F, 0.0F));
}

TEST_F(ScriptTransforms, Rotate_InLocalAndInWorldSpace_UnderARotatedParent)
{
    const Quaternion parentRotation = Quaternion::Euler(0.0F, 0.0F, 90.0F);
    const Quaternion turn = Quaternion::Euler(0.0F, 90.0F, 0.0F);
    ScriptTransform* parent = Make("Parent");
    parent->set_rotation(parentRotation);

    ScriptTransform* local = Make("Local", parent);
    local->Rotate(0.0F, 90.0F, 0.0F);
    EXPECT_TRUE(SameRotation(turn, local->get_localRotation()));
    EXPECT_TRUE(SameRotation(parentRotation * turn, local->get_rotation()));

    ScriptTransform* world = Make("World", parent);
    world->Rotate(Vector3(0.0F, 90.0F, 0.0F), Space::World);
    // rotation × (rotation⁻¹ × turn × rotation) with rotation = the parent's: turn × rotation.
    EXPECT_TRUE(SameRotation(parentRotation * (Quaternion::Inverse(parentRotation) * turn * parentRotation), world->get_rotation()));
    EXPECT_TRUE(SameRotation(turn * parentRotation, world->get_rotation()));
    EXPECT_FALSE(SameRotation(local->get_rotation(), world->get_rotation()));
}

TEST_F(ScriptTransforms, ParentProperty_OfARectTransformWarnsWithItAsContext_AndStillReparents_WhileSetParentDoesNot)
{
    ScriptTransform* first = Make("First");
    ScriptTransform* second = Make("Second");
    RectTransform* rect = MakeRect("Panel");
    ScriptTransform* plain = Make("Plain");

    LogCapture log;
    rect->set_parent(first);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ(LogType_Warning, log.Entries()[0].type);
    EXPECT_EQ(rect->GetInstanceID(), log.Entries()[0].instanceID);
    EXPECT_TRUE(log.Contains("SetParent(parent, false)"));
    EXPECT_TRUE(ObjectRef(rect->get_parent()) == ObjectRef(first));

    log.Clear();
    rect->SetParent(second);
    plain->set_parent(second);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(ObjectRef(rect->get_parent()) == ObjectRef(second));
    EXPECT_TRUE(ObjectRef(plain->get_parent()) == ObjectRef(second));
    EXPECT_EQ(2, second->get_childCount());
    plain->SetAsFirstSibling();
    EXPECT_TRUE(ObjectRef(second->GetChild(0)) == ObjectRef(plain));
}

TEST_F(ScriptTransforms, Enumerator_OfNoChildrenEndsAtOnce_AndSeesChildrenAddedWhileEnumerating)
{
    ScriptTransform* parent = Make("Parent");
    auto empty = Vu2Rid::AsInterface<System::Collections::IEnumerator>(
        Vu2Rid::AsInterface<System::Collections::IEnumerable>(parent).Call(System::Collections::IEnumerable::GetEnumerator));
    ASSERT_TRUE(static_cast<bool>(empty));
    EXPECT_FALSE(empty.Call(System::Collections::IEnumerator::MoveNext));

    ScriptTransform* first = Make("First", parent);
    auto children = Vu2Rid::AsInterface<System::Collections::IEnumerator>(parent->GetEnumerator());
    ASSERT_TRUE(children.Call(System::Collections::IEnumerator::MoveNext));
    EXPECT_TRUE(ObjectRef(Vu2Rid::Cast<ScriptTransform>(children.Call(System::Collections::IEnumerator::get_Current))) == ObjectRef(first));
    ScriptTransform* added = Make("Added", parent);
    ASSERT_TRUE(children.Call(System::Collections::IEnumerator::MoveNext));
    EXPECT_TRUE(ObjectRef(Vu2Rid::Cast<ScriptTransform>(children.Call(System::Collections::IEnumerator::get_Current))) == ObjectRef(added));
    EXPECT_FALSE(children.Call(System::Collections::IEnumerator::MoveNext));
    // Past the end Current raises what GetChild raises.
    EXPECT_NE(std::string::npos, MessageRaisedBy([&] { children.Call(System::Collections::IEnumerator::get_Current); }).find("Transform child out of bounds"));
    children.Call(System::Collections::IEnumerator::Reset);
    EXPECT_TRUE(children.Call(System::Collections::IEnumerator::MoveNext));

    auto* orphan = Vu2Rid::New<ScriptTransform::Enumerator>(static_cast<ScriptTransform*>(nullptr));
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { orphan->MoveNext(); }).substr(0, 22));
}

TEST_F(ScriptTransforms, ADestroyedTransform_RaisesNullReference_AndGetChildOutOfRangeRaises)
{
    ScriptTransform* root = Make("Root");
    EXPECT_NE(std::string::npos, MessageRaisedBy([&] { root->GetChild(0); }).find("Transform child out of bounds"));
    EXPECT_NE(std::string::npos, MessageRaisedBy([&] { root->GetChild(-1); }).find("Transform child out of bounds"));
    GameObject* owner = root->get_gameObject();
    m_Made.clear();
    ScriptObject::DestroyImmediate(owner);
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { root->get_position(); }).substr(0, 22));
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { root->set_localScale(Vector3::get_one()); }).substr(0, 22));
}

TEST_F(ScriptTransforms, Corners_OfATooShortArrayLogAndWriteNothing_AndFourAreWrittenClockwiseFromLowerLeft)
{
    RectTransform* rect = MakeRect("Panel");
    rect->set_sizeDelta(Vector2(100.0F, 50.0F));
    rect->set_pivot(Vector2(0.0F, 0.0F));
    rect->set_position(Vector3(5.0F, 0.0F, 0.0F));

    auto three = Vu2Rid::ArrayOf<Vector3>::New(3);
    for (uintptr_t i = 0; i < 3; ++i)
        three[i] = Vector3(7.0F, 7.0F, 7.0F);
    LogCapture log;
    EXPECT_EQ("nothing", MessageRaisedBy([&] { rect->GetLocalCorners(three); }));
    EXPECT_EQ("nothing", MessageRaisedBy([&] { rect->GetWorldCorners(Vu2Rid::ArrayOf<Vector3>()); }));
    ASSERT_EQ(2u, log.Entries().size());
    EXPECT_EQ(LogType_Error, log.Entries()[0].type);
    EXPECT_TRUE(log.Contains("GetLocalCorners needs an array of at least four elements"));
    EXPECT_TRUE(log.Contains("GetWorldCorners needs an array of at least four elements"));
    for (uintptr_t i = 0; i < 3; ++i)
        EXPECT_TRUE(three[i] == Vector3(7.0F, 7.0F, 7.0F));

    auto five = Vu2Rid::ArrayOf<Vector3>::New(5);
    five[4] = Vector3(7.0F, 7.0F, 7.0F);
    rect->GetLocalCorners(five);
    EXPECT_TRUE(five[0] == Vector3(0.0F, 0.0F, 0.0F));
    EXPECT_TRUE(five[1] == Vector3(0.0F, 50.0F, 0.0F));
    EXPECT_TRUE(five[2] == Vector3(100.0F, 50.0F, 0.0F));
    EXPECT_TRUE(five[3] == Vector3(100.0F, 0.0F, 0.0F));
    EXPECT_TRUE(five[4] == Vector3(7.0F, 7.0F, 7.0F));
    rect->GetWorldCorners(five);
    EXPECT_TRUE(five[0] == Vector3(5.0F, 0.0F, 0.0F));
    EXPECT_TRUE(five[2] == Vector3(105.0F, 50.0F, 0.0F));
}

TEST_F(ScriptTransforms, InsetFromTheRightEdge_AnchorsAtOne_AndPlacesThePivotInside)
{
    RectTransform* rect = MakeRect("Panel", MakeRect("Canvas"));
    rect->set_pivot(Vector2(0.5F, 0.25F));
    rect->set_sizeDelta(Vector2(30.0F, 40.0F));
    rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 10.0F, 100.0F);
    EXPECT_EQ(1.0F, rect->get_anchorMin().x);
    EXPECT_EQ(1.0F, rect->get_anchorMax().x);
    EXPECT_EQ(100.0F, rect->get_sizeDelta().x);
    EXPECT_EQ(40.0F, rect->get_sizeDelta().y);
    EXPECT_EQ(-60.0F, rect->get_anchoredPosition().x);

    rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 5.0F, 20.0F);
    EXPECT_EQ(0.0F, rect->get_anchorMin().y);
    EXPECT_EQ(0.0F, rect->get_anchorMax().y);
    EXPECT_EQ(20.0F, rect->get_sizeDelta().y);
    EXPECT_EQ(5.0F + 20.0F * 0.25F, rect->get_anchoredPosition().y);
    EXPECT_EQ(-60.0F, rect->get_anchoredPosition().x);
}

TEST_F(ScriptTransforms, SizeWithCurrentAnchors_UsesTheRectParentsSize_OrZeroWithoutOne)
{
    RectTransform* parent = MakeRect("Canvas");
    parent->set_sizeDelta(Vector2(200.0F, 80.0F));
    RectTransform* inside = MakeRect("Inside", parent);
    RectTransform* loose = MakeRect("Loose", Make("PlainParent"));
    for (RectTransform* rect : {inside, loose})
    {
        rect->set_anchorMin(Vector2(0.2F, 0.0F));
        rect->set_anchorMax(Vector2(0.8F, 1.0F));
        rect->set_sizeDelta(Vector2(1.0F, 2.0F));
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50.0F);
        EXPECT_EQ(2.0F, rect->get_sizeDelta().y);
    }
    EXPECT_TRUE(inside->GetParentSize() == Vector2(200.0F, 80.0F));
    EXPECT_FLOAT_EQ(50.0F - 200.0F * 0.6F, inside->get_sizeDelta().x);
    EXPECT_TRUE(loose->GetParentSize() == Vector2::get_zero());
    EXPECT_EQ(50.0F, loose->get_sizeDelta().x);
    loose->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 30.0F);
    EXPECT_EQ(30.0F, loose->get_sizeDelta().y);
}

TEST_F(ScriptTransforms, Offsets_MoveOneCorner_AndKeepTheOther)
{
    RectTransform* rect = MakeRect("Panel", MakeRect("Canvas"));
    rect->set_pivot(Vector2(0.25F, 0.5F));
    rect->set_sizeDelta(Vector2(40.0F, 20.0F));
    rect->set_anchoredPosition(Vector2(3.0F, 4.0F));
    auto offsetMin = [&] { return rect->get_anchoredPosition() - Vector2::Scale(rect->get_sizeDelta(), rect->get_pivot()); };
    auto offsetMax = [&] { return rect->get_anchoredPosition() + Vector2::Scale(rect->get_sizeDelta(), Vector2::get_one() - rect->get_pivot()); };
    const Vector2 max = offsetMax();
    rect->set_offsetMin(Vector2(-10.0F, -6.0F));
    EXPECT_TRUE(offsetMin() == Vector2(-10.0F, -6.0F));
    EXPECT_TRUE(offsetMax() == max);
    const Vector2 min = offsetMin();
    rect->set_offsetMax(Vector2(50.0F, 30.0F));
    EXPECT_TRUE(offsetMax() == Vector2(50.0F, 30.0F));
    EXPECT_TRUE(offsetMin() == min);
}

TEST_F(ScriptTransforms, ReapplyDrivenProperties_CallsTheListenersInOrder_AndTheEngineCallsThemOnDeactivation)
{
    RectTransform* rect = MakeRect("Panel");
    const std::string id = std::to_string(rect->GetInstanceID());
    EXPECT_EQ("nothing", MessageRaisedBy([&] { RectTransform::SendReapplyDrivenProperties(rect); }));
    EXPECT_TRUE(g_Calls.empty());

    Listener* first = ListenerWithId(1);
    Listener* second = ListenerWithId(2);
    RectTransform::add_reapplyDrivenProperties(first);
    RectTransform::add_reapplyDrivenProperties(second);
    RectTransform::SendReapplyDrivenProperties(rect);
    EXPECT_EQ((std::vector<std::string>{"1:" + id, "2:" + id}), g_Calls);

    g_Calls.clear();
    RectTransform::remove_reapplyDrivenProperties(first);
    RectTransform::SendReapplyDrivenProperties(rect);
    EXPECT_EQ((std::vector<std::string>{"2:" + id}), g_Calls);

    // The engine's notice, with the rect transform's own wrapper; a failing
    // listener is logged and the engine goes on.
    g_Calls.clear();
    RectTransform::add_reapplyDrivenProperties(ListenerWithId(3, true));
    LogCapture log;
    rect->get_gameObject()->SetActive(false);
    EXPECT_EQ((std::vector<std::string>{"2:" + id}), g_Calls);
    // Logged by the invocation (its text comes from the stack-trace utilities of the script side).
    EXPECT_FALSE(log.Entries().empty());
    EXPECT_FALSE(rect->get_gameObject()->get_activeSelf());

    RectTransform::remove_reapplyDrivenProperties(second);
    RectTransform::reapplyDrivenProperties = nullptr;
    g_Calls.clear();
    rect->get_gameObject()->SetActive(true);
    rect->get_gameObject()->SetActive(false);
    EXPECT_TRUE(g_Calls.empty());
}

TEST_F(ScriptTransforms, ReapplyListeners_AreReachedFromTheStatics_ByTheLivenessWalk)
{
    RectTransform::add_reapplyDrivenProperties(ListenerWithId(1));
    RectTransform::add_reapplyDrivenProperties(ListenerWithId(2));
    struct Found
    {
        int count = 0;
        static void Receive(Vu2RidObject**, int count, void* user) { static_cast<Found*>(user)->count += count; }
    } found;
    Vu2RidLivenessState* state =
        vu2rid_zuvev_liveness_calculation_begin(Vu2Rid::ClassOf<ReapplyListener>(), 100, Found::Receive, &found, nullptr, nullptr);
    vu2rid_zuvev_liveness_calculation_from_statics(state);
    vu2rid_zuvev_liveness_calculation_end(state);
    EXPECT_EQ(2, found.count);
}

TEST_F(ScriptTransforms, NestedTypes_AreNamedThroughTheirClass_AndTheEmptyTrackerRegisters)
{
    Vu2RidImage* image = vu2rid_class_get_image(Vu2Rid::ClassOf<ScriptTransform>());
    EXPECT_EQ(Vu2Rid::ClassOf<ScriptTransform::Enumerator>(), vu2rid_class_from_name(image, "ZuvevEngine", "Transform/Enumerator"));
    EXPECT_EQ(Vu2Rid::ClassOf<RectTransform::Edge>(), vu2rid_class_from_name(image, "ZuvevEngine", "RectTransform/Edge"));
    EXPECT_EQ(Vu2Rid::ClassOf<RectTransform::Axis>(), vu2rid_class_from_name(image, "ZuvevEngine", "RectTransform/Axis"));
    EXPECT_EQ(Vu2Rid::ClassOf<Listener>(), vu2rid_class_from_name(image, "ZuvevEngine", "RectTransform/ReapplyDrivenProperties"));
    EXPECT_EQ(Vu2Rid::ClassOf<Space>(), vu2rid_class_from_name(image, "ZuvevEngine", "Space"));
    EXPECT_TRUE(Vu2Rid::ClassOf<DrivenRectTransformTracker>()->registered);
}
