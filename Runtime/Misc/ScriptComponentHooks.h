#pragma once
// How the object life cycle reaches script components (class 114 and
// derived) and the component rules of script classes: the script layer
// (Runtime/Mono) installs its implementation when it registers the script
// component. Without one, script components have no class, no script and no
// rules, and nothing here calls into script code.
//
// Threads: installed and removed on the main thread at class registration and
// cleanup; read on the main thread (cloning also under the object-creation
// lock, where SetScriptingDataFrom must not load anything).

#include <string>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class MonoScript;
class Object;
namespace Zuvev { class Component; }

class ScriptComponentHooks
{
public:
    virtual ~ScriptComponentHooks() {}

    // ---- A script component
    // Its script class; null without one.
    virtual ScriptingClassPtr GetClass(const Zuvev::Component& behaviour) = 0;
    virtual PPtr<MonoScript> GetScript(const Zuvev::Component& behaviour) = 0;
    // "Namespace.Name", or the name alone; empty without a class.
    virtual std::string GetScriptFullClassName(const Zuvev::Component& behaviour) = 0;
    // Gives a clone the source's script before its fields are copied.
    virtual void SetScriptingDataFrom(Zuvev::Component& clone, const Zuvev::Component& source) = 0;
    // True while its destruction callbacks run.
    virtual bool IsDestroying(const Zuvev::Component& behaviour) = 0;
    // OnDisable of a script-backed asset about to be unloaded; whether its
    // script object is still alive afterwards.
    virtual bool WillUnloadScriptableObject(Object& behaviour) = 0;
    // The behaviour's "OnRenderObject", from the render manager's pass.
    virtual void InvokeOnRenderObject(Zuvev::Component& /*behaviour*/) {}

    // ---- Script classes
    // The types the class requires (declaration order, bases' declarations
    // included); nulls are possible.
    virtual void GetRequiredComponents(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& types) = 0;
    // The nearest class of the base chain marked single-instance; null when none is.
    virtual ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass) = 0;
    // The script asset of the class; null when none is known.
    virtual MonoScript* FindScript(ScriptingClassPtr klass) = 0;
};

// Null until the script layer installs its hooks.
ScriptComponentHooks* GetScriptComponentHooks();
void SetScriptComponentHooks(ScriptComponentHooks* hooks);
