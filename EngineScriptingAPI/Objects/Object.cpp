#include "EngineScriptingAPI/Objects/Object.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Math/Quaternion.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// Where the engine reads and writes the wrapper's fields. The class is
// polymorphic (its vtable is the class word), which offsetof accepts here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(ZuvevEngine::Object, m_InstanceID) == 16);
static_assert(offsetof(ZuvevEngine::Object, m_CachedPtr) == 24);
#pragma GCC diagnostic pop
static_assert(sizeof(ZuvevEngine::ObjectRef<ZuvevEngine::Object>) == sizeof(void*));

VU2RID_DESCRIBE(ZuvevEngine::Object)
{
    VU2RID_FIELD(m_InstanceID);
    VU2RID_FIELD(m_CachedPtr);
    VU2RID_METHOD(GetInstanceID);
    VU2RID_VIRTUAL(GetHashCode);
    VU2RID_VIRTUAL(Equals);
    VU2RID_VIRTUAL(ToString);
    VU2RID_METHOD(GetCachedPtr);
    VU2RID_METHOD(CompareBaseObjects);
    VU2RID_METHOD(IsNativeObjectAlive);
    VU2RID_METHOD(op_Equality);
    VU2RID_METHOD(op_Inequality);
    VU2RID_METHOD(op_Implicit);
    VU2RID_METHOD(get_name);
    VU2RID_METHOD(set_name);
    VU2RID_METHOD(get_hideFlags);
    VU2RID_METHOD(set_hideFlags);
    c.Method<static_cast<Self* (*)(Self*)>(&Self::Instantiate)>("Instantiate");
    c.Method<static_cast<Self* (*)(Self*, ZuvevEngine::Vector3, ZuvevEngine::Quaternion)>(&Self::Instantiate)>("Instantiate");
    VU2RID_METHOD(Internal_CloneSingle);
    VU2RID_METHOD(Internal_InstantiateSingle);
    c.Method<static_cast<void (*)(System::Object*, System::String*)>(&Self::CheckNullArgument)>("CheckNullArgument");
    c.Method<static_cast<void (*)(Self*, float)>(&Self::Destroy)>("Destroy");
    c.Method<static_cast<void (*)(Self*)>(&Self::Destroy)>("Destroy");
    c.Method<static_cast<void (*)(Self*, float)>(&Self::DestroyObject)>("DestroyObject");
    c.Method<static_cast<void (*)(Self*)>(&Self::DestroyObject)>("DestroyObject");
    c.Method<static_cast<void (*)(Self*, bool)>(&Self::DestroyImmediate)>("DestroyImmediate");
    c.Method<static_cast<void (*)(Self*)>(&Self::DestroyImmediate)>("DestroyImmediate");
    VU2RID_METHOD(DontDestroyOnLoad);
    c.Method<static_cast<Vu2Rid::ArrayOf<Self*> (*)(System::Type*)>(&Self::FindObjectsOfType)>("FindObjectsOfType");
    c.Method<static_cast<Self* (*)(System::Type*)>(&Self::FindObjectOfType)>("FindObjectOfType");
    // The two old searches are registered as they are: scripts may still call them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    VU2RID_METHOD(FindSceneObjectsOfType);
    VU2RID_METHOD(FindObjectsOfTypeIncludingAssets);
#pragma GCC diagnostic pop
    VU2RID_METHOD(DoesObjectWithInstanceIDExist);
}

namespace ZuvevEngine
{
    using Detail::Handle;
    using Detail::ObjectArgument;

    bool Object::CompareBaseObjects(Object* a, Object* b)
    {
        if (a == nullptr && b == nullptr)
            return true;
        if (a == nullptr)
            return b->m_CachedPtr == nullptr;
        if (b == nullptr)
            return a->m_CachedPtr == nullptr;
        return a->m_InstanceID == b->m_InstanceID;
    }

    bool Object::IsNativeObjectAlive(Object* object)
    {
        if (object == nullptr)
            Vu2Rid::RaiseNullReference();
        return object->m_CachedPtr != nullptr;
    }

    bool Object::Equals(System::Object* other) { return CompareBaseObjects(this, Vu2Rid::As<Object>(other)); }

    System::String* Object::ToString()
    {
        return Detail::String(ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(ObjectArgument), "ZuvevEngine.Object::ToString()")(Handle(this)));
    }

    System::String* Object::get_name()
    {
        return Detail::String(ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(ObjectArgument), "ZuvevEngine.Object::get_name()")(Handle(this)));
    }
    void Object::set_name(System::String* value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ObjectArgument, ICallString), "ZuvevEngine.Object::set_name(System.String)")(Handle(this), Detail::Text(value));
    }
    HideFlags Object::get_hideFlags()
    {
        return static_cast<HideFlags>(ZUVEV_INTERNAL_CALL(int (*)(ObjectArgument), "ZuvevEngine.Object::get_hideFlags()")(Handle(this)));
    }
    void Object::set_hideFlags(HideFlags value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ObjectArgument, int), "ZuvevEngine.Object::set_hideFlags(ZuvevEngine.HideFlags)")(Handle(this),
                                                                                                                     static_cast<int>(value));
    }

    void Object::CheckNullArgument(System::Object* argument, const char* message)
    {
        if (argument == nullptr)
            Vu2Rid::RaiseException("System", "ArgumentException", message);
    }
    void Object::CheckNullArgument(System::Object* argument, System::String* message)
    {
        if (argument == nullptr)
            CheckNullArgument(argument, message != nullptr ? message->ToUTF8().c_str() : "");
    }

    namespace
    {
        const char kInstantiateNull[] = "The Object you want to instantiate is null.";
    }

    Object* Object::Instantiate(Object* original)
    {
        CheckNullArgument(original, kInstantiateNull);
        return Internal_CloneSingle(original);
    }
    Object* Object::Instantiate(Object* original, Vector3 position, Quaternion rotation)
    {
        CheckNullArgument(original, kInstantiateNull);
        return Internal_InstantiateSingle(original, position, rotation);
    }
    Object* Object::Internal_CloneSingle(Object* data)
    {
        return Detail::Wrapper<Object>(ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(ObjectArgument),
                                                           "ZuvevEngine.Object::Internal_CloneSingle(ZuvevEngine.Object)")(Handle(data)));
    }
    Object* Object::Internal_InstantiateSingle(Object* data, Vector3 position, Quaternion rotation)
    {
        return INTERNAL_CALL_Internal_InstantiateSingle(data, &position, &rotation);
    }
    Object* Object::INTERNAL_CALL_Internal_InstantiateSingle(Object* data, Vector3* position, Quaternion* rotation)
    {
        return Detail::Wrapper<Object>(ZUVEV_INTERNAL_CALL(
            ScriptingObjectPtr (*)(ObjectArgument, const Vector3f*, const Quaternionf*),
            "ZuvevEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(ZuvevEngine.Object,ZuvevEngine.Vector3&,ZuvevEngine.Quaternion&)")(
            Handle(data), reinterpret_cast<const Vector3f*>(position), reinterpret_cast<const Quaternionf*>(rotation)));
    }

    void Object::Destroy(Object* object, float delay)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ObjectArgument, float), "ZuvevEngine.Object::Destroy(ZuvevEngine.Object,System.Single)")(Handle(object), delay);
    }
    void Object::DestroyObject(Object* object, float delay)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ObjectArgument, float), "ZuvevEngine.Object::DestroyObject(ZuvevEngine.Object,System.Single)")(Handle(object),
                                                                                                                                   delay);
    }
    void Object::DestroyImmediate(Object* object, bool allowDestroyingAssets)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ObjectArgument, bool), "ZuvevEngine.Object::DestroyImmediate(ZuvevEngine.Object,System.Boolean)")(
            Handle(object), allowDestroyingAssets);
    }
    void Object::DontDestroyOnLoad(Object* target)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ObjectArgument), "ZuvevEngine.Object::DontDestroyOnLoad(ZuvevEngine.Object)")(Handle(target));
    }

    namespace
    {
        Vu2Rid::ArrayOf<Object*> Objects(ScriptingArrayPtr array)
        {
            return Vu2Rid::ArrayOf<Object*>{reinterpret_cast<System::Array*>(array)};
        }
    }

    Vu2Rid::ArrayOf<Object*> Object::FindObjectsOfType(System::Type* type)
    {
        return Objects(ZUVEV_INTERNAL_CALL(ScriptingArrayPtr (*)(ScriptingObjectPtr), "ZuvevEngine.Object::FindObjectsOfType(System.Type)")(Handle(type)));
    }
    Object* Object::FindObjectOfType(System::Type* type)
    {
        Vu2Rid::ArrayOf<Object*> objects = FindObjectsOfType(type);
        if (!objects)
            Vu2Rid::RaiseNullReference();
        return objects.Length() > 0 ? objects[0] : nullptr;
    }
    Vu2Rid::ArrayOf<Object*> Object::FindSceneObjectsOfType(System::Type* type)
    {
        return Objects(ZUVEV_INTERNAL_CALL(ScriptingArrayPtr (*)(ScriptingObjectPtr), "ZuvevEngine.Object::FindSceneObjectsOfType(System.Type)")(
            Handle(type)));
    }
    Vu2Rid::ArrayOf<Object*> Object::FindObjectsOfTypeIncludingAssets(System::Type* type)
    {
        return Objects(ZUVEV_INTERNAL_CALL(ScriptingArrayPtr (*)(ScriptingObjectPtr),
                                           "ZuvevEngine.Object::FindObjectsOfTypeIncludingAssets(System.Type)")(Handle(type)));
    }
    bool Object::DoesObjectWithInstanceIDExist(int32_t instanceID)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(int), "ZuvevEngine.Object::DoesObjectWithInstanceIDExist(System.Int32)")(instanceID);
    }
}
