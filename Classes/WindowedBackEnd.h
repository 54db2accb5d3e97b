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
// PUMP:KIND[:X:Y]" pushes an SDL event when the PUMP-th taking of events
// (from 0) begins, KIND one of down, move, up (the left button at window
// point X, Y), focus-lost, focus-gained, minimize, restore, close;
// "--test-window-capture PUMP:PATH" then writes what the window shows, read
// through X, to PATH.window and the layer's last presented frame to
// PATH.frame (binary PPM files).
//
// Threads: main thread.

#include <string>
#include <vector>

namespace app
{
    class Application;
}

namespace WindowedBackEnd
{
    // The test hooks from the arguments (others are skipped). False with a
    // one-line error for a bad hook.
    bool ParseTestHooks(const std::vector<std::string>& arguments, std::string& error);
    // Before the shell starts: the window and the EGL display on its
    // connection. False with a one-line reason (no display, or a driver
    // without the X11 platform).
    bool OpenMainWindow(int widthPoints, int heightPoints, std::string& error);
    // The back-end the application main hands the launched application:
    // the window's surface, the events, then the application becomes active.
    void Start(app::Application& application);
    // When the application terminates, before the engine's clean-up: the
    // surface and the window go, and a line with the touches the window
    // sent is printed. Nothing without a window (headless, or closed).
    void Close();
}
