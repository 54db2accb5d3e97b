#pragma once
// The engine object of a script constructor (Internal_Create and the like):
// made under "BaseObject" with an instance ID and reset, given the
// constructor's settings, then connected to the script object being
// constructed and awakened as an object created from code.
//
// Threads: main thread.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

// applySettings(T&) answers whether the settings were taken. When it answers
// false the object is destroyed, the script object stays unconnected, and
// null is returned: the binding then raises its own exception.
template<class T, class ApplySettings>
T* CreateEngineObjectForScriptObject(ScriptingObjectOfType<T> self, ApplySettings&& applySettings)
{
    T* object = ZUVEV_NEW(T, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateAndAssignInstanceID(object);
    object->Reset();
    if (!applySettings(*object))
    {
        DestroySingleObject(object);
        return nullptr;
    }
    Scripting::ConnectScriptingWrapperToObject(self.GetScriptingObject(), object);
    object->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return object;
}

template<class T>
T* CreateEngineObjectForScriptObject(ScriptingObjectOfType<T> self)
{
    return CreateEngineObjectForScriptObject(self, [](T&) { return true; });
}
