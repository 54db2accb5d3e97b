#pragma once
// The native record of a running coroutine: a script enumerator stepped by
// the engine, owned by one script component (MonoBehaviour keeps the list of
// its records). Every pending wait (a queued delayed call, a completion
// callback, a coroutine waiting for this one) and a step in progress each
// hold one reference; at 0 the coroutine is done, leaves its behaviour's list
// and frees its enumerator handle. The record itself lives on while a
// script-side Coroutine object points at it.
//
// Threads: main thread, except CleanupCoroutineGC (the finalizer thread).

#include <cstdint>

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class MonoBehaviour;
class AsyncOperation;
class Object;

struct Coroutine : public ListElement
{
    Coroutine() = default;
    ~Coroutine();
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;

    ScriptingObjectPtr enumerator = nullptr;
    ScriptingGCHandle enumeratorHandle = 0;
    // Null when started from an enumerator.
    ScriptingMethodVu2Rid coroutineMethod;
    ScriptingMethodVu2Rid moveNext;
    ScriptingMethodVu2Rid current;
    // Null once stopped.
    MonoBehaviour* behaviour = nullptr;
    int32_t refCount = 1;
    // Set while a script-side Coroutine object points at this record.
    int32_t isReferencedByScript = 0;
    bool done = false;
    Coroutine* continueWhenFinished = nullptr;
    Coroutine* waitingFor = nullptr;
    AsyncOperation* asyncOperation = nullptr;

    // One step; then the handling of the value it yielded.
    void Run();
    // The delayed-call and completion callback (owner object, record).
    static void ContinueCoroutine(Object* owner, void* coroutine);
    // The matching cleanup: drops one reference.
    static void CleanupCoroutine(void* coroutine);
    // For the script-side object's finalizer.
    static void CleanupCoroutineGC(void* coroutine);
    // Delayed-call matchers.
    static bool CompareCoroutineMethodName(void* callBackUserData, void* cancelUserData);
    static bool CompareCoroutineEnumerator(void* callBackUserData, void* cancelUserData);
    static bool CompareCoroutineDirect(void* callBackUserData, void* cancelUserData);
};

// The script-side Coroutine object for a record (null for null); marks the
// record referenced by script.
ScriptingObjectPtr CreateManagedWrapperForCoroutine(Coroutine* coroutine);
