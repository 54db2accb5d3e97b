#include "Runtime/SceneManager/SceneManager.h"

#include <algorithm>

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/GarbageCollectorMarking.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace
{
    // Constant-initialised, so the life cycle's static initialiser may run first.
    SceneObjectDestroyFunction* s_DestroySceneObject = nullptr;

    void DestroySceneObject(Object* object)
    {
        if (s_DestroySceneObject != nullptr)
            s_DestroySceneObject(object);
        else
            DestroySingleObject(object);
    }
}

void SetSceneObjectDestroyFunction(SceneObjectDestroyFunction* destroy)
{
    s_DestroySceneObject = destroy;
}

// ---------------------------------------------------------------- ZuvevScene

ZuvevScene::ZuvevScene(int handle, const ZuvevStr& path, const ZuvevStr& sharedAssetsPath, const ZuvevGUID& guid, int buildIndex)
    : m_Handle(handle), m_SharedAssetsPath(sharedAssetsPath), m_BuildIndex(buildIndex)
{
    SetPathAndGUID(path, guid);
}

void ZuvevScene::SetPathAndGUID(const ZuvevStr& path, const ZuvevGUID& guid)
{
    m_Path = path;
    const std::string name = DeletePathNameExtension(GetLastPathNameComponent(std::string_view(path.data(), path.size())));
    m_Name = ZuvevStr(name.c_str());
    m_GUID = guid;
}

void ZuvevScene::AddRootToScene(ZuvevScene& scene, Transform& transform)
{
    if (transform.GetSceneRootNode().IsInList())
        return;
    scene.m_Roots.push_back(transform.GetSceneRootNode());
    transform.SetScene(&scene);
}

void ZuvevScene::RemoveRootFromScene(Transform& transform, bool)
{
    transform.GetSceneRootNode().RemoveFromList();
    transform.SetScene(nullptr);
}

void ZuvevScene::ClearRoots()
{
    while (!m_Roots.empty())
        RemoveRootFromScene(*m_Roots.begin()->GetData());
}

void ZuvevScene::UnloadSceneObjects()
{
    while (!m_Roots.empty())
    {
        ListNode<Transform>& node = *m_Roots.begin();
        Transform* transform = node.GetData();
        DestroySceneObject(transform->GetGameObjectPtr() != nullptr ? static_cast<Object*>(transform->GetGameObjectPtr()) : transform);
        // Destroying unlinks the root; one that survived its destruction must not stop the unload.
        if (!m_Roots.empty() && &*m_Roots.begin() == &node)
            RemoveRootFromScene(*transform);
    }
}

void ZuvevScene::ExtractLevelGameManagers(AwakeFromLoadQueue& queue)
{
    const ManagerContext& context = GetManagerContext();
    for (int i = 0; i < kLevelGameManagerCount; ++i)
    {
        m_LevelGameManagers[i] = nullptr;
        const int classID = context.m_ManagerClassIDs[kFirstLevelGameManagerSlot + i];
        if (classID == -1)
            continue;
        for (const AwakeFromLoadQueue::Item& item : queue.GetItemArray(0))
        {
            if (item.classID != classID)
                continue;
            if (m_LevelGameManagers[i].GetInstanceID() == 0)
                m_LevelGameManagers[i].SetInstanceID(item.instanceID);
            else
                ErrorString(Format("Multiple managers are loaded of type: %s", Object::ClassIDToString(classID)).c_str());
        }
    }
    for (int i = 0; i < kLevelGameManagerCount; ++i)
    {
        const int classID = context.m_ManagerClassIDs[kFirstLevelGameManagerSlot + i];
        if (classID == -1 || m_LevelGameManagers[i].GetInstanceID() != 0)
            continue;
        Object* manager = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
        if (manager == nullptr)
            continue;
        manager->Reset();
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        manager->SetName(Object::ClassIDToString(classID));
        m_LevelGameManagers[i] = manager;
    }
}

void ZuvevScene::CreateLevelGameManagers()
{
    AwakeFromLoadQueue empty(kMemTempAlloc);
    ExtractLevelGameManagers(empty);
}

void ZuvevScene::RegisterLevelGameManagersWithManagerContext()
{
    for (int i = 0; i < kLevelGameManagerCount; ++i)
        if (Object* manager = m_LevelGameManagers[i])
            SetManagerPtrInContext(kFirstLevelGameManagerSlot + i, manager);
}

void ZuvevScene::UnloadLevelGameManagers()
{
    for (int i = 0; i < kLevelGameManagerCount; ++i)
    {
        if (Object* manager = m_LevelGameManagers[i])
        {
            if (GetManagerPtrFromContext(kFirstLevelGameManagerSlot + i) == manager)
                SetManagerPtrInContext(kFirstLevelGameManagerSlot + i, nullptr);
            DestroySceneObject(manager);
        }
        m_LevelGameManagers[i] = nullptr;
    }
}

void ZuvevScene::MarkLevelGameManagerDependencies(GarbageCollectorThreadState& state) const
{
    for (int i = 0; i < kLevelGameManagerCount; ++i)
        MarkInstanceIDAsRoot(m_LevelGameManagers[i].GetInstanceID(), state);
}

LevelGameManager* ZuvevScene::GetLevelGameManager(int index) const
{
    return dynamic_instanceID_cast_object<LevelGameManager>(static_cast<Object*>(m_LevelGameManagers[index]));
}

// ---------------------------------------------------------------- RuntimeSceneManager

namespace
{
    RuntimeSceneManager* s_SceneManager = nullptr;

    void StaticInitializeRuntimeSceneManager(void*)
    {
        if (s_SceneManager == nullptr)
            s_SceneManager = new RuntimeSceneManager();
    }

    void StaticDestroyRuntimeSceneManager(void*)
    {
        delete s_SceneManager;
        s_SceneManager = nullptr;
    }

    RegisterRuntimeInitializeAndCleanup s_SceneManagerRegistration(&StaticInitializeRuntimeSceneManager, &StaticDestroyRuntimeSceneManager);
}

void InitializeSceneClasses()
{
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Zuvev::GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    Zuvev::GameObject::InitializeMessageHandlers();
    ManagerContextInitializeClasses();
}

RuntimeSceneManager& GetSceneManager()
{
    if (s_SceneManager == nullptr)
        StaticInitializeRuntimeSceneManager(nullptr);
    return *s_SceneManager;
}

void MarkLevelGameManagerDependencies(GarbageCollectorThreadState& state)
{
    if (s_SceneManager == nullptr)
        return;
    for (size_t i = 0; i < s_SceneManager->GetSceneCount(); ++i)
        s_SceneManager->GetSceneAt(i)->MarkLevelGameManagerDependencies(state);
}

RuntimeSceneManager::RuntimeSceneManager()
{
    if (!gGlobalCallback.garbageCollectSharedAssets.IsRegistered(&MarkLevelGameManagerDependencies))
        gGlobalCallback.garbageCollectSharedAssets.Register(&MarkLevelGameManagerDependencies);
}

RuntimeSceneManager::~RuntimeSceneManager()
{
    gGlobalCallback.garbageCollectSharedAssets.Unregister(&MarkLevelGameManagerDependencies);
    for (ZuvevScene* scene : m_Scenes)
        delete scene;
}

ZuvevScene* RuntimeSceneManager::AddScene(ZuvevScene* scene)
{
    m_Scenes.push_back(scene);
    return scene;
}

ZuvevScene* RuntimeSceneManager::GetScene(int handle)
{
    for (ZuvevScene* scene : m_Scenes)
        if (scene->GetHandle() == handle)
            return scene;
    return nullptr;
}

ZuvevScene* RuntimeSceneManager::CreateScene()
{
    ZuvevScene* scene = AddScene(new ZuvevScene(AllocateNextLowestInstanceID()));
    scene->CreateLevelGameManagers();
    scene->SetLoadingState(ZuvevScene::kLoaded);
    return scene;
}

void RuntimeSceneManager::PrepareNewBootstrapScene()
{
    SetActiveScene(*CreateScene());
}

bool RuntimeSceneManager::SetActiveScene(ZuvevScene& scene)
{
    if (scene.GetLoadingState() != ZuvevScene::kLoaded || m_ActiveScene == &scene)
        return false;
    ZuvevScene* previous = m_ActiveScene;
    m_ActiveScene = &scene;
    scene.RegisterLevelGameManagersWithManagerContext();
    GlobalCallbacks::Get().activeSceneChanged.Invoke(previous, &scene);
    return true;
}

ZuvevScene* RuntimeSceneManager::GetActiveScene() const
{
    return m_ActiveScene != nullptr ? m_ActiveScene : GetIntegratingScene();
}

void RuntimeSceneManager::BeginIntegrateMainThread(ZuvevScene* scene)
{
    m_IntegratingScenes.push_back(scene);
}

void RuntimeSceneManager::EndIntegrateMainThread()
{
    if (m_IntegratingScenes.empty())
        return;
    ZuvevScene* scene = m_IntegratingScenes.back();
    m_IntegratingScenes.pop_back();
    scene->SetLoadingState(ZuvevScene::kLoaded);
    if (m_ActiveScene == nullptr)
        SetActiveScene(*scene);
}

bool RuntimeSceneManager::UnloadScene(ZuvevScene* scene)
{
    if (scene == nullptr || std::find(m_Scenes.begin(), m_Scenes.end(), scene) == m_Scenes.end())
        return false;
    if (scene->GetLoadingState() == ZuvevScene::kNotLoaded)
        return true;
    if (scene->GetLoadingState() == ZuvevScene::kLoading)
        return false;

    int loaded = 0;
    for (ZuvevScene* listed : m_Scenes)
        loaded += listed->GetLoadingState() == ZuvevScene::kLoaded ? 1 : 0;
    if (loaded == 1)
    {
        WarningString(Format("Unloading the last scene %s(build index: %d), is not supported. Please use "
                             "SceneManager.LoadScene()/EditorSceneManager.OpenScene() to switch to another scene.",
                             scene->GetPath().c_str(), scene->GetBuildIndex()).c_str());
        return false;
    }
    if (m_ActiveScene == scene)
    {
        for (ZuvevScene* other : m_Scenes)
            if (other != scene && other->GetLoadingState() == ZuvevScene::kLoaded)
            {
                SetActiveScene(*other);
                break;
            }
    }
    scene->UnloadSceneObjects();
    GlobalCallbacks::Get().sceneUnloaded.Invoke(scene->GetHandle());
    scene->UnloadLevelGameManagers();
    scene->SetLoadingState(ZuvevScene::kNotLoaded);
    return true;
}

bool RuntimeSceneManager::RemoveScene(ZuvevScene* scene)
{
    ZuvevScene** found = std::find(m_Scenes.begin(), m_Scenes.end(), scene);
    if (scene == nullptr || found == m_Scenes.end())
        return false;
    m_Scenes.erase(found);
    if (m_ActiveScene == scene)
        m_ActiveScene = nullptr;
    delete scene;
    return true;
}

bool RuntimeSceneManager::UnloadAndRemoveScene(ZuvevScene* scene)
{
    return UnloadScene(scene) && RemoveScene(scene);
}

void RuntimeSceneManager::UnloadAllScenes()
{
    for (size_t i = 0; i < m_Scenes.size(); ++i)
        if (m_Scenes[i]->GetLoadingState() == ZuvevScene::kLoaded)
            m_Scenes[i]->UnloadSceneObjects();
    for (size_t i = 0; i < m_Scenes.size(); ++i)
        m_Scenes[i]->UnloadLevelGameManagers();
    UnloadAllScenesWithoutDestroyingGameObjects();
}

void RuntimeSceneManager::UnloadAllScenesWithoutDestroyingGameObjects()
{
    for (ZuvevScene* scene : m_Scenes)
        if (scene->GetLoadingState() == ZuvevScene::kLoaded)
            GlobalCallbacks::Get().sceneUnloaded.Invoke(scene->GetHandle());
    dynamic_array<ZuvevScene*> kept(kMemDynamicArray);
    for (ZuvevScene* scene : m_Scenes)
    {
        if (scene->GetLoadingState() == ZuvevScene::kLoading)
        {
            kept.push_back(scene);
            continue;
        }
        if (scene->GetLoadingState() == ZuvevScene::kLoaded)
        {
            scene->UnloadLevelGameManagers();
            scene->ClearRoots();
        }
        delete scene;
    }
    m_Scenes.swap(kept);
    m_ActiveScene = nullptr;
}

bool RuntimeSceneManager::MergeScenes(ZuvevScene& source, ZuvevScene& destination)
{
    ZuvevScene::RootList& roots = source.GetRoots();
    while (!roots.empty())
    {
        ListNode<Transform>& node = *roots.begin();
        node.RemoveFromList();
        destination.GetRoots().push_back(node);
        node.GetData()->SetScene(&destination);
    }
    return UnloadAndRemoveScene(&source);
}

bool RuntimeSceneManager::DontDestroyOnLoad(Object& object)
{
    Zuvev::GameObject* gameObject = dynamic_instanceID_cast_object<Zuvev::GameObject>(&object);
    if (gameObject == nullptr)
        if (Zuvev::Component* component = dynamic_instanceID_cast_object<Zuvev::Component>(&object))
            gameObject = component->GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponentTransform() : nullptr;
    if (gameObject == nullptr || (transform != nullptr && transform->GetParent() != nullptr))
    {
        WarningString("DontDestroyOnLoad only work for root GameObjects or components on root GameObjects.");
        return false;
    }
    m_DontDestroyOnLoadObjects.push_back(PPtr<Zuvev::GameObject>(gameObject));
    if (transform != nullptr)
        ZuvevScene::RemoveRootFromScene(*transform);
    return true;
}

void RuntimeSceneManager::CollectDontDestroyOnLoadObjects(std::set<int>& out)
{
    out.clear();
    for (size_t i = 0; i < m_DontDestroyOnLoadObjects.size();)
    {
        if (Zuvev::GameObject* gameObject = m_DontDestroyOnLoadObjects[i])
        {
            CollectPPtrs(*gameObject, out);
            ++i;
            continue;
        }
        m_DontDestroyOnLoadObjects[i] = m_DontDestroyOnLoadObjects.back();
        m_DontDestroyOnLoadObjects.pop_back();
    }
}
