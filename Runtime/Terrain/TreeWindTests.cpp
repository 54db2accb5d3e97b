#include "Runtime/Terrain/TreeWindManager.h"

#include <gtest/gtest.h>

#include <random>

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Terrain/WindZoneTestSupport.h"
#include "Runtime/Utilities/MemoryPool.h"

namespace
{
    // Response times of one second and flat oscillator curves.
    void FillParameters(TreeWind& wind)
    {
        wind.params[0] = 1.0F;
        wind.params[1] = 1.0F;
        for (int k = 4; k < 104; ++k)
            wind.params[k] = 2.0F;
    }

    class TreeWindTest : public WindZoneTest
    {
    protected:
        void TearDown() override
        {
            TreeWindManager& manager = *GetTreeWindManagerPtr();
            manager.GetGlobalWinds().clear();
            for (TreeLocalWind* local : manager.GetLocalWinds())
                TreeWindManager::DeleteLocalWind(local);
            manager.GetLocalWinds().clear();
            WindZoneTest::TearDown();
        }

        TreeLocalWind& AddLocalWind(const Vector3f& centre)
        {
            TreeLocalWind* local = TreeWindManager::NewLocalWind();
            local->bounds = AABB(centre, Vector3f(1.0F, 1.0F, 1.0F));
            FillParameters(local->wind);
            local->needsUpdate = true;
            GetTreeWindManagerPtr()->GetLocalWinds().push_back(local);
            return *local;
        }
    };
}

TEST_F(TreeWindTest, StartUp_MakesThePoolAndManager_InstallsSlot32_AndStoresTheEmptyWindHashes)
{
    ASSERT_NE(nullptr, GetTreeWindManagerPtr());
    const MemoryPool* pool = TreeWindManager::GetLocalWindPool();
    ASSERT_NE(nullptr, pool);
    EXPECT_EQ(1904, pool->GetBlockSize());
    EXPECT_GE(pool->GetBlocksPerBubble(), 20);
    EXPECT_NE(nullptr, gPlayerLoopCallbacks.WindUpdate);

    const int before = pool->GetBlocksInUse();
    TreeLocalWind* a = TreeWindManager::NewLocalWind();
    TreeLocalWind* b = TreeWindManager::NewLocalWind();
    ASSERT_TRUE(a != nullptr && b != nullptr && a != b);
    EXPECT_EQ(before + 2, pool->GetBlocksInUse());
    EXPECT_FALSE(a->needsUpdate);
    EXPECT_EQ(-1.0, a->wind.GetLastTime()) << "never advanced";
    TreeWindManager::DeleteLocalWind(a);
    TreeWindManager::DeleteLocalWind(b);
    TreeWindManager::DeleteLocalWind(nullptr);
    EXPECT_EQ(before, pool->GetBlocksInUse());

    for (int reduced = 0; reduced < 2; ++reduced)
    {
        ShaderPropertySheet sheet(kMemTerrain);
        sheet.SetFloat(DadedoRoz::FastPropertyName("_Leftover"), 3.0F);
        TreeWindManager::PrepareWindProperties(sheet, reduced != 0);
        sheet.ComputeHash();
        EXPECT_EQ(TreeWindManager::s_EmptyWindPropertyHash[reduced], sheet.GetHash()) << reduced;
        EXPECT_EQ(reduced ? 4 : 16, sheet.GetPropertyCount()) << "cleared first";
        const int enabled = sheet.FindFloatOffset(DadedoRoz::FastPropertyName("_WindEnabled"));
        ASSERT_GE(enabled, 0);
        EXPECT_EQ(0.0F, sheet.GetFloatAt(enabled));
        for (const char* name : {"_TW_WindVector", "_TW_WindGlobal", "_TW_WindBranchAdherences", "_TW_WindFrondRipple", "_TW_WindAnimation"})
        {
            const int offset = sheet.FindVectorOffset(DadedoRoz::FastPropertyName(name));
            const bool expected = std::string(name) != "_TW_WindAnimation" && (!reduced || std::string(name) != "_TW_WindFrondRipple");
            EXPECT_EQ(expected, offset >= 0) << name << " reduced " << reduced;
            if (offset >= 0)
            {
                EXPECT_EQ(Vector4f(0.0F, 0.0F, 0.0F, 0.0F), sheet.GetVectorAt(offset)) << name;
            }
        }
    }
    EXPECT_NE(TreeWindManager::s_EmptyWindPropertyHash[0], TreeWindManager::s_EmptyWindPropertyHash[1]);
}

TEST_F(TreeWindTest, Update_NoZones_TargetsTheCurrentDirectionAtZero_UnflaggedWindsOnlyKeepTime)
{
    TreeWindManager& manager = *GetTreeWindManagerPtr();
    TreeWind global;
    FillParameters(global);
    global.SetCurrentDirection(Vector3f(0.0F, 0.0F, 1.0F));
    TreeWind idle;
    manager.GetGlobalWinds().push_back({&global, true});
    manager.GetGlobalWinds().push_back({&idle, false});
    TreeLocalWind& local = AddLocalWind(Vector3f(5.0F, 0.0F, 0.0F));

    manager.Update(2.0);
    EXPECT_EQ(Vector3f(0.0F, 0.0F, 0.0F), manager.GetCachedGlobalWindVector());
    EXPECT_EQ(0.0F, global.GetTargetStrength());
    EXPECT_EQ(0.0F, local.wind.GetTargetStrength());
    EXPECT_EQ(0.0F, global.GetOutput(0).w);
    EXPECT_FALSE(manager.GetGlobalWinds()[0].needsUpdate) << "cleared once advanced";
    EXPECT_FALSE(local.needsUpdate);
    EXPECT_EQ(2.0, idle.GetLastTime()) << "time kept current";
    EXPECT_EQ(Vector4f(0.0F, 0.0F, 0.0F, 0.0F), idle.GetOutput(0)) << "not advanced";
    EXPECT_EQ(2.0, manager.GetCurrentFrameTime());
}

TEST_F(TreeWindTest, Update_SphericalZonesReachOnlyLocalWindsInTheirRadius_DirectionalReachesAll)
{
    AddZone(WindZone::Spherical, Vector3f(0.0F, 0.0F, 0.0F), 0.5F, 3.0F);
    TreeLocalWind& near = AddLocalWind(Vector3f(3.5F, 0.0F, 0.0F));
    TreeLocalWind& far = AddLocalWind(Vector3f(100.0F, 0.0F, 0.0F));
    TreeWindManager& manager = *GetTreeWindManagerPtr();
    manager.Update(1.0);
    EXPECT_NEAR(0.5F, near.wind.GetTargetStrength(), 1e-6F) << "full strength, whatever the distance";
    EXPECT_GT(near.wind.GetTargetDirection().x, 0.0F) << "outward";
    EXPECT_EQ(0.0F, far.wind.GetTargetStrength());

    AddZone(WindZone::Directional, Vector3f(50.0F, 50.0F, 50.0F), 0.25F);
    near.needsUpdate = far.needsUpdate = true;
    manager.Update(2.0);
    EXPECT_NEAR(0.25F, far.wind.GetTargetStrength(), 1e-6F);
    EXPECT_NEAR(1.0F, far.wind.GetTargetDirection().z, 1e-6F);
    // The global wind plus the spherical zone's, which blows towards a point
    // half an extent above the tree's centre.
    const Vector3f both = Vector3f(0.0F, 0.0F, 0.25F) + Normalize(Vector3f(3.5F, 0.5F, 0.0F)) * 0.5F;
    EXPECT_NEAR(Magnitude(both), near.wind.GetTargetStrength(), 1e-5F) << "both zones";
}

TEST_F(TreeWindTest, Slot32_RunsTheUpdateAtTheFrameTime)
{
    EnsureManagerClassesRegistered();
    DestroyManagersInContext();
    ScopedManualTimeSource clock;
    TimeManager* time = dynamic_instanceID_cast_object<TimeManager>(
        Object::Produce(TimeManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
    ASSERT_NE(nullptr, time);
    SetManagerPtrInContext(ManagerContext::kTimeManager, time);
    StartTimeManagerAtZero(*time);
    RunFramesUntil(*time, *clock, 0.5);

    AddZone(WindZone::Directional, Vector3f(0.0F, 0.0F, 0.0F), 0.4F);
    TreeLocalWind& local = AddLocalWind(Vector3f(0.0F, 0.0F, 0.0F));
    ASSERT_NE(nullptr, gPlayerLoopCallbacks.WindUpdate);
    gPlayerLoopCallbacks.WindUpdate();
    ASSERT_GT(time->GetCurTime(), 0.0);
    EXPECT_EQ(time->GetCurTime(), GetTreeWindManagerPtr()->GetCurrentFrameTime());
    EXPECT_EQ(time->GetCurTime(), local.wind.GetLastTime());
    EXPECT_NEAR(0.4F, local.wind.GetTargetStrength(), 1e-6F);
    EXPECT_FALSE(local.needsUpdate);
    DestroyManagersInContext();
}

TEST(TreeWind, Curve_ReadsTheTenSamplesAtStrength)
{
    TreeWind wind;
    for (int i = 0; i < 10; ++i)
        wind.params[200 + i] = (float)(i * i);
    struct Case
    {
        float s, expected;
    };
    // 9 × 0.55 = 4.95: 0.05 of sample 4 (16) and 0.95 of sample 5 (25).
    const Case cases[] = {{-0.1F, 0.0F}, {0.0F, 0.0F}, {0.55F, 0.05F * 16.0F + 0.95F * 25.0F}, {1.0F, 81.0F}, {1.2F, 81.0F}};
    for (const Case& c : cases)
        EXPECT_NEAR(c.expected, wind.Curve(200, c.s), 1e-4F) << c.s;
}

TEST(TreeWind, Advance_FollowsTargets_DisabledGivesTheNeutralSet_AndLeavesTheGustAlone)
{
    TreeWind wind;
    FillParameters(wind);
    wind.params[326] = 100.0F;  // a gust chance every update
    wind.params[327] = wind.params[328] = 0.3F;
    wind.params[329] = wind.params[330] = 5.0F;
    wind.params[331] = wind.params[332] = 1.0F;
    wind.params[333] = 1.0F;
    wind.params[336] = 2.0F;
    wind.params[3] = 1.0F;
    wind.SetGustEnabled(true);
    wind.Advance(true, 0.0);
    wind.SetDirectionAndStrength(Vector4f(1.0F, 0.0F, 0.0F, 0.5F));
    for (int frame = 1; frame <= 120; ++frame)
        wind.Advance(true, frame / 60.0);
    EXPECT_NEAR(0.5F, wind.GetCurrentStrength(), 1e-5F) << "reached after its response time";
    EXPECT_NEAR(1.0F, wind.GetCurrentDirection().x, 1e-5F);
    EXPECT_GT(wind.GetCurrentGust(), 0.0F) << "a gust is blowing";
    EXPECT_NEAR(std::min(1.0F, 0.5F + wind.GetCurrentGust()), wind.GetOutput(0).w, 1e-6F);
    EXPECT_GT(wind.GetOutput(1).x, 0.0F) << "oscillator time runs";
    const float anchorLength = wind.GetOutput(5).w;
    EXPECT_GT(anchorLength, 0.0F);

    const float gust = wind.GetCurrentGust();
    const double fallEnd = wind.GetGustFallEnd();
    wind.Advance(false, 3.0);
    const Vector4f neutral[TreeWind::kOutputCount] = {
        {1, 0, 0, 0}, {0, 0, 1, 1}, {}, {}, {}, {0, 0, 0, anchorLength}, {}, {}, {0, 0, 1, 0}, {}, {}, {0, 0, 1, 0}, {}, {}, {0, 0, 0, 1}};
    for (int i = 0; i < TreeWind::kOutputCount; ++i)
        EXPECT_EQ(neutral[i], wind.GetOutput(i)) << "V" << i;
    EXPECT_EQ(gust, wind.GetCurrentGust());
    EXPECT_EQ(fallEnd, wind.GetGustFallEnd());
    EXPECT_EQ(3.0, wind.GetLastTime());
}

TEST(TreeWind, RandomGusts_NeverLiftStrengthPlusGustAboveOne)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0F, 1.0F);
    TreeWind wind;
    FillParameters(wind);
    wind.params[0] = 0.1F + unit(random);
    wind.params[326] = 50.0F + 50.0F * unit(random);
    wind.params[327] = unit(random);
    wind.params[328] = 1.0F + unit(random);
    wind.params[329] = 0.1F * unit(random);
    wind.params[330] = unit(random);
    wind.params[331] = 0.1F + unit(random);
    wind.params[332] = 0.1F + unit(random);
    wind.Advance(true, 0.0);
    wind.SetDirectionAndStrength(Vector4f(0.0F, 0.0F, 1.0F, 0.2F + 0.7F * unit(random)));
    // The strength settles first (it follows its target over at most the
    // response time); the gusts then come on top of it.
    double t = 2.5;
    wind.Advance(true, t);
    wind.SetGustEnabled(true);
    int gusting = 0;
    for (int i = 0; i < 10000; ++i)
    {
        t += 0.001 + 0.05 * unit(random);
        wind.Advance(true, t);
        ASSERT_LE(wind.GetCurrentStrength() + wind.GetCurrentGust(), 1.0F + 1e-5F) << "advance " << i;
        ASSERT_LE(wind.GetOutput(0).w, 1.0F);
        gusting += wind.GetCurrentGust() > 0.0F;
    }
    EXPECT_GT(gusting, 0) << "gusts did blow";
}
