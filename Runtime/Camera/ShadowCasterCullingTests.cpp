#include "Runtime/Camera/ShadowCasterCulling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <memory>
#include <cmath>
#include <random>
#include <vector>

#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/Culling/CullingLoops.h"
#include "Runtime/Camera/Culling/CullingTestSupport.h"
#include "Runtime/Camera/LightCullingTestSupport.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/Geometry/Intersection.h"

namespace
{
    // A camera at the origin looking down -z: 60 degrees, square, near 0.3, far 100.
    struct FrustumFixture
    {
        explicit FrustumFixture(bool orthographic = false)
        {
            if (orthographic)
                worldToClip.SetOrtho(-10.0F, 10.0F, -10.0F, 10.0F, 0.3F, 100.0F);
            else
                worldToClip.SetPerspective(60.0F, 1.0F, 0.3F, 100.0F);
            clipToWorld = worldToClip;
            clipToWorld.Invert_Full();
            ExtractProjectionPlanes(worldToClip, planes);
        }
        ShadowCasterCull Cull(LightType type, const Vector3f& lightVector, bool orthographic = false, float farScale = 1.0F) const
        {
            const bool noSkip[6] = {};
            ShadowCasterCull out;
            CalculateShadowCasterCull(orthographic, planes, clipToWorld, Vector3f::zero, 1.0F, farScale, type, lightVector, noSkip, out);
            return out;
        }
        Matrix4x4f worldToClip;
        Matrix4x4f clipToWorld;
        Plane planes[6];
    };

    float Distance(const Plane& plane, const Vector3f& point) { return Dot(plane.normal, point) + plane.distance; }

    void ExpectSamePlane(const Plane& expected, const Plane& actual, const char* what)
    {
        EXPECT_NEAR(expected.normal.x, actual.normal.x, 1e-5F) << what;
        EXPECT_NEAR(expected.normal.y, actual.normal.y, 1e-5F) << what;
        EXPECT_NEAR(expected.normal.z, actual.normal.z, 1e-5F) << what;
        EXPECT_NEAR(expected.distance, actual.distance, 1e-4F) << what;
    }
}

TEST(ShadowCasterCullPlanes, PointLights_KeepOrMoveOrDropTheFrustumPlanes)
{
    const FrustumFixture f;
    // Left plane at depth 10: x = -10 tan 30; its normal is not unit, so
    // offsets are in its own distance units.
    const Plane& left = f.planes[0];
    const float leftLength = Magnitude(left.normal);
    const Vector3f onLeft(-10.0F * std::tan(30.0F * (float)M_PI / 180.0F), 0.0F, -10.0F);
    struct Case
    {
        const char* what;
        Vector3f position;
        int expectedCount;
        int movedPlane;  // -1: none
    };
    const Case cases[] = {
        { "inside", Vector3f(0.0F, 0.0F, -10.0F), 6, -1 },
        { "0.005 behind the near plane", Vector3f(0.0F, 0.0F, -0.295F), 6, 4 },
        { "0.005 outside the left plane", onLeft - left.normal * (0.005F / (leftLength * leftLength)), 6, 0 },
    };
    for (const Case& c : cases)
    {
        const ShadowCasterCull cull = f.Cull(kLightPoint, c.position);
        ASSERT_EQ(c.expectedCount, cull.count) << c.what << ": no edge planes";
        for (int i = 0; i < 6; ++i)
        {
            if (i == c.movedPlane)
            {
                EXPECT_NEAR(0.0F, Distance(cull.planes[i], c.position), 1e-5F) << c.what << ": moved through the light";
                EXPECT_EQ(f.planes[i].normal, cull.planes[i].normal) << c.what;
            }
            else
                ExpectSamePlane(f.planes[i], cull.planes[i], c.what);
        }
    }
    // Further out the left plane goes, and the light's silhouette edges come in.
    const ShadowCasterCull outside = f.Cull(kLightPoint, onLeft - left.normal * (0.05F / (leftLength * leftLength)));
    EXPECT_GT(outside.count, 5);
    for (int i = 0; i < 5; ++i)
        ExpectSamePlane(f.planes[i + 1], outside.planes[i], "the planes after the dropped left plane");
}

TEST(ShadowCasterCullPlanes, DirectionalLightAlongThePerspectiveView_KeepsTheFarPlaneAndItsFourEdges)
{
    const FrustumFixture f;
    const Vector3f forward(0.0F, 0.0F, -1.0F);
    const ShadowCasterCull cull = f.Cull(kLightDirectional, forward);
    ASSERT_EQ(5, cull.count);
    ExpectSamePlane(f.planes[5], cull.planes[0], "far");
    // The far plane's corners at z = -100.
    const float h = 100.0F * std::tan(30.0F * (float)M_PI / 180.0F);
    const Vector3f inside(0.0F, 0.0F, -50.0F);
    for (int i = 1; i < 5; ++i)
    {
        const Plane& edge = cull.planes[i];
        EXPECT_NEAR(0.0F, Dot(edge.normal, forward), 1e-5F) << "edge " << i << " runs along the light";
        EXPECT_GT(Distance(edge, inside), 0.0F) << "edge " << i << " faces the view";
        int cornersOnPlane = 0;
        for (float x : { -h, h })
            for (float y : { -h, h })
                cornersOnPlane += std::fabs(Distance(edge, Vector3f(x, y, -100.0F))) < 1e-2F ? 1 : 0;
        EXPECT_EQ(2, cornersOnPlane) << "edge " << i << " passes through one far edge";
    }
}

TEST(ShadowCasterCullPlanes, OrthographicEdgesStayWhereTheFrustumPutsThem)
{
    const FrustumFixture ortho(true);
    const Vector3f slanted = Normalize(Vector3f(0.3F, -0.5F, -0.8F));
    const ShadowCasterCull plain = ortho.Cull(kLightDirectional, slanted, true, 1.0F);
    const ShadowCasterCull scaled = ortho.Cull(kLightDirectional, slanted, true, 0.25F);
    ASSERT_EQ(plain.count, scaled.count);
    for (int i = 0; i < plain.count; ++i)
        ExpectSamePlane(plain.planes[i], scaled.planes[i], "the far scale pulls no orthographic edge");

    // A perspective camera's edges follow the far scale.
    const FrustumFixture perspective;
    const ShadowCasterCull full = perspective.Cull(kLightDirectional, slanted, false, 1.0F);
    const ShadowCasterCull pulled = perspective.Cull(kLightDirectional, slanted, false, 0.25F);
    ASSERT_EQ(full.count, pulled.count);
    bool anyMoved = false;
    for (int i = 0; i < full.count; ++i)
        anyMoved |= std::fabs(full.planes[i].distance - pulled.planes[i].distance) > 1e-3F;
    EXPECT_TRUE(anyMoved);
}

TEST(ShadowCasterCullPlanes, NeverMoreThanTenAndNoDegeneratePlane)
{
    const FrustumFixture f;
    int most = 0;
    for (float x = -300.0F; x <= 300.0F; x += 37.0F)
        for (float y = -300.0F; y <= 300.0F; y += 41.0F)
            for (float z = -300.0F; z <= 300.0F; z += 43.0F)
            {
                const ShadowCasterCull cull = f.Cull(kLightPoint, Vector3f(x, y, z));
                ASSERT_LE(cull.count, 10);
                most = std::max(most, cull.count);
                for (int i = 0; i < cull.count; ++i)
                    ASSERT_TRUE(std::isfinite(cull.planes[i].distance) && std::isfinite(cull.planes[i].normal.x));
            }
    EXPECT_EQ(10, most) << "some light position fills the ten planes";

    // A point light on the line of the left-far edge: that edge gives no plane.
    Vector3f w0;
    Vector3f w1;
    f.clipToWorld.PerspectiveMultiplyPoint3(Vector3f(-1.0F, -1.0F, 1.0F), w0);
    f.clipToWorld.PerspectiveMultiplyPoint3(Vector3f(-1.0F, 1.0F, 1.0F), w1);
    Plane plane;
    EXPECT_FALSE(AddShadowCasterCullPlane(false, f.planes, f.clipToWorld, Vector3f::zero, 1.0F, 1.0F, 5, 0, 2, kLightPoint,
                                          w0 + (w1 - w0) * 3.0F, plane));
    EXPECT_FALSE(AddShadowCasterCullPlane(false, f.planes, f.clipToWorld, Vector3f::zero, 1.0F, 1.0F, 5, 0, 2, kLightDirectional,
                                          Normalize(w1 - w0), plane))
        << "an edge parallel to a directional light";
}

namespace
{
    // Boxes in the camera's one-frame renderer list of the light cull (the
    // renderer scene marks its own lists' visible renderers).
    class ShadowCasterListsTest : public LightCullingTest
    {
    protected:
        void SetUp() override
        {
            LightCullingTest::SetUp();
            // Down the y axis, so shadows fall straight down.
            m_Sun = &MakeLight(kLightDirectional, Vector3f::zero);
            Aim(*m_Sun, Vector3f(90.0F, 0.0F, 0.0F));
            m_Sun->SetShadowType(kShadowHard);
        }
        void TearDown() override
        {
            m_Results.reset();
            LightCullingTest::TearDown();
        }
        void AddBox(const Vector3f& center, float halfSize = 0.5F)
        {
            m_Boxes.emplace_back(new BoxRenderer(halfSize));
            m_Boxes.back()->m_Matrix.SetTranslate(center);
        }
        // The casters the sun keeps, as indices of the added boxes.
        void Cull(bool excludeLightmapped = false)
        {
            m_Nodes.assign(m_Boxes.size(), SceneNode());
            m_Bounds.resize(m_Boxes.size());
            for (size_t i = 0; i < m_Boxes.size(); ++i)
            {
                m_Boxes[i]->UpdateTransformInfo();
                m_Nodes[i].renderer = m_Boxes[i].get();
                m_Bounds[i] = m_Boxes[i]->m_TransformInfo.worldAABB;
            }
            m_Results.reset(new CullResults());
            SceneCullingParameters& p = m_Results->sceneCullParameters;
            p.renderers[kCameraIntermediate].nodes = m_Nodes.data();
            p.renderers[kCameraIntermediate].bounds = m_Bounds.data();
            p.renderers[kCameraIntermediate].rendererCount = (int)m_Nodes.size();
            p.excludeLightmappedShadowCasters = excludeLightmapped;
            p.filterCallback = &CountBlocks;
            p.filterCallbackUserData = &m_Blocks;
            m_Blocks.starts.clear();
            CullLights(*m_Results);
            for (ShadowedLight& light : m_Results->shadowedLights)
                SyncFence(light.casterCullingFence);
        }
        std::vector<int> Casters() const
        {
            if (m_Results->shadowedLights.empty())
                return {};
            const IndexList& list = m_Results->shadowedLights[0].casterOutput.visible[kCameraIntermediate];
            return std::vector<int>(list.indices, list.indices + list.size);
        }
        // The camera's own list culling calls the filter too: blocks are told
        // apart by the list they write into.
        struct Blocks
        {
            std::mutex mutex;
            std::vector<const int*> starts;
        };
        static void CountBlocks(const SceneNode*, const AABB*, IndexList& list, void* userData)
        {
            Blocks& blocks = *static_cast<Blocks*>(userData);
            std::lock_guard<std::mutex> lock(blocks.mutex);
            blocks.starts.push_back(list.indices);
        }
        int CasterBlocks() const
        {
            const IndexList& list = m_Results->shadowedLights[0].casterOutput.visible[kCameraIntermediate];
            int count = 0;
            for (const int* start : m_Blocks.starts)
                count += start >= list.indices && start < list.indices + list.reservedSize ? 1 : 0;
            return count;
        }

        Light* m_Sun = nullptr;
        std::vector<std::unique_ptr<BoxRenderer>> m_Boxes;
        std::vector<SceneNode> m_Nodes;
        std::vector<AABB> m_Bounds;
        std::unique_ptr<CullResults> m_Results;
        Blocks m_Blocks;
    };
}

INSTANTIATE_TEST_SUITE_P(Workers, ShadowCasterListsTest, ::testing::Values(0, 1, 7));

// The camera looks along +z; the sun shines down -y.
TEST_P(ShadowCasterListsTest, CasterAboveTheViewIsKept_OthersAreCulled)
{
    AddBox(Vector3f(0.0F, 30.0F, 20.0F));   // above the view: its shadow falls into it
    AddBox(Vector3f(0.0F, -40.0F, 20.0F));  // below the view: its shadow falls away
    AddBox(Vector3f(2.0F, 0.0F, 10.0F));    // in view, casting off
    m_Boxes[2]->SetShadowCastingMode(kShadowCastingOff);
    AddBox(Vector3f(-2.0F, 0.0F, 10.0F));  // in view, lightmapped
    m_Boxes[3]->m_LightmapIndices.staticIndex = 3;
    Cull();
    ASSERT_EQ(1u, m_Results->shadowedLights.size());
    EXPECT_EQ((std::vector<int>{ 0, 3 }), Casters());
    EXPECT_GT(m_Results->shadowedLights[0].cullingParameters.cullingPlaneCount, 0);

    // Baked into the lightmaps and still realtime for the rest: the
    // lightmapped caster casts no realtime shadow.
    m_Sun->SetLightmapping(kLightmappingRealtimeOnly);
    m_Sun->SetActuallyLightmapped(true);
    Cull(true);
    ASSERT_EQ(1u, m_Results->shadowedLights.size());
    EXPECT_EQ((std::vector<int>{ 0 }), Casters());
    Cull(false);
    EXPECT_EQ((std::vector<int>{ 0, 3 }), Casters()) << "without lightmaps in use the flag stays off";
}

TEST_P(ShadowCasterListsTest, ManyRenderers_SplitIntoBlocksAndMatchABruteForceCull)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-80.0F, 80.0F);
    for (int i = 0; i < 5000; ++i)
        AddBox(Vector3f(coordinate(random), coordinate(random), coordinate(random)), 0.5F + (float)(i % 5));
    Cull();
    ASSERT_EQ(1u, m_Results->shadowedLights.size());
    EXPECT_EQ(GetParam() == 0 ? 1 : 2, CasterBlocks());
    const ShadowedLight& sun = m_Results->shadowedLights[0];
    DirectionalCullContext context;
    context.shadowCullData = m_Results->shadowCullData;
    std::vector<int> expected;
    for (int i = 0; i < (int)m_Boxes.size(); ++i)
        if (IntersectAABBPlaneBounds(m_Bounds[i], sun.cullingParameters.cullingPlanes, sun.cullingParameters.cullingPlaneCount) &&
            IsNodeVisible(m_Nodes[i], m_Bounds[i], sun.cullingParameters) && CullCastersCommon(context, m_Nodes[i], m_Bounds[i]))
            expected.push_back(i);
    EXPECT_GT(expected.size(), 100u);
    EXPECT_LT(expected.size(), 4900u);
    EXPECT_EQ(expected, Casters());
}

TEST_P(ShadowCasterListsTest, ShadowedPointAndSpotLights_CullByTheirRange)
{
    m_Sun->SetShadowType(kShadowNone);
    Light& point = MakeLight(kLightPoint, Vector3f(0.0F, 0.0F, 20.0F), 5.0F);
    point.SetShadowType(kShadowHard);
    AddBox(Vector3f(0.0F, 3.0F, 20.0F));   // within range
    AddBox(Vector3f(0.0F, 9.0F, 20.0F));   // beyond range
    Cull();
    ASSERT_EQ(1u, m_Results->shadowedLights.size());
    EXPECT_EQ((std::vector<int>{ 0 }), Casters());

    point.SetType(kLightSpot);
    point.SetSpotAngle(60.0F);
    Aim(point, Vector3f(-90.0F, 0.0F, 0.0F));  // facing up
    Cull();
    ASSERT_EQ(1u, m_Results->shadowedLights.size());
    EXPECT_EQ((std::vector<int>{ 0 }), Casters());
    Aim(point, Vector3f(90.0F, 0.0F, 0.0F));  // facing down, away from both
    Cull();
    EXPECT_TRUE(Casters().empty());
}

TEST_P(ShadowCasterListsTest, Cascades_CloseFitOneCascadeLeavesMasks_StableFitFourGivesTheFirstSlice)
{
    SetShadowProjection(0);
    ShadowCullData data;
    SetupShadowCullData(*m_Camera, m_Camera->GetPosition(), ShaderReplaceData(), nullptr, data);
    const AABB box(Vector3f(0.0F, 0.0F, 2.0F), Vector3f(0.2F, 0.2F, 0.2F));
    std::vector<ShadowCasterData> casters(1);
    casters[0].worldAABB = &box;
    casters[0].visibleCascades = 0xABu;
    ShadowCascadeInfo cascades[4];
    cascades[0].enabled = true;
    const Matrix4x4f& sunMatrix = m_Sun->GetLightData().m_LocalToWorld;
    CullDirectionalCascades(casters, cascades, 1, sunMatrix, sunMatrix.GetAxisZ(), data);
    EXPECT_EQ(0xABu, casters[0].visibleCascades);

    SetShadowProjection(1);
    SetupShadowCullData(*m_Camera, m_Camera->GetPosition(), ShaderReplaceData(), nullptr, data);
    const float splits[5] = { 0.3F, 3.6F, 10.2F, 23.4F, 50.0F };
    const float tanHalf = std::tan(30.0F * (float)M_PI / 180.0F);
    for (int k = 0; k < 4; ++k)
    {
        ShadowCascadeInfo& c = cascades[k];
        c.enabled = true;
        c.splitNear = splits[k];
        c.splitFar = splits[k + 1];
        const float middle = 0.5F * (c.splitNear + c.splitFar);
        const float halfHeight = c.splitFar * tanHalf;
        c.sphereCenter = Vector3f(0.0F, 0.0F, middle);
        c.sphereRadius = Magnitude(Vector3f(halfHeight * 4.0F / 3.0F, halfHeight, c.splitFar - middle));
    }
    CullDirectionalCascades(casters, cascades, 4, sunMatrix, sunMatrix.GetAxisZ(), data);
    EXPECT_EQ(1u, casters[0].visibleCascades);
}
