#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptingWrapperStandIn.h"

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/Object.h"

namespace Scripting
{
    ScriptingObjectPtr ScriptingWrapperFor(Object* object) { return object != nullptr ? object->GetCachedScriptingObject() : nullptr; }
    ScriptingObjectPtr GetScriptingWrapperForInstanceID(int instanceID) { return ScriptingWrapperFor(InstanceIDToObject(instanceID)); }
}
