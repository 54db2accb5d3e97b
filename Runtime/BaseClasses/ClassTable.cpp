#include "Runtime/BaseClasses/ClassTable.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
#define ZUVEV_CLASS_KIND_NATIVE true
#define ZUVEV_CLASS_KIND_LINKED true
#define ZUVEV_CLASS_KIND_TABLE false
#define ZUVEV_CLASS_ROW(id, name, base, isAbstract, auxiliary, kind) { id, #name, base, isAbstract, auxiliary, ZUVEV_CLASS_KIND_##kind },
    const ClassTableRecord kClassTable[] = { ZUVEV_CLASS_TABLE(ZUVEV_CLASS_ROW) };
#undef ZUVEV_CLASS_ROW
#undef ZUVEV_CLASS_KIND_NATIVE
#undef ZUVEV_CLASS_KIND_LINKED
#undef ZUVEV_CLASS_KIND_TABLE

    const size_t kClassTableSize = sizeof(kClassTable) / sizeof(kClassTable[0]);

    struct StandIn
    {
        Object::FactoryFunction* factory;
        int size;
        RegisterClassCallback* initializeClass;
    };
    StandIn gStandIns[Object::kMaxClassID] = {};

    // Registers a class's base through the base's own registration, so that a
    // base with an implementation is registered with its factory.
    void RegisterBaseClass(int baseClassID)
    {
        if (Object::ClassIDToRTTI(baseClassID) != nullptr)
            return;
        if (baseClassID == Object::GetClassIDStatic())
        {
            Object::RegisterClass();
            return;
        }
        const RegisterClassCallbackStruct* callbacks = GetRegisterClassCallbacks(baseClassID);
        if (callbacks != nullptr && callbacks->registerClass != nullptr)
            callbacks->registerClass();
    }

    // The registration of a class that has no implementation yet: its record
    // from the table, without factory or size.
    template<int ClassID>
    void RegisterClassFromTable()
    {
        const ClassTableRecord* record = FindClassTableRecord(ClassID);
        if (record == nullptr)
            return;
        RegisterBaseClass(record->baseClassID);
        const StandIn& standIn = gStandIns[ClassID];
        Object::RegisterClass(record->classID, record->baseClassID, record->name, standIn.size, standIn.factory,
                              record->isAbstract, record->auxiliaryFlag);
    }

    // The class initialiser of a row without implementation: its stand-in's,
    // when it has one (message handlers, for instance, which need the message
    // identifiers assigned first).
    template<int ClassID>
    void InitializeClassFromTable()
    {
        if (RegisterClassCallback* initializeClass = gStandIns[ClassID].initializeClass)
            initializeClass();
    }
}

// The registration functions of the classes that have their implementation.
// Those of LINKED classes are weak: null when the program does not link them.
#define ZUVEV_DECLARE_NATIVE(name) void RegisterClass_##name();
#define ZUVEV_DECLARE_LINKED(name) void RegisterClass_##name() __attribute__((weak));
#define ZUVEV_DECLARE_TABLE(name)
#define ZUVEV_CLASS_DECLARE(id, name, base, isAbstract, auxiliary, kind) ZUVEV_DECLARE_##kind(name)
ZUVEV_CLASS_TABLE(ZUVEV_CLASS_DECLARE)
#undef ZUVEV_CLASS_DECLARE
#undef ZUVEV_DECLARE_NATIVE
#undef ZUVEV_DECLARE_LINKED
#undef ZUVEV_DECLARE_TABLE

const ClassTableRecord* GetClassTable()
{
    return kClassTable;
}

size_t GetClassTableSize()
{
    return kClassTableSize;
}

const ClassTableRecord* FindClassTableRecord(int classID)
{
    size_t first = 0;
    size_t last = kClassTableSize;
    while (first < last)
    {
        const size_t middle = first + (last - first) / 2;
        if (kClassTable[middle].classID < classID)
            first = middle + 1;
        else
            last = middle;
    }
    return first < kClassTableSize && kClassTable[first].classID == classID ? &kClassTable[first] : nullptr;
}

bool HasClassTableStandIn(int classID) { return classID >= 0 && classID < Object::kMaxClassID && gStandIns[classID].factory != nullptr; }

void SetClassTableStandIn(int classID, Object::FactoryFunction* factory, int size, RegisterClassCallback* initializeClass)
{
    if (FindClassTableRecord(classID) == nullptr)
    {
        ErrorString(Format("Class ID %d has no row in the class table; its stand-in is ignored.", classID).c_str());
        return;
    }
    gStandIns[classID] = StandIn{ factory, size, initializeClass };
    // Registered already, from the row alone: without factory it has produced
    // nothing yet, so the record takes the stand-in now. A registration with
    // its own factory (an implementation, or an earlier stand-in) stays.
    Object::RTTI* registered = Object::ClassIDToRTTI(classID);
    if (registered != nullptr && registered->factory == nullptr)
    {
        registered->factory = factory;
        registered->size = size;
    }
}

bool IsClassRegistrationLinked(int classID)
{
#define ZUVEV_LINKED_NATIVE(name) true
#define ZUVEV_LINKED_LINKED(name) &RegisterClass_##name != nullptr
#define ZUVEV_LINKED_TABLE(name) false
#define ZUVEV_CLASS_LINKED(id, name, base, isAbstract, auxiliary, kind) case id: return ZUVEV_LINKED_##kind(name);
    switch (classID)
    {
        ZUVEV_CLASS_TABLE(ZUVEV_CLASS_LINKED)
        default: return false;
    }
#undef ZUVEV_CLASS_LINKED
#undef ZUVEV_LINKED_NATIVE
#undef ZUVEV_LINKED_LINKED
#undef ZUVEV_LINKED_TABLE
}

void RegisterAllClasses()
{
#define ZUVEV_REGISTER_NATIVE(id, name) RegisterClass_##name();
#define ZUVEV_REGISTER_TABLE(id, name) \
    RegisterInitializeClassCallback(id, &RegisterClassFromTable<id>, &InitializeClassFromTable<id>, nullptr, nullptr);
#define ZUVEV_REGISTER_LINKED(id, name) \
    if (&RegisterClass_##name != nullptr) RegisterClass_##name(); else { ZUVEV_REGISTER_TABLE(id, name) }
#define ZUVEV_CLASS_REGISTER(id, name, base, isAbstract, auxiliary, kind) ZUVEV_REGISTER_##kind(id, name)
    ZUVEV_CLASS_TABLE(ZUVEV_CLASS_REGISTER)
#undef ZUVEV_CLASS_REGISTER
#undef ZUVEV_REGISTER_NATIVE
#undef ZUVEV_REGISTER_LINKED
#undef ZUVEV_REGISTER_TABLE
}
