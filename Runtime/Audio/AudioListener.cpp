#include "Runtime/Audio/AudioListener.h"

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

namespace
{
#define LISTENER_CHECK(call) LogAudioKitCall((call), "Runtime/Audio/AudioListener", __LINE__, #call)

    FMOD_VECTOR ToKit(const Vector3f& v) { return FMOD_VECTOR{ v.x, v.y, v.z }; }

    // Normalized, or zero when too short to have a direction.
    Vector3f Direction(const Vector3f& v)
    {
        const float length = Magnitude(v);
        return length > 0.00001F ? v / length : Vector3f(0, 0, 0);
    }

    void OnDidAddComponent(void* receiver, int, MessageData&)
    {
        static_cast<AudioListener*>(receiver)->ApplyFilters();
    }
}

template<class Function>
void AudioListener::ForEachFilterComponent(Function function)
{
    Zuvev::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        if (Zuvev::Component* component = gameObject->GetComponentPtrAtIndex(i))
            function(*component);
}

AudioListener::AudioListener(MemLabelIdentifier label, ObjectCreationMode mode) : AudioBehaviour(label, mode)
{
}

AudioListener::~AudioListener()
{
    m_Node.RemoveFromList();
}

Object* AudioListener::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<AudioListener>(label, mode); }

template<class TransferFunction>
void AudioListener::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(AudioListener)

void AudioListener::RegisterClass()
{
    if (Object::ClassIDToRTTI(AudioBehaviour::GetClassIDStatic()) == nullptr)
        AudioBehaviour::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), AudioBehaviour::GetClassIDStatic(), "AudioListener", (int)sizeof(AudioListener), &AudioListener::PRODUCE,
                          false, false);
}

void AudioListener::InitializeClass()
{
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kDidAddComponent, &OnDidAddComponent, 0);
}

int AudioListener::UpdateMode()
{
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    return m_VelocityUpdateMode;
}

void AudioListener::Update()
{
    if (UpdateMode() == 2)
        DoUpdate();
}

void AudioListener::FixedUpdate()
{
    if (UpdateMode() == 1)
        DoUpdate();
}

void AudioListener::AddToManager()
{
    if (Transform* transform = QueryComponentTransform())
        m_LastPosition = transform->GetPosition();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioListener(this);
    ApplyFilters();
    DoUpdate();
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioListener(this);
    // The DSPs stay where they are; the script filters are no longer held.
    ForEachFilterComponent([this](Zuvev::Component& component) {
        AudioCustomFilter* custom = nullptr;
        if (!dynamic_cast<AudioFilter*>(&component))
            GetFilterDSP(component, false, &custom);
        if (custom != nullptr && custom->m_PlayingListener == this)
            custom->m_PlayingListener = nullptr;
    });
}

void AudioListener::DoUpdate()
{
    Transform* transform = QueryComponentTransform();
    AudioManager* manager = GetAudioManagerPtr();
    if (transform == nullptr || manager == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    m_WorldToLocal = transform->GetWorldToLocalMatrix();
    const TimeManager* time = GetTimeManagerPtr();
    const Vector3f velocity = (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0F);
    const Vector3f up = Direction(transform->TransformDirection(Vector3f(0, 1, 0)));
    const Vector3f forward = Direction(transform->TransformDirection(Vector3f(0, 0, 1)));
    manager->UpdateListener(ToKit(position), ToKit(velocity), ToKit(up), ToKit(forward));
    m_LastPosition = position;
}

void AudioListener::ApplyFilters()
{
    Zuvev::GameObject* gameObject = GetGameObjectPtr();
    AudioManager* manager = GetAudioManagerPtr();
    if (gameObject == nullptr || manager == nullptr || manager->GetChannelGroup_FX_IgnoreVolume() == nullptr)
        return;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Zuvev::Component* component = gameObject->GetComponentPtrAtIndex(i);
        if (component == nullptr)
            continue;
        AudioCustomFilter* custom = nullptr;
        FMOD::DSP* dsp = GetFilterDSP(*component, true, &custom);
        if (dsp == nullptr)
            continue;
        // A script filter the object's source plays stays with the source.
        if (custom != nullptr)
        {
            if (custom->m_PlayingSource != nullptr)
                continue;
            custom->m_PlayingListener = this;
        }
        LISTENER_CHECK(dsp->remove());
        LISTENER_CHECK(GetAudioManager().GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp, 0));
    }
}

void AudioListener::Cleanup()
{
    ForEachFilterComponent([](Zuvev::Component& component) {
        if (AudioFilter* filter = dynamic_cast<AudioFilter*>(&component))
            filter->Cleanup();
    });
}


void RegisterClass_AudioListener()
{
    RegisterInitializeClassCallback(AudioListener::GetClassIDStatic(), &AudioListener::RegisterClass, &AudioListener::InitializeClass, nullptr, nullptr);
}
