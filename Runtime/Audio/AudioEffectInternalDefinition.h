#pragma once
// The bridge between native audio plug-in effects (AudioPluginInterface.h)
// and the audio kit's DSP units: each plug-in effect definition becomes a kit
// DSP description whose callbacks forward to the plug-in's with an effect
// state the bridge owns; the registry of the definitions the loaded plug-ins
// offer lives in the audio manager.
//
// Threads: definitions, CreateDSP and the registry scan on the main thread;
// the read, reset, position and parameter callbacks on the kit's render.

#include <vector>

#include "Platform/Audio/FMOD.h"
#include "Runtime/Audio/AudioPluginInterface.h"

struct AudioEffectInternalDescription;
struct AudioEffectStateInternal;

// A counted reference to a description (shared by a definition and every
// state made from it); assignment takes the new reference before dropping the old.
class AudioEffectInternalDescriptionPtr
{
public:
    AudioEffectInternalDescriptionPtr() = default;
    explicit AudioEffectInternalDescriptionPtr(AudioEffectInternalDescription* description);
    AudioEffectInternalDescriptionPtr(const AudioEffectInternalDescriptionPtr& other);
    AudioEffectInternalDescriptionPtr& operator=(const AudioEffectInternalDescriptionPtr& other);
    ~AudioEffectInternalDescriptionPtr();
    AudioEffectInternalDescription* operator->() const { return m_Description; }
    AudioEffectInternalDescription* Get() const { return m_Description; }

private:
    AudioEffectInternalDescription* m_Description = nullptr;
};

class AudioEffectInternalDefinition
{
public:
    // A plug-in effect; a registry definition keeps the list of its live states.
    AudioEffectInternalDefinition(const ZuvevAudioEffectDefinition& definition, bool keepInstanceList);
    // Releases the DSP of every live state (a registry definition), then its description reference.
    ~AudioEffectInternalDefinition();
    AudioEffectInternalDefinition(const AudioEffectInternalDefinition&) = delete;
    AudioEffectInternalDefinition& operator=(const AudioEffectInternalDefinition&) = delete;

    // A DSP whose callbacks reach the plug-in with a new effect state (effect
    // data and side-chain buffer as given; internal = the master DSP state);
    // null when the kit refuses it or the plug-in's create fails. A
    // spatializer's data goes to *spatializerData when asked.
    FMOD::DSP* CreateDSP(FMOD::System* system, void* effectData, float* sideChainBuffer, ZuvevAudioSpatializerData** spatializerData = nullptr);

    // The plug-in's definition as copied (its name and flags).
    const ZuvevAudioEffectDefinition& GetDefinition() const;
    int GetInstanceCount() const;

    bool registered = true;

private:
    AudioEffectInternalDescriptionPtr m_Description;
    AudioEffectStateInternal* m_Instances = nullptr; // the list's sentinel
};

// The registry scan over the audio manager's definitions: every effect the
// loaded plug-ins offer, once per name; definitions no plug-in offers any more
// are destroyed (the last entry takes their place). Null and 0 when audio is
// disabled or nothing is offered.
AudioEffectInternalDefinition** GetAudioEffectDefinitions(int* count);
// The scan, then every spatializer definition appended to result.
void GetAudioSpatializerDefinitions(std::vector<AudioEffectInternalDefinition*>& result);
