// The audio source's internal calls. A destroyed or missing source raises the
// null-reference exception; the pitch warnings are logged before the source
// is resolved, so a destroyed source warns too.
//
// Threads: main thread.

#include <cmath>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

typedef ReadOnlyScriptingObjectOfType<AudioSource> AudioSourceArgument;
typedef ReadOnlyScriptingObjectOfType<AudioClip> AudioClipArgument;

namespace
{
    void WarnAbout(const char* message, AudioSourceArgument& self)
    {
        AudioSource* source = self.GetPtr();
        DebugStringToFile(message, 0, __FILE__, __LINE__, kScriptingWarning, source != nullptr ? source->GetInstanceID() : 0);
    }
}

static void AudioSource_Set_Custom_PropPitch(AudioSourceArgument self, float pitch)
{
    if (std::isinf(pitch))
    {
        WarnAbout("Attempt to set pitch to infinite value from script ignored!", self);
        return;
    }
    if (std::isnan(pitch))
    {
        WarnAbout("Attempt to set pitch to NaN value from script ignored!", self);
        return;
    }
    self.GetReference().SetPitch(pitch);
}

static void AudioSource_Set_Custom_PropClip(AudioSourceArgument self, AudioClipArgument clip)
{
    self.GetReference().SetAudioClip(clip.GetPtr());
}

static void AudioSource_CUSTOM_Play(AudioSourceArgument self, uint64_t delay)
{
    if (delay != 0)
        WarnAbout("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!", self);
    // A delay in samples at 44100 per second, relative to the next audio update.
    self.GetReference().Play(-(double)delay / 44100.0);
}

static void AudioSource_CUSTOM_Stop(AudioSourceArgument self)
{
    self.GetReference().Stop(true);
}

static void AudioSource_CUSTOM_PlayOneShot(AudioSourceArgument self, AudioClipArgument clip, float volumeScale)
{
    AudioSource& source = self.GetReference();
    if (AudioClip* played = clip.GetPtr())
        source.PlayOneShot(*played, volumeScale);
}

static void AudioSource_Set_Custom_PropMute(AudioSourceArgument self, bool mute)
{
    self.GetReference().SetMute(mute);
}

ZUVEV_BINDING(ZuvevEngine_AudioSource_set_pitch, "ZuvevEngine.AudioSource::set_pitch", &AudioSource_Set_Custom_PropPitch)
ZUVEV_BINDING(ZuvevEngine_AudioSource_set_clip, "ZuvevEngine.AudioSource::set_clip", &AudioSource_Set_Custom_PropClip)
ZUVEV_BINDING(ZuvevEngine_AudioSource_Play, "ZuvevEngine.AudioSource::Play", &AudioSource_CUSTOM_Play)
ZUVEV_BINDING(ZuvevEngine_AudioSource_Stop, "ZuvevEngine.AudioSource::Stop", &AudioSource_CUSTOM_Stop)
ZUVEV_BINDING(ZuvevEngine_AudioSource_PlayOneShot, "ZuvevEngine.AudioSource::PlayOneShot", &AudioSource_CUSTOM_PlayOneShot)
ZUVEV_BINDING(ZuvevEngine_AudioSource_set_mute, "ZuvevEngine.AudioSource::set_mute", &AudioSource_Set_Custom_PropMute)
