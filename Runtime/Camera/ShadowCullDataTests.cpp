#include "Runtime/Camera/ShadowCullData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"

namespace
{
    // A camera at the origin looking along +z, an 800 x 600 screen and a
    // quality level with a 50 m shadow distance.
    class ShadowCullDataTest : public ::testing::Test
    {
    protected:
        ShadowCullDataTest() { SceneTest::EnsureSceneInitialized(); }
        void SetUp() override
        {
            m_Screen.SetSize(800, 600);
            SetScreenManager(&m_Screen);
            m_Quality = CreateObjectFromCode<QualitySettings>();
            SetManagerPtrInContext(ManagerContext::kQualitySettings, m_Quality);
            SetProjection(1);
            Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", nullptr);
            m_Camera = gameObject.QueryComponent<Camera>();
        }
        void TearDown() override
        {
            DestroyObjectHighLevel(&m_Camera->GetGameObject());
            SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
            DestroySingleObject(m_Quality);
            SetScreenManager(nullptr);
        }
        void SetProjection(int projection)
        {
            std::vector<QualitySettings::QualitySetting> levels = m_Quality->GetQualitySettings();
            for (QualitySettings::QualitySetting& level : levels)
            {
                level.shadowProjection = projection;
                level.shadowDistance = 50.0F;
            }
            m_Quality->SetQualitySettings(levels, m_Quality->GetCurrentIndex());
        }
        ShadowCullData Fill()
        {
            ShadowCullData data;
            SetupShadowCullData(*m_Camera, m_Camera->GetPosition(), ShaderReplaceData(), nullptr, data);
            return data;
        }

        TestScreenManager m_Screen;
        QualitySettings* m_Quality = nullptr;
        Camera* m_Camera = nullptr;
    };
}

TEST_F(ShadowCullDataTest, CloseFit_HasNoShadowSphere)
{
    SetProjection(0);
    const ShadowCullData data = Fill();
    EXPECT_FALSE(data.useSphericalShadowCulling);
    EXPECT_EQ(1e15F, data.shadowCullRadius);
    EXPECT_EQ(Vector3f(0.0F, 0.0F, 0.0F), data.shadowCullCenter);
    EXPECT_EQ(50.0F, data.shadowDistance);
    // Without a sphere the range is the far shadow plane, 50 m ahead.
    EXPECT_TRUE(IsObjectWithinShadowRange(data, AABB(Vector3f(0.0F, 0.0F, 49.0F), Vector3f(0.5F, 0.5F, 0.5F))));
    EXPECT_FALSE(IsObjectWithinShadowRange(data, AABB(Vector3f(0.0F, 0.0F, 52.0F), Vector3f(0.5F, 0.5F, 0.5F))));
}

TEST_F(ShadowCullDataTest, StableFit_PutsTheSphereAheadByTheFieldOfView)
{
    const struct { bool orthographic; float fov, a; } cases[] = { { false, 90.0F, 0.2F }, { false, 60.0F, 0.4F * (1.0F - 60.0F / 180.0F) }, { true, 90.0F, 0.4F } };
    for (const auto& c : cases)
    {
        m_Camera->SetOrthographic(c.orthographic);
        m_Camera->SetFov(c.fov);
        EXPECT_FLOAT_EQ(c.a, CalculateShadowSphereOffset(*m_Camera, c.fov)) << c.fov;
        const ShadowCullData data = Fill();
        ASSERT_TRUE(data.useSphericalShadowCulling);
        EXPECT_NEAR(c.a * 50.0F, data.shadowCullCenter.z, 1e-4) << c.fov;
        EXPECT_NEAR((1.0F - c.a) * 50.0F, data.shadowCullRadius, 1e-4) << c.fov;
        EXPECT_NEAR(data.shadowCullRadius * data.shadowCullRadius, data.shadowCullSquareRadius, 1e-2);
        EXPECT_EQ(Vector3f(0.0F, 0.0F, 1.0F), data.viewDir);
    }
    const ShadowCullData data = Fill();
    EXPECT_TRUE(IsObjectWithinShadowRange(data, AABB(Vector3f(0.0F, 0.0F, 30.0F), Vector3f(1.0F, 1.0F, 1.0F))));
    EXPECT_FALSE(IsObjectWithinShadowRange(data, AABB(Vector3f(0.0F, 0.0F, -80.0F), Vector3f(1.0F, 1.0F, 1.0F))));
}

TEST_F(ShadowCullDataTest, TheRecordCopiesTheCameraAndFitsItsPlanes)
{
    float distances[32] = {};
    distances[3] = 12.0F;
    m_Camera->SetLayerCullDistances(distances);
    m_Camera->SetLayerCullSpherical(true);
    m_Camera->SetFar(200.0F);
    const ShadowCullData data = Fill();
    EXPECT_EQ(m_Camera, data.camera);
    EXPECT_EQ(800.0F, data.viewWidth);
    EXPECT_EQ(600.0F, data.viewHeight);
    EXPECT_EQ(12.0F, data.layerCullDistances[3]);
    EXPECT_TRUE(data.layerCullSpherical);
    EXPECT_FLOAT_EQ(50.0F / 200.0F, data.farPlaneScale);
    // The shadow planes end at the shadow distance, the camera planes at the far clip.
    const Vector3f atShadowEnd(0.0F, 0.0F, 50.0F);
    EXPECT_NEAR(0.0F, Dot(data.shadowCullPlanes[5].normal, atShadowEnd) + data.shadowCullPlanes[5].distance, 1e-3);
    const Vector3f atFar(0.0F, 0.0F, 200.0F);
    EXPECT_NEAR(0.0F, Dot(data.cameraCullPlanes[5].normal, atFar) + data.cameraCullPlanes[5].distance, 1e-3)
        << "the camera planes end at the far clip distance";
    EXPECT_EQ(0, std::memcmp(data.cameraWorldToClip.m_Data, data.shadowWorldToClip.m_Data, sizeof(data.cameraWorldToClip.m_Data)))
        << "a plain perspective is fitted as it is";
}

TEST_F(ShadowCullDataTest, AnObliqueProjection_IsRebuiltFromThePlainPerspective)
{
    Matrix4x4f oblique = m_Camera->GetProjectionMatrix();
    oblique.m_Data[2] = 0.3F;  // tilts the near and far planes: corners leave the eye's straight lines
    m_Camera->SetProjectionMatrix(oblique);
    const ShadowCullData data = Fill();
    Matrix4x4f plain;
    m_Camera->GetImplicitProjectionMatrix(m_Camera->GetNear(), m_Camera->GetFar(), m_Camera->GetFov(), m_Camera->GetAspect(), plain);
    const Matrix4x4f expected = plain * m_Camera->GetWorldToCameraMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected.m_Data[i], data.shadowWorldToClip.m_Data[i], 1e-5) << i;
}

TEST_F(ShadowCullDataTest, TheShadowFade_RunsOverTheLastFifthBeforeTheFadeDistance)
{
    m_Camera->SetFar(1000.0F);
    Vector4f fade;
    CalculateLightShadowFade(*m_Camera, 0.25F, 50.0F, 50.0F, fade);
    EXPECT_FLOAT_EQ(0.75F, fade.x);
    EXPECT_FLOAT_EQ(1000.0F / 50.0F, fade.y);
    EXPECT_FLOAT_EQ(0.1F, fade.z);
    EXPECT_FLOAT_EQ(-4.0F, fade.w);
    CalculateLightShadowFade(*m_Camera, 0.25F, 50.0F, 0.0F, fade);
    EXPECT_EQ(Vector4f(0.75F, std::numeric_limits<float>::infinity(), 0.0F, 1.0F), fade);

    Vector4f centerAndType;
    float shadowDistance = 0.0F, fadeDistance = 0.0F;
    CalculateLightShadowCenterAndType(*m_Camera, centerAndType, shadowDistance, fadeDistance);
    EXPECT_EQ(50.0F, shadowDistance);
    EXPECT_EQ(1.0F, centerAndType.w);
    EXPECT_NEAR((1.0F - 0.4F * (2.0F / 3.0F)) * 50.0F, fadeDistance, 1e-4) << "the sphere's radius (field of view 60)";
    SetProjection(0);
    CalculateLightShadowCenterAndType(*m_Camera, centerAndType, shadowDistance, fadeDistance);
    EXPECT_EQ(Vector4f(0.0F, 0.0F, 0.0F, 0.0F), centerAndType);
    EXPECT_EQ(50.0F, fadeDistance);
}
