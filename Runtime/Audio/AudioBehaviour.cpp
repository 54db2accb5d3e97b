#include "Runtime/Audio/AudioBehaviour.h"

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Utilities/Word.h"

AudioBehaviour::AudioBehaviour(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

AudioBehaviour::~AudioBehaviour() = default;

void AudioBehaviour::RegisterClass()
{
    if (Object::ClassIDToRTTI(Behaviour::GetClassIDStatic()) == nullptr)
        Behaviour::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Behaviour::GetClassIDStatic(), "AudioBehaviour", (int)sizeof(AudioBehaviour), nullptr, true, false);
}

FMOD::DSP* GetFilterDSP(Zuvev::Component& component, bool create, AudioCustomFilter** customFilter)
{
    if (customFilter != nullptr)
        *customFilter = nullptr;
    // The built-in filters have no rows in the class table: asked by type.
    if (AudioFilter* filter = dynamic_cast<AudioFilter*>(&component))
        return filter->GetDSP();
    if (!Object::IsDerivedFromClassID(component.GetClassID(), MonoBehaviour::GetClassIDStatic()))
        return nullptr;
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(component);
    FMOD::DSP* dsp = create ? behaviour.GetOrCreateDSP() : behaviour.GetDSP();
    // A script filter's DSP carries the filter as its user data.
    void* data = nullptr;
    if (dsp != nullptr && customFilter != nullptr && dsp->getUserData(&data) == FMOD_OK)
        *customFilter = static_cast<AudioCustomFilter*>(data);
    return dsp;
}

FMOD_RESULT LogAudioKitCall(FMOD_RESULT result, const char* file, int line, const char* call)
{
    if (result != FMOD_OK)
        ErrorString(Format("%s(%d) : Error executing %s (%s)", file, line, call, FMOD_ErrorString(result)).c_str());
    return result;
}

void RegisterClass_AudioBehaviour()
{
    RegisterInitializeClassCallback(AudioBehaviour::GetClassIDStatic(), &AudioBehaviour::RegisterClass, nullptr, nullptr, nullptr);
}
