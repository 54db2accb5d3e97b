#pragma once
// The audio mixer's run time: a read-only constant blob (groups, effects,
// snapshots, exposed parameters) and the memory made from it, which owns a
// kit channel group per group with its chain of effect units, interpolates
// snapshot transitions into group volumes and pitches, effect wet levels and
// parameters, mutes and solos groups and suspends a silent mixer; with the
// DSP callbacks of the engine's own effects (faders, duck, send, receive).
//
// Threads: the functions run on the main thread; the callbacks on the kit's
// render, where they read the group data and effect records that the main
// thread writes (each such value is a relaxed atomic).

#include <atomic>
#include <cstdint>

#include "Platform/Audio/FMOD.h"
#include "Runtime/Serialize/Blobification/BlobWrite.h"
#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsGUID.h"
#include "Runtime/Utilities/ZuvevGUID.h"
#include "Runtime/zevuvaz/memory/Allocator.h"

struct ZuvevAudioEffectState;
class AudioEffectInternalDefinition;

namespace audio
{
namespace mixer
{
// Effect types below the kit's built-in DSP types (1 to 999); 1000 and up are
// plug-in effects found by name.
enum EffectType
{
    kEffectDuckVolume = -5,
    kEffectReceive = -4,
    kEffectSend = -3,
    kEffectEmbeddedFader = -2,
    kEffectPassThrough = -1,
    kEffectPluginFirst = 1000,
};
const uint32_t kNoIndex = 0xFFFFFFFFu;

// The fast power of two every dB conversion uses, and its constants.
const float kLog2Of10 = 3.322996f;
const float kExp2C1 = 0.6822701f;
const float kExp2C2 = 0.31772992f;
float FastExp2(float x);
// 0 at -80 dB and below.
float dBToLinear(float dB);

struct GroupConstant
{
    int32_t parentConstantIndex; // -1 for the root (group 0)
    uint32_t volumeIndex;
    uint32_t pitchIndex;
    bool mute;
    bool solo;
    bool bypassEffects;
    bool pad;
    DECLARE_SERIALIZE(GroupConstant)
};
static_assert(sizeof(GroupConstant) == 16, "a group record is 16 bytes");

struct EffectConstant
{
    int32_t type;
    uint32_t groupConstantIndex;
    uint32_t sendTargetEffectIndex; // kNoIndex: none
    uint32_t wetMixLevelIndex;      // kNoIndex: none
    uint32_t prevEffectIndex;       // the dry-reference effect, kNoIndex: none
    bool bypass;
    uint32_t numParameters;
    OffsetPtr<uint32_t> parameterIndices; // the value index of each DSP parameter
    DECLARE_SERIALIZE(EffectConstant)
};
static_assert(sizeof(EffectConstant) == 40, "an effect record is 40 bytes");

// Interpolation types of a transition: 0 linear, 1 smooth step, 2 squared,
// 3 square root, 4 jump at the start, 5 jump at the end.
struct SnapshotConstant
{
    uint32_t nameHash;
    uint32_t numValues;
    OffsetPtr<float> values; // one per parameter
    int32_t transitionType;
    uint32_t numTransitionOverrides;
    OffsetPtr<int32_t> transitionTypeOverride;
    uint32_t numTransitionIndices; // equals numTransitionOverrides
    OffsetPtr<uint32_t> transitionIndices;
    DECLARE_SERIALIZE(SnapshotConstant)
};

struct AudioMixerConstant
{
    uint32_t groupCount;
    OffsetPtr<GroupConstant> groups;
    uint32_t groupGUIDCount; // equals groupCount
    OffsetPtr<ZuvevGUID> groupGUIDs;
    uint32_t effectCount;
    OffsetPtr<EffectConstant> effects;
    uint32_t numSideChainBuffers;
    uint32_t snapshotCount;
    OffsetPtr<SnapshotConstant> snapshots;
    uint32_t groupNameBufferLength;
    OffsetPtr<char> groupNameBuffer; // zero-terminated names in group order
    uint32_t pluginEffectNameBufferLength;
    OffsetPtr<char> pluginEffectNameBuffer; // type t >= 1000 is name t - 1000
    uint32_t numExposedParameters;
    OffsetPtr<uint32_t> exposedParameterIndices;
    DECLARE_SERIALIZE(AudioMixerConstant)
};

// Whether a constant (from a file: checked before any use) is whole: every
// index in range, parents before children, names terminated, snapshots of
// one value count. Logs nothing.
bool IsValidAudioMixerConstant(const AudioMixerConstant& constant);

const int kMaxMeterChannels = 8;
struct ChannelMeter
{
    std::atomic<float> peak, peakHold, rms, rmsHold;
    std::atomic<int32_t> peakHoldCount, rmsHoldCount;
};

// The record a fader DSP reads (bit 0 apply volume, 1 meter, 2 track the level).
enum { kGroupApplyVolume = 1, kGroupMeter = 2, kGroupTrackLevel = 4 };
struct ChannelGroupData
{
    std::atomic<float> targetVolume;
    std::atomic<float> currentVolume;
    float rmsCoefficient;
    float peakDecay;
    float holdDecay;
    std::atomic<float> levelAverage;
    int32_t holdLength;
    std::atomic<uint32_t> flags;
    std::atomic<int32_t> suspendCountdown; // samples; -1 suspended
    ChannelMeter meters[kMaxMeterChannels];
    std::atomic<float> maxPeak, maxPeakHold, maxRMS, maxRMSHold;
};

struct EffectMemory
{
    FMOD::DSP* dsp;
    FMOD::DSPConnection* wetConnection;
    FMOD::DSPConnection* dryConnection;
    std::atomic<float> wetLevel;  // linear, written by the main thread
    std::atomic<float> sendLevel; // the send's ramp, the render's own
    float* sideChainBuffer;
};

struct AudioMixerMemory
{
    const AudioMixerConstant* constant;
    FMOD::System* system;
    uint32_t parameterCount;
    FMOD::ChannelGroup** channelGroups;
    FMOD::DSP** vuFaders;
    ChannelGroupData* embeddedFaderData;
    ChannelGroupData* vuData;
    EffectMemory* effects;
    float* startValues;
    float* currentValues;
    float* previousValues;
    uint8_t* changed;
    float* targetValues;
    float* exposedOverrides; // -infinity: not set
    float transitionPosition;
    float transitionDuration;
    bool customTarget;
    int currentSnapshot;
    FMOD::ChannelGroup* muteGroup;
    uint8_t* resultingMute;
    float* sideChainBlock;
    uint32_t sideChainFloats; // per buffer
    int sampleRate;
};

// Builds the memory (null when the constant is invalid or the kit cannot make
// the mute group), its groups and effects, and runs one update.
AudioMixerMemory* CreateAudioMixerMemory(const AudioMixerConstant& constant, FMOD::System* system, zevuvaz::memory::Allocator& allocator,
                                         int startSnapshot, bool enableSuspend);
void UpdateAudioMixerMemory(const AudioMixerConstant& constant, AudioMixerMemory& memory, float deltaTime, float suspendLevel);
void DestroyAudioMixerMemory(AudioMixerMemory* memory, zevuvaz::memory::Allocator& allocator);

void SetupChannelGroupData(ChannelGroupData& data, int sampleRate);
// Any channel playing in the group's tree.
bool IsAnyChannelPlaying(FMOD::ChannelGroup* group);
void SetSuspended(AudioMixerMemory& memory, bool suspended);
int FindGroupIndex(const AudioMixerConstant& constant, const ZuvevGUID& guid);
// The group's channel group; the mute group for a muted group; null when unknown.
FMOD::ChannelGroup* FindChannelGroup(const AudioMixerConstant& constant, AudioMixerMemory& memory, const ZuvevGUID& guid);
void AssignOutputGroup(const AudioMixerConstant& constant, AudioMixerMemory& memory, FMOD::ChannelGroup* parent);
void UpdateBypass(const AudioMixerConstant& constant, AudioMixerMemory& memory);
void SetResultingMuteState(const AudioMixerConstant& constant, AudioMixerMemory& memory, int groupIndex, bool muted);
// Mute and solo over the tree (the resulting states of every group).
void UpdateMuteSolo(const AudioMixerConstant& constant, AudioMixerMemory& memory);
AudioEffectInternalDefinition* FindAudioEffectDefinition(const AudioMixerConstant& constant, int type);
// The plug-in effect's name (type >= 1000), else null.
const char* GetEffectName(const AudioMixerConstant& constant, int type);
// Group i's name in the constant's name buffer.
const char* GetGroupName(const AudioMixerConstant& constant, int groupIndex);

// Starts a transition from the current values to a snapshot over duration seconds.
void BeginSnapshotTransition(const AudioMixerConstant& constant, AudioMixerMemory& memory, int snapshot, float duration);
// An exposed parameter's override (-infinity clears it).
void SetExposedParameter(AudioMixerMemory& memory, uint32_t exposedIndex, float value);

// The interpolation of one value (type as in SnapshotConstant).
float InterpolateValue(int type, float from, float to, float position);

// The duck's seven parameters, and what its state holds.
enum DuckParameter
{
    kDuckThreshold, kDuckRatio, kDuckAttackTime, kDuckReleaseTime, kDuckMakeupGain, kDuckKnee, kDuckSidechainMix, kDuckParameterCount
};
struct DuckState
{
    float envelope;
    float gain;
    float parameters[kDuckParameterCount];
};

// Effect callbacks (the kit's render, through the effect bridge); each answers 0.
int AudioMixerFaderProcessCallback(ZuvevAudioEffectState* state, float* in, float* out, unsigned int length, int inChannels, int outChannels);
int AudioMixerDuckingCreateCallback(ZuvevAudioEffectState* state);
int AudioMixerDuckingDestroyCallback(ZuvevAudioEffectState* state);
int AudioMixerDuckingSetParameterCallback(ZuvevAudioEffectState* state, int index, float value);
int AudioMixerDuckingGetFloatBufferCallback(ZuvevAudioEffectState* state, const char* name, float* buffer, int numSamples);
int AudioMixerDuckingProcessCallback(ZuvevAudioEffectState* state, float* in, float* out, unsigned int length, int inChannels, int outChannels);
int AudioMixerReceiveProcessCallback(ZuvevAudioEffectState* state, float* in, float* out, unsigned int length, int inChannels, int outChannels);
int AudioMixerSendProcessCallback(ZuvevAudioEffectState* state, float* in, float* out, unsigned int length, int inChannels, int outChannels);
}
}

template<class TransferFunction>
void audio::mixer::GroupConstant::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(parentConstantIndex, "parentConstantIndex");
    transfer.Transfer(volumeIndex, "volumeIndex");
    transfer.Transfer(pitchIndex, "pitchIndex");
    transfer.Transfer(mute, "mute");
    transfer.Transfer(solo, "solo");
    transfer.Transfer(bypassEffects, "bypassEffects");
    transfer.Transfer(pad, "pad");
}

template<class TransferFunction>
void audio::mixer::EffectConstant::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(type, "type");
    transfer.Transfer(groupConstantIndex, "groupConstantIndex");
    transfer.Transfer(sendTargetEffectIndex, "sendTargetEffectIndex");
    transfer.Transfer(wetMixLevelIndex, "wetMixLevelIndex");
    transfer.Transfer(prevEffectIndex, "prevEffectIndex");
    transfer.Transfer(bypass, "bypass");
    OffsetPtrArrayTransfer<uint32_t> indices{parameterIndices, numParameters};
    transfer.Transfer(indices, "parameterIndices");
}

template<class TransferFunction>
void audio::mixer::SnapshotConstant::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(nameHash, "nameHash");
    OffsetPtrArrayTransfer<float> v{values, numValues};
    transfer.Transfer(v, "values");
    transfer.Transfer(transitionType, "transitionType");
    OffsetPtrArrayTransfer<int32_t> types{transitionTypeOverride, numTransitionOverrides};
    transfer.Transfer(types, "transitionTypeOverride");
    OffsetPtrArrayTransfer<uint32_t> indices{transitionIndices, numTransitionIndices};
    transfer.Transfer(indices, "transitionIndices");
}

template<class TransferFunction>
void audio::mixer::AudioMixerConstant::Transfer(TransferFunction& transfer)
{
    OffsetPtrArrayTransfer<GroupConstant> g{groups, groupCount};
    transfer.Transfer(g, "groups");
    OffsetPtrArrayTransfer<ZuvevGUID> guids{groupGUIDs, groupGUIDCount};
    transfer.Transfer(guids, "groupGUIDs");
    OffsetPtrArrayTransfer<EffectConstant> e{effects, effectCount};
    transfer.Transfer(e, "effects");
    transfer.Transfer(numSideChainBuffers, "numSideChainBuffers");
    OffsetPtrArrayTransfer<SnapshotConstant> s{snapshots, snapshotCount};
    transfer.Transfer(s, "snapshots");
    OffsetPtrArrayTransfer<char> groupNames{groupNameBuffer, groupNameBufferLength};
    transfer.Transfer(groupNames, "groupNameBuffer");
    OffsetPtrArrayTransfer<char> effectNames{pluginEffectNameBuffer, pluginEffectNameBufferLength};
    transfer.Transfer(effectNames, "pluginEffectNameBuffer");
    OffsetPtrArrayTransfer<uint32_t> exposed{exposedParameterIndices, numExposedParameters};
    transfer.Transfer(exposed, "exposedParameterIndices");
}
