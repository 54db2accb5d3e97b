// The scene manager's load entry points and scene lookup, built with the scene
// load operation (library PreloadManager) because they queue it.

#include "Runtime/SceneManager/SceneManager.h"

#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/PreloadManager/LoadSceneOperation.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Word.h"

LoadSceneOperation* RuntimeSceneManager::LoadSceneAsync(const ZuvevStr& path, const ZuvevStr& levelFile, const ZuvevStr& sharedAssetsPath,
                                                        const ZuvevGUID& guid, int buildIndex, LoadingMode mode, bool mustComplete,
                                                        ZuvevScene*& outScene)
{
    outScene = AddScene(new ZuvevScene(AllocateNextLowestInstanceID(), path, sharedAssetsPath, guid, buildIndex));
    return LoadSceneAsyncInto(*outScene, levelFile, mode, mustComplete);
}

LoadSceneOperation* RuntimeSceneManager::LoadSceneAsyncInto(ZuvevScene& scene, const ZuvevStr& levelFile, LoadingMode mode, bool mustComplete)
{
    LoadSceneOperation* operation = new LoadSceneOperation(scene, std::string(levelFile.c_str()), mode, mustComplete);
    scene.SetLoadingState(ZuvevScene::kLoading);
    GetPreloadManager().AddToQueue(operation);
    if (mode == kLoadSceneSingle || (int)mode == 3)
        CreateUnloadUnusedAssetsOperation(true)->Release();
    return operation;
}

ZuvevScene* RuntimeSceneManager::LoadScene(const ZuvevStr& path, const ZuvevStr& levelFile, const ZuvevStr& sharedAssetsPath,
                                           const ZuvevGUID& guid, int buildIndex, LoadingMode mode)
{
    ZuvevScene* scene = nullptr;
    LoadSceneOperation* operation = LoadSceneAsync(path, levelFile, sharedAssetsPath, guid, buildIndex, mode, true, scene);
    const int handle = scene->GetHandle();
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    operation->Release();
    // A scene whose file could not be read was removed again.
    return GetScene(handle);
}

bool RuntimeSceneManager::GetHasLateBoundSceneFromAssetBundle(const std::string& name)
{
    const std::string path = GetAssetBundleManager().GetAssetBundleScenePath(name);
    PersistentManager* manager = GetPersistentManagerPtr();
    return !path.empty() && manager != nullptr && manager->HasMemoryOrCachedSerializedFile(path);
}

bool RuntimeSceneManager::GetSceneBuildInfo(const ZuvevStr& nameOrPath, int buildIndex, SceneBuildInfo& out)
{
    out = SceneBuildInfo();
    const std::string name(nameOrPath.c_str());
    BuildSettings* settings = GetBuildSettingsPtr();
    const size_t sceneCount = settings != nullptr ? settings->scenes.size() : 0;
    if (buildIndex == -1)
    {
        if (GetHasLateBoundSceneFromAssetBundle(name))
        {
            const std::string path = GetAssetBundleManager().GetAssetBundleScenePath(name);
            out.scenePath = ZuvevStr(path.c_str());
            out.levelFile = out.scenePath;
            out.sharedAssetsFile = ZuvevStr((path + ".sharedAssets").c_str());
            return true;
        }
        out.buildIndex = settings != nullptr ? settings->GetSceneIndex(name) : -1;
        if ((size_t)(unsigned)out.buildIndex < sceneCount)
        {
            out.scenePath = ZuvevStr(settings->scenes[(size_t)out.buildIndex].c_str());
            out.levelFile = ZuvevStr(settings->GetScenePathName(out.buildIndex).c_str());
        }
    }
    else
    {
        out.buildIndex = buildIndex;
        if ((size_t)(unsigned)buildIndex >= sceneCount)
            return false;
        out.scenePath = ZuvevStr(settings->scenes[(size_t)buildIndex].c_str());
        out.levelFile = ZuvevStr(settings->GetScenePathName(buildIndex).c_str());
    }
    if (out.scenePath.empty() && out.levelFile.empty())
    {
        ErrorString(Format("Scene '%s' (%d) couldn't be loaded because it has not been added to the build settings or the AssetBundle has not "
                           "been loaded.\nTo add a scene to the build settings use the menu File->Build Settings...",
                           name.c_str(), buildIndex).c_str());
        return false;
    }
    out.sharedAssetsFile = ZuvevStr(Format("sharedassets%d.assets", out.buildIndex).c_str());
    return true;
}
