#pragma once
// The recording shell's on-screen keyboard (installed with the rest of
// Testing/TestShell.h, before main): its text and flags in memory and what
// was asked of it. The person typing is the test (ShellKeyboardFinish).
//
// Threads: main thread.

#include <string>

struct ShellKeyboardState
{
    unsigned keyboardType = 0;
    bool autocorrection = false, multiline = false, secure = false, alert = false;
    std::string text, placeholder;
    bool active = false, done = false, canceled = false, inputHidden = false;
    int createCount = 0, showCount = 0, hideCount = 0;
};
const ShellKeyboardState& GetShellKeyboardState();
// Back to the state at start.
void ResetShellKeyboard();
// The person closes the keyboard: done, or canceled.
void ShellKeyboardFinish(bool canceled);
// Installs the recording keyboard again (after a test removed or replaced it).
void InstallTestShellKeyboard();
