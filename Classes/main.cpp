// The player's entry point. On the phone the application shell drives start-up
// and frames; here the process runs the engine path that exists so far from
// start to shutdown and logs each stage: the core runtime, the file system, the
// job system, and a short 2D physics run of the game's kind (a car body on two
// motor-driven wheels along flat ground), stepped at the player's fixed rate.
// Given a data folder (Tools/SampleData writes one), it then mounts the folder's
// data archive, loads the global managers and the first scene through the
// loading thread, logs what activated, and unloads it all again.

#include <cstdio>

#include "External/Box2D/Collision/Shapes/b2CircleShape.h"
#include "External/Box2D/Collision/Shapes/b2EdgeShape.h"
#include "External/Box2D/Collision/Shapes/b2PolygonShape.h"
#include "External/Box2D/Dynamics/Joints/b2WheelJoint.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "External/Box2D/Dynamics/b2World.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/GameManagerStandIns.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GlobalManagersLoading.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/PreloadManager/LoadSceneOperation.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"

#include <map>
#include <set>
#include <string>

namespace
{
    struct SumJobData
    {
        float values[64];
        float partial[64];
    };

    void SquareJob(void* userData, unsigned index)
    {
        SumJobData* data = static_cast<SumJobData*>(userData);
        data->partial[index] = data->values[index] * data->values[index];
    }

    // Runs one for-each job group on the workers and checks the combined result.
    bool RunJobSystemCheck()
    {
        SumJobData data;
        for (int i = 0; i < 64; ++i)
            data.values[i] = (float)i;
        JobFence fence;
        ScheduleJobForEachInternal(fence, SquareJob, &data, 64, nullptr, kJobPriorityNormal);
        SyncFence(fence);
        float sum = 0.0f;
        for (int i = 0; i < 64; ++i)
            sum += data.partial[i];
        return sum == 85344.0f;  // sum of i^2 for i < 64
    }

    b2Body* CreateWheel(b2World& world, const b2Vec2& position)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = position;
        b2Body* wheel = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.4f;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1.0f;
        fixture.friction = 0.9f;
        wheel->CreateFixture(&fixture, true);
        return wheel;
    }

    void AttachWheel(b2World& world, b2Body* car, b2Body* wheel)
    {
        b2WheelJointDef def;
        def.Initialize(car, wheel, wheel->GetPosition(), b2Vec2(0.0f, 1.0f));
        def.enableMotor = true;
        def.motorSpeed = -10.0f;
        def.maxMotorTorque = 40.0f;
        def.frequencyHz = 4.0f;
        def.dampingRatio = 0.7f;
        world.CreateJoint(&def);
    }

    // Drives a car for five simulated seconds; returns the distance covered.
    float RunPhysicsCheck()
    {
        b2World world(b2Vec2(0.0f, -9.81f));

        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        b2EdgeShape road;
        road.Set(b2Vec2(-20.0f, 0.0f), b2Vec2(200.0f, 0.0f));
        b2FixtureDef roadFixture;
        roadFixture.shape = &road;
        roadFixture.friction = 0.9f;
        ground->CreateFixture(&roadFixture, true);

        b2BodyDef carDef;
        carDef.type = b2_dynamicBody;
        carDef.position.Set(0.0f, 1.2f);
        b2Body* car = world.CreateBody(&carDef);
        b2PolygonShape chassis;
        chassis.SetAsBox(1.2f, 0.3f);
        b2FixtureDef chassisFixture;
        chassisFixture.shape = &chassis;
        chassisFixture.density = 1.0f;
        car->CreateFixture(&chassisFixture, true);

        AttachWheel(world, car, CreateWheel(world, b2Vec2(-0.9f, 0.5f)));
        AttachWheel(world, car, CreateWheel(world, b2Vec2(0.9f, 0.5f)));

        const float startX = car->GetPosition().x;
        for (int step = 0; step < 250; ++step)
            world.Step(1.0f / 50.0f, 8, 3);
        return car->GetPosition().x - startX;
    }

    // Classes made only through the class table while loading: nothing else
    // references their code, so a strong reference keeps their registration linked.
    void (*volatile const kLinkedClasses[])() = { &TagManager::RegisterClass, &DelayedCallManager::RegisterClass, &ResourceManager::RegisterClass,
                                                   &PreloadData::RegisterClass, &TimeManager::RegisterClass,
                                                   &BuildSettings::RegisterClass, &PlayerSettings::RegisterClass, &InputManager::RegisterClass };

    // Counts the game object and the components under transform, by class name.
    void CountHierarchy(Transform& transform, std::map<std::string, int>& counts)
    {
        Zuvev::GameObject* go = transform.GetGameObjectPtr();
        if (go != nullptr)
        {
            ++counts[go->GetClassName()];
            for (int i = 0; i < go->GetComponentCount(); ++i)
                if (Zuvev::Component* component = go->GetComponentPtrAtIndex(i))
                    ++counts[component->GetClassName()];
        }
        for (size_t i = 0; i < transform.GetChildrenInternal().size(); ++i)
            if (Transform* child = transform.GetChildrenInternal()[i])
                CountHierarchy(*child, counts);
    }

    void LogActivatedScene(ZuvevScene& scene, int frames)
    {
        std::map<std::string, int> counts;
        std::string roots;
        for (ListNode<Transform>& node : scene.GetRoots())
        {
            Transform* root = node.GetData();
            CountHierarchy(*root, counts);
            if (!roots.empty())
                roots += ", ";
            roots += root->GetGameObjectPtr() != nullptr ? root->GetGameObjectPtr()->GetName() : "(no game object)";
        }
        printf_console("Player: scene '%s' (build index %d) activated after %d frames\n", scene.GetName().c_str(), scene.GetBuildIndex(), frames);
        for (const auto& entry : counts)
            printf_console("Player:   %d %s\n", entry.second, entry.first.c_str());
        printf_console("Player:   root objects: %s\n", roots.c_str());
    }

    // Destroys every object still loaded from path.
    void DestroyLoadedFrom(const std::string& path)
    {
        std::set<int> loaded;
        GetPersistentManager().GetLoadedInstanceIDsAtPath(path, &loaded);
        for (int id : loaded)
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
    }

    // Loads the first scene of the folder's data through the loading thread,
    // then unloads it and the global managers. False on any failure.
    bool RunSceneLoad(const std::string& dataFolder)
    {
        InitializeSceneClasses();
        InitializeAsyncReadManager();
        InitPathNamePersistentManager();
        const std::string archive = dataFolder + "/" + kPlayerDataBundleFilename;
        if (FileSystemEntry(archive.c_str()).Exists())
        {
            GetFileSystem()->MountDataFolderFileSystem(dataFolder.c_str(), archive.c_str());
            printf_console("Player: mounted %s over %s\n", kPlayerDataBundleFilename, dataFolder.c_str());
        }
        else
            printf_console("Player: no %s in %s; reading its loose files\n", kPlayerDataBundleFilename, dataFolder.c_str());

        const std::string managersPath = dataFolder + "/globalgamemanagers";
        const std::string assetsPath = dataFolder + "/globalgamemanagers.assets";
        std::string failure = PlayerLoadSettingsAndInput(managersPath);
        if (failure.empty())
            failure = PlayerLoadGlobalManagers(managersPath, assetsPath, 0xFFFFFFFFu);
        bool ok = failure.empty();
        if (!ok)
            printf_console("Player: %s\n", failure.c_str());
        else
        {
            int managers = 0;
            for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
                managers += GetManagerPtrFromContext(slot) != nullptr ? 1 : 0;
            printf_console("Player: loaded %d global managers\n", managers);
        }

        // The first scene is "level0" with "sharedassets0.assets", build index 0;
        // its path comes from the build settings when they list it.
        std::string levelPath;
        std::string sharedAssetsPath;
        if (ok)
        {
            SceneBuildInfo info;
            std::string scenePath = "level0";
            if (GetSceneManager().GetSceneBuildInfo(ZuvevStr(""), 0, info))
                scenePath = info.scenePath.c_str();
            levelPath = dataFolder + "/level0";
            sharedAssetsPath = dataFolder + "/sharedassets0.assets";
            ZuvevScene* scene = nullptr;
            LoadSceneOperation* operation = GetSceneManager().LoadSceneAsync(ZuvevStr(scenePath.c_str()), ZuvevStr(levelPath.c_str()),
                                                                             ZuvevStr(sharedAssetsPath.c_str()), ZuvevGUID(), 0,
                                                                             RuntimeSceneManager::kLoadFirstScene, false, scene);
            const int handle = scene->GetHandle();
            // Frames of the player loop: integration once a frame, for at most ten seconds.
            int frames = 0;
            while (!operation->IsDone() && frames < 10000)
            {
                GetPreloadManager().UpdatePreloading();
                ++frames;
                if (!operation->IsDone())
                    Thread::Sleep(0.001);
            }
            const bool done = operation->IsDone();
            operation->Release();
            scene = GetSceneManager().GetScene(handle);
            if (!done || scene == nullptr || scene->GetLoadingState() != ZuvevScene::kLoaded)
            {
                printf_console("Player: the first scene did not activate (%s)\n", done ? "its file could not be read" : "timed out");
                ok = false;
            }
            else
                LogActivatedScene(*scene, frames);
        }

        // Unload: the scenes with their objects and level managers, the loading
        // thread, the global managers and what their asset files loaded.
        GetSceneManager().UnloadAllScenes();
        ReleasePreloadManager();
        for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        {
            if (Object* manager = GetManagerPtrFromContext(slot))
                DestroySingleObject(manager);
            SetManagerPtrInContext(slot, nullptr);
        }
        for (const std::string& path : { managersPath, assetsPath, levelPath, sharedAssetsPath })
            if (!path.empty())
                DestroyLoadedFrom(path);
        CleanupPersistentManager();

        dynamic_array<int> alive(kMemTempAlloc);
        Object::FindInstanceIDsOfType(Object::GetClassIDStatic(), alive);
        if (alive.empty())
            printf_console("Player: scene and global managers unloaded, no objects left\n");
        else
        {
            printf_console("Player: %d objects leaked after the unload\n", (int)alive.size());
            ok = false;
        }
        return ok;
    }
}

int main(int argc, char** argv)
{
    printf_console("Player: starting\n");
    if (!RuntimeInitialize())
    {
        printf_console("Player: runtime initialization failed\n");
        return 1;
    }
    printf_console("Player: runtime initialized (memory manager, registered initializers)\n");

    FileSystem::Start();
    printf_console("Player: file system started\n");

    CreateJobSystem();
    printf_console("Player: job system created with %u worker threads\n", GetJobQueueThreadCount());

    int exitCode = 0;
    if (RunJobSystemCheck())
        printf_console("Player: job system ran a for-each group\n");
    else
    {
        printf_console("Player: job system check failed\n");
        exitCode = 1;
    }

    float distance = RunPhysicsCheck();
    printf_console("Player: 2D physics drove the car %.2f m in 5 simulated seconds\n", distance);
    if (!(distance > 1.0f))
        exitCode = 1;

    if (argc > 1)
    {
        if (!RunSceneLoad(argv[1]))
            exitCode = 1;
    }
    else
        printf_console("Player: no data folder given; scene loading skipped\n");

    DestroyJobSystem();
    printf_console("Player: job system destroyed\n");
    FileSystem::Shutdown();
    printf_console("Player: file system shut down\n");
    RuntimeCleanup();
    printf_console("Player: runtime shut down\n");
    return exitCode;
}
