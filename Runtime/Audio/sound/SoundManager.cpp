#include "Runtime/Audio/sound/SoundManager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Word.h"

template<>
const char* SoundUserDataGeneric::GetUserDataString<SoundHandle::Instance>()
{
    return "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundHandle::Instance]";
}

namespace
{
    const char* const kSourceFile = "Runtime/Audio/sound/SoundManager";

    void SoundManagerLogKitCall(FMOD_RESULT result, const char* call, int line)
    {
        if (result != FMOD_OK)
            ErrorString(Format("%s(%d) : Error executing %s (%s)", kSourceFile, line, call, FMOD_ErrorString(result)).c_str());
    }
#define SOUND_CHECK(call) SoundManagerLogKitCall((call), #call, __LINE__)

    FMOD::System* Kit()
    {
        AudioManager* manager = GetAudioManagerPtr();
        return manager != nullptr ? manager->GetFMODSystem() : nullptr;
    }

    // The play failures every path reports alike; the clip is the context.
    void ReportPlayFailure(FMOD_RESULT result)
    {
        if (result == FMOD_ERR_CHANNEL_ALLOC)
            WarningString("Ran out of virtual channels. Sound will not be played.");
        else if (result == FMOD_ERR_NOTREADY)
            WarningString(Format("Streaming system overload -- deferring playback. FMOD Error: %s", FMOD_ErrorString(result)).c_str());
        else
            ErrorString(Format("Sound could not be played. FMOD Error: %s", FMOD_ErrorString(result)).c_str());
    }
}

uint32_t SoundUserDataTagOf(const char* text)
{
    return CRCDone(CRCFeed(CRCBegin(), text, strlen(text)));
}

void __audio_mainthread_check_internal(const char* operation)
{
    if (Thread::CurrentThreadIsMainThread())
        return;
    const std::string message = Format("Function %s may only be called from main thread!", operation);
    ErrorString(message.c_str());
    fprintf(stderr, "%s\n", message.c_str());
    abort();
}

SoundManagerWatchDog::SoundManagerWatchDog() : m_Start(GetTimeSinceStartup())
{
}

void SoundManagerWatchDog::Update(const char* file, int line)
{
    if (GetTimeSinceStartup() - m_Start <= 15.0)
        return;
    const std::string message = Format("Stuck in loop at %s line %d", file, line);
    printf_console("%s\n", message.c_str());
    fprintf(stderr, "%s\n", message.c_str());
    ErrorString(message.c_str());
    exit(1);
}
#define WATCHDOG_UPDATE(dog) (dog).Update(kSourceFile, __LINE__)

// ---- SoundHandle ----

SoundHandle::SoundHandle(Instance* instance) : m_Weak(instance != nullptr ? instance->m_Shared : nullptr)
{
}

SoundHandle& SoundHandle::operator=(const SoundHandle& other)
{
    Instance* previous = GetInstance();
    m_Weak = other.m_Weak;
    if (previous != nullptr)
        previous->ReleaseIfNotReferenced();
    return *this;
}

void SoundHandle::Release()
{
    Instance* previous = GetInstance();
    m_Weak = WeakPtr<Instance>();
    if (previous != nullptr)
        previous->ReleaseIfNotReferenced();
}

int SoundHandle::GetLoadState() const
{
    Instance* instance = GetInstance();
    return instance != nullptr ? instance->m_LoadState : kNone;
}

SoundChannel SoundHandle::CreateChannel(bool paused)
{
    AUDIO_MAINTHREAD_CHECK();
    Instance* instance = GetInstance();
    if (instance == nullptr || instance->m_LoadState == kFailed)
        return SoundChannel();
    return instance->CreateChannel(*this, paused);
}

// ---- Instance ----

SoundHandle::Instance::Instance()
{
    m_UserData.Set(this);
    m_Shared = ZUVEV_NEW(WeakPtrSharedDataOf<Instance>, kMemAudio)(this, kMemAudio);
}

SoundHandle::Instance::~Instance()
{
    SoundManagerWatchDog dog;
    while (!m_Channels.empty())
    {
        WATCHDOG_UPDATE(dog);
        SoundChannelInstance* channel = m_Channels.front().GetData();
        if (channel->m_StoppedWhilePending)
        {
            ZUVEV_DELETE(channel, kMemAudio);
            continue;
        }
        channel->Stop();
        // The kit's end callback destroys it; it plays this sound no more.
        channel->m_ChannelNode.RemoveFromList();
        channel->m_PendingNode.RemoveFromList();
    }
    CutWeakReference();
    LeaveSiblingRing();
    if (m_FSB != nullptr)
        SOUND_CHECK(m_FSB->release());
    else if (m_Sound != nullptr)
        SOUND_CHECK(m_Sound->release());
    m_Node.RemoveFromList();
}

void SoundHandle::Instance::CutWeakReference()
{
    if (m_Shared == nullptr)
        return;
    m_Shared->Clear();
    m_Shared->Release();
    m_Shared = nullptr;
}

void SoundHandle::Instance::LeaveSiblingRing()
{
    m_PreviousSibling->m_NextSibling = m_NextSibling;
    m_NextSibling->m_PreviousSibling = m_PreviousSibling;
    m_PreviousSibling = m_NextSibling = this;
}

void SoundHandle::Instance::JoinSiblingRingAfter(Instance& other)
{
    LeaveSiblingRing();
    m_PreviousSibling = &other;
    m_NextSibling = other.m_NextSibling;
    other.m_NextSibling->m_PreviousSibling = this;
    other.m_NextSibling = this;
}

int SoundHandle::Instance::GetSiblingCount() const
{
    int count = 1;
    for (const Instance* i = m_NextSibling; i != this; i = i->m_NextSibling)
        ++count;
    return count;
}

void SoundHandle::Instance::UpdateLoadState()
{
    FMOD_OPENSTATE state = FMOD_OPENSTATE_LOADING;
    if (m_LoadState == kLoadingSound)
    {
        if (m_FSB == nullptr || m_FSB->getOpenState(&state, nullptr, nullptr, nullptr) != FMOD_OK)
        {
            if (state != FMOD_OPENSTATE_ERROR)
                return;
        }
        if (state == FMOD_OPENSTATE_READY)
        {
            m_Sound = GetFMODSubSound(m_FSB, m_SubSoundIndex);
            if (m_Sound != nullptr)
                m_LoadState = kLoadingSubSound;
            else
            {
                m_Sound = m_FSB;
                m_FSB = nullptr;
                m_LoadState = kLoaded;
            }
        }
        else if (state == FMOD_OPENSTATE_ERROR)
            m_LoadState = kFailed;
    }
    else if (m_LoadState == kLoadingSubSound)
    {
        if (m_Sound == nullptr || m_Sound->getOpenState(&state, nullptr, nullptr, nullptr) != FMOD_OK)
            return;
        if (state == FMOD_OPENSTATE_READY)
        {
            SOUND_CHECK(m_Sound->setUserData(&m_UserData));
            m_LoadState = kLoaded;
        }
        else if (state == FMOD_OPENSTATE_ERROR)
            m_LoadState = kFailed;
    }
}

SoundChannel SoundHandle::Instance::CreateChannel(SoundHandle& handle, bool paused)
{
    AUDIO_MAINTHREAD_CHECK();
    if (m_LoadState == kFailed)
        return SoundChannel();
    if (m_Disposed)
    {
        ErrorString("Error: Trying to play disposed sound!\n");
        return SoundChannel();
    }
    SoundManager* manager = GetSoundManagerPtr();
    if (manager == nullptr)
        return SoundChannel();
    if ((m_Flags & kExclusive) != 0 && !m_Channels.empty())
    {
        SoundHandle sibling = manager->GetHandle(m_Resource, m_SubSoundIndex, m_Mode, m_Flags, m_Clip, true);
        Instance* other = sibling.GetInstance();
        if (other == nullptr)
            return SoundChannel();
        other->JoinSiblingRingAfter(*this);
        if (other->m_LoadState == kFailed)
        {
            other->Dispose();
            return SoundChannel();
        }
        handle = sibling;
        if (other->m_LoadState == kLoaded)
            return other->CreateChannel(handle, paused);
        SoundChannel channel = SoundChannel::Create(handle, paused);
        other->m_PendingChannels.push_back(channel->m_PendingNode);
        other->m_Channels.push_back(channel->m_ChannelNode);
        return channel;
    }
    SoundChannel channel = SoundChannel::Create(handle, paused);
    if (m_LoadState != kLoaded)
    {
        m_PendingChannels.push_back(channel->m_PendingNode);
        m_Channels.push_back(channel->m_ChannelNode);
        return channel;
    }
    FMOD::Channel* kitChannel = nullptr;
    FMOD::System* system = Kit();
    const FMOD_RESULT result = system != nullptr ? system->playSound(FMOD_CHANNEL_FREE, m_Sound, true, &kitChannel) : FMOD_ERR_UNINITIALIZED;
    if (result == FMOD_OK)
    {
        channel->SetFMODChannel(kitChannel);
        m_Channels.push_back(channel->m_ChannelNode);
        return channel;
    }
    ReportPlayFailure(result);
    if (result == FMOD_ERR_NOTREADY)
    {
        m_PendingChannels.push_back(channel->m_PendingNode);
        m_Channels.push_back(channel->m_ChannelNode);
        return channel;
    }
    SoundChannelInstance* dropped = channel.GetInstance();
    channel.Release();
    ZUVEV_DELETE(dropped, kMemAudio);
    return SoundChannel();
}

void SoundHandle::Instance::Dispose()
{
    AUDIO_MAINTHREAD_CHECK();
    SoundManagerWatchDog dog;
    for (List<ListNode<SoundChannelInstance>>::iterator it = m_Channels.begin(); it != m_Channels.end();)
    {
        WATCHDOG_UPDATE(dog);
        SoundChannelInstance* channel = it->GetData();
        ++it;
        channel->Stop();
    }
    CutWeakReference();
    LeaveSiblingRing();
    if (SoundManager* manager = GetSoundManagerPtr())
        manager->DisposeSound(this);
}

void SoundHandle::Instance::ReleaseIfNotReferenced()
{
    if (m_Shared == nullptr || m_Shared->GetRefCount() != 1)
        return;
    if (m_LoadState != kLoaded && m_LoadState != kFailed)
        return; // rechecked when the load ends
    if (SoundManager* manager = GetSoundManagerPtr())
        manager->DisposeSound(this);
}

// ---- Loading ----

FMOD_RESULT LoadFMODSound(SoundHandle::Instance** out, const char* nameOrData, FMOD_MODE mode, SampleClip* clip, unsigned int length,
                          unsigned int fileOffset, FMOD_CREATESOUNDEXINFO* info)
{
    if (out == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *out = nullptr;
    FMOD::System* system = Kit();
    if (system == nullptr)
        return FMOD_ERR_UNINITIALIZED;
    FMOD_CREATESOUNDEXINFO defaults;
    const bool ownInfo = info == nullptr;
    if (ownInfo)
    {
        memset(&defaults, 0, sizeof defaults);
        defaults.cbsize = sizeof defaults;
        defaults.length = length;
        defaults.fileoffset = fileOffset;
        if ((mode & FMOD_NONBLOCKING) == 0)
            defaults.suggestedsoundtype = FMOD_SOUND_TYPE_FSB;
        info = &defaults;
    }
    SoundHandle::Instance* instance = ZUVEV_NEW(SoundHandle::Instance, kMemAudio)();
    instance->m_LoadState = (mode & FMOD_NONBLOCKING) != 0 ? SoundHandle::kLoadingSound : SoundHandle::kLoadingSubSound;
    instance->m_Mode = mode;
    instance->m_Clip = clip;
    info->userdata = &instance->m_UserData;
    FMOD::Sound* sound = nullptr;
    FMOD_RESULT result = system->createSound(nameOrData, mode, info, &sound);
    if (result == FMOD_ERR_FORMAT && ownInfo)
    {
        defaults.suggestedsoundtype = FMOD_SOUND_TYPE_UNKNOWN;
        result = system->createSound(nameOrData, mode, info, &sound);
    }
    if (result != FMOD_OK)
    {
        const bool named = (mode & (FMOD_OPENMEMORY | FMOD_OPENMEMORY_POINT | FMOD_OPENUSER)) == 0 && nameOrData != nullptr;
        ErrorString(Format("Error: Cannot create FMOD::Sound instance for resource %s, (%s)", named ? nameOrData : "(memory)", FMOD_ErrorString(result)).c_str());
        ZUVEV_DELETE(instance, kMemAudio);
        return result;
    }
    instance->m_FSB = sound;
    instance->m_Sound = nullptr;
    *out = instance;
    return FMOD_OK;
}

FMOD::Sound* GetFMODSubSound(FMOD::Sound* sound, int index)
{
    if (sound == nullptr)
        return nullptr;
    int numSubSounds = 0;
    SOUND_CHECK(sound->getNumSubSounds (&numSubSounds));
    if (numSubSounds == 0 || index < 0)
        return nullptr;
    FMOD::Sound* subSound = nullptr;
    return sound->getSubSound(index, &subSound) == FMOD_OK ? subSound : nullptr;
}

// ---- SoundManager ----

SoundManager::SoundManager() = default;

SoundManager::~SoundManager()
{
    SoundManagerWatchDog dog;
    while (!m_Loading.empty())
    {
        WATCHDOG_UPDATE(dog);
        Update();
        if (FMOD::System* system = Kit())
            system->update();
        if (!m_Loading.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    while (!m_Loaded.empty())
    {
        WATCHDOG_UPDATE(dog);
        SoundHandle::Instance* instance = m_Loaded.front().GetData();
        instance->Dispose();
        // Also when this manager is no longer the audio manager's (it is being replaced).
        DisposeSound(instance);
    }
    FlushDisposedSounds();
    while (!m_AllChannels.empty())
        m_AllChannels.front().RemoveFromList();
    while (!m_ModifiedClips.empty())
        m_ModifiedClips.front().RemoveFromList();
}

SoundHandle SoundManager::GetHandle(const StreamedResource& resource, int subSoundIndex, FMOD_MODE mode, uint32_t flags, SampleClip* clip, bool forceNew)
{
    AUDIO_MAINTHREAD_CHECK();
    if (!forceNew)
    {
        SoundManagerWatchDog dog;
        for (List<ListNode<SoundHandle::Instance>>::iterator it = m_Loaded.begin(); it != m_Loaded.end(); ++it)
        {
            WATCHDOG_UPDATE(dog);
            SoundHandle::Instance* instance = it->GetData();
            if ((instance->m_Flags & SoundHandle::kShareable) != 0 && instance->m_Resource == resource && instance->m_SubSoundIndex == subSoundIndex &&
                instance->m_Mode == mode)
                return SoundHandle(instance);
        }
    }
    SoundHandle::Instance* instance = nullptr;
    if (LoadFMODSound(&instance, resource.m_Source.c_str(), mode, clip, (unsigned)resource.m_Size, (unsigned)resource.m_Offset, nullptr) != FMOD_OK)
        return SoundHandle();
    int state = SoundHandle::kLoadingSound;
    if ((mode & FMOD_NONBLOCKING) == 0)
    {
        instance->m_Sound = GetFMODSubSound(instance->m_FSB, subSoundIndex);
        if (instance->m_Sound == nullptr)
        {
            instance->m_Sound = instance->m_FSB;
            instance->m_FSB = nullptr;
        }
        state = SoundHandle::kLoaded;
    }
    return IntegrateFMODSound(instance, resource, flags, subSoundIndex, state);
}

SoundHandle SoundManager::IntegrateFMODSound(SoundHandle::Instance* instance, const StreamedResource& resource, uint32_t flags, int subSoundIndex, int loadState)
{
    AUDIO_MAINTHREAD_CHECK();
    instance->m_Flags = flags;
    instance->m_SubSoundIndex = subSoundIndex;
    instance->m_LoadState = loadState;
    instance->m_Resource = resource;
    if (loadState == SoundHandle::kLoaded)
        m_Loaded.push_back(instance->m_Node);
    else
        m_Loading.push_back(instance->m_Node);
    if (FMOD::Sound* sound = instance->m_FSB != nullptr ? instance->m_FSB : instance->m_Sound)
        SetLoopPointsForClip(instance->m_Clip, sound);
    return SoundHandle(instance);
}

SoundHandle SoundManager::GetHandleFromFMODSound(SoundHandle::Instance* instance, uint32_t flags, SampleClip* clip)
{
    AUDIO_MAINTHREAD_CHECK();
    if (instance == nullptr)
        return SoundHandle();
    FMOD::Sound* sound = instance->m_FSB != nullptr ? instance->m_FSB : instance->m_Sound;
    if (sound == nullptr)
        return SoundHandle();
    for (List<ListNode<SoundHandle::Instance>>::iterator it = m_Loaded.begin(); it != m_Loaded.end(); ++it)
        if (it->GetData()->m_Sound == sound && it->GetData()->m_LoadState == SoundHandle::kLoaded)
            return SoundHandle(it->GetData());
    instance->m_FSB = nullptr;
    instance->m_Sound = sound;
    instance->m_Clip = clip;
    return IntegrateFMODSound(instance, StreamedResource(), flags, -1, SoundHandle::kLoaded);
}

FMOD_RESULT SoundManager::CreateSoundInternal(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* info, SoundHandle& handle, uint32_t flags,
                                              SampleClip* clip)
{
    AUDIO_MAINTHREAD_CHECK();
    SoundHandle::Instance* instance = nullptr;
    const FMOD_RESULT result = LoadFMODSound(&instance, nameOrData, mode, clip, 0, 0, info);
    if (result != FMOD_OK)
    {
        handle = SoundHandle();
        return result;
    }
    instance->m_Sound = instance->m_FSB;
    instance->m_FSB = nullptr;
    handle = IntegrateFMODSound(instance, StreamedResource(), flags, -1, SoundHandle::kLoaded);
    return FMOD_OK;
}

bool SoundManager::StartPendingChannels(SoundHandle::Instance& instance)
{
    bool playing = false;
    FMOD::System* system = Kit();
    for (List<ListNode<SoundChannelInstance>>::iterator it = instance.m_PendingChannels.begin(); it != instance.m_PendingChannels.end();)
    {
        SoundChannelInstance* channel = it->GetData();
        ++it;
        if (channel->m_StoppedWhilePending)
        {
            channel->m_PendingNode.RemoveFromList();
            continue;
        }
        playing = true;
        FMOD::Channel* kitChannel = nullptr;
        const FMOD_RESULT result = system != nullptr ? system->playSound(FMOD_CHANNEL_FREE, instance.m_Sound, true, &kitChannel) : FMOD_ERR_UNINITIALIZED;
        if (result != FMOD_OK)
        {
            ReportPlayFailure(result);
            continue;
        }
        channel->m_PendingNode.RemoveFromList();
        channel->SetFMODChannel(kitChannel);
    }
    return playing;
}

void SoundManager::UpdateChannels()
{
    for (List<ListNode<SoundChannelInstance>>::iterator it = m_AllChannels.begin(); it != m_AllChannels.end();)
    {
        SoundChannelInstance* channel = it->GetData();
        ++it;
        channel->Update();
    }
}

void SoundManager::Update()
{
    AUDIO_MAINTHREAD_CHECK();
    UpdateChannels();
    SoundManagerWatchDog dog;
    for (List<ListNode<SoundHandle::Instance>>::iterator it = m_Loading.begin(); it != m_Loading.end();)
    {
        WATCHDOG_UPDATE(dog);
        SoundHandle::Instance* instance = it->GetData();
        ++it;
        instance->UpdateLoadState();
        if (instance->m_LoadState == SoundHandle::kLoaded)
        {
            const bool hadPending = !instance->m_PendingChannels.empty();
            if (hadPending && !StartPendingChannels(*instance))
            {
                instance->Dispose(); // every pending channel had been stopped
                continue;
            }
            m_Loaded.push_back(instance->m_Node);
            // Nothing may hold it any more: its last handle may have gone while it loaded.
            instance->ReleaseIfNotReferenced();
        }
        else if (instance->m_LoadState == SoundHandle::kFailed)
            instance->Dispose();
    }
    // Pending channels of loaded sounds (deferred or refused before) try again.
    for (List<ListNode<SoundHandle::Instance>>::iterator it = m_Loaded.begin(); it != m_Loaded.end();)
    {
        SoundHandle::Instance* instance = it->GetData();
        ++it;
        if (!instance->m_PendingChannels.empty())
            StartPendingChannels(*instance);
    }
    // Disposed sounds go once their open state is final; one disposed while
    // loading waits here for its load to end.
    for (List<ListNode<SoundHandle::Instance>>::iterator it = m_Disposed.begin(); it != m_Disposed.end();)
    {
        SoundHandle::Instance* instance = it->GetData();
        ++it;
        instance->UpdateLoadState();
        if (instance->m_LoadState == SoundHandle::kLoaded || instance->m_LoadState == SoundHandle::kFailed)
            ZUVEV_DELETE(instance, kMemAudio);
    }
}

void SoundManager::DisposeSound(SoundHandle::Instance* instance)
{
    if (instance == nullptr || instance->m_Disposed)
        return;
    instance->m_Disposed = true;
    m_Disposed.push_back(instance->m_Node);
}

void SoundManager::FlushDisposedSounds()
{
    SoundManagerWatchDog dog;
    while (!m_Disposed.empty())
    {
        WATCHDOG_UPDATE(dog);
        Update();
        if (FMOD::System* system = Kit())
            system->update();
        if (!m_Disposed.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void SoundManager::DynamicUnload(SoundHandle::Instance* instance)
{
    AUDIO_MAINTHREAD_CHECK();
    if (instance == nullptr)
        return;
    SoundManagerWatchDog dog;
    // Each Dispose takes the instance out of the ring, so the next is read first.
    while (instance->m_NextSibling != instance)
    {
        WATCHDOG_UPDATE(dog);
        instance->m_NextSibling->Dispose();
    }
    instance->Dispose();
}

SoundManager* GetSoundManagerPtr()
{
    AUDIO_MAINTHREAD_CHECK();
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetSoundManager() : nullptr;
}

void SoundManager::SetLoopPointsForClip(const SampleClip* clip, FMOD::Sound* sound)
{
    if (clip == nullptr || sound == nullptr || clip->GetCompressionFormat() != 7)
        return;
    const unsigned int end = (unsigned int)(clip->m_Length * (float)clip->m_Frequency + 2112.0F);
    SOUND_CHECK(sound->setLoopPoints (2112, FMOD_TIMEUNIT_PCM, end, FMOD_TIMEUNIT_PCM));
}

void SoundManager::RegisterModifiedClip(SampleClip& clip)
{
    AUDIO_MAINTHREAD_CHECK();
    if (!clip.m_ModifiedNode.IsInList())
        m_ModifiedClips.push_back(clip.m_ModifiedNode);
}

void SoundManager::UnloadDynamicClip(SampleClip& clip)
{
    AUDIO_MAINTHREAD_CHECK();
    if (SoundHandle::Instance* instance = clip.m_Sound.GetInstance())
        DynamicUnload(instance);
    clip.m_ModifiedNode.RemoveFromList();
}
