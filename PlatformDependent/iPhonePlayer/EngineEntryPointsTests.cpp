#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"

#include <gtest/gtest.h>

#include <vector>

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GameManagers/GameManagerStandIns.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Misc/Player.h"

namespace
{
    class EngineEntryPoints : public ManagerContextTest
    {
    };
}

TEST_F(EngineEntryPoints, AnswerTheShellsQuestions_AsTheTableSays)
{
    const char* argv[] = {"player", "-batchmode"};
    ZuvevParseCommandLine(2, argv);
    EXPECT_TRUE(HasARGV("batchmode"));
    EXPECT_FALSE(IsHumanControllingUs());
    SetupArgv(0, nullptr);

    BuildSettings* build = MakeManager<BuildSettings>(ManagerContext::kBuildSettings);
    struct ApiCase
    {
        std::vector<int> stored;
        int capacity;
        std::vector<int> written;
    };
    const ApiCase apiCases[] = {
        {{}, 4, {2}},
        {{16, 11, 8}, 2, {4, 3}},
        {{17, 8}, 4, {2}},
        {{16}, 0, {}},
    };
    for (const ApiCase& c : apiCases)
    {
        build->m_GraphicsAPIs = c.stored;
        int apis[4] = {-1, -1, -1, -1};
        const int count = ZuvevGetRenderingAPIs(c.capacity, apis);
        ASSERT_EQ(int(c.written.size()), count) << c.capacity;
        EXPECT_EQ(c.written, std::vector<int>(apis, apis + count));
        EXPECT_EQ(-1, apis[count]) << "nothing written past the count";
    }

    QualitySettings* quality = MakeManager<QualitySettings>(ManagerContext::kQualitySettings);
    for (auto c : {std::pair<int, int>{-1, 0}, {8, 4}, {0, 0}, {4, 4}})
    {
        quality->SetAntiAliasing(c.first);
        EXPECT_EQ(c.second, ZuvevGetDesiredMSAASampleCount(2)) << c.first;
    }

    for (auto c : {std::pair<int, int>{-1, 30}, {120, 60}, {45, 45}})
    {
        SetTargetFrameRate(c.first);
        EXPECT_EQ(c.second, ZuvevGetTargetFPS()) << c.first;
    }
    SetTargetFrameRate(-1);

    EXPECT_EQ(nullptr, ZuvevDisplayManager_GetDisplayDeviceAt(8));
    EXPECT_EQ(nullptr, ZuvevDisplayManager_GetDisplayDeviceAt(-1));
    EXPECT_NE(nullptr, ZuvevDisplayManager_GetDisplayDeviceAt(0));

    SetPlayerPauseState(kPlayerPausing);
    EXPECT_EQ(0, ZuvevIsPaused());
    SetPlayerPauseState(kPlayerPaused);
    EXPECT_EQ(1, ZuvevIsPaused());
    SetPlayerPauseState(kPlayerRunning);
}

TEST_F(EngineEntryPoints, CleanupAllObjects_LeavesNoObjectAndEveryManagerSlotEmpty)
{
    EnsureObjectLifecycleInitialized();
    MakeManager<PlayerSettings>(ManagerContext::kPlayerSettings);
    MakeManager<BuildSettings>(ManagerContext::kBuildSettings);
    Zuvev::GameObject& kept = CreateGameObjectWithHideFlags("DontSave", true, 4, "Transform", nullptr);
    Zuvev::GameObject& scene = CreateGameObjectWithHideFlags("Scene", true, 0, "Transform", nullptr);
    scene.GetComponentTransform().SetParent(&kept.GetComponentTransform());

    CleanupAllObjects();
    dynamic_array<int> alive(kMemTempAlloc);
    Object::FindInstanceIDsOfType(Object::GetClassIDStatic(), alive);
    EXPECT_TRUE(alive.empty()) << alive.size() << " objects left";
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        EXPECT_EQ(nullptr, GetManagerPtrFromContext(slot)) << "slot " << slot;
}
