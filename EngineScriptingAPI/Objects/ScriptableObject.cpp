#include "EngineScriptingAPI/Objects/ScriptableObject.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"

VU2RID_DESCRIBE(ZuvevEngine::ScriptableObject)
{
    VU2RID_CONSTRUCTOR(Ctor);
    c.Method<static_cast<Self* (*)(System::String*)>(&Self::CreateInstance)>("CreateInstance");
    c.Method<static_cast<Self* (*)(System::Type*)>(&Self::CreateInstance)>("CreateInstance");
    VU2RID_METHOD(CreateInstanceFromType);
}
VU2RID_DESCRIBE(ZuvevEngine::TrackedReference)
{
    VU2RID_FIELD(m_NativePtr);
    VU2RID_METHOD(op_Equality);
    VU2RID_METHOD(op_Inequality);
    VU2RID_VIRTUAL(Equals);
    VU2RID_VIRTUAL(GetHashCode);
}

namespace ZuvevEngine
{
    using Detail::Handle;

    void ScriptableObject::Ctor()
    {
        Super::Ctor();
        Internal_CreateScriptableObject(this);
    }
    void ScriptableObject::Internal_CreateScriptableObject(ScriptableObject* self)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ScriptingObjectOfType<::Object>),
                            "ZuvevEngine.ScriptableObject::Internal_CreateScriptableObject(ZuvevEngine.ScriptableObject)")(Handle(self));
    }
    ScriptableObject* ScriptableObject::CreateInstance(System::String* className)
    {
        return Detail::Wrapper<ScriptableObject>(ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(ICallString),
                                                                     "ZuvevEngine.ScriptableObject::CreateInstance(System.String)")(
            Detail::Text(className)));
    }
    ScriptableObject* ScriptableObject::CreateInstanceFromType(System::Type* type)
    {
        return Detail::Wrapper<ScriptableObject>(ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(ScriptingObjectPtr),
                                                                     "ZuvevEngine.ScriptableObject::CreateInstanceFromType(System.Type)")(
            Handle(type)));
    }

    bool TrackedReference::op_Equality(TrackedReference* x, TrackedReference* y)
    {
        // The object rule with the pointer for the ID: a reference whose
        // native object is gone equals null.
        if (x == nullptr && y == nullptr)
            return true;
        if (x == nullptr)
            return y->m_NativePtr == nullptr;
        if (y == nullptr)
            return x->m_NativePtr == nullptr;
        return x->m_NativePtr == y->m_NativePtr;
    }
    bool TrackedReference::Equals(System::Object* other) { return op_Equality(this, Vu2Rid::As<TrackedReference>(other)); }
    int32_t TrackedReference::GetHashCode() { return static_cast<int32_t>(reinterpret_cast<intptr_t>(m_NativePtr)); }
}
