#pragma once
// Between managed classes and native class IDs. A script class maps to the
// script component's ID (114) even when its name is a native class's name;
// a managed engine class maps to its own native class ID.
//
// Threads: main thread, or any attached thread once the assemblies are open.

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

namespace Scripting
{
    // The native class ID of the class or of its nearest base with one; -1 for
    // a class that does not derive from the engine's object class. A name
    // match counts only when both sides agree on being a script class.
    int GetClassIDFromScriptingClass(ScriptingClassPtr klass);
    // The class-ID table's managed class; null without one or without open assemblies.
    ScriptingClassPtr ClassIDToScriptingType(int classID);
}
