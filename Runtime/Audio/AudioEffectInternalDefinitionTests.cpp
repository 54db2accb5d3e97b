#include "Runtime/Audio/AudioEffectInternalDefinition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/Audio/AudioOutput.h"
#include "Platform/Clock/PlatformClock.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Interfaces/NativePlugins.h"

namespace
{
    // What the test plug-in's callbacks saw.
    struct Seen
    {
        int creates = 0;
        int releases = 0;
        int processes = 0;
        uint32_t apiVersion = 0;
        uint32_t sampleRate = 0;
        uint64_t tick = 0;
        float sideChainAtProcess = -1.0F;
        void* effectData = nullptr;
    };
    Seen s_Seen;
    bool s_FailCreate = false;

    int TestCreate(ZuvevAudioEffectState* state)
    {
        ++s_Seen.creates;
        s_Seen.apiVersion = state->hostapiversion;
        return s_FailCreate ? 1 : 0;
    }
    int TestRelease(ZuvevAudioEffectState*)
    {
        ++s_Seen.releases;
        return 0;
    }
    int TestProcess(ZuvevAudioEffectState* state, float* in, float* out, unsigned int length, int inChannels, int)
    {
        ++s_Seen.processes;
        s_Seen.sampleRate = state->samplerate;
        s_Seen.tick = state->currdsptick;
        s_Seen.effectData = state->effectdata;
        if (state->sidechainbuffer != nullptr)
            s_Seen.sideChainAtProcess = state->sidechainbuffer[0];
        for (unsigned int i = 0; i < length * (unsigned)inChannels; ++i)
            out[i] = in[i] * 0.5F;
        return 0;
    }

    ZuvevAudioEffectDefinition Definition(const char* name, ZuvevAudioEffect_ProcessCallback process, uint64_t flags = 0)
    {
        ZuvevAudioEffectDefinition d;
        memset(&d, 0, sizeof d);
        d.structsize = sizeof d;
        d.paramstructsize = sizeof(ZuvevAudioParameterDefinition);
        strcpy(d.name, name);
        d.flags = flags;
        d.create = TestCreate;
        d.release = TestRelease;
        d.process = process;
        return d;
    }

    // Two plug-ins: the first offers "Halver" and "Echo", the second "Halver" again.
    ZuvevAudioEffectDefinition s_Halver = Definition("Halver", TestProcess);
    ZuvevAudioEffectDefinition s_Echo = Definition("Echo", nullptr, kZuvevAudioEffectDefinitionFlags_IsSpatializer);
    ZuvevAudioEffectDefinition s_HalverAgain = Definition("Halver", TestProcess);
    ZuvevAudioEffectDefinition* s_First[] = {&s_Halver, &s_Echo};
    ZuvevAudioEffectDefinition* s_Second[] = {&s_HalverAgain};
    int FirstPlugin(ZuvevAudioEffectDefinition*** definitions)
    {
        *definitions = s_First;
        return 2;
    }
    int SecondPlugin(ZuvevAudioEffectDefinition*** definitions)
    {
        *definitions = s_Second;
        return 1;
    }

    class AudioEffectBridgeTest : public ManagerContextTest
    {
    protected:
        void SetUp() override
        {
            ManagerContextTest::SetUp();
            s_Seen = Seen();
            s_FailCreate = false;
            manager = MakeManager<AudioManager>(ManagerContext::kAudioManager);
            manager->Reset(); // the kit with the default settings
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            ASSERT_NE(nullptr, manager->GetFMODSystem());
            manager->GetFMODSystem()->getDSPBufferSize(&block, nullptr);
        }
        void TearDown() override
        {
            GetPluginRegistry()->clear();
            ManagerContextTest::TearDown();
        }
        void RenderBlocks(int blocks)
        {
            clock->AdvanceSeconds(blocks * (double)block / 48000.0 + 1e-6);
            manager->Update();
        }
        ScopedManualTimeSource clock;
        AudioManager* manager = nullptr;
        unsigned int block = 0;
    };

    TEST_F(AudioEffectBridgeTest, AnEffect_IsADSPWhoseCallbacksGetTheState_AndProcessTheMastersBlocks)
    {
        AudioEffectInternalDefinition definition(s_Halver, true);
        int data = 0;
        FMOD::DSP* dsp = definition.CreateDSP(manager->GetFMODSystem(), &data, nullptr);
        ASSERT_NE(nullptr, dsp);
        EXPECT_EQ(1, s_Seen.creates);
        EXPECT_EQ((uint32_t)kZuvevAudioEffectHostAPIVersion, s_Seen.apiVersion);
        EXPECT_EQ(1, definition.GetInstanceCount());
        char name[32];
        dsp->getInfo(name, nullptr, nullptr, nullptr, nullptr);
        EXPECT_STREQ("Halver", name);
        manager->GetChannelGroup_FMODMaster()->addDSP(dsp, nullptr);
        RenderBlocks(2);
        EXPECT_EQ(2, s_Seen.processes);
        EXPECT_EQ(48000u, s_Seen.sampleRate);
        EXPECT_EQ(GetAudioMasterDSPState().tick, s_Seen.tick) << "the master's tick, refreshed each block";
        EXPECT_EQ(&data, s_Seen.effectData);
        EXPECT_EQ(FMOD_OK, dsp->release());
        EXPECT_EQ(1, s_Seen.releases);
        EXPECT_EQ(0, definition.GetInstanceCount());
    }

    TEST_F(AudioEffectBridgeTest, WithoutAProcessCallback_TheInputPasses_AndAFailingCreateGivesNull)
    {
        AudioEffectInternalDefinition quiet(Definition("Quiet", nullptr), false);
        FMOD::DSP* dsp = quiet.CreateDSP(manager->GetFMODSystem(), nullptr, nullptr);
        ASSERT_NE(nullptr, dsp);
        std::vector<float> out;
        FMOD_System_SetOutputTap(manager->GetFMODSystem(), [](const float* frames, unsigned int count, int channels, void* user) {
            static_cast<std::vector<float>*>(user)->assign(frames, frames + count * (unsigned)channels);
        }, &out);
        manager->GetChannelGroup_FMODMaster()->addDSP(dsp, nullptr);
        RenderBlocks(1);
        EXPECT_EQ(block * 2u, out.size()) << "the block went through";
        FMOD_System_SetOutputTap(manager->GetFMODSystem(), nullptr, nullptr);
        dsp->release();

        s_FailCreate = true;
        AudioEffectInternalDefinition failing(s_Halver, true);
        EXPECT_EQ(nullptr, failing.CreateDSP(manager->GetFMODSystem(), nullptr, nullptr));
        EXPECT_EQ(0, failing.GetInstanceCount());
    }

    TEST_F(AudioEffectBridgeTest, ASideChainTargetAfterASkippedBlock_ZeroesItsBufferFirst)
    {
        AudioEffectInternalDefinition target(Definition("Target", TestProcess, kZuvevAudioEffectDefinitionFlags_IsSideChainTarget), true);
        std::vector<float> sideChain(block * 2, 7.0F);
        FMOD::DSP* dsp = target.CreateDSP(manager->GetFMODSystem(), nullptr, sideChain.data());
        ASSERT_NE(nullptr, dsp);
        manager->GetChannelGroup_FMODMaster()->addDSP(dsp, nullptr);
        RenderBlocks(1); // the first block follows the creation tick: no gap
        EXPECT_EQ(7.0F, s_Seen.sideChainAtProcess) << "in step: the sender's samples are there";
        EXPECT_EQ(0.0F, sideChain[0]) << "and cleared after processing";

        std::fill(sideChain.begin(), sideChain.end(), 7.0F);
        dsp->setBypass(true);
        RenderBlocks(1); // a block the target skips
        dsp->setBypass(false);
        RenderBlocks(1);
        EXPECT_EQ(0.0F, s_Seen.sideChainAtProcess) << "after a gap the stale samples are zeroed first";
        dsp->release();
    }

    TEST_F(AudioEffectBridgeTest, TheRegistry_HoldsOneDefinitionPerName_AndDropsThoseNoPluginOffers)
    {
        ZuvevPluginRecord first, second;
        first.getAudioEffectDefinitions = FirstPlugin;
        second.getAudioEffectDefinitions = SecondPlugin;
        GetPluginRegistry()->push_back(first);
        GetPluginRegistry()->push_back(second);
        int count = 0;
        AudioEffectInternalDefinition** definitions = GetAudioEffectDefinitions(&count);
        ASSERT_EQ(2, count);
        EXPECT_STREQ("Halver", definitions[0]->GetDefinition().name);
        EXPECT_STREQ("Echo", definitions[1]->GetDefinition().name);
        std::vector<AudioEffectInternalDefinition*> spatializers;
        GetAudioSpatializerDefinitions(spatializers);
        ASSERT_EQ(1u, spatializers.size());
        EXPECT_STREQ("Echo", spatializers[0]->GetDefinition().name);

        ZuvevAudioSpatializerData* data = nullptr;
        FMOD::DSP* dsp = spatializers[0]->CreateDSP(manager->GetFMODSystem(), nullptr, nullptr, &data);
        ASSERT_NE(nullptr, data);
        EXPECT_EQ(1.0F, data->listenermatrix[0]);
        EXPECT_EQ(1.0F, data->sourcematrix[15]);
        EXPECT_EQ(0.0F, data->listenermatrix[1]);
        (void)dsp;

        GetPluginRegistry()->pop_back();
        GetPluginRegistry()->at(0).getAudioEffectDefinitions = SecondPlugin;
        definitions = GetAudioEffectDefinitions(&count);
        ASSERT_EQ(1, count) << "Echo is offered no more: its definition, and its DSP, are gone";
        EXPECT_STREQ("Halver", definitions[0]->GetDefinition().name);
        EXPECT_EQ(1, s_Seen.releases);
    }
}
