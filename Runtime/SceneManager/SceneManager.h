#pragma once
// Scenes and the runtime scene manager. A scene is the unit in which a
// level's content is loaded and unloaded: a record with a run-time handle, a
// path, a build index, a loading state, its four level managers and the list
// of its root transforms. The manager owns every scene record, knows the
// active scene (whose level managers sit in the manager context, and to which
// new root objects go), keeps the stack of scenes being integrated on the main
// thread, and the root game objects kept across scene loads.
//
// The load entry points (LoadSceneAsync, LoadSceneAsyncInto, LoadScene,
// GetSceneBuildInfo, GetHasLateBoundSceneFromAssetBundle) are defined with the
// scene load operation (library PreloadManager); the rest with the
// transforms (library Scene).
//
// Threads: main thread only.

#include <set>
#include <string>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/ZuvevStr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Utilities/ZuvevGUID.h"

class AwakeFromLoadQueue;
class GarbageCollectorThreadState;
class LevelGameManager;
class LoadSceneOperation;
class Transform;
namespace Zuvev { class GameObject; }

class ZuvevScene
{
public:
    enum LoadingState
    {
        kNotLoaded = 0,
        kLoading = 1,
        kLoaded = 2,
    };
    // Level managers of manager-context slots 23 to 26.
    enum { kLevelGameManagerCount = 4, kFirstLevelGameManagerSlot = 23 };
    typedef List<ListNode<Transform> > RootList;

    explicit ZuvevScene(int handle = 0, const ZuvevStr& path = ZuvevStr(), const ZuvevStr& sharedAssetsPath = ZuvevStr(),
                        const ZuvevGUID& guid = ZuvevGUID(), int buildIndex = -1);
    // Unlinks the roots that are still linked (the objects stay).
    ~ZuvevScene() { ClearRoots(); }
    ZuvevScene(const ZuvevScene&) = delete;
    ZuvevScene& operator=(const ZuvevScene&) = delete;

    // Stores the path, names the scene after its last component without extension.
    void SetPathAndGUID(const ZuvevStr& path, const ZuvevGUID& guid);
    // A scene loaded by name is named as it was asked for.
    void SetName(const ZuvevStr& name) { m_Name = name; }
    void SetLoadingState(LoadingState state) { m_LoadingState = state; }
    LoadingState GetLoadingState() const { return m_LoadingState; }

    int GetHandle() const { return m_Handle; }
    const ZuvevStr& GetPath() const { return m_Path; }
    const ZuvevStr& GetName() const { return m_Name; }
    const ZuvevStr& GetSharedAssetsPath() const { return m_SharedAssetsPath; }
    const ZuvevGUID& GetGUID() const { return m_GUID; }
    int GetBuildIndex() const { return m_BuildIndex; }

    // Appends the transform's root node and records this scene on the
    // transform, unless the node is linked already.
    static void AddRootToScene(ZuvevScene& scene, Transform& transform);
    // Unlinks the node if linked and clears the transform's scene: a
    // transform names a scene only while it is one of that scene's roots.
    static void RemoveRootFromScene(Transform& transform, bool = false);
    void ClearRoots();
    RootList& GetRoots() { return m_Roots; }
    size_t GetRootCount() const { return m_Roots.size_slow(); }

    // Destroys the game object of each root, first to last.
    void UnloadSceneObjects();

    // Takes the level managers from the awake queue's manager group (the first
    // of each class; a second one is logged and ignored) and makes the missing
    // ones of existing classes new.
    void ExtractLevelGameManagers(AwakeFromLoadQueue& queue);
    void CreateLevelGameManagers();
    // Puts the existing managers into their context slots; a missing one leaves its slot as it was.
    void RegisterLevelGameManagersWithManagerContext();
    void UnloadLevelGameManagers();
    LevelGameManager* GetLevelGameManager(int index) const;
    int GetLevelGameManagerInstanceID(int index) const { return m_LevelGameManagers[index].GetInstanceID(); }
    // Unused-asset collection: the four managers are roots.
    void MarkLevelGameManagerDependencies(GarbageCollectorThreadState& state) const;

private:
    int m_Handle;
    ZuvevStr m_Path;
    ZuvevStr m_Name;
    ZuvevStr m_SharedAssetsPath;
    ZuvevGUID m_GUID;
    int m_BuildIndex;
    PPtr<Object> m_LevelGameManagers[kLevelGameManagerCount];
    RootList m_Roots;
    LoadingState m_LoadingState = kNotLoaded;
};

// Where a scene's data comes from.
struct SceneBuildInfo
{
    ZuvevStr scenePath;
    ZuvevStr levelFile;         // for example "level0"
    ZuvevStr sharedAssetsFile;  // for example "sharedassets0.assets"
    int buildIndex = -1;
};

class RuntimeSceneManager
{
public:
    enum LoadingMode
    {
        kLoadSceneSingle = 0,     // replaces the loaded scenes
        kLoadSceneAdditive = 1,
        kLoadFirstScene = 2,      // the first scene at start-up
    };

    // Registers MarkLevelGameManagerDependencies with the unused-asset
    // collection's marking callbacks; the destructor unregisters it.
    RuntimeSceneManager();
    // Frees the scene records.
    virtual ~RuntimeSceneManager();

    // The record with that handle, or null.
    virtual ZuvevScene* GetScene(int handle);
    // Moves the source's roots behind the destination's, then unloads and removes the source.
    virtual bool MergeScenes(ZuvevScene& source, ZuvevScene& destination);

    // A new empty scene, loaded, with new level managers.
    ZuvevScene* CreateScene();
    void PrepareNewBootstrapScene();

    // A new scene record loaded in the background; the operation is the caller's to release.
    LoadSceneOperation* LoadSceneAsync(const ZuvevStr& path, const ZuvevStr& levelFile, const ZuvevStr& sharedAssetsPath, const ZuvevGUID& guid,
                                       int buildIndex, LoadingMode mode, bool mustComplete, ZuvevScene*& outScene);
    // Queues the scene's load (and, for a single load, an unload of unused assets behind it).
    LoadSceneOperation* LoadSceneAsyncInto(ZuvevScene& scene, const ZuvevStr& levelFile, LoadingMode mode, bool mustComplete);
    // Loads and integrates at once.
    ZuvevScene* LoadScene(const ZuvevStr& path, const ZuvevStr& levelFile, const ZuvevStr& sharedAssetsPath, const ZuvevGUID& guid,
                          int buildIndex, LoadingMode mode);

    // False (nothing changes) unless the scene is loaded and not active yet.
    bool SetActiveScene(ZuvevScene& scene);
    // The active scene; without one, the scene being integrated; else null.
    ZuvevScene* GetActiveScene() const;
    // Top of the integration stack, or null.
    ZuvevScene* GetIntegratingScene() const { return m_IntegratingScenes.empty() ? nullptr : m_IntegratingScenes.back(); }
    void BeginIntegrateMainThread(ZuvevScene* scene);
    // Pops the top scene, marks it loaded; it becomes active when nothing is.
    void EndIntegrateMainThread();

    // Destroys the scene's objects and level managers; the record stays. False
    // for a scene still loading, not listed, or the last loaded one (logged).
    bool UnloadScene(ZuvevScene* scene);
    // Frees a listed record (unload or merge it first).
    bool RemoveScene(ZuvevScene* scene);
    bool UnloadAndRemoveScene(ZuvevScene* scene);
    // Drops every record but those still loading; the game objects stay alive
    // and unlinked for the caller to destroy.
    void UnloadAllScenesWithoutDestroyingGameObjects();
    // Destroys the objects of every loaded scene, then the level managers of
    // every scene, then drops the records as above: what a program does last.
    void UnloadAllScenes();

    // The root game object of the object (itself or its component's) survives scene loads.
    bool DontDestroyOnLoad(Object& object);
    // The kept game objects and everything they reference; dead entries are dropped.
    void CollectDontDestroyOnLoadObjects(std::set<int>& out);

    // Resolves a name (build index -1) or a build index to the scene's files.
    bool GetSceneBuildInfo(const ZuvevStr& nameOrPath, int buildIndex, SceneBuildInfo& out);
    bool GetHasLateBoundSceneFromAssetBundle(const std::string& name);

    size_t GetSceneCount() const { return m_Scenes.size(); }
    ZuvevScene* GetSceneAt(size_t index) const { return m_Scenes[index]; }

private:
    ZuvevScene* AddScene(ZuvevScene* scene);

    dynamic_array<ZuvevScene*> m_Scenes{ kMemDynamicArray };
    ZuvevScene* m_ActiveScene = nullptr;
    dynamic_array<ZuvevScene*> m_IntegratingScenes{ kMemDynamicArray };
    dynamic_array<PPtr<Zuvev::GameObject> > m_DontDestroyOnLoadObjects{ kMemDynamicArray };
};

RuntimeSceneManager& GetSceneManager();

// Start-up of the classes of a program that loads scenes: registers and
// initializes every linked class, builds the message tables, then gives the
// manager slots their expected classes. Main thread, once, before any load.
void InitializeSceneClasses();

// Marks the level managers of every scene of the scene manager as roots of the
// unused-asset collection.
void MarkLevelGameManagerDependencies(GarbageCollectorThreadState& state);

// The checked destroy (DestroyObjectHighLevel) that scenes unload their roots
// and level managers with. The object life cycle, which builds on the scenes,
// installs it at static initialisation; a program without it destroys them
// plainly (DestroySingleObject).
typedef void SceneObjectDestroyFunction(Object* object);
void SetSceneObjectDestroyFunction(SceneObjectDestroyFunction* destroy);
