#include "Runtime/Audio/AudioScriptBufferManager.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

namespace
{
    ScriptingClassPtr FloatClass()
    {
        ScriptingImagePtr corlib = scripting_get_corlib();
        return corlib != nullptr ? scripting_class_from_name(corlib, "System", "Single") : nullptr;
    }
}

AudioScriptBufferManager::AudioScriptBufferManager()
{
    Init();
}

AudioScriptBufferManager::~AudioScriptBufferManager()
{
    for (CachedArray* cached : {&m_PCMRead, &m_DSPFilter})
        if (cached->handle != 0)
            scripting_gchandle_free(cached->handle);
}

void AudioScriptBufferManager::Make(CachedArray& cached, unsigned int length)
{
    if (cached.handle != 0)
        scripting_gchandle_free(cached.handle);
    cached = CachedArray();
    ScriptingClassPtr floatClass = FloatClass();
    if (floatClass == nullptr)
        return;
    cached.array = scripting_array_new(floatClass, sizeof(float), length);
    cached.handle = scripting_gchandle_new((ScriptingObjectPtr)cached.array);
    cached.length = length;
}

void AudioScriptBufferManager::Init()
{
    AudioManager* audio = GetAudioManagerPtr();
    if (audio == nullptr || audio->IsAudioDisabled())
        return;
    Mutex::AutoLock filterLock(m_DSPFilterLock);
    Mutex::AutoLock readLock(m_PCMReadLock);
    unsigned int bufferLength = 1024;
    int outputChannels = 2, maxInputChannels = 2;
    if (FMOD::System* system = audio->GetFMODSystem())
    {
        int buffers = 0;
        system->getDSPBufferSize(&bufferLength, &buffers);
        int rate = 0;
        FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_NONE;
        FMOD_RESAMPLER resampler = FMOD_DSP_RESAMPLER_LINEAR;
        int bits = 0;
        system->getSoftwareFormat(&rate, &format, &outputChannels, &maxInputChannels, &resampler, &bits);
    }
    Make(m_PCMRead, 4096);
    Make(m_DSPFilter, bufferLength * (unsigned)std::max(outputChannels, maxInputChannels));
}

void AudioScriptBufferManager::Get(const CachedArray& cached, unsigned int length, ScriptingArrayPtr& array)
{
    if (cached.array != nullptr && length == cached.length)
    {
        array = cached.array;
        return;
    }
    array = nullptr;
    ScriptingClassPtr floatClass = FloatClass();
    if (floatClass == nullptr)
        return;
    array = scripting_array_new(floatClass, sizeof(float), length);
    const unsigned int kept = std::min(length, cached.array != nullptr ? cached.length : 0u);
    if (kept != 0)
        memcpy(scripting_array_element_ptr(array, 0, sizeof(float)), scripting_array_element_ptr(cached.array, 0, sizeof(float)), kept * sizeof(float));
}

void AudioScriptBufferManager::GetPCMReadArray(unsigned int length, ScriptingArrayPtr& array)
{
    Get(m_PCMRead, length, array);
}

void AudioScriptBufferManager::GetDSPFilterArray(unsigned int length, ScriptingArrayPtr& array)
{
    Get(m_DSPFilter, length, array);
}
