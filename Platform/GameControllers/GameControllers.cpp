#include "Platform/GameControllers/GameControllers.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <SDL2/SDL.h>

namespace gamecontrollers
{
    const char* const kFrameworkPath = "/System/Library/Frameworks/GameController.framework";
    const char* const kControllerClassName = "GCController";

    Controller::Controller(int profiles)
        : m_HasGamepad((profiles & kGamepad) != 0)
        , m_HasExtended((profiles & kExtendedGamepad) != 0)
        , m_HasMotion((profiles & kMotion) != 0)
    {
    }

    bool Controller::hasPauseHandler() const
    {
        std::lock_guard<std::mutex> lock(m_HandlerMutex);
        return m_PauseHandler != nullptr;
    }

    void Controller::setPauseHandler(PauseHandler handler)
    {
        std::shared_ptr<PauseHandler> installed = handler ? std::make_shared<PauseHandler>(std::move(handler)) : nullptr;
        std::lock_guard<std::mutex> lock(m_HandlerMutex);
        m_PauseHandler = std::move(installed);
    }

    void Controller::pressPause()
    {
        std::shared_ptr<PauseHandler> handler;
        {
            std::lock_guard<std::mutex> lock(m_HandlerMutex);
            handler = m_PauseHandler;
        }
        // Called unlocked: the handler may replace itself.
        if (handler != nullptr)
            (*handler)(*this);
    }

    namespace
    {
        // One SDL game controller and the controller it fills.
        struct HostController
        {
            SDL_GameController* sdl = nullptr;
            SDL_JoystickID instance = -1;
            std::shared_ptr<Controller> controller;
            bool startWasDown = false;
        };

        struct Registry
        {
            bool frameworkInstalled = true;
            bool hostTried = false;
            bool hostReady = false;
            std::chrono::steady_clock::time_point nextDetection;
            std::vector<HostController> host;
            std::vector<std::shared_ptr<Controller>> own;
            std::vector<Controller*> listed;
            ControllerClass controllerClass;
        };

        Registry& Shared()
        {
            static Registry* const registry = new Registry();
            return *registry;
        }

        void RebuildList(Registry& registry)
        {
            registry.listed.clear();
            for (const HostController& host : registry.host)
                registry.listed.push_back(host.controller.get());
            for (const std::shared_ptr<Controller>& own : registry.own)
                registry.listed.push_back(own.get());
        }

        // The game-controller subsystem only; its events are not queued
        // (nothing would take them): the state is read after each update.
        void StartHost(Registry& registry)
        {
            registry.hostTried = true;
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
                return;
            SDL_GameControllerEventState(SDL_IGNORE);
            SDL_JoystickEventState(SDL_IGNORE);
            registry.hostReady = true;
        }

        float StickAxis(SDL_GameController* sdl, SDL_GameControllerAxis axis, bool upIsNegative)
        {
            float value = float(SDL_GameControllerGetAxis(sdl, axis)) / 32767.0F;
            value = std::clamp(value, -1.0F, 1.0F);
            return upIsNegative ? -value : value;
        }

        ButtonInput Analogue(float value)
        {
            ButtonInput button;
            button.value = std::max(value, 0.0F);
            button.pressed = button.value >= 0.5F;  // past half travel
            return button;
        }

        ButtonInput Digital(SDL_GameController* sdl, SDL_GameControllerButton which)
        {
            ButtonInput button;
            button.pressed = SDL_GameControllerGetButton(sdl, which) != 0;
            button.value = button.pressed ? 1.0F : 0.0F;
            return button;
        }

        void SetStick(DirectionPad& pad, float x, float y)
        {
            pad.xAxis = x;
            pad.yAxis = y;
            pad.right = Analogue(x);
            pad.left = Analogue(-x);
            pad.up = Analogue(y);
            pad.down = Analogue(-y);
        }

        void Fill(HostController& host)
        {
            SDL_GameController* sdl = host.sdl;
            ExtendedGamepad& pad = *host.controller->extendedGamepad();
            SetStick(pad.leftThumbstick, StickAxis(sdl, SDL_CONTROLLER_AXIS_LEFTX, false), StickAxis(sdl, SDL_CONTROLLER_AXIS_LEFTY, true));
            SetStick(pad.rightThumbstick, StickAxis(sdl, SDL_CONTROLLER_AXIS_RIGHTX, false), StickAxis(sdl, SDL_CONTROLLER_AXIS_RIGHTY, true));
            pad.dpad.up = Digital(sdl, SDL_CONTROLLER_BUTTON_DPAD_UP);
            pad.dpad.down = Digital(sdl, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
            pad.dpad.left = Digital(sdl, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
            pad.dpad.right = Digital(sdl, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
            pad.dpad.xAxis = pad.dpad.right.value - pad.dpad.left.value;
            pad.dpad.yAxis = pad.dpad.up.value - pad.dpad.down.value;
            pad.buttonA = Digital(sdl, SDL_CONTROLLER_BUTTON_A);
            pad.buttonB = Digital(sdl, SDL_CONTROLLER_BUTTON_B);
            pad.buttonX = Digital(sdl, SDL_CONTROLLER_BUTTON_X);
            pad.buttonY = Digital(sdl, SDL_CONTROLLER_BUTTON_Y);
            pad.leftShoulder = Digital(sdl, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
            pad.rightShoulder = Digital(sdl, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
            pad.leftTrigger = Analogue(StickAxis(sdl, SDL_CONTROLLER_AXIS_TRIGGERLEFT, false));
            pad.rightTrigger = Analogue(StickAxis(sdl, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, false));
            // The press, not the hold, pauses.
            const bool startDown = SDL_GameControllerGetButton(sdl, SDL_CONTROLLER_BUTTON_START) != 0;
            const bool pressed = startDown && !host.startWasDown;
            host.startWasDown = startDown;
            if (pressed)
                host.controller->pressPause();
        }

        void UpdateHost(Registry& registry)
        {
            if (!registry.hostTried)
                StartHost(registry);
            if (!registry.hostReady)
                return;
            // Looking for newly plugged devices costs SDL a system call: with
            // no device known it looks at most every quarter second. A known
            // device (a virtual one is known once attached) is updated at
            // every listing.
            if (registry.host.empty() && SDL_NumJoysticks() == 0)
            {
                const auto now = std::chrono::steady_clock::now();
                if (now < registry.nextDetection)
                    return;
                registry.nextDetection = now + std::chrono::milliseconds(250);
            }
            SDL_GameControllerUpdate();
            bool changed = false;
            for (auto it = registry.host.begin(); it != registry.host.end();)
            {
                if (SDL_GameControllerGetAttached(it->sdl))
                {
                    ++it;
                    continue;
                }
                SDL_GameControllerClose(it->sdl);
                it = registry.host.erase(it);
                changed = true;
            }
            const int count = SDL_NumJoysticks();
            for (int device = 0; device < count; ++device)
            {
                if (!SDL_IsGameController(device))
                    continue;
                const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(device);
                const bool known = std::any_of(registry.host.begin(), registry.host.end(),
                                               [instance](const HostController& host) { return host.instance == instance; });
                if (known)
                    continue;
                HostController host;
                host.sdl = SDL_GameControllerOpen(device);
                if (host.sdl == nullptr)
                    continue;
                host.instance = instance;
                host.controller = std::make_shared<Controller>(Controller::kExtendedGamepad);
                registry.host.push_back(std::move(host));
                changed = true;
            }
            if (changed)
                RebuildList(registry);
            // A handler may look the controller up in the list: it is current by now.
            for (HostController& host : registry.host)
                Fill(host);
        }
    }

    const std::vector<Controller*>& ControllerClass::controllers()
    {
        Registry& registry = Shared();
        UpdateHost(registry);
        return registry.listed;
    }

    void ControllerClass::connect(const std::shared_ptr<Controller>& controller)
    {
        Registry& registry = Shared();
        registry.own.push_back(controller);
        RebuildList(registry);
    }

    void ControllerClass::disconnect(const Controller* controller)
    {
        Registry& registry = Shared();
        registry.own.erase(std::remove_if(registry.own.begin(), registry.own.end(),
                                          [controller](const std::shared_ptr<Controller>& own) { return own.get() == controller; }),
                           registry.own.end());
        RebuildList(registry);
    }

    ControllerClass* LookUpClass(const char* frameworkPath, const char* className)
    {
        Registry& registry = Shared();
        if (!registry.frameworkInstalled || frameworkPath == nullptr || className == nullptr)
            return nullptr;
        if (std::strcmp(frameworkPath, kFrameworkPath) != 0 || std::strcmp(className, kControllerClassName) != 0)
            return nullptr;
        return &registry.controllerClass;
    }

    void SetFrameworkInstalled(bool installed) { Shared().frameworkInstalled = installed; }
}
