#pragma once
// The native record of a running coroutine: a script enumerator stepped by
// the engine, owned by one script component (MonoBehaviour keeps the list of
// its records). Every pending wait (a queued delayed call, a completion
// callback, a coroutine waiting for this one) and a step in progress each
// hold one reference; at 0 the coroutine is done, leaves its behaviour's list
// and frees its enumerator handle. The record itself lives on while a
// script-side Coroutine object points at it, so that script code can still
// yield it (which continues at once) or stop it (which does nothing).
//
// Where a step resumes: a yielded null, a plain object, WaitForSeconds, a
// finished asynchronous operation or a nested routine that ended at once
// resume in a later frame's delayed-call pass after Update (mode 10: frame
// time, not before the next frame); WaitForFixedUpdate in the next fixed-step
// pass (mode 1); WaitForEndOfFrame in this frame's end pass (mode 32); a
// nested routine or a yielded coroutine inside the step that ends it; a
// download or an asynchronous operation in its completion callback.
//
// Threads: main thread. CleanupCoroutineGC may be reached from the managed
// runtime's finalizer thread: there it only posts a main-thread message-loop
// job, which does the release, so no record is ever touched off the main
// thread.

#include <cstdint>

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class MonoBehaviour;
class AsyncOperation;
class Object;

struct Coroutine : public ListElement
{
    Coroutine();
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
    // Held with a reference from the yield until the record is done or waits
    // on another operation.
    AsyncOperation* asyncOperation = nullptr;

    // One step; then the handling of the value it yielded.
    void Run();
    // The delayed-call and completion callback (owner object, record): runs
    // the record when the owner is still its behaviour, else logs
    // "Coroutine continue failure".
    static void ContinueCoroutine(Object* owner, void* coroutine);
    // The matching cleanup: drops one reference.
    static void CleanupCoroutine(void* coroutine);
    // For the script-side object's finalizer: the script no longer refers to
    // the record. Off the main thread it posts the release to the main
    // thread's message loop and does nothing else.
    static void CleanupCoroutineGC(void* coroutine);
    // Delayed-call matchers: the record's coroutine method has the name (a
    // C string); the record's enumerator is the object; the record itself.
    static bool CompareCoroutineMethodName(void* callBackUserData, void* cancelUserData);
    static bool CompareCoroutineEnumerator(void* callBackUserData, void* cancelUserData);
    static bool CompareCoroutineDirect(void* callBackUserData, void* cancelUserData);

    // Records that exist now (made and not yet freed), on every thread.
    static int GetLiveCount();

private:
    void ProcessCurrentValue(ScriptingObjectPtr value);
    void WaitInDelayedCall(float delay, int mode);
};

// The script-side Coroutine object for a record (null for null, or when the
// engine assembly has no Coroutine class); marks the record referenced by
// script.
ScriptingObjectPtr CreateManagedWrapperForCoroutine(Coroutine* coroutine);

