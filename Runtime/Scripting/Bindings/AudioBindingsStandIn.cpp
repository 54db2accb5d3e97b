#include "Runtime/Scripting/Bindings/AudioBindingsStandIn.h"

#include <cmath>

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

typedef ReadOnlyScriptingObjectOfType<AudioSource> AudioSourceArgument;
typedef ReadOnlyScriptingObjectOfType<AudioClip> AudioClipArgument;

namespace
{
    void LogWithContext(const char* message, int mode, const Object& context)
    {
        DebugStringToFile(message, 0, __FILE__, __LINE__, mode, context.GetInstanceID());
    }
}

template<class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_Clip, "m_audioClip");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(AudioSource)

void RegisterAudioStandIn()
{
    SetClassTableStandIn(AudioSource::GetClassIDStatic(), &ProduceObject<AudioSource>, (int)sizeof(AudioSource));
}

bool InitializeAudioScriptingClasses()
{
    const char* assembly = "ZuvevEngine.dll";
    bool found = !RequireMethod(assembly, "ZuvevEngine", "AudioClip", "InvokePCMReaderCallback_Internal").IsNull();
    found = !RequireMethod(assembly, "ZuvevEngine", "AudioClip", "InvokePCMSetPositionCallback_Internal").IsNull() && found;
    return !RequireMethod(assembly, "ZuvevEngine", "AudioSettings", "InvokeOnAudioConfigurationChanged").IsNull() && found;
}

static void AudioSource_Set_Custom_PropPitch(AudioSourceArgument self, float pitch)
{
    AudioSource& source = self.GetReference();
    if (std::isinf(pitch))
        LogWithContext("Attempt to set pitch to infinite value from script ignored!", kScriptingWarning, source);
    else if (std::isnan(pitch))
        LogWithContext("Attempt to set pitch to NaN value from script ignored!", kScriptingWarning, source);
    else
        source.m_Pitch = pitch;
}
static void AudioSource_Set_Custom_PropClip(AudioSourceArgument self, AudioClipArgument clip) { self->m_Clip = clip.GetPtr(); }
static void AudioSource_CUSTOM_Play(AudioSourceArgument self, uint64_t delay)
{
    AudioSource& source = self.GetReference();
    if (delay != 0)
        LogWithContext("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!", kScriptingWarning, source);
    source.m_Playing = true;
    ++source.m_PlayCount;
    source.m_PlayDelay = (double)delay / 44100.0;
}
static void AudioSource_CUSTOM_Stop(AudioSourceArgument self) { self->m_Playing = false; }
static void AudioSource_CUSTOM_PlayOneShot(AudioSourceArgument self, AudioClipArgument clip, float volumeScale)
{
    AudioSource& source = self.GetReference();
    if (AudioClip* played = clip.GetPtr())
        source.m_OneShots.push_back(AudioSource::OneShot{played, volumeScale});
}
static void AudioSource_Set_Custom_PropMute(AudioSourceArgument self, bool mute) { self->m_Mute = mute; }

ZUVEV_BINDING(ZuvevEngine_AudioSource_set_pitch, "ZuvevEngine.AudioSource::set_pitch", &AudioSource_Set_Custom_PropPitch)
ZUVEV_BINDING(ZuvevEngine_AudioSource_set_clip, "ZuvevEngine.AudioSource::set_clip", &AudioSource_Set_Custom_PropClip)
ZUVEV_BINDING(ZuvevEngine_AudioSource_Play, "ZuvevEngine.AudioSource::Play", &AudioSource_CUSTOM_Play)
ZUVEV_BINDING(ZuvevEngine_AudioSource_Stop, "ZuvevEngine.AudioSource::Stop", &AudioSource_CUSTOM_Stop)
ZUVEV_BINDING(ZuvevEngine_AudioSource_PlayOneShot, "ZuvevEngine.AudioSource::PlayOneShot", &AudioSource_CUSTOM_PlayOneShot)
ZUVEV_BINDING(ZuvevEngine_AudioSource_set_mute, "ZuvevEngine.AudioSource::set_mute", &AudioSource_Set_Custom_PropMute)
