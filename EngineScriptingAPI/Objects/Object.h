#pragma once
// ZuvevEngine.Object: the script-side wrapper of an engine object, and
// ObjectRef<T>, the handle through which C++ script code holds and compares
// engine-object references.
//
// A wrapper is alive while m_CachedPtr is not 0. The engine sets it back to 0
// when it destroys the engine object; m_InstanceID keeps the old ID. Equality
// (CompareBaseObjects): two nulls are equal; two wrappers are equal when their
// instance IDs are; a wrapper and null are equal when the wrapper is
// destroyed. So a destroyed object equals null and converts to false.
//
// Compare wrappers through ObjectRef (or CompareBaseObjects), never as raw
// pointers: a raw comparison misses the destroyed-equals-null rule. For the
// same reason a registered field of a raw pointer to an engine object does
// not compile: it is an ObjectRef<T>.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    struct Vector3;
    struct Quaternion;

    // How the engine treats an object beyond the scene's rules: a bit set the
    // engine stores in 6 bits (0 to 63).
    enum class HideFlags : int32_t
    {
        None = 0,
        HideInHierarchy = 1,
        HideInInspector = 2,
        // Kept out of a scene's unload and of the saved scene.
        DontSaveInEditor = 4,
        NotEditable = 8,
        DontSaveInBuild = 16,
        // The unused-asset collection keeps the object.
        DontUnloadUnusedAsset = 32,
        DontSave = 52,
        HideAndDontSave = 61,
    };
    constexpr HideFlags operator|(HideFlags a, HideFlags b) { return static_cast<HideFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b)); }
    constexpr HideFlags operator&(HideFlags a, HideFlags b) { return static_cast<HideFlags>(static_cast<int32_t>(a) & static_cast<int32_t>(b)); }

    class Object : public System::Object
    {
        VU2RID_CLASS(Object, System::Object)
    public:
        int32_t m_InstanceID;
        void* m_CachedPtr;

        int32_t GetInstanceID() { return m_InstanceID; }
        int32_t GetHashCode() override { return m_InstanceID; }
        // The argument taken as an Object: another type counts as null.
        bool Equals(System::Object* other) override;
        System::String* ToString() override;
        void* GetCachedPtr() { return m_CachedPtr; }

        // The equality rule (see the file comment).
        static bool CompareBaseObjects(Object* a, Object* b);
        // Raises NullReferenceException for a null object.
        static bool IsNativeObjectAlive(Object* object);
        static bool op_Equality(Object* a, Object* b) { return CompareBaseObjects(a, b); }
        static bool op_Inequality(Object* a, Object* b) { return !CompareBaseObjects(a, b); }
        static bool op_Implicit(Object* object) { return object != nullptr && object->m_CachedPtr != nullptr; }

        System::String* get_name();
        void set_name(System::String* value);
        HideFlags get_hideFlags();
        // The engine keeps the low 6 bits.
        void set_hideFlags(HideFlags value);

        // The clone of original (with its hierarchy for a game object or a
        // component), named with "(Clone)" appended; a null original raises
        // ArgumentException before the engine is called.
        static Object* Instantiate(Object* original);
        static Object* Instantiate(Object* original, Vector3 position, Quaternion rotation);
        template<class T>
        static T* Instantiate(T* original)
        {
            return Vu2Rid::Cast<T>(Instantiate(static_cast<Object*>(original)));
        }
        static Object* Internal_CloneSingle(Object* data);
        static Object* Internal_InstantiateSingle(Object* data, Vector3 position, Quaternion rotation);
        static Object* INTERNAL_CALL_Internal_InstantiateSingle(Object* data, Vector3* position, Quaternion* rotation);
        // ArgumentException with the message for a null argument.
        static void CheckNullArgument(System::Object* argument, System::String* message);

        // Null does nothing. A delay of 0 or less disables a behaviour (or a
        // game object's behaviours) at once; the destruction is queued.
        static void Destroy(Object* object, float delay);
        static void Destroy(Object* object) { Destroy(object, 0.0F); }
        static void DestroyObject(Object* object, float delay);
        static void DestroyObject(Object* object) { DestroyObject(object, 0.0F); }
        static void DestroyImmediate(Object* object, bool allowDestroyingAssets);
        static void DestroyImmediate(Object* object) { DestroyImmediate(object, false); }
        static void DontDestroyOnLoad(Object* target);

        // Null (after the engine's log) for a type that is no engine type.
        static Vu2Rid::ArrayOf<Object*> FindObjectsOfType(System::Type* type);
        // Null when nothing matches; a type the engine refuses raises
        // NullReferenceException after the engine's log.
        static Object* FindObjectOfType(System::Type* type);
        [[deprecated("use Object.FindObjectsOfType instead.")]] static Vu2Rid::ArrayOf<Object*> FindSceneObjectsOfType(System::Type* type);
        // Also inactive objects and assets.
        [[deprecated("use Resources.FindObjectsOfTypeAll instead.")]] static Vu2Rid::ArrayOf<Object*> FindObjectsOfTypeIncludingAssets(
            System::Type* type);
        template<class T>
        static T* FindObjectOfType()
        {
            return Vu2Rid::Cast<T>(FindObjectOfType(Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<T>())));
        }
        // A new array of T (null after the engine's log for a type it refuses).
        template<class T>
        static Vu2Rid::ArrayOf<T*> FindObjectsOfType();
        static bool DoesObjectWithInstanceIDExist(int32_t instanceID);

    private:
        static void CheckNullArgument(System::Object* argument, const char* message);
    };

    namespace Detail
    {
        // Null for null; otherwise a new array of T of the same length whose
        // element i is element i of objects cast to T (InvalidCastException
        // when one is no T).
        template<class T>
        Vu2Rid::ArrayOf<T*> ConvertObjects(Vu2Rid::ArrayOf<Object*> objects)
        {
            if (!objects)
                return {};
            Vu2Rid::ArrayOf<T*> converted = Vu2Rid::ArrayOf<T*>::New(objects.Length());
            for (uintptr_t i = 0; i < objects.Length(); ++i)
                converted[i] = Vu2Rid::Cast<T>(objects[i]);
            return converted;
        }
    }

    template<class T>
    Vu2Rid::ArrayOf<T*> Object::FindObjectsOfType()
    {
        return Detail::ConvertObjects<T>(FindObjectsOfType(Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<T>())));
    }

    // A reference to an engine-object wrapper of class T (or null) whose ==,
    // != and bool follow the equality rule. One pointer wide; as a field it
    // registers as a reference to T, which the collector and the field
    // serializer see as such.
    template<class T>
    struct ObjectRef
    {
        T* object = nullptr;

        ObjectRef() = default;
        ObjectRef(std::nullptr_t) {}
        ObjectRef(T* wrapper) : object(wrapper) {}
        template<class U>
        ObjectRef(ObjectRef<U> other) requires std::is_base_of_v<T, U> : object(other.object) {}

        // The wrapper itself, also a destroyed one: for calls, never for tests.
        T* Get() const { return object; }
        T* operator->() const
        {
            if (object == nullptr)
                Vu2Rid::RaiseNullReference();
            return object;
        }
        // Alive: not null and not destroyed.
        explicit operator bool() const { return Object::op_Implicit(object); }

        template<class U>
        friend bool operator==(ObjectRef a, ObjectRef<U> b) { return Object::CompareBaseObjects(a.object, b.object); }
        friend bool operator==(ObjectRef a, std::nullptr_t) { return Object::CompareBaseObjects(a.object, nullptr); }
    };

    template<class T>
    ObjectRef(T*) -> ObjectRef<T>;
}

template<class T>
struct Vu2Rid::TypeOfHelper<ZuvevEngine::ObjectRef<T>>
{
    static Vu2RidType* Get() { return TypeOf<T*>(); }
};
template<class T>
struct Vu2Rid::IsReferenceHandle<ZuvevEngine::ObjectRef<T>> : std::true_type {};

// A field holding an engine object is an ObjectRef: a raw pointer would still
// compare non-null after the object is destroyed.
template<class T>
    requires std::is_base_of_v<ZuvevEngine::Object, T>
struct Vu2Rid::FieldTypeRule<T*>
{
    static_assert(sizeof(T) == 0, "a field that holds an engine object is a ZuvevEngine::ObjectRef<T>, not a T*: "
                                  "a raw pointer still compares non-null after the object is destroyed");
};
