#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"

namespace
{
    void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance)
    {
        EXPECT_NEAR(expected.x, actual.x, tolerance);
        EXPECT_NEAR(expected.y, actual.y, tolerance);
        EXPECT_NEAR(expected.z, actual.z, tolerance);
    }

    // A camera at position looking down the world -z axis (its own -z).
    Matrix4x4f CameraAt(const Vector3f& position)
    {
        Matrix4x4f cameraToWorld;
        cameraToWorld.SetTranslate(position);
        return cameraToWorld;
    }

    Matrix4x4f WorldToClip(const Matrix4x4f& projection, const Matrix4x4f& cameraToWorld)
    {
        Matrix4x4f worldToCamera = cameraToWorld;
        worldToCamera.Invert_Full();
        return projection * worldToCamera;
    }

    Matrix4x4f Inverse(Matrix4x4f m)
    {
        m.Invert_Full();
        return m;
    }
}

TEST(RectfToRectInt, RoundsTheEdgesAndClampsNegativeFarEdgesAtZero)
{
    struct Case
    {
        Rectf in;
        RectInt out;
    };
    const Case cases[] = {
        { Rectf(0.5F, 0.49F, 10.2F, 10.3F), RectInt(1, 0, 10, 11) },
        { Rectf(-0.5F, -1.7F, 2.0F, 2.0F), RectInt(0, -2, 2, 2) },
        // Right edge -3.5 clamps to 0 (no undefined conversion), so the width is -x.
        { Rectf(-8.0F, 0.0F, 4.0F, 1.0F), RectInt(-8, 0, 8, 1) },
        // A whole negative sum rounds one lower.
        { Rectf(-2.5F, 0.0F, 4.0F, 1.0F), RectInt(-3, 0, 5, 1) },
        { Rectf(0.0F, 0.0F, -50.0F, NAN), RectInt(0, 0, 0, 0) },
    };
    for (const Case& c : cases)
    {
        const RectInt r = RectfToRectInt(c.in);
        EXPECT_EQ(c.out.x, r.x) << c.in.x;
        EXPECT_EQ(c.out.y, r.y) << c.in.y;
        EXPECT_EQ(c.out.width, r.width) << c.in.x;
        EXPECT_EQ(c.out.height, r.height) << c.in.y;
    }
}

TEST(CameraProject, APointInThePerspectiveCameraPlaneFails)
{
    Matrix4x4f projection;
    projection.SetPerspective(60.0F, 1.0F, 0.3F, 100.0F);
    const Matrix4x4f camera = CameraAt(Vector3f(1.0F, 2.0F, 3.0F));
    Vector3f out(9.0F, 9.0F, 9.0F);
    EXPECT_FALSE(CameraProject(Vector3f(5.0F, -4.0F, 3.0F), camera, WorldToClip(projection, camera), RectInt(0, 0, 640, 480), out));
    ExpectNear(Vector3f(0.0F, 0.0F, 0.0F), out, 0.0F);
}

TEST(CameraUnProject, FindsThePointAtTheDepthAndRoundTripsWithProject)
{
    const RectInt viewport(10, 20, 640, 480);
    const Matrix4x4f camera = CameraAt(Vector3f(1.0F, 2.0F, 3.0F));
    Matrix4x4f perspective;
    perspective.SetPerspective(60.0F, 640.0F / 480.0F, 0.3F, 1000.0F);
    Matrix4x4f ortho;
    ortho.SetOrtho(-4.0F, 4.0F, -3.0F, 3.0F, 0.3F, 1000.0F);

    Vector3f out;
    const Matrix4x4f perspectiveToWorld = Inverse(WorldToClip(perspective, camera));
    ASSERT_TRUE(CameraUnProject(Vector3f(330.0F, 260.0F, 10.0F), camera, perspectiveToWorld, viewport, out));
    ExpectNear(Vector3f(1.0F, 2.0F, -7.0F), out, 1e-4F);

    // Orthographic: the depth slides the point along the view only.
    const Matrix4x4f orthoToWorld = Inverse(WorldToClip(ortho, camera));
    Vector3f near, far;
    ASSERT_TRUE(CameraUnProject(Vector3f(170.0F, 140.0F, 2.0F), camera, orthoToWorld, viewport, near));
    ASSERT_TRUE(CameraUnProject(Vector3f(170.0F, 140.0F, 50.0F), camera, orthoToWorld, viewport, far));
    EXPECT_NEAR(near.x, far.x, 1e-4F);
    EXPECT_NEAR(near.y, far.y, 1e-4F);
    EXPECT_NEAR(-48.0F, far.z - near.z, 1e-3F);

    for (const Matrix4x4f* projection : { &perspective, &ortho })
    {
        const Matrix4x4f worldToClip = WorldToClip(*projection, camera);
        const Vector3f world(1.7F, 1.2F, -20.0F);
        Vector3f screen, back;
        ASSERT_TRUE(CameraProject(world, camera, worldToClip, viewport, screen));
        EXPECT_NEAR(23.0F, screen.z, 1e-4F);
        ASSERT_TRUE(CameraUnProject(screen, camera, Inverse(worldToClip), viewport, back));
        ExpectNear(world, back, 1e-4F);
    }
}

TEST(CameraUnProject, ADegenerateMatrixFailsWithTheZeroPoint)
{
    Matrix4x4f zero;
    std::memset(zero.m_Data, 0, sizeof(zero.m_Data));
    Vector3f out(1.0F, 1.0F, 1.0F);
    EXPECT_FALSE(CameraUnProject(Vector3f(1.0F, 1.0F, 5.0F), Matrix4x4f(), zero, RectInt(0, 0, 10, 10), out));
    ExpectNear(Vector3f(0.0F, 0.0F, 0.0F), out, 0.0F);
}

TEST(ExtractProjectionPlanes, OrthographicPlanesAreUnitLengthAndPointInwards)
{
    Matrix4x4f ortho;
    ortho.SetOrtho(0.0F, 1.0F, 0.0F, 1.0F, -1.0F, 100.0F);
    Plane planes[6];
    ExtractProjectionPlanes(ortho, planes);
    ExpectNear(Vector3f(1.0F, 0.0F, 0.0F), planes[0].normal, 1e-6F);
    EXPECT_NEAR(0.0F, planes[0].distance, 1e-6F);
    ExpectNear(Vector3f(-1.0F, 0.0F, 0.0F), planes[1].normal, 1e-6F);
    EXPECT_NEAR(1.0F, planes[1].distance, 1e-6F);
    for (const Plane& plane : planes)
    {
        EXPECT_NEAR(1.0F, Magnitude(plane.normal), 1e-6F);
        EXPECT_GE(plane.GetDistanceToPoint(Vector3f(0.5F, 0.5F, -10.0F)), 0.0F);
    }
}

TEST(ExtractProjectionPlanes, AZeroLengthNormalGivesTheAllZeroPlane)
{
    Matrix4x4f m;
    std::memset(m.m_Data, 0, sizeof(m.m_Data));
    m.Get(3, 3) = 1.0F;  // every row 0 to 2 zero: all six normals are zero
    m.Get(0, 0) = 2.0F;  // but left and right are not
    Plane planes[6];
    ExtractProjectionPlanes(m, planes);
    ExpectNear(Vector3f(1.0F, 0.0F, 0.0F), planes[0].normal, 1e-6F);
    for (int i = 2; i < 6; ++i)
    {
        ExpectNear(Vector3f(0.0F, 0.0F, 0.0F), planes[i].normal, 0.0F);
        EXPECT_EQ(0.0F, planes[i].distance);
    }
}

TEST(DeviceMatrixScopes, RestoreTheSavedMatricesAndPublishTheirClipPlanes)
{
    RecordingGfxDevice device;
    Matrix4x4f world, view, projection;
    world.SetTranslate(Vector3f(1.0F, 2.0F, 3.0F));
    view.SetTranslate(Vector3f(0.0F, 0.0F, -5.0F));
    projection.SetPerspective(60.0F, 1.5F, 0.3F, 100.0F);
    device.SetWorldMatrix(world);
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(projection);
    {
        DeviceMVPMatricesState saved(device);
        LoadFullScreenOrthoMatrix(-1.0F, 100.0F, false, device);
        Matrix4x4f expectedOrtho;
        expectedOrtho.SetOrtho(0.0F, 1.0F, 0.0F, 1.0F, -1.0F, 100.0F);
        EXPECT_TRUE(CompareApproximately(expectedOrtho, device.GetProjectionMatrix()));
        EXPECT_TRUE(CompareApproximately(Matrix4x4f(), device.GetViewMatrix()));
        device.SetWorldMatrix(Matrix4x4f());
    }
    EXPECT_TRUE(CompareApproximately(world, device.GetWorldMatrix()));
    EXPECT_TRUE(CompareApproximately(view, device.GetViewMatrix()));
    EXPECT_TRUE(CompareApproximately(projection, device.GetProjectionMatrix()));

    Plane expected[6];
    ExtractProjectionPlanes(projection * view, expected);
    for (int i = 0; i < 6; ++i)
    {
        const char name[] = { 'z', 'u', 'v', 'e', 'v', '_', 'C', 'a', 'm', 'e', 'r', 'a', 'W', 'o', 'r', 'l', 'd', 'C', 'l', 'i', 'p', 'P', 'l', 'a', 'n', 'e', 's', char('0' + i), 0 };
        ASSERT_STREQ(name, GetBuiltinVectorParamName(kShaderVecCameraWorldClipPlanes0 + i));
        const Vector4f& value = device.GetBuiltinParamValues().GetVectorParam(kShaderVecCameraWorldClipPlanes0 + i);
        EXPECT_NEAR(expected[i].normal.x, value.x, 1e-6F);
        EXPECT_NEAR(expected[i].normal.y, value.y, 1e-6F);
        EXPECT_NEAR(expected[i].normal.z, value.z, 1e-6F);
        EXPECT_NEAR(expected[i].distance, value.w, 1e-5F);
    }

    // The view-projection scope leaves the world matrix alone.
    {
        DeviceViewProjMatricesState saved(device);
        device.SetViewMatrix(Matrix4x4f());
        device.SetProjectionMatrix(Matrix4x4f());
        device.SetWorldMatrix(Matrix4x4f());
    }
    EXPECT_TRUE(CompareApproximately(view, device.GetViewMatrix()));
    EXPECT_TRUE(CompareApproximately(projection, device.GetProjectionMatrix()));
    EXPECT_TRUE(CompareApproximately(Matrix4x4f(), device.GetWorldMatrix()));
}
