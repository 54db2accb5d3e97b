// The controller poll: four extended-profile controllers of the program's own
// reported to the engine's input manager, against the same engine calls with
// their key codes found beforehand.

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "Classes/Sensors.h"
#include "Platform/Device/ShellInputReports.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputEntryPoints.h"
#include "Runtime/GameManagers/GameManagerBenchmarkSupport.h"
#include "Runtime/Input/InputManager.h"

namespace
{
    constexpr int kControllers = 4;
    // The order the poll reports them in: D-pad, face buttons, shoulders, triggers.
    constexpr int kButtons[] = { 4, 5, 6, 7, 12, 13, 14, 15, 8, 9, 10, 11 };

    struct FourControllers
    {
        FourControllers()
        {
            static const bool classesInitialized = (Object::CallInitializeClass(), true);
            (void)classesInitialized;
            input = ProduceManager<InputManager>();
            InputManager::InitializeClass();  // the key names
            SetManagerPtrInContext(ManagerContext::kInputManager, input);
            InputInit();
            ZuvevShellFunctions functions = ZuvevShellGetFunctions();
            InstallSensorFunctions(functions);
            ZuvevShellSetFunctions(&functions);
            controllerClass = gamecontrollers::LookUpClass(gamecontrollers::kFrameworkPath, gamecontrollers::kControllerClassName);
            for (int i = 0; i < kControllers; ++i)
            {
                auto controller = std::make_shared<gamecontrollers::Controller>(gamecontrollers::Controller::kExtendedGamepad);
                gamecontrollers::ExtendedGamepad& pad = *controller->extendedGamepad();
                pad.leftThumbstick.xAxis = 0.25F * float(i);
                pad.leftThumbstick.yAxis = -0.5F;
                pad.rightThumbstick.xAxis = 1.0F;
                pad.buttonA = { 1.0F, true };
                pad.leftTrigger = { 0.5F, false };
                controllers.push_back(controller);
                controllerClass->connect(controller);
            }
            ZuvevUpdateJoystickData();  // set-up, handlers
        }
        ~FourControllers()
        {
            for (const auto& controller : controllers)
                controllerClass->disconnect(controller.get());
            ZuvevShellSetFunctions(nullptr);
            InputShutdown();
            SetManagerPtrInContext(ManagerContext::kInputManager, nullptr);
            DestroySingleObject(input);
        }

        InputManager* input = nullptr;
        gamecontrollers::ControllerClass* controllerClass = nullptr;
        std::vector<std::shared_ptr<gamecontrollers::Controller>> controllers;
    };

    int Key(const char* format, int a, int b = 0)
    {
        char name[48];
        std::snprintf(name, sizeof(name), format, a, b);
        return ZuvevStringToKey(name);
    }
}

static void BM_UpdateJoystickData(benchmark::State& state)
{
    FourControllers setUp;
    if (Key("joystick %d button %d", 4, 14) == 0)
        state.SkipWithError("no key names");
    for (auto _ : state)
        ZuvevUpdateJoystickData();
    benchmark::DoNotOptimize(setUp.input->GetJoystickPosition(1, 1));
}
BENCHMARK(BM_UpdateJoystickData);

static void BM_UpdateJoystickData_Baseline(benchmark::State& state)
{
    FourControllers setUp;
    std::array<std::array<int, 17>, kControllers + 1> keys{};
    for (int joystick = 1; joystick <= kControllers; ++joystick)
        for (int button = 0; button < 17; ++button)
            keys[size_t(joystick)][size_t(button)] = Key("joystick %d button %d", joystick, button);
    std::array<int, 17> merged{};
    for (int button = 0; button < 17; ++button)
        merged[size_t(button)] = Key("joystick button %d", button);

    for (auto _ : state)
    {
        std::array<bool, 17> pressed{};
        for (int i = 0; i < kControllers; ++i)
        {
            const int joystick = i + 1;
            const gamecontrollers::ExtendedGamepad& pad = *setUp.controllers[size_t(i)]->extendedGamepad();
            ZuvevSetJoystickPosition(joystick, 0, pad.leftThumbstick.xAxis);
            ZuvevSetJoystickPosition(joystick, 1, -pad.leftThumbstick.yAxis);
            ZuvevSetJoystickPosition(joystick, 2, pad.rightThumbstick.xAxis);
            ZuvevSetJoystickPosition(joystick, 3, -pad.rightThumbstick.yAxis);
            const gamecontrollers::ButtonInput* inputs[] = { &pad.dpad.up,       &pad.dpad.right,   &pad.dpad.down,    &pad.dpad.left,
                                                             &pad.buttonY,       &pad.buttonB,      &pad.buttonA,      &pad.buttonX,
                                                             &pad.leftShoulder,  &pad.rightShoulder, &pad.leftTrigger, &pad.rightTrigger };
            for (size_t b = 0; b < std::size(kButtons); ++b)
            {
                const int button = kButtons[b];
                ZuvevSetKeyState(keys[size_t(joystick)][size_t(button)], inputs[b]->pressed ? 1 : 0);
                pressed[size_t(button)] = pressed[size_t(button)] || inputs[b]->pressed;
                ZuvevSetJoystickPosition(joystick, button, inputs[b]->value != 0.0F ? 1.0F : 0.0F);
            }
            ZuvevSetKeyState(keys[size_t(joystick)][0], 0);
        }
        for (int button = 0; button < 17; ++button)
            ZuvevSetKeyState(merged[size_t(button)], pressed[size_t(button)] ? 1 : 0);
    }
    benchmark::DoNotOptimize(setUp.input->GetJoystickPosition(1, 1));
}
BENCHMARK(BM_UpdateJoystickData_Baseline);
