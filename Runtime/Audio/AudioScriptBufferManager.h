#pragma once
// The script-side sample arrays the audio callbacks hand to scripts: the
// PCM read array of script-fed clips (4096 floats) and the filter array of
// script filters (the kit's DSP buffer length times the larger of the output
// and the maximum input channel counts), each a float array held by a GC
// handle. A request of another length gets a new array that starts with a
// copy of as many of the cached values as both hold.
//
// Threads: any; callers hold the lock of the array they use around it.

#include "Runtime/Scripting/Backend/ScriptingTypes.h"
#include "Runtime/Threads/Mutex.h"

class AudioScriptBufferManager
{
public:
    AudioScriptBufferManager();
    ~AudioScriptBufferManager();
    AudioScriptBufferManager(const AudioScriptBufferManager&) = delete;
    AudioScriptBufferManager& operator=(const AudioScriptBufferManager&) = delete;

    // Makes both arrays (nothing with audio disabled or no scripting runtime).
    void Init();
    void DidReloadDomain() { Init(); }
    void GetPCMReadArray(unsigned int length, ScriptingArrayPtr& array);
    void GetDSPFilterArray(unsigned int length, ScriptingArrayPtr& array);

    Mutex& GetPCMReadLock() { return m_PCMReadLock; }
    Mutex& GetDSPFilterLock() { return m_DSPFilterLock; }

private:
    struct CachedArray
    {
        ScriptingArrayPtr array = nullptr;
        ScriptingGCHandle handle = 0;
        unsigned int length = 0;
    };
    static void Get(const CachedArray& cached, unsigned int length, ScriptingArrayPtr& array);
    static void Make(CachedArray& cached, unsigned int length);

    CachedArray m_PCMRead;
    CachedArray m_DSPFilter;
    Mutex m_DSPFilterLock;
    Mutex m_PCMReadLock;
};
