#pragma once
// ZuvevEngine.AssetBundle: the wrapper of a loaded bundle; its assets are
// loaded by name and type.

#include "EngineScriptingAPI/Objects/Object.h"

namespace ZuvevEngine
{
    class AssetBundle : public Object
    {
        VU2RID_CLASS(AssetBundle, Object)
    public:
        // The named asset of the type, or null. Checked before the engine is
        // called: a null name raises NullReferenceException, an empty one
        // ArgumentException, a null type NullReferenceException.
        Object* LoadAsset(System::String* name, System::Type* type);
        Object* LoadAsset_Internal(System::String* name, System::Type* type);
        Vu2Rid::ArrayOf<Object*> LoadAssetWithSubAssets_Internal(System::String* name, System::Type* type);
    };
}
