#pragma once
// Persistent references. A PPtr<T> holds only an instance ID and resolves it
// on every dereference: the instance-ID map first, then the persistent
// manager, which loads a file object on demand. An ImmediatePtr<T> holds the
// pointer resolved once at load (component lists, transform hierarchy).
//
// T is Object or a registered class with a static GetClassIDStatic; resolving
// needs InitializeAllClasses to have run (the derivation test checks the class).
//
// Threads: main thread; resolution takes no lock.

#include <type_traits>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/Object.h"

// The object when it is of class T or derives from it, else null. A null
// object, or one produced outside the registry, gives null. Every object is an Object.
template<typename T>
T* dynamic_instanceID_cast_object(Object* object)
{
    if constexpr (std::is_same<T, Object>::value)
        return object;
    if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), T::GetClassIDStatic()))
        return nullptr;
    return static_cast<T*>(object);
}

template<typename T>
class PPtr
{
public:
    PPtr() : m_InstanceID(0) {}
    explicit PPtr(int instanceID) : m_InstanceID(instanceID) {}
    PPtr(const T* object) : m_InstanceID(object != nullptr ? object->GetInstanceID() : 0) {}
    template<typename U>
    PPtr(const PPtr<U>& other) : m_InstanceID(other.GetInstanceID()) { static_assert(std::is_base_of<T, U>::value, "PPtr converts only to a base class"); }

    PPtr& operator=(const T* object) { m_InstanceID = object != nullptr ? object->GetInstanceID() : 0; return *this; }

    int GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }

    // The referenced object, loading it when needed; null for 0, for an ID
    // that resolves to nothing, and for an object that is not a T (a reference
    // read from damaged or mismatched data).
    operator T*() const { return dynamic_instanceID_cast_object<T>(InstanceIDToObject(m_InstanceID)); }
    T* operator->() const { return *this; }
    T& operator*() const { return *static_cast<T*>(*this); }
    T* ForceLoadPtr() const { return *this; }

    friend bool operator==(const PPtr& lhs, const PPtr& rhs) { return lhs.m_InstanceID == rhs.m_InstanceID; }
    friend bool operator!=(const PPtr& lhs, const PPtr& rhs) { return lhs.m_InstanceID != rhs.m_InstanceID; }
    friend bool operator<(const PPtr& lhs, const PPtr& rhs) { return lhs.m_InstanceID < rhs.m_InstanceID; }

private:
    int m_InstanceID;
};

// The checked cast for references and pointers that come from data: the
// object only when its class derives from T.
template<typename TPointer>
TPointer dynamic_pptr_cast(Object* object)
{
    typedef typename std::remove_pointer<TPointer>::type T;
    return dynamic_instanceID_cast_object<T>(object);
}

template<typename TPointer, typename U>
TPointer dynamic_pptr_cast(const PPtr<U>& reference)
{
    typedef typename std::remove_pointer<TPointer>::type T;
    return dynamic_instanceID_cast_object<T>(InstanceIDToObject(reference.GetInstanceID()));
}
