#include "Runtime/BaseClasses/Object.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <map>
#include <vector>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Containers/stl_allocator.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace
{
    struct CStringLess
    {
        bool operator()(const char* lhs, const char* rhs) const { return std::strcmp(lhs, rhs) < 0; }
    };

    typedef std::map<int, Object::RTTI, std::less<int>, stl_allocator<std::pair<const int, Object::RTTI>, kMemPermanent> > RTTIMap;
    typedef std::map<const char*, int, CStringLess, stl_allocator<std::pair<const char* const, int>, kMemBaseObject> > StringToClassIDMap;
    typedef dynamic_array<uint32_t> BitWords;
    typedef std::vector<RegisterClassCallbackStruct, stl_allocator<RegisterClassCallbackStruct, kMemBaseObject> > RegisterClassCallbacks;

    RTTIMap* gRTTI = nullptr;
    StringToClassIDMap* gStringToClassID = nullptr;
    BitWords* gRegisteredClassIDs = nullptr;
    BitWords* gIsDerivedFromBitMap = nullptr;
    RegisterClassCallbacks* gRegisterClassCallbacks = nullptr;

    // Class IDs live in 11 bits of the flags word.
    const int kMaxStorableClassID = 2047;

    // The records of gRTTI indexed by class ID, so that production and the
    // record lookups cost one load. The map keeps ownership and the ID order;
    // its nodes never move, so the pointers stay valid until StaticDestroy.
    Object::RTTI* gRTTIByClassID[kMaxStorableClassID + 1] = {};

    void WriteBit(BitWords& words, uint32_t bit, bool value)
    {
        if (value)
            words[bit >> 5] |= 1u << (bit & 31);
        else
            words[bit >> 5] &= ~(1u << (bit & 31));
    }

    void ResizeBits(BitWords& words, uint32_t bitCount)
    {
        words.resize_initialized((bitCount + 31) / 32, 0u);
    }

    // Runs one kind of class callback for every class ID, re-reading the
    // vector after each call because a callback may register more classes.
    void CallClassCallbacks(RegisterClassCallback* RegisterClassCallbackStruct::*member)
    {
        for (size_t i = 0; gRegisterClassCallbacks != nullptr && i < gRegisterClassCallbacks->size(); ++i)
        {
            RegisterClassCallback* callback = (*gRegisterClassCallbacks)[i].*member;
            if (callback != nullptr)
                callback();
        }
    }
}

namespace BaseObjectManager
{
    // Creates the registry's containers (empty) and then the instance-ID map.
    void StaticInitialize(void*)
    {
        gStringToClassID = ZUVEV_NEW(StringToClassIDMap, kMemBaseObject)();
        gRTTI = ZUVEV_NEW(RTTIMap, kMemBaseObject)();
        gRegisteredClassIDs = ZUVEV_NEW(BitWords, kMemBaseObject)(kMemBaseObject);
        gIsDerivedFromBitMap = ZUVEV_NEW(BitWords, kMemBaseObject)(kMemBaseObject);
        Object::StaticInitialize();
    }

    void StaticDestroy(void*)
    {
        Object::StaticDestroy();
        ZUVEV_DELETE(gStringToClassID, kMemBaseObject);
        ZUVEV_DELETE(gRTTI, kMemBaseObject);
        std::fill(std::begin(gRTTIByClassID), std::end(gRTTIByClassID), nullptr);
        ZUVEV_DELETE(gRegisteredClassIDs, kMemBaseObject);
        ZUVEV_DELETE(gIsDerivedFromBitMap, kMemBaseObject);
        ZUVEV_DELETE(gRegisterClassCallbacks, kMemBaseObject);
        Object::ms_IsDerivedFromBitMap = nullptr;
        Object::ms_MaxClassID = 0;
    }

    RegisterRuntimeInitializeAndCleanup s_Registrar(StaticInitialize, StaticDestroy);
}

int Object::ms_MaxClassID = 0;
const uint32_t* Object::ms_IsDerivedFromBitMap = nullptr;

Object::Object(MemLabelIdentifier label, ObjectCreationMode)
    : m_InstanceID(0)
    , m_Bits((uint32_t)label & kMemLabelMask)  // the class ID is written on registration
    , m_EventIndex(nullptr)
    , m_ScriptingObjectHandle(0)
    , m_CachedScriptingObject(nullptr)
{
}

Object::~Object() {}
void Object::MainThreadCleanup() {}
void Object::AwakeFromLoad(AwakeFromLoadMode) {}
void Object::AwakeFromLoadThreaded() {}
void Object::CheckConsistency() {}
void Object::Reset() {}
void Object::SmartReset() {}
const char* Object::GetName() const { return ""; }
void Object::SetName(const char*) {}
bool Object::ShouldIgnoreInGarbageDependencyTracking() { return false; }
int Object::GetRuntimeMemorySize() const { return 0; }
int Object::GetClassIDVirtualInternal() const { return 0; }
bool Object::GetNeedsPerObjectTypeTree() const { return false; }
void Object::VirtualRedirectTransfer(StreamedBinaryWrite<false>&) {}
void Object::VirtualRedirectTransfer(StreamedBinaryRead<false>&) {}
void Object::VirtualRedirectTransfer(RemapPPtrTransfer&) {}
void Object::VirtualRedirectTransfer(ProxyTransfer&) {}
void Object::VirtualRedirectTransfer(StreamedBinaryRead<true>&) {}
void Object::VirtualRedirectTransfer(SafeBinaryRead&) {}
void Object::VirtualRedirectTransfer(StreamedBinaryWrite<true>&) {}

void Object::SetHideFlags(int flags)
{
    m_Bits = (m_Bits & ~(uint32_t)kHideFlagsMask) | (((uint32_t)flags & 0x3Fu) << kHideFlagsShift);
}

void Object::SetIsPersistent(bool persistent)
{
    if (persistent)
        m_Bits |= kPersistentBit;
    else
        m_Bits &= ~(uint32_t)kPersistentBit;
}

void Object::SetClassIDBitsFromVirtual()
{
    // An object's class is fixed once it is constructed, so bits written from
    // the virtual before stay right: registering a produced object again skips
    // the call. Class ID 0 (Object itself, never produced) always asks.
    if ((m_Bits & kClassIDMask) != 0)
        return;
    const uint32_t classID = (uint32_t)GetClassIDVirtualInternal() & 0x7FFu;
    m_Bits = (m_Bits & ~(uint32_t)kClassIDMask) | (classID << kClassIDShift);
}

void Object::SetCachedScriptingObject(ScriptingObjectPtr object)
{
    if (object != nullptr)
    {
        // A replaced wrapper's handle is freed so that it does not keep the old script object alive forever.
        if (m_ScriptingObjectHandle != 0)
            scripting_gchandle_free(m_ScriptingObjectHandle);
        m_ScriptingObjectHandle = scripting_gchandle_new(object);
        __atomic_store_n(&m_CachedScriptingObject, object, __ATOMIC_RELEASE);
        return;
    }
    if (m_CachedScriptingObject == nullptr)
        return;
    Scripting::SetCachedPtrOnScriptingWrapper(m_CachedScriptingObject, nullptr);
    scripting_gchandle_free(m_ScriptingObjectHandle);
    m_ScriptingObjectHandle = 0;
    __atomic_store_n(&m_CachedScriptingObject, nullptr, __ATOMIC_RELEASE);
}

void Object::AddEvent(EventCallback callback, void* userData)
{
    m_EventIndex = GetEventManager().AddEvent(callback, userData, m_EventIndex);
}

void Object::RemoveEvent(EventCallback callback, void* userData)
{
    m_EventIndex = GetEventManager().RemoveEvent(m_EventIndex, callback, userData);
}

bool Object::HasEvent(EventCallback callback, void* userData) const
{
    return GetEventManager().HasEvent(m_EventIndex, callback, userData);
}

void Object::InvokeEvent(int eventCode)
{
    GetEventManager().InvokeEvent(m_EventIndex, this, eventCode);
}

// ---- Class registry ----

void RegisterInitializeClassCallback(int classID, RegisterClassCallback* registerClass, RegisterClassCallback* initClass,
                                     RegisterClassCallback* postInitClass, RegisterClassCallback* cleanupClass)
{
    if (classID < 0 || classID > kMaxStorableClassID)
    {
        DebugStringToFile("RegisterInitializeClassCallback: class ID out of range", 0, __FILE__, __LINE__, kError);
        return;
    }
    if (gRegisterClassCallbacks == nullptr)
        gRegisterClassCallbacks = ZUVEV_NEW(RegisterClassCallbacks, kMemBaseObject)();
    if (gRegisterClassCallbacks->size() <= (size_t)classID)
        gRegisterClassCallbacks->resize((size_t)classID + 1, RegisterClassCallbackStruct());

    RegisterClassCallbackStruct& entry = (*gRegisterClassCallbacks)[classID];
    if (entry.registerClass != nullptr || entry.initClass != nullptr || entry.postInitClass != nullptr || entry.cleanupClass != nullptr)
    {
        char message[128];
        std::snprintf(message, sizeof(message), "ClassID: %d is already registered. ClassID's have to be unique", classID);
        DebugStringToFile(message, 0, __FILE__, __LINE__, kError);
    }
    entry.registerClass = registerClass;
    entry.initClass = initClass;
    entry.postInitClass = postInitClass;
    entry.cleanupClass = cleanupClass;
}

const RegisterClassCallbackStruct* GetRegisterClassCallbacks(int classID)
{
    if (gRegisterClassCallbacks == nullptr || classID < 0 || (size_t)classID >= gRegisterClassCallbacks->size())
        return nullptr;
    return &(*gRegisterClassCallbacks)[classID];
}

void Object::RegisterClass()
{
    RegisterClass(0, -1, "Object", (int)sizeof(Object), nullptr, true, false);
}

void Object::RegisterClass(int classID, int baseClassID, const char* name, int size,
                           FactoryFunction* factory, bool isAbstract, bool auxiliaryFlag)
{
    if (gRTTI == nullptr || gStringToClassID == nullptr)
        return;
    if (classID < 0 || classID > kMaxStorableClassID || name == nullptr)
    {
        DebugStringToFile("Object::RegisterClass: class ID out of range or class without name", 0, __FILE__, __LINE__, kError);
        return;
    }
    if (gRTTIByClassID[classID] != nullptr)
        return;

    RTTI record;
    record.base = ClassIDToRTTI(baseClassID);
    record.factory = factory;
    record.classID = classID;
    record.className = name;
    record.size = size;
    record.isAbstract = isAbstract;
    record.auxiliaryFlag = auxiliaryFlag;
    record.isDeprecated = false;
    RTTI& stored = (*gRTTI)[classID];
    stored = record;
    gRTTIByClassID[classID] = &stored;
    (*gStringToClassID)[name] = classID;
}

Object::RTTI* Object::ClassIDToRTTI(int classID)
{
    return (uint32_t)classID <= (uint32_t)kMaxStorableClassID ? gRTTIByClassID[classID] : nullptr;
}

const char* Object::ClassIDToString(int classID)
{
    const RTTI* rtti = ClassIDToRTTI(classID);
    return rtti != nullptr ? rtti->className : "";
}

int Object::StringToClassID(const char* name)
{
    if (gStringToClassID == nullptr || name == nullptr)
        return -1;
    StringToClassIDMap::const_iterator found = gStringToClassID->find(name);
    return found != gStringToClassID->end() ? found->second : -1;
}

int Object::StringToClassID(const std::string& name)
{
    return StringToClassID(name.c_str());
}

int Object::GetSuperClassID(int classID)
{
    const RTTI* rtti = ClassIDToRTTI(classID);
    return rtti != nullptr && rtti->base != nullptr ? rtti->base->classID : 0;
}

void Object::MarkDeprecated(int classID)
{
    if (RTTI* rtti = ClassIDToRTTI(classID))
        rtti->isDeprecated = true;
}

void Object::FindAllDerivedClasses(int baseClassID, dynamic_array<int>& derived, bool onlyNonAbstract)
{
    if (gRTTI == nullptr)
        return;
    for (RTTIMap::const_iterator it = gRTTI->begin(); it != gRTTI->end(); ++it)
    {
        if (onlyNonAbstract && it->second.isAbstract)
            continue;
        if (IsDerivedFromClassID(it->first, baseClassID))
            derived.push_back(it->first);
    }
}

void Object::InitializeAllClasses()
{
    if (gRTTI == nullptr)
        return;
    CallClassCallbacks(&RegisterClassCallbackStruct::registerClass);

    ms_MaxClassID = kMaxClassID;
    const uint32_t max = (uint32_t)ms_MaxClassID;
    ResizeBits(*gIsDerivedFromBitMap, max * max);
    ResizeBits(*gRegisteredClassIDs, max);
    ms_IsDerivedFromBitMap = gIsDerivedFromBitMap->data();

    for (uint32_t i = 0; i < max; ++i)
    {
        const RTTI* derived = ClassIDToRTTI((int)i);
        WriteBit(*gRegisteredClassIDs, i, derived != nullptr);
        if (derived == nullptr)
            continue;
        for (uint32_t j = 0; j < max; ++j)
        {
            const RTTI* base = ClassIDToRTTI((int)j);
            if (base == nullptr)
                continue;
            bool found = false;
            for (const RTTI* walk = derived; walk != nullptr && !found; walk = walk->base)
                found = walk == base;
            WriteBit(*gIsDerivedFromBitMap, i * max + j, found);
        }
    }
}

void Object::CallInitializeClass()
{
    CallClassCallbacks(&RegisterClassCallbackStruct::initClass);
}

void Object::CallPostInitializeClass()
{
    CallClassCallbacks(&RegisterClassCallbackStruct::postInitClass);
}

void Object::CleanupAllClasses()
{
    CallClassCallbacks(&RegisterClassCallbackStruct::cleanupClass);
    ZUVEV_DELETE(gRegisterClassCallbacks, kMemBaseObject);
}

Object* Object::Produce(int classID, int instanceID, MemLabelIdentifier label, ObjectCreationMode mode)
{
    const RTTI* rtti = ClassIDToRTTI(classID);
    if (rtti == nullptr || rtti->factory == nullptr)
        return nullptr;
    Object* object = rtti->factory(label, mode);
    if (object == nullptr)
        return nullptr;

    if (instanceID != 0)
    {
        object->m_InstanceID = instanceID;
        object->SetClassIDBitsFromVirtual();
        if (mode == kCreateObjectDefault)
        {
            LockObjectCreation();
            InsertObjectInMap(object);
            UnlockObjectCreation();
        }
        else if (mode == kCreateObjectDefaultNoLock)
        {
            InsertObjectInMap(object);
        }
    }
    else if (mode == kCreateObjectDefaultNoLock)
    {
        object->m_InstanceID = AllocateNextLowestInstanceID();
        object->SetClassIDBitsFromVirtual();
        InsertObjectInMap(object);
    }
    else
    {
        AllocateAndAssignInstanceID(object);
    }
    return object;
}
