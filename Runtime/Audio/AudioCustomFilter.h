#pragma once
// A script filter: the kit DSP behind a script component's OnAudioFilterRead.
// Its read callback runs on the kit's render: it attaches the thread to the
// scripting domain the DSP was made in, hands the block (interleaved, input
// channels wide) to the script in the shared filter array of the audio
// script buffer manager, under that array's lock, and takes the array back
// as its output. A disabled behaviour, a behaviour whose script object is
// gone, or a script that throws passes the input through. The behaviour owns
// its filter and deletes it (through the audio module) before it is freed;
// releasing the DSP waits for a running callback.
//
// Threads: main thread, but readCallback (the render).

#include <atomic>

#include "Platform/Audio/FMOD.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class MonoBehaviour;
class AudioSource;
class AudioListener;

class AudioCustomFilter
{
public:
    explicit AudioCustomFilter(MonoBehaviour* behaviour);
    virtual ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    // Makes the DSP (bypassed) unless audio is disabled or it exists.
    void Init();
    FMOD::DSP* GetOrCreateDSP();
    FMOD::DSP* GetDSP() const { return m_DSP; }
    // Releases the DSP (ending a channel that plays it).
    void Cleanup();

    static FMOD_RESULT readCallback(FMOD_DSP_STATE* state, float* in, float* out, unsigned int length, int inChannels, int outChannels);

    bool IsInCallback() const { return m_InCallback.load(std::memory_order_relaxed); }

    // The bypass state kept while the kit is shut down and rebuilt.
    bool m_SavedBypassState = false;
    // Who has the DSP: the source that plays it as its sound, the listener
    // whose chain holds it.
    AudioSource* m_PlayingSource = nullptr;
    AudioListener* m_PlayingListener = nullptr;

private:
    ScriptingDomainPtr m_Domain = nullptr;
    FMOD::DSP* m_DSP = nullptr;
    MonoBehaviour* m_Behaviour = nullptr;
    std::atomic<bool> m_InCallback{ false };
};
