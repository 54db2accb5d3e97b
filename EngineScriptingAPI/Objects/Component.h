#pragma once
// ZuvevEngine.Component and ZuvevEngine.Behaviour: wrappers of components on
// a game object. The members that work through the game object read
// gameObject first (one internal call) and raise NullReferenceException when
// there is none.
//
// No method here is named like a message (Update, Start, OnEnable, ...): the
// engine's method cache walks every base of a script class, and would find
// them for every script. Game classes declare and register their own.
//
// A null receiver: call through ObjectRef, whose -> raises
// NullReferenceException (a C++ call on a null pointer is a crash).

#include "EngineScriptingAPI/Objects/Object.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"

namespace ZuvevEngine
{
    class Component;
    class GameObject;
    class Transform;

    // How a message's sender reacts to a missing receiver; passed through.
    enum class SendMessageOptions : int32_t
    {
        RequireReceiver = 0,
        DontRequireReceiver = 1,
    };

    namespace Detail
    {
        // The first component of type on the game object, or null; through the
        // engine's fast path, with no managed allocation. Raises
        // NullReferenceException for a destroyed receiver.
        Component* GetComponentFastPath(Component* self, System::Type* type);
        Component* GetComponentFastPath(GameObject* self, System::Type* type);

        // typeof(T), kept per T: a type object is made once and never
        // collected or moved, so the plain pointer stays valid (the generic
        // lookups run per frame).
        // A component array the engine made with T's class (or a derived
        // one) as element class, typed; another one raises InvalidCastException.
        template<class T>
        Vu2Rid::ArrayOf<T*> ComponentArrayOf(System::Object* array);

        template<class T>
        System::Type* TypeOfT()
        {
            static System::Type* const s_Type = Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<T>());
            return s_Type;
        }
    }

    class Component : public Object
    {
        VU2RID_CLASS(Component, Object)
    public:
        // "The component is not attached to any game object!" (ZuvevException) without one.
        Transform* get_transform();
        GameObject* get_gameObject();

        Component* GetComponent(System::Type* type);
        Component* GetComponent(System::String* type);
        // The first T on the game object, or null; allocates nothing.
        template<class T>
        T* GetComponent()
        {
            return static_cast<T*>(Detail::GetComponentFastPath(this, Detail::TypeOfT<T>()));
        }
        Component* GetComponentInChildren(System::Type* type, bool includeInactive);
        Component* GetComponentInChildren(System::Type* type) { return GetComponentInChildren(type, false); }
        Component* GetComponentInParent(System::Type* type);
        Vu2Rid::ArrayOf<Component*> GetComponentsInChildren(System::Type* type, bool includeInactive);
        Vu2Rid::ArrayOf<Component*> GetComponentsInChildren(System::Type* type) { return GetComponentsInChildren(type, false); }
        Vu2Rid::ArrayOf<Component*> GetComponentsInParent(System::Type* type, bool includeInactive);
        Vu2Rid::ArrayOf<Component*> GetComponentsInParent(System::Type* type) { return GetComponentsInParent(type, false); }
        Vu2Rid::ArrayOf<Component*> GetComponents(System::Type* type);
        // Fills results (its count set to the matches, the tail of its storage nulled).
        void GetComponents(System::Type* type, System::Collections::Generic::List<Component*>* results);
        void GetComponentsForListInternal(System::Type* searchType, System::Object* resultList);

        // The generic family: casts raise InvalidCastException; the forms
        // through the game object raise NullReferenceException without one.
        // A list is filled as above. Defined in GameObject.h.
        template<class T>
        T* GetComponentInChildren();
        template<class T>
        T* GetComponentInChildren(bool includeInactive);
        template<class T>
        T* GetComponentInParent();
        template<class T>
        Vu2Rid::ArrayOf<T*> GetComponents();
        template<class T>
        void GetComponents(System::Collections::Generic::List<T*>* results);
        template<class T>
        Vu2Rid::ArrayOf<T*> GetComponentsInChildren();
        template<class T>
        Vu2Rid::ArrayOf<T*> GetComponentsInChildren(bool includeInactive);
        template<class T>
        void GetComponentsInChildren(System::Collections::Generic::List<T*>* results);
        template<class T>
        void GetComponentsInChildren(bool includeInactive, System::Collections::Generic::List<T*>* results);
        template<class T>
        Vu2Rid::ArrayOf<T*> GetComponentsInParent();
        template<class T>
        Vu2Rid::ArrayOf<T*> GetComponentsInParent(bool includeInactive);
        template<class T>
        void GetComponentsInParent(bool includeInactive, System::Collections::Generic::List<T*>* results);

        System::String* get_tag();
        void set_tag(System::String* value);
        bool CompareTag(System::String* tag);

        void SendMessage(System::String* methodName, System::Object* value, SendMessageOptions options);
        void SendMessage(System::String* methodName, System::Object* value) { SendMessage(methodName, value, SendMessageOptions::RequireReceiver); }
        void SendMessage(System::String* methodName) { SendMessage(methodName, nullptr, SendMessageOptions::RequireReceiver); }
        void SendMessage(System::String* methodName, SendMessageOptions options) { SendMessage(methodName, nullptr, options); }
        void SendMessageUpwards(System::String* methodName, System::Object* value, SendMessageOptions options);
        void SendMessageUpwards(System::String* methodName, System::Object* value)
        {
            SendMessageUpwards(methodName, value, SendMessageOptions::RequireReceiver);
        }
        void SendMessageUpwards(System::String* methodName) { SendMessageUpwards(methodName, nullptr, SendMessageOptions::RequireReceiver); }
        void SendMessageUpwards(System::String* methodName, SendMessageOptions options) { SendMessageUpwards(methodName, nullptr, options); }
        void BroadcastMessage(System::String* methodName, System::Object* value, SendMessageOptions options);
        void BroadcastMessage(System::String* methodName, System::Object* value)
        {
            BroadcastMessage(methodName, value, SendMessageOptions::RequireReceiver);
        }
        void BroadcastMessage(System::String* methodName) { BroadcastMessage(methodName, nullptr, SendMessageOptions::RequireReceiver); }
        void BroadcastMessage(System::String* methodName, SendMessageOptions options) { BroadcastMessage(methodName, nullptr, options); }

    private:
        GameObject& AttachedGameObject();
    };

    class Behaviour : public Component
    {
        VU2RID_CLASS(Behaviour, Component)
    public:
        bool get_enabled();
        void set_enabled(bool value);
        // Enabled, and its game object active in the hierarchy.
        bool get_isActiveAndEnabled();
    };
}

// Transform derives from Component; every user of Component sees it whole.
#include "EngineScriptingAPI/Objects/Transform.h"
// The generic members of Component that work through the game object.
#include "EngineScriptingAPI/Objects/GameObject.h"
