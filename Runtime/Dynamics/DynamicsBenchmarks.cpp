// The manager's fixed step against the layer doing the same work: 500 balls
// falling onto a static box, stepped through PhysicsManager::FixedUpdate
// (pose write-back in depth order, reports dispatched) against the same
// scene stepped directly, each awake body's pose set on a plain transform.

#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"

namespace
{
const int kBallCount = 500;
const int kStepCount = 60;

Vector3f BallStart(int i) { return Vector3f(-9.0F + 1.1F * float(i % 16), 0.6F + 1.1F * float(i / 64), -4.0F + 1.1F * float((i / 16) % 4)); }

struct Scene
{
    std::vector<Zuvev::GameObject*> gameObjects;
    std::vector<physx::PxRigidDynamic*> actors;
    physx::PxRigidStatic* floor = nullptr;
    PhysicsManager* manager = nullptr;

    explicit Scene(bool withComponents)
    {
        EnsureObjectLifecycleInitialized();
        EnsureManagerClassesRegistered();
        DestroyManagersInContext();
        PhysicsManager::InitializeClass();
        SetManagerPtrInContext(ManagerContext::kTimeManager,
                               Object::Produce(TimeManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
        manager = static_cast<PhysicsManager*>(Object::Produce(PhysicsManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(ManagerContext::kPhysicsManager, manager);
        manager->SetupDefaultMaterial();
        physx::PxPhysics& physics = *GetDynamicsSDK();
        physx::PxMaterial* material = nullptr;
        physics.getMaterials(&material, 1);
        if (withComponents)
        {
            Zuvev::GameObject& ground = CreateGameObject("Floor", "Transform", "BoxCollider", nullptr);
            ground.GetComponentTransform().SetPosition(Vector3f(0.0F, -0.5F, 0.0F));
            ground.QueryComponent<BoxCollider>()->SetSize(Vector3f(40.0F, 1.0F, 40.0F));
            gameObjects.push_back(&ground);
        }
        else
        {
            floor = physics.createRigidStatic(physx::PxTransform(physx::PxVec3(0, -0.5F, 0)));
            floor->createShape(physx::PxBoxGeometry(20, 0.5F, 20), *material)->setContactOffset(manager->GetDefaultContactOffset());
            GetDynamicsScene()->addActor(*floor);
        }
        for (int i = 0; i < kBallCount; ++i)
        {
            Zuvev::GameObject& ball = withComponents ? CreateGameObject("Ball", "Transform", "SphereCollider", "Rigidbody", nullptr)
                                                     : CreateGameObject("Ball", "Transform", nullptr);
            ball.GetComponentTransform().SetPosition(BallStart(i));
            gameObjects.push_back(&ball);
            if (withComponents)
            {
                ball.QueryComponent<Rigidbody>()->FetchPoseFromTransform();
                continue;
            }
            const Vector3f start = BallStart(i);
            physx::PxRigidDynamic* actor = physics.createRigidDynamic(physx::PxTransform(physx::PxVec3(start.x, start.y, start.z)));
            actor->createShape(physx::PxSphereGeometry(0.5F), *material)->setContactOffset(manager->GetDefaultContactOffset());
            actor->setSolverIterationCounts(physx::PxU32(manager->GetSolverIterationCount()), 1);
            actor->setSleepThreshold(manager->GetSleepThreshold());
            physx::PxRigidBodyExt::setMassAndUpdateInertia(*actor, 1.0F);
            GetDynamicsScene()->addActor(*actor);
            actors.push_back(actor);
        }
    }

    ~Scene()
    {
        for (Zuvev::GameObject* gameObject : gameObjects)
            DestroyObjectHighLevel(gameObject);
        for (physx::PxRigidDynamic* actor : actors)
            actor->release();
        if (floor != nullptr)
            floor->release();
        DestroyManagersInContext();
    }
};
} // namespace

static void BM_PhysicsFixedStep(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            Scene scene(true);
            state.ResumeTiming();
            for (int step = 0; step < kStepCount; ++step)
                scene.manager->FixedUpdate();
            state.PauseTiming();
            benchmark::DoNotOptimize(scene.gameObjects.back()->GetComponentTransform().GetPosition());
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PhysicsFixedStep)->Unit(benchmark::kMillisecond);

static void BM_PhysicsFixedStep_Baseline(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            Scene scene(false);
            const float dt = GetTimeManager().GetFixedDeltaTime();
            state.ResumeTiming();
            for (int step = 0; step < kStepCount; ++step)
            {
                StepDynamicsScene(dt);
                for (int i = 0; i < kBallCount; ++i)
                {
                    const physx::PxRigidDynamic& actor = *scene.actors[i];
                    if (actor.isSleeping())
                        continue;
                    const physx::PxTransform pose = actor.getGlobalPose();
                    scene.gameObjects[i]->GetComponentTransform().SetPositionAndRotationSafe(
                        Vector3f(pose.p.x, pose.p.y, pose.p.z), Quaternionf(pose.q.x, pose.q.y, pose.q.z, pose.q.w));
                }
            }
            state.PauseTiming();
            benchmark::DoNotOptimize(scene.gameObjects.back()->GetComponentTransform().GetPosition());
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PhysicsFixedStep_Baseline)->Unit(benchmark::kMillisecond);
