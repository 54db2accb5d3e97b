#include "EngineScriptingAPI/Coroutines/AssetBundle.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"

class AssetBundle;

VU2RID_DESCRIBE(ZuvevEngine::AssetBundle)
{
    VU2RID_METHOD(LoadAsset);
    VU2RID_PRIVATE_METHOD(LoadAsset_Internal);
    VU2RID_PRIVATE_METHOD(LoadAssetWithSubAssets_Internal);
}

namespace ZuvevEngine
{
    using Detail::Handle;
    using Detail::Text;
    typedef ReadOnlyScriptingObjectOfType<::AssetBundle> BundleArgument;

    Object* AssetBundle::LoadAsset(System::String* name, System::Type* type)
    {
        if (name == nullptr)
            Vu2Rid::RaiseException("System", "NullReferenceException", "The input asset name cannot be null.");
        if (name->m_Length == 0)
            Vu2Rid::RaiseException("System", "ArgumentException", "The input asset name cannot be empty.");
        if (type == nullptr)
            Vu2Rid::RaiseException("System", "NullReferenceException", "The input type cannot be null.");
        return LoadAsset_Internal(name, type);
    }
    Object* AssetBundle::LoadAsset_Internal(System::String* name, System::Type* type)
    {
        return Detail::Wrapper<Object>(ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(BundleArgument, ICallString, ScriptingObjectPtr),
                                                           "ZuvevEngine.AssetBundle::LoadAsset_Internal(System.String,System.Type)")(
            Handle(this), Text(name), Handle(type)));
    }
    Vu2Rid::ArrayOf<Object*> AssetBundle::LoadAssetWithSubAssets_Internal(System::String* name, System::Type* type)
    {
        ScriptingArrayPtr objects = ZUVEV_INTERNAL_CALL(ScriptingArrayPtr (*)(BundleArgument, ICallString, ScriptingObjectPtr),
                                                        "ZuvevEngine.AssetBundle::LoadAssetWithSubAssets_Internal(System.String,System.Type)")(
            Handle(this), Text(name), Handle(type));
        return Vu2Rid::ArrayOf<Object*>{reinterpret_cast<System::Array*>(objects)};
    }
}
