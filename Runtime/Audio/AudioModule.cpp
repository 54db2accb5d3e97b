// The audio module's registration and its interface to the player loop
// (IAudio): the frame update runs the audio manager, then the sound manager;
// the fixed update and the application pause go to the audio manager; the
// video textures' calls to BaseVideoTexture. The sources' internal calls
// are registered engine-wide, so the module's own registration of them does
// nothing.

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Video/BaseVideoTexture.h"

namespace
{
    class AudioModule : public IAudio
    {
    public:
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
            if (SoundManager* sounds = audio->GetSoundManager())
                sounds->Update();
        }
        void StopVideoTextures() override { BaseVideoTexture::StopVideoTextures(); }
        void UpdateVideoTextures() override { BaseVideoTexture::UpdateVideoTextures(); }
    };

    AudioModule* s_Module = nullptr;

    void RegisterModuleICalls_Audio() {}
    void InitializeModule_Audio()
    {
        if (s_Module != nullptr)
            return;
        s_Module = new AudioModule();
        SetIAudio(s_Module);
    }
    void CleanupModule_Audio()
    {
        if (s_Module == nullptr)
            return;
        SetIAudio(nullptr);
        delete s_Module;
        s_Module = nullptr;
    }
}

void RegisterModule_Audio()
{
    ModuleManager& modules = ModuleManager::Get();
    modules.GetInternalCallRegistrationCallbacks().Register(&RegisterModuleICalls_Audio);
    modules.GetSetupCallbacks().Register(&InitializeModule_Audio);
    modules.GetCleanupCallbacks().Register(&CleanupModule_Audio);
}
