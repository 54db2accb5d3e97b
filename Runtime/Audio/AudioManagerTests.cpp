#include "Runtime/Audio/AudioManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>

#include <algorithm>

#include "Platform/Audio/AudioOutput.h"
#include "Platform/Audio/Testing/AudioKitTesting.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Platform/Clock/PlatformClock.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/SettingsTestSupport.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
    // The stored form of the settings, as a file holds them.
    struct StoredAudio
    {
        float volume = 1.0F;
        float rolloff = 1.0F;
        float doppler = 1.0F;
        int speakerMode = 2;
        int sampleRate = 0;
        int dspBufferSize = 0;
        int virtualVoices = 512;
        int realVoices = 32;
        std::string spatializer;
        bool disable = false;
        static const char* GetTypeString() { return "AudioManager"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(volume, "m_Volume");
            transfer.Transfer(rolloff, "Rolloff Scale");
            transfer.Transfer(doppler, "Doppler Factor");
            transfer.Transfer(speakerMode, "Default Speaker Mode");
            transfer.Transfer(sampleRate, "m_SampleRate");
            transfer.Transfer(dspBufferSize, "m_DSPBufferSize");
            transfer.Transfer(virtualVoices, "m_VirtualVoiceCount");
            transfer.Transfer(realVoices, "m_RealVoiceCount");
            transfer.Transfer(spatializer, "m_SpatializerPlugin");
            transfer.Transfer(disable, "m_DisableAudio");
            transfer.Align();
        }
    };

    class AudioManagerTest : public ManagerContextTest
    {
    protected:
        void SetUp() override
        {
            ManagerContextTest::SetUp();
            manager = MakeManager<AudioManager>(ManagerContext::kAudioManager);
        }
        ScopedManualTimeSource clock;
        AudioManager* manager = nullptr;
    };

    TEST_F(AudioManagerTest, StoredSettings_AreClampedIntoTheirRanges)
    {
        const struct
        {
            int speaker, rate, buffer, virtualVoices, realVoices;
            float volume;
            int expectSpeaker, expectRate, expectBuffer, expectVirtual, expectReal;
            float expectVolume;
        } cases[] = {
            {0, -5, 9000, 0, 999, 1.5F, 1, 0, 8192, 1, 255, 1.0F},
            {9, 200000, -3, 5000, 0, -1.0F, 7, 96000, 0, 4095, 1, 0.0F},
            {5, 44100, 1024, 64, 16, 0.25F, 5, 44100, 1024, 64, 16, 0.25F},
        };
        for (const auto& c : cases)
        {
            StoredAudio stored;
            stored.speakerMode = c.speaker;
            stored.sampleRate = c.rate;
            stored.dspBufferSize = c.buffer;
            stored.virtualVoices = c.virtualVoices;
            stored.realVoices = c.realVoices;
            stored.volume = c.volume;
            stored.disable = true; // the clamping alone, no kit
            ReadStoredLayout(stored, *manager);
            const AudioManager::Configuration& got = manager->GetConfiguration();
            EXPECT_EQ(got.speakerMode, c.expectSpeaker) << c.speaker;
            EXPECT_EQ(got.sampleRate, c.expectRate) << c.rate;
            EXPECT_EQ(got.dspBufferSize, c.expectBuffer) << c.buffer;
            EXPECT_EQ(got.virtualVoiceCount, c.expectVirtual) << c.virtualVoices;
            EXPECT_EQ(got.realVoiceCount, c.expectReal) << c.realVoices;
            EXPECT_EQ(manager->GetVolume(), c.expectVolume) << c.volume;
        }
    }

    // Written by the data writer, read back by the file's streamed reader.
    TEST_F(AudioManagerTest, Settings_RoundTripThroughAFile)
    {
        manager->Reset();
        manager->SetAudioDisabled(true);
        manager->SetVolume(0.5F);
        manager->GetConfiguration().sampleRate = 22050;
        manager->GetConfiguration().realVoiceCount = 7;
        SerializedFileWriter writer;
        writer.AddObject(*manager, 1);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
        SerializedFilePtr file;
        ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
        AudioManager* back = MakeManager<AudioManager>();
        bool changed = true;
        file->ReadObject(1, kCreateObjectDefault, false, nullptr, &changed, *back);
        back->AwakeFromLoad(kDidLoadFromDisk);
        back->CheckConsistency();
        EXPECT_EQ(back->GetVolume(), 0.5F);
        EXPECT_EQ(back->GetConfiguration().sampleRate, 22050);
        EXPECT_EQ(back->GetConfiguration().realVoiceCount, 7);
        EXPECT_TRUE(back->IsAudioDisabled());
        EXPECT_EQ(back->GetFMODSystem(), nullptr);
        DestroySingleObject(back);
    }

    // The kit runs the driver's mode when the request is more than the driver
    // has (7 excepted); the active configuration keeps the request.
    TEST_F(AudioManagerTest, SetUp_BuildsTheGroupTree_AndKeepsOrDropsTheSpeakerMode)
    {
        const struct
        {
            int requested, runs;
        } cases[] = {{5, 2}, {7, 7}, {2, 2}, {1, 1}};
        for (const auto& c : cases)
        {
            StoredAudio stored;
            stored.speakerMode = c.requested;
            LogCapture log;
            ReadStoredLayout(stored, *manager);
            ASSERT_NE(manager->GetFMODSystem(), nullptr);
            FMOD_SPEAKERMODE runs = FMOD_SPEAKERMODE_RAW;
            manager->GetFMODSystem()->getSpeakerMode(&runs);
            EXPECT_EQ(runs, c.runs) << c.requested;
            EXPECT_EQ(manager->GetActiveConfiguration().speakerMode, c.requested);
            EXPECT_EQ(manager->GetDriverSpeakerMode(), 2);
            EXPECT_EQ(log.Text(), "") << c.requested;
            FMOD::ChannelGroup* parent = nullptr;
            manager->GetChannelGroup_FX_UseVolume()->getParentGroup(&parent);
            EXPECT_EQ(parent, manager->GetChannelGroup_FX_IgnoreVolume());
            manager->GetChannelGroup_NoFX_IgnoreVolume()->getParentGroup(&parent);
            EXPECT_EQ(parent, manager->GetChannelGroup_FMODMaster());
            manager->MainThreadCleanup();
        }
    }

    TEST_F(AudioManagerTest, ARefusedRate_FallsBackToTheKitsRateSilently)
    {
        StoredAudio stored;
        stored.sampleRate = 4000; // the loopback device does not render at 4 kHz
        LogCapture log;
        ReadStoredLayout(stored, *manager);
        ASSERT_NE(manager->GetFMODSystem(), nullptr);
        int rate = 0;
        manager->GetFMODSystem()->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(rate, 48000);
        EXPECT_EQ(log.Text(), "");
    }

    TEST_F(AudioManagerTest, DisabledAudio_BringsNoKitUp)
    {
        StoredAudio stored;
        stored.disable = true;
        ReadStoredLayout(stored, *manager);
        EXPECT_FALSE(manager->InitFMOD());
        EXPECT_EQ(manager->GetFMODSystem(), nullptr);
        EXPECT_EQ(manager->GetRealDSPTime(), 0u);
        manager->Update(); // nothing to do
    }

    TEST_F(AudioManagerTest, AFailedInit_FallsBackToTheNullOutputOnce_AndItsOutputIsSilent)
    {
        FMOD_Testing::FailNext("System::init", FMOD_ERR_OUTPUT_INIT);
        StoredAudio stored;
        LogCapture log;
        ReadStoredLayout(stored, *manager);
        FMOD_Testing::Reset();
        ASSERT_NE(manager->GetFMODSystem(), nullptr);
        EXPECT_FALSE(manager->IsAudioDisabled());
        EXPECT_EQ(1u, log.Count("FMOD failed to initialize the output device, attempting to initialize the null output."));
        float peak = 1.0F;
        struct Tap
        {
            static void Take(const float* frames, unsigned int count, int channels, void* user)
            {
                float& peak = *static_cast<float*>(user);
                for (size_t i = 0; i < (size_t)count * (size_t)channels; ++i)
                    peak = std::max(peak, std::fabs(frames[i]));
            }
        };
        ASSERT_EQ(FMOD_OK, FMOD_System_SetOutputTap(manager->GetFMODSystem(), &Tap::Take, &peak));
        peak = 0.0F;
        clock->AdvanceSeconds(0.1);
        manager->Update();
        EXPECT_LT(0u, manager->GetRealDSPTime()) << "the null output renders";
        EXPECT_EQ(0.0F, peak);
        FMOD_System_SetOutputTap(manager->GetFMODSystem(), nullptr, nullptr);
    }

    TEST_F(AudioManagerTest, AFailedSetUp_DisablesAudioAndLoading_ThenDoesNothing)
    {
        FMOD_Testing::FailNext("System::init", FMOD_ERR_OUTPUT_INIT, 2);
        StoredAudio stored;
        {
            LogCapture log;
            ReadStoredLayout(stored, *manager);
            EXPECT_TRUE(log.Contains("FMOD failed to initialize ... "));
        }
        FMOD_Testing::Reset();
        EXPECT_TRUE(manager->IsAudioDisabled());
        EXPECT_EQ(nullptr, manager->GetSoundManager());
        EXPECT_EQ(nullptr, GetSoundManagerPtr());
        LogCapture quiet;
        manager->Update();
        AudioClip* clip = CreateObjectFromCode<AudioClip>();
        clip->m_PreloadAudioData = false;
        clip->m_Resource.m_Source = "clip.wav";
        EXPECT_TRUE(clip->LoadAudioData()) << "loading does nothing and reports it";
        EXPECT_FALSE(clip->GetSoundHandle().IsValid());
        EXPECT_EQ(0, clip->GetLoadState());
        EXPECT_FALSE(clip->AllocateChannel(false, 0).IsValid());
        EXPECT_TRUE(clip->UnloadAudioData());
        EXPECT_TRUE(quiet.Entries().empty());
        DestroySingleObject(clip);
    }

    TEST_F(AudioManagerTest, TwoPausesAndOneResume_AddExactlyThePausedSpan)
    {
        StoredAudio stored;
        ReadStoredLayout(stored, *manager);
        ASSERT_NE(manager->GetFMODSystem(), nullptr);
        unsigned int block = 0;
        manager->GetFMODSystem()->getDSPBufferSize(&block, nullptr);
        auto RenderBlocks = [&](int blocks) {
            clock->AdvanceSeconds(blocks * (double)block / 48000.0 + 1e-6);
            manager->Update();
        };
        RenderBlocks(2);
        manager->SetApplicationPause(true);
        const uint64_t start = manager->GetRealDSPTime();
        RenderBlocks(3);
        manager->SetApplicationPause(true); // already paused: nothing changes
        RenderBlocks(2);
        manager->SetApplicationPause(false);
        EXPECT_EQ(manager->GetPausedDSPTicks(), manager->GetRealDSPTime() - start);
        EXPECT_EQ(manager->GetPausedDSPTicks(), 5u * block);
        EXPECT_TRUE(!manager->ShouldSourcePause(false));
        manager->SetListenerPause(true);
        EXPECT_TRUE(manager->ShouldSourcePause(false));
        EXPECT_FALSE(manager->ShouldSourcePause(true));
    }

    TEST_F(AudioManagerTest, TheMasterDSP_CountsTheMixedSamples)
    {
        StoredAudio stored;
        ReadStoredLayout(stored, *manager);
        ASSERT_NE(manager->GetFMODSystem(), nullptr);
        const uint64_t before = GetAudioMasterDSPState().tick;
        clock->AdvanceSeconds(0.1);
        manager->Update();
        EXPECT_EQ(GetAudioMasterDSPState().tick - before, manager->GetRealDSPTime());
        EXPECT_EQ(GetAudioMasterDSPState().flags & 1u, 1u);
        EXPECT_EQ(GetAudioMasterDSPState().sampleRate, 48000);
    }

    TEST(AudioManagerFiles, OnlyTheDataFolderOpens)
    {
        const bool started = GetFileSystem() == nullptr;
        if (started)
            FileSystem::Start();
        char folder[] = "/tmp/audio-data-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        const std::string inside = std::string(folder) + "/clip.bin";
        FILE* f = fopen(inside.c_str(), "wb");
        fputs("12345", f);
        fclose(f);
        const std::string previous = GetFileSystem()->SetCurrentDirectory(folder);
        unsigned int size = 0;
        void* handle = nullptr;
        ASSERT_EQ(FMOD_FILE_Open("clip.bin", 0, &size, &handle, nullptr), FMOD_OK);
        EXPECT_EQ(size, 5u);
        char bytes[8] = {};
        unsigned int read = 0;
        EXPECT_EQ(FMOD_FILE_Read(handle, bytes, 8, &read, nullptr), FMOD_ERR_FILE_EOF);
        EXPECT_EQ(read, 5u);
        EXPECT_EQ(FMOD_FILE_Seek(handle, 2, nullptr), FMOD_OK);
        EXPECT_EQ(FMOD_FILE_Read(handle, bytes, 3, &read, nullptr), FMOD_OK);
        EXPECT_EQ(std::string(bytes, 3), "345");
        EXPECT_EQ(FMOD_FILE_Close(handle, nullptr), FMOD_OK);
        for (const char* outside : {"/etc/passwd", "../../etc/passwd", "missing.bin"})
            EXPECT_EQ(FMOD_FILE_Open(outside, 0, &size, &handle, nullptr), FMOD_ERR_FILE_NOTFOUND) << outside;
        EXPECT_EQ(FMOD_FILE_Close(nullptr, nullptr), FMOD_ERR_FILE_BAD);
        EXPECT_EQ(FMOD_FILE_Read(nullptr, bytes, 1, &read, nullptr), FMOD_ERR_INTERNAL);
        GetFileSystem()->SetCurrentDirectory(previous.c_str());
        remove(inside.c_str());
        rmdir(folder);
        if (started)
            FileSystem::Shutdown();
    }

    TEST(AudioManagerMeters, TimeConstant_FollowsItsClosedForm)
    {
        EXPECT_EQ(AudioMeasurement_GetTimeConstant(0.5F, 0.0F), 1.0F);
        for (float samples : {1.0F, 10.0F, 480.0F})
            EXPECT_NEAR(AudioMeasurement_GetTimeConstant(0.99F, samples), 1.0F - std::pow(0.01F, 1.0F / samples), 2e-3F) << samples;
    }
}

namespace
{
    class AudioManagerKitTest : public AudioKitTest
    {
    protected:
        void TearDown() override
        {
            FMOD_Testing::Reset();
            AudioKitTest::TearDown();
        }
        static bool Has(const std::vector<std::string>& journal, const std::string& line)
        {
            return std::find(journal.begin(), journal.end(), line) != journal.end();
        }
    };

    TEST_F(AudioManagerKitTest, ADeviceListChange_IsHandledWithinOneUpdate_AFailedSwitchRebuildsTheKit)
    {
        FMOD_Testing::SetJournal(true);
        FMOD_Testing::ChangeDriverList(2);
        {
            LogCapture log;
            Frame();
            const std::vector<std::string> journal = FMOD_Testing::TakeJournal();
            EXPECT_TRUE(Has(journal, "System::setDriver 0")) << "the default device again";
            EXPECT_FALSE(Has(journal, "System::init 512"));
            EXPECT_FALSE(log.Contains("Default audio device was changed"));
        }
        FMOD_Testing::FailNext("System::setDriver", FMOD_ERR_OUTPUT_INIT);
        FMOD_Testing::ChangeDriverList(1);
        LogCapture log;
        Frame();
        EXPECT_TRUE(log.Contains("Default audio device was changed, but the audio system failed to initialize it ("));
        EXPECT_TRUE(Has(FMOD_Testing::TakeJournal(), "System::init 512")) << "rebuilt in the same update";
        EXPECT_NE(nullptr, manager->GetSoundManager());
        Frame();
        EXPECT_FALSE(Has(FMOD_Testing::TakeJournal(), "System::init 512")) << "once";
    }
}
