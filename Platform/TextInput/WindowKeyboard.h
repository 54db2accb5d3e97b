#pragma once
// The on-screen keyboard of a window (Platform/Window): while a text input is
// first responder the host's text input is on, and the window's events type
// into it: text events insert their text, Return (also the keypad's) is the
// input's return key, Escape its toolbar's Cancel, Backspace deletes. The
// keyboard's frame is the bottom kKeyboardHeight points of the window (all
// of a shorter one).
//
// Threads: main thread.

union SDL_Event;

namespace window
{
    class Window;
}

namespace textinput
{
    class WindowKeyboard
    {
    public:
        // Observes the window's events until destroyed (the window outlives it).
        explicit WindowKeyboard(const window::Window& window);
        ~WindowKeyboard();
        WindowKeyboard(const WindowKeyboard&) = delete;
        WindowKeyboard& operator=(const WindowKeyboard&) = delete;

        // What one event does; true when it went to the first responder (the
        // event is then consumed). Nothing without a first responder.
        static bool HandleEvent(const SDL_Event& event);

    private:
        int m_Observer = 0;
    };
}
