#include <memory>

#include <benchmark/benchmark.h>

#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/GameManagers/GameManagerBenchmarkSupport.h"
#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"
#include "Platform/Device/Testing/TestShell.h"

namespace
{
    const int kHeldTouches = 10;

    // Ten fingers held still on a 640 x 1136 screen, with an input manager in its slot.
    struct HeldTouches
    {
        HeldTouches()
        {
            static const bool classesInitialized = (Object::CallInitializeClass(), true);
            (void)classesInitialized;
            input = ProduceManager<InputManager>();
            SetManagerPtrInContext(ManagerContext::kInputManager, input);
            InitScreenManager();
            ViewInfo_OnViewResized(640, 1136, 1);
            TestShellView().SetFrame({ 0.0, 0.0, 320.0, 568.0 });
            InputInit();
            for (int i = 0; i < kHeldTouches; ++i)
            {
                ZuvevTouchRef touch = std::make_shared<ZuvevTouch>();
                touch->view = ZuvevGetGLView();
                touch->x = touch->previousX = 10.0F * (float)i;
                touch->y = touch->previousY = 20.0F;
                touches.push_back(touch);
            }
            iphone::OnProcessTouchEvents(touches, touches);
        }
        ~HeldTouches()
        {
            InputShutdown();
            ReleaseScreenManager();
            SetManagerPtrInContext(ManagerContext::kInputManager, nullptr);
            DestroySingleObject(input);
        }
        InputManager* input;
        std::vector<ZuvevTouchRef> touches;
    };

    void BM_InputProcess(benchmark::State& state)
    {
        HeldTouches held;
        for (auto _ : state)
        {
            InputProcess();
            GetGUIEventManager().ClearEvents();
        }
    }
    BENCHMARK(BM_InputProcess);

    // Copies the same ten slots into a snapshot array, retaining each touch
    // reference and releasing the previous copy's, as the snapshot does.
    void BM_InputProcess_Baseline(benchmark::State& state)
    {
        HeldTouches held;
        static iphone::TouchSlot slots[kMaxTouchSlots];
        static iphone::TouchSlot snapshot[kMaxTouchSlots];
        for (int i = 0; i < kHeldTouches; ++i)
            slots[i].platformTouch = held.touches[i];
        for (auto _ : state)
        {
            for (int i = 0; i < kHeldTouches; ++i)
                snapshot[i] = slots[i];
            benchmark::DoNotOptimize(snapshot);
            benchmark::ClobberMemory();
        }
    }
    BENCHMARK(BM_InputProcess_Baseline);
}
