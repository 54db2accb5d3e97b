#include "Runtime/Audio/AudioListener.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Platform/Audio/Testing/AudioKitTesting.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Graphics/Transform.h"

namespace
{
    // The listener lines of the kit's journal.
    std::vector<std::string> ListenerCalls()
    {
        std::vector<std::string> calls;
        for (const std::string& line : FMOD_Testing::TakeJournal())
            if (line.rfind("System::set3DListenerAttributes", 0) == 0)
                calls.push_back(line);
        return calls;
    }

    class AudioListenerTest : public AudioSceneTest
    {
    protected:
        void SetUp() override
        {
            // Without the physics module a recording component takes the rigid body's row.
            SceneTest::ClaimRow(kRigidbody, &ProduceObject<SceneTest::RecordingComponent<kRigidbody> >,
                                (int)sizeof(SceneTest::RecordingComponent<kRigidbody>));
            AudioSceneTest::SetUp();
            FMOD_Testing::SetJournal(true);
        }
        void TearDown() override
        {
            FMOD_Testing::Reset();
            AudioSceneTest::TearDown();
        }
        AudioListener& MakeListener(const char* name, Transform* parent = nullptr)
        {
            return Add<AudioListener>(NewGameObject(name, parent), AudioListener::GetClassIDStatic());
        }
        // A frame of the time manager lasting seconds.
        void Step(double seconds)
        {
            clock->AdvanceSeconds(seconds);
            time->Update();
        }
        static const int kRigidbody = 54;
    };

    TEST_F(AudioListenerTest, UpdateMode_UnderARigidbody_SendsOnlyInTheFixedStep_ElseOnlyEveryFrame)
    {
        const struct
        {
            bool rigidbody;
            size_t sentByUpdate, sentByFixedUpdate;
        } cases[] = { { true, 0, 1 }, { false, 1, 0 } };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.rigidbody);
            Zuvev::GameObject& parent = NewGameObject("Car");
            if (c.rigidbody)
                Add(parent, kRigidbody);
            AudioListener& listener = MakeListener("Ear", &parent.GetComponentTransform());
            ListenerCalls();
            manager->Update();
            EXPECT_EQ(c.sentByUpdate, ListenerCalls().size());
            manager->FixedUpdate();
            EXPECT_EQ(c.sentByFixedUpdate, ListenerCalls().size());
            listener.SetEnabled(false);
        }
    }

    TEST_F(AudioListenerTest, OneUnitAlongXInAFrameOf20ms_SendsAVelocityOf50AlongX)
    {
        AudioListener& listener = MakeListener("Ear");
        EXPECT_EQ(std::vector<std::string>{ "System::set3DListenerAttributes 0 0 0 0 0 0" }, ListenerCalls());
        Step(0.02);
        listener.QueryComponentTransform()->SetPosition(Vector3f(1, 0, 0));
        listener.Update();
        const std::vector<std::string> calls = ListenerCalls();
        ASSERT_EQ(1u, calls.size());
        float p[3], v[3];
        ASSERT_EQ(6, sscanf(calls[0].c_str(), "System::set3DListenerAttributes %f %f %f %f %f %f", &p[0], &p[1], &p[2], &v[0], &v[1], &v[2]));
        EXPECT_EQ(Vector3f(1, 0, 0), Vector3f(p[0], p[1], p[2]));
        // The clock's ticks make the frame a hair longer than 20 ms.
        EXPECT_NEAR(50.0F, v[0], 0.01F);
        EXPECT_EQ(0.0F, v[1]);
        EXPECT_EQ(0.0F, v[2]);
        EXPECT_EQ(Vector3f(1, 0, 0), listener.GetPosition());
        EXPECT_FLOAT_EQ(-1.0F, listener.GetWorldToLocalMatrix().MultiplyPoint3(Vector3f(0, 0, 0)).x);
    }

    TEST_F(AudioListenerTest, OfTwoListeners_TheOneEnabledLastIsCurrent_DisablingItReturnsTheOther)
    {
        EXPECT_EQ(nullptr, manager->GetAudioListener());
        AudioListener& first = MakeListener("First");
        AudioListener& second = MakeListener("Second");
        EXPECT_EQ(&second, manager->GetAudioListener());
        first.SetEnabled(false);
        first.SetEnabled(true);
        EXPECT_EQ(&first, manager->GetAudioListener());
        first.SetEnabled(false);
        EXPECT_EQ(&second, manager->GetAudioListener());
        second.SetEnabled(false);
        EXPECT_EQ(nullptr, manager->GetAudioListener());
    }

    TEST_F(AudioListenerTest, ABuiltInFilter_SitsOnTheListenerGroup_AndGoesAtCleanup)
    {
        AudioListener& listener = MakeListener("Ear");
        AudioLowPassFilter* lowPass = CreateObjectFromCode<AudioLowPassFilter>();
        listener.GetGameObject().AddComponentInternal(lowPass);
        listener.ApplyFilters();
        FMOD::DSP* dsp = lowPass->GetDSP();
        EXPECT_TRUE(InChainOf(dsp, manager->GetChannelGroup_FX_IgnoreVolume()));
        ASSERT_EQ(FMOD_OK, dsp->setParameter(FMOD_DSP_LOWPASS_CUTOFF, 300.0F));
        listener.Cleanup();
        float cutoff = 0.0F;
        ASSERT_EQ(FMOD_OK, lowPass->GetDSP()->getParameter(FMOD_DSP_LOWPASS_CUTOFF, &cutoff, nullptr, 0));
        EXPECT_EQ(5000.0F, cutoff) << "released: made anew";
        EXPECT_FALSE(InChainOf(lowPass->GetDSP(), manager->GetChannelGroup_FX_IgnoreVolume()));
    }
}
