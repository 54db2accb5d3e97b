#pragma once
// The engine's log-message callback that forwards every logged message to
// the script side (Application.CallLogCallback), on the thread that logs.
// A thread not attached to the runtime is attached for the call through the
// counted table, and the message is not delivered when the table is full; a
// thread attached already (main, loading, finalizer) calls as it is and stays
// attached.
void LogCallbackImplementation(const char* message, const char* stackTrace, int logType, bool mainThread);
