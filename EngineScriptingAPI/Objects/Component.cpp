#include "EngineScriptingAPI/Objects/Component.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "EngineScriptingAPI/Objects/GameObject.h"

VU2RID_DESCRIBE(ZuvevEngine::Component)
{
    VU2RID_METHOD(get_transform);
    VU2RID_METHOD(get_gameObject);
    c.Method<static_cast<Self* (Self::*)(System::Type*)>(&Self::GetComponent)>("GetComponent");
    c.Method<static_cast<Self* (Self::*)(System::String*)>(&Self::GetComponent)>("GetComponent");
    c.Method<static_cast<Self* (Self::*)(System::Type*, bool)>(&Self::GetComponentInChildren)>("GetComponentInChildren");
    c.Method<static_cast<Self* (Self::*)(System::Type*)>(&Self::GetComponentInChildren)>("GetComponentInChildren");
    c.Method<static_cast<Self* (Self::*)(System::Type*)>(&Self::GetComponentInParent)>("GetComponentInParent");
    c.Method<static_cast<Vu2Rid::ArrayOf<Self*> (Self::*)(System::Type*, bool)>(&Self::GetComponentsInChildren)>("GetComponentsInChildren");
    c.Method<static_cast<Vu2Rid::ArrayOf<Self*> (Self::*)(System::Type*)>(&Self::GetComponentsInChildren)>("GetComponentsInChildren");
    c.Method<static_cast<Vu2Rid::ArrayOf<Self*> (Self::*)(System::Type*, bool)>(&Self::GetComponentsInParent)>("GetComponentsInParent");
    c.Method<static_cast<Vu2Rid::ArrayOf<Self*> (Self::*)(System::Type*)>(&Self::GetComponentsInParent)>("GetComponentsInParent");
    c.Method<static_cast<Vu2Rid::ArrayOf<Self*> (Self::*)(System::Type*)>(&Self::GetComponents)>("GetComponents");
    c.Method<static_cast<void (Self::*)(System::Type*, System::Collections::Generic::List<Self*>*)>(&Self::GetComponents)>("GetComponents");
    VU2RID_METHOD(GetComponentsForListInternal);
    VU2RID_METHOD(get_tag);
    VU2RID_METHOD(set_tag);
    VU2RID_METHOD(CompareTag);
    c.Method<static_cast<void (Self::*)(System::String*, System::Object*, ZuvevEngine::SendMessageOptions)>(&Self::SendMessage)>("SendMessage");
    c.Method<static_cast<void (Self::*)(System::String*, System::Object*)>(&Self::SendMessage)>("SendMessage");
    c.Method<static_cast<void (Self::*)(System::String*)>(&Self::SendMessage)>("SendMessage");
    c.Method<static_cast<void (Self::*)(System::String*, ZuvevEngine::SendMessageOptions)>(&Self::SendMessage)>("SendMessage");
    c.Method<static_cast<void (Self::*)(System::String*, System::Object*, ZuvevEngine::SendMessageOptions)>(&Self::SendMessageUpwards)>(
        "SendMessageUpwards");
    c.Method<static_cast<void (Self::*)(System::String*, System::Object*)>(&Self::SendMessageUpwards)>("SendMessageUpwards");
    c.Method<static_cast<void (Self::*)(System::String*)>(&Self::SendMessageUpwards)>("SendMessageUpwards");
    c.Method<static_cast<void (Self::*)(System::String*, ZuvevEngine::SendMessageOptions)>(&Self::SendMessageUpwards)>("SendMessageUpwards");
    c.Method<static_cast<void (Self::*)(System::String*, System::Object*, ZuvevEngine::SendMessageOptions)>(&Self::BroadcastMessage)>(
        "BroadcastMessage");
    c.Method<static_cast<void (Self::*)(System::String*, System::Object*)>(&Self::BroadcastMessage)>("BroadcastMessage");
    c.Method<static_cast<void (Self::*)(System::String*)>(&Self::BroadcastMessage)>("BroadcastMessage");
    c.Method<static_cast<void (Self::*)(System::String*, ZuvevEngine::SendMessageOptions)>(&Self::BroadcastMessage)>("BroadcastMessage");
}
VU2RID_DESCRIBE(ZuvevEngine::Behaviour)
{
    VU2RID_METHOD(get_enabled);
    VU2RID_METHOD(set_enabled);
    VU2RID_METHOD(get_isActiveAndEnabled);
}

namespace ZuvevEngine
{
    using Detail::Handle;
    typedef ReadOnlyScriptingObjectOfType<Zuvev::Component> ComponentArgument;
    typedef ReadOnlyScriptingObjectOfType<Zuvev::GameObject> GameObjectArgument;
    typedef ReadOnlyScriptingObjectOfType<::Behaviour> BehaviourArgument;

    namespace Detail
    {
        Component* GetComponentFastPath(Component* self, System::Type* type)
        {
            // The engine writes the result into the slot just before the
            // address it is given; the address never leaves this function.
            ScriptingObjectPtr slots[2] = {nullptr, nullptr};
            ZUVEV_INTERNAL_CALL(void (*)(ComponentArgument, ScriptingObjectPtr, void*),
                                "ZuvevEngine.Component::GetComponentFastPath(System.Type,System.IntPtr)")(Handle(self), Handle(type), &slots[1]);
            return Wrapper<Component>(slots[0]);
        }
        Component* GetComponentFastPath(GameObject* self, System::Type* type)
        {
            ScriptingObjectPtr slots[2] = {nullptr, nullptr};
            ZUVEV_INTERNAL_CALL(void (*)(GameObjectArgument, ScriptingObjectPtr, void*),
                                "ZuvevEngine.GameObject::GetComponentFastPath(System.Type,System.IntPtr)")(Handle(self), Handle(type), &slots[1]);
            return Wrapper<Component>(slots[0]);
        }
    }

    Transform* Component::get_transform()
    {
        return Detail::Wrapper<Transform>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(ComponentArgument), "ZuvevEngine.Component::get_transform()")(Handle(this)));
    }
    GameObject* Component::get_gameObject()
    {
        return Detail::Wrapper<GameObject>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(ComponentArgument), "ZuvevEngine.Component::get_gameObject()")(Handle(this)));
    }
    GameObject& Component::AttachedGameObject()
    {
        GameObject* gameObject = get_gameObject();
        if (gameObject == nullptr)
            Vu2Rid::RaiseNullReference();
        return *gameObject;
    }

    Component* Component::GetComponent(System::Type* type) { return AttachedGameObject().GetComponent(type); }
    Component* Component::GetComponent(System::String* type)
    {
        return Detail::Wrapper<Component>(ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(ComponentArgument, ICallString),
                                                              "ZuvevEngine.Component::GetComponent(System.String)")(Handle(this), Detail::Text(type)));
    }
    Component* Component::GetComponentInChildren(System::Type* type, bool includeInactive)
    {
        return AttachedGameObject().GetComponentInChildren(type, includeInactive);
    }
    Component* Component::GetComponentInParent(System::Type* type) { return AttachedGameObject().GetComponentInParent(type); }
    Vu2Rid::ArrayOf<Component*> Component::GetComponentsInChildren(System::Type* type, bool includeInactive)
    {
        return AttachedGameObject().GetComponentsInChildren(type, includeInactive);
    }
    Vu2Rid::ArrayOf<Component*> Component::GetComponentsInParent(System::Type* type, bool includeInactive)
    {
        return AttachedGameObject().GetComponentsInParent(type, includeInactive);
    }
    Vu2Rid::ArrayOf<Component*> Component::GetComponents(System::Type* type) { return AttachedGameObject().GetComponents(type); }
    void Component::GetComponents(System::Type* type, System::Collections::Generic::List<Component*>* results)
    {
        GetComponentsForListInternal(type, results);
    }
    void Component::GetComponentsForListInternal(System::Type* searchType, System::Object* resultList)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ComponentArgument, ScriptingObjectPtr, ScriptingObjectPtr),
                            "ZuvevEngine.Component::GetComponentsForListInternal(System.Type,System.Object)")(Handle(this), Handle(searchType),
                                                                                                            Handle(resultList));
    }

    System::String* Component::get_tag() { return AttachedGameObject().get_tag(); }
    void Component::set_tag(System::String* value) { AttachedGameObject().set_tag(value); }
    bool Component::CompareTag(System::String* tag)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(ComponentArgument, ICallString), "ZuvevEngine.Component::CompareTag(System.String)")(Handle(this),
                                                                                                                                 Detail::Text(tag));
    }

    void Component::SendMessage(System::String* methodName, System::Object* value, SendMessageOptions options)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ComponentArgument, ICallString, ScriptingObjectPtr, int),
                            "ZuvevEngine.Component::SendMessage(System.String,System.Object,ZuvevEngine.SendMessageOptions)")(
            Handle(this), Detail::Text(methodName), Handle(value), static_cast<int>(options));
    }
    void Component::SendMessageUpwards(System::String* methodName, System::Object* value, SendMessageOptions options)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ComponentArgument, ICallString, ScriptingObjectPtr, int),
                            "ZuvevEngine.Component::SendMessageUpwards(System.String,System.Object,ZuvevEngine.SendMessageOptions)")(
            Handle(this), Detail::Text(methodName), Handle(value), static_cast<int>(options));
    }
    void Component::BroadcastMessage(System::String* methodName, System::Object* value, SendMessageOptions options)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ComponentArgument, ICallString, ScriptingObjectPtr, int),
                            "ZuvevEngine.Component::BroadcastMessage(System.String,System.Object,ZuvevEngine.SendMessageOptions)")(
            Handle(this), Detail::Text(methodName), Handle(value), static_cast<int>(options));
    }

    bool Behaviour::get_enabled() { return ZUVEV_INTERNAL_CALL(bool (*)(BehaviourArgument), "ZuvevEngine.Behaviour::get_enabled()")(Handle(this)); }
    void Behaviour::set_enabled(bool value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(BehaviourArgument, bool), "ZuvevEngine.Behaviour::set_enabled(System.Boolean)")(Handle(this), value);
    }
    bool Behaviour::get_isActiveAndEnabled()
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(BehaviourArgument), "ZuvevEngine.Behaviour::get_isActiveAndEnabled()")(Handle(this));
    }
}
