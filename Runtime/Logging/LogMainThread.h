#pragma once
// Whether a message is logged on the main thread, as the log-message callbacks
// are told. The thread library, which sits above the sink and owns the main
// thread's identity, installs its answer at static initialisation; until then
// every message counts as logged off the main thread.

typedef bool LogIsMainThreadQuery();

void SetLogIsMainThreadQuery(LogIsMainThreadQuery* query);
