#pragma once
// Test support: a mixer constant described in plain vectors and written with
// the blob writer into one position-independent block, as an asset would
// store it. For the mixer's tests and benchmarks.

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Serialize/Blobification/BlobWrite.h"

struct MixerSpec
{
    struct Group
    {
        int parent;
        uint32_t volume;
        uint32_t pitch;
        bool mute;
        bool solo;
        bool bypassEffects;
        std::string name;
        ZuvevGUID guid;
    };
    struct Effect
    {
        Effect(int type_, uint32_t group_, uint32_t sendTarget_ = audio::mixer::kNoIndex, uint32_t wet_ = audio::mixer::kNoIndex,
               uint32_t dryReference_ = audio::mixer::kNoIndex, bool bypass_ = false, std::vector<uint32_t> parameters_ = {})
            : type(type_), group(group_), sendTarget(sendTarget_), wet(wet_), dryReference(dryReference_), bypass(bypass_), parameters(std::move(parameters_))
        {
        }
        int type;
        uint32_t group;
        uint32_t sendTarget = audio::mixer::kNoIndex;
        uint32_t wet = audio::mixer::kNoIndex;
        uint32_t dryReference = audio::mixer::kNoIndex;
        bool bypass = false;
        std::vector<uint32_t> parameters;
    };
    struct Snapshot
    {
        std::vector<float> values;
        int type = 0;
        std::vector<int32_t> overrideTypes;
        std::vector<uint32_t> overrideIndices;
    };
    std::vector<Group> groups;
    std::vector<Effect> effects;
    std::vector<Snapshot> snapshots;
    std::vector<std::string> pluginNames;
    std::vector<uint32_t> exposed;
    uint32_t sideChains = 0;

    // Master (0) with Music (1) and SFX (2), Leaf (3) under Music; GUIDs 1 to 4.
    // Values: 0 master volume 0 dB, 1 pitch 1, 2 Music volume -6 dB, 3 Music
    // pitch (1; 2 in snapshot 1; exposed 0), 4 a wet level of -6 dB (-80 in
    // snapshot 1), 5 a cutoff of 800, 6 SFX volume -80 dB. Snapshot 0 jumps
    // at the end of its transitions (type 5), snapshot 1 is linear.
    static MixerSpec TwoLevel()
    {
        MixerSpec s;
        s.groups = {
            {-1, 0, 1, false, false, false, "Master", ZuvevGUID(1, 0, 0, 0)},
            {0, 2, 3, false, false, false, "Music", ZuvevGUID(2, 0, 0, 0)},
            {0, 6, 1, false, false, false, "SFX", ZuvevGUID(3, 0, 0, 0)},
            {1, 0, 1, false, false, false, "Leaf", ZuvevGUID(4, 0, 0, 0)},
        };
        s.snapshots = {
            {{0.0f, 1.0f, -6.0206f, 1.0f, -6.0206f, 800.0f, -80.0f}, 5, {}, {}},
            {{0.0f, 1.0f, -6.0206f, 2.0f, -80.0f, 800.0f, -80.0f}, 0, {}, {}},
        };
        s.exposed = {3};
        return s;
    }
};

class MixerTestConstant
{
public:
    explicit MixerTestConstant(const MixerSpec& spec) : m_Blob(kMemDefault)
    {
        using namespace audio::mixer;
        AudioMixerConstant source{};
        const size_t groups = spec.groups.size(), effects = spec.effects.size(), snapshots = spec.snapshots.size();
        std::unique_ptr<GroupConstant[]> g(new GroupConstant[groups ? groups : 1]());
        std::vector<ZuvevGUID> guids;
        std::vector<char> groupNames, pluginNames;
        for (size_t i = 0; i < groups; ++i)
        {
            const MixerSpec::Group& in = spec.groups[i];
            g[i].parentConstantIndex = in.parent;
            g[i].volumeIndex = in.volume;
            g[i].pitchIndex = in.pitch;
            g[i].mute = in.mute;
            g[i].solo = in.solo;
            g[i].bypassEffects = in.bypassEffects;
            guids.push_back(in.guid);
            groupNames.insert(groupNames.end(), in.name.begin(), in.name.end());
            groupNames.push_back(0);
        }
        for (const std::string& name : spec.pluginNames)
        {
            pluginNames.insert(pluginNames.end(), name.begin(), name.end());
            pluginNames.push_back(0);
        }
        std::unique_ptr<EffectConstant[]> e(new EffectConstant[effects ? effects : 1]());
        for (size_t i = 0; i < effects; ++i)
        {
            const MixerSpec::Effect& in = spec.effects[i];
            e[i].type = in.type;
            e[i].groupConstantIndex = in.group;
            e[i].sendTargetEffectIndex = in.sendTarget;
            e[i].wetMixLevelIndex = in.wet;
            e[i].prevEffectIndex = in.dryReference;
            e[i].bypass = in.bypass;
            e[i].numParameters = uint32_t(in.parameters.size());
            e[i].parameterIndices.Set(in.parameters.empty() ? nullptr : const_cast<uint32_t*>(in.parameters.data()));
        }
        std::unique_ptr<SnapshotConstant[]> s(new SnapshotConstant[snapshots ? snapshots : 1]());
        for (size_t i = 0; i < snapshots; ++i)
        {
            const MixerSpec::Snapshot& in = spec.snapshots[i];
            s[i].numValues = uint32_t(in.values.size());
            s[i].values.Set(in.values.empty() ? nullptr : const_cast<float*>(in.values.data()));
            s[i].transitionType = in.type;
            s[i].numTransitionOverrides = uint32_t(in.overrideTypes.size());
            s[i].transitionTypeOverride.Set(in.overrideTypes.empty() ? nullptr : const_cast<int32_t*>(in.overrideTypes.data()));
            s[i].numTransitionIndices = uint32_t(in.overrideIndices.size());
            s[i].transitionIndices.Set(in.overrideIndices.empty() ? nullptr : const_cast<uint32_t*>(in.overrideIndices.data()));
        }
        source.groupCount = uint32_t(groups);
        source.groups.Set(groups ? g.get() : nullptr);
        source.groupGUIDCount = uint32_t(guids.size());
        source.groupGUIDs.Set(guids.empty() ? nullptr : guids.data());
        source.effectCount = uint32_t(effects);
        source.effects.Set(effects ? e.get() : nullptr);
        source.numSideChainBuffers = spec.sideChains;
        source.snapshotCount = uint32_t(snapshots);
        source.snapshots.Set(snapshots ? s.get() : nullptr);
        source.groupNameBufferLength = uint32_t(groupNames.size());
        source.groupNameBuffer.Set(groupNames.empty() ? nullptr : groupNames.data());
        source.pluginEffectNameBufferLength = uint32_t(pluginNames.size());
        source.pluginEffectNameBuffer.Set(pluginNames.empty() ? nullptr : pluginNames.data());
        source.numExposedParameters = uint32_t(spec.exposed.size());
        source.exposedParameterIndices.Set(spec.exposed.empty() ? nullptr : const_cast<uint32_t*>(spec.exposed.data()));
        BlobWrite writer(m_Blob, 0, -2);
        writer.Transfer(source, "Base");
    }

    const audio::mixer::AudioMixerConstant& Get() const { return *reinterpret_cast<const audio::mixer::AudioMixerConstant*>(m_Blob.data()); }
    size_t Size() const { return m_Blob.size(); }

private:
    BlobWrite::container_type m_Blob;
};
