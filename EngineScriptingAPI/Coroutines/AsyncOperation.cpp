#include "EngineScriptingAPI/Coroutines/AsyncOperation.h"

#include <cstddef>

#include "EngineScriptingAPI/Coroutines/AssetBundle.h"
#include "EngineScriptingAPI/Coroutines/Resources.h"
#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"

class AsyncOperation;
class AssetBundleLoadFromAsyncOperation;

// The engine reads and writes the operation as the first field.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(ZuvevEngine::AsyncOperation, m_NativePtr) == 16);
#pragma GCC diagnostic pop

VU2RID_DESCRIBE(ZuvevEngine::AsyncOperation)
{
    VU2RID_PRIVATE_FIELD(m_NativePtr);
    VU2RID_METHOD(get_isDone);
    VU2RID_METHOD(get_progress);
    VU2RID_METHOD(get_priority);
    VU2RID_METHOD(set_priority);
    VU2RID_METHOD(get_allowSceneActivation);
    VU2RID_METHOD(set_allowSceneActivation);
    VU2RID_VIRTUAL(Finalize);
    VU2RID_PRIVATE_METHOD(InternalDestroy);
}
VU2RID_DESCRIBE(ZuvevEngine::ResourceRequest)
{
    VU2RID_PRIVATE_FIELD(path);
    VU2RID_PRIVATE_FIELD(assetType);
    VU2RID_METHOD(get_asset);
}
VU2RID_DESCRIBE(ZuvevEngine::AssetBundleRequest)
{
    VU2RID_PRIVATE_FIELD(bundle);
    VU2RID_PRIVATE_FIELD(assetName);
    VU2RID_PRIVATE_FIELD(assetType);
    VU2RID_METHOD(get_asset);
    VU2RID_METHOD(get_allAssets);
}
VU2RID_DESCRIBE(ZuvevEngine::AssetBundleCreateRequest)
{
    VU2RID_METHOD(get_assetBundle);
    VU2RID_METHOD(DisableCompatibilityChecks);
}

namespace ZuvevEngine
{
    using Detail::Handle;
    typedef ScriptingObjectWithIntPtrField<::AsyncOperation> OperationArgument;
    typedef ScriptingObjectWithIntPtrField<::AssetBundleLoadFromAsyncOperation> BundleLoadArgument;

    bool AsyncOperation::get_isDone()
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(OperationArgument), "ZuvevEngine.AsyncOperation::get_isDone()")(Handle(this));
    }
    float AsyncOperation::get_progress()
    {
        return ZUVEV_INTERNAL_CALL(float (*)(OperationArgument), "ZuvevEngine.AsyncOperation::get_progress()")(Handle(this));
    }
    int32_t AsyncOperation::get_priority()
    {
        return ZUVEV_INTERNAL_CALL(int (*)(OperationArgument), "ZuvevEngine.AsyncOperation::get_priority()")(Handle(this));
    }
    void AsyncOperation::set_priority(int32_t value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(OperationArgument, int), "ZuvevEngine.AsyncOperation::set_priority(System.Int32)")(Handle(this), value);
    }
    bool AsyncOperation::get_allowSceneActivation()
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(OperationArgument), "ZuvevEngine.AsyncOperation::get_allowSceneActivation()")(Handle(this));
    }
    void AsyncOperation::set_allowSceneActivation(bool value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(OperationArgument, bool), "ZuvevEngine.AsyncOperation::set_allowSceneActivation(System.Boolean)")(
            Handle(this), value);
    }
    void AsyncOperation::InternalDestroy()
    {
        ZUVEV_INTERNAL_CALL(void (*)(OperationArgument), "ZuvevEngine.AsyncOperation::InternalDestroy()")(Handle(this));
    }
    void AsyncOperation::Finalize()
    {
        try
        {
            InternalDestroy();
        }
        catch (...)
        {
            Super::Finalize();
            throw;
        }
        Super::Finalize();
    }

    ZuvevEngine::Object* ResourceRequest::get_asset() { return Resources::Load(path, assetType); }

    ZuvevEngine::Object* AssetBundleRequest::get_asset() { return bundle->LoadAsset(assetName, assetType); }
    Vu2Rid::ArrayOf<Object*> AssetBundleRequest::get_allAssets() { return bundle->LoadAssetWithSubAssets_Internal(assetName, assetType); }

    AssetBundle* AssetBundleCreateRequest::get_assetBundle()
    {
        return Detail::Wrapper<AssetBundle>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(BundleLoadArgument), "ZuvevEngine.AssetBundleCreateRequest::get_assetBundle()")(Handle(this)));
    }
    void AssetBundleCreateRequest::DisableCompatibilityChecks()
    {
        ZUVEV_INTERNAL_CALL(void (*)(BundleLoadArgument), "ZuvevEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()")(Handle(this));
    }
}
