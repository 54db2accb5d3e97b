#include "Runtime/Camera/ShadowMaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "Runtime/Camera/ShadowMapsTestSupport.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Graphics/RenderTexture.h"

INSTANTIATE_TEST_SUITE_P(Workers, ShadowMapsTest, ::testing::Values(0, 3));

TEST_P(ShadowMapsTest, MapSize_FollowsTheViewAndTheLightWithinTheDeviceAndMemory)
{
    AddBox(Vector3f(0.0F, 5.0F, 10.0F));
    Light& spot = MakeLight(kLightSpot, Vector3f(0.0F, 8.0F, 10.0F), 20.0F);
    spot.SetShadowType(kShadowHard);
    Aim(spot, Vector3f(90.0F, 0.0F, 0.0F));
    Light& point = MakeLight(kLightPoint, Vector3f(0.0F, 8.0F, 12.0F), 20.0F);
    point.SetShadowType(kShadowHard);
    Cull();
    ASSERT_EQ(3u, m_Results->activeLights.lights.size());
    ASSERT_EQ(3u, m_Results->shadowedLights.size());
    ShadowCullData& data = *m_Results->shadowCullData;
    auto lightOf = [&](LightType type) -> ActiveLight& {
        for (ActiveLight& light : m_Results->activeLights.lights)
            if (light.light->GetType() == type)
                return light;
        return Active();
    };
    struct Case
    {
        const char* what;
        LightType type;
        float viewWidth, viewHeight;
        float rect;  // the light's screen rectangle, both sides, in viewport units
        int shift;
        int cascades;
        int width, height;
    };
    const Case cases[] = {
        { "directional, 1024 x 768", kLightDirectional, 1024, 768, 0, 0, 1, 4096, 4096 },
        { "directional, shift 2", kLightDirectional, 1024, 768, 0, 2, 1, 1024, 1024 },
        { "directional, two cascades", kLightDirectional, 1024, 768, 0, 2, 2, 1024, 512 },
        { "spot over 10 % of 1000 x 1000", kLightSpot, 1000, 1000, 0.1F, 0, 1, 256, 256 },
        { "spot, shift 1", kLightSpot, 1000, 1000, 0.1F, 1, 1, 128, 128 },
        { "tiny point light", kLightPoint, 1000, 1000, 0.001F, 0, 1, 16, 16 },
        { "tiny directional view", kLightDirectional, 4, 4, 0, 0, 1, 32, 32 },
    };
    for (const Case& c : cases)
    {
        SetLevel(0, c.cascades, c.cascades > 1, c.shift);
        data.viewWidth = c.viewWidth;
        data.viewHeight = c.viewHeight;
        ActiveLight& light = lightOf(c.type);
        light.screenRect = Rectf(0.0F, 0.0F, c.rect, c.rect);
        HeaderPtr header(Prepare(light, Ground()));
        ASSERT_NE(nullptr, header) << c.what;
        EXPECT_EQ(c.width, header->width) << c.what;
        EXPECT_EQ(c.height, header->height) << c.what;
        EXPECT_EQ(c.type == kLightPoint, header->cube) << c.what;
        EXPECT_EQ(c.type == kLightPoint ? kRTFormatRFloat : kRTFormatShadowMap, header->format) << c.what;
    }
    // The device's limit caps a large map.
    SetLevel(0, 1, false);
    data.viewWidth = 1024.0F;
    data.viewHeight = 768.0F;
    GetGraphicsCaps().maxRenderTextureSize = 2048;
    HeaderPtr capped(Prepare(lightOf(kLightDirectional), Ground()));
    ASSERT_NE(nullptr, capped);
    EXPECT_EQ(2048, capped->width);
    GetGraphicsCaps().maxRenderTextureSize = 4096;

    // Little free video memory: halved until 30 % of it holds the map.
    GetGraphicsCaps().videoMemoryMB = 2.0F;
    HeaderPtr halved(Prepare(lightOf(kLightDirectional), Ground()));
    ASSERT_NE(nullptr, halved);
    const int64_t budgetKB = (int64_t)(2.0 * 1024 * 0.3);
    auto estimateKB = [](int size) {
        return RenderTexture::EstimateRenderTextureSize(size, size, 1, kRTFormatShadowMap, kDepthFormat16, kTexDim2D, false) / 1024;
    };
    EXPECT_LT(halved->width, 4096);
    EXPECT_LT(estimateKB(halved->width), budgetKB);
    EXPECT_GE(estimateKB(halved->width * 2), budgetKB);
    GetGraphicsCaps().videoMemoryMB = 0.0F;
    EXPECT_EQ(nullptr, Prepare(lightOf(kLightDirectional), Ground())) << "no memory: below 5 x 5";
}

TEST_P(ShadowMapsTest, Splits_FollowTheQualityLevelsFractions)
{
    AddBox(Vector3f(0.0F, 5.0F, 10.0F));
    SetLevel(1, 4, true);
    Cull();
    HeaderPtr four(Prepare(Active(), Ground()));
    ASSERT_NE(nullptr, four);
    ASSERT_EQ(4, four->cascadeCount);
    const float nearPlane = 0.3F;
    const float distance = 50.0F;
    const float fractions[3] = { 1.0F / 15.0F, 3.0F / 15.0F, 7.0F / 15.0F };
    EXPECT_FLOAT_EQ(nearPlane, four->splitDistances[0]);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(nearPlane + (distance - nearPlane) * fractions[i], four->splitDistances[i + 1], 1e-4F);
    EXPECT_FLOAT_EQ(distance, four->splitDistances[4]);

    SetLevel(1, 2, true);
    Cull();
    HeaderPtr two(Prepare(Active(), Ground()));
    ASSERT_NE(nullptr, two);
    ASSERT_EQ(2, two->cascadeCount);
    EXPECT_NEAR(nearPlane + (distance - nearPlane) / 3.0F, two->splitDistances[1], 1e-4F);
    EXPECT_NEAR(distance * 1.01F, two->splitDistances[3], 1e-3F);
    EXPECT_NEAR(distance * 1.0201F, two->splitDistances[4], 1e-3F);

    SetLevel(1, 4, false);
    Cull();
    HeaderPtr single(Prepare(Active(), Ground()));
    ASSERT_NE(nullptr, single);
    EXPECT_EQ(1, single->cascadeCount) << "cascades need screen-space shadows";
    EXPECT_NEAR(0.26667F, CalculateShadowSphereOffset(*m_Camera, 60.0F), 1e-4F);
}

// Every caster and every receiver corner lands inside the map of its cascade.
TEST_P(ShadowMapsTest, DirectionalFit_PutsCastersAndReceiversInsideTheMap)
{
    AddBox(Vector3f(0.0F, 5.0F, 10.0F));
    AddBox(Vector3f(3.0F, 2.0F, 20.0F));
    const MinMaxAABB ground = Ground();
    for (int projection : { 0, 1 })
    {
        SetLevel(projection, 1, false);
        Cull();
        HeaderPtr header(Prepare(Active(), ground));
        ASSERT_NE(nullptr, header);
        ASSERT_EQ(2u, header->casters.size());
        ASSERT_EQ(2u, header->parts.size());
        ASSERT_TRUE(header->cascades[0].enabled) << "projection " << projection;
        const Matrix4x4f& toShadow = header->worldToShadow[0];
        auto expectInside = [&](const Vector3f& p, const char* what) {
            Vector3f s;
            ASSERT_TRUE(toShadow.PerspectiveMultiplyPoint3(p, s));
            EXPECT_TRUE(s.x >= 0.0F && s.x <= 1.0F && s.y >= 0.0F && s.y <= 1.0F && s.z >= 0.0F && s.z <= 1.0F)
                << what << " at " << s.x << ", " << s.y << ", " << s.z << " (projection " << projection << ")";
        };
        for (const AABB& box : m_Bounds)
            expectInside(box.GetCenter(), "caster");
        // The receivers within the shadow range of the view.
        for (float x : { -5.0F, 5.0F })
            for (float z : { 10.0F, 30.0F })
                expectInside(Vector3f(x, 0.0F, z), "receiver");
        for (int k = 1; k < 4; ++k)
            EXPECT_TRUE(SameMatrix(toShadow, header->worldToShadow[k])) << "unused slots copy the first cascade";
    }
}

TEST_P(ShadowMapsTest, DisabledCascades_BorrowTheFirstEnabledMatrix)
{
    AddBox(Vector3f(0.0F, 0.6F, 2.0F), 0.3F);  // in view: its bounds set the light's placement
    SetLevel(0, 4, true);
    Cull();
    // Receivers only near the camera: the far slices' hulls are empty.
    HeaderPtr header(Prepare(Active(), MinMaxAABB(Vector3f(-1.0F, -1.0F, 0.5F), Vector3f(1.0F, 0.0F, 2.5F))));
    ASSERT_NE(nullptr, header);
    ASSERT_EQ(4, header->cascadeCount);
    EXPECT_TRUE(header->cascades[0].enabled);
    EXPECT_FALSE(header->cascades[3].enabled);
    EXPECT_TRUE(SameMatrix(header->worldToShadow[0], header->worldToShadow[3]));

    // A shadow distance inside the near plane: every slice starts beyond it.
    Cull();
    m_Results->shadowCullData->shadowDistance = 0.2F;
    HeaderPtr none(Prepare(Active(), Ground()));
    ASSERT_NE(nullptr, none);
    Matrix4x4f zero;
    zero.SetZero();
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FALSE(none->cascades[k].enabled);
        EXPECT_TRUE(SameMatrix(zero, none->worldToShadow[k]));
    }
}

TEST_P(ShadowMapsTest, NoReceiversNoCastersOrNoCubeTargets_GiveNoHeader)
{
    Light& point = MakeLight(kLightPoint, Vector3f(0.0F, 4.0F, 10.0F), 10.0F);
    point.SetShadowType(kShadowHard);
    Cull();
    ASSERT_EQ(2u, m_Results->shadowedLights.size());
    EXPECT_EQ(nullptr, Prepare(Active(), MinMaxAABB())) << "empty receivers";
    EXPECT_EQ(nullptr, Prepare(Active(), Ground())) << "no casters";

    AddBox(Vector3f(0.0F, 2.0F, 10.0F));
    Cull();
    ActiveLight& pointLight = Active(1);
    ASSERT_EQ(kLightPoint, pointLight.light->GetType());
    GetGraphicsCaps().hasRenderToCubemap = false;
    EXPECT_EQ(nullptr, Prepare(pointLight, Ground()));
    GetGraphicsCaps().hasRenderToCubemap = true;
    GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatRFloat] = false;
    EXPECT_EQ(nullptr, Prepare(pointLight, Ground())) << "no cube format";
    GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatRHalf] = true;
    HeaderPtr header(Prepare(pointLight, Ground()));
    ASSERT_NE(nullptr, header);
    EXPECT_EQ(kRTFormatRHalf, header->format);
    const Vector3f position(0.0F, 4.0F, 10.0F);
    for (int f = 0; f < 6; ++f)
    {
        const Vector3f direction = header->cubeFaceViews[f].MultiplyVector3(header->cubeFaceDirections[f]);
        EXPECT_NEAR(0.0F, direction.x, 1e-5F) << "face " << f;
        EXPECT_NEAR(0.0F, direction.y, 1e-5F) << "face " << f;
        EXPECT_NEAR(-1.0F, direction.z, 1e-5F) << "face " << f;
        const Vector3f eye = header->cubeFaceViews[f].MultiplyPoint3(position);
        EXPECT_NEAR(0.0F, Magnitude(eye), 1e-4F) << "face " << f;
    }
}

namespace
{
    int s_CulledCalls = 0;
    int s_CulledCasters = 0;
    void RecordCulled(IndexList& lists, RendererCullData*)
    {
        ++s_CulledCalls;
        s_CulledCasters = (&lists)[kCameraIntermediate].size;
    }
    int s_TypeCalls = 0;
    Camera* s_TypeCamera = nullptr;
    void RecordType(BaseRenderer**, int count, Camera& camera)
    {
        s_TypeCalls += count;
        s_TypeCamera = &camera;
    }
}

TEST_P(ShadowMapsTest, CasterCallbacks_GetTheLightsCasterListsAndTheCamera)
{
    AddBox(Vector3f(0.0F, 5.0F, 10.0F));
    AddBox(Vector3f(0.0F, -40.0F, 10.0F));  // casts nothing into the view
    Cull();
    RenderManager manager;
    SetRenderManagerPtr(&manager);
    manager.SetCurrentCamera(m_Camera);
    GlobalCallbacks& callbacks = GlobalCallbacks::Get();
    s_CulledCalls = s_CulledCasters = s_TypeCalls = 0;
    s_TypeCamera = nullptr;
    callbacks.sceneCulling.Register(&RecordCulled);
    callbacks.cullingOutputReady[kRendererMesh].Register(&RecordType);
    HeaderPtr header(Prepare(Active(), Ground()));
    callbacks.sceneCulling.Unregister(&RecordCulled);
    callbacks.cullingOutputReady[kRendererMesh].Unregister(&RecordType);
    SetRenderManagerPtr(nullptr);
    ASSERT_NE(nullptr, header);
    EXPECT_EQ(1, s_CulledCalls);
    EXPECT_EQ(1, s_CulledCasters);
    EXPECT_EQ(1, s_TypeCalls);
    EXPECT_EQ(m_Camera, s_TypeCamera);
}

// A single receiver point: the fitted range is empty in x and y, so there is
// no texel to snap to; the cascade is disabled, never NaN.
TEST_P(ShadowMapsTest, AnEmptyFitRange_DisablesTheCascadeWithoutNaN)
{
    AddBox(Vector3f(0.0F, 0.6F, 2.0F), 0.3F);
    SetLevel(0, 1, false);
    Cull();
    const Vector3f point(0.0F, 0.0F, 5.0F);
    HeaderPtr header(Prepare(Active(), MinMaxAABB(point, point)));
    ASSERT_NE(nullptr, header);
    EXPECT_FALSE(header->cascades[0].enabled);
    for (int k = 0; k < 4; ++k)
        for (float value : header->worldToShadow[k].m_Data)
            ASSERT_TRUE(std::isfinite(value)) << "slot " << k;
}
