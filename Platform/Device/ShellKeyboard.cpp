#include "Platform/Device/ShellKeyboard.h"

namespace
{
    ShellKeyboardState s_Keyboard;
}

void ZuvevKeyboard_Create(unsigned keyboardType, int autocorrection, int multiline, int secure, int alert,
                          const char* text, const char* placeholder)
{
    s_Keyboard.keyboardType = keyboardType;
    s_Keyboard.autocorrection = autocorrection != 0;
    s_Keyboard.multiline = multiline != 0;
    s_Keyboard.secure = secure != 0;
    s_Keyboard.alert = alert != 0;
    s_Keyboard.text = text != nullptr ? text : "";
    s_Keyboard.placeholder = placeholder != nullptr ? placeholder : "";
    s_Keyboard.done = false;
    s_Keyboard.canceled = false;
    ++s_Keyboard.createCount;
}

void ZuvevKeyboard_Show()
{
    s_Keyboard.active = true;
    s_Keyboard.done = false;
    s_Keyboard.canceled = false;
    ++s_Keyboard.showCount;
}

void ZuvevKeyboard_Hide()
{
    s_Keyboard.active = false;
    ++s_Keyboard.hideCount;
}

int ZuvevKeyboard_IsActive() { return s_Keyboard.active ? 1 : 0; }
int ZuvevKeyboard_IsDone() { return s_Keyboard.done ? 1 : 0; }
int ZuvevKeyboard_WasCanceled() { return s_Keyboard.canceled ? 1 : 0; }
void ZuvevKeyboard_SetInputHidden(int hidden) { s_Keyboard.inputHidden = hidden != 0; }
const char* ZuvevKeyboard_GetText() { return s_Keyboard.text.c_str(); }
void ZuvevKeyboard_SetText(const char* text) { s_Keyboard.text = text != nullptr ? text : ""; }

const ShellKeyboardState& GetShellKeyboardState()
{
    return s_Keyboard;
}

void ResetShellKeyboard()
{
    s_Keyboard = ShellKeyboardState();
}

void ShellKeyboardFinish(bool canceled)
{
    s_Keyboard.active = false;
    s_Keyboard.done = true;
    s_Keyboard.canceled = canceled;
}
