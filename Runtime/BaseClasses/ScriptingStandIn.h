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

#include "Runtime/Containers/dynamic_array.h"

class Object;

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
// The declarations whose parameters name no stand-in type sit in the
// stand-in's namespace, so that a program linking the scripting backend as
// well gets no second definition of them.
struct ScriptingDomain;
struct ScriptingThread;
namespace ScriptingStandIn
{
    // Frees a handle made by scripting_gchandle_new; 0 and unknown handles are ignored.
    void scripting_gchandle_free(uint64_t handle);
    ScriptingDomain* scripting_domain_get();
    // The calling thread's managed thread, null when not attached.
    ScriptingThread* scripting_thread_current();
}
using ScriptingStandIn::scripting_domain_get;
using ScriptingStandIn::scripting_gchandle_free;
using ScriptingStandIn::scripting_thread_current;

namespace Scripting
{
    // Stores the native object pointer in the wrapper; null detaches it. Null wrapper: nothing.
    void SetCachedPtrOnScriptingWrapper(ScriptingObjectPtr object, void* cachedPtr);
    // Stores the instance ID in the wrapper (0 after destruction). Null wrapper: nothing.
    void SetInstanceIDOnScriptingWrapper(ScriptingObjectPtr object, int instanceID);
    // The instance ID stored in the wrapper; 0 for null.
    int GetInstanceIDFromScriptingWrapper(ScriptingObjectPtr object);
}

// A script class as the object model sees it: what its script asset, the
// attribute helpers and the update lists ask of the managed runtime. Tests and
// the stand-in script assets describe classes with it; the records live as
// long as anything refers to them.
struct ScriptingClass
{
    const char* name = "";
    const char* nameSpace = "";
    ScriptingClass* parent = nullptr;
    // The script asset's type code: 0 a script component class, -1 no class
    // information yet, -4 abstract, -6 generic, -2, -7 or 1 not a component.
    int scriptType = 0;
    bool isEditorScript = false;
    // Marked single-instance: a game object holds at most one component of
    // this class or of a class derived from it.
    bool disallowMultipleInclusion = false;
    // The types the class requires; null entries are allowed and skipped.
    dynamic_array<ScriptingClass*> requiredComponents;
    // Which update lists a component of the class joins.
    bool hasUpdate = false;
    bool hasFixedUpdate = false;
    bool hasLateUpdate = false;
    // The class's Awake method: run when a component of the class is woken
    // from loading, creation or instantiation (modes 3 and 4).
    void (*awake)(Object& behaviour) = nullptr;
};
typedef ScriptingClass* ScriptingClassPtr;

// The class is the base or derives from it (a class is its own subclass).
bool scripting_class_is_subclass_of(ScriptingClassPtr klass, ScriptingClassPtr base);
const char* scripting_class_get_name(ScriptingClassPtr klass);
const char* scripting_class_get_namespace(ScriptingClassPtr klass);

// The types the class declares it requires, in declaration order; null when
// it declares none (a class inherits its bases' declarations).
const dynamic_array<ScriptingClass*>* RequiredComponentsOf(ScriptingClassPtr klass);
// The nearest class of the base chain (the class itself included) marked
// single-instance; null when none is.
ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass);
// The script-side class of an engine class (namespace "ZuvevEngine", the
// class's name, parent the class of its base); null for an unregistered ID.
// Class ID 0 gives the base of all engine-object wrappers.
ScriptingClassPtr ClassIDToScriptingClass(int classID);

// The managed runtime's domain and thread attachment. The stand-in has one
// domain; a thread attached and not yet detached counts as attached.
// Attaches the calling thread; a null domain attaches nothing and returns null.
ScriptingThread* scripting_thread_attach(ScriptingDomain* domain);
// Null is ignored.
void scripting_thread_detach(ScriptingThread* thread);

// The engine assembly's own classes that engine code refers to, looked up
// once on first use.
struct CoreScriptingClasses
{
    // "ZuvevEngine.UserAuthorizationDialog", a script component class (its
    // parent is the script-side class of MonoBehaviour, class 114): the
    // dialog shown while a camera or microphone permission request is pending.
    ScriptingClassPtr userAuthorizationDialog = nullptr;
};
const CoreScriptingClasses& GetCoreScriptingClasses();

namespace ScriptingStandIn
{
    // Threads attached and not detached.
    int GetAttachedThreadCount();

    // Handles made and not freed yet, so tests can see that none leak.
    size_t GetLiveHandleCount();
}

#include <vector>

// The managed-heap walk that finds which engine-object wrappers scripts still
// reach. In the stand-in the managed heap is a graph the caller describes: a
// set of static roots and, per managed object, the managed objects its fields
// hold. Every wrapper counts as an object of the filter class.
struct ScriptingLivenessState;
typedef void ScriptingFilteredObjectCallback(ScriptingObjectPtr* objects, int count, void* userData);
typedef void ScriptingWorldCallback();

// Starts a walk; reachable objects are reported to the callback in arrays, and
// the world callbacks run as the managed world stops and restarts around each walk.
ScriptingLivenessState* scripting_liveness_calculation_begin(const void* filterClass, int maxObjectCount,
                                                             ScriptingFilteredObjectCallback* callback, void* userData,
                                                             ScriptingWorldCallback* onWorldStarted,
                                                             ScriptingWorldCallback* onWorldStopped);
// Walks from every static field.
void scripting_liveness_calculation_from_statics(ScriptingLivenessState* state);
// Walks from one managed object (null: nothing).
void scripting_liveness_calculation_from_root(ScriptingObjectPtr root, ScriptingLivenessState* state);
// Finishes the walk and frees its state.
void scripting_liveness_calculation_end(ScriptingLivenessState* state);

namespace ScriptingStandIn
{
    // The managed heap of the walk above: static roots, and the objects each
    // managed object's fields hold. Set up and cleared by tests.
    void AddStaticRoot(ScriptingObjectPtr object);
    void AddManagedReference(ScriptingObjectPtr from, ScriptingObjectPtr to);
    void ClearManagedHeap();

    // The unload notification of a script object without game object (its
    // disable and destroy messages): the stand-in records the instance IDs it
    // was given, in order, and answers whether the managed object is still bound.
    bool WillUnloadScriptableObject(int instanceID, ScriptingObjectPtr managedObject);
    std::vector<int> GetWillUnloadLog();
    void ClearWillUnloadLog();
}
