#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioEffectInternalDefinition.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioPluginInterface.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
#define SOURCE_CHECK(call) LogAudioKitCall((call), "Runtime/Audio/AudioSource", __LINE__, #call)

    FMOD_VECTOR ToKit(const Vector3f& v) { return FMOD_VECTOR{ v.x, v.y, v.z }; }

    void Warn(const char* message, const Object* context)
    {
        DebugStringToFile(message, 0, __FILE__, __LINE__, kScriptingWarning, context != nullptr ? context->GetInstanceID() : 0);
    }

    // A one-key curve's value clamped into [0, high].
    void ClampSingleKey(AnimationCurve& curve, float high)
    {
        if (curve.GetKeyCount() != 1)
            return;
        curve.m_Curve[0].value = std::clamp(curve.m_Curve[0].value, 0.0F, high);
        curve.InvalidateCache();
    }

    void FillIfEmpty(AnimationCurve& curve, float value)
    {
        if (curve.GetKeyCount() == 0)
            curve.AddKey(Keyframe(0.0F, value));
    }

    void SetSingleKey(AnimationCurve& curve, float value)
    {
        curve.m_Curve.clear();
        curve.AddKey(Keyframe(0.0F, value));
    }

    void OnDidAddComponent(void* receiver, int, MessageData&)
    {
        static_cast<AudioSource*>(receiver)->ApplyFilters();
    }
}

AudioSource::AudioSource(MemLabelIdentifier label, ObjectCreationMode mode) : AudioBehaviour(label, mode)
{
    SetSingleKey(m_PanLevelCustomCurve, 1.0F);
    SetSingleKey(m_SpreadCustomCurve, 0.0F);
    SetSingleKey(m_ReverbZoneMixCustomCurve, 1.0F);
    CheckConsistency();
}

AudioSource::~AudioSource()
{
    m_ScheduledNode.RemoveFromList();
    m_Node.RemoveFromList();
    if (SoundChannelInstance* instance = m_Channel.GetInstance())
        instance->SetAudioSource(nullptr);
    m_Channel.Release();
    while (!m_OneShots.empty())
    {
        OneShot* shot = m_OneShots.front().GetData();
        shot->node.RemoveFromList();
        if (SoundChannelInstance* instance = shot->channel.GetInstance())
            instance->SetAudioSource(nullptr);
        ZUVEV_DELETE(shot, kMemAudio);
    }
}

Object* AudioSource::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<AudioSource>(label, mode); }

// ------------------------------------------------------------------ serialization

template<class TransferFunction>
void AudioSource::TransferVersion1(TransferFunction& transfer)
{
    float minVolume = 0.0F, maxVolume = 1.0F, rolloffFactor = 0.1F;
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake");
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(minVolume, "m_MinVolume");
    transfer.Transfer(maxVolume, "m_MaxVolume");
    transfer.Transfer(rolloffFactor, "m_RolloffFactor");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Align();
    CreateOpenALRolloff(rolloffFactor, minVolume, maxVolume);
    m_RolloffMode = kRolloffCustom;
}

template<class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    AudioBehaviour::Transfer(transfer);
    transfer.SetVersion(4);
    if (transfer.IsSafeBinaryRead() && !transfer.IsOldVersion(4))
        m_Upgraded = true;
    if (transfer.IsSafeBinaryRead() && transfer.IsOldVersion(1))
    {
        TransferVersion1(transfer);
        return;
    }
    transfer.Transfer(m_OutputAudioMixerGroup, "OutputAudioMixerGroup");
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", (TransferMetaFlags)0x800);
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Transfer(m_Spatialize, "Spatialize");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan2D, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
    transfer.Transfer(m_ReverbZoneMixCustomCurve, "reverbZoneMixCustomCurve");
    if (transfer.IsSafeBinaryRead() && transfer.IsOldVersion(2) && m_MaxDistance > 0.0F)
    {
        const float scale = 1.0F / m_MaxDistance;
        ScaleCurveTime(m_RolloffCustomCurve, scale);
        ScaleCurveTime(m_PanLevelCustomCurve, scale);
        ScaleCurveTime(m_SpreadCustomCurve, scale);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(AudioSource)

void AudioSource::CreateOpenALRolloff(float f, float minVolume, float maxVolume)
{
    m_RolloffCustomCurve.m_Curve.clear();
    const float low = std::min(minVolume, maxVolume);
    const auto g = [&](float x) {
        const float denominator = 1.0F + f * (x - 1.0F);
        return std::clamp(m_Volume * (denominator > 0.0F ? 1.0F / denominator : 1.0F), low, maxVolume);
    };
    Keyframe first(0.0F, std::clamp(m_Volume * (1.0F - f > 0.0F ? 1.0F / (1.0F - f) : 1.0F), low, maxVolume));
    first.inSlope = first.outSlope = 0.0F;
    m_RolloffCustomCurve.AddKey(first);
    for (float x = 0.1F; x < m_MaxDistance; x *= 2.0F)
    {
        Keyframe key(x, g(x));
        const float step = x / 10.0F;
        key.inSlope = (g(x) - g(x - step)) / step;
        key.outSlope = (g(x + step) - g(x)) / step;
        m_RolloffCustomCurve.AddKey(key);
    }
    Keyframe last(m_MaxDistance, g(m_MaxDistance));
    last.inSlope = last.outSlope = 0.0F;
    m_RolloffCustomCurve.AddKey(last);
}

void AudioSource::CheckConsistency()
{
    AudioBehaviour::CheckConsistency();
    m_Volume = std::clamp(m_Volume, 0.0F, 1.0F);
    m_Priority = std::clamp(m_Priority, 0, 256);
    m_Pitch = std::clamp(m_Pitch, -3.0F, 3.0F);
    m_DopplerLevel = std::clamp(m_DopplerLevel, 0.0F, 5.0F);
    m_MinDistance = std::max(m_MinDistance, 0.0F);
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance + 1e-6F);
    if (m_RolloffCustomCurve.GetKeyCount() == 0)
    {
        m_RolloffCustomCurve.AddKey(Keyframe(0.0F, 1.0F));
        m_RolloffCustomCurve.AddKey(Keyframe(1.0F, 0.0F));
    }
    // The spatial blend's default is the constructor's: fully 3D.
    FillIfEmpty(m_PanLevelCustomCurve, 1.0F);
    FillIfEmpty(m_SpreadCustomCurve, 0.0F);
    FillIfEmpty(m_ReverbZoneMixCustomCurve, 1.0F);
    ClampSingleKey(m_RolloffCustomCurve, 1.0F);
    ClampSingleKey(m_PanLevelCustomCurve, 1.0F);
    ClampSingleKey(m_SpreadCustomCurve, 1.0F);
    ClampSingleKey(m_ReverbZoneMixCustomCurve, 1.1F);
    if (m_Upgraded && m_PanLevelCustomCurve.GetKeyCount() == 1)
    {
        const AudioClip* clip = GetAudioClip();
        if (clip != nullptr && !clip->m_Legacy3D)
        {
            m_PanLevelCustomCurve.m_Curve[0].value = 0.0F;
            m_PanLevelCustomCurve.InvalidateCache();
            if (m_ReverbZoneMixCustomCurve.GetKeyCount() == 1)
            {
                m_ReverbZoneMixCustomCurve.m_Curve[0].value = 0.0F;
                m_ReverbZoneMixCustomCurve.InvalidateCache();
            }
        }
    }
}

void AudioSource::Reset()
{
    AudioBehaviour::Reset();
    m_Volume = 1.0F;
    m_Pitch = 1.0F;
    m_Loop = false;
    m_Mute = false;
    m_Spatialize = false;
    m_Priority = 128;
    m_DopplerLevel = 1.0F;
    m_MinDistance = 1.0F;
    m_MaxDistance = 500.0F;
    m_Pan2D = 0.0F;
    m_RolloffMode = kRolloffLogarithmic;
    m_BypassEffects = false;
    m_BypassListenerEffects = false;
    m_BypassReverbZones = false;
    m_PlayOnAwake = true;
    m_RolloffCustomCurve.m_Curve.clear();
    m_PanLevelCustomCurve.m_Curve.clear();
    m_SpreadCustomCurve.m_Curve.clear();
    m_ReverbZoneMixCustomCurve.m_Curve.clear();
    CheckConsistency();
}

void AudioSource::RegisterClass()
{
    if (Object::ClassIDToRTTI(AudioBehaviour::GetClassIDStatic()) == nullptr)
        AudioBehaviour::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), AudioBehaviour::GetClassIDStatic(), "AudioSource", (int)sizeof(AudioSource), &AudioSource::PRODUCE, false,
                          false);
}

void AudioSource::InitializeClass()
{
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kDidAddComponent, &OnDidAddComponent, 0);
}

// ------------------------------------------------------------------ life cycle

void AudioSource::AwakeFromLoad(AwakeFromLoadMode mode)
{
    if (IsActiveAndEnabled())
        AssignProps();
    if ((mode & (0x1 | 0x4 | 0x8)) != 0)
        m_LastPosition = GetPosition();
    AudioBehaviour::AwakeFromLoad(mode);
}

void AudioSource::AddToManager()
{
    if (m_PlayOnAwake && IsWorldPlaying())
        Play(0.0);
}

void AudioSource::RemoveFromManager()
{
    Stop(true);
    Cleanup();
}

void AudioSource::Cleanup()
{
    Stop(true);
    if (const Zuvev::GameObject* gameObject = GetGameObjectPtr())
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Zuvev::Component* component = gameObject->GetComponentPtrAtIndex(i);
            if (AudioFilter* filter = dynamic_cast<AudioFilter*>(component))
                filter->Cleanup();
            else if (component != nullptr)
            {
                // A script filter that the object's listener holds stays in its chain.
                AudioCustomFilter* custom = nullptr;
                GetFilterDSP(*component, false, &custom);
                if (custom != nullptr && custom->m_PlayingListener == nullptr)
                    custom->Cleanup();
            }
        }
    ReleaseSpatializer();
    if (m_dryGroup != nullptr)
        SOURCE_CHECK(m_dryGroup->release());
    if (m_wetGroup != nullptr)
        SOURCE_CHECK(m_wetGroup->release());
    m_dryGroup = nullptr;
    m_wetGroup = nullptr;
}

void AudioSource::ReleaseSpatializer()
{
    m_SpatializerData = nullptr;
    if (m_SpatializerDSP != nullptr)
        m_SpatializerDSP->release();
    m_SpatializerDSP = nullptr;
}

Vector3f AudioSource::GetPosition() const
{
    const Transform* transform = QueryComponentTransform();
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

AudioClip* AudioSource::GetAudioClip() const
{
    return m_AudioClip;
}

// ------------------------------------------------------------------ playing

namespace
{
    AudioSourceStartObserver* s_StartObserver = nullptr;
}

void SetAudioSourceStartObserver(AudioSourceStartObserver* observer)
{
    s_StartObserver = observer;
}

AudioManager* AudioSource::BeginPlay()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled())
        return nullptr;
    if (!IsActiveAndEnabled())
    {
        Warn("Can not play a disabled audio source", this);
        return nullptr;
    }
    CreateFMODGroups();
    return manager;
}

void AudioSource::Play(double delay)
{
    AudioManager* manager = BeginPlay();
    if (manager == nullptr)
        return;
    AudioClip* clip = GetAudioClip();
    if (clip != nullptr && clip->GetLoadState() == SoundHandle::kNone)
        clip->LoadAudioData();
    if (SoundChannelInstance* instance = m_Channel.GetInstance())
    {
        instance->setChannelGroup(m_dryGroup);
        if (instance->IsPaused())
        {
            AssignProps();
            m_Pause = false;
            UpdatePauseState();
            return;
        }
        Stop(false);
    }
    if (clip != nullptr)
    {
        m_Channel = clip->AllocateChannel(true, 0);
        if (!m_Channel.IsValid())
            return;
        m_Channel.GetInstance()->SetAudioSource(this);
    }
    else
    {
        std::vector<FMOD::DSP*> filters;
        std::vector<AudioCustomFilter*> customFilters;
        if (!GetFilterComponents(filters, true, &customFilters))
            return;
        AudioCustomFilter* custom = customFilters.front();
        if (custom == nullptr)
        {
            const Zuvev::GameObject* gameObject = GetGameObjectPtr();
            WarningString(Format("Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (%s).",
                                 gameObject != nullptr ? gameObject->GetName() : "").c_str());
            return;
        }
        if (custom->m_PlayingListener != nullptr)
        {
            Warn("GameObject has both an AudioSource and an AudioListener attached. While built-in filters like lowpass are instantiated separately, "
                 "the custom script DSP filter components may only be used by either the AudioSource or AudioListener at a time. In this case it "
                 "was attached to the AudioListener first, so it remains connected to this.",
                 this);
            return;
        }
        FMOD::DSP* dsp = filters.front();
        custom->m_PlayingSource = this;
        m_PlayingDSP = dsp;
        dsp->remove();
        FMOD::Channel* channel = nullptr;
        const FMOD_RESULT result = manager->GetFMODSystem()->playDSP(FMOD_CHANNEL_FREE, dsp, true, &channel);
        if (result != FMOD_OK)
        {
            if (result == FMOD_ERR_CHANNEL_ALLOC)
                Warn("Ran out of virtual channels. Sound will not be played.", this);
            else
                DebugStringToFile(Format("Sound could not be played. FMOD Error: %s", FMOD_ErrorString(result)).c_str(), 0, __FILE__, __LINE__, kError,
                                  GetInstanceID());
            return;
        }
        const FMOD_MODE mode = (FMOD_MODE)(FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL);
        SOURCE_CHECK(channel->setMode(mode));
        int samplerate = 0;
        SOURCE_CHECK(manager->GetFMODSystem()->getSoftwareFormat(&samplerate, NULL, NULL, NULL, NULL, NULL));
        SOURCE_CHECK(channel->setFrequency((float)samplerate));
        m_Channel = SoundChannel::Create(SoundHandle(), true);
        m_Channel.GetInstance()->SetFMODChannel(channel);
        m_Channel.GetInstance()->SetAudioSource(this);
    }
    SoundChannelInstance* instance = m_Channel.GetInstance();
    if (instance == nullptr)
        return;
    instance->setChannelGroup(m_dryGroup);
    ApplyFilters();
    AssignProps();
    m_Pause = false;
    instance->SetPositionPCM(0);
    manager->ScheduleSource(this, delay);
    if (s_StartObserver != nullptr && clip != nullptr)
        s_StartObserver(*this, *clip);
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    AudioManager* manager = BeginPlay();
    if (manager == nullptr)
        return;
    if (clip.GetLoadState() == SoundHandle::kNone)
        clip.LoadAudioData();
    SoundChannel channel = clip.AllocateChannel(true, 0);
    SoundChannelInstance* instance = channel.GetInstance();
    if (instance == nullptr)
        return;
    OneShot* shot = ZUVEV_NEW(OneShot, kMemAudio)();
    shot->channel = channel;
    instance->SetOneShot(volumeScale);
    instance->SetLoop(false);
    instance->SetAudioSource(this);
    ApplyFilters();
    if (m_dryGroup != nullptr)
        instance->setChannelGroup(m_dryGroup);
    const FMOD_VECTOR position = ToKit(GetPosition());
    instance->set3DAttributes(&position, nullptr);
    m_OneShots.push_back(shot->node);
    AssignProps();
    UpdateChannelParameters(*instance, GetPosition(), Vector3f(0, 0, 0));
    manager->AddAudioSource(this);
    m_Pause = false;
    UpdatePauseState();
    if (s_StartObserver != nullptr)
        s_StartObserver(*this, clip);
}

void AudioSource::Stop(bool stopOneShots)
{
    m_HasScheduledStartDelay = false;
    if (SoundChannelInstance* instance = m_Channel.GetInstance())
    {
        instance->SetAudioSource(nullptr);
        instance->Stop();
    }
    m_Channel.Release();
    if (stopOneShots)
    {
        // Each stop unbinds its record: stop from a copy of the list.
        std::vector<SoundChannel> stopList;
        for (OneShots::iterator i = m_OneShots.begin(); i != m_OneShots.end(); ++i)
            stopList.push_back(i->GetData()->channel);
        for (const SoundChannel& channel : stopList)
            if (SoundChannelInstance* instance = channel.GetInstance())
                instance->Stop();
    }
    if (m_PlayingDSP != nullptr)
    {
        SOURCE_CHECK(m_PlayingDSP->remove());
        AudioCustomFilter* filter = nullptr;
        if (SOURCE_CHECK(m_PlayingDSP->getUserData((void**)&filter)) == FMOD_OK && filter != nullptr)
            filter->m_PlayingSource = nullptr;
        m_PlayingDSP = nullptr;
    }
    if (m_OneShots.empty())
    {
        StopFilterDSPs();
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->RemoveAudioSource(this);
    }
}

void AudioSource::StopFilterDSPs()
{
    std::vector<FMOD::DSP*> filters;
    GetFilterComponents(filters, false);
    for (FMOD::DSP* dsp : filters)
        SOURCE_CHECK(dsp->remove());
}

void AudioSource::UnbindFromChannelInstance(SoundChannelInstance* instance)
{
    if (m_Channel.GetInstance() == instance)
    {
        m_Channel.Release();
        m_HasScheduledStartDelay = false;
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->UnScheduleSource(this);
        return;
    }
    for (OneShots::iterator i = m_OneShots.begin(); i != m_OneShots.end();)
    {
        OneShot* shot = i->GetData();
        ++i;
        if (shot->channel.GetInstance() != instance)
            continue;
        shot->node.RemoveFromList();
        ZUVEV_DELETE(shot, kMemAudio);
    }
}

void AudioSource::SetAudioClip(AudioClip* clip)
{
    if (m_AudioClip.GetInstanceID() == (clip != nullptr ? clip->GetInstanceID() : 0))
        return;
    Stop(true);
    m_AudioClip = clip;
}

// ------------------------------------------------------------------ groups and filters

void AudioSource::CreateFMODGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr)
        return;
    if (m_dryGroup == nullptr)
        SOURCE_CHECK(GetAudioManager().GetFMODSystem()->createChannelGroup("ASrcDryGroup", &m_dryGroup));
    if (m_wetGroup == nullptr)
        SOURCE_CHECK(GetAudioManager().GetFMODSystem()->createChannelGroup("ASrcWetGroup", &m_wetGroup));
    if (!m_Spatialize)
        ReleaseSpatializer();
    else if (m_SpatializerDSP == nullptr)
    {
        if (AudioEffectInternalDefinition* definition = manager->GetCurrentSpatializerDefinition())
        {
            m_SpatializerDSP = definition->CreateDSP(manager->GetFMODSystem(), nullptr, nullptr, &m_SpatializerData);
            if (m_SpatializerDSP != nullptr && m_dryGroup != nullptr)
                SOURCE_CHECK(m_dryGroup->addDSP(m_SpatializerDSP, 0));
        }
        else
            WarningString("Failed to initialize spatializer. No plugin has been selected. Please check that the project audio settings and the plugin "
                          "importer settings have been set up correctly.");
    }
    ConfigureFMODGroups();
    UpdateParameters();
}

void AudioSource::ConfigureFMODGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (m_dryGroup == nullptr || m_wetGroup == nullptr || manager == nullptr)
        return;
    // The mixer's groups come with the mixer runtime; until then every source plays into the manager's groups.
    FMOD::ChannelGroup* newParentGroup = m_BypassListenerEffects ? manager->GetChannelGroup_NoFX_UseVolume() : manager->GetChannelGroup_FX_UseVolume();
    if (newParentGroup == nullptr)
        return;
    FMOD::ChannelGroup* parentGroup = nullptr;
    if (m_BypassEffects)
    {
        SOURCE_CHECK(m_dryGroup->getParentGroup(&parentGroup));
        if (parentGroup != newParentGroup)
            SOURCE_CHECK(newParentGroup->addGroup(m_dryGroup));
    }
    else
    {
        SOURCE_CHECK(m_dryGroup->getParentGroup(&parentGroup));
        if (parentGroup != m_wetGroup)
            SOURCE_CHECK(m_wetGroup->addGroup(m_dryGroup));
        SOURCE_CHECK(m_wetGroup->getParentGroup(&parentGroup));
        if (parentGroup != newParentGroup)
            SOURCE_CHECK(newParentGroup->addGroup(m_wetGroup));
    }
    // The built-in filters run only while effects are not bypassed.
    if (const Zuvev::GameObject* gameObject = GetGameObjectPtr())
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            if (AudioFilter* filter = dynamic_cast<AudioFilter*>(gameObject->GetComponentPtrAtIndex(i)))
                if (FMOD::DSP* dsp = filter->GetDSP())
                    SOURCE_CHECK(dsp->setActive(!m_BypassEffects));
}

bool AudioSource::GetFilterComponents(std::vector<FMOD::DSP*>& dsps, bool create, std::vector<AudioCustomFilter*>* customFilters) const
{
    const Zuvev::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return false;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Zuvev::Component* component = gameObject->GetComponentPtrAtIndex(i);
        AudioCustomFilter* custom = nullptr;
        FMOD::DSP* dsp = component != nullptr ? GetFilterDSP(*component, create, &custom) : nullptr;
        if (dsp == nullptr)
            continue;
        dsps.push_back(dsp);
        if (customFilters != nullptr)
            customFilters->push_back(custom);
    }
    return !dsps.empty();
}

void AudioSource::ApplyFilters()
{
    if (m_wetGroup == nullptr)
        return;
    std::vector<FMOD::DSP*> filters;
    std::vector<AudioCustomFilter*> customFilters;
    GetFilterComponents(filters, true, &customFilters);
    for (size_t i = 0; i < filters.size(); ++i)
    {
        FMOD::DSP* dsp = filters[i];
        // A script filter the object's listener took first stays with the listener.
        if (dsp == m_PlayingDSP || (customFilters[i] != nullptr && customFilters[i]->m_PlayingListener != nullptr))
            continue;
        SOURCE_CHECK(dsp->remove());
        SOURCE_CHECK(m_wetGroup->addDSP(dsp, 0));
    }
}

// ------------------------------------------------------------------ pause and schedule

void AudioSource::UpdatePauseState()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    const bool paused = manager->ShouldSourcePause(false);
    if (paused && m_PauseTimeStamp == 0)
        m_PauseTimeStamp = manager->GetRealDSPTime();
    else if (!paused && m_PauseTimeStamp != 0)
    {
        if (m_HasScheduledStartDelay)
            CorrectScheduledTimeAfterUnpause(manager->GetRealDSPTime() - m_PauseTimeStamp);
        m_PauseTimeStamp = 0;
    }
    ForEachChannel([&](SoundChannelInstance& channel) { channel.SetPaused(paused || m_Pause); });
}

void AudioSource::CorrectScheduledTimeAfterUnpause(uint64_t ticks)
{
    SoundChannelInstance* instance = m_Channel.GetInstance();
    if (instance == nullptr || !m_HasScheduledStartDelay)
        return;
    unsigned int high = 0, low = 0;
    instance->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &high, &low);
    const uint64_t start = (((uint64_t)high << 32) | low) + ticks;
    instance->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, (unsigned int)(start >> 32), (unsigned int)start);
}

// ------------------------------------------------------------------ properties

template<class Function>
void AudioSource::ForEachChannel(Function function)
{
    if (SoundChannelInstance* instance = m_Channel.GetInstance())
        function(*instance);
    for (OneShots::iterator i = m_OneShots.begin(); i != m_OneShots.end();)
    {
        OneShot* shot = i->GetData();
        ++i;
        if (SoundChannelInstance* instance = shot->channel.GetInstance())
            function(*instance);
    }
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0F, 1.0F);
    float channelVolume = m_Volume;
    if (m_SpatializerData != nullptr)
        channelVolume *= 1.0F + (CalculateDistanceAttenuation() - 1.0F) * m_SpatializerData->spatialblend;
    ForEachChannel([&](SoundChannelInstance& channel) { channel.SetVolume(channelVolume); });
}

void AudioSource::SetPitch(float pitch)
{
    if (std::isinf(pitch))
    {
        Warn("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!", this);
        return;
    }
    if (std::isnan(pitch))
    {
        Warn("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!", this);
        return;
    }
    if (const AudioClip* clip = GetAudioClip())
    {
        if (pitch < 0.0F && clip->GetCompressionFormat() != 0 && clip->m_LoadType != SampleClip::kDecompressOnLoad)
        {
            Warn("Attempt to set pitch to a negative value in AudioSource::SetPitch ignored! This is only supported for AudioClips which are stored in "
                 "an uncompressed format or will be decompressed at load time.",
                 this);
            return;
        }
        if (clip->GetMovie() != nullptr)
            pitch = std::clamp(pitch, 0.0F, 3.0F);
    }
    m_Pitch = pitch;
    ForEachChannel([&](SoundChannelInstance& channel) { channel.SetPitch(m_Pitch); });
}

void AudioSource::SetPriority(int priority)
{
    m_Priority = std::clamp(priority, 0, 256);
    ForEachChannel([&](SoundChannelInstance& channel) { channel.setPriority(m_Priority); });
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = std::clamp(level, 0.0F, 5.0F);
    ForEachChannel([&](SoundChannelInstance& channel) { channel.set3DDopplerLevel(m_DopplerLevel); });
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = std::max(distance, 0.0F);
    ForEachChannel([&](SoundChannelInstance& channel) { channel.set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetMaxDistance(float distance)
{
    m_MaxDistance = std::max(distance, m_MinDistance);
    ForEachChannel([&](SoundChannelInstance& channel) { channel.set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    ForEachChannel([&](SoundChannelInstance& channel) { channel.SetLoop(channel.IsOneShot() ? false : m_Loop); });
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    ForEachChannel([&](SoundChannelInstance& channel) { channel.setMute(m_Mute); });
}

void AudioSource::SetSpatialize(bool spatialize)
{
    m_Spatialize = spatialize;
    if (spatialize != (m_SpatializerDSP != nullptr))
        CreateFMODGroups();
}

void AudioSource::AssignProps()
{
    ConfigureFMODGroups();
    SetDopplerLevel(m_DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    m_Pan2D = std::clamp(m_Pan2D, -1.0F, 1.0F);
    UpdateParameters();
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
    SetSpatialize(m_Spatialize);
}

// ------------------------------------------------------------------ 3D parameters

float AudioSource::EvaluateAttenuationCurve(float distance) const
{
    float result = 1.0F;
    const float minDistance = m_MinDistance;
    const float maxDistance = m_MaxDistance;
    switch (m_RolloffMode)
    {
        case kRolloffLogarithmic:
        {
            const AudioManager* manager = GetAudioManagerPtr();
            const float scale = manager != nullptr ? manager->GetRolloffScale() : 1.0F;
            if (scale != 1.0F && minDistance < distance)
                distance = minDistance + scale * (distance - minDistance);
            result = minDistance / std::max(distance, 1e-6F);
            break;
        }
        case kRolloffLinear:
            if (maxDistance - minDistance > 0.0F)
                result = (maxDistance - distance) / (maxDistance - minDistance);
            break;
        case kRolloffCustom:
            if (maxDistance > 0.0F)
                result = m_RolloffCustomCurve.Evaluate(distance / maxDistance);
            break;
        default:
            break;
    }
    return std::clamp(result, 0.0F, 1.0F);
}

float AudioSource::CalculateDistanceAttenuation() const
{
    const AudioManager* manager = GetAudioManagerPtr();
    const AudioListener* listener = manager != nullptr ? manager->GetAudioListener() : nullptr;
    const float distance = listener != nullptr ? Magnitude(GetPosition() - listener->GetPosition()) : 0.0F;
    const float attenuation = EvaluateAttenuationCurve(distance);
    if (m_SpatializerDSP != nullptr && m_SpatializerData != nullptr && m_SpatializerData->distanceattenuationcallback != nullptr)
    {
        void* state = nullptr;
        if (m_SpatializerDSP->getUserData(&state) == FMOD_OK && state != nullptr)
            return m_SpatializerData->distanceattenuationcallback(static_cast<ZuvevAudioEffectState*>(state), distance, attenuation);
    }
    return attenuation;
}

float AudioSource::rolloffCallback(FMOD::Channel* channel, float)
{
    void* data = nullptr;
    if (channel == nullptr || channel->getUserData(&data) != FMOD_OK || data == nullptr)
        return 1.0F;
    const SoundChannelInstance* instance = static_cast<const SoundUserDataGeneric*>(data)->Get<SoundChannelInstance>();
    if (instance == nullptr || instance->GetAudioSource() == nullptr)
        return 1.0F;
    return instance->GetAudioSource()->CalculateDistanceAttenuation();
}

float AudioSource::EvaluateAtDistance(const AnimationCurve& curve, float distance, float high) const
{
    float value = 0.0F;
    if (m_MaxDistance > 0.0F && curve.GetKeyCount() != 1)
        value = curve.Evaluate(distance / m_MaxDistance);
    else if (curve.GetKeyCount() > 0)
        value = curve.GetKey(0).value;
    return std::clamp(value, 0.0F, high);
}

void AudioSource::UpdateDistanceLowPass(float distance) const
{
    const Zuvev::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        if (AudioLowPassFilter* lowPass = dynamic_cast<AudioLowPassFilter*>(gameObject->GetComponentPtrAtIndex(i)))
        {
            const float level = EvaluateAtDistance(lowPass->GetCustomLowpassLevelCurve(), distance, 1.0F);
            lowPass->SetCutoffFrequencyInternal(22000.0F - 21990.0F * level);
            return;
        }
}

int AudioSource::UpdateMode()
{
    if (m_UpdateMode == 0)
        m_UpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    return m_UpdateMode;
}

void AudioSource::Update()
{
    if (UpdateMode() == 2 && IsActiveAndEnabled())
        UpdateParameters();
}

void AudioSource::FixedUpdate()
{
    if (UpdateMode() == 1 && IsActiveAndEnabled())
        UpdateParameters();
}

void AudioSource::UpdateParameters()
{
    const Vector3f position = GetPosition();
    // One velocity for every channel of the pass: the finite difference
    // since the last pass (the rigid body's velocity comes with the physics
    // module's slot for it).
    const TimeManager* time = GetTimeManagerPtr();
    const Vector3f velocity = (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0F);
    for (OneShots::iterator i = m_OneShots.begin(); i != m_OneShots.end();)
    {
        OneShot* shot = i->GetData();
        ++i;
        if (SoundChannelInstance* instance = shot->channel.GetInstance())
            UpdateChannelParameters(*instance, position, velocity);
    }
    if (SoundChannelInstance* instance = m_Channel.GetInstance())
        UpdateChannelParameters(*instance, position, velocity);
    m_LastPosition = position;
    SetVolume(m_Volume);
}

void AudioSource::UpdateChannelParameters(SoundChannelInstance& channel, const Vector3f& position, const Vector3f& velocity)
{
    bool playing = false;
    if (channel.isPlaying(&playing) == FMOD_ERR_INVALID_HANDLE)
        return;
    const FMOD_VECTOR kitPosition = ToKit(position);
    const FMOD_VECTOR kitVelocity = ToKit(velocity);
    channel.set3DAttributes(&kitPosition, &kitVelocity);

    const AudioManager* manager = GetAudioManagerPtr();
    const AudioListener* listener = manager != nullptr ? manager->GetAudioListener() : nullptr;
    const float distance = listener != nullptr ? Magnitude(position - listener->GetPosition()) : 0.0F;

    UpdateDistanceLowPass(distance);

    const float spatialBlendLevel = EvaluateAtDistance(m_PanLevelCustomCurve, distance, 1.0F);
    const float spread = EvaluateAtDistance(m_SpreadCustomCurve, distance, 1.0F) * 360.0F;
    const float stereoPan = std::clamp(m_Pan2D, -1.0F, 1.0F);
    if (m_SpatializerDSP != nullptr)
    {
        SOURCE_CHECK(channel.set3DPanLevel(0.0f));
        SOURCE_CHECK(channel.set3DSpread(180.0f));
        SOURCE_CHECK(channel.setPan(0.0f));
    }
    else
    {
        SOURCE_CHECK(channel.set3DPanLevel(spatialBlendLevel));
        SOURCE_CHECK(channel.set3DSpread(spread));
        SOURCE_CHECK(channel.setPan(stereoPan));
    }
    if (m_SpatializerData != nullptr)
    {
        m_SpatializerData->spatialblend = spatialBlendLevel;
        m_SpatializerData->spread = spread;
        m_SpatializerData->stereopan = stereoPan;
    }

    const float mix = m_BypassReverbZones ? 0.0F : EvaluateAtDistance(m_ReverbZoneMixCustomCurve, distance, 1.1F);
    FMOD_REVERB_CHANNELPROPERTIES props{};
    SOURCE_CHECK(channel.getReverbProperties(&props));
    props.Room = ReverbZoneMixToRoom(mix);
    SOURCE_CHECK(channel.setReverbProperties(&props));
    if (m_SpatializerData != nullptr)
    {
        m_SpatializerData->reverbzonemix = mix;
        const Transform* transform = QueryComponentTransform();
        const Matrix4x4f source = transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f();
        const Matrix4x4f& ear = listener != nullptr ? listener->GetWorldToLocalMatrix() : source;
        std::copy(source.GetPtr(), source.GetPtr() + 16, m_SpatializerData->sourcematrix);
        std::copy(ear.GetPtr(), ear.GetPtr() + 16, m_SpatializerData->listenermatrix);
    }
}

int ReverbZoneMixToRoom(float mix)
{
    if (mix <= 0.0F)
        return -10000;
    if (mix <= 1.0F)
        return (int)(2000.0F * std::log10(mix));
    return (int)((mix - 1.0F) * 10000.0F);
}

void RegisterClass_AudioSource()
{
    RegisterInitializeClassCallback(AudioSource::GetClassIDStatic(), &AudioSource::RegisterClass, &AudioSource::InitializeClass, nullptr, nullptr);
}
