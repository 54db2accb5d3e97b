#include "Platform/Device/ShellKeyboard.h"

namespace
{
    ZuvevShellKeyboardFunctions s_Keyboard;
}

void ZuvevShellSetKeyboardFunctions(const ZuvevShellKeyboardFunctions* functions)
{
    s_Keyboard = functions != nullptr ? *functions : ZuvevShellKeyboardFunctions();
}

void ZuvevKeyboard_Create(unsigned keyboardType, int autocorrection, int multiline, int secure, int alert,
                          const char* text, const char* placeholder)
{
    if (s_Keyboard.create != nullptr)
        s_Keyboard.create(keyboardType, autocorrection, multiline, secure, alert, text, placeholder);
}

void ZuvevKeyboard_Show()
{
    if (s_Keyboard.show != nullptr)
        s_Keyboard.show();
}

void ZuvevKeyboard_Hide()
{
    if (s_Keyboard.hide != nullptr)
        s_Keyboard.hide();
}

int ZuvevKeyboard_IsActive() { return s_Keyboard.isActive != nullptr ? s_Keyboard.isActive() : 0; }
int ZuvevKeyboard_IsDone() { return s_Keyboard.isDone != nullptr ? s_Keyboard.isDone() : 0; }
int ZuvevKeyboard_WasCanceled() { return s_Keyboard.wasCanceled != nullptr ? s_Keyboard.wasCanceled() : 0; }

void ZuvevKeyboard_SetInputHidden(int hidden)
{
    if (s_Keyboard.setInputHidden != nullptr)
        s_Keyboard.setInputHidden(hidden);
}

const char* ZuvevKeyboard_GetText()
{
    const char* text = s_Keyboard.getText != nullptr ? s_Keyboard.getText() : nullptr;
    return text != nullptr ? text : "";
}

void ZuvevKeyboard_SetText(const char* text)
{
    if (s_Keyboard.setText != nullptr)
        s_Keyboard.setText(text);
}
