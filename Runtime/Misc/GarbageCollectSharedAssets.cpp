#include "Runtime/Misc/GarbageCollectSharedAssets.h"


#include "Platform/Clock/PlatformClock.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BatchDelete.h"
#include "Runtime/Misc/ScriptComponentHooks.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Shaders/Material.h"

namespace
{
    enum
    {
        kGameObjectClassID = 1,
        kComponentClassID = 2,
        kTransformClassID = 4,
        kMaterialClassID = 21,
        kMonoBehaviourClassID = 114,
        kAssetBundleClassID = 142,
        kDontUnloadHideFlag = 32,
        // Global managers: slots 0 to 22 of the manager context.
        kGlobalManagerSlotCount = 23,
    };

    float ElapsedMilliseconds(double start, double end)
    {
        return (float)(end - start) * 1000.0f;
    }

    void MarkDependencies(GarbageCollectorThreadState& state, uint32_t index)
    {
        const ObjectState candidate = state.state.candidates[index];
        Object& object = *candidate.object;
        switch (candidate.GetClassID())
        {
            case kGameObjectClassID:
            {
                if (candidate.IsPersistent())
                    static_cast<Zuvev::GameObject&>(object).MarkGameObjectAndComponentDependencies(state);
                return;
            }
            case kTransformClassID:
            {
                Transform& transform = static_cast<Transform&>(object);
                if (candidate.IsPersistent())
                    transform.MarkGameObjectAndComponentDependencies(state);
                for (int i = 0; i < transform.GetChildrenCount(); ++i)
                    MarkObjectAsRoot(&transform.GetChild(i), state);
                MarkObjectAsRoot(transform.GetParent(), state);
                return;
            }
            case kMonoBehaviourClassID:
            {
                // A non-persistent component's game object is no candidate, so
                // only a persistent one needs marking.
                // Without the script layer (a build without scripting) its
                // serialized references are followed like any other object's.
                Zuvev::Component* behaviour = dynamic_cast<Zuvev::Component*>(&object);
                ScriptComponentHooks* hooks = GetScriptComponentHooks();
                if (behaviour == nullptr || hooks == nullptr)
                    break;
                if (candidate.IsPersistent())
                    behaviour->MarkGameObjectAndComponentDependencies(state);
                if (!state.state.scriptReferences)
                    break;
                // With script references, what the script's fields hold is the
                // managed walk's business.
                MarkInstanceIDAsRoot(hooks->GetScript(*behaviour).GetInstanceID(), state);
                if (state.liveness != nullptr && behaviour->GetCachedScriptingObject() != nullptr)
                    scripting_liveness_calculation_from_root(behaviour->GetCachedScriptingObject(), state.liveness);
                return;
            }
            case kMaterialClassID:
            {
                // Its shader and saved textures.
                if (auto* material = dynamic_cast<Zuvev::Material*>(&object))
                {
                    material->MarkDependencies([&state](int instanceID) { MarkInstanceIDAsRoot(instanceID, state); });
                    return;
                }
                break;
            }
            default:
                break;
        }
        object.VirtualRedirectTransfer(state.transfer);
    }

    void DrainPending(GarbageCollectorThreadState& state)
    {
        while (!state.pending.empty())
        {
            const uint32_t index = state.pending.back();
            state.pending.pop_back();
            MarkDependencies(state, index);
        }
    }

    void RegisterFilteredObjectCallback(ScriptingObjectPtr* objects, int count, void* userData)
    {
        GarbageCollectorThreadState& state = *static_cast<GarbageCollectorThreadState*>(userData);
        for (int i = 0; i < count; ++i)
            MarkInstanceIDAsRoot(Scripting::GetInstanceIDFromScriptingWrapper(objects[i]), state);
    }

    // The marking thread must not allocate while the managed world is stopped.
    // The memory manager has no per-thread allocation switch yet, so the world
    // callbacks have nothing to toggle.
    void OnWorldStopped() {}
    void OnWorldStarted() {}

    bool IsSceneRoot(Object& object, const ObjectState& candidate)
    {
        if (candidate.IsDontUnload())
            return true;
        if (candidate.IsPersistent())
            return false;
        const int classID = candidate.GetClassID();
        if (classID == kMonoBehaviourClassID)
            return static_cast<Zuvev::Component&>(object).GetGameObjectPtr() != nullptr;
        return Object::IsDerivedFromClassID(classID, kComponentClassID);
    }
}

void GarbageCollectSharedAssets(bool scriptReferences)
{
    const double start = GetTimeSinceStartup();
    if (Object::ms_IDToPointer == nullptr)
        return;
    InstanceIdToObjectPtrHashMap& objects = *Object::ms_IDToPointer;

    GarbageCollectorState state;
    state.scriptReferences = scriptReferences;
    state.objectCountAtStart = (uint32_t)objects.size();
    state.candidates.reserve(objects.size());
    for (InstanceIdToObjectPtrHashMap::const_iterator it = objects.begin(); it != objects.end(); ++it)
    {
        Object* object = it->second;
        if (object == nullptr)
            continue;
        uint32_t bits = (uint32_t)object->GetClassID() & ObjectState::kClassIDMask;
        if (object->IsPersistent())
            bits |= ObjectState::kPersistentBit;
        if ((object->GetHideFlags() & kDontUnloadHideFlag) != 0)
            bits |= ObjectState::kDontUnloadBit;
        state.candidates.push_back(ObjectState{object, bits});
    }

    // Find live objects: scene objects leave the pass, scene components and
    // don't-unload objects are the roots.
    for (size_t i = 0; i < state.candidates.size();)
    {
        ObjectState& candidate = state.candidates[i];
        const int classID = candidate.GetClassID();
        const bool sceneObject = !candidate.IsPersistent() && (classID == kGameObjectClassID || classID == kTransformClassID);
        if (sceneObject || classID == kAssetBundleClassID)
        {
            candidate = state.candidates.back();
            state.candidates.pop_back();
            continue;
        }
        if (IsSceneRoot(*candidate.object, candidate))
        {
            candidate.bits |= ObjectState::kMarkedBit;
            if (!GarbageCollectorState::IsLeafClass(classID))
                state.roots.push_back((uint32_t)i);
        }
        ++i;
    }
    const double foundLive = GetTimeSinceStartup();

    state.indexMap.resize(state.candidates.size() * 2);
    for (size_t i = 0; i < state.candidates.size(); ++i)
    {
        if (!state.candidates[i].IsMarked())
            state.indexMap.insert(std::make_pair(state.candidates[i].object->GetInstanceID(), (uint32_t)i));
    }
    const double mapped = GetTimeSinceStartup();

    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        if (Object* manager = GetManagerFromContext(slot))
            MarkInstanceIDAsRoot(manager->GetInstanceID(), state);
    }

    {
        GarbageCollectorThreadState thread(state);
        thread.pending.reserve(state.candidates.size());
        // Filter: the script-side base of every engine-object wrapper. Without
        // it no engine assembly is open, so no wrapper exists to be found. The
        // walk only turns collection off: no other attached thread may change
        // managed objects meanwhile (the unload runs with no load in progress).
        ScriptingClassPtr wrapperBase = scriptReferences ? GetCoreScriptingClasses().object : nullptr;
        if (wrapperBase != nullptr)
            thread.liveness = scripting_liveness_calculation_begin(wrapperBase, (int)state.candidates.size(), RegisterFilteredObjectCallback,
                                                                   &thread, OnWorldStarted, OnWorldStopped);
        state.rootCounter.store((int32_t)state.roots.size());
        gGlobalCallback.garbageCollectSharedAssets.Invoke<GarbageCollectorThreadState&>(thread);
        if (thread.liveness != nullptr)
            scripting_liveness_calculation_from_statics(thread.liveness);

        // The shared counter lets several thread states divide the roots.
        for (int32_t root = state.rootCounter.fetch_sub(1) - 1; root >= 0; root = state.rootCounter.fetch_sub(1) - 1)
        {
            MarkDependencies(thread, state.roots[root]);
            DrainPending(thread);
        }
        DrainPending(thread);

        if (thread.liveness != nullptr)
            scripting_liveness_calculation_end(thread.liveness);
    }
    const double marked = GetTimeSinceStartup();

    if (objects.size() != state.objectCountAtStart)
        ErrorString("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.");

    dynamic_array<int> unused(kMemTempAlloc);
    dynamic_array<int> scriptObjects(kMemTempAlloc);
    unused.reserve(state.candidates.size());
    for (size_t i = 0; i < state.candidates.size(); ++i)
    {
        const ObjectState& candidate = state.candidates[i];
        if (candidate.IsMarked())
            continue;
        const int instanceID = candidate.object->GetInstanceID();
        unused.push_back(instanceID);
        if (candidate.GetClassID() == kMonoBehaviourClassID)
            scriptObjects.push_back(instanceID);
    }
    if (ScriptComponentHooks* hooks = GetScriptComponentHooks())
        for (size_t i = 0; i < scriptObjects.size(); ++i)
            if (Object* behaviour = Object::IDToPointer(scriptObjects[i]))
                hooks->WillUnloadScriptableObject(*behaviour);
    BatchDeleteObjectInternal(unused.data(), (int)unused.size());
    const double deleted = GetTimeSinceStartup();

    const int objectsNow = (int)objects.size();
    printf_console("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                   (int)state.objectCountAtStart - objectsNow, objectsNow);
    printf_console("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: %f ms)\n\n",
                   ElapsedMilliseconds(start, deleted), ElapsedMilliseconds(start, foundLive),
                   ElapsedMilliseconds(foundLive, mapped), ElapsedMilliseconds(mapped, marked),
                   ElapsedMilliseconds(marked, deleted));
}
