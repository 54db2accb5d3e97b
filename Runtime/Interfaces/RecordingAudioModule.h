#pragma once
// For tests of the audio module's callers: an IAudio that records the name of
// every slot called ("PauseVideoTextures", "SetBypassOnDSP 1") and answers
// fixed stand-in pointers for the script-filter slots.

#include <string>
#include <vector>

#include "Runtime/Interfaces/ModuleInterfaces.h"

class RecordingAudioModule : public IAudio
{
public:
    void SetListenerPause(bool pause) override { Record("SetListenerPause", pause); }
    void SetApplicationPause(bool pause) override { Record("SetApplicationPause", pause); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override { Record("Update"); }
    void StopVideoTextures() override { Record("StopVideoTextures"); }
    void UpdateVideoTextures() override { Record("UpdateVideoTextures"); }
    void PauseVideoTextures() override { Record("PauseVideoTextures"); }
    void SuspendVideoTextures() override { Record("SuspendVideoTextures"); }
    void ResumeVideoTextures() override { Record("ResumeVideoTextures"); }
    AudioClip* CreateAudioClipFromWWW(WWW&, bool, bool, int) override { Record("CreateAudioClipFromWWW"); return nullptr; }
    bool IsFormatSupportedByPlatform(const char*) override { Record("IsFormatSupportedByPlatform"); return false; }
    FMOD::DSP* GetOrCreateDSPFromCustomFilter(AudioCustomFilter*) override
    {
        Record("GetOrCreateDSPFromCustomFilter");
        return reinterpret_cast<FMOD::DSP*>(&m_DSPStorage);
    }
    AudioCustomFilter* CreateAudioCustomFilter(MonoBehaviour*) override
    {
        Record("CreateAudioCustomFilter");
        return reinterpret_cast<AudioCustomFilter*>(&m_FilterStorage);
    }
    void DeleteAudioCustomFilter(AudioCustomFilter* filter) override { Record("DeleteAudioCustomFilter", filter != nullptr); }
    FMOD::DSP* GetDSPFromAudioCustomFilter(AudioCustomFilter*) override
    {
        Record("GetDSPFromAudioCustomFilter");
        return reinterpret_cast<FMOD::DSP*>(&m_DSPStorage);
    }
    int SetBypassOnDSP(FMOD::DSP*, bool bypass) override { Record("SetBypassOnDSP", bypass); return 0; }
    void AudioManagerAwakeFromLoad(int) override { Record("AudioManagerAwakeFromLoad"); }
    bool SetActiveOutputDriver(const FMOD_GUID*) override { Record("SetActiveOutputDriver"); return false; }
    void SetDefaultMicrophoneDriver(const FMOD_GUID*) override { Record("SetDefaultMicrophoneDriver"); }

    // The calls whose name is the given one (with its argument, if any).
    int Count(const std::string& call) const
    {
        int count = 0;
        for (const std::string& made : calls)
            count += made == call || made.compare(0, call.size() + 1, call + " ") == 0 ? 1 : 0;
        return count;
    }

    std::vector<std::string> calls;

private:
    void Record(const char* name) { calls.push_back(name); }
    void Record(const char* name, bool argument) { calls.push_back(std::string(name) + (argument ? " 1" : " 0")); }

    int m_FilterStorage = 0;
    int m_DSPStorage = 0;
};
