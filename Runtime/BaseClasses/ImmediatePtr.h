#pragma once
// A reference serialized like a PPtr that keeps the object pointer resolved
// at load, so dereferencing costs no lookup. It does not own the object: the
// owner clears it when the object goes away.
//
// Threads: main thread.

#include "Runtime/BaseClasses/Object.h"

template<typename T>
class ImmediatePtr
{
public:
    ImmediatePtr() : m_Ptr(nullptr) {}
    ImmediatePtr(T* object) : m_Ptr(object) {}

    ImmediatePtr& operator=(T* object) { m_Ptr = object; return *this; }

    operator T*() const { return m_Ptr; }
    T* operator->() const { return m_Ptr; }
    T& operator*() const { return *m_Ptr; }
    T* GetPtr() const { return m_Ptr; }
    // Read from the object; 0 for null.
    int GetInstanceID() const { return m_Ptr != nullptr ? m_Ptr->GetInstanceID() : 0; }

private:
    T* m_Ptr;
};
