// ZuvevEngine.AssetBundleCreateRequest, AssetBundle, Resources,
// ScriptableObject, Coroutine, SceneManagement.SceneManager and
// SceneManagement.Scene.
#include <algorithm>
#include <string>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleUtility.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/PreloadManager/LoadSceneOperation.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptableObjectCreation.h"
#include "Runtime/Scripting/ScriptingComponentLookup.h"
#include "Runtime/Scripting/Backend/ScriptingManagerSeam.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

typedef ScriptingObjectWithIntPtrField<AssetBundleLoadFromAsyncOperation> AssetBundleCreateRequestArgument;
typedef ReadOnlyScriptingObjectOfType<AssetBundle> AssetBundleArgument;

namespace
{
    std::string Text(ICallString text)
    {
        const ZuvevStr utf8 = text.AsUTF8();
        return std::string(utf8.data(), utf8.size());
    }
    ScriptingClassPtr ClassOfType(ScriptingObjectPtr systemType)
    {
        return scripting_class_from_systemtypeinstance(Scripting::RaiseIfNull(systemType));
    }
    ScriptingArrayPtr WrapperArray(ScriptingClassPtr elementClass, const dynamic_array<Object*>& objects)
    {
        ScriptingArrayPtr array = scripting_array_new(elementClass, sizeof(ScriptingObjectPtr), objects.size());
        for (size_t i = 0; i < objects.size(); ++i)
            Scripting::SetScriptingArrayObjectElementImpl(array, i, Scripting::ScriptingWrapperFor(objects[i]));
        return array;
    }
    ScriptingClassPtr ObjectClass()
    {
        ScriptingManagerInterface* classes = GetScriptingManagerInterface();
        return classes != nullptr ? classes->ClassIDToScriptingClass(0) : nullptr;
    }
}

// The first field is read with no check: a request without an operation
// answers null and ignores the call.
static ScriptingObjectPtr AssetBundleCreateRequest_Get_Custom_PropAssetBundle(AssetBundleCreateRequestArgument self)
{
    AssetBundleLoadFromAsyncOperation* operation = self.GetPtr();
    if (operation == nullptr)
        return nullptr;
    return Scripting::ScriptingWrapperFor(static_cast<AssetBundle*>(PPtr<AssetBundle>(operation->GetAssetBundleInstanceID())));
}
static void AssetBundleCreateRequest_CUSTOM_DisableCompatibilityChecks(AssetBundleCreateRequestArgument self)
{
    if (AssetBundleLoadFromAsyncOperation* operation = self.GetPtr())
        operation->SetCompatibilityChecks(false);
}
static ScriptingObjectPtr AssetBundle_CUSTOM_LoadAsset_Internal(AssetBundleArgument self, ICallString name, ScriptingObjectPtr type)
{
    AssetBundle& bundle = self.GetReference();
    ScriptingClassPtr klass = ClassOfType(type);
    return Scripting::ScriptingWrapperFor(LoadNamedObjectFromAssetBundle(bundle, Text(name), klass));
}
static ScriptingArrayPtr AssetBundle_CUSTOM_LoadAssetWithSubAssets_Internal(AssetBundleArgument self, ICallString name, ScriptingObjectPtr type)
{
    AssetBundle& bundle = self.GetReference();
    ScriptingClassPtr klass = ClassOfType(type);
    dynamic_array<Object*> objects(kMemTempAlloc);
    LoadAssetWithSubAssetFromAssetBundle(bundle, Text(name), klass, objects);
    return WrapperArray(ObjectClass(), objects);
}

// The first entry of the path that is of the type, or whose game object has
// a component of it.
static ScriptingObjectPtr Resources_CUSTOM_Load(ICallString path, ScriptingObjectPtr systemType)
{
    ScriptingClassPtr klass = ClassOfType(systemType);
    std::string name = Text(path);
    std::replace(name.begin(), name.end(), '\\', '/');
    ResourceManager& resources = GetResourceManager();
    ScriptingObjectPtr result = nullptr;
    const ResourceManager::range entries = resources.GetPathRange(ZuvevStr(name.c_str()));
    for (ResourceManager::Container::const_iterator it = entries.first; it != entries.second && result == nullptr; ++it)
    {
        Object* object = it->second;
        if (object == nullptr)
            continue;
        resources.PreloadDependencies(object->GetInstanceID());
        ScriptingObjectPtr wrapper = Scripting::ScriptingWrapperFor(object);
        if (wrapper != nullptr && klass != nullptr && scripting_class_is_subclass_of(scripting_object_get_class(wrapper), klass))
            result = wrapper;
        else if (Zuvev::GameObject* gameObject = dynamic_instanceID_cast_object<Zuvev::GameObject>(object))
        {
            ScriptingGetComponentsArgs args;
            args.gameObject = gameObject;
            args.systemTypeInstance = systemType;
            args.firstOnly = true;
            args.includeInactive = true;
            result = ScriptingGetComponentsOfTypeFromGameObject(args);
        }
    }
    if (ISubstanceSystem* substances = GetSubstanceSystemPtr())
        substances->WaitFinished(nullptr);
    return result;
}

static void ScriptableObject_CUSTOM_Internal_CreateScriptableObject(ScriptingObjectOfType<Object> self)
{
    Scripting::CreateEngineScriptableObject(self.GetScriptingObject());
}
static ScriptingObjectPtr ScriptableObject_CUSTOM_CreateInstance(ICallString className)
{
    return Scripting::CreateScriptableObject(Text(className).c_str());
}
static ScriptingObjectPtr ScriptableObject_CUSTOM_CreateInstanceFromType(ScriptingObjectPtr type)
{
    return Scripting::CreateScriptableObjectWithType(type, true);
}

// The script coroutine's finalizer (on the finalizer thread):
// CleanupCoroutineGC posts the release to the main thread itself.
static void Coroutine_CUSTOM_ReleaseCoroutine(ScriptingObjectWithIntPtrField<Coroutine> self)
{
    if (Coroutine* coroutine = self.GetPtr())
        Coroutine::CleanupCoroutineGC(coroutine);
}

static void SceneManager_CUSTOM_INTERNAL_CALL_GetActiveScene(int* handle)
{
    ZuvevScene* scene = GetSceneManager().GetActiveScene();
    *handle = scene != nullptr ? scene->GetHandle() : 0;
}
// The script object takes over the operation's first reference.
static ScriptingObjectPtr SceneManager_CUSTOM_LoadSceneAsyncNameIndexInternal(ICallString sceneName, int buildIndex, bool isAdditive,
                                                                               bool mustCompleteNextFrame)
{
    const ZuvevStr name(Text(sceneName).c_str());
    RuntimeSceneManager& scenes = GetSceneManager();
    SceneBuildInfo info;
    if (!scenes.GetSceneBuildInfo(name, buildIndex, info))
        return nullptr;
    const CoreScriptingClasses* core = GetCoreScriptingClassesPtr();
    ZuvevScene* scene = nullptr;
    AsyncOperation* operation = scenes.LoadSceneAsync(info.scenePath, info.levelFile, info.sharedAssetsFile, ZuvevGUID(), info.buildIndex,
                                                      isAdditive ? RuntimeSceneManager::kLoadSceneAdditive : RuntimeSceneManager::kLoadSceneSingle,
                                                      mustCompleteNextFrame, scene);
    if (buildIndex == -1)
        scene->SetName(name);
    ScriptingObjectPtr request = core != nullptr && core->asyncOperation != nullptr ? scripting_object_new(core->asyncOperation) : nullptr;
    if (request == nullptr)
    {
        operation->Release();
        return nullptr;
    }
    ScriptingObjectWithIntPtrField<AsyncOperation>(request).SetPtr(operation);
    return request;
}
static ScriptingStringPtr Scene_CUSTOM_GetNameInternal(int handle)
{
    ZuvevScene* scene = GetSceneManager().GetScene(handle);
    if (scene == nullptr)
        return nullptr;
    const ZuvevStr& name = scene->GetName();
    return scripting_string_new(name.c_str(), (unsigned int)name.size());
}

ZUVEV_BINDING(ZuvevEngine_AssetBundleCreateRequest_get_assetBundle, "ZuvevEngine.AssetBundleCreateRequest::get_assetBundle",
              &AssetBundleCreateRequest_Get_Custom_PropAssetBundle)
ZUVEV_BINDING(ZuvevEngine_AssetBundleCreateRequest_DisableCompatibilityChecks, "ZuvevEngine.AssetBundleCreateRequest::DisableCompatibilityChecks",
              &AssetBundleCreateRequest_CUSTOM_DisableCompatibilityChecks)
ZUVEV_BINDING(ZuvevEngine_AssetBundle_LoadAsset_Internal, "ZuvevEngine.AssetBundle::LoadAsset_Internal", &AssetBundle_CUSTOM_LoadAsset_Internal)
ZUVEV_BINDING(ZuvevEngine_AssetBundle_LoadAssetWithSubAssets_Internal, "ZuvevEngine.AssetBundle::LoadAssetWithSubAssets_Internal",
              &AssetBundle_CUSTOM_LoadAssetWithSubAssets_Internal)
ZUVEV_BINDING(ZuvevEngine_Resources_Load, "ZuvevEngine.Resources::Load", &Resources_CUSTOM_Load)
ZUVEV_BINDING(ZuvevEngine_ScriptableObject_Internal_CreateScriptableObject, "ZuvevEngine.ScriptableObject::Internal_CreateScriptableObject",
              &ScriptableObject_CUSTOM_Internal_CreateScriptableObject)
ZUVEV_BINDING(ZuvevEngine_ScriptableObject_CreateInstance, "ZuvevEngine.ScriptableObject::CreateInstance", &ScriptableObject_CUSTOM_CreateInstance)
ZUVEV_BINDING(ZuvevEngine_ScriptableObject_CreateInstanceFromType, "ZuvevEngine.ScriptableObject::CreateInstanceFromType",
              &ScriptableObject_CUSTOM_CreateInstanceFromType)
ZUVEV_BINDING(ZuvevEngine_Coroutine_ReleaseCoroutine, "ZuvevEngine.Coroutine::ReleaseCoroutine", &Coroutine_CUSTOM_ReleaseCoroutine)
ZUVEV_BINDING(ZuvevEngine_SceneManagement_SceneManager_INTERNAL_CALL_GetActiveScene, "ZuvevEngine.SceneManagement.SceneManager::INTERNAL_CALL_GetActiveScene",
              &SceneManager_CUSTOM_INTERNAL_CALL_GetActiveScene)
ZUVEV_BINDING(ZuvevEngine_SceneManagement_SceneManager_LoadSceneAsyncNameIndexInternal,
              "ZuvevEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal", &SceneManager_CUSTOM_LoadSceneAsyncNameIndexInternal)
ZUVEV_BINDING(ZuvevEngine_SceneManagement_Scene_GetNameInternal, "ZuvevEngine.SceneManagement.Scene::GetNameInternal", &Scene_CUSTOM_GetNameInternal)
