#include "Runtime/Audio/AudioReverbZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Platform/Audio/AudioOutput.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Graphics/Transform.h"

namespace
{
    // The class has no row in this player's class table: made in code, off
    // any game object (so at the origin).
    class AudioReverbZoneTest : public AudioKitTest
    {
    protected:
        void TearDown() override
        {
            zone.reset();
            AudioKitTest::TearDown();
        }
        AudioReverbZone& MakeZone()
        {
            zone.reset(new AudioReverbZone(kMemAudio, kCreateObjectDefault));
            return *zone;
        }
        std::unique_ptr<AudioReverbZone> zone;
    };

    TEST(AudioReverbZonePresets, TheTwoPinnedRows_AndEveryEnvironmentInOrder)
    {
        const FMOD_REVERB_PROPERTIES& off = AudioReverbZone::kPresets[0];
        EXPECT_EQ(-1, off.Environment);
        EXPECT_EQ(-10000, off.Room);
        EXPECT_EQ(-10000, off.RoomHF);
        EXPECT_EQ(1.0f, off.DecayTime);
        EXPECT_EQ(-2602, off.Reflections);
        EXPECT_EQ(0.007f, off.ReflectionsDelay);
        EXPECT_EQ(200, off.Reverb);
        EXPECT_EQ(0.011f, off.ReverbDelay);
        EXPECT_EQ(0.0f, off.Diffusion);
        EXPECT_EQ(0.0f, off.Density);
        EXPECT_EQ(831u, off.Flags);
        const FMOD_REVERB_PROPERTIES& generic = AudioReverbZone::kPresets[1];
        EXPECT_EQ(0, generic.Environment);
        EXPECT_EQ(-1000, generic.Room);
        EXPECT_EQ(-100, generic.RoomHF);
        EXPECT_EQ(1.49f, generic.DecayTime);
        EXPECT_EQ(0.83f, generic.DecayHFRatio);
        EXPECT_EQ(-2602, generic.Reflections);
        EXPECT_EQ(200, generic.Reverb);
        EXPECT_EQ(100.0f, generic.Diffusion);
        EXPECT_EQ(100.0f, generic.Density);
        EXPECT_EQ(63u, generic.Flags);
        for (int i = 0; i < AudioReverbZone::kPresetCount; ++i)
            EXPECT_EQ(i - 1, AudioReverbZone::kPresets[i].Environment) << i;
        // A few values of the environments, in the record's units.
        EXPECT_EQ(10.05f, AudioReverbZone::kPresets[11].DecayTime) << "hangar";
        EXPECT_EQ(0x1fu, AudioReverbZone::kPresets[9].Flags) << "cave: no high-frequency decay limit";
        EXPECT_EQ(17.23f, AudioReverbZone::kPresets[25].DecayTime) << "dizzy";
    }

    TEST_F(AudioReverbZoneTest, APresetAbove26_TakesTheZonesFieldsOverTheOffRecord)
    {
        AudioReverbZone& zone = MakeZone();
        zone.m_Room = -500;
        zone.m_DecayTime = 3.5f;
        zone.m_Diffusion = 40.0f;
        zone.m_Density = 60.0f;
        zone.m_LFReference = 300.0f;
        for (int preset : {27, 1000})
        {
            const FMOD_REVERB_PROPERTIES user = zone.GetReverbProperty(preset);
            EXPECT_EQ(-500, user.Room);
            EXPECT_EQ(3.5f, user.DecayTime);
            EXPECT_EQ(40.0f, user.Diffusion);
            EXPECT_EQ(60.0f, user.Density);
            EXPECT_EQ(300.0f, user.LFReference);
            EXPECT_EQ(-1, user.Environment) << "kept from the off record";
            EXPECT_EQ(831u, user.Flags);
            EXPECT_EQ(1.0f, user.DecayLFRatio);
        }
        EXPECT_EQ(25, zone.GetReverbProperty(26).Environment);
    }

    TEST_F(AudioReverbZoneTest, AnImpulseInsideTheMinDistance_LeavesATail_BeyondTheMaxNone)
    {
        AudioReverbZone& zone = MakeZone();
        zone.m_MinDistance = 5.0f;
        zone.m_MaxDistance = 10.0f;
        zone.m_ReverbPreset = 8; // concert hall
        zone.Init();
        ASSERT_NE(nullptr, zone.GetFMODReverb());
        FMOD_VECTOR place;
        float minDistance = 0.0f, maxDistance = 0.0f;
        zone.GetFMODReverb()->get3DAttributes(&place, &minDistance, &maxDistance);
        EXPECT_EQ(5.0f, minDistance);
        EXPECT_EQ(10.0f, maxDistance);

        std::vector<float> impulse(48000, 0.0f), out;
        impulse[0] = 1.0f;
        FMOD::System* system = manager->GetFMODSystem();
        FMOD::Sound* sound = MakeFloatSound(system, impulse);
        ASSERT_NE(nullptr, sound);
        FMOD_System_SetOutputTap(system, AppendLeftChannel, &out);
        // The tail's energy from 0.5 s to 0.75 s after the impulse, the listener at x.
        auto tail = [&](float x) {
            const FMOD_VECTOR at = {x, 0, 0};
            system->set3DListenerAttributes(0, &at, nullptr, nullptr, nullptr);
            for (int i = 0; i < 47 * 8; ++i) // the last tail dies away
                Frame();
            out.clear();
            FMOD::Channel* channel = nullptr;
            system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
            for (int i = 0; i < 36; ++i)
                Frame();
            double energy = 0.0;
            for (size_t i = 24000; i < 36000 && i < out.size(); ++i)
                energy += double(out[i]) * out[i];
            return energy;
        };
        EXPECT_EQ(0.0, tail(20.0f));
        EXPECT_GT(tail(1.0f), 1e-6);
        zone.Cleanup();
        EXPECT_EQ(nullptr, zone.GetFMODReverb());
        FMOD_System_SetOutputTap(system, nullptr, nullptr);
        sound->release();
    }
}
