#pragma once
// Stand-in for what the script components will learn from their classes'
// method caches and the engine assembly's attribute helpers, until those
// exist: a record per script class with its kind, update flags, Awake,
// required components and single-instance marker, and the records of the
// engine classes. The object model's managed objects, handles and threads are
// the scripting backend's; only these records stand in, in their own
// namespace so that they never meet the backend's class handles.
//
// Threads: records are made on the main thread and read on any thread.

#include <vector>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class Object;

namespace ScriptingStandIn
{
    // A script class as the object model sees it. Tests and the stand-in
    // script assets describe classes with it; the records live as long as
    // anything refers to them.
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
    // The record of an engine class (namespace "ZuvevEngine", the class's name,
    // parent the record of its base); null for an unregistered ID. Class ID 0
    // gives the base of all engine-object wrappers.
    ScriptingClassPtr ClassIDToScriptingClass(int classID);

    // The engine assembly's own script component classes engine code refers to.
    struct CoreScriptingClasses
    {
        // "ZuvevEngine.UserAuthorizationDialog", a script component class (its
        // parent is the record of MonoBehaviour, class 114): the dialog shown
        // while a camera or microphone permission request is pending.
        ScriptingClassPtr userAuthorizationDialog = nullptr;
    };
    const CoreScriptingClasses& GetCoreScriptingClasses();

    // The unload notification of a script object without game object (its
    // disable and destroy messages): the stand-in records the instance IDs it
    // was given, in order, and answers whether the managed object is still bound.
    bool WillUnloadScriptableObject(int instanceID, ScriptingObjectPtr managedObject);
    std::vector<int> GetWillUnloadLog();
    void ClearWillUnloadLog();
}
