#include "Classes/WindowedBackEnd.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "Classes/HeadlessTouches.h"
#include "Classes/UI/ZuvevView.h"
#include "Classes/ZuvevAppController.h"
#include "Platform/Application/Application.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Clock/PlatformClock.h"
#include "Platform/Display/PlatformDisplay.h"
#include "Platform/Display/Touch.h"
#include "Platform/EGL/PlatformEGL.h"
#include "Platform/FrameClock/FrameClock.h"
#include "Platform/Window/Window.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
    std::unique_ptr<window::Window> s_Window;
    egl::WindowSurface s_Surface = nullptr;
    std::unique_ptr<app::RunLoopTimer> s_Pump;
    int s_Pumps = 0;

    struct TestEvent
    {
        int pump;
        std::string kind;
        int finger = 0, x = 0, y = 0;
    };
    std::vector<TestEvent> s_TestEvents;
    struct TestCapture
    {
        int pump;
        std::string path;
    };
    std::vector<TestCapture> s_TestCaptures;

    WindowedBackEnd::WindowTouches s_Touches;

    ZuvevView* RenderingView()
    {
        ZuvevAppController* controller = ZuvevAppController::Current();
        return controller != nullptr ? dynamic_cast<ZuvevView*>(controller->zuvevView()) : nullptr;
    }

    // The touches still down when the window loses its input are cancelled.
    void CancelTouches()
    {
        if (ZuvevView* view = RenderingView())
            s_Touches.CancelAll(*view, GetTimeSinceStartup());
    }

    void HandleEvent(const SDL_Event& event)
    {
        app::Application* application = app::Application::Shared();
        if (application == nullptr)
            return;
        WindowedBackEnd::TouchChange change;
        if (WindowedBackEnd::TouchFromEvent(event, s_Window->Width(), s_Window->Height(), change))
        {
            if (ZuvevView* view = RenderingView())
                s_Touches.Change(*view, change, GetTimeSinceStartup());
            return;
        }
        switch (event.type)
        {
            case SDL_WINDOWEVENT:
                switch (event.window.event)
                {
                    case SDL_WINDOWEVENT_FOCUS_LOST: CancelTouches(); application->Deactivate(); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: application->Activate(); break;
                    case SDL_WINDOWEVENT_MINIMIZED: CancelTouches(); application->EnterBackground(); break;
                    case SDL_WINDOWEVENT_RESTORED: application->EnterForeground(); break;
                    case SDL_WINDOWEVENT_CLOSE: application->Terminate(); break;
                    default: break;
                }
                break;
            case SDL_QUIT: application->Terminate(); break;
            default: break;
        }
    }

    // The test hooks' events of this pump, pushed as SDL would queue them.
    void PushTestEvents()
    {
        for (const TestEvent& hook : s_TestEvents)
        {
            if (hook.pump != s_Pumps)
                continue;
            SDL_Event event;
            SDL_zero(event);
            const bool fromTouch = hook.kind.rfind("touch-mouse-", 0) == 0;
            const std::string kind = fromTouch ? hook.kind.substr(12) : hook.kind;
            if (hook.kind.rfind("finger-", 0) == 0)
            {
                event.type = hook.kind == "finger-down" ? SDL_FINGERDOWN : hook.kind == "finger-up" ? SDL_FINGERUP : SDL_FINGERMOTION;
                event.tfinger.windowID = s_Window->ID();
                event.tfinger.touchId = 1;
                event.tfinger.fingerId = hook.finger;
                event.tfinger.x = float(hook.x) / float(s_Window->Width());
                event.tfinger.y = float(hook.y) / float(s_Window->Height());
                event.tfinger.pressure = 1.0F;
            }
            else if (kind == "down" || kind == "up")
            {
                event.type = kind == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                event.button.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
                event.button.windowID = s_Window->ID();
                event.button.button = SDL_BUTTON_LEFT;
                event.button.state = kind == "down" ? SDL_PRESSED : SDL_RELEASED;
                event.button.clicks = 1;
                event.button.x = hook.x;
                event.button.y = hook.y;
            }
            else if (hook.kind == "move")
            {
                event.type = SDL_MOUSEMOTION;
                event.motion.windowID = s_Window->ID();
                event.motion.state = SDL_BUTTON_LMASK;
                event.motion.x = hook.x;
                event.motion.y = hook.y;
            }
            else
            {
                event.type = SDL_WINDOWEVENT;
                event.window.windowID = s_Window->ID();
                event.window.event = hook.kind == "focus-lost"     ? SDL_WINDOWEVENT_FOCUS_LOST
                                     : hook.kind == "focus-gained" ? SDL_WINDOWEVENT_FOCUS_GAINED
                                     : hook.kind == "minimize"     ? SDL_WINDOWEVENT_MINIMIZED
                                     : hook.kind == "restore"      ? SDL_WINDOWEVENT_RESTORED
                                                                   : SDL_WINDOWEVENT_CLOSE;
            }
            SDL_PushEvent(&event);
        }
    }

    bool WritePPM(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        std::fprintf(file, "P6\n%d %d\n255\n", width, height);
        bool written = true;
        for (size_t i = 0; i + 3 < rgba.size() && written; i += 4)
            written = std::fwrite(&rgba[i], 1, 3, file) == 3;
        return std::fclose(file) == 0 && written;
    }

    void WriteTestCaptures()
    {
        for (const TestCapture& capture : s_TestCaptures)
        {
            if (capture.pump != s_Pumps)
                continue;
            std::vector<uint8_t> shown;
            ZuvevView* view = RenderingView();
            const display::GLLayer* layer = view != nullptr ? view->platformView()->Layer() : nullptr;
            const bool written = s_Window->ReadPixels(shown) && WritePPM(capture.path + ".window", s_Window->Width(), s_Window->Height(), shown) &&
                                 layer != nullptr && !layer->ShownImage().pixels.empty() &&
                                 WritePPM(capture.path + ".frame", layer->ShownImage().width, layer->ShownImage().height, layer->ShownImage().pixels);
            printf_console("Player: window capture at pump %d %s %s\n", s_Pumps, written ? "written to" : "failed for", capture.path.c_str());
        }
    }

    void Pump()
    {
        PushTestEvents();
        WriteTestCaptures();
        window::PumpEvents();
        ++s_Pumps;
    }

    bool ParseNumber(const std::string& text, int& value)
    {
        char* end = nullptr;
        const long parsed = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || parsed < 0 || parsed > 1000000000L)
            return false;
        value = int(parsed);
        return true;
    }
}

namespace WindowedBackEnd
{
    bool TouchFromEvent(const SDL_Event& event, int windowWidth, int windowHeight, TouchChange& change)
    {
        switch (event.type)
        {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                    return false;
                change.device = SDL_MOUSE_TOUCHID;
                change.finger = 0;
                change.phase = event.type == SDL_MOUSEBUTTONDOWN ? ZuvevTouch::kBegan : ZuvevTouch::kEnded;
                change.x = float(event.button.x);
                change.y = float(event.button.y);
                return true;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID || (event.motion.state & SDL_BUTTON_LMASK) == 0)
                    return false;
                change.device = SDL_MOUSE_TOUCHID;
                change.finger = 0;
                change.phase = ZuvevTouch::kMoved;
                change.x = float(event.motion.x);
                change.y = float(event.motion.y);
                return true;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                change.device = event.tfinger.touchId;
                change.finger = event.tfinger.fingerId;
                change.phase = event.type == SDL_FINGERDOWN ? ZuvevTouch::kBegan : event.type == SDL_FINGERUP ? ZuvevTouch::kEnded : ZuvevTouch::kMoved;
                change.x = event.tfinger.x * float(windowWidth);
                change.y = event.tfinger.y * float(windowHeight);
                return true;
            default:
                return false;
        }
    }

    display::TouchTracker::TouchMethod WindowTouches::CountingTouchMethods(ZuvevView& view)
    {
        return [this, methods = TouchMethodsOf(view)](int phase, const ZuvevTouchSet& touches, const ZuvevTouchEvent& event) {
            if (phase == ZuvevTouch::kBegan)
                ++m_Began;
            else if (phase == ZuvevTouch::kEnded)
                ++m_Ended;
            else if (phase == ZuvevTouch::kCancelled)
                ++m_Cancelled;
            methods(phase, touches, event);
        };
    }

    void WindowTouches::Change(ZuvevView& view, const TouchChange& change, double timestamp)
    {
        m_Down.Change(change.device, change.finger, change.phase, change.x, change.y, timestamp, *view.platformView(), CountingTouchMethods(view));
    }

    void WindowTouches::CancelAll(ZuvevView& view, double timestamp) { m_Down.CancelAll(timestamp, *view.platformView(), CountingTouchMethods(view)); }

    // The test hooks from the arguments (others are skipped).
    bool ParseTestHooks(const std::vector<std::string>& arguments, std::string& error)
    {
        static const char* const kKinds[] = { "down",        "move",        "up",           "touch-mouse-down", "touch-mouse-up", "finger-down", "finger-move",
                                              "finger-up",   "focus-lost",  "focus-gained", "minimize",         "restore",        "close" };
        for (size_t i = 0; i < arguments.size(); ++i)
        {
            const std::string& arg = arguments[i];
            if (arg != "--test-window-event" && arg != "--test-window-capture")
                continue;
            if (i + 1 >= arguments.size())
            {
                error = arg + ": missing value";
                return false;
            }
            const std::string value = arguments[++i];
            std::vector<std::string> fields;
            for (size_t at = 0;;)
            {
                const size_t colon = arg == "--test-window-capture" && fields.size() == 1 ? std::string::npos : value.find(':', at);
                fields.push_back(value.substr(at, colon == std::string::npos ? std::string::npos : colon - at));
                if (colon == std::string::npos)
                    break;
                at = colon + 1;
            }
            int pump = 0;
            const std::string kind = fields.size() > 1 ? fields[1] : std::string();
            const bool finger = kind.rfind("finger-", 0) == 0;
            const bool pointer = finger || kind == "down" || kind == "move" || kind == "up" || kind.rfind("touch-mouse-", 0) == 0;
            bool ok = fields.size() >= 2 && ParseNumber(fields[0], pump) && !fields[1].empty();
            if (ok && arg == "--test-window-capture")
            {
                s_TestCaptures.push_back(TestCapture{ pump, fields[1] });
                continue;
            }
            TestEvent event{ pump, ok ? fields[1] : std::string() };
            // The numbers after the kind: a finger's id, then a pointer's X and Y.
            const size_t numbers = finger ? 3 : pointer ? 2 : 0;
            ok = ok && std::find(std::begin(kKinds), std::end(kKinds), event.kind) != std::end(kKinds) && fields.size() == 2 + numbers;
            int* const targets[] = { finger ? &event.finger : &event.x, finger ? &event.x : &event.y, &event.y };
            for (size_t n = 0; ok && n < numbers; ++n)
                ok = ParseNumber(fields[2 + n], *targets[n]);
            if (!ok)
            {
                error = arg + ": bad value \"" + value + "\"";
                return false;
            }
            s_TestEvents.push_back(event);
        }
        return true;
    }

    bool OpenMainWindow(const std::vector<std::string>& arguments, const display::ScreenDesc& screen, std::string& error)
    {
        if (!ParseTestHooks(arguments, error))
            return false;
        s_Window = window::Window::Open("Player", int(std::lround(screen.widthPoints)), int(std::lround(screen.heightPoints)), error);
        if (s_Window == nullptr)
            return false;
        if (!egl::UseX11Display(s_Window->XDisplay(), s_Window->XWindow()) || !egl::IsX11Display())
        {
            error = "the OpenGL ES driver cannot draw on the window's display";
            s_Window.reset();
            return false;
        }
        return true;
    }

    void Start(app::Application& application)
    {
        ZuvevView* view = RenderingView();
        if (view != nullptr)
        {
            ShellSetGLView(view->platformView());
            // In batch mode there is no context: the window stays empty.
            s_Surface = egl::CreateWindowSurface(s_Window->XWindow());
            if (s_Surface != nullptr && view->platformView()->Layer() != nullptr)
                egl::ShowLayerInWindow(view->platformView()->Layer(), s_Surface);
        }
        window::SetEventHandler(&HandleEvent);
        s_Pump.reset(new app::RunLoopTimer(&Pump, 1.0 / FrameClock::kRefreshRate));
        app::RunLoop::Main().AddTimer(*s_Pump, app::kCommonRunLoopModes);
        application.Activate();
    }

    void Close()
    {
        if (s_Window == nullptr)
            return;
        if (s_Pump != nullptr)
            s_Pump->Invalidate();
        s_Pump.reset();
        window::SetEventHandler(nullptr);
        egl::DestroyWindowSurface(s_Surface);
        s_Surface = nullptr;
        s_Window.reset();
        s_Touches.Clear();
        printf_console("Player: window: %d touches began, %d ended, %d cancelled\n", s_Touches.Began(), s_Touches.Ended(), s_Touches.Cancelled());
    }
}
