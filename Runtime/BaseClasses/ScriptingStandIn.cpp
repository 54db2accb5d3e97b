#include "Runtime/BaseClasses/ScriptingStandIn.h"

#include <atomic>
#include <unordered_map>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
    // Constructed on first use so that handles made during static start-up work.
    struct HandleTable
    {
        Mutex mutex;
        uint32_t lastHandle = 0;
        std::unordered_map<uint32_t, ScriptingObjectPtr> live;
    };

    HandleTable& GetHandleTable()
    {
        static HandleTable table;
        return table;
    }
}

uint64_t scripting_gchandle_new(ScriptingObjectPtr object)
{
    HandleTable& table = GetHandleTable();
    Mutex::AutoLock lock(table.mutex);
    if (++table.lastHandle == 0)
        table.lastHandle = 1;
    table.live[table.lastHandle] = object;
    return (uint64_t)table.lastHandle;
}

void ScriptingStandIn::scripting_gchandle_free(uint64_t handle)
{
    HandleTable& table = GetHandleTable();
    Mutex::AutoLock lock(table.mutex);
    table.live.erase((uint32_t)handle);
}

struct ScriptingDomain
{
};

struct ScriptingThread
{
};

namespace
{
    ScriptingDomain s_Domain;
    std::atomic<int> s_AttachedThreads{ 0 };
    thread_local ScriptingThread t_Thread;
    thread_local bool t_Attached = false;
}

ScriptingDomain* ScriptingStandIn::scripting_domain_get()
{
    return &s_Domain;
}

ScriptingThread* scripting_thread_attach(ScriptingDomain* domain)
{
    if (domain == nullptr)
        return nullptr;
    if (!t_Attached)
    {
        t_Attached = true;
        s_AttachedThreads.fetch_add(1);
    }
    return &t_Thread;
}

ScriptingThread* ScriptingStandIn::scripting_thread_current()
{
    return t_Attached ? &t_Thread : nullptr;
}

void scripting_thread_detach(ScriptingThread* thread)
{
    if (thread == nullptr || !t_Attached)
        return;
    t_Attached = false;
    s_AttachedThreads.fetch_sub(1);
}

namespace Scripting
{
    void SetCachedPtrOnScriptingWrapper(ScriptingObjectPtr object, void* cachedPtr)
    {
        if (object != nullptr)
            object->cachedPtr = cachedPtr;
    }

    void SetInstanceIDOnScriptingWrapper(ScriptingObjectPtr object, int instanceID)
    {
        if (object != nullptr)
            object->instanceID = instanceID;
    }

    int GetInstanceIDFromScriptingWrapper(ScriptingObjectPtr object)
    {
        return object != nullptr ? object->instanceID : 0;
    }
}

bool scripting_class_is_subclass_of(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    if (base == nullptr)
        return false;
    for (; klass != nullptr; klass = klass->parent)
        if (klass == base)
            return true;
    return false;
}

const char* scripting_class_get_name(ScriptingClassPtr klass)
{
    return klass != nullptr ? klass->name : "";
}

const char* scripting_class_get_namespace(ScriptingClassPtr klass)
{
    return klass != nullptr ? klass->nameSpace : "";
}

const dynamic_array<ScriptingClass*>* RequiredComponentsOf(ScriptingClassPtr klass)
{
    for (; klass != nullptr; klass = klass->parent)
        if (!klass->requiredComponents.empty())
            return &klass->requiredComponents;
    return nullptr;
}

ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass)
{
    for (; klass != nullptr; klass = klass->parent)
        if (klass->disallowMultipleInclusion)
            return klass;
    return nullptr;
}

namespace
{
    // One record per engine class, made on first request. Class ID 0 is the
    // wrapper base "Object".
    ScriptingClass* gEngineClasses[Object::kMaxClassID] = {};
    Mutex gEngineClassesMutex;
}

ScriptingClassPtr ClassIDToScriptingClass(int classID)
{
    if (classID < 0 || classID >= Object::kMaxClassID || Object::ClassIDToRTTI(classID) == nullptr)
        return nullptr;
    Mutex::AutoLock lock(gEngineClassesMutex);
    if (gEngineClasses[classID] == nullptr)
    {
        // Records outlive every object that refers to them: never freed.
        ScriptingClass* klass = new ScriptingClass();
        klass->name = Object::ClassIDToString(classID);
        klass->nameSpace = "ZuvevEngine";
        gEngineClasses[classID] = klass;
        if (classID != 0)
            klass->parent = ClassIDToScriptingClass(Object::GetSuperClassID(classID));
    }
    return gEngineClasses[classID];
}

const CoreScriptingClasses& GetCoreScriptingClasses()
{
    static const CoreScriptingClasses classes = [] {
        CoreScriptingClasses table;
        // Lives for the process, like the records of the engine classes.
        ScriptingClass* dialog = new ScriptingClass();
        dialog->name = "UserAuthorizationDialog";
        dialog->nameSpace = "ZuvevEngine";
        dialog->parent = ClassIDToScriptingClass(114);
        dialog->scriptType = 0;
        table.userAuthorizationDialog = dialog;
        return table;
    }();
    return classes;
}

namespace ScriptingStandIn
{
    size_t GetLiveHandleCount()
    {
        HandleTable& table = GetHandleTable();
        Mutex::AutoLock lock(table.mutex);
        return table.live.size();
    }

    int GetAttachedThreadCount()
    {
        return s_AttachedThreads.load();
    }
}

namespace
{
    struct ManagedHeap
    {
        std::vector<ScriptingObjectPtr> statics;
        std::unordered_map<ScriptingObjectPtr, std::vector<ScriptingObjectPtr> > references;
        std::vector<int> willUnloadLog;
    };

    ManagedHeap& GetManagedHeap()
    {
        static ManagedHeap heap;
        return heap;
    }
}

struct ScriptingLivenessState
{
    ScriptingFilteredObjectCallback* callback;
    void* userData;
    ScriptingWorldCallback* onWorldStarted;
    ScriptingWorldCallback* onWorldStopped;
    // Objects reported so far: each is reported once per calculation.
    std::unordered_map<ScriptingObjectPtr, bool> visited;
};

namespace
{
    // Reports everything reachable from the roots that was not reported yet,
    // with the world stopped around the walk as the runtime does.
    void WalkManagedHeap(ScriptingLivenessState& state, const std::vector<ScriptingObjectPtr>& roots)
    {
        ManagedHeap& heap = GetManagedHeap();
        std::vector<ScriptingObjectPtr> found;
        std::vector<ScriptingObjectPtr> pending(roots.begin(), roots.end());
        while (!pending.empty())
        {
            ScriptingObjectPtr object = pending.back();
            pending.pop_back();
            if (object == nullptr || !state.visited.emplace(object, true).second)
                continue;
            found.push_back(object);
            auto fields = heap.references.find(object);
            if (fields != heap.references.end())
                pending.insert(pending.end(), fields->second.begin(), fields->second.end());
        }
        if (state.onWorldStopped != nullptr)
            state.onWorldStopped();
        if (!found.empty() && state.callback != nullptr)
            state.callback(found.data(), (int)found.size(), state.userData);
        if (state.onWorldStarted != nullptr)
            state.onWorldStarted();
    }
}

ScriptingLivenessState* scripting_liveness_calculation_begin(const void*, int, ScriptingFilteredObjectCallback* callback,
                                                             void* userData, ScriptingWorldCallback* onWorldStarted,
                                                             ScriptingWorldCallback* onWorldStopped)
{
    return new ScriptingLivenessState{callback, userData, onWorldStarted, onWorldStopped, {}};
}

void scripting_liveness_calculation_from_statics(ScriptingLivenessState* state)
{
    if (state != nullptr)
        WalkManagedHeap(*state, GetManagedHeap().statics);
}

void scripting_liveness_calculation_from_root(ScriptingObjectPtr root, ScriptingLivenessState* state)
{
    if (state != nullptr && root != nullptr)
        WalkManagedHeap(*state, std::vector<ScriptingObjectPtr>(1, root));
}

void scripting_liveness_calculation_end(ScriptingLivenessState* state)
{
    delete state;
}

namespace ScriptingStandIn
{
    void AddStaticRoot(ScriptingObjectPtr object)
    {
        GetManagedHeap().statics.push_back(object);
    }

    void AddManagedReference(ScriptingObjectPtr from, ScriptingObjectPtr to)
    {
        GetManagedHeap().references[from].push_back(to);
    }

    void ClearManagedHeap()
    {
        GetManagedHeap().statics.clear();
        GetManagedHeap().references.clear();
    }

    bool WillUnloadScriptableObject(int instanceID, ScriptingObjectPtr managedObject)
    {
        GetManagedHeap().willUnloadLog.push_back(instanceID);
        return managedObject != nullptr;
    }

    std::vector<int> GetWillUnloadLog()
    {
        return GetManagedHeap().willUnloadLog;
    }

    void ClearWillUnloadLog()
    {
        GetManagedHeap().willUnloadLog.clear();
    }
}
