#pragma once
// The windowed player's main window: SDL video on an X11 display, one window
// of a size in points (at scale 1 a point is a pixel), and the events of its
// queue. Other code sees every event before the shell handles it through an
// event observer (an on-screen keyboard's text input, a splash drawn before
// the first frame); the shell's own handler comes last.
//
// SDL video stays open for the process once a window was opened: the EGL
// display the window's surface lives on uses SDL's X connection.
//
// Threads: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace window
{
    class Window
    {
    public:
        // Opens SDL video (once) and a shown window of the size in points.
        // Null without a display, with a one-line reason in `error`.
        static std::unique_ptr<Window> Open(const char* title, int widthPoints, int heightPoints, std::string& error);
        // The open window opened last, or null.
        static Window* Main();
        ~Window();
        Window(const Window&) = delete;
        Window& operator=(const Window&) = delete;

        SDL_Window* Handle() const { return m_Window; }
        uint32_t ID() const { return m_ID; }
        // The X11 connection (an Xlib `Display*`) and window behind it.
        void* XDisplay() const { return m_XDisplay; }
        unsigned long XWindow() const { return m_XWindow; }
        // The window's size in points (its coordinates).
        int Width() const { return m_Width; }
        int Height() const { return m_Height; }
        // What the window shows now, read from the X server (after the
        // server has handled every request sent): RGBA8, rows top first,
        // alpha 255, `Width() * Height()` pixels. False when the server
        // refuses (the window unmapped or off screen).
        bool ReadPixels(std::vector<uint8_t>& rgba) const;

    private:
        Window() = default;
        SDL_Window* m_Window = nullptr;
        uint32_t m_ID = 0;
        void* m_XDisplay = nullptr;
        unsigned long m_XWindow = 0;
        int m_Width = 0;
        int m_Height = 0;
    };

    // An observer sees an event before the shell's handler; answering true
    // consumes it (later observers and the handler do not see it).
    // Observers run in the order they were added.
    typedef std::function<bool(const SDL_Event& event)> EventObserver;
    // Answers an id above 0 for RemoveEventObserver.
    int AddEventObserver(EventObserver observer);
    // An unknown id is ignored. An observer may remove itself or another one
    // while it runs: a removed observer sees no later event.
    void RemoveEventObserver(int id);

    // The shell's handler: every event no observer consumed.
    typedef std::function<void(const SDL_Event& event)> EventHandler;
    void SetEventHandler(EventHandler handler);

    // One event through the observers, then the handler.
    void DispatchEvent(const SDL_Event& event);
    // Takes every pending event from SDL's queue and dispatches it; answers
    // how many there were. Nothing before video is open.
    int PumpEvents();
}
