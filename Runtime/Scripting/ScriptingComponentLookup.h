#pragma once
// Component searches for script code (GetComponent and its kin): by native
// class ID, by script class or by interface, on one game object, upwards
// through the parents or downwards through the children, returning the first
// match, a new array or filling a script-side List<T>.
//
// Threads: main thread only.

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

namespace Zuvev
{
    class GameObject;
    class Component;
}

// One search request, as the internal calls fill it.
struct ScriptingGetComponentsArgs
{
    Zuvev::GameObject* gameObject = nullptr;
    ScriptingObjectPtr systemTypeInstance = nullptr;     // the System.Type asked for; null raises
    ScriptingObjectPtr resultList = nullptr;             // a List<T> to fill, or null for a new array
    bool recursive = false;
    bool firstOnly = false;
    bool includeInactive = false;
    int32_t upwards = 0;                                 // with recursion: 1 the parents, 0 the children
    bool useSearchTypeAsArrayReturnType = false;         // else the array's element class is Component
};

// How a candidate component is matched.
struct CompareParameters
{
    enum Kind
    {
        kByClassID = 0,
        kByScriptClass = 2,
        kByInterface = 3,
    };
    Kind kind = kByClassID;
    int classID = -1;
    ScriptingClassPtr klass = nullptr;
};

// The first match's wrapper (first only), null with a filled list, else a new
// array of every match. A null type raises ArgumentException.
ScriptingObjectPtr ScriptingGetComponentsOfTypeFromGameObject(const ScriptingGetComponentsArgs& args);
// GetComponent: a type with a native class ID tests the component list
// directly; other types take the general search of the game object alone.
ScriptingObjectPtr ScriptingGetComponentsOfTypeFromGameObjectFastPath(Zuvev::GameObject& gameObject, ScriptingObjectPtr systemTypeInstance);
void DetermineSearchMethod(ScriptingClassPtr klass, CompareParameters& parameters);

// The searches behind the request: one game object (whether active or not),
// and with recursion (upwards through the parents, or downwards, where an
// excluded inactive child hides its subtree). firstOnly stops at one match.
void GetComponentsImplementation(Zuvev::GameObject& gameObject, bool firstOnly, const CompareParameters& parameters,
                                 dynamic_array<Zuvev::Component*>& result);
void GetComponentsImplementationRecurse(Zuvev::GameObject& gameObject, bool includeInactive, bool firstOnly, bool upwards,
                                        const CompareParameters& parameters, dynamic_array<Zuvev::Component*>& result);
