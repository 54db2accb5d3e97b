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

namespace System { namespace Reflection { class MethodBase; } }

// An implemented interface of a class: the interface's methods in declaration
// order, each with its implementing method record and the function that
// implements it for this class (called as R (*)(Object* self, A...)).
struct Vu2RidInterfaceTable
{
    Vu2RidClass* interfaceClass = nullptr;
    std::vector<Vu2RidMethod*> methods;
    std::vector<const void*> functions;
};

// An attribute given at registration; its instance is built once every
// image is registered (its arguments may name classes registered later).
struct Vu2RidAttribute
{
    Vu2RidClass* klass = nullptr;
    Vu2RidObject* (*make)(const void* arguments) = nullptr;
    const void* arguments = nullptr;
    Vu2RidObject* instance = nullptr;   // kept alive by the runtime's attribute roots
    uint32_t target = 0;                // the AttributeTargets bit of what it is given to
    std::string owner;                  // what it is given to, for errors
};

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
    bool heldByValue = false;   // the C++ member is the value itself, not a reference
    std::vector<Vu2RidClass*> attributes;
    std::vector<Vu2RidAttribute*> attributeRecords;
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
    uint32_t flags = kVu2RidMethodPublic;
    Vu2RidInvoker invoker = nullptr;
    // R (*)(System::Object* target, A...): what a delegate calls. Null for
    // methods without a body.
    const void* thunk = nullptr;
    // Identity of the thunk's C++ signature with managed pointers folded
    // together: two methods whose tags agree can be called through one
    // function pointer type.
    const void* callTag = nullptr;
    // The Itanium member pointer of an instance method (function or vtable
    // offset + 1, this adjustment): interface tables resolve it per class.
    uintptr_t memberPointer[2] = {0, 0};
    System::Reflection::MethodBase* methodInfo = nullptr;   // uncollectable, one per record
    std::vector<Vu2RidClass*> attributes;
    std::vector<Vu2RidAttribute*> attributeRecords;
    std::vector<std::vector<Vu2RidClass*>> parameterAttributes;            // per parameter, as given
    std::vector<std::vector<Vu2RidAttribute*>> parameterAttributeRecords;
};

struct Vu2RidClass
{
    Vu2RidImage* image = nullptr;
    const char* cppName = "";              // the C++ type, for registration errors
    std::string nameSpace;
    std::string name;
    Vu2RidClass* parent = nullptr;
    Vu2RidClass* declaringType = nullptr;
    std::vector<Vu2RidClass*> interfaces;
    std::vector<Vu2RidInterfaceTable*> interfaceTables;   // own and inherited interfaces
    std::vector<Vu2RidClass*> attributes;
    std::vector<Vu2RidAttribute*> attributeRecords;
    // Attribute classes: where they may go, whether several may, whether
    // lookups with inherit see them on derived members.
    uint32_t attributeTargets = 0x7fff;
    bool attributeAllowMultiple = false;
    bool attributeInherited = true;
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
    // Instances hold native pointers into scanned collector memory (an
    // iterator's frame), so the collector scans them although no registered
    // field is a reference.
    bool scansNativeData = false;
    // Primitives and the corlib roots, whose layout the runtime itself knows:
    // their fields are not checked against their bytes.
    bool runtimeLayout = false;
    Vu2RidClass* genericDefinition = nullptr;
    std::vector<Vu2RidClass*> genericArguments;
    Vu2RidClass* elementClass = nullptr;   // arrays: the element; enums: the underlying integer
    uint32_t rank = 0;
    int32_t instanceSize = 0;              // header included
    int32_t valueSize = 0;                 // value types: bytes of the unboxed value
    int32_t alignment = 8;                 // of the C++ type (the unboxed value for value types)
    int32_t slotCount = 0;                 // virtual slots including the parent's
    const void* classWord = nullptr;       // the word at byte 0 of every instance
    Vu2RidType byvalType;
    System::Type* typeObject = nullptr;    // uncollectable; published once (vu2rid_type_get_object), read through std::atomic_ref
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
