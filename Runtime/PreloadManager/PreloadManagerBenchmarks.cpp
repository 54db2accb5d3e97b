// A scene of 5,000 game objects with transforms (a hierarchy), written by the
// data writer, loaded from request to activation: through the loading thread
// with the player's frames (integration once per frame, 1 ms of sleep between
// frames) against the same load performed and integrated synchronously on the
// main thread. Each pair is timed twice: the wall time (BM_ThreadedSceneLoad)
// and the main thread's own CPU time (BM_ThreadedSceneLoadMainThreadCPU).
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/PreloadManager/LoadSceneOperation.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
using Zuvev::Component;
using Zuvev::GameObject;

const int kGameObjects = 5000;
const int kRoots = 100;  // each the top of a tree of 50, three children a node

double ThreadCPUSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

double WallSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

template<class T>
T* Make()
{
    T* object = static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    object->Reset();
    return object;
}

// The class tables, the persistent manager and "level0" in a temporary folder, once per process.
class SceneLoadEnvironment
{
public:
    static SceneLoadEnvironment& Get()
    {
        static SceneLoadEnvironment environment;
        return environment;
    }

    bool IsValid() const { return m_Valid; }

private:
    SceneLoadEnvironment()
    {
        InitializeSceneClasses();
        FileSystem::Start();
        InitializeAsyncReadManager();
        m_Persistent.reset(new PathNamePersistentManager(0, 2));

        char pattern[] = "/tmp/sceneloadXXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return;
        m_Folder = pattern;
        m_Valid = WriteScene();
    }

    bool WriteScene()
    {
        std::vector<GameObject*> objects;
        std::vector<Transform*> transforms;
        SerializedFileWriter writer;
        const int perRoot = kGameObjects / kRoots;
        for (int i = 0; i < kGameObjects; ++i)
        {
            GameObject* go = Make<GameObject>();
            go->SetName(("Object" + std::to_string(i)).c_str());
            go->SetSelfActive(true);
            Transform* transform = Make<Transform>();
            go->GetComponentContainerInternal().push_back(GameObject::ComponentPair(transform->GetClassID(), ImmediatePtr<Component>(transform)));
            transform->SetGameObjectInternal(go);
            const int inTree = i % perRoot;
            if (inTree != 0)
            {
                Transform* parent = transforms[(size_t)(i - inTree + (inTree - 1) / 3)];
                transform->GetParentPtrInternal() = parent;
                parent->GetChildrenInternal().push_back(ImmediatePtr<Transform>(transform));
            }
            objects.push_back(go);
            transforms.push_back(transform);
        }
        int64_t local = 1;
        for (int i = 0; i < kGameObjects; ++i)
        {
            writer.AddObject(*objects[(size_t)i], local++);
            writer.AddObject(*transforms[(size_t)i], local++);
        }
        const std::string path = m_Folder + "/level0";
        const bool written = writer.WriteToFile(path);
        for (Transform* transform : transforms)
        {
            transform->GetChildrenInternal().clear();
            transform->GetParentPtrInternal() = nullptr;
            DestroySingleObject(transform);
        }
        for (GameObject* go : objects)
        {
            go->GetComponentContainerInternal().clear();
            DestroySingleObject(go);
        }
        m_Persistent->SetPathRemap("level0", path);
        return written;
    }

    std::unique_ptr<PathNamePersistentManager> m_Persistent;
    std::string m_Folder;
    bool m_Valid = false;
};

// The loaded scene's objects and records go, as before the next load.
bool UnloadScenes()
{
    RuntimeSceneManager& scenes = GetSceneManager();
    size_t roots = 0;
    for (size_t i = 0; i < scenes.GetSceneCount(); ++i)
        if (scenes.GetSceneAt(i)->GetLoadingState() == ZuvevScene::kLoaded)
        {
            roots += scenes.GetSceneAt(i)->GetRootCount();
            scenes.GetSceneAt(i)->UnloadSceneObjects();
        }
    for (size_t i = 0; i < scenes.GetSceneCount(); ++i)
        scenes.GetSceneAt(i)->UnloadLevelGameManagers();
    scenes.UnloadAllScenesWithoutDestroyingGameObjects();
    for (int slot = ManagerContext::kSceneSettings; slot <= ManagerContext::kNavMeshSettings; ++slot)
        SetManagerPtrInContext(slot, nullptr);
    return roots == (size_t)kRoots;
}

// An empty scene record for the load, as the scene manager makes one, without
// the new level managers the file brings its own of.
ZuvevScene& NewSceneRecord()
{
    ZuvevScene* scene = GetSceneManager().CreateScene();
    scene->UnloadLevelGameManagers();
    return *scene;
}

// Request to activation through the loading thread, the main thread stepping
// frames.
void LoadThreaded(ZuvevScene& scene)
{
    LoadSceneOperation* operation = GetSceneManager().LoadSceneAsyncInto(scene, ZuvevStr("level0"), RuntimeSceneManager::kLoadFirstScene, false);
    while (!operation->IsDone())
    {
        GetPreloadManager().UpdatePreloading();
        if (operation->IsDone())
            break;
        Thread::Sleep(0.001);
    }
    operation->Release();
}

// The same operation performed and integrated on the main thread, in one go.
void LoadSynchronously(ZuvevScene& scene)
{
    scene.SetLoadingState(ZuvevScene::kLoading);
    LoadSceneOperation* operation = new LoadSceneOperation(scene, "level0", RuntimeSceneManager::kLoadFirstScene, true);
    operation->Perform();
    operation->SetStatus(AsyncOperation::kPerformed);
    while (!operation->IntegrateTimeSliced(INT_MAX))
    {
    }
    operation->IntegrateMainThread();
    operation->SetStatus(AsyncOperation::kDone);
    operation->Release();
}

enum Measure { kWallTime, kMainThreadCPU };

void RunSceneLoad(benchmark::State& state, void (*load)(ZuvevScene&), Measure measure)
{
    if (!SceneLoadEnvironment::Get().IsValid())
    {
        state.SkipWithError("the scene files could not be written");
        return;
    }
    double cpuTotal = 0;
    double wallTotal = 0;
    for (auto _ : state)
    {
        ZuvevScene& scene = NewSceneRecord();
        const double wallStart = WallSeconds();
        const double cpuStart = ThreadCPUSeconds();
        load(scene);
        const double cpu = ThreadCPUSeconds() - cpuStart;
        const double wall = WallSeconds() - wallStart;
        cpuTotal += cpu;
        wallTotal += wall;
        state.SetIterationTime(measure == kWallTime ? wall : cpu);
        if (!UnloadScenes())
        {
            state.SkipWithError("the scene did not activate with its roots");
            return;
        }
    }
    const double iterations = (double)state.iterations();
    state.counters["main_cpu_ms"] = benchmark::Counter(cpuTotal * 1000.0 / iterations);
    state.counters["wall_ms"] = benchmark::Counter(wallTotal * 1000.0 / iterations);
    state.counters["objects"] = benchmark::Counter(kGameObjects * 2);
}

void BM_ThreadedSceneLoad(benchmark::State& state)
{
    RunSceneLoad(state, &LoadThreaded, kWallTime);
}

void BM_ThreadedSceneLoad_Baseline(benchmark::State& state)
{
    RunSceneLoad(state, &LoadSynchronously, kWallTime);
}

void BM_ThreadedSceneLoadMainThreadCPU(benchmark::State& state)
{
    RunSceneLoad(state, &LoadThreaded, kMainThreadCPU);
}

void BM_ThreadedSceneLoadMainThreadCPU_Baseline(benchmark::State& state)
{
    RunSceneLoad(state, &LoadSynchronously, kMainThreadCPU);
}

BENCHMARK(BM_ThreadedSceneLoad)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreadedSceneLoad_Baseline)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreadedSceneLoadMainThreadCPU)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreadedSceneLoadMainThreadCPU_Baseline)->UseManualTime()->Unit(benchmark::kMillisecond);
}
