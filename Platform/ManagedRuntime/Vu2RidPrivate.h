#pragma once
// Shared inside the runtime only.

#include <vector>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace Vu2Rid
{
    // Class word (the word at byte 0 of an object) to class record.
    void InsertClassWord(const void* word, Vu2RidClass* klass);
    Vu2RidClass* LookupClassWord(const void* word);

    // Every registered class, in registration order (the caller holds no lock;
    // registration happens at start-up).
    const std::vector<Vu2RidClass*>& AllClasses();
    bool IsRuntimeInitialised();

    bool IsReferenceType(const Vu2RidType* type);
    int32_t FieldSize(const Vu2RidType* type);
    // Whether instances hold no managed reference, so the collector need not scan them.
    bool IsPointerFree(Vu2RidClass* klass);

    // Collector.
    void StartCollector();
    void StartFinalizerThread();
    void StopFinalizerThread();
    // Zeroed memory; scanned unless pointerFree.
    void* Allocate(size_t size, bool pointerFree);
    void* AllocateUncollectable(size_t size);
    void RegisterForFinalization(Vu2RidObject* object);

    void RegisterCorlib();
    Vu2RidObject* NewObjectOfClass(Vu2RidClass* klass);
    [[noreturn]] void RaiseByName(const char* nameSpace, const char* name, const char* message);
}
