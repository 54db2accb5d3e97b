#pragma once
// The shell's one on-screen keyboard, headless: its text and flags in memory,
// and what was asked of it, for tests. The person typing is the test
// (ShellKeyboardFinish).
//
// Threads: main thread.

#include <string>

void ZuvevKeyboard_Create(unsigned keyboardType, int autocorrection, int multiline, int secure, int alert,
                          const char* text, const char* placeholder);
void ZuvevKeyboard_Show();
void ZuvevKeyboard_Hide();
int ZuvevKeyboard_IsActive();
int ZuvevKeyboard_IsDone();
int ZuvevKeyboard_WasCanceled();
void ZuvevKeyboard_SetInputHidden(int hidden);
// UTF-8; valid until the text changes.
const char* ZuvevKeyboard_GetText();
void ZuvevKeyboard_SetText(const char* text);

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
