#include "Runtime/Camera/LightCulling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Camera/LightCullingTestSupport.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Testing/LogCapture.h"

INSTANTIATE_TEST_SUITE_P(Workers, LightCullingTest, ::testing::Values(0, 1, 7));

namespace
{
    const SharedLightData* DataOf(const Light& light) { return &light.GetLightData(); }
}

TEST_P(LightCullingTest, NoLights_EmptyListAndBothFlagsFalse)
{
    CullResults results;
    CullLights(results);
    EXPECT_TRUE(results.activeLights.lights.empty());
    EXPECT_FALSE(results.activeLights.hasMainLight);
    EXPECT_FALSE(results.activeLights.hasShadowedDirLight);
}

TEST_P(LightCullingTest, MainLight_FirstOfEqualBrightestShadowedBeatsFifteenTimesBrighter)
{
    Light& first = MakeLight(kLightDirectional, Vector3f::zero);
    Light& second = MakeLight(kLightDirectional, Vector3f::zero);
    {
        CullResults results;
        CullLights(results);
        const ActiveLights& active = results.activeLights;
        ASSERT_EQ(2u, active.lights.size());
        EXPECT_TRUE(active.hasMainLight);
        EXPECT_EQ(2u, active.numDirLights);
        EXPECT_EQ(DataOf(first), active.lights[0].light) << "the earliest wins a tie";
        EXPECT_FALSE(active.hasShadowedDirLight);
    }
    first.SetIntensity(1.5F);
    second.SetIntensity(0.1F);
    second.SetShadowType(kShadowHard);
    {
        CullResults results;
        CullLights(results);
        EXPECT_EQ(DataOf(second), results.activeLights.lights[0].light) << "16 x 0.1 beats 1.5";
        EXPECT_TRUE(results.activeLights.hasShadowedDirLight);
    }
}

TEST_P(LightCullingTest, NotImportantDirectionalLight_IsListedButNeverMain)
{
    Light& light = MakeLight(kLightDirectional, Vector3f::zero);
    light.SetRenderMode(kLightRenderModeNotImportant);
    CullResults results;
    CullLights(results);
    ASSERT_EQ(1u, results.activeLights.lights.size());
    EXPECT_FALSE(results.activeLights.hasMainLight);
    EXPECT_EQ(1u, results.activeLights.numDirLights);
}

TEST_P(LightCullingTest, Records_HoldAReferenceUntilTheResultsGo)
{
    Light& light = MakeLight(kLightPoint, Vector3f(0, 0, 20));
    const int before = light.GetLightData().GetRefCount();
    {
        CullResults results;
        CullLights(results);
        ASSERT_EQ(1u, results.activeLights.lights.size());
        EXPECT_EQ(before + 1, light.GetLightData().GetRefCount());
    }
    EXPECT_EQ(before, light.GetLightData().GetRefCount());
}

// The far plane lies at z = 100; the point lights have radius 10.
TEST_P(LightCullingTest, PointLightsNearTheFrustum_AreOffScreenWithTheirFadeOrDropped)
{
    struct Case
    {
        float z;
        bool listed;
        float fade;
    };
    const Case cases[] = { { 20.0F, true, 1.0F }, { 115.0F, true, 0.5F }, { 120.0F, false, 0.0F }, { 130.0F, false, 0.0F } };
    for (const Case& c : cases)
    {
        Light& light = MakeLight(kLightPoint, Vector3f(0, 0, c.z));
        CullResults results;
        CullLights(results);
        const ActiveLights& active = results.activeLights;
        ASSERT_EQ(c.listed ? 1u : 0u, active.lights.size()) << "z " << c.z;
        if (c.listed)
        {
            const ActiveLight& record = active.lights[0];
            const bool inside = c.fade == 1.0F;
            EXPECT_EQ(inside, record.onScreen) << "z " << c.z;
            EXPECT_EQ(!inside, record.offScreen) << "z " << c.z;
            EXPECT_EQ(inside ? 1u : 0u, active.numOnScreenPointLights);
            EXPECT_EQ(inside ? 0u : 1u, active.numOffScreenPointLights);
            EXPECT_NEAR(c.fade, record.fade, 1e-3F) << "z " << c.z;
        }
        DestroyObjectHighLevel(&light.GetGameObject());
    }
}

TEST_P(LightCullingTest, SpotLightBeyondTheFarPlane_IsNotOnScreen)
{
    Light& spot = MakeLight(kLightSpot, Vector3f(0, 0, 105), 10.0F);
    spot.SetSpotAngle(30.0F);
    CullResults results;
    CullLights(results);
    ASSERT_EQ(1u, results.activeLights.lights.size());
    EXPECT_EQ(DataOf(spot), results.activeLights.lights[0].light);
    EXPECT_FALSE(results.activeLights.lights[0].onScreen);
}

TEST_P(LightCullingTest, DimAndBakedLights)
{
    MakeLight(kLightPoint, Vector3f(0, 0, 20), 10.0F, 0.0009F);
    {
        CullResults results;
        CullLights(results);
        EXPECT_TRUE(results.activeLights.lights.empty()) << "intensity 0.0009 is never active";
    }
    // Beyond the 50 m shadow distance: no shadows.
    Light& baked = MakeLight(kLightPoint, Vector3f(0, 0, 70));
    baked.SetLightmapping(kLightmappingRealtimeOnly);
    baked.SetActuallyLightmapped(true);
    CullResults results;
    CullLights(results);
    ASSERT_EQ(1u, results.activeLights.lights.size());
    const ActiveLight& record = results.activeLights.lights[0];
    EXPECT_EQ(1, record.lightmapState);
    EXPECT_FALSE(record.mayCastShadows);
    EXPECT_FALSE(record.onScreen) << "its direct light is in the lightmaps";
}

TEST_P(LightCullingTest, ShadowedLocalLights_GetShadowedEntriesWhenOnScreenAndInRange)
{
    Light& nearLight = MakeLight(kLightPoint, Vector3f(0, 0, 20), 5.0F);
    Light& farLight = MakeLight(kLightPoint, Vector3f(0, 0, 80), 5.0F);
    nearLight.SetShadowType(kShadowHard);
    farLight.SetShadowType(kShadowHard);
    CullResults results;
    CullLights(results);
    ASSERT_EQ(2u, results.activeLights.lights.size());
    const ActiveLight& a = results.activeLights.lights[0];
    const ActiveLight& b = results.activeLights.lights[1];
    EXPECT_TRUE(a.mayCastShadows);
    EXPECT_FALSE(b.mayCastShadows) << "beyond the 50 m shadow distance";
    ASSERT_EQ(1u, results.shadowedLights.size());
    EXPECT_EQ(&results.shadowedLights[0], a.shadowedLight);
    EXPECT_EQ(0, results.shadowedLights[0].activeLightIndex);
    EXPECT_EQ(nullptr, b.shadowedLight);
}

// Lights alternately in view, within one radius of the far plane and beyond
// it: whatever the job split, the groups keep the light manager's order.
TEST_P(LightCullingTest, ManyLocalLights_KeepTheirOrderAcrossJobs)
{
    EXPECT_EQ(1, CalculateLocalLightCullingJobCount(15));
    EXPECT_EQ(1, CalculateLocalLightCullingJobCount(16));
    if (GetJobQueueThreadCount() > 0)
        EXPECT_GT(CalculateLocalLightCullingJobCount(40), 1);

    std::vector<const SharedLightData*> all, inView, offScreen;
    for (int i = 0; i < 40; ++i)
    {
        const LightType type = i % 2 == 0 ? kLightPoint : kLightSpot;
        const int kind = i % 3;
        const float z = kind == 0 ? 30.0F : kind == 1 ? 107.5F : 140.0F;
        Light& light = MakeLight(type, Vector3f((float)(i % 5) - 2.0F, 0, z), 5.0F);
        light.SetSpotAngle(40.0F);
        all.push_back(DataOf(light));
        if (kind == 0)
            inView.push_back(DataOf(light));
        else if (kind == 1)
            offScreen.push_back(DataOf(light));
    }
    CullResults results;
    CullLights(results);
    const ActiveLights& active = results.activeLights;
    ASSERT_EQ(inView.size() + offScreen.size(), active.lights.size());
    // Spots, then points, within each group in light-manager order.
    auto expected = [](const std::vector<const SharedLightData*>& lights) {
        std::vector<const SharedLightData*> ordered;
        for (int type : { kLightSpot, kLightPoint })
            for (const SharedLightData* light : lights)
                if (light->m_Type == type)
                    ordered.push_back(light);
        return ordered;
    };
    std::vector<const SharedLightData*> listed;
    for (const ActiveLight& light : active.lights)
        listed.push_back(light.light);
    std::vector<const SharedLightData*> want = expected(inView);
    const std::vector<const SharedLightData*> tail = expected(offScreen);
    want.insert(want.end(), tail.begin(), tail.end());
    EXPECT_EQ(want, listed);
    EXPECT_EQ(inView.size(), active.NumOnScreenLocalLights());
    EXPECT_EQ(offScreen.size(), active.NumOffScreenLocalLights());
    for (size_t i = 0; i < active.lights.size(); ++i)
        EXPECT_EQ(all[(size_t)active.lights[i].localIndex], active.lights[i].light) << i;
}

TEST_P(LightCullingTest, PointLightScreenRect_IsItsProjectedCube)
{
    const Vector3f centre(1.5F, -0.5F, 20.0F);
    const float range = 2.0F;
    Light& light = MakeLight(kLightPoint, centre, range);
    CullResults results;
    CullLights(results);
    ASSERT_EQ(1u, results.activeLights.lights.size());
    const Rectf& rect = results.activeLights.lights[0].screenRect;

    MinMaxAABB box;
    const Matrix4x4f& worldToClip = m_Camera->GetWorldToClipMatrix();
    for (int i = 0; i < 8; ++i)
    {
        const Vector3f corner = centre + Vector3f((i & 1) ? range : -range, (i & 2) ? range : -range, (i & 4) ? range : -range);
        Vector3f projected;
        ASSERT_TRUE(worldToClip.PerspectiveMultiplyPoint3(corner, projected));
        box.Encapsulate(projected);
    }
    EXPECT_NEAR((box.m_Min.x + 1.0F) * 0.5F, rect.x, 1e-4F);
    EXPECT_NEAR((box.m_Min.y + 1.0F) * 0.5F, rect.y, 1e-4F);
    EXPECT_NEAR((box.m_Max.x - box.m_Min.x) * 0.5F, rect.width, 1e-4F);
    EXPECT_NEAR((box.m_Max.y - box.m_Min.y) * 0.5F, rect.height, 1e-4F);
    (void)light;
}

TEST_P(LightCullingTest, AreaLight_LogsUnsupportedAndIsSkipped)
{
    Light& light = MakeLight(kLightPoint, Vector3f(0, 0, 20));
    SharedLightData& data = const_cast<SharedLightData&>(light.GetLightData());
    dynamic_array<const SharedLightData*> directional, local;
    dynamic_array<Vector4f> spheres;
    dynamic_array<uint8_t> shadowed;
    // Area lights never pass the validity test; an unknown type does.
    data.m_Type = 7;
    LogCapture log;
    FindActiveLights(directional, local, spheres, shadowed, 0xFFFFFFFFu);
    data.m_Type = kLightPoint;
    EXPECT_TRUE(directional.empty());
    EXPECT_TRUE(local.empty());
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(0u, entries[0].text.find("Unsupported light type")) << entries[0].text;
    EXPECT_EQ(light.GetInstanceID(), entries[0].instanceID);
}
