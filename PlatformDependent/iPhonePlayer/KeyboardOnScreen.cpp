#include "PlatformDependent/iPhonePlayer/KeyboardOnScreen.h"

#include "Platform/Device/ShellKeyboard.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"

KeyboardOnScreen::KeyboardOnScreen(const std::string& text, unsigned keyboardType, bool autocorrection, bool multiline,
                                   bool secure, bool alert, const std::string& placeholder)
    : m_KeyboardType(keyboardType), m_Placeholder(placeholder), m_Autocorrection(autocorrection),
      m_Multiline(multiline), m_Secure(secure), m_Alert(alert)
{
    ZuvevKeyboard_Create(keyboardType, autocorrection, multiline, secure, alert, text.c_str(), placeholder.c_str());
    iphone::ShouldFireShowKeyboard();
}

bool KeyboardOnScreen::isActive() const { return ZuvevKeyboard_IsActive() != 0; }
bool KeyboardOnScreen::isDone() const { return ZuvevKeyboard_IsDone() != 0; }
bool KeyboardOnScreen::wasCanceled() const { return ZuvevKeyboard_WasCanceled() != 0; }

std::string KeyboardOnScreen::getText() const
{
    const char* text = ZuvevKeyboard_GetText();
    return text != nullptr ? std::string(text) : std::string();
}

void KeyboardOnScreen::setText(const std::string& text) { ZuvevKeyboard_SetText(text.c_str()); }

void KeyboardOnScreen::setActive(bool active)
{
    if (active)
        ZuvevKeyboard_Show();
    else
        ZuvevKeyboard_Hide();
}

void KeyboardOnScreen::setInputHidden(bool hidden) { ZuvevKeyboard_SetInputHidden(hidden ? 1 : 0); }

void KeyboardOnScreen::Hide() { ZuvevKeyboard_Hide(); }
