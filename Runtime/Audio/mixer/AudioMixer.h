#pragma once
// An audio mixer and its groups, as the audio source and the audio manager
// use them: the run-time memory over the mixer's constant, made on first
// need, updated every frame, suspended when silent and resumed by a source
// that starts playing into it. The assets themselves (serialized layout,
// snapshots, the code that builds the constant) are not part of this
// player: whoever makes a mixer in code supplies the constant and the two
// hooks.
//
// Threads: the main thread.

#include <functional>
#include <string>

#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Containers/LinkedList.h"

class AudioMixer;

// A group is read for its mixer and its GUID only.
class AudioMixerGroup
{
public:
    AudioMixer* mixer = nullptr;
    ZuvevGUID guid;
};

class AudioMixer
{
public:
    // Joins the audio manager's mixer list (when there is a manager).
    AudioMixer();
    ~AudioMixer(); // CleanupMemory, and leaves the list
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The asset's hooks: the constant (null: none) and a step after the memory is made.
    std::function<const audio::mixer::AudioMixerConstant*()> getConstant;
    std::function<void(AudioMixer&)> afterMemoryCreated;

    // Each returns at once when audio is disabled.
    bool EnsureValidRuntime();
    // The group's channel group (the mute group for a muted one), or null.
    FMOD::ChannelGroup* GetFMODChannelGroup(const ZuvevGUID& guid);
    // Un-suspends this mixer and every mixer its output leads to.
    void ResumeProcessing();
    // The root under the output group's channel group, else the manager's "FX_UseVol".
    void SetupGroups();
    void Update(float deltaTime);
    void UpdateMuteSolo();
    void UpdateBypass();
    // Every source's and every mixer's groups again (the manager's OnMixerChanged).
    void ReassignAllChannelGroups();
    void CleanupMemory();

    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    AudioMixerGroup* GetOutputGroup() const { return m_OutputGroup; }
    void SetOutputGroup(AudioMixerGroup* group) { m_OutputGroup = group; }
    float GetSuspendThreshold() const { return m_SuspendThreshold; }
    void SetSuspendThreshold(float dB) { m_SuspendThreshold = dB; }
    bool GetEnableSuspend() const { return m_EnableSuspend; }
    void SetEnableSuspend(bool enable) { m_EnableSuspend = enable; }
    int GetStartSnapshot() const { return m_StartSnapshot; }
    void SetStartSnapshot(int index) { m_StartSnapshot = index; }
    const audio::mixer::AudioMixerConstant* GetConstant() const { return m_Constant; }
    audio::mixer::AudioMixerMemory* GetMemory() const { return m_Memory; }
    ListNode<AudioMixer>& GetNode() { return m_Node; }

private:
    std::string m_Name;
    zevuvaz::memory::ZevuvazAllocator m_Allocator;
    const audio::mixer::AudioMixerConstant* m_Constant = nullptr;
    audio::mixer::AudioMixerMemory* m_Memory = nullptr;
    AudioMixerGroup* m_OutputGroup = nullptr;
    float m_SuspendThreshold = -80.0f;
    bool m_EnableSuspend = true;
    int m_StartSnapshot = 0;
    ListNode<AudioMixer> m_Node{ this };
};
