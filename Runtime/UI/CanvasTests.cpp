#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/UI/UITestSupport.h"

namespace
{
    using UITest::CanvasTest;
    typedef UITest::CanvasTest CanvasHierarchyTest;

    Transform* CanvasT(Zuvev::Component& component) { return &component.GetComponentTransform(); }
    Transform* CanvasT(Zuvev::GameObject& gameObject) { return &gameObject.GetComponentTransform(); }
}

// Root: two images, a nested canvas of three renderers, a mask with a child and a pop request.
TEST_F(CanvasHierarchyTest, TheRequestOrder_ImagesPlaceholderMaskChildrenPop_AndEventIndexesRunDepthFirst)
{
    Zuvev::Material* material = MakeMaterial();
    UI::Canvas& root = MakeCanvas();
    UI::CanvasRenderer& a = MakeImage(CanvasT(root), 0, 0, 10, 10, material);
    UI::CanvasRenderer& b = MakeImage(CanvasT(root), 20, 0, 10, 10, material);
    Zuvev::GameObject& nestedObject = MakeRect("Nested", CanvasT(root), 100, 100, 200, 200);
    UI::Canvas& nested = *static_cast<UI::Canvas*>(AddComponent(nestedObject, UI::Canvas::GetClassIDStatic(), nullptr, nullptr));
    UI::CanvasRenderer* inner[3];
    for (int i = 0; i < 3; ++i)
        inner[i] = &MakeImage(CanvasT(nested), 10.0F * i, 0, 5, 5, material);
    UI::CanvasRenderer& mask = MakeImage(CanvasT(root), 300, 300, 50, 50, material);
    mask.SetHasPopInstruction(true);
    mask.SetPopMaterialCount(1);
    mask.SetPopMaterial(material, 0);
    UI::CanvasRenderer& masked = MakeImage(CanvasT(mask), 0, 0, 10, 10, material);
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
    Zuvev::GameObject& nestedObject = MakeRect("Nested", CanvasT(root));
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
    cameraObject.GetComponentTransform().SetParent(CanvasT(onCamera), Transform::kKeepLocalValues);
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

    Zuvev::GameObject& nestedObject = MakeRect("Nested", CanvasT(root));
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
    UI::Canvas& root = MakeCanvas(UI::kScreenSpaceOverlay, CanvasT(above));
    EXPECT_FLOAT_EQ(0.5F, root.CalculateCanvasAlpha()) << "a group above the root";

    Zuvev::GameObject& g1 = MakeRect("G1", CanvasT(root));
    AddGroup(g1, 0.5F);
    Zuvev::GameObject& g2 = MakeRect("G2", CanvasT(g1));
    AddGroup(g2, 0.5F);
    UI::CanvasRenderer& image = MakeImage(CanvasT(g2), 0, 0, 10, 10, material);
    Frame();
    ASSERT_NE(nullptr, UITest::RequestOf(image));
    EXPECT_FLOAT_EQ(0.25F, UITest::RequestOf(image)->inheritedAlpha);

    Zuvev::GameObject& nestedObject = MakeRect("Nested", CanvasT(g2));
    UI::Canvas& nested = *static_cast<UI::Canvas*>(AddComponent(nestedObject, UI::Canvas::GetClassIDStatic(), nullptr, nullptr));
    EXPECT_FLOAT_EQ(0.125F * 0.5F / 0.5F * 1.0F, nested.CalculateCanvasAlpha() / 1.0F) << "0.5 x 0.5 x the root's 0.5";
    AddGroup(nestedObject, 0.8F, true);
    EXPECT_FLOAT_EQ(0.8F, nested.CalculateCanvasAlpha()) << "ignoring parent groups cuts the parent canvas's alpha";
}

namespace
{
    // A bare canvas (no game object), destroyed with the test.
    UI::Canvas& BareCanvas(std::vector<int>& made)
    {
        Object* canvas = Object::Produce(UI::Canvas::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
        made.push_back(canvas->GetInstanceID());
        return *static_cast<UI::Canvas*>(canvas);
    }

    // Every stored field away from its default, with bytes that change when swapped.
    void FillStoredFields(UI::Canvas& canvas, Camera& camera)
    {
        canvas.SetEnabled(false);
        canvas.m_RenderMode = UI::kScreenSpaceCamera;
        canvas.m_Camera = &camera;
        canvas.m_PlaneDistance = 12.5F;
        canvas.m_PixelPerfect = true;
        canvas.m_ReceivesEvents = false;
        canvas.m_OverrideSorting = true;
        canvas.m_OverridePixelPerfect = true;
        canvas.m_SortingLayerID = 0x01020304;
        canvas.m_SortingOrder = -300;
        canvas.m_TargetDisplay = 3;
    }

    void ExpectStoredFields(const UI::Canvas& read, Camera& camera)
    {
        EXPECT_FALSE(read.GetEnabled());
        EXPECT_EQ(UI::kScreenSpaceCamera, read.m_RenderMode);
        EXPECT_EQ(&camera, static_cast<Camera*>(read.m_Camera));
        EXPECT_EQ(12.5F, read.m_PlaneDistance);
        EXPECT_TRUE(read.m_PixelPerfect);
        EXPECT_FALSE(read.m_ReceivesEvents);
        EXPECT_TRUE(read.m_OverrideSorting);
        EXPECT_TRUE(read.m_OverridePixelPerfect);
        EXPECT_EQ(0x01020304, read.m_SortingLayerID);
        EXPECT_EQ(-300, read.m_SortingOrder);
        EXPECT_EQ(3, read.m_TargetDisplay);
    }
}

TEST_F(CanvasTest, TheTypeTree_IsVersion2WithTheTenFieldsAfterTheBehaviours_TheirTypesFlagsAndOneAlignment)
{
    UI::Canvas& canvas = BareCanvas(m_Made);
    TypeTree tree;
    GenerateTypeTree(canvas, tree, 0);
    EXPECT_EQ(std::string("Canvas"), std::string(tree.Root().Type().m_Str));
    EXPECT_EQ(2, tree.Root().GetNode()->m_Version);
    const ExpectedTypeTreeField expected[] = {
        {"m_GameObject", "PPtr<GameObject>", 0x10041, false},
        {"m_Enabled", "UInt8", 0x101, true},
        {"m_RenderMode", "int", 0, false},
        {"m_Camera", "PPtr<Camera>", 0x800, false},
        {"m_PlaneDistance", "float", 0, false},
        {"m_PixelPerfect", "bool", 0, false},
        {"m_ReceivesEvents", "bool", 0, false},
        {"m_OverrideSorting", "bool", 0, false},
        {"m_OverridePixelPerfect", "bool", 0, true},
        {"m_SortingLayerID", "int", 1, false},
        {"m_SortingOrder", "SInt16", 1, false},
        {"m_TargetDisplay", "SInt8", 1, false},
    };
    size_t index = 0;
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next(), ++index)
    {
        ASSERT_LT(index, std::size(expected)) << child.Name().m_Str;
        ExpectTypeTreeField(expected[index], child, index);
    }
    EXPECT_EQ(std::size(expected), index);
}

TEST_F(CanvasTest, TheStoredFields_ReadBackEqual_ThroughTheStreamedTheSwappedAndTheTypeTreeReaders)
{
    Object* cameraObject = Object::Produce(Camera::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
    m_Made.push_back(cameraObject->GetInstanceID());
    Camera& camera = *static_cast<Camera*>(cameraObject);
    UI::Canvas& source = BareCanvas(m_Made);
    FillStoredFields(source, camera);
    ObjectFields<UI::Canvas> sourceFields{source};
    const std::vector<uint8_t> bytes = WriteToBytes(sourceFields);

    UI::Canvas& streamed = BareCanvas(m_Made);
    ObjectFields<UI::Canvas> streamedFields{streamed};
    EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, streamedFields));
    ExpectStoredFields(streamed, camera);

    const std::vector<uint8_t> swappedBytes = WriteInByteOrder<true>(sourceFields);
    ASSERT_NE(bytes, swappedBytes);
    UI::Canvas& swapped = BareCanvas(m_Made);
    ObjectFields<UI::Canvas> swappedFields{swapped};
    EXPECT_EQ(bytes.size(), ReadFromBytes<true>(swappedBytes, swappedFields));
    ExpectStoredFields(swapped, camera);

    TypeTree tree;
    GenerateTypeTreeOf(sourceFields, tree);
    UI::Canvas& safe = BareCanvas(m_Made);
    ObjectFields<UI::Canvas> safeFields{safe};
    EXPECT_EQ(bytes.size(), SafeReadFromBytes(bytes, tree, safeFields));
    ExpectStoredFields(safe, camera);
}
