#pragma once
// The headless frame's scene, for benchmarks: 1,000 moving sample script
// objects (100 of them running a coroutine that yields null), the managers a
// frame reads and a graphics device, the null device unless one is given.
// Made once per process (the managers fill the process's slots). Never
// linked into the player.
//
// Threads: main thread.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "EngineScriptingAPI/Objects/ScriptObjectsBenchmarkSupport.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Platform/Clock/PlatformClock.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/BehaviourManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Tools/SampleData/SampleScripts.h"

struct HeadlessScriptScene
{
    static constexpr int kObjects = 1000;
    static constexpr int kRoutines = 100;
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    ManualTimeSource clock;
    GfxDeviceNull nullDevice;

    // On `device` (the null device when null), with the screen manager of
    // the caller when it made one. `warmUpFrames` frames call Start and take
    // the reset's fixed step (a caller that frames the loop itself passes 0
    // and runs its own).
    explicit HeadlessScriptScene(GfxDevice* device = nullptr, int warmUpFrames = 3)
    {
        SampleScripts::QueueRegistration();
        EngineScriptingAPIBench::StartEngineAssemblyOnce();
        GetMonoManager().SetAssemblyNames({ ZuvevEngine::kAssemblyName, SampleScripts::kImageName });
        GetMonoManager().LoadAssemblies();
        SetTimeSource(&clock);
        StartTimeManagerAtZero(MakeManager<TimeManager>(ManagerContext::kTimeManager));
        MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
        MakeManager<InputManager>(ManagerContext::kInputManager);
        MakeManager<BuildSettings>(ManagerContext::kBuildSettings);
        SetGfxDevice(device != nullptr ? device : &nullDevice);
        RenderManager::InitializeClass();
        if (GetScreenManagerPtr() == nullptr)
            InitScreenManager();
        InitRenderBufferManager();

        ScriptingClassPtr drifter = scripting_class_from_fullname("", "SampleGame", "Drifter");
        for (int i = 0; i < kObjects; ++i)
        {
            Zuvev::GameObject& go = CreateGameObjectWithHideFlags(("Drifter" + std::to_string(i)).c_str(), true, 0, "Transform", nullptr);
            std::string error;
            auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(go, MonoBehaviour::GetClassIDStatic(), drifter, &error));
            if (behaviour == nullptr)
            {
                std::fprintf(stderr, "HeadlessScriptScene: %s\n", error.c_str());
                std::exit(1);
            }
            static_cast<SampleGame::Drifter*>(behaviour->GetInstance())->m_Routines = i < kRoutines ? 1 : 0;
        }
        for (int frame = 0; frame < warmUpFrames; ++frame)
            Frame();
    }

    // One frame as the player makes it: the clock moves a 60th of a second,
    // then the whole loop with rendering on.
    void Frame()
    {
        clock.AdvanceSeconds(kFrameSeconds);
        PlayerLoop(false, true);
    }

private:
    template<class T>
    static T& MakeManager(int slot)
    {
        T* manager = static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
        manager->Reset();
        SetManagerPtrInContext(slot, manager);
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *manager;
    }
};
