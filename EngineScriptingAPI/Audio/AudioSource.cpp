#include "EngineScriptingAPI/Audio/AudioSource.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"

class AudioSource;
class AudioClip;

VU2RID_DESCRIBE(ZuvevEngine::AudioClip::PCMReaderCallback) { c.NestedIn<ZuvevEngine::AudioClip>(); }
VU2RID_DESCRIBE(ZuvevEngine::AudioClip::PCMSetPositionCallback) { c.NestedIn<ZuvevEngine::AudioClip>(); }
VU2RID_DESCRIBE(ZuvevEngine::AudioClip)
{
    VU2RID_PRIVATE_FIELD(m_PCMReaderCallback);
    VU2RID_PRIVATE_FIELD(m_PCMSetPositionCallback);
    VU2RID_PRIVATE_METHOD(InvokePCMReaderCallback_Internal);
    VU2RID_PRIVATE_METHOD(InvokePCMSetPositionCallback_Internal);
}
VU2RID_DESCRIBE(ZuvevEngine::AudioSource)
{
    VU2RID_METHOD(set_pitch);
    VU2RID_METHOD(set_clip);
    c.Method<static_cast<void (Self::*)(uint64_t)>(&Self::Play)>("Play");
    c.Method<static_cast<void (Self::*)()>(&Self::Play)>("Play");
    VU2RID_METHOD(Stop);
    c.Method<static_cast<void (Self::*)(ZuvevEngine::AudioClip*, float)>(&Self::PlayOneShot)>("PlayOneShot");
    c.Method<static_cast<void (Self::*)(ZuvevEngine::AudioClip*)>(&Self::PlayOneShot)>("PlayOneShot");
    VU2RID_METHOD(set_mute);
}
VU2RID_DESCRIBE(ZuvevEngine::AudioSettings::AudioConfigurationChangeHandler) { c.NestedIn<ZuvevEngine::AudioSettings>(); }
VU2RID_DESCRIBE(ZuvevEngine::AudioSettings)
{
    VU2RID_STATIC_FIELD(OnAudioConfigurationChanged);
    VU2RID_METHOD(add_OnAudioConfigurationChanged);
    VU2RID_METHOD(remove_OnAudioConfigurationChanged);
    VU2RID_PRIVATE_METHOD(InvokeOnAudioConfigurationChanged);
}

namespace ZuvevEngine
{
    using Detail::Handle;
    typedef ReadOnlyScriptingObjectOfType<::AudioSource> AudioSourceArgument;
    typedef ReadOnlyScriptingObjectOfType<::AudioClip> AudioClipArgument;

    AudioSettings::AudioConfigurationChangeHandler* AudioSettings::OnAudioConfigurationChanged;

    void AudioClip::InvokePCMReaderCallback_Internal(Vu2Rid::ArrayOf<float> data)
    {
        if (m_PCMReaderCallback != nullptr)
            m_PCMReaderCallback->Invoke(data);
    }
    void AudioClip::InvokePCMSetPositionCallback_Internal(int32_t position)
    {
        if (m_PCMSetPositionCallback != nullptr)
            m_PCMSetPositionCallback->Invoke(position);
    }

    void AudioSource::set_pitch(float value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(AudioSourceArgument, float), "ZuvevEngine.AudioSource::set_pitch(System.Single)")(Handle(this), value);
    }
    void AudioSource::set_clip(AudioClip* value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(AudioSourceArgument, AudioClipArgument), "ZuvevEngine.AudioSource::set_clip(ZuvevEngine.AudioClip)")(
            Handle(this), Handle(value));
    }
    void AudioSource::Play(uint64_t delay)
    {
        ZUVEV_INTERNAL_CALL(void (*)(AudioSourceArgument, uint64_t), "ZuvevEngine.AudioSource::Play(System.UInt64)")(Handle(this), delay);
    }
    void AudioSource::Stop() { ZUVEV_INTERNAL_CALL(void (*)(AudioSourceArgument), "ZuvevEngine.AudioSource::Stop()")(Handle(this)); }
    void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale)
    {
        ZUVEV_INTERNAL_CALL(void (*)(AudioSourceArgument, AudioClipArgument, float),
                            "ZuvevEngine.AudioSource::PlayOneShot(ZuvevEngine.AudioClip,System.Single)")(Handle(this), Handle(clip), volumeScale);
    }
    void AudioSource::set_mute(bool value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(AudioSourceArgument, bool), "ZuvevEngine.AudioSource::set_mute(System.Boolean)")(Handle(this), value);
    }

    void AudioSettings::add_OnAudioConfigurationChanged(AudioConfigurationChangeHandler* value)
    {
        OnAudioConfigurationChanged = Vu2Rid::Combine(OnAudioConfigurationChanged, value);
    }
    void AudioSettings::remove_OnAudioConfigurationChanged(AudioConfigurationChangeHandler* value)
    {
        OnAudioConfigurationChanged = Vu2Rid::Remove(OnAudioConfigurationChanged, value);
    }
    void AudioSettings::InvokeOnAudioConfigurationChanged(bool deviceWasChanged)
    {
        if (OnAudioConfigurationChanged != nullptr)
            OnAudioConfigurationChanged->Invoke(deviceWasChanged);
    }
}
