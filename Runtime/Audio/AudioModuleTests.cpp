#include "Runtime/Audio/AudioModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Audio/Testing/AudioKitTesting.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Audio/PartialDownloadForTests.h"
#include "Runtime/Audio/ToneWav.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Video/RecordingVideoTexture.h"

namespace
{
    // The module's interface over a kit on the null output; the kit's
    // journal, the manager's state and recording video textures show what
    // each slot reached.
    class AudioModuleTest : public AudioSceneTest
    {
    protected:
        void SetUp() override
        {
            // Without the physics module a recording component takes the rigid body's row.
            SceneTest::ClaimRow(kRigidbody, &ProduceObject<SceneTest::RecordingComponent<kRigidbody> >,
                                (int)sizeof(SceneTest::RecordingComponent<kRigidbody>));
            AudioSceneTest::SetUp();
            InitializeAudioModule();
            audio = GetIAudio();
            ASSERT_NE(nullptr, audio);
        }
        void TearDown() override
        {
            CleanupAudioModule();
            EXPECT_EQ(nullptr, GetIAudio()) << "the clean-up registers null";
            FMOD_Testing::Reset();
            AudioSceneTest::TearDown();
        }
        // The listener lines of the kit's journal since the last call.
        static size_t ListenerSends()
        {
            size_t sends = 0;
            for (const std::string& line : FMOD_Testing::TakeJournal())
                sends += line.rfind("System::set3DListenerAttributes", 0) == 0 ? 1 : 0;
            return sends;
        }
        static size_t ClipCount()
        {
            dynamic_array<Object*> clips(kMemTempAlloc);
            Object::FindObjectsOfType(AudioClip::GetClassIDStatic(), clips);
            return clips.size();
        }
        static const int kRigidbody = 54;
        IAudio* audio = nullptr;
    };

    TEST_F(AudioModuleTest, PauseAndUpdateSlots_ReachTheAudioManagerThenTheSoundManager)
    {
        audio->SetListenerPause(true);  // slot 0
        EXPECT_TRUE(manager->ShouldSourcePause(false));
        EXPECT_FALSE(manager->ShouldSourcePause(true)) << "only the listener's pause";
        audio->SetListenerPause(false);
        audio->SetApplicationPause(true);  // slot 1
        EXPECT_TRUE(manager->ShouldSourcePause(true));
        audio->SetApplicationPause(false);
        EXPECT_FALSE(manager->ShouldSourcePause(false));

        // Slot 2: a listener under a rigid body sends in the fixed step; slot 3: one without, in the frame.
        Zuvev::GameObject& car = NewGameObject("Car");
        Add(car, kRigidbody);
        Add<AudioListener>(NewGameObject("Ear", &car.GetComponentTransform()), AudioListener::GetClassIDStatic());
        FMOD_Testing::SetJournal(true);
        audio->FixedUpdate();
        EXPECT_EQ(1u, ListenerSends());
        audio->Update();
        EXPECT_EQ(0u, ListenerSends());
        Add<AudioListener>(NewGameObject("Free"), AudioListener::GetClassIDStatic());
        ListenerSends();
        audio->Update();
        EXPECT_EQ(1u, ListenerSends());

        // The sound manager's half of slot 3 takes a finished load out of the loading list.
        SoundHandle loading = sounds->GetHandle(Tone("m.wav"), -1, FMOD_NONBLOCKING, 0, nullptr, false);
        ASSERT_TRUE(loading.IsValid());
        for (int i = 0; i < 2000 && sounds->GetLoadingCount() > 0; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            clock->AdvanceSeconds(0.02);
            audio->Update();
        }
        EXPECT_EQ(0, sounds->GetLoadingCount());
    }

    TEST_F(AudioModuleTest, VideoTextureSlots_ReachEveryListedTexture)
    {
        RecordingVideoTexture playing(true);
        audio->StopVideoTextures();     // slot 4
        audio->UpdateVideoTextures();   // slot 5
        audio->PauseVideoTextures();    // slot 6
        audio->SuspendVideoTextures();  // slot 7
        audio->ResumeVideoTextures();   // slot 8
        EXPECT_EQ("stop unload upload update pause suspend resume ", playing.calls);
    }

    TEST_F(AudioModuleTest, ClipSlots_MakeALegacyClipOverADownload_OrNothing)
    {
        // Slot 9: a stream the clip cannot take leaves no clip behind.
        PartialDownload* ogg = new PartialDownload("http://example.invalid/theme.ogg");
        EXPECT_EQ(0u, ClipCount());
        EXPECT_EQ(nullptr, audio->CreateAudioClipFromWWW(*ogg, true, false, 0));
        EXPECT_EQ(0u, ClipCount());
        ogg->Release();

        PartialDownload* wav = new PartialDownload("http://example.invalid/a.wav");
        wav->received = ToneWav(4800, 48000);
        wav->progress = 1.0F;
        AudioClip* clip = audio->CreateAudioClipFromWWW(*wav, false, false, 0);
        ASSERT_NE(nullptr, clip);
        EXPECT_NE(0, clip->GetInstanceID());
        ASSERT_NE(nullptr, clip->GetLegacyData());
        EXPECT_EQ(wav, clip->GetLegacyData()->download);
        EXPECT_TRUE(clip->GetSoundHandle().IsValid());
        DestroySingleObject(clip);
        wav->Release();

        // Slot 10.
        EXPECT_TRUE(audio->IsFormatSupportedByPlatform("WAV"));
        EXPECT_FALSE(audio->IsFormatSupportedByPlatform("ogg"));
        EXPECT_FALSE(audio->IsFormatSupportedByPlatform(nullptr));
    }

    TEST_F(AudioModuleTest, ScriptFilterSlots_MakeAskBypassAndDeleteTheFilter)
    {
        AudioCustomFilter* filter = audio->CreateAudioCustomFilter(nullptr);  // slot 12
        ASSERT_NE(nullptr, filter);
        FMOD::DSP* dsp = audio->GetDSPFromAudioCustomFilter(filter);  // slot 14
        ASSERT_NE(nullptr, dsp);
        EXPECT_EQ(filter->GetDSP(), dsp);
        EXPECT_EQ(dsp, audio->GetOrCreateDSPFromCustomFilter(filter));  // slot 11
        bool bypass = false;
        ASSERT_EQ(FMOD_OK, dsp->getBypass(&bypass));
        EXPECT_TRUE(bypass) << "a new filter starts bypassed";
        EXPECT_EQ(FMOD_OK, audio->SetBypassOnDSP(dsp, false));  // slot 15
        ASSERT_EQ(FMOD_OK, dsp->getBypass(&bypass));
        EXPECT_FALSE(bypass);
        filter->Cleanup();
        EXPECT_EQ(nullptr, audio->GetDSPFromAudioCustomFilter(filter));
        EXPECT_NE(nullptr, audio->GetOrCreateDSPFromCustomFilter(filter)) << "made again on demand";
        audio->DeleteAudioCustomFilter(filter);  // slot 13: its DSP goes with it (LeakSanitizer)
        audio->DeleteAudioCustomFilter(nullptr);
        EXPECT_EQ(nullptr, audio->GetDSPFromAudioCustomFilter(nullptr));
    }

    TEST_F(AudioModuleTest, ManagerSlots_AwakeTheManager_AndSetTheDrivers_FalseWithoutAManager)
    {
        manager->GetConfiguration().virtualVoiceCount = 100;
        audio->AudioManagerAwakeFromLoad(kDefaultAwakeFromLoad);  // slot 16: the kit set up again
        EXPECT_EQ(100, manager->GetActiveConfiguration().virtualVoiceCount);
        sounds = manager->GetSoundManager();

        EXPECT_TRUE(audio->SetActiveOutputDriver(nullptr)) << "driver 0";  // slot 17
        const FMOD_GUID unknown = { 0xdeadbeef, 1, 2, { 3, 4, 5, 6, 7, 8, 9, 10 } };
        EXPECT_FALSE(audio->SetActiveOutputDriver(&unknown));
        audio->SetDefaultMicrophoneDriver(&unknown);  // slot 18
        EXPECT_EQ(0xdeadbeefu, manager->GetDefaultMicrophoneDriver().Data1);

        SetManagerPtrInContext(ManagerContext::kAudioManager, nullptr);
        EXPECT_FALSE(audio->SetActiveOutputDriver(nullptr));
        audio->SetDefaultMicrophoneDriver(&unknown);
        audio->AudioManagerAwakeFromLoad(kDefaultAwakeFromLoad);
        audio->Update();
        SetManagerPtrInContext(ManagerContext::kAudioManager, manager);
    }
}
