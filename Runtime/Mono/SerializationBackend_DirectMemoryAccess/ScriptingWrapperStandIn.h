#pragma once
// Stands in for the scripting utilities' wrapper lookups until they land:
// the wrapper an engine object already has, none made. Replaced by the real
// ones (same names) and deleted when they exist.

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class Object;

namespace Scripting
{
    ScriptingObjectPtr ScriptingWrapperFor(Object* object);
    ScriptingObjectPtr GetScriptingWrapperForInstanceID(int instanceID);
}
