#include "EngineScriptingAPI/Audio/AudioSource.h"

#include <cmath>
#include <string>
#include <vector>

#include "EngineScriptingAPI/PhysicsTestSupport.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioScriptBufferManager.h"
#include "Runtime/Audio/AudioScriptingClasses.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Testing/LogCapture.h"

namespace Script = ZuvevEngine;

namespace AudioTests
{
    std::vector<std::string> s_Heard;

    // Listens to configuration changes under a name.
    class Listener : public System::Object
    {
        VU2RID_CLASS(Listener, System::Object)
    public:
        int32_t m_Tag;
        bool m_Reenter;
        void OnChanged(bool deviceWasChanged)
        {
            s_Heard.push_back(std::to_string(m_Tag) + (deviceWasChanged ? ":device" : ":settings"));
            if (m_Reenter)
            {
                GetAudioManager().SetConfigurationChangePending(deviceWasChanged);
                GetAudioManager().HandlePendingAudioConfigurationCallback();
            }
        }
    };
    // Counts the samples it is asked for and the positions it is told.
    class Reader : public System::Object
    {
        VU2RID_CLASS(Reader, System::Object)
    public:
        int32_t m_Samples;
        int32_t m_Position;
        float m_Fill;
        void Read(Vu2Rid::ArrayOf<float> data)
        {
            m_Samples += (int32_t)data.Length();
            for (uintptr_t i = 0; i < data.Length(); ++i)
                data[i] = m_Fill;
        }
        void Seek(int32_t position) { m_Position = position; }
    };
}
VU2RID_DESCRIBE(AudioTests::Listener)
{
    VU2RID_FIELD(m_Tag);
    VU2RID_FIELD(m_Reenter);
    VU2RID_METHOD(OnChanged);
}
VU2RID_DESCRIBE(AudioTests::Reader)
{
    VU2RID_FIELD(m_Samples);
    VU2RID_FIELD(m_Position);
    VU2RID_FIELD(m_Fill);
    VU2RID_METHOD(Read);
    VU2RID_METHOD(Seek);
}

namespace
{
    using AudioTests::Listener;
    typedef Script::AudioSettings::AudioConfigurationChangeHandler Handler;

    void RegisterAudioTestClasses()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("AudioTests.dll");
        Vu2Rid::RegisterClass<AudioTests::Listener>(image, "AudioTests", "Listener");
        Vu2Rid::RegisterClass<AudioTests::Reader>(image, "AudioTests", "Reader");
    }

    class AudioWrappers : public EngineScriptingAPITest::ComponentWrappers
    {
    protected:
        void SetUp() override
        {
            ComponentWrappers::SetUp();
            static const bool s_Registered = (Vu2Rid::QueueImageRegistration(&RegisterAudioTestClasses), true);
            (void)s_Registered;
            AudioTests::s_Heard.clear();
            Script::AudioSettings::OnAudioConfigurationChanged = nullptr;
            // The configuration notification is the audio manager's (no kit needed).
            audio = static_cast<AudioManager*>(Object::Produce(AudioManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kAudioManager, audio);
            data.reset(new ScopedAudioDataFolder());
        }
        void TearDown() override
        {
            Script::AudioSettings::OnAudioConfigurationChanged = nullptr;
            // The kit's clean-up stops the sources' channels.
            SetManagerPtrInContext(ManagerContext::kAudioManager, nullptr);
            DestroySingleObject(audio);
            for (AudioClip* clip : clips)
                DestroySingleObject(clip);
            ComponentWrappers::TearDown();
            data.reset();
        }
        // The kit up on the null output.
        void StartKit()
        {
            audio->Reset();
            audio->AwakeFromLoad(kDefaultAwakeFromLoad);
            ASSERT_NE(nullptr, audio->GetSoundManager());
        }
        // A loaded tone clip, destroyed after the test's objects.
        AudioClip* ToneClip(const char* name)
        {
            AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            clips.push_back(clip);
            data->LoadTone(*clip, name);
            return clip;
        }
        AudioSource& MakeSource()
        {
            AudioSource& source = *Make("Speaker", "AudioSource").QueryComponent<AudioSource>();
            source.m_PlayOnAwake = false;
            return source;
        }
        AudioManager* audio = nullptr;
        std::unique_ptr<ScopedAudioDataFolder> data;
        std::vector<AudioClip*> clips;

        Handler* Listen(int32_t tag, bool reenter = false)
        {
            Listener* listener = Vu2Rid::New<Listener>();
            listener->m_Tag = tag;
            listener->m_Reenter = reenter;
            return Vu2Rid::NewDelegate<Handler, &Listener::OnChanged>(listener);
        }
    };
}

TEST_F(AudioWrappers, PlayOneShotWithoutAScale_PlaysAtOne_AndANullClipPlaysNothing_StopEndsThem)
{
    StartKit();
    AudioSource& source = MakeSource();
    AudioClip* clip = ToneClip("shot.wav");
    Script::AudioSource* script = ScriptFor<Script::AudioSource>(&source);
    Script::AudioClip* scriptClip = ScriptFor<Script::AudioClip>(clip);
    script->PlayOneShot(scriptClip);
    script->PlayOneShot(scriptClip, 0.25F);
    script->PlayOneShot(nullptr);
    EXPECT_EQ(2, source.GetOneShotCount());
    script->Stop();
    EXPECT_EQ(0, source.GetOneShotCount()) << "Stop from script ends the one-shots too";

    script->set_clip(scriptClip);
    EXPECT_EQ(clip, source.GetAudioClip());
    script->set_clip(nullptr);
    EXPECT_EQ(nullptr, source.GetAudioClip());
    script->set_mute(true);
    EXPECT_TRUE(source.GetMute());
    EXPECT_EQ("NullReferenceException", EngineScriptingAPITest::MessageRaisedBy([] { Script::ObjectRef<Script::AudioSource>()->Stop(); }).substr(0, 22));
}

TEST_F(AudioWrappers, PlayWithSamples_StartsThatLongAfterTheNextAudioUpdate_AndWarnsOncePerCall)
{
    StartKit();
    AudioSource& source = MakeSource();
    Script::AudioSource* script = ScriptFor<Script::AudioSource>(&source);
    script->set_clip(ScriptFor<Script::AudioClip>(ToneClip("later.wav")));
    LogCapture log;
    script->Play();
    EXPECT_TRUE(source.GetChannel().IsValid());
    EXPECT_TRUE(log.Entries().empty());
    script->Play(44100);
    script->Play(44100);
    EXPECT_EQ(2u, log.Count("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!"));
    const uint64_t now = audio->GetRealDSPTime();
    audio->ProcessScheduledSources();
    int rate = 0;
    audio->GetFMODSystem()->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    unsigned int high = 0, low = 0;
    ASSERT_EQ(FMOD_OK, source.GetChannel()->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &high, &low));
    EXPECT_EQ(now + (uint64_t)rate, ((uint64_t)high << 32) | low) << "one second of the DSP clock";
}

TEST_F(AudioWrappers, Pitch_IgnoresNaNAndInfinity_WithTheirTexts_AlsoForADestroyedSource)
{
    AudioSource& source = MakeSource();
    Script::AudioSource* script = ScriptFor<Script::AudioSource>(&source);
    script->set_pitch(1.5F);
    {
        LogCapture log;
        script->set_pitch(std::nanf(""));
        script->set_pitch(INFINITY);
        EXPECT_EQ(1.5F, source.GetPitch());
        EXPECT_TRUE(log.Contains("Attempt to set pitch to NaN value from script ignored!"));
        EXPECT_TRUE(log.Contains("Attempt to set pitch to infinite value from script ignored!"));
    }
    DestroyObjectHighLevel(&source);
    LogCapture log;
    EXPECT_EQ("nothing", EngineScriptingAPITest::MessageRaisedBy([script] { script->set_pitch(INFINITY); }));
    EXPECT_TRUE(log.Contains("Attempt to set pitch to infinite value from script ignored!"));
    EXPECT_EQ("NullReferenceException", EngineScriptingAPITest::MessageRaisedBy([script] { script->set_pitch(2.0F); }).substr(0, 22));
}

TEST_F(AudioWrappers, ConfigurationChange_RunsTheListenersInCombinationOrder_AndStopsNestedCallsAtTwo)
{
    InitializeAudioScriptingClasses();
    EXPECT_FALSE(GetAudioScriptingClasses().invokeOnAudioConfigurationChanged.IsNull());
    EXPECT_FALSE(GetAudioScriptingClasses().invokePCMReaderCallback_Internal.IsNull());
    // No listener: nothing happens.
    audio->SetConfigurationChangePending(true);
    audio->HandlePendingAudioConfigurationCallback();
    EXPECT_TRUE(AudioTests::s_Heard.empty());

    Handler* first = Listen(1);
    Script::AudioSettings::add_OnAudioConfigurationChanged(first);
    Script::AudioSettings::add_OnAudioConfigurationChanged(Listen(2));
    audio->SetConfigurationChangePending(true);
    audio->HandlePendingAudioConfigurationCallback();
    audio->HandlePendingAudioConfigurationCallback();   // no longer pending
    EXPECT_EQ((std::vector<std::string>{"1:device", "2:device"}), AudioTests::s_Heard);

    AudioTests::s_Heard.clear();
    Script::AudioSettings::remove_OnAudioConfigurationChanged(first);
    Script::AudioSettings::add_OnAudioConfigurationChanged(Listen(3, true));
    LogCapture log;
    audio->SetConfigurationChangePending(false);
    audio->HandlePendingAudioConfigurationCallback();
    EXPECT_EQ((std::vector<std::string>{"2:settings", "3:settings", "2:settings", "3:settings"}), AudioTests::s_Heard);
    EXPECT_TRUE(log.Contains("It appears that OnAudioConfigurationChanged is being called recursively"));
}

TEST_F(AudioWrappers, PCMEntryPoints_CallTheClipsCallbacks_OrNothing)
{
    Script::AudioClip* clip = Vu2Rid::New<Script::AudioClip>();
    clip->InvokePCMReaderCallback_Internal(Vu2Rid::ArrayOf<float>::New(4));
    clip->InvokePCMSetPositionCallback_Internal(9);
    AudioTests::Reader* reader = Vu2Rid::New<AudioTests::Reader>();
    clip->m_PCMReaderCallback = Vu2Rid::NewDelegate<Script::AudioClip::PCMReaderCallback, &AudioTests::Reader::Read>(reader);
    clip->m_PCMSetPositionCallback = Vu2Rid::NewDelegate<Script::AudioClip::PCMSetPositionCallback, &AudioTests::Reader::Seek>(reader);
    clip->InvokePCMReaderCallback_Internal(Vu2Rid::ArrayOf<float>::New(4));
    clip->InvokePCMSetPositionCallback_Internal(9);
    EXPECT_EQ(4, reader->m_Samples);
    EXPECT_EQ(9, reader->m_Position);
}

TEST_F(AudioWrappers, AUserPCMClip_IsFilledByItsScript_AndAShortArrayLeavesZeroesNotStrayBytes)
{
    StartKit();
    AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    Script::AudioClip* scriptClip = ScriptFor<Script::AudioClip>(clip);
    AudioTests::Reader* reader = Vu2Rid::New<AudioTests::Reader>();
    reader->m_Fill = 0.5F;
    scriptClip->m_PCMReaderCallback = Vu2Rid::NewDelegate<Script::AudioClip::PCMReaderCallback, &AudioTests::Reader::Read>(reader);
    scriptClip->m_PCMSetPositionCallback = Vu2Rid::NewDelegate<Script::AudioClip::PCMSetPositionCallback, &AudioTests::Reader::Seek>(reader);

    clip->EnableLegacyMode();
    AudioClip::LegacyData& legacy = *clip->GetLegacyData();
    legacy.userPCM = true;
    legacy.userPCMLength = 2048;
    legacy.streamUserPCM = false;
    legacy.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    legacy.pcmReaderMethod = RequireMethod("ZuvevEngine.dll", "ZuvevEngine", "AudioClip", "InvokePCMReaderCallback_Internal");
    legacy.pcmSetPositionMethod = RequireMethod("ZuvevEngine.dll", "ZuvevEngine", "AudioClip", "InvokePCMSetPositionCallback_Internal");
    clip->m_Channels = 1;
    clip->m_Frequency = 48000;
    ASSERT_TRUE(clip->LoadSound());
    EXPECT_EQ(2048, reader->m_Samples) << "the sample was read from the script when made";
    FMOD::Sound* sound = clip->GetSoundHandle()->GetSound();
    ASSERT_NE(nullptr, sound);

    // Ten bytes ask for two floats and two bytes more: those are zeroed.
    uint8_t bytes[10];
    memset(bytes, 0xAB, sizeof bytes);
    EXPECT_EQ(FMOD_OK, AudioClip::ScriptPCMReadCallback(sound, bytes, sizeof bytes));
    float first[2];
    memcpy(first, bytes, sizeof first);
    EXPECT_EQ(0.5F, first[0]);
    EXPECT_EQ(0.5F, first[1]);
    EXPECT_EQ(0, bytes[8]);
    EXPECT_EQ(0, bytes[9]);
    EXPECT_EQ(FMOD_OK, AudioClip::ScriptPCMSetPositionCallback(sound, 0, 77, FMOD_TIMEUNIT_PCM));
    EXPECT_EQ(77, reader->m_Position);
    DestroySingleObject(clip);
}
