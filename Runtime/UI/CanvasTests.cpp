#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/UI/UITestSupport.h"

namespace
{
    using UITest::CanvasTest;
    typedef UITest::CanvasTest CanvasHierarchyTest;

    Transform* T(Zuvev::Component& component) { return &component.GetComponentTransform(); }
    Transform* T(Zuvev::GameObject& gameObject) { return &gameObject.GetComponentTransform(); }
}

// Root: two images, a nested canvas of three renderers, a mask with a child and a pop request.
TEST_F(CanvasHierarchyTest, TheRequestOrder_ImagesPlaceholderMaskChildrenPop_AndEventIndexesRunDepthFirst)
{
    Zuvev::Material* material = MakeMaterial();
    UI::Canvas& root = MakeCanvas();
    UI::CanvasRenderer& a = MakeImage(T(root), 0, 0, 10, 10, material);
    UI::CanvasRenderer& b = MakeImage(T(root), 20, 0, 10, 10, material);
    Zuvev::GameObject& nestedObject = MakeRect("Nested", T(root), 100, 100, 200, 200);
    UI::Canvas& nested = *static_cast<UI::Canvas*>(AddComponent(nestedObject, UI::Canvas::GetClassIDStatic(), nullptr, nullptr));
    UI::CanvasRenderer* inner[3];
    for (int i = 0; i < 3; ++i)
        inner[i] = &MakeImage(T(nested), 10.0F * i, 0, 5, 5, material);
    UI::CanvasRenderer& mask = MakeImage(T(root), 300, 300, 50, 50, material);
    mask.SetHasPopInstruction(true);
    mask.SetPopMaterialCount(1);
    mask.SetPopMaterial(material, 0);
    UI::CanvasRenderer& masked = MakeImage(T(mask), 0, 0, 10, 10, material);
    Frame();

    ASSERT_EQ(&root, nested.GetParentCanvas());
    ASSERT_EQ(6u, root.m_Data.requests.size());
    EXPECT_EQ(0, a.GetHandle().requestIndex);
    EXPECT_EQ(1, b.GetHandle().requestIndex);
    EXPECT_TRUE(root.m_Data.requests[2].nestedCanvas) << "one placeholder for three renderers";
    EXPECT_EQ(3, mask.GetHandle().requestIndex);
    EXPECT_EQ(4, masked.GetHandle().requestIndex);
    EXPECT_EQ(5, mask.GetPopHandle().requestIndex);
    EXPECT_EQ(3u, nested.m_Data.requests.size());
    EXPECT_EQ(2u * 4, root.m_Data.totalVertexCount - 3 * 4) << "the mask counts twice";

    const int expected[] = {0, 1, 2, 3, 4, 5, 6};
    const UI::CanvasRenderer* order[] = {&a, &b, inner[0], inner[1], inner[2], &mask, &masked};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(expected[i], order[i]->GetAbsoluteDepth()) << i;
}

TEST_F(CanvasHierarchyTest, AnOverrideSortingCanvas_IsListedByTheManager_WhileModeCameraScaleAndDisplayComeFromTheTopRoot)
{
    UI::Canvas& root = MakeCanvas();
    root.SetScaleFactor(2.0F);
    root.m_TargetDisplay = 1;
    Zuvev::GameObject& nestedObject = MakeRect("Nested", T(root));
    UI::Canvas& nested = *static_cast<UI::Canvas*>(AddComponent(nestedObject, UI::Canvas::GetClassIDStatic(), nullptr, nullptr));
    const dynamic_array<UI::Canvas*>& listed = UI::GetCanvasManager().GetCanvases();
    EXPECT_EQ(1u, std::count(root.m_NestedCanvases.begin(), root.m_NestedCanvases.end(), &nested));
    EXPECT_EQ(0, std::count(listed.begin(), listed.end(), &nested));

    nested.SetOverrideSorting(true);
    EXPECT_EQ(1, std::count(listed.begin(), listed.end(), &nested));
    EXPECT_EQ(0, std::count(root.m_NestedCanvases.begin(), root.m_NestedCanvases.end(), &nested));
    EXPECT_EQ(UI::kScreenSpaceOverlay, nested.GetRenderMode());
    EXPECT_EQ(2.0F, nested.GetScaleFactor());
    EXPECT_EQ(1, nested.GetTargetDisplay());
    EXPECT_EQ(nullptr, nested.GetCamera());
    nested.SetSortingOrder(4);
    EXPECT_EQ(4, nested.GetSortingOrder());
    EXPECT_EQ(0, root.GetSortingOrder());
}

TEST_F(CanvasHierarchyTest, AnOverlayCoversTheScreenAtItsScale_AndACameraCanvasScalesToThePlane)
{
    UI::Canvas& overlay = MakeCanvas();
    overlay.SetScaleFactor(2.0F);
    Frame();
    UI::RectTransform& rect = *overlay.GetRectTransform();
    EXPECT_EQ(Vector2f(320.0F, 568.0F), rect.GetSizeDelta());
    EXPECT_EQ(Vector3f(2.0F, 2.0F, 2.0F), rect.GetLocalScale());
    EXPECT_EQ(Vector2f(320.0F, 568.0F), rect.GetAnchoredPosition());

    Zuvev::GameObject& cameraObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    m_Made.push_back(cameraObject.GetInstanceID());
    Camera& camera = *cameraObject.QueryComponent<Camera>();
    camera.SetFov(60.0F);
    UI::Canvas& onCamera = MakeCanvas(UI::kScreenSpaceCamera);
    onCamera.m_Camera = &camera;
    onCamera.m_PlaneDistance = 100.0F;
    onCamera.UpdateCanvasRectTransform(true);
    const float height = camera.GetCameraRect(false).height;
    ASSERT_GT(height, 0.0F);
    const double expected = 200.0 * std::tan(30.0 * 3.14159265358979323846 / 180.0) / height;
    EXPECT_NEAR(expected, onCamera.GetRectTransform()->GetLocalScale().x, 1e-6);
    EXPECT_NEAR(100.0F, onCamera.GetComponentTransform().GetPosition().z - cameraObject.GetComponentTransform().GetPosition().z, 1e-3)
        << "moved onto the plane";

    // A canvas above its camera is never moved.
    cameraObject.GetComponentTransform().SetParent(T(onCamera), Transform::kKeepLocalValues);
    onCamera.GetComponentTransform().SetPosition(Vector3f(7.0F, 0.0F, 0.0F));
    onCamera.AlignCanvasRectTransformWithCamera();
    EXPECT_EQ(7.0F, onCamera.GetComponentTransform().GetPosition().x);
}

TEST_F(CanvasHierarchyTest, TheSetters_ClampScaleIgnoreNaN_AndIgnoreLayerOnOverlaysAndOrderOnNestedCanvases)
{
    UI::Canvas& root = MakeCanvas();
    root.SetScaleFactor(0.0F);
    EXPECT_EQ(0.0001F, root.m_ScaleFactor);
    root.SetScaleFactor(NAN);
    EXPECT_EQ(0.0001F, root.m_ScaleFactor);
    root.m_ScaleFactor = 0.0005F;
    root.CheckConsistency();
    EXPECT_EQ(0.001F, root.m_ScaleFactor);
    root.SetReferencePixelsPerUnit(0.0F);
    EXPECT_EQ(0.0001F, root.m_ReferencePixelsPerUnit);

    root.SetSortingLayerID(5);
    EXPECT_EQ(0, root.m_SortingLayerID) << "an overlay has no layer";
    UI::Canvas& world = MakeCanvas(UI::kWorldSpace);
    world.SetSortingLayerID(12345);
    EXPECT_EQ(0, world.m_SortingLayerID) << "an unknown layer becomes 0";

    Zuvev::GameObject& nestedObject = MakeRect("Nested", T(root));
    UI::Canvas& nested = *static_cast<UI::Canvas*>(AddComponent(nestedObject, UI::Canvas::GetClassIDStatic(), nullptr, nullptr));
    nested.SetSortingOrder(9);
    EXPECT_EQ(0, nested.m_SortingOrder);
    nested.SetSortingOrder(0x12345);
    EXPECT_EQ(0, nested.m_SortingOrder);
    root.SetSortingOrder(0x18002);
    EXPECT_EQ((int16_t)0x8002, root.m_SortingOrder) << "the low 16 bits";
}

TEST_F(CanvasHierarchyTest, GroupAlphasMultiply_IgnoreParentOnTheCanvasCutsTheParentCanvas_AndAGroupAboveTheRootApplies)
{
    Zuvev::Material* material = MakeMaterial();
    Zuvev::GameObject& above = MakeRect("Above", nullptr);
    AddGroup(above, 0.5F);
    UI::Canvas& root = MakeCanvas(UI::kScreenSpaceOverlay, T(above));
    EXPECT_FLOAT_EQ(0.5F, root.CalculateCanvasAlpha()) << "a group above the root";

    Zuvev::GameObject& g1 = MakeRect("G1", T(root));
    AddGroup(g1, 0.5F);
    Zuvev::GameObject& g2 = MakeRect("G2", T(g1));
    AddGroup(g2, 0.5F);
    UI::CanvasRenderer& image = MakeImage(T(g2), 0, 0, 10, 10, material);
    Frame();
    ASSERT_NE(nullptr, UITest::RequestOf(image));
    EXPECT_FLOAT_EQ(0.25F, UITest::RequestOf(image)->inheritedAlpha);

    Zuvev::GameObject& nestedObject = MakeRect("Nested", T(g2));
    UI::Canvas& nested = *static_cast<UI::Canvas*>(AddComponent(nestedObject, UI::Canvas::GetClassIDStatic(), nullptr, nullptr));
    EXPECT_FLOAT_EQ(0.125F * 0.5F / 0.5F * 1.0F, nested.CalculateCanvasAlpha() / 1.0F) << "0.5 x 0.5 x the root's 0.5";
    AddGroup(nestedObject, 0.8F, true);
    EXPECT_FLOAT_EQ(0.8F, nested.CalculateCanvasAlpha()) << "ignoring parent groups cuts the parent canvas's alpha";
}
