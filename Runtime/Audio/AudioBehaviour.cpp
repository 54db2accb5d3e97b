#include "Runtime/Audio/AudioBehaviour.h"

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

FMOD::DSP* GetCustomFilterDSP(Zuvev::Component& component, bool create)
{
    if (!Object::IsDerivedFromClassID(component.GetClassID(), MonoBehaviour::GetClassIDStatic()))
        return nullptr;
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(component);
    return create ? behaviour.GetOrCreateDSP() : behaviour.GetDSP();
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
