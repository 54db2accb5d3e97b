#pragma once
// The base of the audio components (the listener and the source): a
// behaviour the audio manager takes into its lists while it is enabled on an
// active game object. Abstract (class 180): each subclass says what adding
// to and removing from the manager means.
//
// Threads: main thread.

#include <vector>

#include "Platform/Audio/FMOD.h"
#include "Runtime/Misc/Behaviour.h"

class AudioBehaviour : public Behaviour
{
public:
    AudioBehaviour(MemLabelIdentifier label, ObjectCreationMode mode);
    ~AudioBehaviour() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 180; }
    static void RegisterClass();

protected:
    bool IsActiveAndEnabled() const { return IsActive() && GetEnabled(); }
};

class AudioCustomFilter;

// The kit DSP a component adds to its game object's filter chain: a built-in
// filter's (AudioFilter, class 181 and derived; made on first need), or the
// DSP of a script component's OnAudioFilterRead filter (made on demand when
// create is set; none when the script has no such method or the audio module
// is not up); null for any other component. customFilter, when given,
// receives the script filter behind the DSP (null for a built-in filter).
FMOD::DSP* GetFilterDSP(Zuvev::Component& component, bool create, AudioCustomFilter** customFilter = nullptr);

// "%s(%d) : Error executing %s (%s)" for a failed kit call whose failure is
// only reported; the result is handed back.
FMOD_RESULT LogAudioKitCall(FMOD_RESULT result, const char* file, int line, const char* call);

void RegisterClass_AudioBehaviour();
