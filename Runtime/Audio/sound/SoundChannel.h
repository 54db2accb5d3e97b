#pragma once
// One playback of one sound. It exists from the moment a source asks a
// SoundHandle for a channel, often before the kit can give it one (the sound
// still loads, or streaming is overloaded): every parameter set meanwhile is
// buffered and marked, and reaches the kit channel the moment one is
// attached, in a fixed order, before the channel is unpaused. When the kit
// reports the end the instance destroys itself; SoundChannel, the weak
// handle holders keep, is then empty.
//
// Threads: main thread only, checked by every operation.

#include <atomic>
#include <cstdint>

#include "Platform/Audio/FMOD.h"
#include "Runtime/Audio/sound/SoundManager.h"

class AudioSource;

// The values set while no kit channel exists, each with its mark.
struct ParameterBuffer
{
    enum Mark : uint32_t
    {
        kMute = 1 << 0,
        kLoop = 1 << 1,
        kPositionPCM = 1 << 2,
        kPositionMS = 1 << 3,
        kGroup = 1 << 4,
        kPriority = 1 << 5,
        kReverb = 1 << 6,
        kDelayStart = 1 << 7,
        kDelayEnd = 1 << 8,
        kDelayPause = 1 << 9,
        kPan = 1 << 10,
        kPosition3D = 1 << 11,
        kVelocity3D = 1 << 12,
        kDopplerLevel = 1 << 13,
        kMinDistance = 1 << 14,
        kMaxDistance = 1 << 15,
        kPanLevel = 1 << 16,
        kSpread = 1 << 17,
    };

    FMOD_VECTOR pos{};
    FMOD_VECTOR vel{};
    float dopplerlevel = 0;
    float minDist = 0;
    float maxDist = 0;
    float panlevel = 0;
    float spread = 0;
    FMOD::ChannelGroup* group = nullptr;
    uint32_t delayhi[FMOD_DELAYTYPE_MAX] = {};
    uint32_t delaylo[FMOD_DELAYTYPE_MAX] = {};
    float pan = 0;
    uint32_t position_pcm = 0;
    uint32_t position_ms = 0;
    int priority = 0;
    FMOD_REVERB_CHANNELPROPERTIES reverbproperties{};
    bool mute = false;
    bool loop = false;
    uint32_t marks = 0;
    bool changed = false; // something is marked

    void SetMark(uint32_t mark)
    {
        marks |= mark;
        changed = true;
    }
    // The marked values to the channel in the fixed order, the marks cleared.
    void Apply(FMOD::Channel* channel);
};

class SoundChannelInstance
{
public:
    SoundChannelInstance(const SoundHandle& sound, bool paused);
    virtual ~SoundChannelInstance();

    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT SetLoop(bool loop);
    FMOD_RESULT setPan(float pan);
    FMOD_RESULT setPriority(int priority);
    FMOD_RESULT setChannelGroup(FMOD::ChannelGroup* group);
    FMOD_RESULT set3DDopplerLevel(float level);
    FMOD_RESULT set3DMinMaxDistance(float minDist, float maxDist);
    FMOD_RESULT set3DPanLevel(float level);
    FMOD_RESULT set3DSpread(float angle);
    FMOD_RESULT set3DAttributes(const FMOD_VECTOR* pos, const FMOD_VECTOR* vel);
    FMOD_RESULT setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* properties);
    FMOD_RESULT getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* properties);
    FMOD_RESULT setDelay(FMOD_DELAYTYPE type, unsigned int high, unsigned int low);
    // The buffered words; the kit is not asked.
    FMOD_RESULT getDelay(FMOD_DELAYTYPE type, unsigned int* high, unsigned int* low);
    // A refused FMOD_ERR_NOTREADY is retried by every Update; always FMOD_OK.
    FMOD_RESULT SetPositionPCM(unsigned int position);
    FMOD_RESULT isPlaying(bool* playing);

    void SetVolume(float volume) { m_Volume = volume; UpdateVolume(); }
    void SetPitch(float pitch) { m_Pitch = pitch; UpdatePitch(); }
    void SetPaused(bool paused) { m_Paused = paused; UpdatePauseState(); }
    void UpdateVolume();
    void UpdatePitch();
    void UpdatePauseState();
    void Stop();
    void Update();
    void SetFMODChannel(FMOD::Channel* channel);
    void ApplyBufferedParameters();

    // The source whose channel this is; told (and forgotten) when the instance stops or ends.
    void SetAudioSource(AudioSource* source) { m_AudioSource = source; }
    AudioSource* GetAudioSource() const { return m_AudioSource; }
    // Marks a one-shot, whose volume is scaled.
    void SetOneShot(float volumeScale)
    {
        m_Flags |= 1;
        m_OneShotVolumeScale = volumeScale;
        UpdateVolume();
    }
    bool IsOneShot() const { return (m_Flags & 1) != 0; }
    float GetVolume() const { return m_Volume; }
    float GetPitch() const { return m_Pitch; }

    FMOD::Channel* GetFMODChannel() const { return m_FMODChannel; }
    const SoundHandle& GetSoundHandle() const { return m_Sound; }
    bool IsStoppedWhilePending() const { return m_StoppedWhilePending; }
    bool IsPaused() const { return m_Paused; }

    static FMOD_RESULT FMODChannelCallback(FMOD::Channel* channel, FMOD_CHANNEL_CALLBACKTYPE type, void* data1, void* data2);

    WeakPtrSharedDataOf<SoundChannelInstance>* GetSharedData() const { return m_Shared; }

private:
    friend class SoundManager;
    friend class SoundHandle::Instance;

    void UnbindFromSource();
    // Marks the parameters of a call the kit took (or forgets them after a failure).
    FMOD_RESULT Applied(uint32_t marks, FMOD_RESULT result)
    {
        m_Applied = result == FMOD_OK ? (m_Applied | marks) : (m_Applied & ~marks);
        return result;
    }

    ParameterBuffer m_Buffer;
    SoundUserDataGeneric m_UserData;
    FMOD::Channel* m_FMODChannel = nullptr;
    SoundHandle m_Sound;
    ListNode<SoundChannelInstance> m_ChannelNode{ this };
    ListNode<SoundChannelInstance> m_PendingNode{ this };
    ListNode<SoundChannelInstance> m_AllNode{ this };
    float m_Volume = 1.0F;
    float m_OneShotVolumeScale = 1.0F;
    float m_Pitch = 1.0F;
    float m_BaseFrequency = 1.0F;
    bool m_Paused;
    bool m_StoppedWhilePending = false;
    uint32_t m_Flags = 0; // bit 0: one-shot
    uint32_t m_Applied = 0; // the parameter marks whose buffered value the kit channel holds
    float m_SentVolume = -1.0F; // the volume the kit channel holds; -1 before the first
    AudioSource* m_AudioSource = nullptr;
    WeakPtrSharedDataOf<SoundChannelInstance>* m_Shared; // its own reference; cleared at its end
};

// The weak handle; empty once the instance ended.
class SoundChannel
{
public:
    SoundChannel() = default;
    explicit SoundChannel(SoundChannelInstance* instance) : m_Weak(instance != nullptr ? instance->GetSharedData() : nullptr) {}

    static SoundChannel Create(const SoundHandle& sound, bool paused);
    SoundChannelInstance* operator->() const;
    SoundChannelInstance* GetInstance() const { return m_Weak.Get(); }
    bool IsValid() const { return GetInstance() != nullptr; }
    void Release() { m_Weak = WeakPtr<SoundChannelInstance>(); }

private:
    WeakPtr<SoundChannelInstance> m_Weak;
};
