#pragma once
// The shell's windowed back-end: the main screen is a window of its point
// size (Platform/Window), the EGL display is opened on the window's X11
// connection before the rendering API is selected (contexts cannot change
// displays), and every present of the rendering view's layer is copied into
// the window's surface and swapped. The frame clock runs on the steady clock
// (real time); the window's events are taken 60 times a second:
// - the left mouse button is one touch, finger events are touches by finger
//   (mouse events made from fingers are ignored), through the rendering
//   view's touch methods;
// - focus lost or gained: the application resigns or becomes active;
//   minimised or restored: it enters the background or the foreground;
//   closing the window terminates it.
//
// Test hooks (the windowed player's arguments): "--test-window-event
// PUMP:KIND[:FINGER][:X:Y]" pushes an SDL event when the PUMP-th taking of
// events (from 0) begins, KIND one of down, move, up (the left button at
// window point X, Y), touch-mouse-down, touch-mouse-up (the same, as SDL
// makes them from a finger), finger-down, finger-move, finger-up (the
// finger of that id), focus-lost, focus-gained, minimize, restore, close;
// "--test-window-capture PUMP:PATH" then writes what the window shows, read
// through X, to PATH.window and the layer's last presented frame to
// PATH.frame (binary PPM files).
//
// Threads: main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Display/Touch.h"
#include "Platform/Display/TouchScript.h"

union SDL_Event;
class ZuvevView;
namespace display
{
    struct ScreenDesc;
}

namespace app
{
    class Application;
}

namespace WindowedBackEnd
{
    // A touch an SDL event changes: the touch device (the mouse is its own)
    // and finger, the phase (ZuvevTouch's), the place in window points.
    struct TouchChange
    {
        int64_t device = 0;
        int64_t finger = 0;
        int phase = ZuvevTouch::kBegan;
        float x = 0.0F, y = 0.0F;
    };
    // False for an event that is no touch: not a left-button or finger
    // event, a motion without the left button, or a mouse event SDL made
    // from a finger. Finger places are fractions of the window's size.
    bool TouchFromEvent(const SDL_Event& event, int windowWidth, int windowHeight, TouchChange& change);

    // The window's touches down, by device and finger, sent through the
    // rendering view's touch methods, each with the event of every touch down
    // (and the one that just went up). A finger that goes down while another
    // touch is down on a view without multiple touch is never delivered,
    // nor are its moves and its up.
    class WindowTouches
    {
    public:
        // A repeated down, or a move or up of nothing down, is ignored.
        void Change(ZuvevView& view, const TouchChange& change, double timestamp);
        // Every touch down is cancelled (the window lost its input).
        void CancelAll(ZuvevView& view, double timestamp);
        // Forgets the touches down without sending anything.
        void Clear() { m_Down.Clear(); }
        int Began() const { return m_Began; }
        int Ended() const { return m_Ended; }
        int Cancelled() const { return m_Cancelled; }

    private:
        // The view's touch methods, counting what they were sent.
        display::TouchTracker::TouchMethod CountingTouchMethods(ZuvevView& view);

        display::TouchTracker m_Down;
        int m_Began = 0, m_Ended = 0, m_Cancelled = 0;
    };

    // Before the shell starts: the test hooks from the arguments (others are
    // skipped), then the window of the main screen's point size and the EGL
    // display on its connection. False with a one-line reason (a bad hook,
    // no display, or a driver without the X11 platform).
    bool OpenMainWindow(const std::vector<std::string>& arguments, const display::ScreenDesc& screen, std::string& error);
    // The back-end the application main hands the launched application:
    // the window's surface, the events, then the application becomes active.
    void Start(app::Application& application);
    // When the application terminates, before the engine's clean-up: the
    // surface and the window go, and a line with the touches the window
    // sent is printed. Nothing without a window (headless, or closed).
    void Close();
}
