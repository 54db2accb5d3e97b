#include "Platform/TextInput/WindowKeyboard.h"

#include <algorithm>

#include <SDL2/SDL.h>

#include "Platform/TextInput/TextInput.h"
#include "Platform/Window/Window.h"

namespace textinput
{
    WindowKeyboard::WindowKeyboard(const window::Window& window)
    {
        const double height = std::min<double>(kKeyboardHeight, window.Height());
        SetKeyboardFrame({ 0, window.Height() - height, double(window.Width()), height });
        SetFirstResponderObserver([](bool editing) {
            if (editing)
                SDL_StartTextInput();
            else
                SDL_StopTextInput();
        });
        // A first responder from before comes with its text input.
        if (FirstResponder() != nullptr)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
        m_Observer = window::AddEventObserver(HandleEvent);
    }

    WindowKeyboard::~WindowKeyboard()
    {
        window::RemoveEventObserver(m_Observer);
        SetFirstResponderObserver(nullptr);
        SetKeyboardFrame({});
        SDL_StopTextInput();
    }

    bool WindowKeyboard::HandleEvent(const SDL_Event& event)
    {
        if (FirstResponder() == nullptr)
            return false;
        if (event.type == SDL_TEXTINPUT)
            return TypeText(event.text.text);
        if (event.type != SDL_KEYDOWN)
            return false;
        switch (event.key.keysym.sym)
        {
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                PressReturn();
                return true;
            case SDLK_ESCAPE:
                PressCancel();
                return true;
            case SDLK_BACKSPACE:
                return DeleteBackward();
            default:
                return false;
        }
    }
}
