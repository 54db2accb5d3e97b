#pragma once
// The method cache of one script class: for each engine-known method name and
// each registered engine message, the class's method of that name (checked
// against the signature the engine calls it with) or the null method; plus the
// class's script kind and two animator flags. Built once per class and shared
// through a counted reference by the script asset and every script component
// of the class; the scripting manager keeps a registry of the caches in use.
//
// Also the script class identifier ("assembly:namespace:Outer+Name") under
// which caches are shared, and the script kinds.
//
// Threads: caches are built and released on the main and the loading thread
// (attached to the runtime); the reference count is atomic and the registry
// is locked (a cache is built outside the lock and published under it). The slot tables (RegisterValidateMethodCallback,
// RegisterMonoRPC) are written at start-up on the main thread (asserted),
// before the loading thread runs.

#include <atomic>
#include <cstdint>
#include <string>

#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/MessageMethodMemo.h"
#include "Runtime/Containers/dynamic_array.h"

class Object;
struct CachedSerializationData;

// The kind of a script class.
enum MonoScriptType
{
    kScriptTypeMonoBehaviourDerived = 0,
    kScriptTypeScriptableObjectDerived = 1,
    kScriptTypeThirdValidKind = 2,
    kScriptTypeNotInitialized = -1,
    kScriptTypeNothingDerived = -2,
    kScriptTypeClassNotFound = -3,
    kScriptTypeClassIsAbstract = -4,
    kScriptTypeClassIsInterface = -5,
    kScriptTypeClassIsGeneric = -6,
    kScriptTypeScriptMissing = -7,
};

// True for the kinds 0, 1 and 2.
bool IsValidScriptType(int kind);
// The error text of a negative kind with the class name (empty: "Unknown");
// empty for any other kind.
std::string FormatScriptTypeError(int kind, const std::string& className);

// "assembly:namespace:name" with name prefixed by its declaring classes, each
// followed by "+"; "ClassNotFound" for a null class.
std::string BuildScriptClassId(ScriptingClassPtr klass);
std::string BuildScriptClassId(const std::string& assembly, const std::string& nameSpace, const std::string& name);
// The three parts of a class's identifier; false (parts untouched) for a null class.
bool GetScriptClassIdComponents(ScriptingClassPtr klass, std::string& assembly, std::string& nameSpace, std::string& name);
// MurmurHash2A of the identifier's bytes with seed 0xd00dd00d.
uint32_t HashScriptClassId(const std::string& identifier);

// Script-asset data of version 1 or older stored an assembly identifier in
// place of the assembly file name. The engine's and the editor's special
// identifiers give their assembly and set the namespace to the assembly's
// root namespace; any other identifier X gives "Assembly - X.dll" and leaves
// the namespace as it is.
void ConvertAssemblyIdentifier(const std::string& identifier, std::string& assemblyName, std::string& nameSpace);

// The fixed method slots; slot kMethodSlotCount + i holds registered message i.
enum ScriptMethodSlot
{
    kUpdate = 0,
    kLateUpdate = 1,
    kFixedUpdate = 2,
    kAwake = 3,
    kStart = 4,
    kMain = 5,
    kRenderObject = 6,
    kAddToManager = 7,
    kRemoveFromManager = 8,
    kRemoveFromManagerInternal = 9,
    kCoroutineStart = 10,
    kCoroutineMain = 11,
    kRenderImageFilter = 12,
    kDrawGizmos = 13,
    kGUI = 14,
    kValidateProperties = 15,
    kSerializeNetView = 16,
    kNetworkInstantiate = 17,
    kOnDestroy = 18,
    kAudioFilterRead = 19,
    kOnDidApplyAnimationProperties = 20,
    kFirstRegisteredSlot = 21,
    kMethodSlotCount = 28,
};

// A validator: the found method when the engine may call it, else the null
// method. The context object is the context of the logged script errors.
typedef ScriptingMethodVu2Rid (*ValidateMethodCallback)(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, Object* context);
// Receives the name of every method that carries the RPC attribute.
typedef void (*RegisterMonoRPCCallback)(const char* name);

class MonoScriptCache
{
public:
    // Atomically adds one reference: for a further holder of a cache it
    // already holds.
    void Retain();
    // Atomically drops one reference; frees the cache at 0, else lets the
    // registry drop its reference when it holds the only one left (the cache
    // is then unregistered and freed).
    void Release();
    int RefCount() const { return m_RefCount.load(); }

    ScriptingClassPtr klass = nullptr;
    // kMethodSlotCount fixed slots, then one per registered message; empty
    // for an invalid class.
    dynamic_array<ScriptingMethodVu2Rid> methods;
    int scriptType = kScriptTypeNotInitialized;
    uint32_t scriptClassIdHash = 0;
    std::string scriptClassId;
    bool isStateMachineBehaviour = false;
    bool isSharedBetweenAnimators = false;
    // The class's cached script-field command queues: null until the first
    // transfer of an object of the class, then published once with a
    // compare-and-swap and released with the cache.
    std::atomic<CachedSerializationData*> serializationData{nullptr};
    // What messages by name found on the class (Scripting::SendScriptingMessage).
    MessageMethodMemo messageMethods;

    // Made by CreateMonoScriptCache only; freed by its last Release.
    MonoScriptCache();
    ~MonoScriptCache();
    MonoScriptCache(const MonoScriptCache&) = delete;
    MonoScriptCache& operator=(const MonoScriptCache&) = delete;
    // Drops one reference without consulting the registry; true when it freed the cache.
    bool ReleaseReference();

private:

    std::atomic<int> m_RefCount{1};
    // The first reference belongs to nobody until the registry takes it; a
    // cache the registry never took (no manager, or another cache of its
    // identifier registered first) drops it when its last holder lets go.
    std::atomic<bool> m_FirstReferenceUnowned{true};
};

// The registered cache of the class's identifier, else a newly built one
// that the registry takes (its first reference); either way retained for the
// caller inside the registry's lock, so that no release can free it in
// between. The cache is built outside the lock (building logs, and a log
// listener may need another class's cache); when two callers build one
// class's cache at once, the first published is shared and the other freed. Without a
// scripting manager the cache is the caller's alone (count 1). initType is
// not used.
MonoScriptCache* FindOrCreateMonoScriptCache(ScriptingClassPtr klass, int initType, Object* context);
// Builds a cache for the class; its count is 1.
MonoScriptCache* CreateMonoScriptCache(const std::string& identifier, ScriptingClassPtr klass, int initType, Object* context);

// Stores the name and validator of a fixed slot (21 to 27 are free for
// modules); caches built earlier keep their slots.
void RegisterValidateMethodCallback(int slot, ValidateMethodCallback validator, const char* name);
// Installs the callback told of each method marked RPC as its script's cache
// is built (null for none); returns the one it replaces, for a caller that
// installs its own for a while to put back.
RegisterMonoRPCCallback RegisterMonoRPC(RegisterMonoRPCCallback callback);
// The name of a fixed slot ("" for an unused one).
const char* GetScriptMethodSlotName(int slot);

// Checks a method's parameters against the expected classes; logs the
// script error and gives false when the count differs or a parameter is
// neither System.Object nor a base of (or equal to) the expected class.
bool CheckMethodParameters(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, const ScriptingClassPtr* expected, int count,
                           Object* context);
bool Check2MethodParameters(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, ScriptingClassPtr a, ScriptingClassPtr b,
                            Object* context);
bool Check3MethodParameters(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, ScriptingClassPtr a, ScriptingClassPtr b,
                            ScriptingClassPtr c, Object* context);
bool Check4MethodParameters(ScriptingMethodVu2Rid method, ScriptingClassPtr klass, ScriptingClassPtr a, ScriptingClassPtr b,
                            ScriptingClassPtr c, ScriptingClassPtr d, Object* context);
