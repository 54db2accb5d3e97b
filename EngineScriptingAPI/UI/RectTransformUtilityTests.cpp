#include "EngineScriptingAPI/UI/RectTransformUtility.h"

#include <cmath>
#include <string>
#include <vector>

#include "EngineScriptingAPI/PhysicsTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace Script = ZuvevEngine;

namespace
{
    using EngineScriptingAPITest::MessageRaisedBy;
    using Script::RectTransformUtility;
    using Script::Vector2;
    using Script::Vector3;

    class RectTransformUtilityTest : public EngineScriptingAPITest::ComponentWrappers
    {
    protected:
        void SetUp() override
        {
            // The canvas classes follow the hierarchy through messages: the
            // classes initialised and the message tables built, once.
            EnsureObjectLifecycleInitialized();
            ComponentWrappers::SetUp();
            m_Screen.SetResolutionImmediate(800, 600, true, 60);
            SetScreenManager(&m_Screen);
        }
        void TearDown() override
        {
            for (int id : m_Rects)
                if (Object* object = Object::IDToPointer(id))
                    DestroyObjectHighLevel(object);
            SetScreenManager(nullptr);
            ComponentWrappers::TearDown();
        }

        // A game object with a rect transform (and the extra component), under parent.
        Script::RectTransform* MakeRect(const char* name, Script::RectTransform* parent = nullptr, const char* component = nullptr)
        {
            Zuvev::GameObject& made = CreateGameObject(name, "RectTransform", component, nullptr);
            UI::RectTransform* rect = made.QueryComponent<UI::RectTransform>();
            if (parent != nullptr)
                rect->SetParent(static_cast<Transform*>(Scripting::GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObjectPtr>(parent))));
            else
                m_Rects.push_back(made.GetInstanceID());
            return ScriptFor<Script::RectTransform>(rect);
        }
        Script::Camera* MakeCamera(const Vector3& position)
        {
            Zuvev::GameObject& made = Make("Camera", "Camera");
            made.GetComponentTransform().SetPosition(Vector3f(position.x, position.y, position.z));
            return ScriptFor<Script::Camera>(made.QueryComponent<Camera>());
        }

        TestScreenManager m_Screen;
        std::vector<int> m_Rects;
    };

    bool Same(const Vector2& a, const Vector2& b) { return std::fabs(a.x - b.x) < 1e-4F && std::fabs(a.y - b.y) < 1e-4F; }

    // The values a flip touches, for comparing a rect before and after.
    struct Layout
    {
        Vector2 pivot, anchoredPosition, anchorMin, anchorMax, sizeDelta;
        explicit Layout(Script::RectTransform* r)
            : pivot(r->get_pivot()), anchoredPosition(r->get_anchoredPosition()), anchorMin(r->get_anchorMin()), anchorMax(r->get_anchorMax()),
              sizeDelta(r->get_sizeDelta())
        {
        }
        bool operator==(const Layout& o) const
        {
            return Same(pivot, o.pivot) && Same(anchoredPosition, o.anchoredPosition) && Same(anchorMin, o.anchorMin) && Same(anchorMax, o.anchorMax) &&
                   Same(sizeDelta, o.sizeDelta);
        }
    };

    void SetLayout(Script::RectTransform* rect, Vector2 pivot, Vector2 position, Vector2 min, Vector2 max, Vector2 size)
    {
        rect->set_pivot(pivot);
        rect->set_anchoredPosition(position);
        rect->set_anchorMin(min);
        rect->set_anchorMax(max);
        rect->set_sizeDelta(size);
    }
}

TEST_F(RectTransformUtilityTest, WithoutACamera_TheLocalPointOfAnIdentityRectIsTheScreenPoint_AndTheWorldPointHasZ0)
{
    Script::RectTransform* rect = MakeRect("Panel");
    for (Script::Camera* camera : {(Script::Camera*)nullptr, MakeCamera(Vector3(0.0F, 0.0F, -10.0F))})
    {
        if (camera != nullptr)
            Script::Object::DestroyImmediate(camera);
        Vector3 world(9.0F, 9.0F, 9.0F);
        ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, Vector2(120.0F, 45.0F), camera, world));
        EXPECT_TRUE(world == Vector3(120.0F, 45.0F, 0.0F));
        Vector2 local;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, Vector2(120.0F, 45.0F), camera, local));
        EXPECT_TRUE(local == Vector2(120.0F, 45.0F)) << "a destroyed camera counts as none";
    }
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([] {
                  Vector3 world;
                  RectTransformUtility::ScreenPointToWorldPointInRectangle(nullptr, Vector2(1.0F, 1.0F), nullptr, world);
              }).substr(0, 22));
}

TEST_F(RectTransformUtilityTest, ACameraRayParallelToTheRect_GivesFalseAndZeros_WhileOneFacingItHits)
{
    Script::RectTransform* rect = MakeRect("Panel");
    Script::Camera* camera = MakeCamera(Vector3(0.0F, 0.0F, -10.0F));
    Vector3 world;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, Vector2(400.0F, 300.0F), camera, world));
    EXPECT_TRUE(world == Vector3(0.0F, 0.0F, 0.0F)) << "the centre of the screen, straight ahead";

    rect->set_position(Vector3(5.0F, 0.0F, 0.0F));
    rect->set_rotation(Script::Quaternion::Euler(0.0F, 90.0F, 0.0F));
    world = Vector3(7.0F, 7.0F, 7.0F);
    Vector2 local(7.0F, 7.0F);
    EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, Vector2(400.0F, 300.0F), camera, world));
    EXPECT_TRUE(world == Vector3::get_zero());
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, Vector2(400.0F, 300.0F), camera, local));
    EXPECT_TRUE(local == Vector2::get_zero());
}

TEST_F(RectTransformUtilityTest, Containment_TestsTheScreenPointDirectlyWithoutACamera_AndAlongTheRayWithOne)
{
    Script::RectTransform* rect = MakeRect("Panel");
    rect->set_sizeDelta(Vector2(100.0F, 50.0F));
    rect->set_pivot(Vector2(0.0F, 0.0F));
    struct Case
    {
        Vector2 point;
        bool inside;
    };
    for (const Case& c : {Case{{50.0F, 25.0F}, true}, Case{{0.0F, 0.0F}, true}, Case{{100.0F, 50.0F}, true}, Case{{100.5F, 10.0F}, false},
                          Case{{-1.0F, 10.0F}, false}})
        EXPECT_EQ(c.inside, RectTransformUtility::RectangleContainsScreenPoint(rect, c.point, nullptr)) << c.point.x << "," << c.point.y;
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(nullptr, Vector2(1.0F, 1.0F), nullptr));

    Script::Camera* camera = MakeCamera(Vector3(0.0F, 0.0F, -10.0F));
    rect->set_position(Vector3(-1.0F, -1.0F, 0.0F));
    rect->set_sizeDelta(Vector2(2.0F, 2.0F));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect, Vector2(400.0F, 300.0F), camera));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, Vector2(10.0F, 10.0F), camera));
}

TEST_F(RectTransformUtilityTest, PixelAdjustment_SnapsToTheRootCanvasScale_AndLeavesValuesAloneWithoutAScreenCanvas)
{
    Script::RectTransform* canvasRect = MakeRect("Canvas", nullptr, "Canvas");
    Script::RectTransform* element = MakeRect("Image", canvasRect);
    element->set_sizeDelta(Vector2(10.3F, 4.6F));
    Script::Canvas* canvas = canvasRect->GetComponent<Script::Canvas>();
    ASSERT_NE(nullptr, canvas);
    UI::Canvas* engineCanvas = static_cast<UI::Canvas*>(Scripting::GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObjectPtr>(canvas)));
    // A canvas made from code draws in the world; no call sets the mode.
    engineCanvas->m_RenderMode = UI::kScreenSpaceOverlay;
    canvas->set_scaleFactor(2.0F);

    EXPECT_TRUE(Same(Vector2(1.5F, -2.0F), RectTransformUtility::PixelAdjustPoint(Vector2(1.3F, -2.2F), element, canvas)));
    const Script::Rect snapped = RectTransformUtility::PixelAdjustRect(element, canvas);
    EXPECT_FLOAT_EQ(-5.0F, snapped.get_x());
    EXPECT_FLOAT_EQ(-2.5F, snapped.get_y());
    EXPECT_FLOAT_EQ(10.0F, snapped.get_width());
    EXPECT_FLOAT_EQ(5.0F, snapped.get_height());

    EXPECT_TRUE(Same(Vector2(1.3F, -2.2F), RectTransformUtility::PixelAdjustPoint(Vector2(1.3F, -2.2F), element, nullptr)));
    engineCanvas->m_RenderMode = UI::kWorldSpace;
    EXPECT_FLOAT_EQ(10.3F, RectTransformUtility::PixelAdjustRect(element, canvas).get_width());
    EXPECT_FLOAT_EQ(0.0F, RectTransformUtility::PixelAdjustRect(nullptr, canvas).get_width());
}

TEST_F(RectTransformUtilityTest, FlipOnAxis_KeepPositioningChangesOnlyThePivot_ChildrenAreMirroredFully_AndTwiceRestores)
{
    Script::RectTransform* rect = MakeRect("Panel");
    SetLayout(rect, Vector2(0.25F, 0.5F), Vector2(30.0F, 5.0F), Vector2(0.1F, 0.2F), Vector2(0.4F, 0.9F), Vector2(10.0F, 20.0F));
    Script::RectTransform* child = MakeRect("Child", rect);
    SetLayout(child, Vector2(0.0F, 1.0F), Vector2(-8.0F, 3.0F), Vector2(0.0F, 0.0F), Vector2(0.3F, 1.0F), Vector2(4.0F, 4.0F));
    const Layout rectBefore(rect);
    const Layout childBefore(child);

    RectTransformUtility::FlipLayoutOnAxis(rect, 0, true, true);
    Layout rectAfter = rectBefore;
    rectAfter.pivot = Vector2(0.75F, 0.5F);
    EXPECT_TRUE(Layout(rect) == rectAfter);
    const Layout childAfter(child);
    EXPECT_TRUE(Same(Vector2(1.0F, 1.0F), childAfter.pivot));
    EXPECT_TRUE(Same(Vector2(8.0F, 3.0F), childAfter.anchoredPosition));
    EXPECT_TRUE(Same(Vector2(0.7F, 0.0F), childAfter.anchorMin));
    EXPECT_TRUE(Same(Vector2(1.0F, 1.0F), childAfter.anchorMax));

    RectTransformUtility::FlipLayoutOnAxis(rect, 0, true, true);
    EXPECT_TRUE(Layout(rect) == rectBefore);
    EXPECT_TRUE(Layout(child) == childBefore);
    for (int32_t axis : {0, 1})
    {
        RectTransformUtility::FlipLayoutOnAxis(rect, axis, false, false);
        EXPECT_FALSE(Layout(rect) == rectBefore);
        RectTransformUtility::FlipLayoutOnAxis(rect, axis, false, false);
        EXPECT_TRUE(Layout(rect) == rectBefore) << "axis " << axis;
    }

    EXPECT_EQ("IndexOutOfRangeException", MessageRaisedBy([&] { RectTransformUtility::FlipLayoutOnAxis(rect, 2, false, true); }).substr(0, 24));
    EXPECT_TRUE(Layout(rect) == rectBefore) << "raised before the first store";
    EXPECT_EQ("nothing", MessageRaisedBy([] { RectTransformUtility::FlipLayoutOnAxis(nullptr, 0, false, true); }));
}

TEST_F(RectTransformUtilityTest, FlipAxes_TransposesTheLayout_AndSkipsDestroyedAndPlainChildren)
{
    Script::RectTransform* rect = MakeRect("Panel");
    SetLayout(rect, Vector2(0.0F, 1.0F), Vector2(3.0F, 7.0F), Vector2(0.0F, 0.5F), Vector2(1.0F, 0.5F), Vector2(100.0F, 20.0F));
    RectTransformUtility::FlipLayoutAxes(rect, false, false);
    const Layout flipped(rect);
    EXPECT_TRUE(Same(Vector2(1.0F, 0.0F), flipped.pivot));
    EXPECT_TRUE(Same(Vector2(20.0F, 100.0F), flipped.sizeDelta));
    EXPECT_TRUE(Same(Vector2(7.0F, 3.0F), flipped.anchoredPosition));
    EXPECT_TRUE(Same(Vector2(0.5F, 0.0F), flipped.anchorMin));
    EXPECT_TRUE(Same(Vector2(0.5F, 1.0F), flipped.anchorMax));
    RectTransformUtility::FlipLayoutAxes(rect, true, false);
    EXPECT_TRUE(Same(Vector2(0.0F, 1.0F), rect->get_pivot()));
    EXPECT_TRUE(Same(Vector2(7.0F, 3.0F), rect->get_anchoredPosition())) << "keep positioning";

    // A plain transform child, and a rect child destroyed before the walk, among live ones.
    Zuvev::GameObject& plain = Make("Plain");
    plain.GetComponentTransform().SetParent(
        static_cast<Transform*>(Scripting::GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObjectPtr>(rect))));
    Script::RectTransform* doomed = MakeRect("Doomed", rect);
    Script::RectTransform* live = MakeRect("Live", rect);
    live->set_sizeDelta(Vector2(1.0F, 2.0F));
    Script::Object::DestroyImmediate(doomed->get_gameObject());
    EXPECT_EQ("nothing", MessageRaisedBy([&] { RectTransformUtility::FlipLayoutAxes(rect, false, true); }));
    EXPECT_TRUE(Same(Vector2(2.0F, 1.0F), live->get_sizeDelta()));
}
