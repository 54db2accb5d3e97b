#pragma once
// Sound loading: the sound manager owns every loaded kit sound as a
// SoundHandle::Instance, tracks those still loading in the background, starts
// the channels asked for before their sound could play, and releases sounds
// whose last handle went away. SoundHandle is the counted weak handle clips
// and channels keep; its CreateChannel is the one road to a playing channel.
//
// Threads: main thread only, checked by every operation (a call from another
// thread ends the program); LoadFMODSound may also run on the loading thread.

#include <atomic>
#include <cstdint>
#include <string>

#include "Platform/Audio/FMOD.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/File/StreamedResource.h"
#include "Runtime/Misc/WeakPtr.h"

class SampleClip;
class SoundChannel;
class SoundChannelInstance;

// Ends the program with "Function %s may only be called from main thread!" off the main thread.
void __audio_mainthread_check_internal(const char* operation);
#define AUDIO_MAINTHREAD_CHECK() __audio_mainthread_check_internal(__PRETTY_FUNCTION__)

// The record every kit sound and channel carries back to its engine object:
// a type tag (the CRC-32 of the type's name text), the object and the text.
uint32_t SoundUserDataTagOf(const char* text);
struct SoundUserDataGeneric
{
    uint32_t tag = 0;
    void* object = nullptr;
    const char* typeName = nullptr;

    template<class T>
    static const char* GetUserDataString();
    template<class T>
    static uint32_t GetTag()
    {
        static const uint32_t tag = SoundUserDataTagOf(GetUserDataString<T>());
        return tag;
    }
    template<class T>
    void Set(T* target)
    {
        tag = GetTag<T>();
        object = target;
        typeName = GetUserDataString<T>();
    }
    // The object when the tag is T's, else null.
    template<class T>
    T* Get() const { return tag == GetTag<T>() ? static_cast<T*>(object) : nullptr; }
};

// Ends the process ("Stuck in loop at %s line %d") when a loop makes no progress for 15 s.
class SoundManagerWatchDog
{
public:
    SoundManagerWatchDog();
    void Update(const char* file, int line);

private:
    double m_Start;
};

class SoundHandle
{
public:
    class Instance;
    enum LoadState
    {
        kNone = 0,
        kLoadingSound = 1,
        kLoadingSubSound = 2,
        kLoaded = 3,
        kFailed = 4,
    };
    enum Flags
    {
        kShareable = 1 << 0, // later requests for the same resource may share it
        kExclusive = 1 << 1, // one channel at a time: a second play opens a sibling
    };

    SoundHandle() = default;
    explicit SoundHandle(Instance* instance);
    SoundHandle(const SoundHandle& other) = default;
    // Both let go of their instance the same way: it may be disposed when nothing else holds it.
    SoundHandle& operator=(const SoundHandle& other);
    ~SoundHandle() { Release(); }

    // Becomes empty (the instance may be disposed when nothing else holds it).
    void Release();
    // Null when empty or dead (the instance was disposed).
    Instance* GetInstance() const { return m_Weak.Get(); }
    Instance* operator->() const { return GetInstance(); }
    bool IsValid() const { return GetInstance() != nullptr; }
    // Empty for an empty, dead or failed handle.
    SoundChannel CreateChannel(bool paused);
    // 0 for a dead handle.
    int GetLoadState() const;

private:
    WeakPtr<Instance> m_Weak;
};

class SoundHandle::Instance
{
public:
    Instance();
    ~Instance();

    void UpdateLoadState();
    SoundChannel CreateChannel(SoundHandle& handle, bool paused);
    // Stops its channels, cuts its handles, leaves its sibling ring; released at the next update.
    void Dispose();
    // Disposes a loaded or failed instance that only its own reference holds.
    void ReleaseIfNotReferenced();

    int GetLoadState() const { return m_LoadState; }
    FMOD::Sound* GetSound() const { return m_Sound; }
    FMOD_MODE GetMode() const { return m_Mode; }
    SampleClip* GetClip() const { return m_Clip; }
    bool IsDisposed() const { return m_Disposed; }
    int GetChannelCount() const { return (int)m_Channels.size_slow(); }
    int GetPendingChannelCount() const { return (int)m_PendingChannels.size_slow(); }
    const StreamedResource& GetResource() const { return m_Resource; }
    // The instances opened for the same exclusive resource, this one included.
    int GetSiblingCount() const;

private:
    friend class SoundManager;
    friend class SoundHandle;
    friend class SoundChannelInstance;
    friend FMOD_RESULT LoadFMODSound(Instance**, const char*, FMOD_MODE, SampleClip*, unsigned int, unsigned int, FMOD_CREATESOUNDEXINFO*);

    void CutWeakReference();
    void LeaveSiblingRing();
    void JoinSiblingRingAfter(Instance& other);

    ListNode<Instance> m_Node{ this };
    SoundUserDataGeneric m_UserData;
    int m_SubSoundIndex = -1;
    List<ListNode<SoundChannelInstance>> m_Channels;
    FMOD::Sound* m_FSB = nullptr;
    FMOD::Sound* m_Sound = nullptr;
    int m_LoadState = kNone;
    FMOD_MODE m_Mode = 0;
    SampleClip* m_Clip = nullptr;
    uint32_t m_Flags = 0;
    StreamedResource m_Resource;
    List<ListNode<SoundChannelInstance>> m_PendingChannels;
    Instance* m_PreviousSibling = this;
    Instance* m_NextSibling = this;
    bool m_Disposed = false;
    WeakPtrSharedDataOf<Instance>* m_Shared = nullptr; // its own reference; cleared when disposed
};

// Creates one instance (FMOD_ERR_INVALID_PARAM for a null out-pointer). Without
// a creation info the FSB hint is given first and dropped once on FMOD_ERR_FORMAT.
FMOD_RESULT LoadFMODSound(SoundHandle::Instance** instance, const char* nameOrData, FMOD_MODE mode, SampleClip* clip, unsigned int length,
                          unsigned int fileOffset, FMOD_CREATESOUNDEXINFO* info);
FMOD::Sound* GetFMODSubSound(FMOD::Sound* sound, int index);

class SoundManager
{
public:
    SoundManager();
    // Waits (under the watchdog) for loads to end and disposed sounds to go.
    ~SoundManager();

    SoundHandle GetHandle(const StreamedResource& resource, int subSoundIndex, FMOD_MODE mode, uint32_t flags, SampleClip* clip, bool forceNew);
    SoundHandle GetHandleFromFMODSound(SoundHandle::Instance* instance, uint32_t flags, SampleClip* clip);
    SoundHandle IntegrateFMODSound(SoundHandle::Instance* instance, const StreamedResource& resource, uint32_t flags, int subSoundIndex, int loadState);
    FMOD_RESULT CreateSoundInternal(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* info, SoundHandle& handle, uint32_t flags,
                                    SampleClip* clip);

    // Once per frame: the channels' retries, the loads that finished (their
    // pending channels started), the pending channels of loaded sounds
    // retried, then the disposed sounds released.
    void Update();
    void UpdateChannels();
    void DisposeSound(SoundHandle::Instance* instance);
    void FlushDisposedSounds();
    // Disposes every instance of the instance's sibling ring.
    void DynamicUnload(SoundHandle::Instance* instance);
    // Compression format 7 holds 2112 samples before the audio: the loop skips them.
    static void SetLoopPointsForClip(const SampleClip* clip, FMOD::Sound* sound);
    // The clips loaded on request (LoadAudioData) join this list.
    void RegisterModifiedClip(SampleClip& clip);
    // Disposes the clip's sound with its siblings and unlinks the clip.
    void UnloadDynamicClip(SampleClip& clip);
    int GetModifiedClipCount() const { return (int)m_ModifiedClips.size_slow(); }

    int GetLoadingCount() const { return (int)m_Loading.size_slow(); }
    int GetLoadedCount() const { return (int)m_Loaded.size_slow(); }
    int GetDisposedCount() const { return (int)m_Disposed.size_slow(); }
    int GetChannelCount() const { return (int)m_AllChannels.size_slow(); }

private:
    friend class SoundChannelInstance;
    friend class SoundHandle::Instance;
    // Plays the instance's pending channels; false when one stays pending.
    bool StartPendingChannels(SoundHandle::Instance& instance);

    List<ListNode<SoundChannelInstance>> m_AllChannels;
    List<ListNode<SoundHandle::Instance>> m_Loading;
    List<ListNode<SoundHandle::Instance>> m_Loaded;
    List<ListNode<SoundHandle::Instance>> m_Disposed;
    List<ListNode<SampleClip>> m_ModifiedClips;
};

// The audio manager's sound manager (main thread); null without a kit.
SoundManager* GetSoundManagerPtr();
