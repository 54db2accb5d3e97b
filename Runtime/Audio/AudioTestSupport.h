#pragma once
// For the audio tests: an audio manager with its kit on the null output in a
// fresh data folder, a manual clock that renders a block per frame, and WAV
// tones written there (the folder alone serves other areas' tests).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/Audio/AudioDataFolderForTests.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

// Over a fixture that gives the manager context (ManagerContextTest, or
// AudioSceneBase below for tests with game objects).
template<class Base>
class AudioKitTestOn : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        data.reset(new ScopedAudioDataFolder());
        manager = this->template MakeManager<AudioManager>(ManagerContext::kAudioManager);
        manager->Reset();
        manager->GetConfiguration().virtualVoiceCount = virtualVoices;
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        ASSERT_NE(nullptr, manager->GetSoundManager());
        sounds = manager->GetSoundManager();
    }
    void TearDown() override
    {
        manager->MainThreadCleanup();
        Base::TearDown();
        data.reset();
    }

    StreamedResource WriteFile(const char* name, const std::vector<uint8_t>& bytes) { return data->WriteFile(name, bytes); }
    StreamedResource Tone(const char* name, int frames = 24000, int rate = 48000) { return data->Tone(name, frames, rate); }

    // A frame: the kit renders a block, then the sound manager updates.
    void Frame()
    {
        clock->AdvanceSeconds(1024.0 / 48000.0 + 1e-6);
        manager->Update();
        // A rebuild of the kit inside the update makes a new sound manager.
        sounds = manager->GetSoundManager();
        if (sounds != nullptr)
            sounds->Update();
    }
    // Frames until the loading list is empty (the loader thread opens).
    void FramesUntilLoaded()
    {
        for (int i = 0; i < 2000 && sounds->GetLoadingCount() > 0; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame();
        }
        ASSERT_EQ(0, sounds->GetLoadingCount());
    }

    int virtualVoices = 512;
    ScopedManualTimeSource clock;
    std::unique_ptr<ScopedAudioDataFolder> data;
    AudioManager* manager = nullptr;
    SoundManager* sounds = nullptr;
};
typedef AudioKitTestOn<ManagerContextTest> AudioKitTest;

// Game objects in a scene, the manager context and a time manager started at 0.
class AudioSceneBase : public SceneTest::SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        EnsureManagerClassesRegistered();
        DestroyManagersInContext();
        time = MakeManager<TimeManager>(ManagerContext::kTimeManager);
        StartTimeManagerAtZero(*time);
    }
    void TearDown() override
    {
        SceneFixture::TearDown();
        DestroyManagersInContext();
    }
    template<class T>
    T* MakeManager(int slot)
    {
        T* made = dynamic_instanceID_cast_object<T>(Object::Produce(T::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(slot, made);
        return made;
    }
    TimeManager* time = nullptr;
};
typedef AudioKitTestOn<AudioSceneBase> AudioSceneTest;

// A kit sound of mono 48 kHz float samples (copied), played straight from memory.
inline FMOD::Sound* MakeFloatSound(FMOD::System* system, const std::vector<float>& samples, FMOD_MODE extra = FMOD_DEFAULT)
{
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof info;
    info.length = unsigned(samples.size() * sizeof(float));
    info.numchannels = 1;
    info.defaultfrequency = 48000;
    info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(FMOD_OK, system->createSound(reinterpret_cast<const char*>(samples.data()), FMOD_OPENMEMORY | FMOD_OPENRAW | extra, &info, &sound));
    return sound;
}

// An output tap (FMOD_System_SetOutputTap) appending the left channel to a std::vector<float>.
inline void AppendLeftChannel(const float* frames, unsigned int count, int channels, void* user)
{
    auto* kept = static_cast<std::vector<float>*>(user);
    for (unsigned int i = 0; i < count; ++i)
        kept->push_back(frames[i * unsigned(channels)]);
}

// Whether the unit sits in the group's own chain: its first inputs lead back
// to the group's head within a few units.
inline bool InChainOf(FMOD::DSP* dsp, FMOD::ChannelGroup* group)
{
    FMOD::DSP* head = nullptr;
    if (dsp == nullptr || group == nullptr || group->getDSPHead(&head) != FMOD_OK)
        return false;
    for (int step = 0; step < 8 && dsp != nullptr; ++step)
    {
        FMOD::DSP* input = nullptr;
        if (dsp->getInput(0, &input, nullptr) != FMOD_OK)
            return false;
        if (input == head)
            return true;
        dsp = input;
    }
    return false;
}
