#pragma once
// Attaching a worker thread to the managed runtime for a while, counted, so
// that nested users of one thread share one attachment. Up to four threads
// at once; the engine wraps code that calls scripts from a worker thread
// (the game-service callbacks) in the pair.
//
// Threads: any; the table is guarded by its own mutex.

#include "Runtime/Scripting/Backend/ScriptingTypes.h"
#include "Runtime/Threads/Thread.h"

// The calling thread's ID, its count raised when it holds an entry already;
// 0 when all four entries belong to other threads (the thread then stays
// unattached and must not call scripts).
ThreadId AttachScriptingThread(ScriptingDomainPtr domain);
// Lowers the calling thread's count (the argument is not used); at 0 the
// thread is detached and its entry freed. Whether the thread had an entry.
bool DetachScriptingThread(ScriptingThreadPtr thread);
