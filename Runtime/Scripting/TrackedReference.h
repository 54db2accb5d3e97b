#pragma once
// The base of native records that script code sees through a wrapper of their
// own (coroutines, asynchronous operations): the record holds a GC handle to
// its wrapper, and the wrapper's first field points back at the record. When
// the record goes, a wrapper still alive reads a null native pointer.
//
// Threads: the main thread, or a thread attached to the managed runtime.

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class TrackedReferenceBase
{
public:
    TrackedReferenceBase() = default;
    TrackedReferenceBase(const TrackedReferenceBase&) = delete;
    TrackedReferenceBase& operator=(const TrackedReferenceBase&) = delete;
    // Detaches the wrapper (native pointer cleared) and frees the handle.
    virtual ~TrackedReferenceBase();

    // The handle to the wrapper; 0 while there is none.
    ScriptingGCHandle m_MonoObjectReference = 0;
};

namespace Scripting
{
    // Null for null; the live wrapper of the record; else (a stale handle is
    // freed) a new instance of the class, no constructor run, whose first field
    // points at the record and which the record now holds.
    ScriptingObjectPtr TrackedReferenceBaseToScriptingObjectImpl(TrackedReferenceBase* reference, ScriptingClassPtr klass);
    // The record a tracked reference's wrapper points at; null once detached.
    TrackedReferenceBase* GetTrackedReferenceFromScriptingWrapper(ScriptingObjectPtr wrapper);
}
