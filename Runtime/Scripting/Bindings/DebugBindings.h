#pragma once
// The log mode of a script-side log type (0 error, 1 assert, 2 warning, 3
// log, 4 exception); any other type logs as an assertion.
int LogModeForScriptLogType(int logType);
