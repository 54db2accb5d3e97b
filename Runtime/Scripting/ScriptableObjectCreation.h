#pragma once
// Creating script-backed assets (ScriptableObject instances): the engine
// holds each as a script component without a game object.
//
// Threads: main thread only.

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

namespace Scripting
{
    // A new asset of the class of the System.Type, its defaults applied when
    // asked; its script object, or null for a type without a class.
    ScriptingObjectPtr CreateScriptableObjectWithType(ScriptingObjectPtr systemType, bool applyDefaults);
    // By the class's full name, through its script asset; null with a logged
    // error when there is no such script, it is not a ScriptableObject class
    // or its class is missing.
    ScriptingObjectPtr CreateScriptableObject(const char* className);
    // For a script object that script code made with new (no instance ID
    // yet): warns, then gives it an engine object with defaults applied. An
    // object that has an instance ID is left alone.
    void CreateEngineScriptableObject(ScriptingObjectPtr object);
}
