// Playable controllers and the director player: binding, playing and
// stopping against the director manager's lists, time, and the refusals.
#include <gtest/gtest.h>

#include "Runtime/Director/Core/DirectorTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

using DirectorTest::DeleteNode;
using DirectorTest::GetTrace;
using DirectorTest::MakeNode;
using DirectorTest::RecordingPlayable;
using DirectorTest::RecordingPlayer;
using DirectorTest::SettleDirector;
typedef std::vector<std::string> Lines;

namespace
{
    class Controllers : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            SettleDirector();
            GetTrace().Take();
            m_Root = MakeNode("root");
            m_Controller = ZUVEV_NEW_ALIGNED(PlayableController, kMemDirector, 16)();
        }
        void TearDown() override
        {
            if (m_Controller != nullptr)
                m_Controller->Destroy();
            SettleDirector();
            DeleteNode(m_Root);
            GetTrace().Take();
        }
        size_t JobsAt(DirectorStage stage) const
        {
            return GetDirectorManager().GetPrepareJobCount(stage) + GetDirectorManager().GetMainThreadPrepareJobCount(stage);
        }

        RecordingPlayer m_Player;
        RecordingPlayable* m_Root = nullptr;
        PlayableController* m_Controller = nullptr;
    };
}

TEST_F(Controllers, Bind_TakesTheRootsLastOutput_PreparesFrameZero_AndRefusesNullRootsAndPlayers)
{
    {
        LogCapture log;
        m_Controller->Bind(nullptr, &m_Player, -1, nullptr);
        m_Controller->Bind(m_Root, nullptr, -1, nullptr);
        EXPECT_EQ(1u, log.Count("The playable you are trying to bind is null.")) << log.Text();
        EXPECT_EQ(1u, log.Count("The player you are trying to bind is null.")) << log.Text();
    }
    EXPECT_EQ(0u, m_Controller->GetRoots().size());
    m_Controller->Play();
    EXPECT_EQ(1u, GetDirectorManager().GetFrameAdvanceCount()) << "an unbound controller still advances";
    EXPECT_EQ(0u, JobsAt(kDirectorStageUpdate));
    m_Controller->Stop();
    SettleDirector();

    m_Controller->Bind(m_Root, &m_Player, -1, nullptr);
    ASSERT_EQ(1u, m_Controller->GetPorts().size());
    EXPECT_EQ(0, m_Controller->GetPorts()[0]);
    EXPECT_EQ(PlayableBoundMarker(), m_Root->GetConnections().outputs[0].playable);
    EXPECT_EQ(Lines({"root.Prepare 0"}), GetTrace().Take());
    EXPECT_TRUE(m_Controller->GetFrameData().multithreadable);
}

TEST_F(Controllers, SetPrepareStage_IsIgnoredWhilePlaying_AndHoldsAtTheNextPlay)
{
    m_Controller->Bind(m_Root, &m_Player, -1, nullptr);
    m_Controller->Play();
    m_Controller->SetPrepareStage(kDirectorStageLateUpdate);
    EXPECT_EQ(kDirectorStageUpdate, m_Controller->GetPrepareStage());
    EXPECT_EQ(1u, JobsAt(kDirectorStageUpdate));
    m_Controller->Stop();
    m_Controller->SetPrepareStage(kDirectorStageLateUpdate);
    SettleDirector();
    EXPECT_EQ(0u, JobsAt(kDirectorStageUpdate)) << "removed although its stage changed while the removal was pending";
    m_Controller->Play();
    EXPECT_EQ(kDirectorStageLateUpdate, m_Controller->GetPrepareStage());
    EXPECT_EQ(1u, JobsAt(kDirectorStageLateUpdate));
}

TEST_F(Controllers, ManualMode_UnregistersAPlayingController_AndPlayDoesNothingUntilStop)
{
    m_Controller->Bind(m_Root, &m_Player, -1, nullptr);
    m_Controller->Play();
    m_Controller->SetTimeUpdateMode(kDirectorUpdateModeManual);
    EXPECT_TRUE(m_Controller->IsPlaying());
    EXPECT_EQ(0u, GetDirectorManager().GetFrameAdvanceCount());
    EXPECT_EQ(0u, JobsAt(kDirectorStageUpdate));
    m_Controller->SetTimeUpdateMode(kDirectorUpdateModeGameTime);
    m_Controller->Play();
    EXPECT_EQ(0u, GetDirectorManager().GetFrameAdvanceCount());
    m_Controller->Stop();
    m_Controller->Play();
    EXPECT_EQ(1u, GetDirectorManager().GetFrameAdvanceCount());
}

TEST_F(Controllers, PlayAfterStop_BeforeTheNextStage_LeavesTheControllerRegisteredOnce)
{
    m_Controller->Bind(m_Root, &m_Player, -1, nullptr);
    m_Controller->Play();
    m_Controller->Stop();
    m_Controller->Play();
    SettleDirector();
    EXPECT_EQ(1u, GetDirectorManager().GetFrameAdvanceCount());
    EXPECT_EQ(1u, JobsAt(kDirectorStageUpdate)) << "the pending removal was cancelled, not applied to the new jobs";
    ASSERT_EQ(1u, GetDirectorManager().GetProcessGroups(kDirectorStageUpdate).size());
    EXPECT_EQ(1u, GetDirectorManager().GetProcessGroups(kDirectorStageUpdate)[0].jobs.size());
}

TEST_F(Controllers, TimeAndTick_AdvanceFromTheSetTime_KeepingThePreviousTimeAndCountingFrames)
{
    m_Controller->SetTime(2.5);
    const uint32_t frame = m_Controller->GetFrameData().frameId;
    m_Controller->GetFrameData().flags = kFrameDataTopologyChanged;
    m_Controller->Tick(0.1F);
    EXPECT_NEAR(2.6, m_Controller->GetTime(), 1e-6);
    EXPECT_EQ(2.5, m_Controller->GetFrameData().previousTime);
    EXPECT_EQ(frame + 1, m_Controller->GetFrameData().frameId);
    EXPECT_EQ(0u, m_Controller->GetFrameData().flags);
    EXPECT_EQ(0u, m_Controller->GetFrameData().tickCount);
}

TEST_F(Controllers, ADirectorPlayer_AnswersNoTimeWithoutAController_AndPlayReplacesItsController)
{
    EXPECT_EQ(0.0, m_Player.GetTime());
    m_Player.SetTime(1.0);
    EXPECT_EQ(nullptr, m_Player.GetController());
    m_Player.Play(m_Root, nullptr);
    PlayableController* first = m_Player.GetController();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(kDirectorUpdateModeGameTime, first->GetTimeUpdateMode());
    m_Player.SetTime(1.5);
    EXPECT_EQ(1.5, m_Player.GetTime());
    m_Player.Play(m_Root, nullptr);
    EXPECT_NE(nullptr, m_Player.GetController());
    SettleDirector();
    EXPECT_EQ(1u, GetDirectorManager().GetFrameAdvanceCount()) << "the first controller was destroyed";
    m_Player.Stop();
    SettleDirector();
    EXPECT_EQ(0u, GetDirectorManager().GetFrameAdvanceCount());
}
