#include "Runtime/Audio/AudioCustomFilter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Platform/Audio/AudioOutput.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Mono/ScriptComponentTestSupport.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Testing/LogCapture.h"

namespace FilterScripts
{
    // Negates the block in place.
    class Negating : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Negating, ZuvevEngine::MonoBehaviour)
    public:
        void OnAudioFilterRead(Vu2Rid::ArrayOf<float> data, int32_t channels)
        {
            lastChannels = channels;
            for (uintptr_t i = 0; i < data.Length(); ++i)
                data[i] = -data[i];
        }
        static inline int32_t lastChannels = 0;
    };

    // Tells the test which thread ran it, once.
    class Signalling : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Signalling, ZuvevEngine::MonoBehaviour)
    public:
        void OnAudioFilterRead(Vu2Rid::ArrayOf<float>, int32_t)
        {
            std::lock_guard<std::mutex> guard(lock);
            if (ran)
                return;
            ran = true;
            thread = std::this_thread::get_id();
            done.notify_all();
        }
        static inline std::mutex lock;
        static inline std::condition_variable done;
        static inline bool ran = false;
        static inline std::thread::id thread;
    };

    // Zeroes the block, then throws.
    class Throwing : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Throwing, ZuvevEngine::MonoBehaviour)
    public:
        void OnAudioFilterRead(Vu2Rid::ArrayOf<float> data, int32_t)
        {
            for (uintptr_t i = 0; i < data.Length(); ++i)
                data[i] = 0.0f;
            Vu2Rid::RaiseException("System", "InvalidOperationException", "filter broke");
        }
    };
}

VU2RID_DESCRIBE(FilterScripts::Negating) { VU2RID_METHOD(OnAudioFilterRead); }
VU2RID_DESCRIBE(FilterScripts::Throwing) { VU2RID_METHOD(OnAudioFilterRead); }
VU2RID_DESCRIBE(FilterScripts::Signalling) { VU2RID_METHOD(OnAudioFilterRead); }

namespace
{
    void RegisterFilterImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-AudioFilter.dll");
        Vu2Rid::RegisterClass<FilterScripts::Negating>(image, "", "Negating");
        Vu2Rid::RegisterClass<FilterScripts::Throwing>(image, "", "Throwing");
        Vu2Rid::RegisterClass<FilterScripts::Signalling>(image, "", "Signalling");
    }
    void QueueFilterImage()
    {
        static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterFilterImage), true);
        (void)s_Queued;
    }

    class FilterScriptBase : public ScriptComponentTest
    {
    protected:
        FilterScriptBase() : ScriptComponentTest({ "Assembly-AudioFilter.dll" }) { QueueFilterImage(); }
        void SetUp() override
        {
            ScriptComponentTest::SetUp();
            RegisterAllInternalCalls();
        }
    };

    // Script filters on the master group, whose units the layer runs on every block.
    class AudioCustomFilterTest : public AudioKitTestOn<FilterScriptBase>
    {
    protected:
        void SetUp() override
        {
            AudioKitTestOn<FilterScriptBase>::SetUp();
            FMOD::System* system = manager->GetFMODSystem();
            std::vector<float> level(48000, 0.25f);
            sound = MakeFloatSound(system, level, FMOD_LOOP_NORMAL);
            ASSERT_NE(nullptr, sound);
            FMOD::Channel* channel = nullptr;
            system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
            FMOD_System_SetOutputTap(system, [](const float* frames, unsigned int count, int channels, void* user) {
                static_cast<std::vector<float>*>(user)->assign(frames, frames + count * unsigned(channels));
            }, &out);
            Frame();
            plain = out.at(100);
            ASSERT_GT(plain, 0.05f);
        }
        void TearDown() override
        {
            filter.reset();
            FMOD_System_SetOutputTap(manager->GetFMODSystem(), nullptr, nullptr);
            sound->release();
            AudioKitTestOn<FilterScriptBase>::TearDown();
        }
        MonoBehaviour& Attach(const char* script)
        {
            MonoBehaviour& behaviour = AddScript(MakeGameObject(script), ScriptClass("", script));
            filter.reset(new AudioCustomFilter(&behaviour));
            FMOD::DSP* dsp = filter->GetDSP();
            EXPECT_NE(nullptr, dsp);
            bool bypass = false;
            dsp->getBypass(&bypass);
            EXPECT_TRUE(bypass) << "a new script filter starts bypassed";
            dsp->setBypass(false);
            manager->GetChannelGroup_FMODMaster()->addDSP(dsp, nullptr);
            return behaviour;
        }

        FMOD::Sound* sound = nullptr;
        std::vector<float> out;
        float plain = 0.0f;
        std::unique_ptr<AudioCustomFilter> filter;
    };

    TEST_F(AudioCustomFilterTest, ANegatingScript_InvertsTheBlock)
    {
        Attach("Negating");
        Frame();
        EXPECT_FLOAT_EQ(-plain, out.at(100));
        EXPECT_FLOAT_EQ(-plain, out.at(101));
        EXPECT_EQ(2, FilterScripts::Negating::lastChannels) << "interleaved, the output's channels";
        EXPECT_FALSE(filter->IsInCallback());
    }

    TEST_F(AudioCustomFilterTest, AThrowingScript_IsLoggedAndPassesTheInput)
    {
        LogCapture log;
        Attach("Throwing");
        Frame();
        EXPECT_FLOAT_EQ(plain, out.at(100)) << "not the zeroes the script left";
        EXPECT_TRUE(log.Contains("filter broke")) << log.Text();
    }

    TEST_F(AudioCustomFilterTest, ADisabledBehaviour_PassesTheInput_ReleasedTheDSPLeavesTheChain)
    {
        MonoBehaviour& behaviour = Attach("Negating");
        behaviour.SetEnabled(false);
        filter->GetDSP()->setBypass(false); // the kit still runs it: the callback sees the disabled flag
        Frame();
        EXPECT_FLOAT_EQ(plain, out.at(100));
        behaviour.SetEnabled(true);
        filter->GetDSP()->setBypass(false);
        Frame();
        EXPECT_FLOAT_EQ(-plain, out.at(100));
        filter.reset();
        Frame();
        EXPECT_FLOAT_EQ(plain, out.at(100));
    }
}

namespace
{
    // A script filter on a game object with a source and a listener, made
    // through the audio module as the script component does.
    class ScriptFilterOwnerTest : public AudioKitTestOn<FilterScriptBase>
    {
    protected:
        void SetUp() override
        {
            AudioKitTestOn<FilterScriptBase>::SetUp();
            InitializeAudioModule();
        }
        void TearDown() override
        {
            AudioKitTestOn<FilterScriptBase>::TearDown();
            CleanupAudioModule();
        }
        template<class T>
        T& AddAudio(Zuvev::GameObject& gameObject)
        {
            std::string error;
            Zuvev::Component* added = AddComponent(gameObject, T::GetClassIDStatic(), nullptr, &error);
            EXPECT_NE(nullptr, added) << error;
            return *static_cast<T*>(added);
        }
        AudioSource& AddSource(Zuvev::GameObject& gameObject)
        {
            AudioSource& source = AddAudio<AudioSource>(gameObject);
            source.m_PlayOnAwake = false;
            return source;
        }
    };

    TEST_F(ScriptFilterOwnerTest, TheListenerTookItFirst_TheSourceWarnsAndLeavesIt_ARebuiltKitKeepsItsBypass)
    {
        Zuvev::GameObject& gameObject = MakeGameObject("Both");
        MonoBehaviour& script = AddScript(gameObject, ScriptClass("", "Negating"));
        AddAudio<AudioListener>(gameObject);
        FMOD::DSP* dsp = script.GetDSP();
        ASSERT_NE(nullptr, dsp);
        ASSERT_TRUE(InChainOf(dsp, manager->GetChannelGroup_FX_IgnoreVolume()));
        AudioSource& source = AddSource(gameObject);
        {
            LogCapture log;
            source.Play();
            EXPECT_TRUE(log.Contains("GameObject has both an AudioSource and an AudioListener attached."));
            EXPECT_FALSE(source.GetChannel().IsValid());
        }
        source.ApplyFilters();
        EXPECT_TRUE(InChainOf(dsp, manager->GetChannelGroup_FX_IgnoreVolume())) << "it remains connected to the listener";
        source.SetEnabled(false);
        EXPECT_EQ(dsp, script.GetDSP()) << "the source's clean-up leaves the listener's filter";

        // A rebuilt kit gives the filter a new DSP with the bypass state it had, back on the listener's group.
        ASSERT_EQ(FMOD_OK, dsp->setBypass(false));
        manager->ShutdownReinitializeAndReload();
        dsp = script.GetDSP();
        ASSERT_NE(nullptr, dsp);
        bool bypass = true;
        ASSERT_EQ(FMOD_OK, dsp->getBypass(&bypass));
        EXPECT_FALSE(bypass);
        EXPECT_TRUE(InChainOf(dsp, manager->GetChannelGroup_FX_IgnoreVolume()));
        DestroyObjectHighLevel(&gameObject);  // while the kit is up
    }

    TEST_F(ScriptFilterOwnerTest, TheSourcePlaysItFirst_TheListenerSkipsIt_DeletingTheFilterStopsTheSource)
    {
        Zuvev::GameObject& gameObject = MakeGameObject("Both");
        MonoBehaviour& script = AddScript(gameObject, ScriptClass("", "Negating"));
        LogCapture log;
        AudioSource& source = AddSource(gameObject);  // plays on awake: the flag is cleared after
        source.Play();
        EXPECT_EQ("", log.Text()) << "the filter's channel starts from 0 without a message";
        ASSERT_TRUE(source.GetChannel().IsValid()) << "the filter is the source's sound";
        FMOD::DSP* dsp = script.GetDSP();
        AddAudio<AudioListener>(gameObject);
        EXPECT_FALSE(InChainOf(dsp, manager->GetChannelGroup_FX_IgnoreVolume()));
        DestroyObjectHighLevel(&script);
        EXPECT_FALSE(source.GetChannel().IsValid()) << "the source let go of the DSP before it went";
        Frame();
        DestroyObjectHighLevel(&gameObject);  // while the kit is up
    }
}

namespace
{
    // The kit's render on an output device's own thread (SDL's dummy driver).
    class AudioCustomFilterDeviceTest : public AudioKitTestOn<FilterScriptBase>
    {
    protected:
        void SetUp() override
        {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            FMOD_SetUseOutputDevices(true);
            AudioKitTestOn<FilterScriptBase>::SetUp();
        }
        void TearDown() override
        {
            AudioKitTestOn<FilterScriptBase>::TearDown();
            FMOD_SetUseOutputDevices(false);
        }
    };

    TEST_F(AudioCustomFilterDeviceTest, OnTheDevicesThread_TheCallbackAttachesAndRunsTheScript)
    {
        MonoBehaviour& behaviour = AddScript(MakeGameObject("Signalling"), ScriptClass("", "Signalling"));
        AudioCustomFilter filter(&behaviour);
        FMOD::DSP* dsp = filter.GetDSP();
        ASSERT_NE(nullptr, dsp);
        dsp->setBypass(false);
        manager->GetChannelGroup_FMODMaster()->addDSP(dsp, nullptr);
        {
            std::unique_lock<std::mutex> lock(FilterScripts::Signalling::lock);
            ASSERT_TRUE(FilterScripts::Signalling::done.wait_for(lock, std::chrono::seconds(20), [] { return FilterScripts::Signalling::ran; }));
            EXPECT_NE(std::this_thread::get_id(), FilterScripts::Signalling::thread);
        }
        filter.Cleanup(); // waits for a callback that is running
        EXPECT_FALSE(filter.IsInCallback());
    }
}
