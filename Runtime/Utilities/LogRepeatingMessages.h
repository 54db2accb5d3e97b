#pragma once
// Logging a message once: repeats of the same (text, mode, instance ID) are
// suppressed until the state is cleared after the next scene load. Any thread.

// Logs the message (error number 0, no file, line 0) unless it was already
// logged with the same mode and instance ID. Before the start-up registry has
// run, and after shutdown, every call logs.
void LogRepeatingStringWithFlags(const char* message, int mode, int instanceID = 0);

// Forgets the messages logged so far; called after each scene load finishes.
void ClearRepeatingLogMessageState();
