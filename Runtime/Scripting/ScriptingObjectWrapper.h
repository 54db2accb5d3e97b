#pragma once
// The script-side wrapper of an engine object: found, made once and connected
// under the object-creation lock, so that every thread asking for one
// object's wrapper gets the same one.
//
// Threads: any thread attached to the managed runtime.

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class Object;

namespace Scripting
{
    // Null for null; the existing wrapper; else, except for a script component
    // (class 114, whose script object the component makes itself), a new
    // wrapper of the nearest managed class of the class chain, connected.
    // Null when no managed class exists for the chain.
    ScriptingObjectPtr ScriptingWrapperFor(Object* object);
    // Under the object-creation lock: the object's wrapper when it got one
    // meanwhile (the given one is dropped), else the given wrapper, now
    // carrying the object's native pointer and instance ID and stored in it.
    ScriptingObjectPtr ConnectScriptingWrapperToObject(ScriptingObjectPtr wrapper, Object* object);
    // Null for 0; else the wrapper of the object the ID names, loading it when
    // it is a file object not in memory; null when there is no such object.
    ScriptingObjectPtr GetScriptingWrapperForInstanceID(int instanceID);
    // A new reference array of the element class holding the objects in order.
    ScriptingArrayPtr CreateScriptingArrayFromScriptingObjects(ScriptingObjectPtr const* objects, int count,
                                                               ScriptingClassPtr elementClass);
}
