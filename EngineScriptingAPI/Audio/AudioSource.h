#pragma once
// ZuvevEngine.AudioSource, ZuvevEngine.AudioClip with its two delegate types
// for script-made sample data, and ZuvevEngine.AudioSettings with the
// notification that the audio output configuration changed. The source's
// members are one internal call each (the audio module checks and logs);
// the three Invoke..._Internal entry points are what the engine calls.

#include "EngineScriptingAPI/Objects/Component.h"
#include "Platform/ManagedRuntime/Vu2RidDelegate.h"

namespace ZuvevEngine
{
    class AudioClip : public Object
    {
        VU2RID_CLASS(AudioClip, Object)
    public:
        // Takes an array of samples to fill.
        class PCMReaderCallback : public Vu2Rid::DelegateOf<void(Vu2Rid::ArrayOf<float>)>
        {
            VU2RID_CLASS(PCMReaderCallback, Vu2Rid::DelegateOf<void(Vu2Rid::ArrayOf<float>)>)
        };
        // Takes the new sample position.
        class PCMSetPositionCallback : public Vu2Rid::DelegateOf<void(int32_t)>
        {
            VU2RID_CLASS(PCMSetPositionCallback, Vu2Rid::DelegateOf<void(int32_t)>)
        };

        // Null unless set; nothing in the engine assembly sets them.
        PCMReaderCallback* m_PCMReaderCallback;
        PCMSetPositionCallback* m_PCMSetPositionCallback;

        // Called by the engine on the clip concerned; nothing without a callback.
        void InvokePCMReaderCallback_Internal(Vu2Rid::ArrayOf<float> data);
        void InvokePCMSetPositionCallback_Internal(int32_t position);
    };

    class AudioSource : public Behaviour
    {
        VU2RID_CLASS(AudioSource, Behaviour)
    public:
        // The engine ignores (and logs) an infinite or NaN pitch.
        void set_pitch(float value);
        // Null allowed.
        void set_clip(AudioClip* value);
        // A delay other than 0 is a number of samples at 44100 Hz (deprecated: the engine logs).
        void Play(uint64_t delay);
        void Play() { Play(0); }
        void Stop();
        // A null clip plays nothing.
        void PlayOneShot(AudioClip* clip, float volumeScale);
        void PlayOneShot(AudioClip* clip) { PlayOneShot(clip, 1.0F); }
        void set_mute(bool value);
    };

    class AudioSettings : public System::Object
    {
        VU2RID_CLASS(AudioSettings, System::Object)
    public:
        // Takes whether the output device changed.
        class AudioConfigurationChangeHandler : public Vu2Rid::DelegateOf<void(bool)>
        {
            VU2RID_CLASS(AudioConfigurationChangeHandler, Vu2Rid::DelegateOf<void(bool)>)
        };

        // Listeners in the order combined; null without any.
        static AudioConfigurationChangeHandler* OnAudioConfigurationChanged;
        static void add_OnAudioConfigurationChanged(AudioConfigurationChangeHandler* value);
        static void remove_OnAudioConfigurationChanged(AudioConfigurationChangeHandler* value);

        // Called by the engine on the main thread when a change is pending.
        static void InvokeOnAudioConfigurationChanged(bool deviceWasChanged);
    };
}
