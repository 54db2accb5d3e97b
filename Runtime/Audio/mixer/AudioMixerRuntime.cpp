#include "Runtime/Audio/mixer/AudioMixerRuntime.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "Runtime/Audio/AudioEffectInternalDefinition.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace audio
{
namespace mixer
{
namespace
{
const char* const kSourceFile = "Runtime/Audio/mixer/audiomixerruntime";
const float kNotSet = -std::numeric_limits<float>::infinity();

// Kit failures go to the console, and processing goes on.
void ReportKitError(FMOD_RESULT result, int line)
{
    printf_console("FMOD error in %s line %d: code=%s (%d)\n", kSourceFile, line, FMOD_ErrorString(result), int(result));
}
#define MIXER_CHECK(call)                              \
    do                                                 \
    {                                                  \
        const FMOD_RESULT result_ = (call);            \
        if (result_ != FMOD_OK)                        \
            ReportKitError(result_, __LINE__);         \
    } while (0)

bool InRange(uint32_t index, uint32_t count) { return index < count; }
bool NoneOrInRange(uint32_t index, uint32_t count) { return index == kNoIndex || index < count; }

// The i-th zero-terminated string of a buffer, or null.
const char* NthString(const char* buffer, uint32_t length, uint32_t n)
{
    uint32_t at = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        const void* end = memchr(buffer + at, 0, length - at);
        if (end == nullptr)
            return nullptr;
        at = uint32_t(static_cast<const char*>(end) - buffer) + 1;
        if (at >= length)
            return nullptr;
    }
    return memchr(buffer + at, 0, length - at) != nullptr ? buffer + at : nullptr;
}

uint32_t StringCount(const char* buffer, uint32_t length)
{
    uint32_t n = 0;
    for (uint32_t i = 0; i < length; ++i)
        n += buffer[i] == 0;
    return n;
}

template<class T>
T* MakeArray(zevuvaz::memory::Allocator& allocator, size_t count)
{
    T* p = allocator.ConstructArray<T>(count);
    for (size_t i = 0; p != nullptr && i < count; ++i)
        new (&p[i]) T();
    return p;
}

bool IsEngineRouting(int type) { return type == kEffectDuckVolume || type == kEffectReceive || type == kEffectSend; }

// Update step 6's rule.
bool ShouldBypass(const AudioMixerConstant& constant, const EffectConstant& effect, float wet)
{
    bool applies = effect.type >= 0 || (effect.type == kEffectSend && wet == 0.0f);
    return applies && (wet == 0.0f || constant.groups[effect.groupConstantIndex].bypassEffects || effect.bypass);
}

void ApplyBypass(const AudioMixerConstant& constant, AudioMixerMemory& memory, uint32_t i)
{
    EffectMemory& e = memory.effects[i];
    if (e.dsp == nullptr)
        return;
    bool bypass = ShouldBypass(constant, constant.effects[i], e.wetLevel.load(std::memory_order_relaxed));
    bool now = false;
    MIXER_CHECK(e.dsp->getBypass(&now));
    if (now != bypass)
        MIXER_CHECK(e.dsp->setBypass(bypass));
}

// The definitions of the engine's own effects, built on the spot.
ZuvevAudioEffectDefinition EngineDefinition(const char* name, ZuvevAudioEffect_ProcessCallback process, bool sideChainTarget)
{
    ZuvevAudioEffectDefinition d;
    memset(&d, 0, sizeof d);
    d.structsize = sizeof d;
    d.paramstructsize = sizeof(ZuvevAudioParameterDefinition);
    d.apiversion = kZuvevAudioEffectHostAPIVersion;
    d.flags = sideChainTarget ? kZuvevAudioEffectDefinitionFlags_IsSideChainTarget : 0;
    snprintf(d.name, sizeof d.name, "%s", name);
    d.process = process;
    return d;
}

ZuvevAudioParameterDefinition s_DuckParameters[kDuckParameterCount] = {
    {"Threshold", "dB", "Sidechain threshold above which ducking is applied", -80.0f, 0.0f, -10.0f, 1.0f, 1.0f},
    {"Ratio", "%", "Ducking ratio", 0.2f, 10.0f, 2.0f, 1.0f, 1.0f},
    {"Attack Time", "s", "Attack time for sidechain level detector", 0.0f, 10.0f, 0.1f, 1.0f, 3.0f},
    {"Release Time", "s", "Release time for sidechain level detector", 0.0f, 10.0f, 0.3f, 1.0f, 3.0f},
    {"Make-up Gain", "dB", "Make-up gain", -80.0f, 40.0f, 0.0f, 1.0f, 1.0f},
    {"Knee", "dB", "Sharpness of compression curve knee", 0.0f, 50.0f, 10.0f, 1.0f, 1.0f},
    {"Sidechain Mix", "%", "Sidechain/source mix. If set to 100% the compressor detects level entirely from sidechain signal.", 0.0f, 1.0f, 1.0f,
     100.0f, 1.0f},
};

FMOD::DSP* CreateEngineEffect(FMOD::System* system, const ZuvevAudioEffectDefinition& definition, void* effectData, float* sideChain)
{
    AudioEffectInternalDefinition made(definition, false);
    return made.CreateDSP(system, effectData, sideChain);
}

// A hold follows its value up, keeps it for the hold length, then decays.
void UpdateHold(float value, float& hold, int32_t& count, const ChannelGroupData& d)
{
    if (value > hold)
    {
        hold = value;
        count = d.holdLength;
    }
    else if (count > 0)
        --count;
    else
        hold = hold * d.holdDecay + 1e-16f;
}
}

float FastExp2(float x)
{
    x = std::max(x, -127.0f);
    float i = std::floor(x);
    float f = x - i;
    int exponent = std::min(int(i) + 127, 255);
    uint32_t bits = uint32_t(exponent) << 23;
    float power;
    memcpy(&power, &bits, sizeof power);
    return power * (1.0f + kExp2C1 * f + kExp2C2 * f * f);
}

float dBToLinear(float dB) { return dB <= -80.0f ? 0.0f : FastExp2(kLog2Of10 * 0.05f * dB); }

float InterpolateValue(int type, float a, float b, float p)
{
    if (a == b)
        return b;
    float c = std::clamp(p, 0.0f, 1.0f);
    switch (type)
    {
    case 0: return a + p * (b - a);
    case 1: return a + (3.0f * c * c - 2.0f * c * c * c) * (b - a);
    case 2: return a + p * p * (b - a);
    case 3: return a + std::sqrt(std::max(p, 0.0f)) * (b - a);
    case 4: return p > 1e-9f ? b : a;
    case 5: return p < 1.0f ? a : b;
    default: return 0.0f;
    }
}

bool IsValidAudioMixerConstant(const AudioMixerConstant& c)
{
    if (c.groupCount == 0 || c.groups.IsNull() || c.groupGUIDCount != c.groupCount || c.groupGUIDs.IsNull() || c.snapshotCount == 0 ||
        c.snapshots.IsNull())
        return false;
    if (c.effectCount != 0 && c.effects.IsNull())
        return false;
    if (c.numExposedParameters != 0 && c.exposedParameterIndices.IsNull())
        return false;
    const uint32_t values = c.snapshots[0].numValues;
    for (uint32_t s = 0; s < c.snapshotCount; ++s)
    {
        const SnapshotConstant& snapshot = c.snapshots[s];
        if (snapshot.numValues != values || (values != 0 && snapshot.values.IsNull()))
            return false;
        if (snapshot.numTransitionIndices != snapshot.numTransitionOverrides ||
            (snapshot.numTransitionOverrides != 0 && (snapshot.transitionIndices.IsNull() || snapshot.transitionTypeOverride.IsNull())))
            return false;
        for (uint32_t k = 0; k < snapshot.numTransitionOverrides; ++k)
            if (!InRange(snapshot.transitionIndices[k], values))
                return false;
    }
    for (uint32_t g = 0; g < c.groupCount; ++g)
    {
        const GroupConstant& group = c.groups[g];
        bool parentOk = g == 0 ? group.parentConstantIndex == -1 : group.parentConstantIndex >= 0 && uint32_t(group.parentConstantIndex) < g;
        if (!parentOk || !InRange(group.volumeIndex, values) || !InRange(group.pitchIndex, values))
            return false;
    }
    if (c.groupNameBufferLength == 0 || c.groupNameBuffer.IsNull() || StringCount(c.groupNameBuffer.Get(), c.groupNameBufferLength) < c.groupCount ||
        c.groupNameBuffer[c.groupNameBufferLength - 1] != 0)
        return false;
    uint32_t pluginNames = c.pluginEffectNameBufferLength == 0 || c.pluginEffectNameBuffer.IsNull()
                               ? 0
                               : c.pluginEffectNameBuffer[c.pluginEffectNameBufferLength - 1] == 0
                                     ? StringCount(c.pluginEffectNameBuffer.Get(), c.pluginEffectNameBufferLength)
                                     : 0;
    for (uint32_t e = 0; e < c.effectCount; ++e)
    {
        const EffectConstant& effect = c.effects[e];
        if (!InRange(effect.groupConstantIndex, c.groupCount) || !NoneOrInRange(effect.sendTargetEffectIndex, c.effectCount) ||
            !NoneOrInRange(effect.wetMixLevelIndex, values) || !NoneOrInRange(effect.prevEffectIndex, c.effectCount))
            return false;
        if (effect.numParameters != 0 && effect.parameterIndices.IsNull())
            return false;
        for (uint32_t k = 0; k < effect.numParameters; ++k)
            if (!InRange(effect.parameterIndices[k], values))
                return false;
        if (effect.type >= kEffectPluginFirst && uint32_t(effect.type - kEffectPluginFirst) >= pluginNames)
            return false;
    }
    for (uint32_t x = 0; x < c.numExposedParameters; ++x)
        if (!InRange(c.exposedParameterIndices[x], values))
            return false;
    return true;
}

const char* GetGroupName(const AudioMixerConstant& constant, int groupIndex)
{
    return NthString(constant.groupNameBuffer.Get(), constant.groupNameBufferLength, uint32_t(groupIndex));
}

const char* GetEffectName(const AudioMixerConstant& constant, int type)
{
    if (type < kEffectPluginFirst || constant.pluginEffectNameBuffer.IsNull())
        return nullptr;
    return NthString(constant.pluginEffectNameBuffer.Get(), constant.pluginEffectNameBufferLength, uint32_t(type - kEffectPluginFirst));
}

AudioEffectInternalDefinition* FindAudioEffectDefinition(const AudioMixerConstant& constant, int type)
{
    const char* name = GetEffectName(constant, type);
    if (name == nullptr)
        return nullptr;
    int count = 0;
    AudioEffectInternalDefinition** definitions = GetAudioEffectDefinitions(&count);
    for (int i = 0; i < count; ++i)
        if (strcmp(definitions[i]->GetDefinition().name, name) == 0)
            return definitions[i];
    return nullptr;
}

void SetupChannelGroupData(ChannelGroupData& d, int sampleRate)
{
    float r = float(sampleRate);
    d.rmsCoefficient = AudioMeasurement_GetTimeConstant(0.99f, 0.3f * r);
    d.peakDecay = 1.0f - AudioMeasurement_GetTimeConstant(0.1f, 1.7f * r);
    d.holdDecay = FastExp2(kLog2Of10 * (-0.5f / r));
    d.holdLength = int32_t(2.0f * r);
}

bool IsAnyChannelPlaying(FMOD::ChannelGroup* group)
{
    if (group == nullptr)
        return false;
    int channels = 0;
    MIXER_CHECK(group->getNumChannels(&channels));
    for (int i = 0; i < channels; ++i)
    {
        FMOD::Channel* channel = nullptr;
        bool playing = false;
        if (group->getChannel(i, &channel) == FMOD_OK && channel->isPlaying(&playing) == FMOD_OK && playing)
            return true;
    }
    int groups = 0;
    MIXER_CHECK(group->getNumGroups(&groups));
    for (int i = 0; i < groups; ++i)
    {
        FMOD::ChannelGroup* child = nullptr;
        if (group->getGroup(i, &child) == FMOD_OK && IsAnyChannelPlaying(child))
            return true;
    }
    return false;
}

void SetSuspended(AudioMixerMemory& memory, bool suspended)
{
    FMOD::DSP* head = nullptr;
    MIXER_CHECK(memory.channelGroups[0]->getDSPHead(&head));
    if (head == nullptr)
        return;
    bool active = false;
    MIXER_CHECK(head->getActive(&active));
    if (active && !suspended)
        memory.vuData[0].suspendCountdown.store(memory.sampleRate, std::memory_order_relaxed);
    MIXER_CHECK(head->setActive(!suspended));
}

int FindGroupIndex(const AudioMixerConstant& constant, const ZuvevGUID& guid)
{
    for (uint32_t i = 0; i < constant.groupCount; ++i)
        if (constant.groupGUIDs[i] == guid)
            return int(i);
    return -1;
}

FMOD::ChannelGroup* FindChannelGroup(const AudioMixerConstant& constant, AudioMixerMemory& memory, const ZuvevGUID& guid)
{
    int index = FindGroupIndex(constant, guid);
    if (index < 0)
        return nullptr;
    return memory.resultingMute[index] ? memory.muteGroup : memory.channelGroups[index];
}

void AssignOutputGroup(const AudioMixerConstant&, AudioMixerMemory& memory, FMOD::ChannelGroup* parent)
{
    if (parent != nullptr)
        MIXER_CHECK(parent->addGroup(memory.channelGroups[0]));
}

void UpdateBypass(const AudioMixerConstant& constant, AudioMixerMemory& memory)
{
    for (uint32_t i = 0; i < constant.effectCount; ++i)
        ApplyBypass(constant, memory, i);
}

void SetResultingMuteState(const AudioMixerConstant& constant, AudioMixerMemory& memory, int groupIndex, bool muted)
{
    memory.resultingMute[groupIndex] = muted;
    for (uint32_t i = 0; i < constant.effectCount; ++i)
    {
        const EffectConstant& effect = constant.effects[i];
        if (effect.groupConstantIndex != uint32_t(groupIndex) || effect.type < 0 || memory.effects[i].dsp == nullptr)
            continue;
        void* user = nullptr;
        memory.effects[i].dsp->getUserData(&user);
        // Only the bridge's units (plug-in effects) carry an effect state.
        if (user == nullptr || effect.type < kEffectPluginFirst)
            continue;
        ZuvevAudioEffectState* state = static_cast<ZuvevAudioEffectState*>(user);
        if (muted)
            state->flags |= kZuvevAudioEffectStateFlags_IsMuted;
        else
            state->flags &= ~uint32_t(kZuvevAudioEffectStateFlags_IsMuted);
    }
}

void UpdateMuteSolo(const AudioMixerConstant& constant, AudioMixerMemory& memory)
{
    bool anySolo = false;
    for (uint32_t i = 0; i < constant.groupCount; ++i)
        anySolo = anySolo || constant.groups[i].solo;
    for (uint32_t i = 0; i < constant.groupCount; ++i)
    {
        bool found = false;
        for (int g = int(i); g >= 0; g = constant.groups[g].parentConstantIndex)
            if (anySolo ? constant.groups[g].solo : constant.groups[g].mute)
            {
                found = true;
                break;
            }
        SetResultingMuteState(constant, memory, int(i), anySolo ? !found : found);
    }
}

void BeginSnapshotTransition(const AudioMixerConstant& constant, AudioMixerMemory& memory, int snapshot, float duration)
{
    memcpy(memory.startValues, memory.currentValues, sizeof(float) * memory.parameterCount);
    memory.currentSnapshot = std::clamp(snapshot, 0, int(constant.snapshotCount) - 1);
    memory.customTarget = false;
    memory.transitionPosition = 0.0f;
    memory.transitionDuration = std::max(duration, 0.0f);
}

void SetExposedParameter(AudioMixerMemory& memory, uint32_t exposedIndex, float value)
{
    if (exposedIndex < memory.constant->numExposedParameters)
        memory.exposedOverrides[exposedIndex] = value;
}

AudioMixerMemory* CreateAudioMixerMemory(const AudioMixerConstant& constant, FMOD::System* system, zevuvaz::memory::Allocator& allocator,
                                         int startSnapshot, bool enableSuspend)
{
    if (system == nullptr || !IsValidAudioMixerConstant(constant))
        return nullptr;
    const uint32_t groups = constant.groupCount, effects = constant.effectCount, values = constant.snapshots[0].numValues;
    AudioMixerMemory* m = allocator.Construct<AudioMixerMemory>();
    if (m == nullptr)
        return nullptr;
    m->constant = &constant;
    m->system = system;
    m->parameterCount = values;
    m->currentSnapshot = std::clamp(startSnapshot, 0, int(constant.snapshotCount) - 1);
    m->channelGroups = allocator.ConstructArray<FMOD::ChannelGroup*>(groups);
    m->vuFaders = allocator.ConstructArray<FMOD::DSP*>(groups);
    m->embeddedFaderData = MakeArray<ChannelGroupData>(allocator, groups);
    m->vuData = MakeArray<ChannelGroupData>(allocator, groups);
    m->effects = MakeArray<EffectMemory>(allocator, effects);
    m->startValues = allocator.ConstructArray<float>(values);
    m->currentValues = allocator.ConstructArray<float>(values);
    m->previousValues = allocator.ConstructArray<float>(values);
    m->changed = allocator.ConstructArray<uint8_t>(values);
    m->targetValues = allocator.ConstructArray<float>(values);
    m->exposedOverrides = allocator.ConstructArray<float>(constant.numExposedParameters);
    m->resultingMute = allocator.ConstructArray<uint8_t>(groups);

    // The mute group, the kit's format and block.
    MIXER_CHECK(system->createChannelGroup("MuteGroup", &m->muteGroup));
    if (m->muteGroup == nullptr)
    {
        DestroyAudioMixerMemory(m, allocator);
        return nullptr;
    }
    MIXER_CHECK(m->muteGroup->setMute(true));
    int rate = 48000, outputs = 8, inputs = 8;
    if (system->getSoftwareFormat(&rate, nullptr, &outputs, &inputs, nullptr, nullptr) != FMOD_OK)
        rate = 48000, outputs = 8, inputs = 8;
    unsigned int blockLength = 1024;
    MIXER_CHECK(system->getDSPBufferSize(&blockLength, nullptr));
    m->sampleRate = rate;

    // Groups.
    for (uint32_t i = 0; i < groups; ++i)
    {
        if (i == 0)
        {
            SetupChannelGroupData(m->vuData[0], rate);
            m->vuData[0].flags.fetch_or(kGroupMeter, std::memory_order_relaxed);
        }
        m->vuData[i].flags.fetch_or(kGroupApplyVolume, std::memory_order_relaxed);
        MIXER_CHECK(system->createChannelGroup(GetGroupName(constant, int(i)), &m->channelGroups[i]));
        if (m->channelGroups[i] == nullptr)
        {
            DestroyAudioMixerMemory(m, allocator);
            return nullptr;
        }
    }
    MIXER_CHECK(m->muteGroup->addGroup(m->channelGroups[0]));
    for (uint32_t i = 1; i < groups; ++i)
        MIXER_CHECK(m->channelGroups[constant.groups[i].parentConstantIndex]->addGroup(m->channelGroups[i]));

    // Side-chain buffers: one block of the widest format each.
    m->sideChainFloats = blockLength * uint32_t(std::max({outputs, inputs, kMaxMeterChannels}));
    m->sideChainBlock = allocator.ConstructArray<float>(size_t(constant.numSideChainBuffers) * m->sideChainFloats);
    uint32_t nextBuffer = 0;
    for (uint32_t i = 0; i < effects; ++i)
    {
        const EffectConstant& effect = constant.effects[i];
        bool target = effect.type == kEffectDuckVolume || effect.type == kEffectReceive;
        if (effect.type >= kEffectPluginFirst)
        {
            AudioEffectInternalDefinition* definition = FindAudioEffectDefinition(constant, effect.type);
            target = definition != nullptr && (definition->GetDefinition().flags & kZuvevAudioEffectDefinitionFlags_IsSideChainTarget) != 0;
        }
        if (target && nextBuffer < constant.numSideChainBuffers)
            m->effects[i].sideChainBuffer = m->sideChainBlock + size_t(nextBuffer++) * m->sideChainFloats;
    }

    // Effects, each added to its group's chain.
    for (uint32_t i = 0; i < effects; ++i)
    {
        const EffectConstant& effect = constant.effects[i];
        EffectMemory& e = m->effects[i];
        FMOD::ChannelGroup* group = m->channelGroups[effect.groupConstantIndex];
        bool skipped = false;
        switch (effect.type)
        {
        case kEffectDuckVolume:
        {
            ZuvevAudioEffectDefinition d = EngineDefinition("Duck Volume", AudioMixerDuckingProcessCallback, true);
            d.numparameters = kDuckParameterCount;
            d.paramdefs = s_DuckParameters;
            d.create = AudioMixerDuckingCreateCallback;
            d.release = AudioMixerDuckingDestroyCallback;
            d.setfloatparameter = AudioMixerDuckingSetParameterCallback;
            d.getfloatbuffer = AudioMixerDuckingGetFloatBufferCallback;
            e.dsp = CreateEngineEffect(system, d, &e, e.sideChainBuffer);
            break;
        }
        case kEffectReceive:
            e.dsp = CreateEngineEffect(system, EngineDefinition("Receive", AudioMixerReceiveProcessCallback, true), &e, e.sideChainBuffer);
            break;
        case kEffectSend:
        {
            float* targetBuffer = effect.sendTargetEffectIndex == kNoIndex ? nullptr : m->effects[effect.sendTargetEffectIndex].sideChainBuffer;
            if (targetBuffer == nullptr)
            {
                skipped = true;
                break;
            }
            e.sideChainBuffer = targetBuffer;
            e.dsp = CreateEngineEffect(system, EngineDefinition("Send", AudioMixerSendProcessCallback, false), &e, targetBuffer);
            break;
        }
        case kEffectEmbeddedFader:
        {
            ChannelGroupData& data = m->embeddedFaderData[effect.groupConstantIndex];
            e.dsp = CreateEngineEffect(system, EngineDefinition("EmbeddedFader", AudioMixerFaderProcessCallback, false), &data, nullptr);
            SetupChannelGroupData(data, rate);
            data.flags.fetch_or(kGroupApplyVolume, std::memory_order_relaxed);
            m->vuData[effect.groupConstantIndex].flags.fetch_and(~uint32_t(kGroupApplyVolume), std::memory_order_relaxed);
            break;
        }
        default:
            if (effect.type == kEffectPassThrough || (effect.type >= 1 && effect.type < kEffectPluginFirst))
            {
                FMOD_DSP_TYPE type = effect.type == kEffectPassThrough ? FMOD_DSP_TYPE_MIXER : FMOD_DSP_TYPE(effect.type);
                if (system->createDSPByType(type, &e.dsp) != FMOD_OK)
                {
                    e.dsp = nullptr;
                    ErrorString("Could not initialise internal audio effect");
                }
            }
            else if (effect.type >= kEffectPluginFirst)
            {
                AudioEffectInternalDefinition* definition = FindAudioEffectDefinition(constant, effect.type);
                const char* name = GetEffectName(constant, effect.type);
                if (definition == nullptr)
                    ErrorString(Format("Audio effect %s could not be found. Check that the project contains the correct native audio plugin "
                                       "libraries and that the importer settings are set up correctly.",
                                       name).c_str());
                else if ((e.dsp = definition->CreateDSP(system, nullptr, e.sideChainBuffer)) == nullptr)
                    ErrorString(Format("Audio effect %s could not be found. Check that the project contains the correct native audio plugin "
                                       "libraries and that the importer settings are set up correctly.",
                                       definition->GetDefinition().name).c_str());
            }
            break;
        }
        if (e.dsp == nullptr)
        {
            // A send with nowhere to send is left out on purpose.
            if (!skipped)
                ErrorString(Format("AudioMixer: Instantiation of DSP effect of type %d failed. The target platform does not seem to support it.\n",
                                   effect.type).c_str());
            continue;
        }
        if (IsEngineRouting(effect.type) || effect.type == kEffectEmbeddedFader)
            MIXER_CHECK(e.dsp->setBypass(true));
        MIXER_CHECK(group->addDSP(e.dsp, nullptr));
    }

    // Meters.
    for (uint32_t i = 0; i < groups; ++i)
    {
        ChannelGroupData& data = m->vuData[i];
        if ((data.flags.load(std::memory_order_relaxed) & (kGroupApplyVolume | kGroupMeter)) == 0)
            continue;
        m->vuFaders[i] = CreateEngineEffect(system, EngineDefinition("VUFader", AudioMixerFaderProcessCallback, false), &data, nullptr);
        if (m->vuFaders[i] == nullptr)
            continue;
        MIXER_CHECK(m->vuFaders[i]->setBypass(true));
        MIXER_CHECK(m->channelGroups[i]->addDSP(m->vuFaders[i], nullptr));
    }

    // Wet and dry paths.
    for (uint32_t i = 0; i < effects; ++i)
    {
        const EffectConstant& effect = constant.effects[i];
        EffectMemory& e = m->effects[i];
        e.wetLevel.store(e.dsp != nullptr ? 1.0f : 0.0f, std::memory_order_relaxed);
        if (e.dsp == nullptr || IsEngineRouting(effect.type) || effect.wetMixLevelIndex == kNoIndex)
            continue;
        FMOD::DSP *input = nullptr, *output = nullptr;
        MIXER_CHECK(e.dsp->getInput(0, &input, nullptr));
        MIXER_CHECK(e.dsp->getOutput(0, &output, &e.wetConnection));
        if (input != nullptr && output != nullptr)
            MIXER_CHECK(output->addInput(input, &e.dryConnection));
    }

    // Values.
    if (values != 0)
        memcpy(m->startValues, constant.snapshots[0].values.Get(), sizeof(float) * values);
    std::fill(m->previousValues, m->previousValues + values, kNotSet);
    std::fill(m->exposedOverrides, m->exposedOverrides + constant.numExposedParameters, kNotSet);
    m->transitionPosition = 1.0f;
    m->transitionDuration = 0.0f;

    for (uint32_t i = 0; i < effects; ++i)
        if (m->effects[i].dsp != nullptr)
            MIXER_CHECK(m->effects[i].dsp->setBypass(false));
    for (uint32_t i = 0; i < groups; ++i)
        if (m->vuFaders[i] != nullptr)
            MIXER_CHECK(m->vuFaders[i]->setBypass(false));
    if (enableSuspend)
        m->vuData[0].flags.fetch_or(kGroupTrackLevel, std::memory_order_relaxed);
    UpdateAudioMixerMemory(constant, *m, 0.0f, 10000.0f);
    return m;
}

void UpdateAudioMixerMemory(const AudioMixerConstant& constant, AudioMixerMemory& m, float deltaTime, float suspendLevel)
{
    const uint32_t values = m.parameterCount;
    // 1. The transition.
    if (m.transitionDuration > 0.0f)
        m.transitionPosition += deltaTime / m.transitionDuration;
    else
        m.transitionPosition = 1.0f;
    m.transitionPosition = std::min(m.transitionPosition, 1.0f);
    const float p = m.transitionPosition;

    // 2. Current values, 3. with the overrides.
    if (m.customTarget)
    {
        for (uint32_t k = 0; k < values; ++k)
            m.currentValues[k] = InterpolateValue(0, m.startValues[k], m.targetValues[k], p);
    }
    else
    {
        const SnapshotConstant& snapshot = constant.snapshots[m.currentSnapshot];
        const float* target = snapshot.values.Get();
        for (uint32_t k = 0; k < values; ++k)
            m.currentValues[k] = InterpolateValue(snapshot.transitionType, m.startValues[k], target[k], p);
        for (uint32_t o = 0; o < snapshot.numTransitionOverrides; ++o)
        {
            uint32_t k = snapshot.transitionIndices[o];
            m.currentValues[k] = InterpolateValue(snapshot.transitionTypeOverride[o], m.startValues[k], target[k], p);
        }
    }
    for (uint32_t x = 0; x < constant.numExposedParameters; ++x)
        if (m.exposedOverrides[x] != kNotSet)
            m.currentValues[constant.exposedParameterIndices[x]] = m.exposedOverrides[x];

    // 4. What changed.
    for (uint32_t k = 0; k < values; ++k)
        m.changed[k] = m.currentValues[k] != m.previousValues[k];

    // 5. Groups.
    for (uint32_t i = 0; i < constant.groupCount; ++i)
    {
        const GroupConstant& group = constant.groups[i];
        if (m.changed[group.volumeIndex])
        {
            float linear = dBToLinear(m.currentValues[group.volumeIndex]);
            ChannelGroupData& data = (m.embeddedFaderData[i].flags.load(std::memory_order_relaxed) & kGroupApplyVolume) ? m.embeddedFaderData[i] : m.vuData[i];
            data.targetVolume.store(linear, std::memory_order_relaxed);
            MIXER_CHECK(m.channelGroups[i]->setAudibilityFactor(linear));
        }
        if (m.changed[group.pitchIndex])
            MIXER_CHECK(m.channelGroups[i]->setPitch(m.currentValues[group.pitchIndex]));
    }

    // 6. Wet levels and bypass, 7. parameters.
    for (uint32_t i = 0; i < constant.effectCount; ++i)
    {
        const EffectConstant& effect = constant.effects[i];
        EffectMemory& e = m.effects[i];
        if (e.dsp == nullptr)
            continue;
        if (effect.wetMixLevelIndex != kNoIndex && m.changed[effect.wetMixLevelIndex])
        {
            float wet = dBToLinear(m.currentValues[effect.wetMixLevelIndex]);
            e.wetLevel.store(wet, std::memory_order_relaxed);
            if (e.wetConnection != nullptr)
                MIXER_CHECK(e.wetConnection->setMix(wet));
            if (e.dryConnection != nullptr)
            {
                float g = 1.0f;
                if (effect.prevEffectIndex != kNoIndex && m.effects[effect.prevEffectIndex].dryConnection != nullptr)
                    g = std::pow(10.0f, 0.05f * m.effects[effect.prevEffectIndex].wetLevel.load(std::memory_order_relaxed));
                MIXER_CHECK(e.dryConnection->setMix((1.0f - wet) * g));
            }
            ApplyBypass(constant, m, i);
        }
        for (uint32_t k = 0; k < effect.numParameters; ++k)
        {
            uint32_t index = effect.parameterIndices[k];
            if (m.changed[index])
                MIXER_CHECK(e.dsp->setParameter(int(k), m.currentValues[index]));
        }
    }

    // 8.
    memcpy(m.previousValues, m.currentValues, sizeof(float) * values);

    // 9. Suspension. Without level tracking nothing ever suspends the mixer,
    // so un-suspending would change nothing: the tree walk is skipped.
    ChannelGroupData& root = m.vuData[0];
    if ((root.flags.load(std::memory_order_relaxed) & kGroupTrackLevel) == 0)
        return;
    if (IsAnyChannelPlaying(m.channelGroups[0]))
        SetSuspended(m, false);
    else if ((root.flags.load(std::memory_order_relaxed) & kGroupTrackLevel) && suspendLevel > root.levelAverage.load(std::memory_order_relaxed) &&
             root.suspendCountdown.load(std::memory_order_relaxed) == 0)
    {
        root.suspendCountdown.store(-1, std::memory_order_relaxed);
        SetSuspended(m, true);
    }
}

void DestroyAudioMixerMemory(AudioMixerMemory* m, zevuvaz::memory::Allocator& allocator)
{
    if (m == nullptr)
        return;
    const AudioMixerConstant& constant = *m->constant;
    for (uint32_t i = 0; m->effects != nullptr && i < constant.effectCount; ++i)
        if (m->effects[i].dsp != nullptr)
            MIXER_CHECK(m->effects[i].dsp->release());
    for (uint32_t i = 0; m->vuFaders != nullptr && i < constant.groupCount; ++i)
        if (m->vuFaders[i] != nullptr)
            MIXER_CHECK(m->vuFaders[i]->release());
    for (uint32_t i = 0; m->channelGroups != nullptr && i < constant.groupCount; ++i)
        if (m->channelGroups[i] != nullptr)
            MIXER_CHECK(m->channelGroups[i]->release());
    if (m->muteGroup != nullptr)
        MIXER_CHECK(m->muteGroup->release());
    MIXER_CHECK(m->system->update());
    allocator.Deallocate(m->channelGroups);
    allocator.Deallocate(m->vuFaders);
    allocator.Deallocate(m->embeddedFaderData);
    allocator.Deallocate(m->vuData);
    allocator.Deallocate(m->effects);
    allocator.Deallocate(m->startValues);
    allocator.Deallocate(m->currentValues);
    allocator.Deallocate(m->previousValues);
    allocator.Deallocate(m->changed);
    allocator.Deallocate(m->targetValues);
    allocator.Deallocate(m->exposedOverrides);
    allocator.Deallocate(m->resultingMute);
    allocator.Deallocate(m->sideChainBlock);
    allocator.Deallocate(m);
}

// ---- callbacks ----

int AudioMixerFaderProcessCallback(ZuvevAudioEffectState* state, float* in, float* out, unsigned int length, int inChannels, int outChannels)
{
    ChannelGroupData& d = *static_cast<ChannelGroupData*>(state->effectdata);
    const int channels = std::min(inChannels, outChannels);
    const uint32_t flags = d.flags.load(std::memory_order_relaxed);
    const size_t samples = size_t(length) * size_t(channels);
    const float target = d.targetVolume.load(std::memory_order_relaxed);
    if ((flags & kGroupApplyVolume) && std::fabs(target - 1.0f) >= 0.001f)
    {
        float g = d.currentVolume.load(std::memory_order_relaxed);
        const float step = length != 0 ? (target - g) / float(length) : 0.0f;
        for (unsigned int f = 0; f < length; ++f, g += step)
            for (int c = 0; c < channels; ++c)
                out[size_t(f) * size_t(channels) + size_t(c)] = in[size_t(f) * size_t(channels) + size_t(c)] * g;
        d.currentVolume.store(g, std::memory_order_relaxed);
    }
    else
    {
        if (out != in)
            memcpy(out, in, sizeof(float) * samples);
        if (flags & kGroupApplyVolume)
            d.currentVolume.store(target, std::memory_order_relaxed);
    }

    if (flags & kGroupMeter)
    {
        const int metered = std::min(channels, kMaxMeterChannels);
        float maxPeak = 0.0f, maxPeakHold = 0.0f, maxRMS = 0.0f, maxRMSHold = 0.0f;
        for (int c = 0; c < metered; ++c)
        {
            ChannelMeter& meter = d.meters[c];
            float peak = meter.peak.load(std::memory_order_relaxed), peakHold = meter.peakHold.load(std::memory_order_relaxed);
            float rms = meter.rms.load(std::memory_order_relaxed), rmsHold = meter.rmsHold.load(std::memory_order_relaxed);
            int32_t peakCount = meter.peakHoldCount.load(std::memory_order_relaxed), rmsCount = meter.rmsHoldCount.load(std::memory_order_relaxed);
            for (unsigned int f = 0; f < length; ++f)
            {
                const float x = out[size_t(f) * size_t(channels) + size_t(c)];
                rms += (x * x - rms) * d.rmsCoefficient + 1e-16f;
                UpdateHold(rms, rmsHold, rmsCount, d);
                const float a = std::fabs(x);
                peak = a >= peak ? a : peak * d.peakDecay + 1e-16f;
                UpdateHold(peak, peakHold, peakCount, d);
            }
            meter.peak.store(peak, std::memory_order_relaxed);
            meter.peakHold.store(peakHold, std::memory_order_relaxed);
            meter.rms.store(rms, std::memory_order_relaxed);
            meter.rmsHold.store(rmsHold, std::memory_order_relaxed);
            meter.peakHoldCount.store(peakCount, std::memory_order_relaxed);
            meter.rmsHoldCount.store(rmsCount, std::memory_order_relaxed);
            maxPeak = std::max(maxPeak, peak);
            maxPeakHold = std::max(maxPeakHold, peakHold);
            maxRMS = std::max(maxRMS, rms);
            maxRMSHold = std::max(maxRMSHold, rmsHold);
        }
        d.maxPeak.store(maxPeak, std::memory_order_relaxed);
        d.maxPeakHold.store(maxPeakHold, std::memory_order_relaxed);
        d.maxRMS.store(maxRMS, std::memory_order_relaxed);
        d.maxRMSHold.store(maxRMSHold, std::memory_order_relaxed);
    }

    if (flags & kGroupTrackLevel)
    {
        float average = d.levelAverage.load(std::memory_order_relaxed);
        for (unsigned int f = 0; f < length; ++f)
        {
            float m = 0.0f;
            for (int c = 0; c < channels; ++c)
                m = std::max(m, std::fabs(out[size_t(f) * size_t(channels) + size_t(c)]));
            average += (m * m - average) * d.rmsCoefficient + 1e-16f;
        }
        d.levelAverage.store(average, std::memory_order_relaxed);
        int32_t countdown = d.suspendCountdown.load(std::memory_order_relaxed);
        if (countdown > 0)
            d.suspendCountdown.store(std::max<int32_t>(0, countdown - int32_t(length)), std::memory_order_relaxed);
    }
    return 0;
}

int AudioMixerDuckingCreateCallback(ZuvevAudioEffectState* state)
{
    // The effect data was the effect's record; the duck keeps its own state there.
    DuckState* duck = new DuckState();
    state->effectdata = duck;
    return 0;
}

int AudioMixerDuckingDestroyCallback(ZuvevAudioEffectState* state)
{
    delete static_cast<DuckState*>(state->effectdata);
    state->effectdata = nullptr;
    return 0;
}

int AudioMixerDuckingSetParameterCallback(ZuvevAudioEffectState* state, int index, float value)
{
    if (index >= 0 && index < kDuckParameterCount)
        static_cast<DuckState*>(state->effectdata)->parameters[index] = value;
    return 0;
}

int AudioMixerDuckingGetFloatBufferCallback(ZuvevAudioEffectState* state, const char*, float* buffer, int numSamples)
{
    const DuckState& duck = *static_cast<DuckState*>(state->effectdata);
    if (buffer != nullptr && numSamples >= 1)
        buffer[0] = 10.0f * std::log10(duck.envelope);
    if (buffer != nullptr && numSamples >= 2)
        buffer[1] = 20.0f * std::log10(duck.gain);
    return 0;
}

int AudioMixerDuckingProcessCallback(ZuvevAudioEffectState* state, float* in, float* out, unsigned int length, int inChannels, int)
{
    DuckState& duck = *static_cast<DuckState*>(state->effectdata);
    const float* p = duck.parameters;
    const float r = float(state->samplerate), C = float(inChannels);
    const float attackSamples = C * p[kDuckAttackTime] * r, releaseSamples = C * p[kDuckReleaseTime] * r;
    const float attack = attackSamples > 0.0f ? 1.0f - std::pow(0.00999999f, 1.0f / attackSamples) : 1.0f;
    const float release = releaseSamples > 0.0f ? 1.0f - std::pow(0.00999999f, 1.0f / releaseSamples) : 1.0f;
    const float makeup = std::pow(10.0f, 0.05f * p[kDuckMakeupGain]);
    const float T = std::pow(10.0f, -0.1f * p[kDuckThreshold]);
    const float K = std::pow(10.0f, -0.1f * p[kDuckKnee]);
    const float e = (1.0f / std::max(p[kDuckRatio], 1e-6f) - 1.0f) * 0.5f;
    const float k = p[kDuckKnee] > 0.0f ? p[kDuckKnee] : 1.0f;
    const float mix = p[kDuckSidechainMix];
    const float* side = state->sidechainbuffer;
    const size_t n = size_t(length) * size_t(inChannels);
    float envelope = duck.envelope, gain = duck.gain;
    for (size_t i = 0; i < n; ++i)
    {
        const float x = in[i], s = side != nullptr ? side[i] : 0.0f;
        const float v = x + (s - x) * mix;
        const float d = v * v + 1e-11f;
        envelope += (d - envelope) * (d > envelope ? attack : release) + 1e-16f;
        const float b = T * envelope;
        if (b < K)
            gain = makeup;
        else if (b < 1.0f / K)
        {
            const float t = 10.0f * std::log10(b) + p[kDuckKnee];
            gain = makeup * std::pow(10.0f, 0.025f * e / k * t * t);
        }
        else
            gain = makeup * std::pow(b, e);
        out[i] = x * gain;
    }
    duck.envelope = envelope;
    duck.gain = gain;
    return 0;
}

int AudioMixerReceiveProcessCallback(ZuvevAudioEffectState* state, float* in, float* out, unsigned int length, int inChannels, int)
{
    const float* side = state->sidechainbuffer;
    const size_t n = size_t(length) * size_t(inChannels);
    for (size_t i = 0; i < n; ++i)
        out[i] = in[i] + (side != nullptr ? side[i] : 0.0f);
    return 0;
}

int AudioMixerSendProcessCallback(ZuvevAudioEffectState* state, float* in, float* out, unsigned int length, int inChannels, int)
{
    EffectMemory& e = *static_cast<EffectMemory*>(state->effectdata);
    float* side = state->sidechainbuffer;
    float level = e.sendLevel.load(std::memory_order_relaxed);
    const float target = e.wetLevel.load(std::memory_order_relaxed);
    const float step = length != 0 ? (target - level) / float(length) : 0.0f;
    for (unsigned int f = 0; f < length; ++f, level += step)
        for (int c = 0; c < inChannels; ++c)
        {
            const size_t i = size_t(f) * size_t(inChannels) + size_t(c);
            out[i] = in[i];
            if (side != nullptr)
                side[i] += level * in[i];
        }
    e.sendLevel.store(target, std::memory_order_relaxed);
    return 0;
}
}
}
