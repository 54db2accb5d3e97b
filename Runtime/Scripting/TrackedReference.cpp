#include "Runtime/Scripting/TrackedReference.h"

#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

namespace
{
    // The wrapper's first field, right after the 16-byte object header.
    TrackedReferenceBase** NativePointerSlot(ScriptingObjectPtr wrapper)
    {
        return reinterpret_cast<TrackedReferenceBase**>(reinterpret_cast<char*>(wrapper) + 16);
    }
}

TrackedReferenceBase::~TrackedReferenceBase()
{
    if (m_MonoObjectReference == 0)
        return;
    if (ScriptingObjectPtr wrapper = scripting_gchandle_get_target(m_MonoObjectReference))
        *NativePointerSlot(wrapper) = nullptr;
    scripting_gchandle_free(m_MonoObjectReference);
    m_MonoObjectReference = 0;
}

namespace Scripting
{
ScriptingObjectPtr TrackedReferenceBaseToScriptingObjectImpl(TrackedReferenceBase* reference, ScriptingClassPtr klass)
{
    if (reference == nullptr)
        return nullptr;
    if (reference->m_MonoObjectReference != 0)
    {
        if (ScriptingObjectPtr target = scripting_gchandle_get_target(reference->m_MonoObjectReference))
            return target;
        scripting_gchandle_free(reference->m_MonoObjectReference);
        reference->m_MonoObjectReference = 0;
    }
    ScriptingObjectPtr wrapper = scripting_object_new(klass);
    if (wrapper == nullptr)
        return nullptr;
    *NativePointerSlot(wrapper) = reference;
    reference->m_MonoObjectReference = scripting_gchandle_new(wrapper);
    return wrapper;
}

TrackedReferenceBase* GetTrackedReferenceFromScriptingWrapper(ScriptingObjectPtr wrapper)
{
    return wrapper != nullptr ? *NativePointerSlot(wrapper) : nullptr;
}
}
