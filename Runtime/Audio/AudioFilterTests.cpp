#include "Runtime/Audio/AudioFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Platform/Audio/AudioOutput.h"
#include "Runtime/Audio/AudioTestSupport.h"

namespace
{
    // Neither class has a row in this player's class table: made in code.
    class AudioFilterTest : public AudioKitTest
    {
    };

    TEST_F(AudioFilterTest, NoBuiltInType_NeverMakesADSP_ACutoffBeforeTheDSPDoesNothing)
    {
        std::unique_ptr<AudioFilter> plain(new AudioFilter(kMemAudio, kCreateObjectDefault));
        EXPECT_EQ(FMOD_DSP_TYPE_FORCEINT, plain->GetDSPType());
        EXPECT_EQ(nullptr, plain->GetDSP());

        std::unique_ptr<AudioLowPassFilter> lowpass(new AudioLowPassFilter(kMemAudio, kCreateObjectDefault));
        lowpass->SetCutoffFrequencyInternal(300.0f); // no DSP yet: nothing
        FMOD::DSP* dsp = lowpass->GetDSP();
        ASSERT_NE(nullptr, dsp);
        EXPECT_EQ(dsp, lowpass->GetDSP()) << "made once";
        float cutoff = 0.0f;
        dsp->getParameter(FMOD_DSP_LOWPASS_CUTOFF, &cutoff, nullptr, 0);
        EXPECT_EQ(5000.0f, cutoff) << "the earlier cutoff went nowhere";
        bool bypass = true;
        dsp->getBypass(&bypass);
        EXPECT_FALSE(bypass) << "enabled: not bypassed";
        lowpass->Cleanup();
        lowpass->SetEnabled(false);
        dsp = lowpass->GetDSP();
        ASSERT_NE(nullptr, dsp);
        dsp->getBypass(&bypass);
        EXPECT_TRUE(bypass) << "disabled: made bypassed";
        lowpass->Cleanup();

        manager->SetAudioDisabled(true);
        EXPECT_EQ(nullptr, lowpass->GetDSP());
        manager->SetAudioDisabled(false);
    }

    TEST_F(AudioFilterTest, ALowPassAt10Hz_LeavesA10kHzToneAtMostAHundredthOfTheOpenFilters)
    {
        std::unique_ptr<AudioLowPassFilter> lowpass(new AudioLowPassFilter(kMemAudio, kCreateObjectDefault));
        lowpass->SetEnabled(true);
        FMOD::DSP* dsp = lowpass->GetDSP();
        ASSERT_NE(nullptr, dsp);
        dsp->setBypass(false);
        FMOD::System* system = manager->GetFMODSystem();
        FMOD::ChannelGroup* group = nullptr;
        system->createChannelGroup("filtered", &group);
        group->addDSP(dsp, nullptr);

        std::vector<float> tone(48000), out;
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5f * float(std::sin(2.0 * M_PI * 10000.0 * double(i) / 48000.0));
        FMOD::Sound* sound = MakeFloatSound(system, tone, FMOD_LOOP_NORMAL);
        ASSERT_NE(nullptr, sound);
        FMOD::Channel* channel = nullptr;
        system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
        channel->setChannelGroup(group);
        FMOD_System_SetOutputTap(system, AppendLeftChannel, &out);
        auto level = [&](float cutoff) {
            lowpass->SetCutoffFrequencyInternal(cutoff);
            Frame();
            out.clear();
            for (int i = 0; i < 8; ++i)
                Frame();
            double sum = 0.0;
            for (float x : out)
                sum += double(x) * x;
            return std::sqrt(sum / double(std::max<size_t>(1, out.size())));
        };
        double open = level(22000.0f);
        ASSERT_GT(open, 0.05);
        EXPECT_LE(level(10.0f), 0.01 * open);
        FMOD_System_SetOutputTap(system, nullptr, nullptr);
        lowpass->Cleanup();
        sound->release();
        group->release();
    }
}
