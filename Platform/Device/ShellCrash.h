#pragma once
// The shell's stop for a fatal unhandled script exception.
//
// Threads: the main thread (the only caller is the unhandled-exception call
// of script code, which acts only there).

// Logs that the application ends because of an unhandled script exception
// and aborts the process. With a hook installed (tests) it runs the hook
// instead and returns when the hook returns.
void CrashedCheckBellowForHintsWhy();

// Replaces the ending of the process; null restores it. Set-up only.
typedef void (*ShellCrashHook)();
void SetShellCrashHook(ShellCrashHook hook);
