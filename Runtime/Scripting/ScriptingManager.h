#pragma once
// The script-assembly manager: the MonoManager (class 116, manager-context
// slot 5) of "globalgamemanagers". When it awakes it opens the script
// assemblies, fills the common and core class tables, builds the table from
// native class ID to managed wrapper class and its reverse, and installs the
// log's stack-trace preprocessor. While it exists the backend looks classes
// up through it (ScriptingManagerSeam.h).
//
// Threads: main thread. The tables are written only while it awakes.

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Containers/stl_allocator.h"
#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/Backend/ScriptingManagerSeam.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"

// Pseudo class IDs of managed types that have no native object class.
enum
{
    kScriptingClassIDInt32 = 100000,
    kScriptingClassIDBoolean = 100001,
    kScriptingClassIDSingle = 100002,
    kScriptingClassIDCollision = 100004,
    kScriptingClassIDCollision2D = 100007,
};

class MonoScriptCache;

// The script manager's set of script assets, in instance-ID order; its nodes
// are counted under the "ScriptManager" memory label.
typedef std::set<PPtr<MonoScript>, std::less<PPtr<MonoScript> >, stl_allocator<PPtr<MonoScript>, kMemScriptManager> > RuntimeScriptSet;

// Holds the tables; only MonoManager is registered.
class ScriptingManager : public GlobalGameManager, public ScriptingManagerInterface
{
public:
    ScriptingManager(MemLabelIdentifier label, ObjectCreationMode mode);
    ~ScriptingManager() override;

    virtual void RebuildClassIDToScriptingClass();
    virtual bool IsTrustedToken(const std::string&) { return false; }

    // The table's class; the class ID must be below the table's size.
    ScriptingClassPtr ClassIDToScriptingClass(int classID) override;
    // The class ID of a managed class with an exact native counterpart (or a
    // pseudo class ID); -1 otherwise.
    int ClassIDForScriptingClass(ScriptingClassPtr klass) const;
    // Appends a pair to the reverse table (a null class is ignored); lookups
    // need SortClassIDForScriptingClassTable afterwards, as the rebuild does.
    void AddOutOfHierarchyClassIDToScriptingClass(int classID, ScriptingClassPtr klass);
    // Sorts the reverse table by class; of several pairs of one class the first appended stays.
    void SortClassIDForScriptingClassTable();
    // A new uninitialised instance; null for a null class.
    ScriptingObjectPtr CreateInstance(ScriptingClassPtr klass);

    CommonScriptingClasses& GetCommonClasses() { return m_CommonClasses; }

    // The registry of method caches, keyed by script class identifier; it
    // holds one reference of each cache it contains and drops them when the
    // manager goes. Locked: caches are built on the loading thread too.
    // The registered cache of the identifier, or null.
    MonoScriptCache* GetMonoScriptCache(const std::string& identifier);
    // Registers the cache when no cache of its identifier is registered;
    // true when it did (the registry then owns the cache's first reference).
    bool RegisterScriptCache(MonoScriptCache* cache);
    // The registered cache of the identifier, else build()'s cache,
    // registered; retained for the caller either way. build() runs outside
    // the lock (it may log, and a log listener may build other caches); of
    // two callers that built a cache for one identifier, the first to
    // publish wins and the other's cache is freed.
    template<class Build>
    MonoScriptCache* FindOrCreateScriptCache(const std::string& identifier, Build build);
    // After a holder's release: when the cache is registered and left with
    // only the registry's reference, unregisters and releases it.
    void NotifyScriptCacheRelease(MonoScriptCache* cache);
    size_t GetScriptCacheCount();
    // The script manager's set of script assets, in instance-ID order.
    RuntimeScriptSet& GetRuntimeScripts() { return m_Scripts; }

protected:
    // The script assets of the build ("m_Scripts"); duplicates fold.
    RuntimeScriptSet m_Scripts;
    CommonScriptingClasses m_CommonClasses;

private:
    static void RetainScriptCache(MonoScriptCache* cache);
    static void DropUnpublishedScriptCache(MonoScriptCache* cache);
    std::mutex m_ScriptCacheMutex;
    std::map<std::string, MonoScriptCache*> m_ScriptCaches;
    std::vector<ScriptingClassPtr> m_ClassIDToClass;
    std::vector<std::pair<ScriptingClassPtr, int> > m_ClassToClassID;
};

class MonoManager : public ScriptingManager
{
public:
    MonoManager(MemLabelIdentifier label, ObjectCreationMode mode);
    ~MonoManager() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 116; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();

    // Opens the assemblies, fills the class tables, rebuilds the class-ID
    // tables and installs the stack-trace preprocessor, in that order.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    // Opens each named assembly (an empty name or one that does not open
    // gives a null image, silently), then runs
    // UnhandledExceptionHandler.RegisterUECatcher.
    void LoadAssemblies();

    // The core library first, then each open assembly in order; the
    // assembly name is not used.
    ScriptingClassPtr GetScriptingClass(const char* assemblyName, const char* nameSpace, const char* name);
    ScriptingClassPtr GetScriptingClass(const char* nameSpace, const char* name) override;
    ScriptingImagePtr GetEngineImage() override;
    // -1 when the image is none of the assemblies.
    int GetAssemblyIndexFromImage(ScriptingImagePtr image) const;
    // The index must lie within the list.
    ScriptingImagePtr GetImageFromAssemblyIndex(int index) const;
    size_t GetAssemblyCount() const { return m_AssemblyNames.size(); }

    void SetAssemblyNames(const std::vector<std::string>& names) { m_AssemblyNames = names; }
    const RuntimeScriptSet& GetScripts() const { return m_Scripts; }

    DECLARE_OBJECT_SERIALIZE()

private:
    std::vector<std::string> m_AssemblyNames;
    std::vector<ScriptingImagePtr> m_AssemblyImages;
};

template<class Build>
MonoScriptCache* ScriptingManager::FindOrCreateScriptCache(const std::string& identifier, Build build)
{
    {
        std::lock_guard<std::mutex> lock(m_ScriptCacheMutex);
        auto found = m_ScriptCaches.find(identifier);
        if (found != m_ScriptCaches.end())
        {
            RetainScriptCache(found->second);
            return found->second;
        }
    }
    // Built outside the lock: building logs refused methods, and a log
    // listener may add a component of another class that needs its cache.
    MonoScriptCache* built = build();
    MonoScriptCache* cache;
    {
        std::lock_guard<std::mutex> lock(m_ScriptCacheMutex);
        cache = m_ScriptCaches.emplace(identifier, built).first->second;
        RetainScriptCache(cache);
    }
    // Another caller published a cache of the class meanwhile: the first wins.
    if (cache != built)
        DropUnpublishedScriptCache(built);
    return cache;
}

template<class TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Scripts, "m_Scripts");
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
}

// The manager of slot 5; GetMonoManagerPtr is null when there is none.
ScriptingManager& GetScriptingManager();
MonoManager& GetMonoManager();
MonoManager* GetMonoManagerPtr();

// The first class of that name in the engine assembly under "ZuvevEngine",
// "ZuvevEngine.Audio", then "ZuvevEngine.Experimental.Director"; null when none.
ScriptingClassPtr FindScriptingClassForClassName(const char* name);
// The class FindScriptingClassForClassName finds for the native class's
// name, kept only when it derives from the base class.
ScriptingClassPtr FindScriptingClassForClassID(int classID, ScriptingClassPtr baseClass);

void RegisterClass_MonoManager();
