#pragma once
// The engine's calls into the shell's one on-screen keyboard, forwarded to
// what the shell installed (the real keyboard of Classes/UI, or the recording
// one of Platform/Device/Testing). With nothing installed they do nothing and
// answer 0, or the empty text.
//
// Threads: main thread.

// Nonzero integers are true; texts are UTF-8 (null: empty).
void ZuvevKeyboard_Create(unsigned keyboardType, int autocorrection, int multiline, int secure, int alert,
                          const char* text, const char* placeholder);
void ZuvevKeyboard_Show();
void ZuvevKeyboard_Hide();
int ZuvevKeyboard_IsActive();
int ZuvevKeyboard_IsDone();
int ZuvevKeyboard_WasCanceled();
void ZuvevKeyboard_SetInputHidden(int hidden);
// UTF-8, never null; valid until the next keyboard call.
const char* ZuvevKeyboard_GetText();
void ZuvevKeyboard_SetText(const char* text);

struct ZuvevShellKeyboardFunctions
{
    void (*create)(unsigned keyboardType, int autocorrection, int multiline, int secure, int alert, const char* text,
                   const char* placeholder) = nullptr;
    void (*show)() = nullptr;
    void (*hide)() = nullptr;
    int (*isActive)() = nullptr;
    int (*isDone)() = nullptr;
    int (*wasCanceled)() = nullptr;
    void (*setInputHidden)(int hidden) = nullptr;
    const char* (*getText)() = nullptr;
    void (*setText)(const char* text) = nullptr;
};
// Copied; null removes them.
void ZuvevShellSetKeyboardFunctions(const ZuvevShellKeyboardFunctions* functions);
