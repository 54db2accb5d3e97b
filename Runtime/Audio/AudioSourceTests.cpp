#include "Runtime/Audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Audio/AudioOutput.h"
#include "Platform/Audio/Testing/AudioKitTesting.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/GameManagers/SettingsTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    // The journal lines of one call, their arguments only.
    std::vector<std::string> CallsOf(const std::vector<std::string>& journal, const std::string& call)
    {
        std::vector<std::string> found;
        for (const std::string& line : journal)
            if (line.rfind(call + " ", 0) == 0)
                found.push_back(line.substr(call.size() + 1));
        return found;
    }

    float s_Peak = 0.0F;
    void RecordPeak(const float* frames, unsigned int count, int channels, void*)
    {
        for (unsigned int i = 0; i < count * (unsigned)channels; ++i)
            s_Peak = std::max(s_Peak, std::fabs(frames[i]));
    }

    class AudioSourceTest : public AudioSceneTest
    {
    protected:
        void SetUp() override
        {
            AudioSceneTest::SetUp();
            FMOD_Testing::SetJournal(true);
        }
        void TearDown() override
        {
            FMOD_Testing::Reset();
            AudioSceneTest::TearDown();
            for (AudioClip* clip : clips)
                DestroySingleObject(clip);
        }
        // A clip of a tone loaded from its file, decompressed.
        AudioClip& ToneClip(const char* name, int frames = 24000)
        {
            AudioClip* clip = CreateObjectFromCode<AudioClip>();
            clips.push_back(clip);
            data->LoadTone(*clip, name, frames);
            EXPECT_EQ(SoundHandle::kLoaded, clip->GetLoadState());
            return *clip;
        }
        // A source that does not play on awake, with the clip when given.
        AudioSource& MakeSource(const char* name, AudioClip* clip = nullptr, const Vector3f& position = Vector3f(0, 0, 0))
        {
            Zuvev::GameObject& go = NewGameObject(name);
            go.GetComponentTransform().SetPosition(position);
            AudioSource& source = Add<AudioSource>(go, AudioSource::GetClassIDStatic());
            source.m_PlayOnAwake = false;
            source.SetAudioClip(clip);
            return source;
        }
        AudioListener& MakeListener() { return Add<AudioListener>(NewGameObject("Ear"), AudioListener::GetClassIDStatic()); }
        bool Listed(AudioSource& source, const AudioSourceList& list)
        {
            for (auto i = const_cast<AudioSourceList&>(list).begin(); i != const_cast<AudioSourceList&>(list).end(); ++i)
                if (i->GetData() == &source)
                    return true;
            return false;
        }
        // A low-pass filter component (no row in the class table: made in code) on the game object.
        AudioLowPassFilter& AddLowPass(Zuvev::GameObject& gameObject)
        {
            AudioLowPassFilter* filter = CreateObjectFromCode<AudioLowPassFilter>();
            gameObject.AddComponentInternal(filter);
            return *filter;
        }
        static float Cutoff(AudioLowPassFilter& filter)
        {
            float cutoff = 0.0F;
            EXPECT_EQ(FMOD_OK, filter.GetDSP()->getParameter(FMOD_DSP_LOWPASS_CUTOFF, &cutoff, nullptr, 0));
            return cutoff;
        }
        // The loudest output sample of eight frames after the source starts; stops it.
        float RenderedPeak(AudioSource& source)
        {
            EXPECT_EQ(FMOD_OK, FMOD_System_SetOutputTap(manager->GetFMODSystem(), RecordPeak, nullptr));
            source.Play();
            Frame();
            s_Peak = 0.0F;
            for (int frame = 0; frame < 8; ++frame)
                Frame();
            FMOD_System_SetOutputTap(manager->GetFMODSystem(), nullptr, nullptr);
            source.Stop(true);
            return s_Peak;
        }
        std::vector<AudioClip*> clips;
    };

    TEST_F(AudioSourceTest, ABuiltInFilter_JoinsTheChain_FollowsTheDistanceLowPass_AndIsReleasedAtCleanup)
    {
        MakeListener();
        AudioSource& source = MakeSource("Speaker", &ToneClip("lowpass.wav"), Vector3f(0, 0, 50));
        source.SetMaxDistance(100.0F);
        AudioLowPassFilter& lowPass = AddLowPass(source.GetGameObject());
        AnimationCurve& level = lowPass.GetCustomLowpassLevelCurve();
        level.AddKey(Keyframe(0.0F, 0.0F));
        level.AddKey(Keyframe(1.0F, 1.0F));
        source.Play();
        Frame();
        FMOD::DSP* dsp = lowPass.GetDSP();
        int outputs = 0;
        ASSERT_EQ(FMOD_OK, dsp->getNumOutputs(&outputs));
        EXPECT_EQ(1, outputs) << "in the source's wet group";
        EXPECT_FALSE(InChainOf(dsp, manager->GetChannelGroup_FX_IgnoreVolume()));
        EXPECT_NEAR(22000.0F - 21990.0F * 0.5F, Cutoff(lowPass), 0.5F) << "half way to the maximum distance";

        // A level of 0 opens it to 22 kHz, 1 closes it to 10 Hz; a single key holds at every distance.
        const struct { float key; float hertz; } levels[] = { { 0.0F, 22000.0F }, { 1.0F, 10.0F }, { 1.5F, 10.0F } };
        for (const auto& c : levels)
        {
            level.m_Curve.clear();
            level.AddKey(Keyframe(0.0F, c.key));
            source.UpdateParameters();
            EXPECT_FLOAT_EQ(c.hertz, Cutoff(lowPass)) << c.key;
        }

        // Bypassing effects turns the built-in filters off, and back on.
        for (bool bypass : { true, false })
        {
            source.m_BypassEffects = bypass;
            source.ConfigureFMODGroups();
            bool active = bypass;
            ASSERT_EQ(FMOD_OK, dsp->getActive(&active));
            EXPECT_EQ(!bypass, active);
        }

        source.SetEnabled(false);  // the clean-up releases the DSP: a new one has the kit's default cutoff
        EXPECT_FLOAT_EQ(5000.0F, Cutoff(lowPass));
    }

    TEST_F(AudioSourceTest, WithoutAClip_ABuiltInFirstFilter_WarnsNamingTheGameObject)
    {
        AudioSource& source = MakeSource("Filtered");
        AddLowPass(source.GetGameObject());
        LogCapture log;
        source.Play();
        EXPECT_TRUE(log.Contains("Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (Filtered)."));
        EXPECT_FALSE(source.GetChannel().IsValid());
    }

    TEST_F(AudioSourceTest, Attenuation_FollowsTheRolloffMode)
    {
        AudioSource& source = MakeSource("Speaker");
        const struct
        {
            int mode;
            float minDistance, maxDistance, distance, expected;
        } cases[] = {
            { AudioSource::kRolloffLogarithmic, 1, 500, 0.5F, 1.0F },  // inside the minimum: clamped
            { AudioSource::kRolloffLogarithmic, 1, 500, 4, 0.25F },
            { AudioSource::kRolloffLogarithmic, 1, 500, 0, 1.0F },     // divisor 1e-6, clamped
            { AudioSource::kRolloffLinear, 2, 2, 10, 1.0F },           // min = max
            { AudioSource::kRolloffLinear, 0, 10, 2.5F, 0.75F },
            { AudioSource::kRolloffCustom, 1, 10, 5, 0.5F },           // the default curve (0, 1) to (1, 0) at d / max
            { 7, 1, 10, 5, 1.0F },
        };
        for (const auto& c : cases)
        {
            source.m_RolloffMode = c.mode;
            source.m_MinDistance = c.minDistance;
            source.m_MaxDistance = c.maxDistance;
            EXPECT_NEAR(c.expected, source.EvaluateAttenuationCurve(c.distance), 1e-6F) << c.mode << " at " << c.distance;
        }
    }

    TEST_F(AudioSourceTest, Rendered_ASourceFourUnitsAway_PlaysAtAQuarterOfOneAtTheMinimumDistance)
    {
        MakeListener();
        AudioClip& clip = ToneClip("far.wav");
        float peaks[2] = {};
        const float distances[] = { 1.0F, 4.0F };
        for (int i = 0; i < 2; ++i)
            peaks[i] = RenderedPeak(MakeSource("Speaker", &clip, Vector3f(0, 0, distances[i])));
        ASSERT_GT(peaks[0], 0.1F);
        EXPECT_NEAR(0.25F, peaks[1] / peaks[0], 0.01F);
    }

    // Distance fades the 3D part only: ten units away (rolloff 0.1) a source
    // plays at 1 - level + level * 0.1 of itself at the minimum distance.
    TEST_F(AudioSourceTest, Rendered_FarAway_TheSpatialBlendLevelSetsHowMuchDistanceFades)
    {
        MakeListener();
        AudioClip& clip = ToneClip("blend.wav");
        const struct { float level, expected; } cases[] = { { 0.0F, 1.0F }, { 0.5F, 0.55F }, { 1.0F, 0.1F } };
        for (const auto& c : cases)
        {
            float peaks[2] = {};
            const float distances[] = { 1.0F, 10.0F };
            for (int i = 0; i < 2; ++i)
            {
                AudioSource& source = MakeSource("Speaker", &clip, Vector3f(0, 0, distances[i]));
                source.GetPanLevelCustomCurve().m_Curve.clear();
                source.GetPanLevelCustomCurve().AddKey(Keyframe(0.0F, c.level));
                peaks[i] = RenderedPeak(source);
            }
            ASSERT_GT(peaks[0], 0.1F) << c.level;
            EXPECT_NEAR(c.expected, peaks[1] / peaks[0], 0.01F) << "spatial blend " << c.level;
        }
    }

    TEST_F(AudioSourceTest, ChannelParameters_SpreadAndStereoPanAreClamped_ReverbMixBecomesRoomLevels)
    {
        AudioSource& source = MakeSource("Speaker", &ToneClip("spread.wav"));
        source.Play();
        Frame();
        const struct
        {
            float spread;
            const char* sent;
        } spreads[] = { { 1.5F, "360" }, { -0.2F, "0" }, { 0.5F, "180" } };
        for (const auto& c : spreads)
        {
            source.m_SpreadCustomCurve.m_Curve[0].value = c.spread;
            source.m_SpreadCustomCurve.InvalidateCache();
            FMOD_Testing::TakeJournal();
            source.UpdateParameters();
            EXPECT_EQ(std::vector<std::string>{ c.sent }, CallsOf(FMOD_Testing::TakeJournal(), "Channel::set3DSpread")) << c.spread;
        }
        const struct
        {
            float mix;
            int room;
        } mixes[] = { { 1.1F, 1000 }, { 1.0F, 0 }, { 0.5F, -602 }, { 0.0F, -10000 }, { -1.0F, -10000 } };
        for (const auto& c : mixes)
            EXPECT_EQ(c.room, ReverbZoneMixToRoom(c.mix)) << c.mix;
    }

    TEST_F(AudioSourceTest, Setters_ClampBeforeStoring)
    {
        AudioSource& source = MakeSource("Speaker");
        source.SetPriority(300);
        EXPECT_EQ(256, source.GetPriority());
        source.SetPriority(-3);
        EXPECT_EQ(0, source.GetPriority());
        source.SetMinDistance(5.0F);
        source.SetMaxDistance(2.0F);
        EXPECT_EQ(5.0F, source.GetMaxDistance());
        source.SetVolume(1.5F);
        EXPECT_EQ(1.0F, source.GetVolume());
    }

    TEST_F(AudioSourceTest, Pitch_InfiniteNaNOrNegativeOnACompressedClip_WarnsAndKeepsThePitch)
    {
        AudioClip& compressed = ToneClip("pitch.wav");
        compressed.m_CompressionFormat = 1;
        compressed.m_LoadType = SampleClip::kCompressedInMemory;
        AudioSource& source = MakeSource("Speaker", &compressed);
        source.SetPitch(0.5F);
        const struct
        {
            float pitch;
            const char* warning;
        } cases[] = {
            { std::numeric_limits<float>::infinity(), "Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!" },
            { std::nanf(""), "Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!" },
            { -1.0F, "Attempt to set pitch to a negative value in AudioSource::SetPitch ignored!" },
        };
        for (const auto& c : cases)
        {
            LogCapture log;
            source.SetPitch(c.pitch);
            EXPECT_TRUE(log.Contains(c.warning)) << c.pitch;
            EXPECT_EQ(0.5F, source.GetPitch());
        }
        compressed.m_LoadType = SampleClip::kDecompressOnLoad;
        source.SetPitch(-1.0F);
        EXPECT_EQ(-1.0F, source.GetPitch()) << "decompressed at load time, a negative pitch plays backwards";
    }

    TEST_F(AudioSourceTest, Play_OnADisabledSource_OnlyWarns_WithoutClipOrFilter_IsSilentWithoutMessage)
    {
        AudioSource& source = MakeSource("Speaker", &ToneClip("disabled.wav"));
        source.SetEnabled(false);
        {
            LogCapture log;
            source.Play();
            EXPECT_TRUE(log.Contains("Can not play a disabled audio source"));
            EXPECT_FALSE(source.GetChannel().IsValid());
        }
        AudioSource& empty = MakeSource("Empty");
        LogCapture log;
        empty.Play();
        Frame();
        EXPECT_FALSE(empty.GetChannel().IsValid());
        EXPECT_TRUE(log.Entries().empty());
    }

    TEST_F(AudioSourceTest, Play_IsScheduledForTheNextUpdate_WhichUnpausesIt)
    {
        AudioSource& source = MakeSource("Speaker", &ToneClip("scheduled.wav"));
        source.Play();
        ASSERT_TRUE(source.GetChannel().IsValid());
        EXPECT_TRUE(source.GetChannel()->IsPaused());
        EXPECT_TRUE(Listed(source, manager->GetScheduledSources()));
        Frame();
        EXPECT_FALSE(Listed(source, manager->GetScheduledSources()));
        EXPECT_TRUE(Listed(source, manager->GetAudioSources()));
        EXPECT_FALSE(source.GetChannel()->IsPaused());
    }

    TEST_F(AudioSourceTest, Play_WhilePaused_Resumes_PlayingAgain_Restarts_OneShotsPlayOn)
    {
        AudioClip& clip = ToneClip("restart.wav");
        AudioSource& source = MakeSource("Speaker", &clip);
        source.Play();
        Frame();
        SoundChannelInstance* first = source.GetChannel().GetInstance();
        first->SetPaused(true);
        source.Play();
        EXPECT_EQ(first, source.GetChannel().GetInstance()) << "a paused channel resumes";
        EXPECT_FALSE(first->IsPaused());
        EXPECT_FALSE(Listed(source, manager->GetScheduledSources()));

        source.PlayOneShot(clip, 0.5F);
        EXPECT_EQ(1, source.GetOneShotCount());
        source.Play();
        EXPECT_NE(first, source.GetChannel().GetInstance()) << "a playing channel restarts";
        EXPECT_EQ(1, source.GetOneShotCount());
        Frame();
        EXPECT_EQ(1, source.GetOneShotCount());
        EXPECT_TRUE(Listed(source, manager->GetAudioSources()));
    }

    // What the start observer was told: the source and the clip of each start.
    std::vector<std::pair<const AudioSource*, const AudioClip*> > s_Starts;
    void RecordStart(const AudioSource& source, const AudioClip& clip) { s_Starts.emplace_back(&source, &clip); }

    TEST_F(AudioSourceTest, StartObserver_IsToldOfEachClipStarted_NotOfResumesOrSilentPlays)
    {
        AudioClip& clip = ToneClip("observed.wav");
        AudioClip& shot = ToneClip("shot.wav");
        AudioSource& source = MakeSource("Speaker", &clip);
        AudioSource& silent = MakeSource("Silent");
        s_Starts.clear();
        SetAudioSourceStartObserver(&RecordStart);
        source.Play();
        Frame();
        source.GetChannel().GetInstance()->SetPaused(true);
        source.Play(); // resumes
        source.PlayOneShot(shot, 0.5F);
        source.Play(); // restarts
        silent.Play(); // no clip, no filter
        SetAudioSourceStartObserver(nullptr);
        source.Play();
        const std::vector<std::pair<const AudioSource*, const AudioClip*> > wanted = {{&source, &clip}, {&source, &shot}, {&source, &clip}};
        EXPECT_EQ(wanted, s_Starts);
        Frame();
    }

    TEST_F(AudioSourceTest, StopWithOneShots_EmptiesThem_AndLeavesBothManagerLists)
    {
        AudioClip& clip = ToneClip("oneshots.wav");
        AudioSource& source = MakeSource("Speaker", &clip);
        source.PlayOneShot(clip, 1.0F);
        source.PlayOneShot(clip, 0.25F);
        EXPECT_EQ(2, source.GetOneShotCount());
        EXPECT_TRUE(Listed(source, manager->GetAudioSources()));
        source.Stop(false);
        EXPECT_EQ(2, source.GetOneShotCount()) << "only the source channel";
        source.Stop(true);
        EXPECT_EQ(0, source.GetOneShotCount());
        EXPECT_FALSE(Listed(source, manager->GetAudioSources()));
        EXPECT_FALSE(Listed(source, manager->GetScheduledSources()));
        Frame();
    }

    TEST_F(AudioSourceTest, TheSameClipAgain_DoesNotStop_AnotherStopsEverything)
    {
        AudioClip& clip = ToneClip("same.wav");
        AudioSource& source = MakeSource("Speaker", &clip);
        source.Play();
        Frame();
        source.SetAudioClip(&clip);
        EXPECT_TRUE(source.GetChannel().IsValid());
        source.SetAudioClip(&ToneClip("other.wav"));
        EXPECT_FALSE(source.GetChannel().IsValid());
    }

    TEST_F(AudioSourceTest, AMovingSourceWithAOneShot_GivesEveryChannelTheSameVelocity)
    {
        AudioClip& clip = ToneClip("moving.wav");
        AudioSource& source = MakeSource("Speaker", &clip);
        source.Play();
        source.PlayOneShot(clip, 1.0F);
        Frame();
        time->Update();
        clock->AdvanceSeconds(0.25);
        time->Update();
        source.QueryComponentTransform()->SetPosition(Vector3f(1, 0, 0));
        FMOD_Testing::TakeJournal();
        source.UpdateParameters();
        // 1 unit in a quarter second, for the one-shot first and then the source channel.
        const std::vector<std::string> moved = CallsOf(FMOD_Testing::TakeJournal(), "Channel::set3DAttributes");
        ASSERT_EQ(2u, moved.size());
        for (const std::string& line : moved)
        {
            float p[3], v[3];
            ASSERT_EQ(6, sscanf(line.c_str(), "%f %f %f %f %f %f", &p[0], &p[1], &p[2], &v[0], &v[1], &v[2])) << line;
            EXPECT_EQ(1.0F, p[0]);
            EXPECT_NEAR(4.0F, v[0], 0.01F) << line;
        }
    }

    TEST_F(AudioSourceTest, AScheduledStartHalfASecondAhead_At48kHz_Is24000TicksAfterTheClockRead)
    {
        AudioSource& source = MakeSource("Speaker", &ToneClip("ahead.wav"));
        source.Play(-0.5);
        const uint64_t now = manager->GetRealDSPTime();
        manager->ProcessScheduledSources();
        unsigned int high = 0, low = 0;
        ASSERT_EQ(FMOD_OK, source.GetChannel()->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &high, &low));
        EXPECT_EQ(now + 24000, ((uint64_t)high << 32) | low);
    }

    // The stored forms of older versions, as files hold them.
    struct StoredSourceVersion1
    {
        float volume = 0.8F, pitch = 1.0F, minVolume = 0.0F, maxVolume = 1.0F, rolloffFactor = 0.5F;
        bool playOnAwake = false, loop = true;
        static const char* GetTypeString() { return "AudioSource"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(1);
            transfer.Transfer(playOnAwake, "m_PlayOnAwake");
            transfer.Align();
            transfer.Transfer(volume, "m_Volume");
            transfer.Transfer(pitch, "m_Pitch");
            transfer.Transfer(minVolume, "m_MinVolume");
            transfer.Transfer(maxVolume, "m_MaxVolume");
            transfer.Transfer(rolloffFactor, "m_RolloffFactor");
            transfer.Transfer(loop, "Loop");
            transfer.Align();
        }
    };
    struct StoredSourceVersion2
    {
        int version = 2;
        float maxDistance = 10.0F;
        AnimationCurve rolloff, panLevel, spread;
        static const char* GetTypeString() { return "AudioSource"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(version);
            transfer.Transfer(maxDistance, "MaxDistance");
            transfer.Transfer(rolloff, "rolloffCustomCurve");
            transfer.Transfer(panLevel, "panLevelCustomCurve");
            transfer.Transfer(spread, "spreadCustomCurve");
        }
    };

    TEST_F(AudioSourceTest, Version1Data_RebuildsTheRolloffCurveInDistanceUnits)
    {
        AudioSource& source = MakeSource("Speaker");
        StoredSourceVersion1 stored;
        ReadStoredLayout(stored, source);
        EXPECT_EQ(AudioSource::kRolloffCustom, source.GetRolloffMode());
        EXPECT_TRUE(source.GetLoop());
        const AnimationCurve& curve = source.GetCustomRolloffCurve();
        // Keys at 0, then 0.1 doubling below the maximum distance of 500 (13 keys), then 500.
        std::vector<float> times;
        for (int i = 0; i < curve.GetKeyCount(); ++i)
            times.push_back(curve.GetKey(i).time);
        ASSERT_EQ(15u, times.size());
        EXPECT_EQ(0.0F, times[0]);
        EXPECT_NEAR(0.1F, times[1], 1e-6F);
        EXPECT_NEAR(0.2F, times[2], 1e-6F);
        EXPECT_NEAR(0.4F, times[3], 1e-6F);
        EXPECT_EQ(500.0F, times.back());
        // g(x) = 0.8 / (1 + 0.5 (x - 1)), clamped to [0, 1]; the first key 0.8 / (1 - 0.5) clamped.
        EXPECT_EQ(1.0F, curve.GetKey(0).value);
        EXPECT_NEAR(0.8F / (1.0F + 0.5F * (500.0F - 1.0F)), curve.GetKey(curve.GetKeyCount() - 1).value, 1e-6F);
    }

    TEST_F(AudioSourceTest, Version2Data_RescalesThreeCurvesByTheMaximumDistance_Version3KeepsThem)
    {
        for (int version : { 2, 3 })
        {
            AudioSource& source = MakeSource("Speaker");
            StoredSourceVersion2 stored;
            stored.version = version;
            stored.rolloff.AddKey(Keyframe(0.0F, 1.0F));
            stored.rolloff.AddKey(Keyframe(5.0F, 0.0F));
            stored.panLevel.AddKey(Keyframe(0.0F, 1.0F));
            stored.panLevel.AddKey(Keyframe(10.0F, 0.0F));
            stored.spread.AddKey(Keyframe(0.0F, 0.0F));
            stored.spread.AddKey(Keyframe(2.0F, 1.0F));
            ReadStoredLayout(stored, source);
            const float scale = version == 2 ? 0.1F : 1.0F;
            EXPECT_NEAR(5.0F * scale, source.GetCustomRolloffCurve().GetKey(1).time, 1e-6F) << version;
            EXPECT_NEAR(10.0F * scale, source.GetPanLevelCustomCurve().GetKey(1).time, 1e-6F) << version;
            EXPECT_NEAR(2.0F * scale, source.GetSpreadCustomCurve().GetKey(1).time, 1e-6F) << version;
        }
    }

    TEST_F(AudioSourceTest, UpgradedDataWithA2DClip_TurnsTheSingleSpatialBlendAndReverbKeysTo0)
    {
        AudioClip& clip = ToneClip("upgrade.wav");
        for (bool legacy3D : { false, true })
        {
            clip.m_Legacy3D = legacy3D;
            AudioSource& source = MakeSource("Speaker");
            StoredSourceVersion2 stored;
            stored.version = 3;
            stored.panLevel.AddKey(Keyframe(0.0F, 1.0F));
            ReadStoredLayout(stored, source);
            source.m_AudioClip = &clip;
            source.CheckConsistency();
            const float expected = legacy3D ? 1.0F : 0.0F;
            EXPECT_EQ(expected, source.GetPanLevelCustomCurve().GetKey(0).value) << legacy3D;
            EXPECT_EQ(expected, source.GetReverbZoneMixCustomCurve().GetKey(0).value) << legacy3D;
        }
    }

    TEST_F(AudioSourceTest, DefaultsAndReset_GiveTheSpatialBlendCurveOneKeyAt1)
    {
        AudioSource& source = MakeSource("Speaker");
        ASSERT_EQ(1, source.GetPanLevelCustomCurve().GetKeyCount());
        EXPECT_EQ(1.0F, source.GetPanLevelCustomCurve().GetKey(0).value);
        source.Reset();
        ASSERT_EQ(1, source.GetPanLevelCustomCurve().GetKeyCount());
        EXPECT_EQ(1.0F, source.GetPanLevelCustomCurve().GetKey(0).value) << "one default: the field table's";
        EXPECT_EQ(2, source.GetCustomRolloffCurve().GetKeyCount());
        EXPECT_EQ(1.0F, source.GetReverbZoneMixCustomCurve().GetKey(0).value);
        EXPECT_TRUE(source.GetPlayOnAwake());
    }
}
