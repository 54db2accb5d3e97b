// The manager's fixed step against the layer doing the same work: 500 balls
// falling onto a static box, stepped through PhysicsManager::FixedUpdate
// (pose write-back in depth order, reports dispatched) against the same
// scene stepped directly, each awake body's pose set on a plain transform.
// Mesh cooking: a kit triangle mesh made of a 20,000-triangle mesh
// (extraction, weld, cook into a stream, the mesh read back from it) against
// the same weld and Bullet building its triangle-mesh tree of those arrays.

#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsMeshCooking.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshWelding.h"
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

namespace
{
// A 100 × 100 grid of bumpy quads, each with its own four vertices (split
// normals, as an imported mesh has them): 40,000 vertices that weld into
// 10,201, and 20,000 triangles.
Mesh& CookingMesh()
{
    static Mesh* mesh = nullptr;
    if (mesh != nullptr)
        return *mesh;
    EnsureObjectLifecycleInitialized();
    PhysicsManager::InitializeClass();
    const int kQuads = 100;
    std::vector<Vector3f> positions;
    std::vector<uint32_t> indices;
    auto at = [](int x, int z) { return Vector3f(float(x), 0.3F * std::sin(0.7F * float(x)) * std::cos(0.4F * float(z)), float(z)); };
    for (int z = 0; z < kQuads; ++z)
        for (int x = 0; x < kQuads; ++x)
        {
            const uint32_t first = uint32_t(positions.size());
            positions.push_back(at(x, z));
            positions.push_back(at(x + 1, z));
            positions.push_back(at(x, z + 1));
            positions.push_back(at(x + 1, z + 1));
            for (uint32_t corner : {0u, 2u, 1u, 1u, 2u, 3u})
                indices.push_back(first + corner);
        }
    mesh = CreateObjectFromCode<Mesh>();
    mesh->SetVertices(positions.data(), int(positions.size()));
    mesh->SetSubMeshCount(1);
    mesh->SetIndices(indices.data(), int(indices.size()), 0, kPrimitiveTriangles);
    return *mesh;
}
} // namespace

static void BM_CookTriangleMesh(benchmark::State& state)
{
    Mesh& mesh = CookingMesh();
    for (auto _ : state)
    {
        physx::PxRefCounted* made = CreatePxMeshFromZuvevMesh(mesh, false, Matrix4x4f::identity, kNoScaleTransform);
        benchmark::DoNotOptimize(made);
        made->release();
    }
}
BENCHMARK(BM_CookTriangleMesh)->Unit(benchmark::kMillisecond);

static void BM_CookTriangleMesh_Baseline(benchmark::State& state)
{
    Mesh& mesh = CookingMesh();
    const SubMesh& sub = mesh.GetSubMesh(0);
    for (auto _ : state)
    {
        dynamic_array<Vector3f> vertices(kMemTempAlloc);
        dynamic_array<uint16_t> indices(kMemTempAlloc), remap(kMemTempAlloc);
        vertices.resize_uninitialized(mesh.GetVertexCount());
        mesh.ExtractVertexArray(vertices.data());
        const uint16_t* source = reinterpret_cast<const uint16_t*>(mesh.GetIndexBuffer().data() + sub.firstByte);
        indices.insert(indices.end(), source, source + sub.indexCount);
        WeldVertexArray(vertices, indices, remap);
        btIndexedMesh part;
        part.m_numTriangles = int(indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        part.m_triangleIndexStride = 3 * sizeof(uint16_t);
        part.m_numVertices = int(vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
        part.m_vertexStride = sizeof(Vector3f);
        part.m_indexType = PHY_SHORT;
        part.m_vertexType = PHY_FLOAT;
        btTriangleIndexVertexArray array;
        array.addIndexedMesh(part, PHY_SHORT);
        btBvhTriangleMeshShape shape(&array, true);
        benchmark::DoNotOptimize(shape.getOptimizedBvh());
    }
}
BENCHMARK(BM_CookTriangleMesh_Baseline)->Unit(benchmark::kMillisecond);
