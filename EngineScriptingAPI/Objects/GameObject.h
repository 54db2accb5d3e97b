#pragma once
// ZuvevEngine.GameObject: the wrapper of a game object. `new GameObject()`
// (Vu2Rid::New<GameObject>()) makes the engine game object with a Transform,
// named "New Game Object" without a name.

#include "EngineScriptingAPI/Objects/Component.h"

namespace ZuvevEngine
{
    class GameObject : public Object
    {
        VU2RID_CLASS(GameObject, Object)
    public:
        void Ctor(System::String* name);
        void Ctor();

        Transform* get_transform();
        int32_t get_layer();
        // Outside 0 to 31 the engine logs and keeps the layer.
        void set_layer(int32_t value);
        void SetActive(bool value);
        bool get_activeSelf();
        bool get_activeInHierarchy();
        System::String* get_tag();
        void set_tag(System::String* value);
        static GameObject* Find(System::String* name);
        static GameObject* FindGameObjectWithTag(System::String* tag);

        Component* GetComponent(System::Type* type);
        // The first T, or null; allocates nothing.
        template<class T>
        T* GetComponent()
        {
            return static_cast<T*>(Detail::GetComponentFastPath(this, Detail::TypeOfT<T>()));
        }
        Component* GetComponentInChildren(System::Type* type, bool includeInactive);
        Component* GetComponentInChildren(System::Type* type) { return GetComponentInChildren(type, false); }
        Component* GetComponentInParent(System::Type* type);
        Vu2Rid::ArrayOf<Component*> GetComponents(System::Type* type);
        Vu2Rid::ArrayOf<Component*> GetComponentsInChildren(System::Type* type, bool includeInactive);
        Vu2Rid::ArrayOf<Component*> GetComponentsInChildren(System::Type* type) { return GetComponentsInChildren(type, false); }
        Vu2Rid::ArrayOf<Component*> GetComponentsInParent(System::Type* type, bool includeInactive);
        Vu2Rid::ArrayOf<Component*> GetComponentsInParent(System::Type* type) { return GetComponentsInParent(type, false); }
        // Flags in order: the result's element type is type (else Component);
        // beyond this object; inactive ones too; upwards (else down).
        System::Object* GetComponentsInternal(System::Type* type, bool useSearchTypeAsArrayReturnType, bool recursive, bool includeInactive,
                                              bool reverse, System::Object* resultList);
        // The generic family: casts raise InvalidCastException; a list is
        // filled (its count set to the matches, the tail of its storage nulled).
        template<class T>
        T* GetComponentInChildren()
        {
            return GetComponentInChildren<T>(false);
        }
        template<class T>
        T* GetComponentInChildren(bool includeInactive)
        {
            return Vu2Rid::Cast<T>(GetComponentInChildren(Detail::TypeOfT<T>(), includeInactive));
        }
        // Inactive ones included.
        template<class T>
        Vu2Rid::ArrayOf<T*> GetComponents()
        {
            return Detail::ComponentArrayOf<T>(GetComponentsInternal(Detail::TypeOfT<T>(), true, false, true, false, nullptr));
        }
        template<class T>
        void GetComponents(System::Collections::Generic::List<T*>* results)
        {
            GetComponentsInternal(Detail::TypeOfT<T>(), false, false, true, false, results);
        }
        template<class T>
        Vu2Rid::ArrayOf<T*> GetComponentsInChildren()
        {
            return GetComponentsInChildren<T>(false);
        }
        template<class T>
        Vu2Rid::ArrayOf<T*> GetComponentsInChildren(bool includeInactive)
        {
            return Detail::ComponentArrayOf<T>(GetComponentsInternal(Detail::TypeOfT<T>(), true, true, includeInactive, false, nullptr));
        }
        template<class T>
        void GetComponentsInChildren(bool includeInactive, System::Collections::Generic::List<T*>* results)
        {
            GetComponentsInternal(Detail::TypeOfT<T>(), true, true, includeInactive, false, results);
        }
        template<class T>
        Vu2Rid::ArrayOf<T*> GetComponentsInParent(bool includeInactive)
        {
            return Detail::ComponentArrayOf<T>(GetComponentsInternal(Detail::TypeOfT<T>(), true, true, includeInactive, true, nullptr));
        }
        template<class T>
        void GetComponentsInParent(bool includeInactive, System::Collections::Generic::List<T*>* results)
        {
            GetComponentsInternal(Detail::TypeOfT<T>(), true, true, includeInactive, true, results);
        }

        // Null (after the engine's log) for a type that cannot be added.
        Component* AddComponent(System::Type* componentType);
        Component* Internal_AddComponentWithType(System::Type* componentType);
        // The new T, or null when the engine could not add one.
        template<class T>
        T* AddComponent()
        {
            return Vu2Rid::As<T>(AddComponent(Detail::TypeOfT<T>()));
        }

        void SendMessage(System::String* methodName, System::Object* value, SendMessageOptions options);
        void SendMessage(System::String* methodName, System::Object* value) { SendMessage(methodName, value, SendMessageOptions::RequireReceiver); }
        void SendMessage(System::String* methodName) { SendMessage(methodName, nullptr, SendMessageOptions::RequireReceiver); }
        void SendMessage(System::String* methodName, SendMessageOptions options) { SendMessage(methodName, nullptr, options); }

    private:
        static void Internal_CreateGameObject(GameObject* self, System::String* name);
        Vu2Rid::ArrayOf<Component*> Components(System::Object* array);
    };

    namespace Detail
    {
        template<class T>
        Vu2Rid::ArrayOf<T*> ComponentArrayOf(System::Object* array)
        {
            if (array != nullptr)
            {
                Vu2RidClass* element = vu2rid_type_get_class_or_element_class(vu2rid_class_get_type(vu2rid_object_get_class(array)));
                if (!vu2rid_class_is_subclass_of(element, Vu2Rid::ClassOf<T>(), true))
                    Vu2Rid::Detail::RaiseInvalidCast(array, vu2rid_array_class_get(Vu2Rid::ClassOf<T>(), 1));
            }
            return Vu2Rid::ArrayOf<T*>{static_cast<System::Array*>(array)};
        }
    }

    template<class T>
    T* Component::GetComponentInChildren()
    {
        return GetComponentInChildren<T>(false);
    }
    template<class T>
    T* Component::GetComponentInChildren(bool includeInactive)
    {
        return Vu2Rid::Cast<T>(GetComponentInChildren(Detail::TypeOfT<T>(), includeInactive));
    }
    template<class T>
    T* Component::GetComponentInParent()
    {
        return Vu2Rid::Cast<T>(GetComponentInParent(Detail::TypeOfT<T>()));
    }
    template<class T>
    Vu2Rid::ArrayOf<T*> Component::GetComponents()
    {
        return AttachedGameObject().template GetComponents<T>();
    }
    template<class T>
    void Component::GetComponents(System::Collections::Generic::List<T*>* results)
    {
        GetComponentsForListInternal(Detail::TypeOfT<T>(), results);
    }
    template<class T>
    Vu2Rid::ArrayOf<T*> Component::GetComponentsInChildren()
    {
        return GetComponentsInChildren<T>(false);
    }
    template<class T>
    Vu2Rid::ArrayOf<T*> Component::GetComponentsInChildren(bool includeInactive)
    {
        return AttachedGameObject().template GetComponentsInChildren<T>(includeInactive);
    }
    template<class T>
    void Component::GetComponentsInChildren(System::Collections::Generic::List<T*>* results)
    {
        GetComponentsInChildren<T>(false, results);
    }
    template<class T>
    void Component::GetComponentsInChildren(bool includeInactive, System::Collections::Generic::List<T*>* results)
    {
        AttachedGameObject().template GetComponentsInChildren<T>(includeInactive, results);
    }
    template<class T>
    Vu2Rid::ArrayOf<T*> Component::GetComponentsInParent()
    {
        return GetComponentsInParent<T>(false);
    }
    template<class T>
    Vu2Rid::ArrayOf<T*> Component::GetComponentsInParent(bool includeInactive)
    {
        return AttachedGameObject().template GetComponentsInParent<T>(includeInactive);
    }
    template<class T>
    void Component::GetComponentsInParent(bool includeInactive, System::Collections::Generic::List<T*>* results)
    {
        AttachedGameObject().template GetComponentsInParent<T>(includeInactive, results);
    }
}
