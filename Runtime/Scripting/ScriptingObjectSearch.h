#pragma once
// Finding loaded objects for script code: all objects of a managed type, and
// a game object's component by type name.
//
// Threads: main thread only.

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

namespace Zuvev
{
    class GameObject;
}

namespace Scripting
{
    // Which loaded objects FindObjectsOfType returns.
    enum FindMode
    {
        kFindAssets = 0,            // everything but objects hidden with hide-flag value 4
        kFindActiveSceneObjects = 1, // also not persistent, and only what is active in a scene (script-backed assets kept)
        kFindAnything = 2,          // hidden objects too
    };

    // The wrappers of the loaded objects of the type (a System.Type) that pass
    // the mode's filter, in instance-ID order, as a new array of the type.
    // Null, with a logged error, for a type without a class or one that does
    // not derive from the engine's object class.
    ScriptingArrayPtr FindObjectsOfType(ScriptingObjectPtr systemType, int mode);

    // GetComponent by type name: an engine component class, else a script
    // class (its script asset, else a script component's class of that full
    // name); the first matching component's wrapper, or null.
    ScriptingObjectPtr GetScriptingWrapperOfComponentOfGameObject(Zuvev::GameObject& gameObject, const char* typeName);
}
