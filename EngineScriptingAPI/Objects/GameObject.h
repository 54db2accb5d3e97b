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
        // Fills results (its count set to the matches, the tail of its storage nulled).
        template<class T>
        void GetComponents(System::Collections::Generic::List<T*>* results)
        {
            GetComponentsInternal(Detail::TypeOfT<T>(), false, false, true, false, results);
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
}
