// The mixer's run time over hand-built constants written with the blob writer.

#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/MixerTestConstant.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Audio/AudioPluginInterface.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

using namespace audio::mixer;

namespace
{
const float kNegInf = -std::numeric_limits<float>::infinity();

TEST(AudioMixerMath, DecibelsAndThePowerOfTwo_UseTheThreeConstants)
{
    EXPECT_EQ(0x4054ABF7u, std::bit_cast<uint32_t>(kLog2Of10));
    EXPECT_EQ(0x3F2EA941u, std::bit_cast<uint32_t>(kExp2C1));
    EXPECT_EQ(0x3EA2AD7Fu, std::bit_cast<uint32_t>(kExp2C2));
    EXPECT_EQ(0.0f, dBToLinear(-80.0f));
    EXPECT_EQ(0.0f, dBToLinear(-200.0f));
    EXPECT_EQ(1.0f, dBToLinear(0.0f));
    EXPECT_NEAR(0.5, dBToLinear(-6.0206f), 0.5 * 5e-3);
    EXPECT_NEAR(dBToLinear(-79.9f), std::pow(10.0, -79.9 / 20.0), 1e-6);
    EXPECT_EQ(8.0f, FastExp2(3.0f));
    EXPECT_EQ(0.0f, FastExp2(-127.0f));
    EXPECT_EQ(0.0f, FastExp2(-500.0f));
    // 2^0.5 by the quadratic: 1 + 0.6822701 * 0.5 + 0.31772992 * 0.25
    EXPECT_FLOAT_EQ(1.0f + kExp2C1 * 0.5f + kExp2C2 * 0.25f, FastExp2(0.5f));
}

TEST(AudioMixerMath, Interpolation_EachTypeAtAQuarter)
{
    struct Case
    {
        int type;
        float expected;
    };
    // From 2 to 10 at position 0.25.
    const Case cases[] = {
        {0, 4.0f}, {1, 2.0f + 8.0f * (3 * 0.0625f - 2 * 0.015625f)}, {2, 2.5f}, {3, 6.0f}, {4, 10.0f}, {5, 2.0f}, {6, 0.0f}, {-1, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.expected, InterpolateValue(c.type, 2.0f, 10.0f, 0.25f)) << c.type;
    EXPECT_EQ(10.0f, InterpolateValue(5, 2.0f, 10.0f, 1.0f));
    EXPECT_EQ(2.0f, InterpolateValue(4, 2.0f, 10.0f, 0.0f));
    EXPECT_EQ(7.0f, InterpolateValue(6, 7.0f, 7.0f, 0.25f)) << "equal ends give the target";
}

TEST(AudioMixerConstant, BadIndices_AreRefused)
{
    MixerSpec spec = MixerSpec::TwoLevel();
    MixerTestConstant good(spec);
    EXPECT_TRUE(IsValidAudioMixerConstant(good.Get()));
    struct Case
    {
        const char* what;
        void (*spoil)(MixerSpec&);
    };
    const Case cases[] = {
        {"parent after child", [](MixerSpec& s) { s.groups[1].parent = 3; }},
        {"root with a parent", [](MixerSpec& s) { s.groups[0].parent = 0; }},
        {"volume index", [](MixerSpec& s) { s.groups[2].volume = 99; }},
        {"effect group", [](MixerSpec& s) { s.effects.push_back({-1, 9}); }},
        {"send target", [](MixerSpec& s) { s.effects.push_back({-3, 0, 42}); }},
        {"effect parameter", [](MixerSpec& s) { s.effects.push_back({3, 0, kNoIndex, kNoIndex, kNoIndex, false, {77}}); }},
        {"plug-in name", [](MixerSpec& s) { s.effects.push_back({1005, 0}); }},
        {"snapshot sizes", [](MixerSpec& s) { s.snapshots[1].values.pop_back(); }},
        {"override index", [](MixerSpec& s) { s.snapshots[0].overrideTypes = {0}, s.snapshots[0].overrideIndices = {50}; }},
        {"exposed index", [](MixerSpec& s) { s.exposed = {12}; }},
        {"no snapshot", [](MixerSpec& s) { s.snapshots.clear(); }},
    };
    for (const Case& c : cases)
    {
        MixerSpec bad = MixerSpec::TwoLevel();
        c.spoil(bad);
        MixerTestConstant constant(bad);
        EXPECT_FALSE(IsValidAudioMixerConstant(constant.Get())) << c.what;
    }
}

// Callbacks over buffers, as the render would call them.
struct Block
{
    std::vector<float> in, out;
    ZuvevAudioEffectState state{};
};

TEST(AudioMixerCallbacks, FaderMeter_OfAHalfSine_SettlesAtTheMeanSquare_AndRampsToItsTarget)
{
    ChannelGroupData data;
    SetupChannelGroupData(data, 48000);
    data.flags = kGroupMeter | kGroupApplyVolume;
    data.targetVolume = 1.0f;
    data.currentVolume = 1.0f;
    Block b;
    b.state.effectdata = &data;
    const unsigned int length = 1024;
    b.in.resize(length * 2);
    b.out.resize(length * 2);
    uint64_t frame = 0;
    for (int block = 0; block < 200; ++block) // over 4 s, past the meter's time constant
    {
        for (unsigned int f = 0; f < length; ++f, ++frame)
            b.in[f * 2] = b.in[f * 2 + 1] = 0.5f * std::sin(2.0 * M_PI * 441.0 * double(frame) / 48000.0);
        AudioMixerFaderProcessCallback(&b.state, b.in.data(), b.out.data(), length, 2, 2);
    }
    EXPECT_NEAR(0.125, data.meters[0].rms.load(), 0.125 * 0.01);
    EXPECT_NEAR(0.125, data.maxRMS.load(), 0.125 * 0.01);
    EXPECT_NEAR(0.5, data.maxPeakHold.load(), 1e-3);
    EXPECT_EQ(b.in, b.out) << "at volume 1 the block passes";

    // A new target: the block ramps from the current volume to it.
    data.targetVolume = 0.5f;
    std::fill(b.in.begin(), b.in.end(), 1.0f);
    AudioMixerFaderProcessCallback(&b.state, b.in.data(), b.out.data(), length, 2, 2);
    EXPECT_EQ(1.0f, b.out[0]);
    EXPECT_NEAR(0.5f + 0.5f / length, b.out[(length - 1) * 2], 1e-5);
    EXPECT_NEAR(0.5f, data.currentVolume.load(), 1e-5);
}

// The duck's formula in double precision, sample by sample.
double DuckGainByHand(const float* p, const std::vector<float>& in, const std::vector<float>& side, int channels, double rate)
{
    double attackN = channels * p[kDuckAttackTime] * rate, releaseN = channels * p[kDuckReleaseTime] * rate;
    double attack = attackN > 0 ? 1 - std::pow(0.00999999, 1 / attackN) : 1, release = releaseN > 0 ? 1 - std::pow(0.00999999, 1 / releaseN) : 1;
    double makeup = std::pow(10.0, 0.05 * p[kDuckMakeupGain]), T = std::pow(10.0, -0.1 * p[kDuckThreshold]), K = std::pow(10.0, -0.1 * p[kDuckKnee]);
    double e = (1 / double(p[kDuckRatio]) - 1) * 0.5, k = p[kDuckKnee] > 0 ? p[kDuckKnee] : 1, env = 0, gain = 0;
    for (size_t i = 0; i < in.size(); ++i)
    {
        double v = in[i] + (side[i] - in[i]) * p[kDuckSidechainMix];
        double d = v * v + 1e-11;
        env += (d - env) * (d > env ? attack : release);
        double b = T * env;
        if (b < K)
            gain = makeup;
        else if (b < 1 / K)
        {
            double t = 10 * std::log10(b) + p[kDuckKnee];
            gain = makeup * std::pow(10.0, 0.025 * e / k * t * t);
        }
        else
            gain = makeup * std::pow(b, e);
    }
    return gain;
}

TEST(AudioMixerCallbacks, Duck_OfASideChainToneAboveTheThreshold_MatchesTheFormula)
{
    Block b;
    ASSERT_EQ(0, AudioMixerDuckingCreateCallback(&b.state));
    const float parameters[kDuckParameterCount] = {-20.0f, 4.0f, 0.01f, 0.3f, 3.0f, 6.0f, 1.0f};
    for (int i = 0; i < kDuckParameterCount; ++i)
        AudioMixerDuckingSetParameterCallback(&b.state, i, parameters[i]);
    AudioMixerDuckingSetParameterCallback(&b.state, 7, 123.0f); // ignored
    b.state.samplerate = 48000;
    const unsigned int length = 512;
    std::vector<float> side(length * 2), allIn, allSide;
    b.in.resize(length * 2);
    b.out.resize(length * 2);
    b.state.sidechainbuffer = side.data();
    for (int block = 0; block < 8; ++block)
    {
        for (unsigned int i = 0; i < length * 2; ++i)
        {
            size_t n = allIn.size();
            b.in[i] = 0.25f * float(std::sin(0.01 * double(n)));
            side[i] = 0.8f * float(std::sin(0.05 * double(n)));
            allIn.push_back(b.in[i]);
            allSide.push_back(side[i]);
        }
        AudioMixerDuckingProcessCallback(&b.state, b.in.data(), b.out.data(), length, 2, 2);
    }
    double expected = DuckGainByHand(parameters, allIn, allSide, 2, 48000.0);
    ASSERT_LT(expected, 0.9 * std::pow(10.0, 0.05 * 3.0)) << "the tone is loud enough to duck";
    const DuckState& duck = *static_cast<DuckState*>(b.state.effectdata);
    EXPECT_NEAR(expected, duck.gain, 1e-4);
    EXPECT_NEAR(b.in.back() * expected, b.out.back(), 1e-4);
    float meters[2] = {};
    AudioMixerDuckingGetFloatBufferCallback(&b.state, "anything", meters, 2);
    EXPECT_NEAR(20.0 * std::log10(expected), meters[1], 1e-2);
    EXPECT_NEAR(10.0 * std::log10(duck.envelope), meters[0], 1e-4);
    AudioMixerDuckingDestroyCallback(&b.state);
    EXPECT_EQ(nullptr, b.state.effectdata);
}

TEST(AudioMixerCallbacks, Send_AddsItsRampedLevelToTheTarget_ReceiveAddsTheBuffer)
{
    EffectMemory send{};
    send.sendLevel = 0.0f;
    send.wetLevel = 1.0f;
    std::vector<float> side(8, 0.0f), in(8, 1.0f), out(8, 0.0f);
    Block b;
    b.state.effectdata = &send;
    b.state.sidechainbuffer = side.data();
    AudioMixerSendProcessCallback(&b.state, in.data(), out.data(), 4, 2, 2);
    EXPECT_EQ(in, out);
    EXPECT_EQ(std::vector<float>({0, 0, 0.25f, 0.25f, 0.5f, 0.5f, 0.75f, 0.75f}), side);
    EXPECT_EQ(1.0f, send.sendLevel.load());
    AudioMixerReceiveProcessCallback(&b.state, in.data(), out.data(), 4, 2, 2);
    EXPECT_EQ(1.75f, out[7]);
}

// ---- over the kit ----

class AudioMixerTest : public AudioKitTest
{
protected:
    // A mixer in code over a constant of the spec.
    void Make(const MixerSpec& spec, bool suspend = false)
    {
        constant.reset(new MixerTestConstant(spec));
        mixer.reset(new AudioMixer());
        mixer->SetName("Test Mixer");
        mixer->SetEnableSuspend(suspend);
        const AudioMixerConstant* c = &constant->Get();
        mixer->getConstant = [c]() { return c; };
    }
    void TearDown() override
    {
        mixer.reset();
        AudioKitTest::TearDown();
    }
    AudioMixerMemory& Memory() { return *mixer->GetMemory(); }
    FMOD::ChannelGroup* Parent(FMOD::ChannelGroup* group)
    {
        FMOD::ChannelGroup* parent = nullptr;
        group->getParentGroup(&parent);
        return parent;
    }

    std::unique_ptr<MixerTestConstant> constant;
    std::unique_ptr<AudioMixer> mixer;
};

TEST_F(AudioMixerTest, Creation_BuildsTheGroupTree_SetupGroupsMovesItUnderTheManager_TransitionsLandAsTheirTypeSays)
{
    MixerSpec spec = MixerSpec::TwoLevel();
    spec.effects.push_back({kEffectEmbeddedFader, 1});
    Make(spec);
    ASSERT_TRUE(mixer->EnsureValidRuntime());
    AudioMixerMemory& m = Memory();
    char name[32];
    m.channelGroups[3]->getName(name, sizeof name);
    EXPECT_STREQ("Leaf", name);
    EXPECT_EQ(m.channelGroups[1], Parent(m.channelGroups[3]));
    EXPECT_EQ(m.channelGroups[0], Parent(m.channelGroups[2]));
    EXPECT_EQ(m.muteGroup, Parent(m.channelGroups[0]));
    mixer->SetupGroups();
    EXPECT_EQ(manager->GetChannelGroup_FX_UseVolume(), Parent(m.channelGroups[0]));
    EXPECT_NE(nullptr, m.vuFaders[0]) << "the root meters";
    EXPECT_EQ(nullptr, m.vuFaders[1]) << "group 1's volume is its embedded fader's";

    // Snapshot 0: the root at 0 dB, group 1 at -6 dB, group 2 at -80 dB (silence).
    EXPECT_EQ(1.0f, m.vuData[0].targetVolume.load());
    EXPECT_NEAR(0.5f, m.embeddedFaderData[1].targetVolume.load(), 5e-3);
    EXPECT_EQ(0.0f, m.vuData[2].targetVolume.load());
    float factor = 1.0f;
    m.channelGroups[2]->getAudibilityFactor(&factor);
    EXPECT_EQ(0.0f, factor);
    float pitch = 0.0f;
    m.channelGroups[1]->getPitch(&pitch);
    EXPECT_EQ(1.0f, pitch);

    // Duration 0 lands at once.
    BeginSnapshotTransition(constant->Get(), m, 1, 0.0f);
    mixer->Update(0.0f);
    m.channelGroups[1]->getPitch(&pitch);
    EXPECT_EQ(2.0f, pitch);
    // Type 5 (snapshot 0's) holds the start until the transition completes.
    BeginSnapshotTransition(constant->Get(), m, 0, 1.0f);
    mixer->Update(0.5f);
    m.channelGroups[1]->getPitch(&pitch);
    EXPECT_EQ(2.0f, pitch);
    mixer->Update(0.25f);
    m.channelGroups[1]->getPitch(&pitch);
    EXPECT_EQ(2.0f, pitch);
    mixer->Update(0.25f);
    m.channelGroups[1]->getPitch(&pitch);
    EXPECT_EQ(1.0f, pitch);

    // An override of -infinity keeps the snapshot; a value replaces it.
    SetExposedParameter(m, 0, kNegInf);
    mixer->Update(0.1f);
    m.channelGroups[1]->getPitch(&pitch);
    EXPECT_EQ(1.0f, pitch);
    SetExposedParameter(m, 0, 1.5f);
    mixer->Update(0.1f);
    m.channelGroups[1]->getPitch(&pitch);
    EXPECT_EQ(1.5f, pitch);
}

TEST_F(AudioMixerTest, OneSoloedLeaf_MutesItsParentAndSiblings_NotItselfOrItsChildren)
{
    MixerSpec spec = MixerSpec::TwoLevel();
    // Root 0: groups 1 and 2; 1: groups 3 (the leaf, soloed) and 4; 3: group 5.
    spec.groups.push_back({1, 0, 1, false, false, false, "Sibling", ZuvevGUID(5, 0, 0, 0)});
    spec.groups.push_back({3, 0, 1, false, false, false, "Child", ZuvevGUID(6, 0, 0, 0)});
    spec.groups[3].solo = true;
    Make(spec);
    ASSERT_TRUE(mixer->EnsureValidRuntime());
    AudioMixerMemory& m = Memory();
    const uint8_t expected[] = {1, 1, 1, 0, 1, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], m.resultingMute[i]) << i;
    EXPECT_EQ(m.muteGroup, mixer->GetFMODChannelGroup(spec.groups[1].guid));
    EXPECT_EQ(m.channelGroups[3], mixer->GetFMODChannelGroup(spec.groups[3].guid));
    EXPECT_EQ(nullptr, mixer->GetFMODChannelGroup(ZuvevGUID(99, 0, 0, 0)));
}

TEST_F(AudioMixerTest, Effects_SendsNeedATargetBuffer_WetLevelsDriveTheConnectionsAndBypass)
{
    MixerSpec spec = MixerSpec::TwoLevel();
    // 0: a receive on group 2 (a side-chain target); 1: a send into it; 2: a
    // send into an effect without a buffer; 3: a low-pass with its wet level
    // and cutoff from values 4 and 5.
    spec.effects.push_back({kEffectReceive, 2});
    spec.effects.push_back({kEffectSend, 1, 0, 0});
    spec.effects.push_back({kEffectSend, 1, 3, 0});
    spec.effects.push_back({FMOD_DSP_TYPE_LOWPASS, 1, kNoIndex, 4, kNoIndex, false, {5}});
    spec.sideChains = 1;
    LogCapture log;
    Make(spec);
    ASSERT_TRUE(mixer->EnsureValidRuntime());
    AudioMixerMemory& m = Memory();
    EXPECT_NE(nullptr, m.effects[0].dsp);
    EXPECT_NE(nullptr, m.effects[1].dsp);
    EXPECT_EQ(m.effects[0].sideChainBuffer, m.effects[1].sideChainBuffer);
    EXPECT_EQ(nullptr, m.effects[2].dsp) << "no target buffer, no unit";
    EXPECT_FALSE(log.Contains("Instantiation")) << log.Text();
    ASSERT_NE(nullptr, m.effects[3].dsp);
    ASSERT_NE(nullptr, m.effects[3].wetConnection);
    ASSERT_NE(nullptr, m.effects[3].dryConnection);
    float cutoff = 0.0f, wet = 0.0f, dry = 0.0f;
    m.effects[3].dsp->getParameter(0, &cutoff, nullptr, 0);
    EXPECT_EQ(800.0f, cutoff);
    m.effects[3].wetConnection->getMix(&wet);
    m.effects[3].dryConnection->getMix(&dry);
    EXPECT_NEAR(0.5f, wet, 5e-3);
    EXPECT_NEAR(0.5f, dry, 5e-3);
    bool bypass = true;
    m.effects[3].dsp->getBypass(&bypass);
    EXPECT_FALSE(bypass);
    // Snapshot 1 silences the wet level: the built-in unit is bypassed, the engine's send is not.
    BeginSnapshotTransition(constant->Get(), m, 1, 0.0f);
    mixer->Update(0.0f);
    m.effects[3].dsp->getBypass(&bypass);
    EXPECT_TRUE(bypass);
    m.effects[3].dryConnection->getMix(&dry);
    EXPECT_EQ(1.0f, dry);
    m.effects[1].dsp->getBypass(&bypass);
    EXPECT_FALSE(bypass);
    EXPECT_EQ(1.0f, m.effects[1].wetLevel.load());
}

TEST_F(AudioMixerTest, MissingEffects_AreLoggedAndLeftOut)
{
    MixerSpec spec = MixerSpec::TwoLevel();
    spec.pluginNames = {"Nowhere"};
    spec.effects.push_back({1000, 1});
    spec.effects.push_back({FMOD_DSP_TYPE_PITCHSHIFT, 1});
    LogCapture log;
    Make(spec);
    ASSERT_TRUE(mixer->EnsureValidRuntime());
    EXPECT_TRUE(log.Contains("Audio effect Nowhere could not be found.")) << log.Text();
    EXPECT_TRUE(log.Contains("Could not initialise internal audio effect")) << log.Text();
    EXPECT_EQ(1u, log.Count("Instantiation of DSP effect of type 1000 failed"));
    EXPECT_EQ(1u, log.Count("Instantiation of DSP effect of type 11 failed"));
}

TEST_F(AudioMixerTest, ASilentMixer_Suspends_ASourcePlayingIntoItResumesIt)
{
    Make(MixerSpec::TwoLevel(), true);
    ASSERT_TRUE(mixer->EnsureValidRuntime());
    mixer->SetupGroups();
    AudioMixerMemory& m = Memory();
    FMOD::DSP* head = nullptr;
    m.channelGroups[0]->getDSPHead(&head);
    bool active = true;
    head->getActive(&active);
    EXPECT_FALSE(active) << "made silent, it starts suspended";

    std::vector<float> tone(48000, 0.25f);
    FMOD::Sound* sound = MakeFloatSound(manager->GetFMODSystem(), tone);
    ASSERT_NE(nullptr, sound);
    FMOD::Channel* channel = nullptr;
    manager->GetFMODSystem()->playSound(FMOD_CHANNEL_FREE, sound, true, &channel);
    channel->setChannelGroup(mixer->GetFMODChannelGroup(ZuvevGUID(4, 0, 0, 0)));
    mixer->ResumeProcessing();
    head->getActive(&active);
    EXPECT_TRUE(active);
    mixer->Update(0.02f);
    EXPECT_EQ(48000, m.vuData[0].suspendCountdown.load()) << "playing keeps a second on the clock";

    // Stopped, the mixer suspends once its level tracker has counted a quiet second.
    channel->stop();
    mixer->Update(0.02f);
    head->getActive(&active);
    EXPECT_TRUE(active);
    Block b;
    b.state.effectdata = &m.vuData[0];
    b.in.assign(1024 * 2, 0.0f);
    b.out.resize(b.in.size());
    for (int i = 0; i < 47; ++i)
        AudioMixerFaderProcessCallback(&b.state, b.in.data(), b.out.data(), 1024, 2, 2);
    EXPECT_EQ(0, m.vuData[0].suspendCountdown.load());
    mixer->Update(0.02f);
    head->getActive(&active);
    EXPECT_FALSE(active);
    EXPECT_EQ(-1, m.vuData[0].suspendCountdown.load());
    sound->release();
}

TEST_F(AudioMixerTest, WithoutAConstant_TheMixerIsNotInitialized)
{
    LogCapture log;
    AudioMixer lonely;
    EXPECT_EQ(nullptr, lonely.GetFMODChannelGroup(ZuvevGUID(1, 0, 0, 0)));
    lonely.Update(0.1f);
    lonely.SetupGroups();
    lonely.ResumeProcessing();
    EXPECT_EQ(4u, log.Count("Mixer is not initialized"));

    // An output group that does not resolve routes to the device output.
    Make(MixerSpec::TwoLevel());
    AudioMixerGroup elsewhere;
    elsewhere.mixer = &lonely;
    elsewhere.guid = ZuvevGUID(1, 0, 0, 0);
    mixer->SetOutputGroup(&elsewhere);
    mixer->SetupGroups();
    EXPECT_TRUE(log.Contains("Invalid AudioMixerGroup output for mixer: Test Mixer, routing directly to device output.")) << log.Text();
    EXPECT_EQ(manager->GetChannelGroup_FX_UseVolume(), Parent(Memory().channelGroups[0]));
}
}

namespace
{
TEST_F(AudioMixerTest, TheManagersFrame_UpdatesTheMixer_ARebuiltKitMakesItsMemoryAgain)
{
    Make(MixerSpec::TwoLevel());
    ASSERT_TRUE(mixer->EnsureValidRuntime());
    BeginSnapshotTransition(constant->Get(), Memory(), 1, 0.0f);
    Frame();
    float pitch = 0.0f;
    Memory().channelGroups[1]->getPitch(&pitch);
    EXPECT_EQ(2.0f, pitch) << "the manager's frame updated the mixer";

    manager->ShutdownReinitializeAndReload();
    EXPECT_EQ(nullptr, mixer->GetMemory()) << "closing the kit freed the memory with its kit objects";
    ASSERT_TRUE(mixer->EnsureValidRuntime());
    mixer->ReassignAllChannelGroups();
    EXPECT_EQ(manager->GetChannelGroup_FX_UseVolume(), Parent(Memory().channelGroups[0]));
}
}
