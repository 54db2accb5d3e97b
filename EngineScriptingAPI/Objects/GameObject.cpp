#include "EngineScriptingAPI/Objects/GameObject.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"

VU2RID_DESCRIBE(ZuvevEngine::GameObject)
{
    c.Constructor<static_cast<void (Self::*)(System::String*)>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)()>(&Self::Ctor)>();
    VU2RID_METHOD(get_transform);
    VU2RID_METHOD(get_layer);
    VU2RID_METHOD(set_layer);
    VU2RID_METHOD(SetActive);
    VU2RID_METHOD(get_activeSelf);
    VU2RID_METHOD(get_activeInHierarchy);
    VU2RID_METHOD(get_tag);
    VU2RID_METHOD(set_tag);
    VU2RID_METHOD(Find);
    VU2RID_METHOD(FindGameObjectWithTag);
    c.Method<static_cast<ZuvevEngine::Component* (Self::*)(System::Type*)>(&Self::GetComponent)>("GetComponent");
    c.Method<static_cast<ZuvevEngine::Component* (Self::*)(System::Type*, bool)>(&Self::GetComponentInChildren)>("GetComponentInChildren");
    c.Method<static_cast<ZuvevEngine::Component* (Self::*)(System::Type*)>(&Self::GetComponentInChildren)>("GetComponentInChildren");
    VU2RID_METHOD(GetComponentInParent);
    c.Method<static_cast<Vu2Rid::ArrayOf<ZuvevEngine::Component*> (Self::*)(System::Type*)>(&Self::GetComponents)>("GetComponents");
    c.Method<static_cast<Vu2Rid::ArrayOf<ZuvevEngine::Component*> (Self::*)(System::Type*, bool)>(&Self::GetComponentsInChildren)>(
        "GetComponentsInChildren");
    c.Method<static_cast<Vu2Rid::ArrayOf<ZuvevEngine::Component*> (Self::*)(System::Type*)>(&Self::GetComponentsInChildren)>("GetComponentsInChildren");
    c.Method<static_cast<Vu2Rid::ArrayOf<ZuvevEngine::Component*> (Self::*)(System::Type*, bool)>(&Self::GetComponentsInParent)>(
        "GetComponentsInParent");
    c.Method<static_cast<Vu2Rid::ArrayOf<ZuvevEngine::Component*> (Self::*)(System::Type*)>(&Self::GetComponentsInParent)>("GetComponentsInParent");
    VU2RID_METHOD(GetComponentsInternal);
    c.Method<static_cast<ZuvevEngine::Component* (Self::*)(System::Type*)>(&Self::AddComponent)>("AddComponent");
    VU2RID_METHOD(Internal_AddComponentWithType);
    c.Method<static_cast<void (Self::*)(System::String*, System::Object*, ZuvevEngine::SendMessageOptions)>(&Self::SendMessage)>("SendMessage");
    c.Method<static_cast<void (Self::*)(System::String*, System::Object*)>(&Self::SendMessage)>("SendMessage");
    c.Method<static_cast<void (Self::*)(System::String*)>(&Self::SendMessage)>("SendMessage");
    c.Method<static_cast<void (Self::*)(System::String*, ZuvevEngine::SendMessageOptions)>(&Self::SendMessage)>("SendMessage");
}

namespace ZuvevEngine
{
    using Detail::Handle;
    typedef ReadOnlyScriptingObjectOfType<Zuvev::GameObject> GameObjectArgument;

    void GameObject::Ctor(System::String* name)
    {
        Super::Ctor();
        Internal_CreateGameObject(this, name);
    }
    void GameObject::Ctor() { Ctor(nullptr); }

    void GameObject::Internal_CreateGameObject(GameObject* self, System::String* name)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ScriptingObjectOfType<Zuvev::GameObject>, ICallString),
                            "ZuvevEngine.GameObject::Internal_CreateGameObject(ZuvevEngine.GameObject,System.String)")(Handle(self),
                                                                                                                      Detail::Text(name));
    }

    Transform* GameObject::get_transform()
    {
        return Detail::Wrapper<Transform>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(GameObjectArgument), "ZuvevEngine.GameObject::get_transform()")(Handle(this)));
    }
    int32_t GameObject::get_layer() { return ZUVEV_INTERNAL_CALL(int (*)(GameObjectArgument), "ZuvevEngine.GameObject::get_layer()")(Handle(this)); }
    void GameObject::set_layer(int32_t value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(GameObjectArgument, int), "ZuvevEngine.GameObject::set_layer(System.Int32)")(Handle(this), value);
    }
    void GameObject::SetActive(bool value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(GameObjectArgument, bool), "ZuvevEngine.GameObject::SetActive(System.Boolean)")(Handle(this), value);
    }
    bool GameObject::get_activeSelf()
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(GameObjectArgument), "ZuvevEngine.GameObject::get_activeSelf()")(Handle(this));
    }
    bool GameObject::get_activeInHierarchy()
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(GameObjectArgument), "ZuvevEngine.GameObject::get_activeInHierarchy()")(Handle(this));
    }
    System::String* GameObject::get_tag()
    {
        return Detail::String(ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(GameObjectArgument), "ZuvevEngine.GameObject::get_tag()")(Handle(this)));
    }
    void GameObject::set_tag(System::String* value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(GameObjectArgument, ICallString), "ZuvevEngine.GameObject::set_tag(System.String)")(Handle(this),
                                                                                                                         Detail::Text(value));
    }
    GameObject* GameObject::Find(System::String* name)
    {
        return Detail::Wrapper<GameObject>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(ICallString), "ZuvevEngine.GameObject::Find(System.String)")(Detail::Text(name)));
    }
    GameObject* GameObject::FindGameObjectWithTag(System::String* tag)
    {
        return Detail::Wrapper<GameObject>(ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(ICallString),
                                                               "ZuvevEngine.GameObject::FindGameObjectWithTag(System.String)")(Detail::Text(tag)));
    }

    Component* GameObject::GetComponent(System::Type* type)
    {
        return Detail::Wrapper<Component>(ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(GameObjectArgument, ScriptingObjectPtr),
                                                              "ZuvevEngine.GameObject::GetComponent(System.Type)")(Handle(this), Handle(type)));
    }
    Component* GameObject::GetComponentInChildren(System::Type* type, bool includeInactive)
    {
        return Detail::Wrapper<Component>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(GameObjectArgument, ScriptingObjectPtr, bool),
                                "ZuvevEngine.GameObject::GetComponentInChildren(System.Type,System.Boolean)")(Handle(this), Handle(type), includeInactive));
    }
    Component* GameObject::GetComponentInParent(System::Type* type)
    {
        return Detail::Wrapper<Component>(ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(GameObjectArgument, ScriptingObjectPtr),
                                                              "ZuvevEngine.GameObject::GetComponentInParent(System.Type)")(Handle(this), Handle(type)));
    }
    System::Object* GameObject::GetComponentsInternal(System::Type* type, bool useSearchTypeAsArrayReturnType, bool recursive, bool includeInactive,
                                                      bool reverse, System::Object* resultList)
    {
        return Detail::Wrapper<System::Object>(ZUVEV_INTERNAL_CALL(
            ScriptingObjectPtr (*)(GameObjectArgument, ScriptingObjectPtr, bool, bool, bool, bool, ScriptingObjectPtr),
            "ZuvevEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,System.Boolean,System.Boolean,System.Boolean,System.Object)")(
            Handle(this), Handle(type), useSearchTypeAsArrayReturnType, recursive, includeInactive, reverse, Handle(resultList)));
    }
    Vu2Rid::ArrayOf<Component*> GameObject::Components(System::Object* array)
    {
        // The engine makes the array of Component here (the first flag clear).
        return Vu2Rid::ArrayOf<Component*>{static_cast<System::Array*>(array)};
    }
    Vu2Rid::ArrayOf<Component*> GameObject::GetComponents(System::Type* type)
    {
        return Components(GetComponentsInternal(type, false, false, true, false, nullptr));
    }
    Vu2Rid::ArrayOf<Component*> GameObject::GetComponentsInChildren(System::Type* type, bool includeInactive)
    {
        return Components(GetComponentsInternal(type, false, true, includeInactive, false, nullptr));
    }
    Vu2Rid::ArrayOf<Component*> GameObject::GetComponentsInParent(System::Type* type, bool includeInactive)
    {
        return Components(GetComponentsInternal(type, false, true, includeInactive, true, nullptr));
    }

    Component* GameObject::AddComponent(System::Type* componentType) { return Internal_AddComponentWithType(componentType); }
    Component* GameObject::Internal_AddComponentWithType(System::Type* componentType)
    {
        return Detail::Wrapper<Component>(ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(GameObjectArgument, ScriptingObjectPtr),
                                                              "ZuvevEngine.GameObject::Internal_AddComponentWithType(System.Type)")(
            Handle(this), Handle(componentType)));
    }

    void GameObject::SendMessage(System::String* methodName, System::Object* value, SendMessageOptions options)
    {
        ZUVEV_INTERNAL_CALL(void (*)(GameObjectArgument, ICallString, ScriptingObjectPtr, int),
                            "ZuvevEngine.GameObject::SendMessage(System.String,System.Object,ZuvevEngine.SendMessageOptions)")(
            Handle(this), Detail::Text(methodName), Handle(value), static_cast<int>(options));
    }
}
