#include "Runtime/Audio/mixer/AudioMixer.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
bool AudioOff()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager == nullptr || manager->IsAudioDisabled() || manager->GetFMODSystem() == nullptr;
}
}

// Outputs lead from mixer to mixer; a chain longer than this loops.
const int kMaxOutputChain = 64;

AudioMixer::AudioMixer() : m_Allocator(kMemAudio)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioMixer(this);
}

AudioMixer::~AudioMixer()
{
    CleanupMemory();
    m_Node.RemoveFromList();
}

bool AudioMixer::EnsureValidRuntime()
{
    if (AudioOff())
        return false;
    if (m_Memory != nullptr)
        return true;
    m_Constant = getConstant ? getConstant() : nullptr;
    if (m_Constant == nullptr)
        return false;
    m_Memory = audio::mixer::CreateAudioMixerMemory(*m_Constant, GetAudioManager().GetFMODSystem(), m_Allocator, m_StartSnapshot, m_EnableSuspend);
    if (m_Memory == nullptr)
        return false;
    if (afterMemoryCreated)
        afterMemoryCreated(*this);
    UpdateMuteSolo();
    UpdateBypass();
    return true;
}

FMOD::ChannelGroup* AudioMixer::GetFMODChannelGroup(const ZuvevGUID& guid)
{
    if (AudioOff())
        return nullptr;
    if (!EnsureValidRuntime())
    {
        ErrorString("Mixer is not initialized");
        return nullptr;
    }
    return audio::mixer::FindChannelGroup(*m_Constant, *m_Memory, guid);
}

void AudioMixer::ResumeProcessing()
{
    if (AudioOff())
        return;
    if (!EnsureValidRuntime())
    {
        ErrorString("Mixer is not initialized");
        return;
    }
    // Up the chain of outputs.
    AudioMixer* mixer = this;
    for (int steps = 0; mixer != nullptr && steps < kMaxOutputChain; ++steps)
    {
        if (!mixer->EnsureValidRuntime())
            break;
        audio::mixer::SetSuspended(*mixer->m_Memory, false);
        mixer = mixer->m_OutputGroup != nullptr ? mixer->m_OutputGroup->mixer : nullptr;
    }
}

void AudioMixer::SetupGroups()
{
    if (AudioOff())
        return;
    if (!EnsureValidRuntime())
    {
        ErrorString("Mixer is not initialized");
        return;
    }
    FMOD::ChannelGroup* parent = nullptr;
    if (m_OutputGroup != nullptr && m_OutputGroup->mixer != nullptr && m_OutputGroup->mixer != this)
        parent = m_OutputGroup->mixer->GetFMODChannelGroup(m_OutputGroup->guid);
    if (m_OutputGroup != nullptr && parent == nullptr)
        ErrorString(Format("Invalid AudioMixerGroup output for mixer: %s, routing directly to device output.", m_Name.c_str()).c_str());
    if (parent == nullptr)
        parent = GetAudioManager().GetChannelGroup_FX_UseVolume();
    audio::mixer::AssignOutputGroup(*m_Constant, *m_Memory, parent);
}

void AudioMixer::Update(float deltaTime)
{
    if (AudioOff())
        return;
    if (!EnsureValidRuntime())
    {
        ErrorString("Mixer is not initialized");
        return;
    }
    float level = m_EnableSuspend ? audio::mixer::FastExp2(audio::mixer::kLog2Of10 * 0.1f * m_SuspendThreshold) : 0.0f;
    audio::mixer::UpdateAudioMixerMemory(*m_Constant, *m_Memory, deltaTime, level);
}

void AudioMixer::UpdateMuteSolo()
{
    if (m_Memory != nullptr)
        audio::mixer::UpdateMuteSolo(*m_Constant, *m_Memory);
}

void AudioMixer::UpdateBypass()
{
    if (m_Memory != nullptr)
        audio::mixer::UpdateBypass(*m_Constant, *m_Memory);
}

void AudioMixer::ReassignAllChannelGroups()
{
    if (AudioOff())
        return;
    GetAudioManager().OnMixerChanged();
}

void AudioMixer::CleanupMemory()
{
    if (m_Memory != nullptr)
        audio::mixer::DestroyAudioMixerMemory(m_Memory, m_Allocator);
    m_Memory = nullptr;
}
