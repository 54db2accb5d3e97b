#include "Runtime/PreloadManager/LoadSceneOperation.h"

#include "PlatformDependent/iPhonePlayer/KeyboardOnScreen.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/UnloadGameScene.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/PreloadManager/SceneLoadingServices.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const int kGlobalGameManagerClassID = 6;
    const int kDontUnloadHideFlag = 4;
}

LoadSceneOperation::LoadSceneOperation(ZuvevScene& scene, const std::string& scenePath, RuntimeSceneManager::LoadingMode mode,
                                       bool mustCompleteNextFrame)
    : m_Scene(&scene), m_ScenePath(scenePath), m_LoadingMode(mode), m_MustCompleteNextFrame(mustCompleteNextFrame)
{
}

LoadSceneOperation::~LoadSceneOperation()
{
    if (m_Scene != nullptr && m_Scene->GetLoadingState() == ZuvevScene::kLoading)
        GetSceneManager().RemoveScene(m_Scene);
}

void LoadSceneOperation::Perform()
{
    if (ISubstanceSystem* substance = GetSubstanceSystemPtr())
        substance->IncrementLoadCounter();
    PersistentManager& manager = GetPersistentManager();
    const std::string sharedAssetsPath(m_Scene->GetSharedAssetsPath().c_str());

    // The preload table: local ID 1 of the shared-assets file.
    dynamic_array<int> preloadIDs(kMemTempAlloc);
    if (!sharedAssetsPath.empty())
    {
        const int tableID = manager.GetInstanceIDFromPathAndFileID(sharedAssetsPath, 1);
        LockObjectCreation();
        Object* table = Object::IDToPointer(tableID);
        UnlockObjectCreation();
        if (table == nullptr)
            table = manager.ReadObjectThreaded(tableID);
        if (PreloadData* preload = dynamic_instanceID_cast_object<PreloadData>(table))
        {
            preload->GetInstanceIDArray(preloadIDs);
            GetAssetBundleManager().CollectPreloadData(preload->m_Dependencies, preloadIDs, false);
        }
    }

    const std::string openError = manager.GetLoadErrorMessageFromPath(m_ScenePath);
    if (!openError.empty())
        ErrorString(openError.c_str());

    // The scene's objects; those that are not time-sliceable wake together at activation.
    dynamic_array<int64_t> fileIDs(kMemTempAlloc);
    dynamic_array<int> awakePositions(kMemTempAlloc);
    {
        dynamic_array<int64_t> listed(kMemTempAlloc);
        dynamic_array<int> classIDs(kMemTempAlloc);
        manager.Lock();
        manager.GetAllFileIDsAndClassIDsFromPath(m_ScenePath, listed, classIDs);
        manager.Unlock();
        for (size_t i = 0; i < listed.size(); ++i)
        {
            if (Object::IsDerivedFromClassID(classIDs[i], kGlobalGameManagerClassID))
                continue;
            if (!IsTimeslicableAsset(classIDs[i]))
                awakePositions.push_back((int)fileIDs.size());
            fileIDs.push_back(listed[i]);
        }
    }

    LoadProgress progress(&m_Progress, 0.9F);
    progress.totalItems = (float)(fileIDs.size() + preloadIDs.size());
    progress.callbacks.push_back(LoadProgress::CallbackData{ &AddToTimeSliceAwakeFromLoadQueueProgressCallback, &m_TimeSliceAwakeQueue });

    manager.LoadObjectsThreaded(preloadIDs.data(), (int)preloadIDs.size(), progress);
    if (!sharedAssetsPath.empty())
        manager.LoadFileCompletelyThreaded(sharedAssetsPath, nullptr, nullptr, -1, false, progress);
    ExtractTimeSliceAwakeFromLoadQueue(m_TimeSliceAwakeQueue);

    manager.Lock();
    dynamic_array<int> instanceIDs(kMemTempAlloc);
    instanceIDs.resize_initialized(fileIDs.size(), 0);
    const int result = manager.LoadFileCompletelyThreaded(m_ScenePath, fileIDs.data(), instanceIDs.data(), (int)fileIDs.size(), true, progress);
    if (result != 0 || !openError.empty())
    {
        m_SceneFileFailed = true;
        if (openError.empty())
            ErrorString(Format("The scene file '%s' could not be opened; the current scene stays loaded.", m_ScenePath.c_str()).c_str());
    }

    dynamic_array<int> awakeIDs(kMemTempAlloc);
    awakeIDs.reserve(awakePositions.size());
    for (int position : awakePositions)
        awakeIDs.push_back(instanceIDs[position]);
    manager.ExtractAwakeFromLoadQueue(awakeIDs.data(), awakeIDs.size(), m_AwakeQueue);
    ExtractTimeSliceAwakeFromLoadQueue(m_TimeSliceAwakeQueue);
    UnloadStreams();
    manager.Unlock();
    m_Progress = 0.9F;
}

void LoadSceneOperation::UnloadStreams()
{
    PersistentManager& manager = GetPersistentManager();
    const std::string paths[] = { m_ScenePath, std::string(m_Scene->GetSharedAssetsPath().c_str()) };
    for (const std::string& path : paths)
        if (!path.empty() && !manager.HasMemoryOrCachedSerializedFile(path))
            manager.UnloadStream(path, true);
}

bool LoadSceneOperation::IntegrateTimeSliced(int budgetMs)
{
    if (!LoadOperation::IntegrateTimeSliced(budgetMs))
        return false;
    if (m_DelayedOneFrame || GetStatus() != kPerformed)
        return true;
    m_DelayedOneFrame = true;
    return false;
}

void LoadSceneOperation::IntegrateMainThread()
{
    if (m_SceneFileFailed)
    {
        DiscardFailedScene();
        return;
    }
    RuntimeSceneManager& scenes = GetSceneManager();
    scenes.BeginIntegrateMainThread(m_Scene);
    LoadOperation::IntegrateMainThread();
    switch (m_LoadingMode)
    {
        case RuntimeSceneManager::kLoadSceneSingle: PlayerLoadSceneFromThread(); break;
        case RuntimeSceneManager::kLoadSceneAdditive: PostLoadSceneAdditive(); break;
        case RuntimeSceneManager::kLoadFirstScene: CompleteLoadFirstScene(); break;
    }
    VerifyNothingIsPersistentInLoadedScene(m_ScenePath);
    scenes.EndIntegrateMainThread();
    m_Scene = nullptr;
    CleanupMemory();
    m_Progress = 1.0F;
}

void LoadSceneOperation::DiscardFailedScene()
{
    // Nothing of the scene was read: the assets woken so far stay loaded, the
    // empty record goes, and the scenes already loaded stay as they are.
    LoadOperation::IntegrateMainThread();
    ZuvevScene* scene = m_Scene;
    m_Scene = nullptr;
    scene->SetLoadingState(ZuvevScene::kNotLoaded);
    GetSceneManager().RemoveScene(scene);
    CleanupMemory();
    m_Progress = 1.0F;
}

void LoadSceneOperation::CleanupMemory()
{
    m_AwakeQueue.Clear();
    m_TimeSliceAwakeQueue.FreeBlocks();
}

void LoadSceneOperation::PlayerLoadSceneFromThread()
{
    KeyboardOnScreen::Hide();

    // Objects kept across loads are marked so the unload spares them.
    std::set<int> kept;
    GetSceneManager().CollectDontDestroyOnLoadObjects(kept);
    dynamic_array<int> marked(kMemTempAlloc);
    for (int instanceID : kept)
    {
        Object* object = Object::IDToPointer(instanceID);
        if (object == nullptr || (object->GetHideFlags() & kDontUnloadHideFlag) != 0)
            continue;
        marked.push_back(instanceID);
        object->SetHideFlags(object->GetHideFlags() | kDontUnloadHideFlag);
    }
    if (IAudio* audio = GetIAudio())
        audio->PauseVideoTextures();
    UnloadGameScene();
    for (int instanceID : marked)
        if (Object* object = Object::IDToPointer(instanceID))
            object->SetHideFlags(object->GetHideFlags() & ~kDontUnloadHideFlag);

    CompletePreloadManagerLoadScene();
    SendMessageToEveryone(kSceneWasLoaded, MessageData::Int(m_Scene->GetBuildIndex()));
    GlobalCallbacks::Get().afterSingleSceneLoad.Invoke();
    if (TimeManager* time = dynamic_instanceID_cast_object<TimeManager>(GetManagerPtrFromContext(ManagerContext::kTimeManager)))
        time->DidFinishLoadingScene();
}

void LoadSceneOperation::CompletePreloadManagerLoadScene()
{
    ResetInput();
    m_AwakeQueue.RegisterObjectInstanceIDs();
    CompleteAwakeSequence();
    PostprocessScene();
    CleanupAfterLoad();
}

void LoadSceneOperation::PostLoadSceneAdditive()
{
    m_AwakeQueue.RegisterObjectInstanceIDs();
    CompleteAwakeSequence();
    PostprocessScene();
}

void LoadSceneOperation::CompleteLoadFirstScene()
{
    PlayerLoadSceneFromThread();
    if (Object* physics = GetManagerPtrFromContext(ManagerContext::kPhysicsManager))
        physics->AwakeFromLoad(kDefaultAwakeFromLoad);
}

void LoadSceneOperation::CompleteAwakeSequence()
{
    m_Scene->ExtractLevelGameManagers(m_AwakeQueue);
    if (m_LoadingMode != RuntimeSceneManager::kLoadSceneAdditive)
        m_Scene->RegisterLevelGameManagersWithManagerContext();
    GlobalCallbacks::Get().beforeSceneAwake.Invoke(m_Scene->GetHandle(), m_AwakeQueue, (int)m_LoadingMode);
    m_AwakeQueue.PersistentManagerAwakeFromLoad();
    GlobalCallbacks::Get().afterSceneAwake.Invoke(m_Scene->GetHandle(), m_AwakeQueue, (int)m_LoadingMode);
}
