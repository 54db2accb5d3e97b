// Script code over the platform input against the engine called directly in
// C++ for the same work:
// - BM_ScriptGetTouch: Input.touchCount and GetTouch(i).position over ten
//   held touches, against GetTouchCount and GetTouch(index, record);
// - BM_SendMouseEvents: DoSendMouseEvents(1) with four full-screen cameras
//   and test modules that hit one object in slots 1 and 2 while the mouse is
//   held (a drag and an over to each slot), against the same camera queries,
//   module raycasts and SendScriptingMessage calls in the same order.

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "EngineScriptingAPI/Input/Input.h"
#include "EngineScriptingAPI/Input/SendMouseEvents.h"
#include "EngineScriptingAPI/Objects/ScriptObjectsBenchmarkSupport.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputEntryPoints.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Interfaces/Physics2DQueryModuleTestSupport.h"
#include "Runtime/Interfaces/RaycastModuleTestSupport.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Scripting/ScriptingMessages.h"
#include "Platform/Device/Testing/TestShell.h"

namespace
{
    // The input manager, a 320 x 568-point view on a 640 x 1136 screen and
    // ten fingers down, published as held; once per process.
    void StartInputOnce()
    {
        static const bool s_Started = [] {
            EngineScriptingAPIBench::StartEngineAssemblyOnce();
            auto* input = static_cast<InputManager*>(Object::Produce(InputManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kInputManager, input);
            InitScreenManager();
            ViewInfo_OnViewResized(640, 1136, 1);
            display::View& view = TestShellView();
            view.SetFrame({ 0.0, 0.0, double(320.0F), double(568.0F) });
            view.SetMultipleTouchEnabled(true);
            SetPlayerPauseState(kPlayerRunning);
            InputInit();
            static std::vector<ZuvevTouchRef> fingers;
            for (int i = 0; i < 10; ++i)
            {
                ZuvevTouchRef touch = std::make_shared<ZuvevTouch>();
                touch->view = &view;
                touch->x = touch->previousX = 20.0F + 10.0F * float(i);
                touch->y = touch->previousY = 300.0F;
                fingers.push_back(touch);
            }
            const ZuvevTouchEvent event{fingers};
            ZuvevSendTouchesBegin(&fingers, &event);
            ZuvevInputProcess();
            ZuvevInputProcess();  // held: stationary from now on
            input->ProcessInput();
            return true;
        }();
        (void)s_Started;
    }
}

static void BM_ScriptGetTouch(benchmark::State& state)
{
    StartInputOnce();
    for (auto _ : state)
    {
        float sum = 0.0F;
        const int32_t count = ZuvevEngine::Input::get_touchCount();
        for (int32_t i = 0; i < count; ++i)
            sum += ZuvevEngine::Input::GetTouch(i).get_position().x;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ScriptGetTouch);

static void BM_ScriptGetTouch_Baseline(benchmark::State& state)
{
    StartInputOnce();
    for (auto _ : state)
    {
        float sum = 0.0F;
        const size_t count = GetTouchCount();
        for (size_t i = 0; i < count; ++i)
        {
            Touch touch;
            GetTouch(unsigned(i), touch);
            sum += touch.position.x;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ScriptGetTouch_Baseline);

namespace
{
    // A module that hits the one target for every ray.
    struct HitEverything : RayQueryRaycast, RayQueryPhysics2D
    {
        Zuvev::GameObject* target = nullptr;
        bool Raycast(const Ray&, float, int, int, RaycastHit&) override { return true; }
        Zuvev::GameObject* GetGameObjectForRaycastHit(const RaycastHit&) override { return target; }
        bool Raycast(const Ray&, float, int, RaycastHit2D&) override { return true; }
        Zuvev::GameObject* GetGameObjectForRaycastHit(const RaycastHit2D&) override { return target; }
    };

    struct MouseBench
    {
        HitEverything modules;
        std::vector<Camera*> cameras;
    };

    // Four cameras, the modules, and one finger held on the target (a press
    // that began earlier: every frame drags and hovers). Once per process.
    MouseBench& GetMouseBench()
    {
        static MouseBench* bench = [] {
            StartInputOnce();
            auto* made = new MouseBench();
            RenderManager::InitializeClass();
            made->modules.target = &CreateGameObject("Target", "Transform", nullptr);
            SetRaycastInterface(&made->modules);
            SetIPhysics2D(&made->modules);
            for (int i = 0; i < 4; ++i)
                made->cameras.push_back(CreateGameObject("Camera", "Transform", "Camera", nullptr).QueryComponent<Camera>());
            // The press, then held frames.
            GetInputManager().InputEndFrame();
            ZuvevEngine::SendMouseEvents::DoSendMouseEvents(1);
            return made;
        }();
        return *bench;
    }
}

static void BM_SendMouseEvents(benchmark::State& state)
{
    GetMouseBench();
    for (auto _ : state)
        ZuvevEngine::SendMouseEvents::DoSendMouseEvents(1);
}
BENCHMARK(BM_SendMouseEvents);

static void BM_SendMouseEvents_Baseline(benchmark::State& state)
{
    MouseBench& bench = GetMouseBench();
    const InputManager& input = GetInputManager();
    for (auto _ : state)
    {
        const Vector2f& mouse = input.GetMousePosition();
        Zuvev::GameObject* hits[3] = {nullptr, nullptr, nullptr};
        for (Camera* camera : bench.cameras)
        {
            if (!camera->GetTargetTexture().IsNull() || !camera->GetCameraRect(true).Contains(mouse))
                continue;
            if (GUILayer* layer = camera->GetGameObject().QueryComponent<GUILayer>())
                layer->HitTest(mouse);
            if (camera->GetEventMask() == 0)
                continue;
            const Ray ray = camera->ScreenPointToRay(mouse);
            const float dz = ray.GetDirection().z;
            const float distance = dz == 0.0F ? std::numeric_limits<float>::infinity() : std::fabs((camera->GetFar() - camera->GetNear()) / dz);
            const int mask = int(camera->GetCullingMask() & camera->GetEventMask() & ~4u);
            RaycastHit hit;
            if (GetRaycastInterface()->Raycast(ray, distance, mask, 0, hit))
                hits[1] = GetRaycastInterface()->GetGameObjectForRaycastHit(hit);
            RaycastHit2D hit2D;
            if (GetIPhysics2D()->Raycast(ray, distance, mask, hit2D))
                hits[2] = GetIPhysics2D()->GetGameObjectForRaycastHit(hit2D);
            benchmark::DoNotOptimize(camera->GetClearFlags());
        }
        for (Zuvev::GameObject* hit : hits)
        {
            const bool down = input.GetKeyDown(kKeyMouse0);
            const bool pressed = input.GetKey(kKeyMouse0) || down;
            if (hit != nullptr && pressed && !down)
            {
                Scripting::SendScriptingMessage(*hit, "OnMouseDrag", nullptr);
                Scripting::SendScriptingMessage(*hit, "OnMouseOver", nullptr);
            }
        }
    }
}
BENCHMARK(BM_SendMouseEvents_Baseline);
