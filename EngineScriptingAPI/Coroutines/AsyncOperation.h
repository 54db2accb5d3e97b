#pragma once
// ZuvevEngine.AsyncOperation and its subclasses: handles of the engine's
// asynchronous operations (scene, resource and bundle loads). The engine
// makes them and stores the operation in m_NativePtr, which holds one
// reference on it; the finalizer drops that reference. Yield one from a
// coroutine to resume when the operation completes (next frame when it is
// done already); only one coroutine may yield a given operation, a second
// one logs the engine's error and resumes next frame.
//
// Members on a handle whose operation is gone raise NullReferenceException
// "GetRef".

#include "EngineScriptingAPI/Coroutines/YieldInstruction.h"
#include "EngineScriptingAPI/Objects/Object.h"

namespace ZuvevEngine
{
    class AssetBundle;

    class AsyncOperation : public YieldInstruction
    {
        VU2RID_CLASS(AsyncOperation, YieldInstruction)
    public:
        void* m_NativePtr;

        bool get_isDone();
        float get_progress();
        int32_t get_priority();
        // Below 0 logs "Priority can't be set to negative value" and sets 0.
        void set_priority(int32_t value);
        bool get_allowSceneActivation();
        void set_allowSceneActivation(bool value);

        // Finalizer thread; the root finalizer runs afterwards whatever
        // happens, and an exception is raised again after it.
        void Finalize() override;

    private:
        // Drops the script side's reference to the operation.
        void InternalDestroy();
    };

    // A Resources load: asset is Resources.Load with the stored path and type.
    class ResourceRequest : public AsyncOperation
    {
        VU2RID_CLASS(ResourceRequest, AsyncOperation)
    public:
        System::String* path;
        System::Type* assetType;

        ZuvevEngine::Object* get_asset();
    };

    // A load from a bundle: asset is the bundle's LoadAsset with the stored
    // name and type (so its argument checks apply), NullReferenceException
    // without a bundle.
    class AssetBundleRequest : public AsyncOperation
    {
        VU2RID_CLASS(AssetBundleRequest, AsyncOperation)
    public:
        ObjectRef<AssetBundle> bundle;
        System::String* assetName;
        System::Type* assetType;

        ZuvevEngine::Object* get_asset();
        // The asset with its sub-assets.
        Vu2Rid::ArrayOf<ZuvevEngine::Object*> get_allAssets();
    };

    // The load of a bundle itself.
    class AssetBundleCreateRequest : public AsyncOperation
    {
        VU2RID_CLASS(AssetBundleCreateRequest, AsyncOperation)
    public:
        // The loaded bundle, or null (also before it is loaded).
        AssetBundle* get_assetBundle();
        // The bundle is not checked against this player's build.
        void DisableCompatibilityChecks();
    };
}
