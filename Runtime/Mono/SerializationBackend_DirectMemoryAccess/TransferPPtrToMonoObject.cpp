#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferPPtrToMonoObject.h"

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

ScriptingObjectPtr TransferPPtrToMonoObject(int instanceID, ScriptingClassPtr, void*, uint32_t transferFlags)
{
    return TransferPPtrToMonoObjectUnChecked(instanceID, transferFlags);
}

ScriptingObjectPtr TransferPPtrToMonoObjectUnChecked(int instanceID, uint32_t transferFlags)
{
    if ((transferFlags & kThreadedSerialization) == 0)
        return Scripting::GetScriptingWrapperForInstanceID(instanceID);
    if (instanceID == 0)
        return nullptr;
    // The loading thread loads nothing: a registered object is taken from
    // the map under the lock, any other is preallocated.
    LockObjectCreation();
    if (Object* object = Object::IDToPointer(instanceID))
    {
        ScriptingObjectPtr wrapper = Scripting::ScriptingWrapperFor(object);
        UnlockObjectCreation();
        return wrapper;
    }
    UnlockObjectCreation();
    Object* preallocated = PreallocateObjectFromPersistentManager(instanceID, true);
    return preallocated != nullptr ? Scripting::ScriptingWrapperFor(preallocated) : nullptr;
}
