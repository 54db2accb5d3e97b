#include <algorithm>

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/UI/UITestSupport.h"

namespace
{
    typedef UITest::CanvasTest CanvasManagerTest;

    Transform* T(Zuvev::Component& component) { return &component.GetComponentTransform(); }

    float GUIZTestMode()
    {
        const ShaderPropertySheet& globals = GetSharedPassContext().m_GlobalProperties;
        return globals.GetFloatAt(globals.FindFloatOffset(DadedoRoz::FastPropertyName("zuvev_GUIZTestMode")));
    }

    std::vector<int> Priorities(IntermediateRenderers& renderers)
    {
        std::vector<int> priorities;
        for (int i = 0; i < renderers.GetRendererCount(); ++i)
            priorities.push_back(static_cast<const BaseRenderer*>(renderers.GetSceneNodes()[i].renderer)->GetDistanceSortPriority());
        return priorities;
    }
}

TEST_F(CanvasManagerTest, OverlaysOfOrders505_DrawAs055InTheOrderAdded_AndADisplayDrawsOnlyItsOwn)
{
    UI::Canvas* made[3];
    const int orders[] = {5, 0, 5};
    for (int i = 0; i < 3; ++i)
    {
        Zuvev::GameObject& gameObject = MakeRect("Canvas", nullptr);
        gameObject.Deactivate(Zuvev::kDeactivateNormal);
        made[i] = static_cast<UI::Canvas*>(AddComponent(gameObject, UI::Canvas::GetClassIDStatic(), nullptr, nullptr));
        made[i]->m_RenderMode = UI::kScreenSpaceOverlay;
        made[i]->m_SortingOrder = (int16_t)orders[i];
        gameObject.Activate();
    }
    const dynamic_array<UI::Canvas*>& listed = UI::GetCanvasManager().GetCanvases();
    ASSERT_EQ(3u, listed.size());
    EXPECT_EQ(made[1], listed[0]);
    EXPECT_EQ(made[0], listed[1]);
    EXPECT_EQ(made[2], listed[2]);
    UI::GetCanvasManager().SortList();
    EXPECT_EQ(made[0], listed[1]) << "a stable sort keeps the two 5s";

    Zuvev::Material* material = MakeMaterial();
    for (UI::Canvas* canvas : made)
        MakeImage(T(*canvas), 0, 0, 10, 10, material);
    made[2]->m_TargetDisplay = 1;
    Frame();
    m_Device.ClearRecord();
    gPlayerLoopCallbacks.CanvasManagerRenderOverlays(0);
    EXPECT_EQ(8.0F, GUIZTestMode());
    EXPECT_EQ(2, m_Device.GetCallCount(RecordingGfxDevice::kSetProjectionMatrix)) << "one batch of each canvas of display 0";
}

TEST_F(CanvasManagerTest, TheListOrder_SortsByModeFirst_AsAStrictWeakOrdering)
{
    UI::Canvas& world = MakeCanvas(UI::kWorldSpace);
    UI::Canvas& overlayLate = MakeCanvas();
    overlayLate.m_SortingOrder = 3;
    UI::Canvas& overlayEarly = MakeCanvas();
    overlayEarly.m_SortingOrder = -3;
    UI::GetCanvasManager().SortList();
    const dynamic_array<UI::Canvas*>& listed = UI::GetCanvasManager().GetCanvases();
    for (UI::Canvas* a : listed)
        for (UI::Canvas* b : listed)
            EXPECT_FALSE(UI::CompareFunc(a, b) && UI::CompareFunc(b, a));
    ASSERT_EQ(3u, listed.size());
    EXPECT_EQ(&overlayEarly, listed[0]);
    EXPECT_EQ(&overlayLate, listed[1]);
    EXPECT_EQ(&world, listed[2]);
    EXPECT_EQ(3, UI::GetCanvasManager().GetRenderOrder(nullptr)) << "unlisted: the list's length";
}

TEST_F(CanvasManagerTest, CameraAndWorldCanvases_EmitRisingDrawOrders_ADisabledCameraOnlyOnRequest)
{
    Zuvev::GameObject& cameraObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    m_Made.push_back(cameraObject.GetInstanceID());
    Camera& camera = *cameraObject.QueryComponent<Camera>();
    Zuvev::Material* material = MakeMaterial();
    UI::Canvas& onCamera = MakeCanvas(UI::kScreenSpaceCamera);
    onCamera.m_Camera = &camera;
    MakeImage(T(onCamera), 0, 0, 10, 10, material);
    MakeImage(T(onCamera), 0, 0, 10, 10, MakeMaterial());
    UI::Canvas& world = MakeCanvas(UI::kWorldSpace);
    MakeImage(T(world), 0, 0, 10, 10, material);
    Frame();
    ASSERT_EQ(2u, onCamera.m_Batches.batches.size());

    IntermediateRenderers& renderers = camera.GetIntermediateRenderers();
    gPlayerLoopCallbacks.CanvasmanagerEmitScreenSpaceCameraGeometry();
    EXPECT_EQ(4.0F, GUIZTestMode());
    EXPECT_EQ((std::vector<int>{1, 2}), Priorities(renderers));
    renderers.Clear(0);

    camera.SetEnabled(false);
    gPlayerLoopCallbacks.CanvasmanagerEmitScreenSpaceCameraGeometry();
    EXPECT_EQ(0, renderers.GetRendererCount()) << "a disabled camera gets nothing in the frame's emission";
    UI::GetCanvasManager().EmitGeometryForCamera(camera);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Priorities(renderers)) << "on request: its canvas and the world's, the counter restarted";
    renderers.Clear(0);

    // Empty bounds add no renderer.
    world.m_Batches.bounds.Init();
    world.m_ChildrenBoundsDirty = true;
    onCamera.m_Batches.bounds.Init();
    onCamera.m_ChildrenBoundsDirty = true;
    UI::GetCanvasManager().EmitGeometryForCamera(camera);
    EXPECT_EQ(0, renderers.GetRendererCount());
}

TEST_F(CanvasManagerTest, TheDefaultUIMaterial_IsMadeOnce_HiddenAndNamed)
{
    Zuvev::Material* material = UI::GetDefaultUIMaterial();
    ASSERT_NE(nullptr, material);
    EXPECT_EQ(material, UI::GetDefaultUIMaterial());
    EXPECT_STREQ("Default UI Material", material->GetName());
    EXPECT_EQ(61, material->GetHideFlags());
}
