#pragma once
// The scene component that plays audio clips (class 82). It owns the source
// channel for its clip, the one-shot channels PlayOneShot starts beside it,
// and two kit channel groups every channel of the source mixes through (the
// dry group under the wet group, which carries the filter DSPs of the game
// object). Each frame (or fixed step, under a rigid body) it recomputes the
// 3D parameters of its channels from its transform and the listener; the
// kit's 3D rolloff calls back into it for the distance attenuation. The
// audio manager lists it while it plays and starts scheduled plays on the
// DSP clock.
//
// Threads: main thread; rolloffCallback runs inside the kit's update on the
// main thread.

#include <cstdint>
#include <vector>

#include "Platform/Audio/FMOD.h"
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Vector3.h"

class AudioClip;
class AudioManager;
class SoundChannelInstance;
struct ZuvevAudioSpatializerData;

class AudioSource : public AudioBehaviour
{
public:
    enum RolloffMode
    {
        kRolloffLogarithmic = 0,
        kRolloffLinear = 1,
        kRolloffCustom = 2,
    };

    AudioSource(MemLabelIdentifier label, ObjectCreationMode mode);
    // Leaves the scheduled list, drops the source channel.
    ~AudioSource() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 82; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    // A filter added later to the game object is wired in at once.
    static void InitializeClass();
    // Version 4; older data is upgraded when read with type trees.
    DECLARE_OBJECT_SERIALIZE()

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Clamps the stored values into their ranges and refills empty curves.
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;
    void FixedUpdate() override;
    // Plays on awake in a playing world.
    void AddToManager() override;
    // Stops everything and releases the groups and filters.
    void RemoveFromManager() override;

    // 0: at the next manager update; > 0: that absolute time of the DSP
    // clock in seconds; < 0: -delay seconds after the next manager update.
    void Play(double delay = 0.0);
    void PlayOneShot(AudioClip& clip, float volumeScale = 1.0F);
    void Stop(bool stopOneShots);
    // Stops everything when the clip changes.
    void SetAudioClip(AudioClip* clip);
    AudioClip* GetAudioClip() const;

    // Each stores the clamped value and applies it to every live channel.
    void SetVolume(float volume);
    void SetPitch(float pitch);
    void SetPriority(int priority);
    void SetDopplerLevel(float level);
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    void SetLoop(bool loop);
    void SetMute(bool mute);
    void SetSpatialize(bool spatialize);
    float GetVolume() const { return m_Volume; }
    float GetPitch() const { return m_Pitch; }
    int GetPriority() const { return m_Priority; }
    float GetMinDistance() const { return m_MinDistance; }
    float GetMaxDistance() const { return m_MaxDistance; }
    int GetRolloffMode() const { return m_RolloffMode; }
    bool GetLoop() const { return m_Loop; }
    bool GetMute() const { return m_Mute; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    AnimationCurve& GetCustomRolloffCurve() { return m_RolloffCustomCurve; }
    AnimationCurve& GetPanLevelCustomCurve() { return m_PanLevelCustomCurve; }
    AnimationCurve& GetSpreadCustomCurve() { return m_SpreadCustomCurve; }
    AnimationCurve& GetReverbZoneMixCustomCurve() { return m_ReverbZoneMixCustomCurve; }

    // The 3D parameters of every live channel (one-shots first) from the
    // transform and the listener; the velocity is one finite difference for all.
    void UpdateParameters();
    // The manager's pause (and the source's own before its first play) on every channel.
    void UpdatePauseState();
    // Re-parents the source's groups (under the mixer group, or the
    // manager's group with or without listener effects).
    void ConfigureFMODGroups();
    // Moves a scheduled start later by ticks (after a pause).
    void CorrectScheduledTimeAfterUnpause(uint64_t ticks);
    // Moves the game object's filter DSPs into the wet group, in component order.
    void ApplyFilters();
    // The filter DSPs of the game object's components in order (built-in
    // filters' made on demand, script filters' when create is set); whether
    // there are any. customFilters, when given, gets the script filter behind
    // each DSP (null for a built-in one).
    bool GetFilterComponents(std::vector<FMOD::DSP*>& dsps, bool create, std::vector<AudioCustomFilter*>* customFilters = nullptr) const;
    // Stops, cleans up the game object's built-in filters and the script
    // filters no listener holds, then releases the groups and the
    // spatializer (removal from the manager, the manager's CloseFMOD).
    void Cleanup();

    // Attenuation by distance in [0, 1] by the rolloff mode.
    float EvaluateAttenuationCurve(float distance) const;
    // At the distance to the current listener (0 without one).
    float CalculateDistanceAttenuation() const;
    // The kit's 3D rolloff: the attenuation of the source owning the channel; 1 for any other channel.
    static float rolloffCallback(FMOD::Channel* channel, float distance);

    // Called by a channel instance when it stops or ends.
    void UnbindFromChannelInstance(SoundChannelInstance* instance);

    // For the audio manager.
    ListNode<AudioSource>& GetNode() { return m_Node; }
    ListNode<AudioSource>& GetScheduledNode() { return m_ScheduledNode; }
    double GetScheduledTime() const { return m_ScheduledTime; }
    void SetScheduledTime(double time) { m_ScheduledTime = time; }
    void SetHasScheduledStartDelay(bool scheduled) { m_HasScheduledStartDelay = scheduled; }
    const SoundChannel& GetChannel() const { return m_Channel; }
    int GetOneShotCount() const { return (int)m_OneShots.size_slow(); }

    // Serialized (file order).
    PPtr<Object> m_OutputAudioMixerGroup;
    PPtr<AudioClip> m_AudioClip;
    bool m_PlayOnAwake = true;
    float m_Volume = 1.0F;
    float m_Pitch = 1.0F;
    bool m_Loop = false;
    bool m_Mute = false;
    bool m_Spatialize = false;
    int m_Priority = 128;
    float m_DopplerLevel = 1.0F;
    float m_MinDistance = 1.0F;
    float m_MaxDistance = 500.0F;
    float m_Pan2D = 0.0F;
    int m_RolloffMode = kRolloffLogarithmic;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    AnimationCurve m_RolloffCustomCurve;
    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_SpreadCustomCurve;
    AnimationCurve m_ReverbZoneMixCustomCurve;

private:
    struct OneShot
    {
        ListNode<OneShot> node{ this };
        SoundChannel channel;
    };
    typedef List<ListNode<OneShot> > OneShots;

    // What every play does first: the manager when audio is on and the
    // source active and enabled (else null, warned), with the groups made.
    AudioManager* BeginPlay();
    void CreateFMODGroups();
    void AssignProps();
    // The live channels: the source channel first, then the one-shots.
    template<class Function>
    void ForEachChannel(Function function);
    void UpdateChannelParameters(SoundChannelInstance& channel, const Vector3f& position, const Vector3f& velocity);
    float EvaluateAtDistance(const AnimationCurve& curve, float distance, float high) const;
    // The cutoff of the game object's low-pass filter by its level curve at the distance.
    void UpdateDistanceLowPass(float distance) const;
    void CreateOpenALRolloff(float rolloffFactor, float minVolume, float maxVolume);
    void StopFilterDSPs();
    void ReleaseSpatializer();
    Vector3f GetPosition() const;
    int UpdateMode();

    template<class TransferFunction>
    void TransferVersion1(TransferFunction& transfer);

    FMOD::ChannelGroup* m_dryGroup = nullptr;
    FMOD::ChannelGroup* m_wetGroup = nullptr;
    SoundChannel m_Channel;
    OneShots m_OneShots;
    FMOD::DSP* m_PlayingDSP = nullptr;
    FMOD::DSP* m_SpatializerDSP = nullptr;
    ZuvevAudioSpatializerData* m_SpatializerData = nullptr;
    ListNode<AudioSource> m_Node{ this };
    ListNode<AudioSource> m_ScheduledNode{ this };
    double m_ScheduledTime = 0.0;
    bool m_HasScheduledStartDelay = false;
    bool m_Pause = true; // until the first play
    uint64_t m_PauseTimeStamp = 0;
    Vector3f m_LastPosition = Vector3f(0, 0, 0);
    int m_UpdateMode = 0; // 0 undecided, 1 fixed step, 2 every frame
    bool m_Upgraded = false;
};

// The channel's reverb level in millibels for a reverb-zone mix in [0, 1.1]:
// silent at 0, 2000 log10(mix) up to 1, a linear boost of 10000 per unit above.
int ReverbZoneMixToRoom(float mix);

// Told each time a source starts a clip: Play once the channel is scheduled,
// PlayOneShot once its channel exists (a play without a clip, or whose
// channel cannot be made, is not told). For tools that log what a run plays
// (the play-through report); null, the default, tells no one. Main thread.
typedef void AudioSourceStartObserver(const AudioSource& source, const AudioClip& clip);
void SetAudioSourceStartObserver(AudioSourceStartObserver* observer);

void RegisterClass_AudioSource();
