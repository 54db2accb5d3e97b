#include "Runtime/Audio/AudioEffectInternalDefinition.h"

#include <atomic>
#include <cstring>
#include <string>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Interfaces/NativePlugins.h"

struct AudioEffectInternalDescription
{
    FMOD_DSP_DESCRIPTION dsp;
    ZuvevAudioEffectDefinition definition;
    std::vector<FMOD_DSP_PARAMETERDESC> parameters;
    std::vector<std::string> parameterTexts; // the kit descriptions' owned copies
    std::vector<ZuvevAudioParameterDefinition> parameterDefinitions;
    std::atomic<int> references{ 0 };
};

// The published state followed by the bridge's own fields.
struct AudioEffectStateInternal
{
    ZuvevAudioEffectState state;
    AudioEffectStateInternal* previous;
    AudioEffectStateInternal* next;
    AudioEffectInternalDescriptionPtr description;
    FMOD::DSP* dsp;
};

namespace
{
    void Unlink(AudioEffectStateInternal* s)
    {
        s->previous->next = s->next;
        s->next->previous = s->previous;
        s->previous = s->next = s;
    }

    // The state behind a kit DSP; FMOD_ERR_INVALID_HANDLE without one.
    FMOD_RESULT StateOf(FMOD_DSP_STATE* kit, AudioEffectStateInternal*& state)
    {
        state = nullptr;
        if (kit == nullptr || kit->instance == nullptr)
            return FMOD_ERR_INVALID_HANDLE;
        void* data = nullptr;
        FMOD_RESULT result = kit->instance->getUserData(&data);
        if (result != FMOD_OK)
            return result;
        state = static_cast<AudioEffectStateInternal*>(data);
        return state != nullptr ? FMOD_OK : FMOD_ERR_INVALID_HANDLE;
    }

    FMOD_RESULT Answer(int pluginResult) { return pluginResult == 0 ? FMOD_OK : FMOD_ERR_UNSUPPORTED; }

    void RefreshFromMaster(ZuvevAudioEffectState& s)
    {
        const AudioMasterDSPState* master = static_cast<const AudioMasterDSPState*>(s.internal);
        if (master == nullptr)
            return;
        s.flags = (s.flags & ~3u) | (master->flags & 3u);
        s.currdsptick = master->tick;
        s.samplerate = (uint32_t)master->sampleRate;
        s.dspbuffersize = (uint32_t)master->dspBufferSize;
    }

    FMOD_RESULT InternalCreate(FMOD_DSP_STATE* kit)
    {
        AudioEffectStateInternal* s;
        FMOD_RESULT result = StateOf(kit, s);
        if (result != FMOD_OK)
            return result;
        RefreshFromMaster(s->state);
        s->state.prevdsptick = s->state.currdsptick;
        if (s->description->definition.flags & kZuvevAudioEffectDefinitionFlags_IsSpatializer)
        {
            ZuvevAudioSpatializerData* data = ZUVEV_NEW(ZuvevAudioSpatializerData, kMemAudio)();
            memset(data, 0, sizeof *data);
            for (int i = 0; i < 4; ++i)
                data->listenermatrix[i * 5] = data->sourcematrix[i * 5] = 1.0F;
            s->state.spatializerdata = data;
        }
        kit->plugindata = s;
        const ZuvevAudioEffectDefinition& d = s->description->definition;
        return d.create != nullptr ? Answer(d.create(&s->state)) : FMOD_OK;
    }

    FMOD_RESULT InternalRelease(FMOD_DSP_STATE* kit)
    {
        AudioEffectStateInternal* s;
        FMOD_RESULT result = StateOf(kit, s);
        if (result != FMOD_OK)
            return result;
        kit->instance->setUserData(nullptr);
        const ZuvevAudioEffectDefinition& d = s->description->definition;
        const int pluginResult = d.release != nullptr ? d.release(&s->state) : 0;
        if (s->state.spatializerdata != nullptr)
            ZUVEV_DELETE(s->state.spatializerdata, kMemAudio);
        Unlink(s);
        ZUVEV_DELETE(s, kMemAudio);
        return Answer(pluginResult);
    }

    FMOD_RESULT InternalReset(FMOD_DSP_STATE* kit)
    {
        AudioEffectStateInternal* s;
        FMOD_RESULT result = StateOf(kit, s);
        if (result != FMOD_OK)
            return result;
        const ZuvevAudioEffectDefinition& d = s->description->definition;
        return d.reset != nullptr ? Answer(d.reset(&s->state)) : FMOD_OK;
    }

    FMOD_RESULT InternalRead(FMOD_DSP_STATE* kit, float* in, float* out, unsigned int length, int inChannels, int outChannels)
    {
        AudioEffectStateInternal* s;
        FMOD_RESULT result = StateOf(kit, s);
        if (result != FMOD_OK)
            return result;
        ZuvevAudioEffectState& state = s->state;
        RefreshFromMaster(state);
        bool clearAfter = false;
        if (state.sidechainbuffer != nullptr && (state.flags & kZuvevAudioEffectStateFlags_IsSideChainTarget))
        {
            // After a skipped block the side-chain holds stale samples.
            if (state.currdsptick - state.prevdsptick != length)
                memset(state.sidechainbuffer, 0, sizeof(float) * length * (unsigned)inChannels);
            else
                clearAfter = true;
        }
        const ZuvevAudioEffectDefinition& d = s->description->definition;
        const int pluginResult = d.process != nullptr ? d.process(&state, in, out, length, inChannels, outChannels) : 0;
        state.prevdsptick = state.currdsptick;
        if (clearAfter)
            memset(state.sidechainbuffer, 0, sizeof(float) * length * (unsigned)inChannels);
        return Answer(pluginResult);
    }

    FMOD_RESULT InternalSetPosition(FMOD_DSP_STATE* kit, unsigned int position)
    {
        AudioEffectStateInternal* s;
        FMOD_RESULT result = StateOf(kit, s);
        if (result != FMOD_OK)
            return result;
        const ZuvevAudioEffectDefinition& d = s->description->definition;
        return d.setposition != nullptr ? Answer(d.setposition(&s->state, position)) : FMOD_OK;
    }

    FMOD_RESULT InternalSetFloatParameter(FMOD_DSP_STATE* kit, int index, float value)
    {
        AudioEffectStateInternal* s;
        FMOD_RESULT result = StateOf(kit, s);
        if (result != FMOD_OK)
            return result;
        const ZuvevAudioEffectDefinition& d = s->description->definition;
        return d.setfloatparameter != nullptr ? Answer(d.setfloatparameter(&s->state, index, value)) : FMOD_OK;
    }

    FMOD_RESULT InternalGetFloatParameter(FMOD_DSP_STATE* kit, int index, float* value, char* valueText)
    {
        AudioEffectStateInternal* s;
        FMOD_RESULT result = StateOf(kit, s);
        if (result != FMOD_OK)
            return result;
        const ZuvevAudioEffectDefinition& d = s->description->definition;
        return d.getfloatparameter != nullptr ? Answer(d.getfloatparameter(&s->state, index, value, valueText)) : FMOD_OK;
    }

    // At most size - 1 characters: a plug-in's text need not end inside its field.
    void CopyText(char* to, size_t size, const char* from)
    {
        memset(to, 0, size);
        if (from != nullptr)
            memcpy(to, from, strnlen(from, size - 1));
    }

    AudioEffectInternalDescription* MakeDescription(const ZuvevAudioEffectDefinition& definition)
    {
        AudioEffectInternalDescription* d = ZUVEV_NEW(AudioEffectInternalDescription, kMemAudio)();
        d->definition = definition;
        memset(&d->dsp, 0, sizeof d->dsp);
        CopyText(d->dsp.name, sizeof d->dsp.name, definition.name);
        d->dsp.create = InternalCreate;
        d->dsp.release = InternalRelease;
        d->dsp.reset = InternalReset;
        d->dsp.read = InternalRead;
        d->dsp.setposition = InternalSetPosition;
        d->dsp.setparameter = InternalSetFloatParameter;
        d->dsp.getparameter = InternalGetFloatParameter;
        const uint32_t count = definition.paramdefs != nullptr ? definition.numparameters : 0;
        if (count != 0)
            d->parameterDefinitions.assign(definition.paramdefs, definition.paramdefs + count);
        d->definition.paramdefs = d->parameterDefinitions.data();
        d->parameters.resize(count);
        d->parameterTexts.resize(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            const ZuvevAudioParameterDefinition& p = d->parameterDefinitions[i];
            FMOD_DSP_PARAMETERDESC& k = d->parameters[i];
            k.min = p.min;
            k.max = p.max;
            k.defaultval = p.defaultval;
            CopyText(k.name, sizeof k.name, p.name);
            CopyText(k.label, sizeof k.label, p.unit);
            d->parameterTexts[i] = p.description != nullptr ? p.description : "";
            k.description = d->parameterTexts[i].c_str();
        }
        d->dsp.numparameters = (int)count;
        d->dsp.paramdesc = count != 0 ? d->parameters.data() : nullptr;
        return d;
    }
}

AudioEffectInternalDescriptionPtr::AudioEffectInternalDescriptionPtr(AudioEffectInternalDescription* description) : m_Description(description)
{
    if (m_Description != nullptr)
        ++m_Description->references;
}

AudioEffectInternalDescriptionPtr::AudioEffectInternalDescriptionPtr(const AudioEffectInternalDescriptionPtr& other)
    : AudioEffectInternalDescriptionPtr(other.m_Description)
{
}

AudioEffectInternalDescriptionPtr& AudioEffectInternalDescriptionPtr::operator=(const AudioEffectInternalDescriptionPtr& other)
{
    AudioEffectInternalDescriptionPtr taken(other);
    std::swap(m_Description, taken.m_Description);
    return *this;
}

AudioEffectInternalDescriptionPtr::~AudioEffectInternalDescriptionPtr()
{
    if (m_Description != nullptr && --m_Description->references == 0)
        ZUVEV_DELETE(m_Description, kMemAudio);
}

AudioEffectInternalDefinition::AudioEffectInternalDefinition(const ZuvevAudioEffectDefinition& definition, bool keepInstanceList)
    : m_Description(MakeDescription(definition))
{
    if (keepInstanceList)
    {
        m_Instances = ZUVEV_NEW(AudioEffectStateInternal, kMemAudio)();
        m_Instances->previous = m_Instances->next = m_Instances;
        m_Instances->dsp = nullptr;
    }
}

AudioEffectInternalDefinition::~AudioEffectInternalDefinition()
{
    if (m_Instances == nullptr)
        return;
    // Each release runs the release callback, which unlinks that state.
    while (m_Instances->next != m_Instances)
    {
        AudioEffectStateInternal* s = m_Instances->next;
        FMOD::DSP* dsp = s->dsp;
        if (dsp == nullptr || dsp->release() != FMOD_OK)
            Unlink(s);
    }
    ZUVEV_DELETE(m_Instances, kMemAudio);
}

const ZuvevAudioEffectDefinition& AudioEffectInternalDefinition::GetDefinition() const
{
    return m_Description->definition;
}

int AudioEffectInternalDefinition::GetInstanceCount() const
{
    int count = 0;
    if (m_Instances != nullptr)
        for (AudioEffectStateInternal* s = m_Instances->next; s != m_Instances; s = s->next)
            ++count;
    return count;
}

FMOD::DSP* AudioEffectInternalDefinition::CreateDSP(FMOD::System* system, void* effectData, float* sideChainBuffer, ZuvevAudioSpatializerData** spatializerData)
{
    if (system == nullptr)
        return nullptr;
    AudioEffectStateInternal* s = ZUVEV_NEW(AudioEffectStateInternal, kMemAudio)();
    memset(&s->state, 0, sizeof s->state);
    s->state.structsize = sizeof(ZuvevAudioEffectState);
    s->state.effectdata = effectData;
    s->state.sidechainbuffer = sideChainBuffer;
    s->state.internal = &GetAudioMasterDSPState();
    s->state.hostapiversion = kZuvevAudioEffectHostAPIVersion;
    if (m_Description->definition.flags & kZuvevAudioEffectDefinitionFlags_IsSideChainTarget)
        s->state.flags |= kZuvevAudioEffectStateFlags_IsSideChainTarget;
    s->description = m_Description;
    s->dsp = nullptr;
    if (m_Instances != nullptr)
    {
        s->previous = m_Instances->previous;
        s->next = m_Instances;
        m_Instances->previous->next = s;
        m_Instances->previous = s;
    }
    else
        s->previous = s->next = s;
    // Main thread only: the shared description carries this instance's state into createDSP.
    m_Description->dsp.userdata = s;
    FMOD::DSP* dsp = nullptr;
    if (system->createDSP(&m_Description->dsp, &dsp) != FMOD_OK || dsp == nullptr)
    {
        Unlink(s);
        if (s->state.spatializerdata != nullptr)
            ZUVEV_DELETE(s->state.spatializerdata, kMemAudio);
        ZUVEV_DELETE(s, kMemAudio);
        return nullptr;
    }
    s->dsp = dsp;
    if (spatializerData != nullptr && s->state.spatializerdata != nullptr)
        *spatializerData = s->state.spatializerdata;
    return dsp;
}

AudioEffectInternalDefinition** GetAudioEffectDefinitions(int* count)
{
    if (count != nullptr)
        *count = 0;
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled())
        return nullptr;
    std::vector<AudioEffectInternalDefinition*>& definitions = manager->GetAudioEffectInternalDefinitions();
    for (AudioEffectInternalDefinition* d : definitions)
        d->registered = false;
    for (int plugin = 0; plugin < PluginsGetCount(); ++plugin)
    {
        ZuvevAudioEffectDefinition** offered = nullptr;
        const int n = GetAudioEffectDefinitions(plugin, &offered);
        for (int i = 0; i < n && offered != nullptr; ++i)
        {
            if (offered[i] == nullptr)
                continue;
            bool found = false;
            for (AudioEffectInternalDefinition* d : definitions)
                if (strncmp(d->GetDefinition().name, offered[i]->name, sizeof offered[i]->name) == 0)
                {
                    d->registered = true;
                    found = true;
                    break;
                }
            if (!found)
                definitions.push_back(ZUVEV_NEW(AudioEffectInternalDefinition, kMemAudio)(*offered[i], true));
        }
    }
    for (size_t i = 0; i < definitions.size();)
    {
        if (definitions[i]->registered)
        {
            ++i;
            continue;
        }
        ZUVEV_DELETE(definitions[i], kMemAudio);
        definitions[i] = definitions.back();
        definitions.pop_back();
    }
    if (count != nullptr)
        *count = (int)definitions.size();
    return definitions.empty() ? nullptr : definitions.data();
}

void GetAudioSpatializerDefinitions(std::vector<AudioEffectInternalDefinition*>& result)
{
    int count = 0;
    AudioEffectInternalDefinition** definitions = GetAudioEffectDefinitions(&count);
    for (int i = 0; i < count; ++i)
        if (definitions[i]->GetDefinition().flags & kZuvevAudioEffectDefinitionFlags_IsSpatializer)
            result.push_back(definitions[i]);
}
