#pragma once
// The argument kinds through which script objects reach internal calls. Each
// is one pointer wide and trivially copyable, so a binding declared with it
// receives the raw managed reference the script side passes.
//
//   ReadOnlyScriptingObjectOfType<T>: a wrapper of an engine object of class T;
//     GetReference() raises the null-object exception for a null or destroyed one.
//   ScriptingObjectOfType<T>: the same, for a script object the binding keeps
//     or connects to a new engine object (constructor bindings).
//   ScriptingObjectWithIntPtrField<T>: a script object whose first field points
//     to a native T it owns; GetReference() raises "GetRef" when either is null.
//
// Threads: those of the calling script code.

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

template<class T>
class ReadOnlyScriptingObjectOfType
{
public:
    ReadOnlyScriptingObjectOfType(ScriptingObjectPtr object = nullptr) : m_Object(object) {}

    bool IsNull() const { return m_Object == nullptr; }
    ScriptingObjectPtr GetScriptingObject() const { return m_Object; }
    // The cached engine object, null for a null or destroyed wrapper; no check.
    T* GetPtr() const { return m_Object != nullptr ? static_cast<T*>(Scripting::GetCachedPtrFromScriptingWrapper(m_Object)) : nullptr; }
    // The engine object; raises NullReferenceException (empty message) when there is none.
    T& GetReference() const
    {
        T* object = GetPtr();
        if (object == nullptr)
            Scripting::RaiseNullExceptionObject(m_Object);
        return *object;
    }
    T* operator->() const { return &GetReference(); }

protected:
    ScriptingObjectPtr m_Object;
};

template<class T>
class ScriptingObjectOfType : public ReadOnlyScriptingObjectOfType<T>
{
public:
    using ReadOnlyScriptingObjectOfType<T>::ReadOnlyScriptingObjectOfType;
};

namespace ScriptingArgumentsDetail
{
    // The first field of every managed object follows its two-pointer header.
    constexpr size_t kFirstFieldOffset = 2 * sizeof(void*);
}

template<class T>
class ScriptingObjectWithIntPtrField
{
public:
    ScriptingObjectWithIntPtrField(ScriptingObjectPtr object = nullptr) : m_Object(object) {}

    bool IsNull() const { return m_Object == nullptr; }
    ScriptingObjectPtr GetScriptingObject() const { return m_Object; }
    // The native pointer, null for a null script object or field; no check.
    T* GetPtr() const
    {
        if (m_Object == nullptr)
            return nullptr;
        T* pointer;
        std::memcpy(&pointer, reinterpret_cast<const char*>(m_Object) + ScriptingArgumentsDetail::kFirstFieldOffset, sizeof(pointer));
        return pointer;
    }
    void SetPtr(T* pointer) const
    {
        std::memcpy(reinterpret_cast<char*>(m_Object) + ScriptingArgumentsDetail::kFirstFieldOffset, &pointer, sizeof(pointer));
    }
    // The native object; raises NullReferenceException "GetRef" when there is none.
    T& GetReference() const
    {
        T* pointer = GetPtr();
        if (pointer == nullptr)
            Scripting::RaiseNullException("GetRef");
        return *pointer;
    }
    T* operator->() const { return &GetReference(); }

private:
    ScriptingObjectPtr m_Object;
};

static_assert(sizeof(ReadOnlyScriptingObjectOfType<int>) == sizeof(void*) && std::is_trivially_copyable_v<ReadOnlyScriptingObjectOfType<int>>);
static_assert(sizeof(ScriptingObjectWithIntPtrField<int>) == sizeof(void*) && std::is_trivially_copyable_v<ScriptingObjectWithIntPtrField<int>>);

// The wrappers stand for a script class the engine type does not name: like a
// pointer to an engine type, they match any parameter of a registered name.
template<class T> struct Vu2Rid::ManagedParameter<ReadOnlyScriptingObjectOfType<T>> { static std::string Name() { return std::string(); } };
template<class T> struct Vu2Rid::ManagedParameter<ScriptingObjectOfType<T>> { static std::string Name() { return std::string(); } };
template<class T> struct Vu2Rid::ManagedParameter<ScriptingObjectWithIntPtrField<T>> { static std::string Name() { return std::string(); } };

// The texts of a script string array (System.String[]), null elements as "".
inline std::vector<std::string> ScriptingStringArrayToVector(ScriptingArrayPtr array)
{
    std::vector<std::string> texts;
    const int count = GetScriptingArraySize(array);
    for (int i = 0; i < count; ++i)
    {
        ScriptingStringPtr element = *static_cast<ScriptingStringPtr*>(scripting_array_element_ptr(array, (uintptr_t)i, sizeof(ScriptingStringPtr)));
        texts.push_back(ICallString{element}.AsStdString());
    }
    return texts;
}
