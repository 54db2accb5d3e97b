#pragma once
// A global singleton allocated under its own memory label and alignment,
// created at setup, by the registry's initialisers or on first access, and
// destroyed by the registry's cleanups at runtime shutdown.
//
// Declare it at namespace scope (static storage): the registry keeps its
// address until shutdown. Used on the main thread only; first access of a
// lazily created one is not thread-safe.

#include <cstddef>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

enum InitilizationScheme
{
    kRuntimeStaticInitializeAtSetup = 0,        // during static construction
    kRuntimeStaticInitializeWithRegistry = 1,   // when the registry runs its initialisers
    kRuntimeStaticInitializeOnFirstAccess = 2,
};

template<typename T>
class RuntimeStatic
{
public:
    // Names are descriptive only (at most 31 characters kept; null is empty).
    explicit RuntimeStatic(MemLabelIdentifier label, size_t alignment = kDefaultMemoryAlignment,
                           InitilizationScheme scheme = kRuntimeStaticInitializeWithRegistry,
                           const char* areaName = nullptr, const char* objectName = nullptr, int order = 0)
        : m_Pointer(nullptr), m_Label(label), m_Alignment(alignment)
    {
        Setup(areaName, objectName, scheme, order);
    }
    RuntimeStatic(const RuntimeStatic&) = delete;
    RuntimeStatic& operator=(const RuntimeStatic&) = delete;

    // Allocates and default-constructs the object (replacing nothing: call only when null).
    void Initialize()
    {
        m_Pointer = new (m_Label, (int)m_Alignment, __FILE__, __LINE__) T();
    }

    // Destroys and releases the object; nothing when it does not exist.
    void Destroy()
    {
        delete_internal(m_Pointer, m_Label);
        m_Pointer = nullptr;
    }

    static void StaticInitialize(void* userData)
    {
        RuntimeStatic* self = static_cast<RuntimeStatic*>(userData);
        if (self->m_Pointer == nullptr)
            self->Initialize();
    }

    static void StaticDestroy(void* userData)
    {
        static_cast<RuntimeStatic*>(userData)->Destroy();
    }

    // The object; a lazily created one is created here. Null for the other
    // schemes before start-up or after shutdown.
    T* Get()
    {
        if (m_Scheme == kRuntimeStaticInitializeOnFirstAccess && m_Pointer == nullptr)
            Initialize();
        return m_Pointer;
    }
    T* operator->() { return Get(); }
    T& operator*() { return *Get(); }

    // The pointer as it is, never creating.
    T* GetPointer() const { return m_Pointer; }
    bool IsInitialized() const { return m_Pointer != nullptr; }
    const char* GetAreaName() const { return m_AreaName; }
    const char* GetObjectName() const { return m_ObjectName; }

private:
    void Setup(const char* areaName, const char* objectName, InitilizationScheme scheme, int order)
    {
        CopyName(m_AreaName, areaName);
        CopyName(m_ObjectName, objectName);
        m_Scheme = scheme;
        if (scheme == kRuntimeStaticInitializeAtSetup)
            Initialize();
        RegisterRuntimeInitializeAndCleanup::Register(
            scheme == kRuntimeStaticInitializeWithRegistry ? &RuntimeStatic::StaticInitialize : nullptr,
            &RuntimeStatic::StaticDestroy, order, this);
    }

    static void CopyName(char (&target)[32], const char* source)
    {
        target[0] = '\0';
        if (source != nullptr)
            std::strncat(target, source, sizeof(target) - 1);
    }

    T* m_Pointer;
    MemLabelIdentifier m_Label;
    size_t m_Alignment;
    char m_AreaName[32];
    char m_ObjectName[32];
    InitilizationScheme m_Scheme;
};
