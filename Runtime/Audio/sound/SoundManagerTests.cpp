#include "Runtime/Audio/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Platform/Audio/Testing/AudioKitTesting.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
    class SoundManagerTest : public AudioKitTest
    {
    };

    TEST_F(SoundManagerTest, AnExclusiveStreamPlayedTwice_OpensTwoInstances_AndUnloadingDisposesBoth)
    {
        SoundHandle clip = sounds->GetHandle(Tone("stream.wav"), -1, FMOD_CREATESTREAM, SoundHandle::kExclusive, nullptr, false);
        ASSERT_TRUE(clip.IsValid());
        SoundHandle first = clip;
        SoundChannel a = clip.CreateChannel(false);
        SoundChannel b = clip.CreateChannel(false);
        ASSERT_TRUE(a.IsValid() && b.IsValid());
        EXPECT_NE(nullptr, a->GetFMODChannel());
        EXPECT_NE(nullptr, b->GetFMODChannel());
        EXPECT_NE(first.GetInstance(), clip.GetInstance()) << "the second play took a sibling";
        EXPECT_EQ(2, first->GetSiblingCount());
        EXPECT_EQ(2, sounds->GetLoadedCount());

        sounds->DynamicUnload(first.GetInstance());
        EXPECT_FALSE(first.IsValid());
        EXPECT_FALSE(clip.IsValid());
        Frame();
        Frame();
        EXPECT_EQ(0, sounds->GetLoadedCount());
        EXPECT_EQ(0, sounds->GetDisposedCount());
        EXPECT_FALSE(a.IsValid()) << "the kit ended both channels";
        EXPECT_FALSE(b.IsValid());
    }

    TEST_F(SoundManagerTest, AChannelAskedWhileLoading_StartsOnLoadWithItsValues_OneStoppedFirstNeverStarts)
    {
        SoundHandle loading = sounds->GetHandle(Tone("a.wav"), -1, FMOD_NONBLOCKING | FMOD_3D, 0, nullptr, false);
        SoundHandle stopped = sounds->GetHandle(Tone("b.wav"), -1, FMOD_NONBLOCKING, 0, nullptr, false);
        SoundChannel waiting = loading.CreateChannel(false);
        SoundChannel dropped = stopped.CreateChannel(false);
        ASSERT_TRUE(waiting.IsValid());
        EXPECT_EQ(nullptr, waiting->GetFMODChannel());
        waiting->SetVolume(0.5F);
        waiting->SetPitch(2.0F);
        waiting->set3DMinMaxDistance(2.0F, 30.0F);
        waiting->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, 0, 4800);
        dropped->Stop();
        FramesUntilLoaded();

        FMOD::Channel* kit = waiting->GetFMODChannel();
        ASSERT_NE(nullptr, kit);
        float volume = 0, frequency = 0, minD = 0, maxD = 0;
        kit->getVolume(&volume);
        kit->getFrequency(&frequency);
        kit->get3DMinMaxDistance(&minD, &maxD);
        EXPECT_EQ(0.5F, volume);
        EXPECT_EQ(96000.0F, frequency);
        EXPECT_EQ(2.0F, minD);
        EXPECT_EQ(30.0F, maxD);
        unsigned int high = 1, low = 0;
        kit->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &high, &low);
        EXPECT_EQ(4800u, low);
        bool paused = true;
        kit->getPaused(&paused);
        EXPECT_FALSE(paused) << "unpaused after its values";

        EXPECT_FALSE(stopped.IsValid()) << "no pending channel was left: the instance went";
        Frame();
        EXPECT_FALSE(dropped.IsValid()) << "it never started, and went with its sound";
    }

    // The names of the journal's channel lines, from the first set call on.
    std::vector<std::string> ChannelCalls(const std::vector<std::string>& journal)
    {
        std::vector<std::string> calls;
        for (const std::string& line : journal)
            if (line.rfind("Channel::", 0) == 0)
                calls.push_back(line);
        return calls;
    }

    TEST_F(SoundManagerTest, ValuesSetWhileLoading_ReachTheKitInTheFixedOrder_ThenVolumePitchAndPause_BeforeTheUnpause)
    {
        SoundHandle loading = sounds->GetHandle(Tone("order.wav"), -1, FMOD_NONBLOCKING | FMOD_3D, 0, nullptr, false);
        SoundChannel channel = loading.CreateChannel(false);
        ASSERT_TRUE(channel.IsValid());
        ASSERT_EQ(nullptr, channel->GetFMODChannel());
        // Set in another order than the kit gets them.
        channel->set3DSpread(400.0F);
        channel->set3DPanLevel(0.75F);
        channel->set3DMinMaxDistance(-1.0F, 5.0F);
        channel->set3DDopplerLevel(0.5F);
        const FMOD_VECTOR position{1, 2, 3}, velocity{0, 0, 0};
        channel->set3DAttributes(&position, &velocity);
        channel->setPan(0.25F);
        channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, 0, 4800);
        FMOD_REVERB_CHANNELPROPERTIES reverb{};
        channel->setReverbProperties(&reverb);
        channel->setPriority(7);
        channel->setChannelGroup(manager->GetChannelGroup_FX_UseVolume());
        channel->SetPositionPCM(100);
        channel->SetLoop(true);
        channel->setMute(true);
        channel->SetVolume(0.5F);
        channel->SetPitch(2.0F);
        FMOD_Testing::SetJournal(true);
        FramesUntilLoaded();
        const std::vector<std::string> calls = ChannelCalls(FMOD_Testing::TakeJournal());
        FMOD_Testing::Reset();
        ASSERT_NE(nullptr, channel->GetFMODChannel());
        const std::vector<std::string> expected = {
            "Channel::setMute 1",
            "Channel::setMode 0x2",
            "Channel::setPosition 100 2",
            "Channel::setChannelGroup group",
            "Channel::setPriority 7",
            "Channel::setReverbProperties",
            "Channel::setDelay 1 0 4800",
            "Channel::setPan 0.25",
            "Channel::set3DAttributes 1 2 3 0 0 0",
            "Channel::set3DDopplerLevel 0.5",
            "Channel::set3DMinMaxDistance -1 5", // buffered values go as given; only immediate calls clamp
            "Channel::set3DPanLevel 0.75",
            "Channel::set3DSpread 400",
            "Channel::setVolume 0.5",
            "Channel::setFrequency 96000",
            "Channel::setPaused 0",
        };
        EXPECT_EQ(expected, calls);
    }

    TEST_F(SoundManagerTest, APCMPositionTheKitIsNotReadyFor_IsRetriedEachUpdateUntilItTakes)
    {
        SoundHandle sound = sounds->GetHandle(Tone("seek.wav"), -1, FMOD_DEFAULT, 0, nullptr, false);
        SoundChannel channel = sound.CreateChannel(true);
        ASSERT_TRUE(channel.IsValid() && channel->GetFMODChannel() != nullptr);
        FMOD_Testing::FailNext("Channel::setPosition", FMOD_ERR_NOTREADY, 2);
        FMOD_Testing::SetJournal(true);
        EXPECT_EQ(FMOD_OK, channel->SetPositionPCM(12000));
        Frame();
        Frame();
        Frame();
        Frame();
        std::vector<std::string> seeks;
        for (const std::string& line : FMOD_Testing::TakeJournal())
            if (line.rfind("Channel::setPosition", 0) == 0)
                seeks.push_back(line);
        FMOD_Testing::Reset();
        EXPECT_EQ((std::vector<std::string>(3, "Channel::setPosition 12000 2")), seeks) << "refused twice, then taken, then no more";
        unsigned int position = 0;
        ASSERT_EQ(FMOD_OK, channel->GetFMODChannel()->getPosition(&position, FMOD_TIMEUNIT_PCM));
        EXPECT_EQ(12000u, position) << "paused: it stays where it was put";
    }

    TEST_F(SoundManagerTest, CopiedAndDroppedHandles_KeepTheInstanceUntilTheClipLetsGo)
    {
        SoundHandle clip = sounds->GetHandle(Tone("c.wav"), -1, FMOD_DEFAULT, SoundHandle::kShareable, nullptr, false);
        SoundHandle::Instance* instance = clip.GetInstance();
        {
            SoundHandle copy = clip;
            SoundHandle shared = sounds->GetHandle(Tone("c.wav"), -1, FMOD_DEFAULT, SoundHandle::kShareable, nullptr, false);
            EXPECT_EQ(instance, shared.GetInstance()) << "a shareable resource is found again";
        }
        Frame();
        EXPECT_EQ(1, sounds->GetLoadedCount());
        EXPECT_FALSE(instance->IsDisposed());
        clip.Release();
        EXPECT_EQ(1, sounds->GetDisposedCount());
        Frame();
        EXPECT_EQ(0, sounds->GetDisposedCount());
        EXPECT_EQ(0, sounds->GetLoadedCount());
    }

    TEST_F(SoundManagerTest, LoadsThatEndUnreferencedOrDisposed_AreReleased)
    {
        // Its last handle goes while it loads: disposed once loaded.
        sounds->GetHandle(Tone("d.wav"), -1, FMOD_NONBLOCKING, 0, nullptr, false).Release();
        // Disposed while it (may still) load: kept until its open state is final.
        SoundHandle disposed = sounds->GetHandle(Tone("e.wav"), -1, FMOD_NONBLOCKING, 0, nullptr, false);
        disposed->Dispose();
        for (int i = 0; i < 2000 && (sounds->GetLoadingCount() + sounds->GetDisposedCount() + sounds->GetLoadedCount()) > 0; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame();
        }
        EXPECT_EQ(0, sounds->GetLoadingCount());
        EXPECT_EQ(0, sounds->GetLoadedCount());
        EXPECT_EQ(0, sounds->GetDisposedCount());
    }

    class OneVoiceSoundManagerTest : public SoundManagerTest
    {
    protected:
        void SetUp() override
        {
            virtualVoices = 1;
            SoundManagerTest::SetUp();
        }
    };

    TEST_F(OneVoiceSoundManagerTest, APendingChannelOfALoadedSound_IsRetriedEachUpdate)
    {
        SoundHandle busy = sounds->GetHandle(Tone("f.wav"), -1, FMOD_LOOP_NORMAL, 0, nullptr, false);
        SoundChannel playing = busy.CreateChannel(false);
        ASSERT_NE(nullptr, playing->GetFMODChannel());
        SoundHandle later = sounds->GetHandle(Tone("g.wav"), -1, FMOD_NONBLOCKING, 0, nullptr, false);
        SoundChannel waiting = later.CreateChannel(false);
        {
            LogCapture log;
            FramesUntilLoaded();
            EXPECT_TRUE(log.Contains("Ran out of virtual channels. Sound will not be played."));
        }
        EXPECT_EQ(nullptr, waiting->GetFMODChannel()) << "the only voice is taken";
        EXPECT_EQ(1, later->GetPendingChannelCount());
        playing->Stop();
        Frame();
        EXPECT_NE(nullptr, waiting->GetFMODChannel()) << "retried once the voice was free";
        EXPECT_EQ(0, later->GetPendingChannelCount());
    }

    TEST_F(SoundManagerTest, PlayingChannels_ClampDistancesAndSpread_AnswerTheirDelay_AndEmptyTheirHandlesAtTheEnd)
    {
        SoundHandle clip = sounds->GetHandle(Tone("h.wav"), -1, FMOD_3D, 0, nullptr, false);
        SoundChannel channel = clip.CreateChannel(false);
        FMOD::Channel* kit = channel->GetFMODChannel();
        ASSERT_NE(nullptr, kit);
        LogCapture log;
        float minD = 0, maxD = 0;
        channel->set3DMinMaxDistance(-1.0F, 5.0F);
        kit->get3DMinMaxDistance(&minD, &maxD);
        EXPECT_EQ(0.0F, minD);
        EXPECT_EQ(5.0F, maxD);
        channel->set3DMinMaxDistance(10.0F, 5.0F);
        kit->get3DMinMaxDistance(&minD, &maxD);
        EXPECT_EQ(10.0F, minD);
        EXPECT_EQ(10.0F, maxD);
        EXPECT_EQ(FMOD_OK, channel->set3DSpread(400.0F)) << "sent as 360";
        channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_END, 3, 7);
        unsigned int high = 0, low = 0;
        channel->getDelay(FMOD_DELAYTYPE_DSPCLOCK_END, &high, &low);
        EXPECT_EQ(3u, high);
        EXPECT_EQ(7u, low);
        EXPECT_EQ("", log.Text());

        SoundChannel copy = channel;
        channel->Stop();
        Frame();
        EXPECT_FALSE(channel.IsValid());
        EXPECT_FALSE(copy.IsValid());
        EXPECT_EQ(0, clip->GetChannelCount());
    }

    TEST(SoundManagerDeathTest, OffTheMainThread_TheProgramEnds)
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH(std::thread([] { GetSoundManagerPtr(); }).join(), "Function SoundManager\\* GetSoundManagerPtr\\(\\) may only be called from main thread!");
    }

    TEST(SoundManagerDeathTest, ALoopStuckForFifteenSeconds_EndsTheProcess)
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                ScopedManualTimeSource clock;
                SoundManagerWatchDog dog;
                clock->AdvanceSeconds(16.0);
                dog.Update("Runtime/Audio/sound/SoundManager", 42);
            },
            testing::ExitedWithCode(1), "Stuck in loop at Runtime/Audio/sound/SoundManager line 42");
    }
}
