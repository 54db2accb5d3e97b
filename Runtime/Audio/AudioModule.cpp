// The audio module's interface (IAudio): the player loop's frame update runs
// the audio manager, then the sound manager; the fixed update and the pauses
// go to the audio manager; the video textures' calls to BaseVideoTexture;
// clips over downloads; the script filters of script components. The
// sources' internal calls are registered engine-wide, so the module's own
// registration of them does nothing.

#include "Runtime/Audio/AudioModule.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Video/BaseVideoTexture.h"

namespace
{
    class AudioModule : public IAudio
    {
    public:
        void SetListenerPause(bool pause) override
        {
            if (AudioManager* audio = GetAudioManagerPtr())
                audio->SetListenerPause(pause);
        }
        void SetApplicationPause(bool pause) override
        {
            if (AudioManager* audio = GetAudioManagerPtr())
                audio->SetApplicationPause(pause);
        }
        void FixedUpdate() override
        {
            if (AudioManager* audio = GetAudioManagerPtr())
                audio->FixedUpdate();
        }
        void Update() override
        {
            AudioManager* audio = GetAudioManagerPtr();
            if (audio == nullptr)
                return;
            audio->Update();
            // The update may have rebuilt the kit, and with it the sound manager.
            if (SoundManager* sounds = audio->GetSoundManager())
                sounds->Update();
        }
        void StopVideoTextures() override { BaseVideoTexture::StopVideoTextures(); }
        void UpdateVideoTextures() override { BaseVideoTexture::UpdateVideoTextures(); }
        void PauseVideoTextures() override { BaseVideoTexture::PauseVideoTextures(); }
        void SuspendVideoTextures() override { BaseVideoTexture::SuspendVideoTextures(); }
        void ResumeVideoTextures() override { BaseVideoTexture::ResumeVideoTextures(); }
        AudioClip* CreateAudioClipFromWWW(WWW& download, bool stream, bool compressed, int audioType) override
        {
            AudioClip* clip = ZUVEV_NEW_ALIGNED(AudioClip, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
            Object::AllocateAndAssignInstanceID(clip);
            clip->EnableLegacyMode();
            clip->Reset();
            if (!clip->InitStream(&download, nullptr, stream, compressed, FMOD_SOUND_TYPE(audioType)))
            {
                DestroySingleObject(clip);
                return nullptr;
            }
            return clip;
        }
        bool IsFormatSupportedByPlatform(const char* format) override
        {
            return format != nullptr && AudioClip::IsFormatSupportedByPlatform(format);
        }
        FMOD::DSP* GetOrCreateDSPFromCustomFilter(AudioCustomFilter* filter) override
        {
            return filter != nullptr ? filter->GetOrCreateDSP() : nullptr;
        }
        AudioCustomFilter* CreateAudioCustomFilter(MonoBehaviour* behaviour) override { return new AudioCustomFilter(behaviour); }
        void DeleteAudioCustomFilter(AudioCustomFilter* filter) override { delete filter; }
        FMOD::DSP* GetDSPFromAudioCustomFilter(AudioCustomFilter* filter) override { return filter != nullptr ? filter->GetDSP() : nullptr; }
        int SetBypassOnDSP(FMOD::DSP* dsp, bool bypass) override { return dsp != nullptr ? dsp->setBypass(bypass) : FMOD_ERR_INVALID_PARAM; }
        void AudioManagerAwakeFromLoad(int mode) override
        {
            if (AudioManager* audio = GetAudioManagerPtr())
                audio->AwakeFromLoad(AwakeFromLoadMode(mode));
        }
        bool SetActiveOutputDriver(const FMOD_GUID* guid) override
        {
            AudioManager* audio = GetAudioManagerPtr();
            return audio != nullptr && audio->SetActiveOutputDriver(guid);
        }
        void SetDefaultMicrophoneDriver(const FMOD_GUID* guid) override
        {
            if (AudioManager* audio = GetAudioManagerPtr())
                audio->SetDefaultMicrophoneDriver(guid);
        }
    };

    AudioModule* s_Module = nullptr;

    void RegisterModuleICalls_Audio() {}
    void InitializeModule_Audio() { InitializeAudioModule(); }
    void CleanupModule_Audio() { CleanupAudioModule(); }
}

void InitializeAudioModule()
{
    if (s_Module != nullptr)
        return;
    s_Module = new AudioModule();
    SetIAudio(s_Module);
}

void CleanupAudioModule()
{
    if (s_Module == nullptr)
        return;
    SetIAudio(nullptr);
    delete s_Module;
    s_Module = nullptr;
}

void RegisterModule_Audio()
{
    ModuleManager& modules = ModuleManager::Get();
    modules.GetInternalCallRegistrationCallbacks().Register(&RegisterModuleICalls_Audio);
    modules.GetSetupCallbacks().Register(&InitializeModule_Audio);
    modules.GetCleanupCallbacks().Register(&CleanupModule_Audio);
}
