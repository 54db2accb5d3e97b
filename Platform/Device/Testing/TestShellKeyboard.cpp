#include "Platform/Device/Testing/TestShellKeyboard.h"

#include "Platform/Device/ShellKeyboard.h"

namespace
{
    ShellKeyboardState s_Keyboard;

    void Create(unsigned keyboardType, int autocorrection, int multiline, int secure, int alert, const char* text,
                const char* placeholder)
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

    void Show()
    {
        s_Keyboard.active = true;
        s_Keyboard.done = false;
        s_Keyboard.canceled = false;
        ++s_Keyboard.showCount;
    }

    void Hide()
    {
        s_Keyboard.active = false;
        ++s_Keyboard.hideCount;
    }

    int IsActive() { return s_Keyboard.active ? 1 : 0; }
    int IsDone() { return s_Keyboard.done ? 1 : 0; }
    int WasCanceled() { return s_Keyboard.canceled ? 1 : 0; }
    void SetInputHidden(int hidden) { s_Keyboard.inputHidden = hidden != 0; }
    const char* GetText() { return s_Keyboard.text.c_str(); }
    void SetText(const char* text) { s_Keyboard.text = text != nullptr ? text : ""; }

    // Installed before main, with the rest of the recording shell.
    const bool s_Installed = (InstallTestShellKeyboard(), true);
}

void InstallTestShellKeyboard()
{
    ZuvevShellKeyboardFunctions functions;
    functions.create = Create;
    functions.show = Show;
    functions.hide = Hide;
    functions.isActive = IsActive;
    functions.isDone = IsDone;
    functions.wasCanceled = WasCanceled;
    functions.setInputHidden = SetInputHidden;
    functions.getText = GetText;
    functions.setText = SetText;
    ZuvevShellSetKeyboardFunctions(&functions);
}

const ShellKeyboardState& GetShellKeyboardState() { return s_Keyboard; }

void ResetShellKeyboard() { s_Keyboard = ShellKeyboardState(); }

void ShellKeyboardFinish(bool canceled)
{
    s_Keyboard.active = false;
    s_Keyboard.done = true;
    s_Keyboard.canceled = canceled;
}
