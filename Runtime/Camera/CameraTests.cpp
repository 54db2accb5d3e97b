#include "Runtime/Camera/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"
#include "Runtime/Graphics/RecordingRenderTextureDevice.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    // Cameras on game objects with a transform, an 800 x 600 screen, a render
    // manager whose lists the enabled cameras join and the log captured.
    class CameraObjectTest : public ::testing::Test
    {
    protected:
        // The scene's first set-up installs its log handler: done before a
        // derived fixture's log capture is made, so that capture sees the logs.
        CameraObjectTest() { SceneTest::EnsureSceneInitialized(); }
        void SetUp() override
        {
            SetRenderManagerPtr(&m_RenderManager);
            m_Screen.SetSize(800, 600);
            SetScreenManager(&m_Screen);
        }
        void TearDown() override
        {
            for (int id : m_Objects)
                if (Object* object = Object::IDToPointer(id))
                    DestroyObjectHighLevel(object);
            SetScreenManager(nullptr);
            SetRenderManagerPtr(nullptr);
        }

        Camera& MakeCamera(const char* name = "Camera")
        {
            Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, "Transform", "Camera", nullptr);
            m_Objects.push_back(gameObject.GetInstanceID());
            return *gameObject.QueryComponent<Camera>();
        }
        static Transform& TransformOf(Camera& camera) { return *camera.QueryComponent<Transform>(); }

        RenderManager m_RenderManager;
        TestScreenManager m_Screen;
        std::vector<int> m_Objects;
    };

    void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance, const char* what)
    {
        EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
        EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
        EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
    }
}

TEST_F(CameraObjectTest, ANewCameraHasTheDefaults)
{
    Camera& camera = *CreateObjectFromCode<Camera>();
    EXPECT_EQ(1, camera.GetClearFlags());
    EXPECT_EQ(ColorRGBAf(49.0F / 255.0F, 77.0F / 255.0F, 121.0F / 255.0F, 5.0F / 255.0F), camera.GetBackgroundColor());
    EXPECT_EQ(Rectf(0.0F, 0.0F, 1.0F, 1.0F), camera.GetNormalizedViewportRect());
    EXPECT_EQ(0.3F, camera.GetNear());
    EXPECT_EQ(1000.0F, camera.GetFar());
    EXPECT_EQ(60.0F, camera.GetFov());
    EXPECT_EQ(5.0F, camera.GetOrthographicSize());
    EXPECT_EQ(0.0F, camera.GetDepth());
    EXPECT_EQ(0xFFFFFFFFu, camera.GetCullingMask());
    EXPECT_EQ(-1, camera.GetRenderingPath());
    EXPECT_EQ(3, camera.GetTargetEye());
    EXPECT_EQ(0, camera.GetTargetDisplay());
    EXPECT_TRUE(camera.GetOcclusionCulling());
    EXPECT_FALSE(camera.GetOrthographic());
    EXPECT_FALSE(camera.GetHDR());
    EXPECT_EQ(0.022F, camera.GetStereoSeparation());
    EXPECT_EQ(10.0F, camera.GetStereoConvergence());
    EXPECT_TRUE(camera.IsValidToRender());
    DestroySingleObject(&camera);
}

TEST_F(CameraObjectTest, CheckConsistencyRepairsPathsAndClipPlanes)
{
    const struct { bool orthographic; float nearClip, farClip; int path; float expectedNear, expectedFar; int expectedPath; } cases[] = {
        { true, -5.0F, -6.0F, 0, -5.0F, -4.99F, 0 },
        { false, 0.001F, 0.005F, 1, 0.01F, 0.02F, 1 },
        { false, 0.3F, 1000.0F, 7, 0.3F, 1000.0F, 3 },
        { false, 0.3F, 1000.0F, -4, 0.3F, 1000.0F, -1 },
    };
    Camera& camera = *CreateObjectFromCode<Camera>();
    for (const auto& c : cases)
    {
        camera.SetOrthographic(c.orthographic);
        camera.SetNear(c.nearClip);
        camera.SetFar(c.farClip);
        camera.SetRenderingPath(c.path);
        camera.CheckConsistency();
        EXPECT_FLOAT_EQ(c.expectedNear, camera.GetNear()) << c.nearClip;
        EXPECT_FLOAT_EQ(c.expectedFar, camera.GetFar()) << c.farClip;
        EXPECT_EQ(c.expectedPath, camera.GetRenderingPath()) << c.path;
    }
    DestroySingleObject(&camera);
}

TEST_F(CameraObjectTest, IsValidToRender_RefusesDegenerateViewportsAndProjections)
{
    Camera& camera = *CreateObjectFromCode<Camera>();
    const struct { Rectf viewport; bool valid; } viewports[] = {
        { Rectf(0.0F, 0.0F, 1e-5F, 1.0F), false },
        { Rectf(0.0F, 0.0F, 1.01e-5F, 1.0F), true },
        { Rectf(1.0F, 0.0F, 0.5F, 1.0F), false },
        { Rectf(-0.5F, 0.0F, 0.5F, 1.0F), false },
        { Rectf(0.0F, -1.0F, 1.0F, 1.0F), false },
    };
    for (const auto& c : viewports)
    {
        camera.SetNormalizedViewportRect(c.viewport);
        EXPECT_EQ(c.valid, camera.IsValidToRender()) << c.viewport.x << " " << c.viewport.y << " " << c.viewport.width;
    }
    camera.SetNormalizedViewportRect(Rectf(0.0F, 0.0F, 1.0F, 1.0F));
    camera.SetFar(0.3F);
    EXPECT_FALSE(camera.IsValidToRender()) << "far not beyond near";
    camera.SetFar(100.0F);
    camera.SetFov(0.0F);
    EXPECT_FALSE(camera.IsValidToRender()) << "no field of view";
    camera.SetOrthographic(true);
    EXPECT_TRUE(camera.IsValidToRender()) << "the field of view does not matter to an orthographic camera";
    camera.SetOrthographicSize(0.0F);
    EXPECT_FALSE(camera.IsValidToRender());
    DestroySingleObject(&camera);
}

// The stored form is a file format: names, types, meta flags and alignment.
TEST_F(CameraObjectTest, TheTypeTreeListsTheStoredFieldsInOrder)
{
    Camera& camera = *CreateObjectFromCode<Camera>();
    TypeTree tree;
    GenerateTypeTree(camera, tree, 0);
    const ExpectedTypeTreeField expected[] = {
        { "m_ClearFlags", "unsigned int", 0x800, false },
        { "m_BackGroundColor", "ColorRGBA", 0x800, false },
        { "m_NormalizedViewPortRect", "Rectf", 0, false },
        { "near clip plane", "float", 0, false },
        { "far clip plane", "float", 0, false },
        { "field of view", "float", 0x800, false },
        { "orthographic", "bool", 0, true },
        { "orthographic size", "float", 0, false },
        { "m_Depth", "float", 0, false },
        { "m_CullingMask", "BitField", 0, false },
        { "m_RenderingPath", "int", 0, false },
        { "m_TargetTexture", "PPtr<RenderTexture>", 0, false },
        { "m_TargetDisplay", "int", 0, false },
        { "m_TargetEye", "int", 0, false },
        { "m_HDR", "bool", 0, false },
        { "m_OcclusionCulling", "bool", 0, true },
        { "m_StereoConvergence", "float", 0, false },
        { "m_StereoSeparation", "float", 0, false },
        { "m_StereoMirrorMode", "bool", 0, false },
    };
    EXPECT_EQ(std::string("Camera"), std::string(tree.Root().Type().m_Str));
    // After the behaviour's game object and enabled switch.
    TypeTreeIterator child = tree.Root().Children();
    ASSERT_EQ(std::string("m_GameObject"), std::string(child.Name().m_Str));
    child = child.Next();
    ASSERT_EQ(std::string("m_Enabled"), std::string(child.Name().m_Str));
    size_t index = 0;
    for (child = child.Next(); !child.IsNull(); child = child.Next(), ++index)
    {
        ASSERT_LT(index, std::size(expected));
        const auto& e = expected[index];
        ExpectTypeTreeField(e, child, index);
        if (std::string(e.name) == "m_CullingMask")
        {
            EXPECT_EQ(2, child.GetNode()->m_Version);
            const TypeTreeIterator bits = child.Children();
            ASSERT_FALSE(bits.IsNull());
            EXPECT_EQ(std::string("m_Bits"), std::string(bits.Name().m_Str));
        }
    }
    EXPECT_EQ(std::size(expected), index);
    EXPECT_EQ(2, tree.Root().GetNode()->m_Version);
    DestroySingleObject(&camera);
}

namespace
{
    // A camera's fields as a plain value, for the plain-value serialization helpers.
    struct CameraFields
    {
        Camera& camera;
        static const char* GetTypeString() { return "Camera"; }
        template<class TF>
        void Transfer(TF& transfer) { camera.Transfer(transfer); }
    };

    // The camera's orthographic switch under its old stored name.
    struct OldOrthographicCamera
    {
        bool orthographic = true;
        float size = 2.5F;
        static const char* GetTypeString() { return "Camera"; }
        template<class TF>
        void Transfer(TF& transfer)
        {
            transfer.Transfer(orthographic, "is ortho graphic");
            transfer.Align();
            transfer.Transfer(size, "orthographic size");
        }
    };
}

TEST_F(CameraObjectTest, AFileWithTheOldOrthographicNameLoadsIt)
{
    InitializeStdConverters();
    Camera& camera = *CreateObjectFromCode<Camera>();
    OldOrthographicCamera old;
    TypeTree tree;
    GenerateTypeTreeOf(old, tree);
    CameraFields fields{camera};
    SafeReadFromBytes(WriteToBytes(old), tree, fields);
    EXPECT_TRUE(camera.GetOrthographic());
    EXPECT_EQ(2.5F, camera.GetOrthographicSize());
    DestroySingleObject(&camera);
    CleanupStdConverters();
}

TEST_F(CameraObjectTest, TheWrittenCameraReadsBackEveryField)
{
    Camera& written = *CreateObjectFromCode<Camera>();
    written.SetClearFlags(3);
    written.SetBackgroundColor(ColorRGBAf(0.1F, 0.2F, 0.3F, 0.4F));
    written.SetNormalizedViewportRect(Rectf(0.1F, 0.2F, 0.3F, 0.4F));
    written.SetNear(0.5F);
    written.SetFar(50.0F);
    written.SetFov(30.0F);
    written.SetOrthographic(true);
    written.SetOrthographicSize(3.0F);
    written.SetDepth(-2.0F);
    written.SetCullingMask(0x00FF00FFu);
    written.SetRenderingPath(3);
    written.SetTargetDisplay(2);
    written.SetTargetEye(1);
    written.SetHDR(true);
    written.SetOcclusionCulling(false);
    written.SetStereoConvergence(4.0F);
    written.SetStereoSeparation(0.5F);
    written.SetStereoMirrorMode(true);
    Camera& read = *CreateObjectFromCode<Camera>();
    CameraFields fields{written};
    ASSERT_TRUE(ReadStoredLayoutInto(read, fields));
    EXPECT_EQ(3, read.GetClearFlags());
    EXPECT_EQ(ColorRGBAf(0.1F, 0.2F, 0.3F, 0.4F), read.GetBackgroundColor());
    EXPECT_EQ(Rectf(0.1F, 0.2F, 0.3F, 0.4F), read.GetNormalizedViewportRect());
    EXPECT_EQ(0.5F, read.GetNear());
    EXPECT_EQ(50.0F, read.GetFar());
    EXPECT_EQ(30.0F, read.GetFov());
    EXPECT_TRUE(read.GetOrthographic());
    EXPECT_EQ(3.0F, read.GetOrthographicSize());
    EXPECT_EQ(-2.0F, read.GetDepth());
    EXPECT_EQ(0x00FF00FFu, read.GetCullingMask());
    EXPECT_EQ(3, read.GetRenderingPath());
    EXPECT_EQ(2, read.GetTargetDisplay());
    EXPECT_EQ(1, read.GetTargetEye());
    EXPECT_TRUE(read.GetHDR());
    EXPECT_FALSE(read.GetOcclusionCulling());
    EXPECT_EQ(4.0F, read.GetStereoConvergence());
    EXPECT_EQ(0.5F, read.GetStereoSeparation());
    EXPECT_TRUE(read.GetStereoMirrorMode());
    DestroySingleObject(&written);
    DestroySingleObject(&read);
}

TEST_F(CameraObjectTest, Matrices_AreComputedOncePerChange)
{
    Camera& camera = MakeCamera();
    TransformOf(camera).SetPosition(Vector3f(1.0F, 2.0F, 3.0F));
    const Matrix4x4f view = camera.GetWorldToCameraMatrix();
    const Matrix4x4f clip = camera.GetWorldToClipMatrix();
    EXPECT_FLOAT_EQ(3.0F, view[14]) << "looking down -z: the view's z is negated";

    // A move that tells nobody shows that reads answer from the cache.
    TransformOf(camera).SetPositionWithoutNotification(Vector3f(5.0F, 5.0F, 5.0F));
    EXPECT_TRUE(CompareApproximately(view, camera.GetWorldToCameraMatrix(), 0.0F));
    EXPECT_TRUE(CompareApproximately(clip, camera.GetWorldToClipMatrix(), 0.0F));

    // A projection change recomputes the projection and the product only.
    camera.SetFov(45.0F);
    Matrix4x4f projection;
    projection.SetPerspective(45.0F, 800.0F / 600.0F, 0.3F, 1000.0F);
    EXPECT_TRUE(CompareApproximately(projection, camera.GetProjectionMatrix()));
    EXPECT_TRUE(CompareApproximately(projection * view, camera.GetWorldToClipMatrix()));

    // The transform-changed message marks the view dirty.
    TransformOf(camera).SetPosition(Vector3f(0.0F, 0.0F, 10.0F));
    EXPECT_FLOAT_EQ(10.0F, camera.GetWorldToCameraMatrix()[14]);
    EXPECT_TRUE(CompareApproximately(projection * camera.GetWorldToCameraMatrix(), camera.GetWorldToClipMatrix()));
    ExpectNear(Vector3f(0.0F, 0.0F, 10.0F), camera.GetCameraToWorldMatrix().GetPosition(), 1e-6F, "the inverse");
}

TEST_F(CameraObjectTest, ProjectionMatrix_ExplicitOffCentreGivesTheSkyboxFrustumAndItsClipPlanes)
{
    Camera& camera = MakeCamera();
    camera.SetNear(0.5F);
    camera.SetFar(100.0F);
    Matrix4x4f offCentre;
    offCentre.SetPerspective(-0.2F, 0.6F, 0.4F, -0.1F, 0.5F, 100.0F);
    camera.SetProjectionMatrix(offCentre);
    camera.SetNear(2.0F);
    camera.SetFar(40.0F);
    EXPECT_EQ(2.0F, camera.GetProjectionNear()) << "an off-centre projection keeps the camera's own planes";
    EXPECT_EQ(40.0F, camera.GetProjectionFar());

    // The skybox frustum is the matrix's, scaled to the camera's near plane
    // and then to the given one, out to the camera's far plane.
    Matrix4x4f skybox;
    camera.GetSkyboxProjectionMatrix(4.0F, skybox);
    // Here: 4 times the frustum at near 2, twice that at near 4.
    Matrix4x4f expected;
    expected.SetPerspective(-0.2F * 8.0F, 0.6F * 8.0F, 0.4F * 8.0F, -0.1F * 8.0F, 4.0F, 40.0F);
    EXPECT_TRUE(CompareApproximately(expected, skybox, 1e-4F));

    // A centred explicit projection tells its planes by its rows.
    Matrix4x4f centred;
    centred.SetPerspective(50.0F, 1.5F, 0.7F, 250.0F);
    camera.SetProjectionMatrix(centred);
    EXPECT_NEAR(0.7F, camera.GetProjectionNear(), 1e-5F);
    EXPECT_NEAR(250.0F, camera.GetProjectionFar(), 0.05F);
}

TEST_F(CameraObjectTest, ProjectionMatrix_AnObliqueOneKeepsTheSkyboxOnTheLastImplicitProjection)
{
    Camera& camera = MakeCamera();
    Matrix4x4f implicitSkybox;
    camera.GetSkyboxProjectionMatrix(1.0F, implicitSkybox);
    Matrix4x4f oblique = camera.GetProjectionMatrix();
    oblique.Get(2, 0) = 0.3F;
    oblique.Get(2, 1) = -0.2F;
    camera.SetProjectionMatrix(oblique);
    EXPECT_FALSE(camera.IsImplicitProjectionMatrix());
    Matrix4x4f skybox;
    camera.GetSkyboxProjectionMatrix(1.0F, skybox);
    EXPECT_TRUE(CompareApproximately(implicitSkybox, skybox));
    Matrix4x4f expected;
    expected.SetPerspective(60.0F, 800.0F / 600.0F, 1.0F, 1000.0F);
    EXPECT_TRUE(CompareApproximately(expected, skybox));

    camera.ResetProjectionMatrix();
    EXPECT_TRUE(camera.IsImplicitProjectionMatrix());
    expected.SetPerspective(60.0F, 800.0F / 600.0F, 0.3F, 1000.0F);
    EXPECT_TRUE(CompareApproximately(expected, camera.GetProjectionMatrix()));
}

TEST_F(CameraObjectTest, Conversions_WorldToScreenToWorldRoundTrips)
{
    Camera& camera = MakeCamera();
    TransformOf(camera).SetPosition(Vector3f(2.0F, -1.0F, 5.0F));
    TransformOf(camera).SetRotation(AxisAngleToQuaternion(Vector3f(0.0F, 1.0F, 0.0F), 0.4F));
    camera.SetNormalizedViewportRect(Rectf(0.25F, 0.0F, 0.5F, 1.0F));
    const Vector3f points[] = { Vector3f(0.0F, 0.0F, -10.0F), Vector3f(3.0F, 1.5F, -4.0F), Vector3f(-6.0F, 2.0F, -30.0F) };
    for (bool orthographic : { false, true })
    {
        camera.SetOrthographic(orthographic);
        for (const Vector3f& point : points)
        {
            bool projected = false;
            const Vector3f screen = camera.WorldToScreenPoint(point, &projected);
            EXPECT_TRUE(projected);
            ExpectNear(point, camera.ScreenToWorldPoint(screen), 1e-4F * std::max(1.0F, Magnitude(point)), orthographic ? "ortho" : "perspective");
            const Vector3f viewport = camera.WorldToViewportPoint(point);
            ExpectNear(point, camera.ViewportToWorldPoint(viewport), 1e-3F, "through the viewport");
        }
    }
    // The centre of the viewport in pixels is the middle of its rectangle.
    camera.SetOrthographic(false);
    const Vector3f ahead = TransformOf(camera).TransformPoint(Vector3f(0.0F, 0.0F, 7.0F));
    ExpectNear(Vector3f(400.0F, 300.0F, 7.0F), camera.WorldToScreenPoint(ahead), 1e-3F, "a point on the axis");
}

TEST_F(CameraObjectTest, Conversions_ViewportToCameraAndTheFarPlaneWidth)
{
    Camera& camera = MakeCamera();
    const float halfHeight = std::tan(30.0F * 3.14159265F / 180.0F);
    const float aspect = 800.0F / 600.0F;
    // The corner of the near plane, in camera space (looking down -z).
    ExpectNear(Vector3f(0.3F * halfHeight * aspect, 0.3F * halfHeight, 0.3F), camera.ViewportToCameraPoint(Vector3f(1.0F, 1.0F, 0.3F)), 1e-5F,
               "near corner");
    EXPECT_NEAR(2.0F * 1000.0F * halfHeight * aspect, camera.CalculateFarPlaneWorldSpaceLength(), 0.05F);
    camera.SetOrthographic(true);
    EXPECT_NEAR(2.0F * 5.0F * aspect, camera.CalculateFarPlaneWorldSpaceLength(), 1e-3F);
}

TEST_F(CameraObjectTest, ScreenPointToRay_FromTheNearPlaneOrTheFallback)
{
    Camera& camera = MakeCamera();
    TransformOf(camera).SetPosition(Vector3f(0.0F, 0.0F, -10.0F));
    const Ray centre = camera.ScreenPointToRay(Vector2f(400.0F, 300.0F));
    ExpectNear(Vector3f(0.0F, 0.0F, -9.7F), centre.GetOrigin(), 1e-4F, "origin on the near plane");
    ExpectNear(Vector3f(0.0F, 0.0F, 1.0F), centre.GetDirection(), 1e-5F, "along the view");

    camera.SetOrthographic(true);
    const Ray side = camera.ScreenPointToRay(Vector2f(800.0F, 300.0F));
    ExpectNear(Vector3f(5.0F * 800.0F / 600.0F, 0.0F, -9.7F), side.GetOrigin(), 1e-3F, "orthographic origin");
    ExpectNear(Vector3f(0.0F, 0.0F, 1.0F), side.GetDirection(), 1e-5F, "orthographic rays are parallel");

    // A viewport of no pixels cannot be unprojected.
    m_Screen.SetSize(0, 0);
    camera.SetOrthographic(false);
    TransformOf(camera).SetRotation(AxisAngleToQuaternion(Vector3f(0.0F, 1.0F, 0.0F), 1.0F));
    const Ray fallback = camera.ScreenPointToRay(Vector2f(10.0F, 10.0F));
    ExpectNear(Vector3f(0.0F, 0.0F, -10.0F), fallback.GetOrigin(), 1e-5F, "fallback origin");
    ExpectNear(Vector3f(0.0F, 0.0F, 1.0F), fallback.GetDirection(), 0.0F, "fallback direction");
}

TEST_F(CameraObjectTest, CullingParameters_LayerDistancesPlanarOrSpherical)
{
    Camera& camera = MakeCamera();
    TransformOf(camera).SetPosition(Vector3f(0.0F, 0.0F, 10.0F));
    camera.SetFar(100.0F);
    float distances[Camera::kLayerCount] = {};
    distances[3] = 25.0F;
    camera.SetLayerCullDistances(distances);
    camera.SetCullingMask(0x0Fu);

    CullingParameters planar;
    camera.CalculateCullingParameters(planar);
    // The camera looks along +z from z 10; the camera-to-world z axis f is
    // (0, 0, -1), so the base far distance -(p . f) is 10.
    EXPECT_EQ(kLayerCullPlanar, planar.layerCull);
    EXPECT_FLOAT_EQ(10.0F + 100.0F, planar.layerFarCullDistances[0]);
    EXPECT_FLOAT_EQ(10.0F + 25.0F, planar.layerFarCullDistances[3]);
    EXPECT_EQ(6, planar.cullingPlaneCount);
    EXPECT_EQ(0x0Fu, planar.cullingMask);
    EXPECT_EQ(600, planar.cameraPixelHeight);
    ExpectNear(Vector3f(0.0F, 0.0F, 1.0F), planar.cullingPlanes[4].normal, 1e-6F, "near normal faces into the view");
    EXPECT_NEAR(-10.3F, planar.cullingPlanes[4].distance, 1e-5F) << "the near plane 0.3 in front";
    ExpectNear(Vector3f(0.0F, 0.0F, -1.0F), planar.cullingPlanes[5].normal, 1e-6F, "far normal");
    EXPECT_NEAR(110.0F, planar.cullingPlanes[5].distance, 1e-4F);

    camera.SetLayerCullSpherical(true);
    CullingParameters spherical;
    camera.CalculateCullingParameters(spherical);
    EXPECT_EQ(kLayerCullSpherical, spherical.layerCull);
    EXPECT_EQ(0.0F, spherical.layerFarCullDistances[0]);
    EXPECT_EQ(25.0F, spherical.layerFarCullDistances[3]);
}

TEST_F(CameraObjectTest, ACameraAimedAtAMissingDisplayDisablesItselfWhenAdded)
{
    Camera& onScreen = MakeCamera("Screen");
    EXPECT_TRUE(onScreen.GetEnabled()) << "display 0 is the screen";
    Camera& camera = MakeCamera("Second display");
    camera.SetEnabled(false);
    camera.SetTargetDisplay(1);
    camera.SetEnabled(true);
    EXPECT_FALSE(camera.GetEnabled());
    EXPECT_EQ(std::vector<Camera*>{ &onScreen }, m_RenderManager.GetOnscreenCameras());
}

TEST_F(CameraObjectTest, Aspect_FollowsTheRectangleUntilSet)
{
    Camera& camera = MakeCamera();
    EXPECT_FLOAT_EQ(800.0F / 600.0F, camera.GetAspect());
    camera.SetNormalizedViewportRect(Rectf(0.0F, 0.0F, 0.5F, 1.0F));
    EXPECT_FLOAT_EQ(400.0F / 600.0F, camera.GetAspect());
    m_Screen.SetSize(300, 0);
    camera.WindowSizeHasChanged();
    EXPECT_EQ(1.0F, camera.GetAspect()) << "a rectangle of no height";
    camera.SetAspect(2.0F);
    m_Screen.SetSize(800, 600);
    camera.WindowSizeHasChanged();
    EXPECT_EQ(2.0F, camera.GetAspect()) << "an explicit aspect stays";
}

namespace
{
    class CameraTargetTest : public CameraObjectTest
    {
    protected:
        void TearDown() override
        {
            CameraObjectTest::TearDown();
            for (int id : m_Textures)
                if (Object* texture = Object::IDToPointer(id))
                    DestroySingleObject(texture);
        }
        RenderTexture& MakeTexture(int width, int height)
        {
            RenderTexture* texture = CreateObjectFromCode<RenderTexture>();
            texture->SetWidth(width);
            texture->SetHeight(height);
            m_Textures.push_back(texture->GetInstanceID());
            return *texture;
        }

        RecordingRenderTextureDevice m_Device;
        LogCapture m_Log;
        std::vector<int> m_Textures;
    };
}

TEST_F(CameraTargetTest, ATargetTextureMovesTheCameraOffScreenAndSizesItsRectangle)
{
    Camera& camera = MakeCamera();
    RenderTexture& texture = MakeTexture(64, 32);
    ASSERT_TRUE(texture.Create());
    camera.SetNormalizedViewportRect(Rectf(0.5F, 0.0F, 1.0F, 0.5F));
    camera.SetTargetTexture(&texture);
    EXPECT_EQ(Rectf(32.0F, 0.0F, 32.0F, 16.0F), camera.GetCameraRect()) << "clamped to the texture";
    EXPECT_EQ(texture.GetColorSurfaceHandle().object, camera.GetCurrentTargetColorSurface());
    EXPECT_EQ(std::vector<Camera*>{ &camera }, m_RenderManager.GetOffscreenCameras());
    EXPECT_TRUE(m_RenderManager.GetOnscreenCameras().empty());

    camera.SetTargetTexture(nullptr);
    EXPECT_EQ(std::vector<Camera*>{ &camera }, m_RenderManager.GetOnscreenCameras());
    EXPECT_EQ(m_Device.device.GetBackBufferColorSurface().object, camera.GetCurrentTargetColorSurface());
    EXPECT_EQ(Rectf(400.0F, 0.0F, 400.0F, 300.0F), camera.GetCameraRect());
}

TEST_F(CameraTargetTest, SetTargetTextureBuffers_RefusesCountsOutsideOneToEight)
{
    Camera& camera = MakeCamera();
    RenderTexture& texture = MakeTexture(16, 16);
    ASSERT_TRUE(texture.Create());
    camera.SetTargetTexture(&texture);
    RenderSurfaceBase* colors[9] = {};
    RenderTexture* textures[9] = {};
    for (int count : { 0, 9, -1 })
    {
        m_Log.Clear();
        camera.SetTargetTextureBuffers(nullptr, count, colors, nullptr, textures);
        EXPECT_EQ(1u, m_Log.Count("between 1 and 8 colour buffers")) << count;
        EXPECT_EQ(&texture, (RenderTexture*)camera.GetTargetTexture()) << "the target stays";
        EXPECT_EQ(1, camera.GetTargetColorBufferCount());
        EXPECT_EQ(texture.GetColorSurfaceHandle().object, camera.GetCurrentTargetColorSurface());
    }
    RenderSurfaceBase surfaces[8] = {};
    for (int i = 0; i < 8; ++i)
        colors[i] = &surfaces[i];
    camera.SetTargetTextureBuffers(nullptr, 8, colors, &surfaces[0], textures);
    EXPECT_EQ(8, camera.GetTargetColorBufferCount());
    EXPECT_EQ(&surfaces[7], camera.GetTargetColorBuffer(7));
    EXPECT_EQ(nullptr, (RenderTexture*)camera.GetTargetTexture());
}

TEST_F(CameraTargetTest, ReleasingTheTargetTexture_BackBufferForRunTimeTexturesSurfacesOnlyForPersistentOnes)
{
    Camera& camera = MakeCamera();
    RenderTexture& texture = MakeTexture(16, 16);
    ASSERT_TRUE(texture.Create());
    camera.SetTargetTexture(&texture);
    // What the render manager tells its off-screen cameras while the
    // texture's surfaces go.
    camera.OnRenderSurfaceDestroyed(texture.GetColorSurfaceHandle().object, &texture);
    EXPECT_EQ(nullptr, (RenderTexture*)camera.GetTargetTexture());
    EXPECT_EQ(m_Device.device.GetBackBufferColorSurface().object, camera.GetCurrentTargetColorSurface());
    ASSERT_EQ(1u, m_Log.Count("Releasing render texture that is set as Camera.targetTexture!"));
    EXPECT_EQ(camera.GetInstanceID(), m_Log.Entries().back().instanceID);
    EXPECT_EQ(std::vector<Camera*>{ &camera }, m_RenderManager.GetOnscreenCameras());

    RenderTexture& persistent = MakeTexture(16, 16);
    persistent.SetIsPersistent(true);
    ASSERT_TRUE(persistent.Create());
    camera.SetTargetTexture(&persistent);
    m_Log.Clear();
    camera.OnRenderSurfaceDestroyed(persistent.GetColorSurfaceHandle().object, &persistent);
    EXPECT_EQ(&persistent, (RenderTexture*)camera.GetTargetTexture());
    EXPECT_EQ(nullptr, camera.GetCurrentTargetColorSurface());
    EXPECT_EQ(nullptr, camera.GetCurrentTargetDepthSurface());
    EXPECT_FALSE(m_Log.Contains("Releasing render texture"));
    persistent.SetIsPersistent(false);

    // Another texture's surfaces are none of the camera's business.
    RenderTexture& other = MakeTexture(8, 8);
    ASSERT_TRUE(other.Create());
    camera.OnRenderSurfaceDestroyed(other.GetColorSurfaceHandle().object, &other);
    EXPECT_EQ(&persistent, (RenderTexture*)camera.GetTargetTexture());
}

TEST_F(CameraObjectTest, Cull_MarksTheResultsOfAValidCameraOnly)
{
    Camera& camera = MakeCamera();
    CullResults results;
    camera.Cull(results);
    EXPECT_TRUE(results.isCulled);

    camera.SetNormalizedViewportRect(Rectf(0.0F, 0.0F, 0.0F, 0.0F));
    CullResults invalid;
    camera.Cull(invalid);
    EXPECT_FALSE(invalid.isCulled);
}

TEST_F(CameraTargetTest, ChangesThatMoveACameraInTheListsReinsertIt)
{
    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second");
    EXPECT_EQ((std::vector<Camera*>{ &first, &second }), m_RenderManager.GetOnscreenCameras());

    // A depth read from a file is placed when the camera is added; one set
    // from code re-sorts it on awake.
    first.SetDepth(5.0F);
    first.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ((std::vector<Camera*>{ &first, &second }), m_RenderManager.GetOnscreenCameras());
    first.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ((std::vector<Camera*>{ &second, &first }), m_RenderManager.GetOnscreenCameras());

    // Moving between render textures keeps the camera current.
    RenderTexture& a = MakeTexture(16, 16);
    RenderTexture& b = MakeTexture(32, 32);
    ASSERT_TRUE(a.Create() && b.Create());
    first.SetTargetTexture(&a);
    m_RenderManager.SetCurrentCamera(&first, Rectf(), Rectf(), false);
    first.SetTargetTexture(&b);
    EXPECT_EQ(&first, m_RenderManager.GetCurrentCameraPtr());
    EXPECT_EQ((std::vector<Camera*>{ &first }), m_RenderManager.GetOffscreenCameras());
    EXPECT_EQ(Rectf(0.0F, 0.0F, 32.0F, 32.0F), first.GetCameraRect());
}

TEST_F(CameraObjectTest, ADestroyedCameraLeavesNoLODStateBehind)
{
    const bool hadManager = GetLODGroupManagerPtr() != nullptr;
    InitializeLODGroupManager();
    LODGroupManager& lods = GetLODGroupManager();
    const int before = lods.GetCameraDataCount();
    Camera& camera = MakeCamera();
    CullingParameters parameters;
    camera.CalculateCullingParameters(parameters);
    lods.CalculateLODDataArray(parameters, &camera, 0.0F);
    EXPECT_EQ(before + 1, lods.GetCameraDataCount());
    DestroyObjectHighLevel(camera.GetGameObjectPtr());
    EXPECT_EQ(before, lods.GetCameraDataCount());
    if (!hadManager)
        CleanupLODGroupManager();
}
