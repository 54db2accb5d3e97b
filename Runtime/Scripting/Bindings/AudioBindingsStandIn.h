#pragma once
// The audio source and its internal calls until the audio source exists: an
// AudioSource on its class-table row with the plain fields the script calls
// reach, the AudioSource calls with the audio module's checks and texts, and
// the start-up lookup of the three script entry points. The clip is the
// audio module's own (Runtime/Audio/AudioClip.h).
//
// Threads: main thread.

#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class AudioSource : public Behaviour
{
public:
    AudioSource(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 82; }
    void AddToManager() override {}
    void RemoveFromManager() override {}
    // The clip, the pitch and the mute switch, under the source's own field names.
    DECLARE_OBJECT_SERIALIZE()

    // One clip played once over the source.
    struct OneShot
    {
        PPtr<AudioClip> clip;
        float volumeScale;
    };

    float m_Pitch = 1.0F;
    PPtr<AudioClip> m_Clip;
    bool m_Mute = false;
    bool m_Playing = false;
    // Play calls so far, so that a restart of a playing source shows.
    int m_PlayCount = 0;
    // Seconds from the play call until the clip starts.
    double m_PlayDelay = 0.0;
    std::vector<OneShot> m_OneShots;
};

// Gives the audio source's row its stand-in.
void RegisterAudioStandIn();

// Looks up AudioClip.InvokePCMReaderCallback_Internal,
// AudioClip.InvokePCMSetPositionCallback_Internal and
// AudioSettings.InvokeOnAudioConfigurationChanged; a missing one is logged.
// False when one is missing.
bool InitializeAudioScriptingClasses();
