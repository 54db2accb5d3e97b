#pragma once
// The runtime's metadata records: one per class, field, method and type.
// They are made by registration (Vu2RidClassDeclaration.h), live until the
// process ends and are never moved, so their addresses are the handles the
// C interface gives out. Outside the runtime they are read only through that
// interface; the registration templates fill them.

#include <atomic>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Vu2Rid.h"

// Calls the method for the target with the argument pointer table; throws
// Vu2Rid::ManagedException for a managed exception.
typedef Vu2RidObject* (*Vu2RidInvoker)(const Vu2RidMethod* method, void* target, void** args);

struct Vu2RidType
{
    Vu2RidClass* klass = nullptr;
    int elementType = 0;
};

struct Vu2RidImage
{
    std::string name;          // assembly name, "ZuvevEngine.dll"
    std::vector<Vu2RidClass*> classes;
};

struct Vu2RidField
{
    std::string name;
    Vu2RidType* type = nullptr;
    Vu2RidClass* parent = nullptr;
    uint32_t flags = 0;
    int32_t offset = 0;
    void* staticAddress = nullptr;
    std::vector<Vu2RidClass*> attributes;
};

struct Vu2RidMethod
{
    std::string name;
    Vu2RidClass* klass = nullptr;
    std::vector<Vu2RidType*> parameters;
    Vu2RidType* returnType = nullptr;
    bool isStatic = false;
    bool isVirtual = false;
    bool isGenericDefinition = false;
    bool isInflated = false;
    Vu2RidMethod* genericDefinition = nullptr;
    int slot = -1;
    Vu2RidInvoker invoker = nullptr;
    std::vector<Vu2RidClass*> attributes;
};

struct Vu2RidClass
{
    Vu2RidImage* image = nullptr;
    std::string nameSpace;
    std::string name;
    Vu2RidClass* parent = nullptr;
    Vu2RidClass* declaringType = nullptr;
    std::vector<Vu2RidClass*> interfaces;
    std::vector<Vu2RidClass*> attributes;
    uint32_t flags = 0;
    bool registered = false;
    bool isValueType = false;
    bool isEnum = false;
    bool isInterface = false;
    bool isAbstract = false;
    bool isGenericDefinition = false;
    bool isInflated = false;
    bool isArray = false;
    bool isString = false;
    bool hasFinalizer = false;
    // Some bytes of an instance are not covered by registered fields, so the
    // collector must scan instances whatever the registered fields say.
    bool hasUnregisteredData = false;
    Vu2RidClass* genericDefinition = nullptr;
    std::vector<Vu2RidClass*> genericArguments;
    Vu2RidClass* elementClass = nullptr;   // arrays: the element; enums: the underlying integer
    uint32_t rank = 0;
    int32_t instanceSize = 0;              // header included
    int32_t valueSize = 0;                 // value types: bytes of the unboxed value
    int32_t slotCount = 0;                 // virtual slots including the parent's
    const void* classWord = nullptr;       // the word at byte 0 of every instance
    Vu2RidType byvalType;
    System::Type* typeObject = nullptr;    // uncollectable
    std::vector<Vu2RidField*> fields;
    std::vector<Vu2RidMethod*> methods;
    std::atomic<Vu2RidClass*> arrayClass{nullptr};
    std::atomic<int> gcKind{0};            // 0 unknown, 1 pointer-free, 2 scanned
    // Set at the first allocation of a class whose instances come from the
    // thread caches with nothing more than the class word to write: the size
    // class, with kVu2RidCachedPointerFree for pointer-free instances. Zero
    // until then and for every other class.
    std::atomic<uint32_t> cachedAllocation{0};
};
