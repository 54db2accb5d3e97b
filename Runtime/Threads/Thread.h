#pragma once
// Engine threads. (Stand-in: only the thread identifiers exist so far.)

#include <pthread.h>

typedef pthread_t ThreadId;

class Thread
{
public:
    // The main thread; set at static initialization and again at engine start.
    static ThreadId mainThreadId;

    static ThreadId GetCurrentThreadID() { return pthread_self(); }
    static bool CurrentThreadIsMainThread() { return pthread_equal(GetCurrentThreadID(), mainThreadId) != 0; }
};
