#include "Runtime/Audio/AudioCustomFilter.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioScriptBufferManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Scripting/ScopedThreadAttach.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingStackTrace.h"

#define CUSTOM_FILTER_CHECK(call) LogAudioKitCall((call), "Runtime/Audio/AudioCustomFilter", __LINE__, #call)

namespace
{
void PassThrough(const float* in, float* out, size_t samples)
{
    if (out != in)
        memcpy(out, in, sizeof(float) * samples);
}
}

AudioCustomFilter::AudioCustomFilter(MonoBehaviour* behaviour) : m_Behaviour(behaviour) { Init(); }

AudioCustomFilter::~AudioCustomFilter() { Cleanup(); }

void AudioCustomFilter::Init()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled() || manager->GetFMODSystem() == nullptr)
        return;
    if (m_DSP == nullptr)
    {
        FMOD_DSP_DESCRIPTION description;
        memset(&description, 0, sizeof description);
        description.read = &AudioCustomFilter::readCallback;
        description.userdata = this;
        if (CUSTOM_FILTER_CHECK(GetAudioManager().GetFMODSystem()->createDSP(&description, &m_DSP)) != FMOD_OK)
        {
            m_DSP = nullptr;
            return;
        }
        CUSTOM_FILTER_CHECK(m_DSP->setBypass(true));
    }
    m_Domain = scripting_domain_get();
}

FMOD::DSP* AudioCustomFilter::GetOrCreateDSP()
{
    if (m_DSP == nullptr)
        Init();
    return m_DSP;
}

void AudioCustomFilter::Cleanup()
{
    if (m_DSP == nullptr)
        return;
    // The source playing the DSP as its sound lets go of it first.
    if (m_PlayingSource != nullptr)
        m_PlayingSource->Stop(true);
    m_PlayingSource = nullptr;
    CUSTOM_FILTER_CHECK(m_DSP->release());
    m_DSP = nullptr;
}

FMOD_RESULT AudioCustomFilter::readCallback(FMOD_DSP_STATE* state, float* in, float* out, unsigned int length, int inChannels, int)
{
    const size_t samples = size_t(length) * size_t(std::max(inChannels, 0));
    AudioCustomFilter* filter = state != nullptr ? static_cast<AudioCustomFilter*>(state->plugindata) : nullptr;
    AudioManager* manager = GetAudioManagerPtr();
    // Whatever stops the script, the block goes on as it came: never stale samples.
    if (filter == nullptr || filter->m_Behaviour == nullptr || manager == nullptr || !filter->m_Behaviour->GetEnabled())
    {
        PassThrough(in, out, samples);
        return FMOD_OK;
    }
    MonoBehaviour& behaviour = *filter->m_Behaviour;
    filter->m_InCallback.store(true, std::memory_order_relaxed);
    {
        ScopedThreadAttach attach(filter->m_Domain);
        AudioScriptBufferManager& buffers = manager->GetScriptBufferManager();
        Mutex::AutoLock lock(buffers.GetDSPFilterLock());
        ScriptingArrayPtr array = nullptr;
        buffers.GetDSPFilterArray(unsigned(samples), array);
        ScriptingObjectPtr instance = behaviour.GetInstance();
        const size_t held = array != nullptr ? std::min<size_t>(samples, scripting_array_length(array)) : 0;
        if (array == nullptr || instance == nullptr)
            PassThrough(in, out, samples);
        else
        {
            float* data = static_cast<float*>(scripting_array_element_ptr(array, 0, sizeof(float)));
            memcpy(data, in, sizeof(float) * held);
            ScriptingInvocation invocation(behaviour.GetMethod(kAudioFilterRead));
            invocation.object = instance;
            invocation.logException = false;
            invocation.Arguments().AddArray(array);
            invocation.Arguments().AddInt(inChannels);
            ScriptingExceptionPtr exception = nullptr;
            invocation.Invoke(&exception, false);
            if (exception != nullptr)
            {
                Scripting::LogException(exception, behaviour.GetInstanceID(), "");
                PassThrough(in, out, samples);
            }
            else
            {
                memcpy(out, data, sizeof(float) * held);
                if (held < samples)
                    memcpy(out + held, in + held, sizeof(float) * (samples - held));
            }
        }
    }
    filter->m_InCallback.store(false, std::memory_order_relaxed);
    return FMOD_OK;
}
