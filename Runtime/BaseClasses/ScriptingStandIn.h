#pragma once
// Stand-in for the managed runtime's handles and engine-object wrappers until
// the scripting layer exists: exactly the calls the object model makes on
// them. A wrapper here is a plain record with the two fields the engine reads
// and writes (the cached native pointer and the instance ID).
//
// Threads: handles may be made and freed on any thread (a lock guards the
// handle table); wrappers are touched on the main thread only.

#include <cstddef>
#include <cstdint>

// The script-side object of an engine object.
struct ScriptingObject
{
    void* cachedPtr = nullptr;
    int instanceID = 0;
};
typedef ScriptingObject* ScriptingObjectPtr;

// A strong handle that keeps the object alive until it is freed: a 32-bit
// value widened to 64 bits, never 0.
uint64_t scripting_gchandle_new(ScriptingObjectPtr object);
// Frees a handle made by scripting_gchandle_new; 0 and unknown handles are ignored.
void scripting_gchandle_free(uint64_t handle);

namespace Scripting
{
    // Stores the native object pointer in the wrapper; null detaches it. Null wrapper: nothing.
    void SetCachedPtrOnScriptingWrapper(ScriptingObjectPtr object, void* cachedPtr);
    // Stores the instance ID in the wrapper (0 after destruction). Null wrapper: nothing.
    void SetInstanceIDOnScriptingWrapper(ScriptingObjectPtr object, int instanceID);
    // The instance ID stored in the wrapper; 0 for null.
    int GetInstanceIDFromScriptingWrapper(ScriptingObjectPtr object);
}

// The managed runtime's domain and thread attachment. The stand-in has one
// domain; a thread attached and not yet detached counts as attached.
struct ScriptingDomain;
struct ScriptingThread;
ScriptingDomain* scripting_domain_get();
// Attaches the calling thread; a null domain attaches nothing and returns null.
ScriptingThread* scripting_thread_attach(ScriptingDomain* domain);
// The calling thread's managed thread, null when not attached.
ScriptingThread* scripting_thread_current();
// Null is ignored.
void scripting_thread_detach(ScriptingThread* thread);

namespace ScriptingStandIn
{
    // Threads attached and not detached.
    int GetAttachedThreadCount();

    // Handles made and not freed yet, so tests can see that none leak.
    size_t GetLiveHandleCount();
}
