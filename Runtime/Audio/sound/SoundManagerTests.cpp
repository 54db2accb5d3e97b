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
