#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/Graphics/LOD/LODGroup.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"

namespace
{
    typedef LODGroupManager::LODSelectionData Selection;

    uint32_t Bits(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        return bits;
    }

    // Levels ending at 2, 4 and 8 (no fades), drawn up to 100.
    Selection ThreeLevels()
    {
        Selection s;
        s.levelCount = 3;
        s.levelEnd[0] = 2.0F;
        s.levelEnd[1] = 4.0F;
        s.levelEnd[2] = 8.0F;
        s.maxDistance = 100.0F;
        return s;
    }

    CullingParameters Perspective(float fieldOfView, const Vector3f& position)
    {
        CullingParameters p;
        p.lodFieldOfView = fieldOfView;
        p.lodPosition = position;
        return p;
    }

    CullingParameters Orthographic(float size)
    {
        CullingParameters p;
        p.isOrthographic = true;
        p.orthoSize = size;
        return p;
    }

    const Camera* FakeCamera(int& key) { return reinterpret_cast<const Camera*>(&key); }

    class LODGroupManagerTest : public ::testing::Test
    {
    protected:
        ScopedManualTimeSource clock;
        LODGroupManager manager{ kMemRenderer };
        int cameraKey = 0;
        const Camera* camera = FakeCamera(cameraKey);
    };
}

TEST_F(LODGroupManagerTest, WithoutGroups_OnlyTheEmptyEntryExists)
{
    clock->AdvanceSeconds(1.0);
    const LODDataArray lod = manager.CalculateLODDataArray(Perspective(60.0F, Vector3f(0, 0, 0)), camera, 0.02F);
    ASSERT_EQ(1, lod.count);
    EXPECT_EQ(0, lod.masks[0]);
    EXPECT_EQ(0.0F, lod.fades[0]);
    EXPECT_EQ(0.0F, LODGroupManager::CalculateLODFade(0, 0, lod.masks, lod.fades)) << "not LOD-controlled";
}

TEST_F(LODGroupManagerTest, Selection_FollowsDistanceBiasAndMaximumLevel)
{
    struct Case
    {
        const char* what;
        bool orthographic;
        float sizeOrFieldOfView;
        float distance;
        float bias;
        int maximumLevel;
        uint16_t mask;
    };
    // A 90-degree camera has size term 1: the value is twice the distance over the bias.
    const Case cases[] = {
        { "near", false, 90.0F, 0.5F, 1.0F, 0, 0x1 },
        { "second level", false, 90.0F, 1.5F, 1.0F, 0, 0x2 },
        { "bias 2, twice as far: still the second level", false, 90.0F, 3.0F, 2.0F, 0, 0x2 },
        { "bias 2 keeps the first level at 1.5", false, 90.0F, 1.5F, 2.0F, 0, 0x1 },
        { "third level", false, 90.0F, 3.5F, 1.0F, 0, 0x4 },
        { "past the last level", false, 90.0F, 4.5F, 1.0F, 0, 0x0 },
        { "maximum level 1 starts the walk at bit 2", false, 90.0F, 0.5F, 1.0F, 1, 0x2 },
        { "maximum level at the level count", false, 90.0F, 0.5F, 1.0F, 3, 0x0 },
        { "orthographic: the size alone", true, 1.5F, 1000.0F, 1.0F, 0, 0x2 },
    };
    const uint16_t group = manager.AddLODGroup(ThreeLevels());
    ASSERT_EQ(1, group);
    for (const Case& c : cases)
    {
        manager.SetLODBias(c.bias);
        manager.SetMaximumLODLevel(c.maximumLevel);
        clock->AdvanceSeconds(0.01);
        const CullingParameters p = c.orthographic ? Orthographic(c.sizeOrFieldOfView) : Perspective(c.sizeOrFieldOfView, Vector3f(0, 0, c.distance));
        const LODDataArray lod = manager.CalculateLODDataArray(p, camera, 0.0F);
        ASSERT_EQ(2, lod.count);
        EXPECT_EQ(c.mask, lod.masks[group]) << c.what;
        EXPECT_EQ(0, lod.masks[0]) << c.what;
    }
}

TEST_F(LODGroupManagerTest, BiasNotAbove0_PutsEveryGroupPastItsLastLevelAtAnyDistance)
{
    // An animated last level tells "past the group" (its fade-out bit 8) from a
    // cull by the walk (0).
    Selection s = ThreeLevels();
    s.fadeSettings[2] = kLODFadeAnimated;
    const uint16_t group = manager.AddLODGroup(s);
    struct Case
    {
        const char* what;
        float bias;
        CullingParameters parameters;
    };
    const Case cases[] = {
        { "bias 0 at the camera", 0.0F, Perspective(90.0F, Vector3f(0, 0, 0)) },
        { "bias 0 far away", 0.0F, Perspective(90.0F, Vector3f(0, 0, 50.0F)) },
        { "bias 0, orthographic", 0.0F, Orthographic(1.0F) },
        { "negative bias near", -1.0F, Perspective(90.0F, Vector3f(0, 0, 0.5F)) },
        { "negative bias, orthographic", -1.0F, Orthographic(1.5F) },
    };
    for (const Case& c : cases)
    {
        manager.SetLODBias(c.bias);
        manager.DestroyCameraLODData(camera);
        clock->AdvanceSeconds(0.01);
        const LODDataArray lod = manager.CalculateLODDataArray(c.parameters, camera, 0.02F);
        EXPECT_EQ(0x8, lod.masks[group]) << c.what;
        EXPECT_EQ(0.0F, lod.fades[group]) << c.what;
    }
}

TEST(LODGroupManagerMask, FadeSettings_GiveCrossFadesAndWholeLevelFades)
{
    Selection s = ThreeLevels();
    s.fadeSettings[0] = Bits(0.5F);
    s.fadeSettings[1] = kLODFadeWholeLevel;
    uint16_t mask = 0;
    float fade = 0.0F;

    LODGroupManager::CalculateLODMask(s, 1.75F, 0, 1, 0.0F, mask, fade);
    EXPECT_EQ(0x3, mask) << "within the width of the level's end: both levels";
    EXPECT_FLOAT_EQ(0.5F, fade);
    LODGroupManager::CalculateLODMask(s, 1.0F, 0, 1, 0.0F, mask, fade);
    EXPECT_EQ(0x1, mask);
    EXPECT_EQ(0.0F, fade);

    LODGroupManager::CalculateLODMask(s, 3.0F, 0, 1, 0.0F, mask, fade);
    EXPECT_EQ(0x2, mask);
    EXPECT_FLOAT_EQ(0.5F, fade) << "halfway through the level";
    const uint16_t masks[] = { 0, mask };
    const float fades[] = { 0.0F, fade };
    EXPECT_FLOAT_EQ(-0.5F, LODGroupManager::CalculateLODFade(1, 0x2, masks, fades)) << "passed negative";

    s.forceLODMask = 0x104;
    LODGroupManager::CalculateLODMask(s, 1.0F, 0, 1, 0.0F, mask, fade);
    EXPECT_EQ(0x4, mask) << "a forced mask's low byte";
}

TEST(LODGroupManagerFade, RendererFade_DependsOnItsLevelsInTheGroupState)
{
    struct Case
    {
        uint16_t groupMask;
        float groupFade;
        uint32_t rendererMask;
        float result;
    };
    const Case cases[] = {
        { 0x3, 0.3F, 0x2, 0.7F },        // the farther level
        { 0x3, 0.3F, 0x1, 0.3F },        // the nearer level
        { 0x3, 0.5F, 0x2, 0.4999F },
        { 0x3, 1.0F, 0x2, 0.0001F },
        { 0x3, 0.0F, 0x1, 0.0001F },
        { 0x3, 0.0F, 0x2, 0.9999F },
        { 0x3, 0.7F, 0x1, 0.7F },
        { 0x3, 0.3F, 0x3, 0.0F },        // in both levels: no fade
        { 0x7, 0.3F, 0x1, 0.0F },        // three bits
        { 0x2, 0.25F, 0x2, -0.25F },     // one level: never positive
        { 0x2, -0.4F, 0x2, -0.4F },
        { 0x3, 0.3F, 0x0, 0.0F },        // not LOD-controlled
        { 0x180, 0.3F, 0x80, 0.3F },     // an eight-level group fading out
    };
    for (const Case& c : cases)
    {
        const uint16_t masks[] = { 0, c.groupMask };
        const float fades[] = { 0.0F, c.groupFade };
        EXPECT_FLOAT_EQ(c.result, LODGroupManager::CalculateLODFade(1, c.rendererMask, masks, fades))
            << "mask " << c.groupMask << " fade " << c.groupFade << " renderer " << c.rendererMask;
    }
}

TEST(LODGroupManagerMask, AnimatedCrossFades_StepThroughBothLevels)
{
    struct Step
    {
        float value;
        uint16_t mask;
        float fade;
    };
    struct Case
    {
        const char* what;
        uint32_t mark;
        uint16_t startMask;
        std::vector<Step> steps;
    };
    // Two levels ending at 2 and 4; a step of 0.4 per update.
    const Case cases[] = {
        { "back to the first level", kLODFadeAnimated, 0x2,
          { { 1.0F, 0x3, 0.0F }, { 1.0F, 0x3, 0.4F }, { 1.0F, 0x3, 0.8F }, { 1.0F, 0x1, 0.0F } } },
        { "on to the second level pops with the one-way mark", kLODFadeAnimated, 0x1,
          { { 3.0F, 0x2, 0.0F } } },
        { "on to the second level", kLODFadeAnimatedBothWays, 0x1,
          { { 3.0F, 0x3, 1.0F }, { 3.0F, 0x3, 0.6F }, { 3.0F, 0x3, 0.2F }, { 3.0F, 0x2, 0.0F } } },
        { "out past the last level", kLODFadeAnimated, 0x2,
          { { 5.0F, 0x6, 1.0F }, { 5.0F, 0x6, 0.6F }, { 5.0F, 0x6, 0.2F }, { 5.0F, 0x4, 0.0F }, { 5.0F, 0x4, 0.0F } } },
    };
    for (const Case& c : cases)
    {
        Selection s;
        s.levelCount = 2;
        s.levelEnd[0] = 2.0F;
        s.levelEnd[1] = 4.0F;
        s.maxDistance = 4.0F;
        s.fadeSettings[0] = c.mark;
        s.fadeSettings[1] = c.mark;
        uint16_t mask = c.startMask;
        float fade = 0.0F;
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            LODGroupManager::CalculateLODMask(s, c.steps[i].value, 0, 1, 0.4F, mask, fade);
            EXPECT_EQ(c.steps[i].mask, mask) << c.what << ", step " << i;
            EXPECT_NEAR(c.steps[i].fade, fade, 1e-5F) << c.what << ", step " << i;
        }
    }
}

TEST(LODGroupManagerMask, EightLevels_FadeOutUsesTheBitPastTheLastLevel)
{
    Selection s;
    s.levelCount = 8;
    for (int i = 0; i < 8; ++i)
    {
        s.levelEnd[i] = (float)(i + 1);
        s.fadeSettings[i] = kLODFadeAnimated;
    }
    s.maxDistance = 8.0F;
    uint16_t mask = 0x80;
    float fade = 0.0F;
    LODGroupManager::CalculateLODMask(s, 9.0F, 0, 1, 0.5F, mask, fade);
    EXPECT_EQ(0x180, mask) << "the last level stays drawn while it fades out";
    EXPECT_EQ(1.0F, fade);
    LODGroupManager::CalculateLODMask(s, 9.0F, 0, 1, 0.5F, mask, fade);
    LODGroupManager::CalculateLODMask(s, 9.0F, 0, 1, 0.5F, mask, fade);
    EXPECT_EQ(0x100, mask);
}

TEST_F(LODGroupManagerTest, CameraData_IsReusedWithinAMillisecondAndDroppedWhenIdle)
{
    Selection s;
    s.levelCount = 2;
    s.levelEnd[0] = 2.0F;
    s.levelEnd[1] = 4.0F;
    s.maxDistance = 100.0F;
    s.fadeSettings[0] = kLODFadeAnimatedBothWays;
    s.fadeSettings[1] = kLODFadeAnimatedBothWays;
    const uint16_t group = manager.AddLODGroup(s);
    const CullingParameters nearView = Perspective(90.0F, Vector3f(0, 0, 0.5F));  // value 1: level 0
    const CullingParameters farView = Perspective(90.0F, Vector3f(0, 0, 1.5F));   // value 3: level 1

    clock->AdvanceSeconds(1.0);
    LODDataArray lod = manager.CalculateLODDataArray(nearView, camera, 0.1F);
    EXPECT_EQ(0x1, lod.masks[group]);
    clock->AdvanceSeconds(0.01);
    lod = manager.CalculateLODDataArray(farView, camera, 0.1F);
    EXPECT_EQ(0x3, lod.masks[group]);
    EXPECT_FLOAT_EQ(1.0F, lod.fades[group]);
    clock->AdvanceSeconds(0.0005);
    lod = manager.CalculateLODDataArray(farView, camera, 0.1F);
    EXPECT_FLOAT_EQ(1.0F, lod.fades[group]) << "a second cull within a millisecond does not step the fade";
    clock->AdvanceSeconds(0.01);
    lod = manager.CalculateLODDataArray(farView, camera, 0.1F);
    EXPECT_FLOAT_EQ(0.8F, lod.fades[group]);

    int otherKey = 0;
    manager.CalculateLODDataArray(nearView, FakeCamera(otherKey), 0.1F);
    EXPECT_EQ(2, manager.GetCameraDataCount());
    clock->AdvanceSeconds(0.4);
    manager.CalculateLODDataArray(nearView, FakeCamera(otherKey), 0.1F);
    clock->AdvanceSeconds(0.2);
    manager.GarbageCollectCameraLODData();
    EXPECT_EQ(1, manager.GetCameraDataCount()) << "idle longer than the cross-fade duration";
    manager.DestroyCameraLODData(FakeCamera(otherKey));
    EXPECT_EQ(0, manager.GetCameraDataCount());
}

TEST(LODGroup, GivesTheRendererLevelsAndDropsCachedRenderers)
{
    LODGroup group;
    group.m_LODGroupIndex = 3;
    group.m_LevelCount = 3;
    group.m_LevelRenderers[0].push_back(11);
    group.m_LevelRenderers[1].push_back(12);
    group.m_LevelRenderers[2].push_back(11);
    uint16_t index = 0;
    uint32_t mask = 0;
    group.GetLODGroupIndexAndMask(11, index, mask);
    EXPECT_EQ(3, index);
    EXPECT_EQ(0x5u, mask);
    group.GetLODGroupIndexAndMask(99, index, mask);
    EXPECT_EQ(0u, mask);

    int a = 0, b = 0, c = 0;
    Renderer* ra = reinterpret_cast<Renderer*>(&a);
    Renderer* rb = reinterpret_cast<Renderer*>(&b);
    Renderer* rc = reinterpret_cast<Renderer*>(&c);
    for (Renderer* r : { ra, rb, rc })
        group.m_CachedRenderers.push_back(r);
    group.RemoveFromCachedRenderers(ra);
    ASSERT_EQ(2u, group.m_CachedRenderers.size());
    EXPECT_EQ(rc, group.m_CachedRenderers[0]);
    EXPECT_EQ(rb, group.m_CachedRenderers[1]);
}

TEST(LODGroupManagerGlobal, IsCreatedWithTheRendererLabelAndCollectedAtIndexZero)
{
    InitializeLODGroupManager();
    ASSERT_NE(nullptr, GetLODGroupManagerPtr());
    EXPECT_EQ(0, GetLODGroupManager().GetManagerIndex());
    dynamic_array<LODGroupManager*> managers;
    LODGroupManager::CollectAllLODGroupManagers(nullptr, managers, false);
    ASSERT_GE(managers.size(), 1u);
    EXPECT_EQ(GetLODGroupManagerPtr(), managers[0]);
    CleanupLODGroupManager();
    EXPECT_EQ(nullptr, GetLODGroupManagerPtr());
}
