#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/Culling/CullingLoops.h"
#include "Runtime/Camera/Culling/CullingTestSupport.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"

namespace
{
    const float kTanHalf15 = 0.26794919F;  // tan(15 degrees)

    std::vector<int> CullingLoopsIndices(const IndexList& list) { return std::vector<int>(list.indices, list.indices + list.size); }

    // A camera at the origin looking down -z: six perspective planes
    // (far 100), layers all in the mask, LOD group 1 showing level 1.
    struct CullFixture
    {
        CullFixture()
        {
            SetPerspectiveCullingPlanes(parameters, 60.0F, 1.0F, 0.3F, 100.0F);
            parameters.cullingMask = 0xFFFFFFFFu;
            lodData.masks = lodMasks;
            lodData.fades = lodFades;
            lodData.count = 2;
            parameters.lodDataArrays = &lodData;
        }
        SceneCullingParameters parameters;
        uint16_t lodMasks[2] = { 0, 0x2 };
        float lodFades[2] = {};
        LODDataArray lodData;
        CountingRenderer renderer;
    };
}

TEST(CullingLoops, NodeTests_FollowLayerRendererRemovalLODAndDistanceRules)
{
    enum { kFastFails = 0, kSlowFails = 1, kVisible = 2 };
    struct Case
    {
        const char* what;
        int layer;
        bool hasRenderer;
        uint8_t pendingRemoval;
        uint32_t lodMask;
        uint16_t lodGroup;
        uint32_t cullingMask;
        int layerCull;
        float distance;  // the node layer's far cull distance
        Vector3f center;
        int result;
    };
    const Vector3f ahead(0.0F, 0.0F, -5.0F);
    const Case cases[] = {
        { "layer 31 against bit 31", 31, true, 0, 0, 0, 1u << 31, kLayerCullNone, 0.0F, ahead, kVisible },
        { "layer 31 without bit 31", 31, true, 0, 0, 0, ~(1u << 31), kLayerCullNone, 0.0F, ahead, kFastFails },
        { "layer 30 with only bit 31", 30, true, 0, 0, 0, 1u << 31, kLayerCullNone, 0.0F, ahead, kFastFails },
        { "no renderer", 0, false, 0, 0, 0, ~0u, kLayerCullNone, 0.0F, ahead, kFastFails },
        { "removal pending", 0, true, 1, 0, 0, ~0u, kLayerCullNone, 0.0F, ahead, kFastFails },
        { "LOD mask 0 ignores the LOD data", 0, true, 0, 0, 1, ~0u, kLayerCullNone, 0.0F, ahead, kVisible },
        { "LOD level shown", 0, true, 0, 0x2, 1, ~0u, kLayerCullNone, 0.0F, ahead, kVisible },
        { "LOD level hidden", 0, true, 0, 0x1, 1, ~0u, kLayerCullNone, 0.0F, ahead, kFastFails },
        { "spherical, distance 0 never culls", 3, true, 0, 0, 0, ~0u, kLayerCullSpherical, 0.0F, Vector3f(0, 0, -5000), kVisible },
        { "spherical, centre exactly at the distance", 3, true, 0, 0, 0, ~0u, kLayerCullSpherical, 5.0F, Vector3f(3, 4, 0), kVisible },
        { "spherical, just beyond", 3, true, 0, 0, 0, ~0u, kLayerCullSpherical, 5.0F, Vector3f(3, 4.01F, 0), kSlowFails },
        { "planar, inside the distance", 4, true, 0, 0, 0, ~0u, kLayerCullPlanar, 10.0F, Vector3f(0, 0, -9.5F), kVisible },
        { "planar, box across the distance", 4, true, 0, 0, 0, ~0u, kLayerCullPlanar, 10.0F, Vector3f(0, 0, -10.4F), kVisible },
        { "planar, beyond", 4, true, 0, 0, 0, ~0u, kLayerCullPlanar, 10.0F, Vector3f(0, 0, -12.0F), kSlowFails },
        { "no layer culling", 4, true, 0, 0, 0, ~0u, kLayerCullNone, 10.0F, Vector3f(0, 0, -5000), kVisible },
    };
    for (const Case& c : cases)
    {
        CullFixture f;
        f.parameters.cullingMask = c.cullingMask;
        f.parameters.layerCull = c.layerCull;
        f.parameters.layerFarCullDistances[c.layer] = c.distance;
        SceneNode node;
        node.layer = c.layer;
        node.renderer = c.hasRenderer ? &f.renderer : nullptr;
        node.pendingRemoval = c.pendingRemoval;
        node.lodIndexMask = c.lodMask;
        node.lodGroup = c.lodGroup;
        const AABB box(c.center, Vector3f(0.5F, 0.5F, 0.5F));
        EXPECT_EQ(c.result != kFastFails, IsNodeVisibleFast(node, f.parameters)) << c.what;
        EXPECT_EQ(c.result == kVisible, IsNodeVisible(node, box, f.parameters)) << c.what;

        // The list loops agree with the node tests.
        int storage[1] = { -1 };
        IndexList list{ storage, 0, 1 };
        ProcessIndexListIsNodeVisibleStep1(f.parameters, &node, 0, 1, list);
        ProcessIndexListIsNodeVisibleStep2(f.parameters, &node, &box, list);
        EXPECT_EQ(c.result == kVisible ? 1 : 0, list.size) << c.what;
        list.size = 1;
        storage[0] = 0;
        ProcessIndexListIsNodeVisibleInOut(f.parameters, &node, &box, list);
        EXPECT_EQ(c.result == kVisible ? 1 : 0, list.size) << c.what;
    }
}

TEST(CullingLoops, ListLoops_KeepTheOrderOfTheSurvivorsAndAnEmptyRangeGivesSizeZero)
{
    CullFixture f;
    f.parameters.layerCull = kLayerCullSpherical;
    f.parameters.layerFarCullDistances[2] = 20.0F;
    // 0 visible, 1 wrong layer, 2 too far (layer 2), 3 behind the camera, 4 visible, 5 removal pending, 6 visible.
    std::vector<SceneNode> nodes(7);
    std::vector<AABB> bounds(7, AABB(Vector3f(0, 0, -10), Vector3f(1, 1, 1)));
    for (SceneNode& node : nodes)
        node.renderer = &f.renderer;
    f.parameters.cullingMask = ~(1u << 5);
    nodes[1].layer = 5;
    nodes[2].layer = 2;
    bounds[2] = AABB(Vector3f(0, 0, -40), Vector3f(1, 1, 1));
    bounds[3] = AABB(Vector3f(0, 0, 10), Vector3f(1, 1, 1));
    nodes[5].pendingRemoval = 1;
    bounds[6] = AABB(Vector3f(2, 0, -30), Vector3f(1, 1, 1));

    std::vector<int> storage(7, -1);
    IndexList list{ storage.data(), 0, 7 };
    ProcessIndexListIsNodeVisibleStep1(f.parameters, nodes.data(), 0, 7, list);
    EXPECT_EQ((std::vector<int>{ 0, 2, 3, 4, 6 }), CullingLoopsIndices(list));
    ProcessIndexListIsNodeVisibleStep2(f.parameters, nodes.data(), bounds.data(), list);
    EXPECT_EQ((std::vector<int>{ 0, 3, 4, 6 }), CullingLoopsIndices(list));
    CullObjectsWithoutUmbra(f.parameters, bounds.data(), list);
    EXPECT_EQ((std::vector<int>{ 0, 4, 6 }), CullingLoopsIndices(list));

    // A sub-range writes from the list's start.
    ProcessIndexListIsNodeVisibleStep1(f.parameters, nodes.data(), 4, 7, list);
    EXPECT_EQ((std::vector<int>{ 4, 6 }), CullingLoopsIndices(list));
    ProcessIndexListIsNodeVisibleStep1(f.parameters, nodes.data(), 3, 3, list);
    EXPECT_EQ(0, list.size);
    CullShadowCastersWithoutUmbra(list, f.parameters, bounds.data(), 2, 7);
    EXPECT_EQ((std::vector<int>{ 2, 4, 5, 6 }), CullingLoopsIndices(list));  // planes only: 3 is behind
    ProcessIndexListIsNodeVisibleInOut(f.parameters, nodes.data(), bounds.data(), list);
    EXPECT_EQ((std::vector<int>{ 4, 6 }), CullingLoopsIndices(list));
    CullShadowCastersWithoutUmbra(list, f.parameters, bounds.data(), 0, 0);
    EXPECT_EQ(0, list.size);
    CullObjectsWithoutUmbra(f.parameters, bounds.data(), list);
    EXPECT_EQ(0, list.size);
}

TEST(CullingLoops, BoundingSpheres_SetTheBitWhenVisibleAndClearItOnlyWhenAsked)
{
    CullFixture f;
    const Vector4f spheres[4] = { Vector4f(0, 0, -10, 1), Vector4f(0, 0, 10, 1), Vector4f(0, 0, 0.5F, 0.4F), Vector4f(50, 0, -10, 1) };
    uint8_t states[4] = { 0x01, 0x82, 0x83, 0x84 };
    CullBoundingSpheresWithoutUmbra(f.parameters, spheres, 0, 4, states, 0x80, false);
    EXPECT_EQ(0x81, states[0]);
    EXPECT_EQ(0x82, states[1]);
    EXPECT_EQ(0x83, states[2]);
    EXPECT_EQ(0x84, states[3]);
    CullBoundingSpheresWithoutUmbra(f.parameters, spheres, 1, 3, states, 0x80, true);
    EXPECT_EQ(0x81, states[0]);  // outside the range
    EXPECT_EQ(0x02, states[1]);
    EXPECT_EQ(0x03, states[2]);
    EXPECT_EQ(0x84, states[3]);
}

namespace
{
    struct CasterFixture : CullFixture
    {
        CasterFixture()
        {
            context.shadowCullData = &data;
            data.cameraCullPlanes[5].normal = Vector3f(0.0F, 0.0F, 1.0F);
        }
        ShadowCullData data;
        DirectionalCullContext context;
    };
}

TEST(CullingLoops, ShadowCasters_FollowModeBakingLayerAndShadowDistance)
{
    struct Case
    {
        const char* what;
        ShadowCastingMode mode;
        uint16_t lightmap;
        bool excludeLightmapped;
        uint32_t casterMask;
        bool spherical;
        float distance;
        float bias;
        Vector3f center;
        bool casts;
    };
    const Vector3f near(0, 0, -5);
    const Case cases[] = {
        { "casting off", kShadowCastingOff, 0xFFFF, false, ~0u, false, 0, 0, near, false },
        { "shadows only", kShadowCastingShadowsOnly, 0xFFFF, false, ~0u, false, 0, 0, near, true },
        { "baked, excluded", kShadowCastingOn, 3, true, ~0u, false, 0, 0, near, false },
        { "baked, not excluded", kShadowCastingOn, 3, false, ~0u, false, 0, 0, near, true },
        { "not baked, excluded set", kShadowCastingOn, 0xFFFF, true, ~0u, false, 0, 0, near, true },
        { "layer outside the caster mask", kShadowCastingOn, 0xFFFF, false, ~(1u << 7), false, 0, 0, near, false },
        { "distance 0 never culls", kShadowCastingOn, 0xFFFF, false, ~0u, true, 0, 0, Vector3f(0, 0, -9000), true },
        { "spherical, at the distance", kShadowCastingOn, 0xFFFF, false, ~0u, true, 5, 0, Vector3f(0, 3, -4), true },
        { "spherical, beyond", kShadowCastingOn, 0xFFFF, false, ~0u, true, 5, 0, Vector3f(0, 3, -4.1F), false },
        { "planar, beyond the distance", kShadowCastingOn, 0xFFFF, false, ~0u, false, 10, 0, Vector3f(0, 0, -12), false },
        { "planar, the bias reaches it", kShadowCastingOn, 0xFFFF, false, ~0u, false, 10, 2, Vector3f(0, 0, -12), true },
    };
    for (const Case& c : cases)
    {
        CasterFixture f;
        f.renderer.SetShadowCastingMode(c.mode);
        f.renderer.m_LightmapIndices.staticIndex = c.lightmap;
        f.context.excludeLightmapped = c.excludeLightmapped;
        f.context.casterLayerMask = c.casterMask;
        f.data.layerCullSpherical = c.spherical;
        f.data.layerCullDistances[7] = c.distance;
        f.data.baseFarDistance = c.bias;
        SceneNode node;
        node.layer = 7;
        node.renderer = &f.renderer;
        const AABB box(c.center, Vector3f(0.5F, 0.5F, 0.5F));
        EXPECT_EQ(c.casts, CullCastersCommon(f.context, node, box)) << c.what;
        int storage[1] = { 0 };
        IndexList list{ storage, 1, 1 };
        CullDirectionalShadows(list, &node, &box, f.context);
        EXPECT_EQ(c.casts ? 1 : 0, list.size) << c.what;
    }
}

TEST(CullingLoops, PointShadows_KeepCastersInsideTheLightSphere)
{
    CasterFixture f;
    PointCullContext context;
    static_cast<ShadowCullContext&>(context) = f.context;
    context.lightSphere = Sphere(Vector3f(10, 0, 0), 3);
    SceneNode nodes[2];
    nodes[0].renderer = nodes[1].renderer = &f.renderer;
    const AABB bounds[2] = { AABB(Vector3f(13.4F, 0, 0), Vector3f(0.5F, 0.5F, 0.5F)), AABB(Vector3f(14, 0, 0), Vector3f(0.5F, 0.5F, 0.5F)) };
    int storage[2] = { 0, 1 };
    IndexList list{ storage, 2, 2 };
    CullPointShadows(list, nodes, bounds, context);
    EXPECT_EQ((std::vector<int>{ 0 }), CullingLoopsIndices(list));
}

TEST(CullingLoops, SpotShadows_RejectALongThinCasterBesideTheConeWhoseWorldBoxTouchesIt)
{
    // A 30-degree spot light at the origin looking down -z.
    CasterFixture f;
    SpotCullContext context;
    static_cast<ShadowCullContext&>(context) = f.context;
    context.lightViewMatrix = Matrix4x4f();
    context.lightProjectionMatrix.SetPerspective(30.0F, 1.0F, 0.1F, 20.0F);
    ExtractProjectionPlanes(context.lightProjectionMatrix * context.lightViewMatrix, context.spotLightFrustum);

    // Rods parallel to the cone's right side, running from depth 1 to 15;
    // the first lies 0.6 outside it, the second crosses into it.
    const float offsets[2] = { 0.6F, -0.3F };
    CountingRenderer rods[2];
    SceneNode nodes[2];
    AABB bounds[2];
    const float angle = std::atan(kTanHalf15);
    for (int i = 0; i < 2; ++i)
    {
        Matrix4x4f& m = rods[i].m_Matrix;
        // Local -z along (tan 15, 0, -1): a rotation of -15 degrees about y.
        m.Get(0, 0) = std::cos(angle);
        m.Get(2, 0) = std::sin(angle);
        m.Get(0, 2) = -std::sin(angle);
        m.Get(2, 2) = std::cos(angle);
        m.Get(0, 3) = offsets[i] + kTanHalf15 * 8.0F;
        m.Get(2, 3) = -8.0F;
        const float halfLength = 7.0F * std::sqrt(1.0F + kTanHalf15 * kTanHalf15);
        rods[i].m_Local = AABB(Vector3f(0, 0, 0), Vector3f(0.05F, 0.05F, halfLength));
        bounds[i] = rods[i].GetTransformInfo().worldAABB;
        nodes[i].renderer = &rods[i];
        EXPECT_TRUE(IntersectAABBFrustumFull(bounds[i], context.spotLightFrustum)) << i;
    }
    int storage[2] = { 0, 1 };
    IndexList list{ storage, 2, 2 };
    CullSpotShadows(list, nodes, bounds, context);
    EXPECT_EQ((std::vector<int>{ 1 }), CullingLoopsIndices(list));
}
