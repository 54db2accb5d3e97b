#include "Classes/WindowedBackEnd.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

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
        int x = 0, y = 0;
    };
    std::vector<TestEvent> s_TestEvents;
    struct TestCapture
    {
        int pump;
        std::string path;
    };
    std::vector<TestCapture> s_TestCaptures;

    // The touches down, by SDL touch device and finger (the mouse is its own
    // device), with the counts for the closing line.
    struct Down
    {
        SDL_TouchID device;
        SDL_FingerID finger;
        ZuvevTouchRef touch;  // null: not delivered (a second touch on a single-touch view)
    };
    std::vector<Down> s_Down;
    int s_Began = 0, s_Ended = 0, s_Cancelled = 0;

    ZuvevView* RenderingView()
    {
        ZuvevAppController* controller = ZuvevAppController::Current();
        return controller != nullptr ? dynamic_cast<ZuvevView*>(controller->zuvevView()) : nullptr;
    }

    // One touch changed, through the rendering view's touch methods, with
    // the event of every touch down (and the one that just went up).
    void ChangeTouch(SDL_TouchID device, SDL_FingerID finger, int phase, float x, float y)
    {
        ZuvevView* view = RenderingView();
        if (view == nullptr)
            return;
        auto found = std::find_if(s_Down.begin(), s_Down.end(), [&](const Down& down) { return down.device == device && down.finger == finger; });
        if ((phase == ZuvevTouch::kBegan) == (found != s_Down.end()))
            return;  // a repeat down, or a move or up of nothing down
        ZuvevTouchRef touch;
        if (phase == ZuvevTouch::kBegan)
        {
            const bool another = std::any_of(s_Down.begin(), s_Down.end(), [](const Down& down) { return down.touch != nullptr; });
            if (view->platformView()->MultipleTouchEnabled() || !another)
            {
                touch = std::make_shared<ZuvevTouch>();
                touch->view = view->platformView();
                touch->x = touch->previousX = x;
                touch->y = touch->previousY = y;
            }
            s_Down.push_back(Down{ device, finger, touch });
        }
        else
        {
            touch = found->touch;
            if (phase != ZuvevTouch::kMoved)
                s_Down.erase(found);
            if (touch != nullptr)
            {
                touch->previousX = touch->x;
                touch->previousY = touch->y;
                touch->x = x;
                touch->y = y;
            }
        }
        if (touch == nullptr)
            return;
        touch->phase = phase;
        touch->timestamp = GetTimeSinceStartup();
        ZuvevTouchEvent event;
        for (const Down& down : s_Down)
            if (down.touch != nullptr)
                event.allTouches.push_back(down.touch);
        if (phase == ZuvevTouch::kEnded || phase == ZuvevTouch::kCancelled)
            event.allTouches.push_back(touch);
        const ZuvevTouchSet changed{ touch };
        switch (phase)
        {
            case ZuvevTouch::kBegan: ++s_Began; view->touchesBegan(changed, event); break;
            case ZuvevTouch::kMoved: view->touchesMoved(changed, event); break;
            case ZuvevTouch::kEnded: ++s_Ended; view->touchesEnded(changed, event); break;
            default: ++s_Cancelled; view->touchesCancelled(changed, event); break;
        }
    }

    // The touches still down when the window loses its input are cancelled.
    void CancelTouches()
    {
        while (!s_Down.empty())
        {
            const Down down = s_Down.back();
            if (down.touch == nullptr)
                s_Down.pop_back();
            else
                ChangeTouch(down.device, down.finger, ZuvevTouch::kCancelled, down.touch->x, down.touch->y);
        }
    }

    void HandleEvent(const SDL_Event& event)
    {
        app::Application* application = app::Application::Shared();
        if (application == nullptr)
            return;
        switch (event.type)
        {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                    ChangeTouch(SDL_MOUSE_TOUCHID, 0, event.type == SDL_MOUSEBUTTONDOWN ? ZuvevTouch::kBegan : ZuvevTouch::kEnded, float(event.button.x),
                                float(event.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID && (event.motion.state & SDL_BUTTON_LMASK) != 0)
                    ChangeTouch(SDL_MOUSE_TOUCHID, 0, ZuvevTouch::kMoved, float(event.motion.x), float(event.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
            {
                // Finger places are fractions of the window.
                const int phase = event.type == SDL_FINGERDOWN ? ZuvevTouch::kBegan : event.type == SDL_FINGERUP ? ZuvevTouch::kEnded : ZuvevTouch::kMoved;
                ChangeTouch(event.tfinger.touchId, event.tfinger.fingerId, phase, event.tfinger.x * float(s_Window->Width()),
                            event.tfinger.y * float(s_Window->Height()));
                break;
            }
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
            if (hook.kind == "down" || hook.kind == "up")
            {
                event.type = hook.kind == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                event.button.windowID = s_Window->ID();
                event.button.button = SDL_BUTTON_LEFT;
                event.button.state = hook.kind == "down" ? SDL_PRESSED : SDL_RELEASED;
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
    bool ParseTestHooks(const std::vector<std::string>& arguments, std::string& error)
    {
        static const char* const kKinds[] = { "down", "move", "up", "focus-lost", "focus-gained", "minimize", "restore", "close" };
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
            const bool pointer = fields.size() > 1 && (fields[1] == "down" || fields[1] == "move" || fields[1] == "up");
            bool ok = fields.size() >= 2 && ParseNumber(fields[0], pump) && !fields[1].empty();
            if (ok && arg == "--test-window-capture")
            {
                s_TestCaptures.push_back(TestCapture{ pump, fields[1] });
                continue;
            }
            TestEvent event{ pump, ok ? fields[1] : std::string() };
            ok = ok && std::find(std::begin(kKinds), std::end(kKinds), event.kind) != std::end(kKinds) && fields.size() == (pointer ? 4u : 2u) &&
                 (!pointer || (ParseNumber(fields[2], event.x) && ParseNumber(fields[3], event.y)));
            if (!ok)
            {
                error = arg + ": bad value \"" + value + "\"";
                return false;
            }
            s_TestEvents.push_back(event);
        }
        return true;
    }

    bool OpenMainWindow(int widthPoints, int heightPoints, std::string& error)
    {
        s_Window = window::Window::Open("Player", widthPoints, heightPoints, error);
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
        s_Down.clear();
        printf_console("Player: window: %d touches began, %d ended, %d cancelled\n", s_Began, s_Ended, s_Cancelled);
    }
}
