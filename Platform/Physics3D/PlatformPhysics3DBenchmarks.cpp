// The 3D physics layer against Bullet used directly on the same bodies and
// settings: stepping a pile of boxes with its contact reports, a batch of
// filtered single-hit rays, a character controller walking among boxes, and
// a pinned cloth draping two spheres.

#include "Platform/Physics3D/PhysX.h"

#include <benchmark/benchmark.h>
#include <BulletSoftBody/btSoftBody.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <vector>

using namespace physx;

namespace
{
struct AlignedAllocator : PxAllocatorCallback
{
    void* allocate(size_t size, const char*, const char*, int) override { return std::aligned_alloc(16, (size + 15) & ~size_t(15)); }
    void deallocate(void* ptr) override { std::free(ptr); }
};

struct SilentErrors : PxErrorCallback
{
    void reportError(PxErrorCode::Enum, const char*, const char*, int) override {}
};

struct CountingReports : PxSimulationEventCallback
{
    void onConstraintBreak(PxConstraintInfo*, PxU32) override {}
    void onWake(PxActor**, PxU32) override {}
    void onSleep(PxActor**, PxU32) override {}
    void onContact(const PxContactPairHeader&, const PxContactPair* pairs, PxU32 count) override
    {
        for (PxU32 i = 0; i < count; ++i)
            (pairs[i].events.isSet(PxPairFlag::eNOTIFY_TOUCH_FOUND) ? found : lost) += 1;
    }
    void onTrigger(PxTriggerPair*, PxU32) override {}
    long found = 0, lost = 0;
};

// Word 0 bits 8-31 ask for reports, as the engine's shapes do.
PxFilterFlags ReportingShader(PxFilterObjectAttributes, PxFilterData d0, PxFilterObjectAttributes, PxFilterData d1,
                              PxPairFlags& flags, const void*, PxU32)
{
    flags = PxPairFlags(PxU16(((d0.word0 | d1.word0) >> 8) | 0x401));
    return PxFilterFlags(PxFilterFlag::eDEFAULT);
}

struct Kit
{
    Kit()
    {
        foundation = PxCreateFoundation(PX_PHYSICS_VERSION, allocator, errors);
        physics = PxCreateBasePhysics(PX_PHYSICS_VERSION, *foundation, PxTolerancesScale());
        PxSceneDesc desc(physics->getTolerancesScale());
        desc.gravity = PxVec3(0, -9.81f, 0);
        desc.filterShader = ReportingShader;
        desc.simulationEventCallback = &reports;
        scene = physics->createScene(desc);
        material = physics->createMaterial(0.6f, 0.6f, 0);
    }
    ~Kit()
    {
        physics->release();
        foundation->release();
    }
    AlignedAllocator allocator;
    SilentErrors errors;
    CountingReports reports;
    PxFoundation* foundation;
    PxPhysics* physics;
    PxScene* scene;
    PxMaterial* material;
};

// The settings the layer gives its Bullet world.
struct BulletWorld
{
    BulletWorld() : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration)
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
        // The kit's bodies default to four solver iterations.
        world.getSolverInfo().m_numIterations = 4;
    }
    ~BulletWorld()
    {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
        {
            btCollisionObject* o = world.getCollisionObjectArray()[i];
            world.removeCollisionObject(o);
            delete o;
        }
    }
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
};

const int kPileSide = 10;
const int kPileSteps = 60;
const float kDt = 1.0f / 50;

PxVec3 PileSlot(int i)
{
    return PxVec3(PxReal(i % kPileSide) * 1.05f, 0.5f + PxReal(i / (kPileSide * kPileSide)), PxReal((i / kPileSide) % kPileSide) * 1.05f);
}

template <typename F>
double Seconds(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Physics3DBoxPile(benchmark::State& state)
{
    long reported = 0;
    for (auto _ : state)
    {
        Kit kit;
        PxRigidStatic* floor = kit.physics->createRigidStatic(PxTransform(PxVec3(5, -0.5f, 5)));
        floor->createShape(PxBoxGeometry(20, 0.5f, 20), *kit.material)->setSimulationFilterData(PxFilterData(0x14 << 8, 0, 0, 0));
        kit.scene->addActor(*floor);
        for (int i = 0; i < kPileSide * kPileSide * kPileSide; ++i)
        {
            PxRigidDynamic* box = kit.physics->createRigidDynamic(PxTransform(PileSlot(i)));
            box->createShape(PxBoxGeometry(0.5f, 0.5f, 0.5f), *kit.material)->setSimulationFilterData(PxFilterData(0x14 << 8, 0, 0, 0));
            PxRigidBodyExt::setMassAndUpdateInertia(*box, 1);
            kit.scene->addActor(*box);
        }
        state.SetIterationTime(Seconds([&] {
            for (int s = 0; s < kPileSteps; ++s)
            {
                kit.scene->simulate(kDt);
                kit.scene->fetchResults(true);
            }
        }));
        reported += kit.reports.found + kit.reports.lost;
    }
    benchmark::DoNotOptimize(reported);
}
BENCHMARK(BM_Physics3DBoxPile)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Physics3DBoxPile_Baseline(benchmark::State& state)
{
    long touching = 0;
    for (auto _ : state)
    {
        BulletWorld w;
        btBoxShape floorShape(btVector3(20, 0.5f, 20));
        btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
        btRigidBody* floor = new btRigidBody(0, nullptr, &floorShape);
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(5, -0.5f, 5)));
        // Bullet multiplies the two frictions: each side's square root gives
        // the kit's combined 0.6.
        floor->setFriction(std::sqrt(0.6f));
        w.world.addRigidBody(floor);
        btVector3 inertia;
        boxShape.calculateLocalInertia(1, inertia);
        for (int i = 0; i < kPileSide * kPileSide * kPileSide; ++i)
        {
            const PxVec3 p = PileSlot(i);
            btRigidBody* box = new btRigidBody(1, nullptr, &boxShape, inertia);
            box->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            box->setFriction(std::sqrt(0.6f));
            box->setDamping(0, 0.05f);
            box->setSleepingThresholds(0.1f, 0.1f);
            w.world.addRigidBody(box);
        }
        std::vector<const btPersistentManifold*> pairs;
        pairs.reserve(8192);
        state.SetIterationTime(Seconds([&] {
            for (int s = 0; s < kPileSteps; ++s)
            {
                w.world.stepSimulation(kDt, 0, kDt);
                pairs.clear();
                for (int m = 0; m < w.dispatcher.getNumManifolds(); ++m)
                {
                    const btPersistentManifold* manifold = w.dispatcher.getManifoldByIndexInternal(m);
                    for (int c = 0; c < manifold->getNumContacts(); ++c)
                        if (manifold->getContactPoint(c).getDistance() <= 0.04f)
                        {
                            pairs.push_back(manifold);
                            break;
                        }
                }
                touching += long(pairs.size());
            }
        }));
    }
    benchmark::DoNotOptimize(touching);
}
BENCHMARK(BM_Physics3DBoxPile_Baseline)->UseManualTime()->Unit(benchmark::kMillisecond);

// 1,000 static boxes and spheres on 32 layers, and 10,000 rays that may hit
// layers 0 to 23 only.
const int kStatics = 1000;
const int kRays = 10000;
const PxU32 kRayMask = 0x00FFFFFFu;

struct StaticPlacement
{
    PxVec3 position;
    PxU32 layer;
    bool box;
};

std::vector<StaticPlacement> Statics()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-50, 50), height(0, 10);
    std::vector<StaticPlacement> out;
    for (int i = 0; i < kStatics; ++i)
        out.push_back({PxVec3(spread(random), height(random), spread(random)), PxU32(i % 32), i % 2 == 0});
    return out;
}

struct Ray
{
    PxVec3 origin, dir;
};

std::vector<Ray> Rays()
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spread(-50, 50), unit(-1, 1);
    std::vector<Ray> out;
    while (int(out.size()) < kRays)
    {
        PxVec3 d(unit(random), unit(random) * 0.2f, unit(random));
        if (d.magnitudeSquared() < 0.01f)
            continue;
        d = d * (1 / d.magnitude());
        out.push_back({PxVec3(spread(random), 5, spread(random)), d});
    }
    return out;
}

const float kRayLength = 40;

struct LayerMask : PxQueryFilterCallback
{
    PxQueryHitType::Enum preFilter(const PxFilterData&, const PxShape* shape, const PxRigidActor*, PxHitFlags&) override
    {
        return (kRayMask & (1u << shape->getQueryFilterData().word0)) ? PxQueryHitType::eBLOCK : PxQueryHitType::eNONE;
    }
    PxQueryHitType::Enum postFilter(const PxFilterData&, const PxQueryHit&) override { return PxQueryHitType::eBLOCK; }
};

void BM_Physics3DRaycastBatch(benchmark::State& state)
{
    Kit kit;
    for (const StaticPlacement& s : Statics())
    {
        PxRigidStatic* actor = kit.physics->createRigidStatic(PxTransform(s.position));
        PxShape* shape = s.box ? actor->createShape(PxBoxGeometry(0.5f, 0.5f, 0.5f), *kit.material)
                               : actor->createShape(PxSphereGeometry(0.5f), *kit.material);
        shape->setQueryFilterData(PxFilterData(s.layer, 0, 0, 0));
        kit.scene->addActor(*actor);
    }
    const std::vector<Ray> rays = Rays();
    LayerMask filter;
    PxQueryFilterData data(PxFilterData(), PxQueryFlags(static_cast<PxU16>(PxQueryFlag::eSTATIC | PxQueryFlag::ePREFILTER)));
    long hits = 0;
    for (auto _ : state)
    {
        for (const Ray& r : rays)
        {
            PxRaycastBuffer hit;
            if (kit.scene->raycast(r.origin, r.dir, kRayLength, hit, PxHitFlags(PxHitFlag::eDEFAULT), data, &filter))
                ++hits;
        }
    }
    state.counters["hits_per_batch"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Physics3DRaycastBatch)->Unit(benchmark::kMillisecond);

void BM_Physics3DRaycastBatch_Baseline(benchmark::State& state)
{
    BulletWorld w;
    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    btSphereShape sphereShape(0.5f);
    for (const StaticPlacement& s : Statics())
    {
        btCollisionObject* o = new btCollisionObject();
        o->setCollisionShape(s.box ? static_cast<btCollisionShape*>(&boxShape) : &sphereShape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(s.position.x, s.position.y, s.position.z)));
        o->setUserIndex(int(s.layer));
        w.world.addCollisionObject(o, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    const std::vector<Ray> rays = Rays();
    struct MaskedClosest : btCollisionWorld::ClosestRayResultCallback
    {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            const btCollisionObject* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return (kRayMask & (1u << o->getUserIndex())) != 0;
        }
    };
    long hits = 0;
    for (auto _ : state)
    {
        for (const Ray& r : rays)
        {
            const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
            const btVector3 to = from + btVector3(r.dir.x, r.dir.y, r.dir.z) * kRayLength;
            MaskedClosest callback(from, to);
            w.world.rayTest(from, to, callback);
            if (callback.hasHit())
                ++hits;
        }
    }
    state.counters["hits_per_batch"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Physics3DRaycastBatch_Baseline)->Unit(benchmark::kMillisecond);
} // namespace

// --- Character controller ----------------------------------------------------------------

namespace
{
const int kControllerBoxes = 200;
const int kControllerMoves = 1000;
const PxReal kSkin = 0.08f, kStep = 0.3f, kRadius = 0.5f, kCylinder = 1.0f;

// 200 boxes of 0.2 to 1.2 on a 60 × 60 floor, the same for both sides.
std::vector<std::pair<PxVec3, PxVec3>> ControllerBoxes()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-28.0f, 28.0f), size(0.1f, 0.6f);
    std::vector<std::pair<PxVec3, PxVec3>> boxes;
    boxes.emplace_back(PxVec3(0, -0.5f, 0), PxVec3(30, 0.5f, 30));
    for (int i = 0; i < kControllerBoxes; ++i)
    {
        const PxVec3 half(size(random), size(random), size(random));
        boxes.emplace_back(PxVec3(place(random), half.y, place(random)), half);
    }
    return boxes;
}

// A walk that turns slowly, falling as gravity would pull.
PxVec3 Motion(int i)
{
    const float turn = float(i) * 0.01f;
    return PxVec3(0.12f * std::cos(turn), -0.1f, 0.12f * std::sin(turn));
}

void BM_CharacterControllerMove(benchmark::State& state)
{
    Kit kit;
    for (const auto& box : ControllerBoxes())
    {
        PxRigidStatic* actor = kit.physics->createRigidStatic(PxTransform(box.first));
        actor->createShape(PxBoxGeometry(box.second), *kit.material);
        kit.scene->addActor(*actor);
    }
    PxControllerManager* manager = PxCreateControllerManager(*kit.scene);
    PxCapsuleControllerDesc desc;
    desc.radius = kRadius;
    desc.height = kCylinder;
    desc.contactOffset = kSkin;
    desc.stepOffset = kStep;
    desc.position = PxExtendedVec3(-20, 1.1, -20);
    PxController* controller = manager->createController(desc);
    const PxControllerFilters filters;
    double y = 0;
    for (auto _ : state)
    {
        controller->setPosition(desc.position);
        for (int i = 0; i < kControllerMoves; ++i)
            controller->move(Motion(i), 0, 0.02f, filters);
        y = controller->getPosition().x + controller->getPosition().z;
    }
    // Where the walk ended: both sides of the pair must agree.
    state.counters["end"] = y;
    manager->release();
}
BENCHMARK(BM_CharacterControllerMove)->Unit(benchmark::kMillisecond);

// The nearest hit of one sweep, skipping the swept object itself.
struct SkipSelfSweep final : btCollisionWorld::ClosestConvexResultCallback
{
    SkipSelfSweep(const btVector3& from, const btVector3& to, const btCollisionObject* s) : ClosestConvexResultCallback(from, to), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return proxy->m_clientObject != self && ClosestConvexResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self;
};

// The same three passes (up by the step, sideways, down) and slides, as a
// plain loop over convexSweepTest.
struct PlainController
{
    btCollisionWorld& world;
    btCapsuleShape& shape;
    btCollisionObject& object;
    double x, y, z; // in double, as the kit keeps controllers

    btVector3 Position() const { return btVector3(btScalar(x), btScalar(y), btScalar(z)); }
    void Advance(const btVector3& v)
    {
        x += double(v.x());
        y += double(v.y());
        z += double(v.z());
    }

    bool Pass(btVector3 motion, int pass)
    {
        bool met = false;
        for (int slide = 0; slide < 4; ++slide)
        {
            const btScalar length = motion.length();
            if (!(length > 1e-6f))
                break;
            const btVector3 dir = motion / length;
            const btScalar reach = length + kSkin;
            const btVector3 from = Position(), to = from + dir * reach;
            SkipSelfSweep sweep(from, to, &object);
            world.convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to), sweep, 0);
            if (!sweep.hasHit())
            {
                Advance(motion);
                break;
            }
            btVector3 normal = sweep.m_hitNormalWorld;
            if (normal.dot(dir) > 0)
                normal = -normal;
            const btScalar travel = std::max(sweep.m_closestHitFraction * reach - kSkin / std::max(-normal.dot(dir), btScalar(1e-3f)), btScalar(0));
            Advance(dir * travel);
            met = true;
            const bool walkable = normal.y() >= 0.707f;
            if (pass == 0 || (pass == 2 && walkable))
                break;
            if (pass == 1 && !walkable && normal.y() > 0)
            {
                normal.setY(0);
                normal = normal.length() > 0 ? normal.normalized() : btVector3(-dir.x(), 0, -dir.z());
            }
            btVector3 rest = motion - dir * travel;
            rest -= normal * rest.dot(normal);
            if (pass == 1)
                rest.setY(std::max(rest.y(), btScalar(0)));
            motion = rest;
        }
        return met;
    }

    void Move(const PxVec3& disp)
    {
        const btScalar rise = std::max(disp.y, 0.0f), fall = std::max(-disp.y, 0.0f);
        const btVector3 side(disp.x, 0, disp.z);
        const btScalar lift = side.length() > 1e-6f ? kStep : 0;
        const double start = y;
        if (rise + lift > 0)
            Pass(btVector3(0, rise + lift, 0), 0);
        const btScalar stepTaken = std::max(btScalar(y - start) - rise, btScalar(0));
        if (lift > 0)
            Pass(side, 1);
        if (fall + stepTaken > 0)
            Pass(btVector3(0, -(fall + stepTaken), 0), 2);
        object.getWorldTransform().setOrigin(Position());
        world.updateSingleAabb(&object);
    }
};

void BM_CharacterControllerMove_Baseline(benchmark::State& state)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (const auto& box : ControllerBoxes())
    {
        shapes.emplace_back(new btBoxShape(btVector3(box.second.x, box.second.y, box.second.z)));
        objects.emplace_back(new btCollisionObject());
        objects.back()->setCollisionShape(shapes.back().get());
        objects.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(box.first.x, box.first.y, box.first.z)));
        world.addCollisionObject(objects.back().get());
    }
    btCapsuleShape capsule(kRadius, kCylinder);
    btCollisionObject body;
    body.setCollisionShape(&capsule);
    body.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    world.addCollisionObject(&body);
    PlainController controller{world, capsule, body, 0, 0, 0};
    double y = 0;
    for (auto _ : state)
    {
        controller.x = -20;
        controller.y = 1.1;
        controller.z = -20;
        for (int i = 0; i < kControllerMoves; ++i)
            controller.Move(Motion(i));
        y = controller.x + controller.z;
    }
    state.counters["end"] = y;
    world.removeCollisionObject(&body);
    for (auto& object : objects)
        world.removeCollisionObject(object.get());
}
BENCHMARK(BM_CharacterControllerMove_Baseline)->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// --- Cloth ------------------------------------------------------------------------------

// A 32 × 32 patch 5 cm apart in the x-z plane, its row z = 0 pinned, over two
// spheres; 60 frames of 1/60 s at 300 Hz (five iterations a frame).
const int kClothSide = 32;
const int kClothFrames = 60;
const float kClothSpacing = 0.05f;
const PxClothCollisionSphere kClothSpheres[2] = {{PxVec3(0.3f, -0.4f, 0.6f), 0.3f}, {PxVec3(1.2f, -0.5f, 0.9f), 0.25f}};

PxVec3 ClothPoint(int i) { return PxVec3(PxReal(i % kClothSide) * kClothSpacing, 0, PxReal(i / kClothSide) * kClothSpacing); }

std::vector<PxU16> ClothTriangles()
{
    std::vector<PxU16> triangles;
    for (int row = 0; row + 1 < kClothSide; ++row)
        for (int column = 0; column + 1 < kClothSide; ++column)
        {
            const PxU16 a = PxU16(row * kClothSide + column), b = PxU16(a + 1), c = PxU16(a + kClothSide), d = PxU16(c + 1);
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    return triangles;
}

void BM_ClothStep(benchmark::State& state)
{
    const std::vector<PxU16> triangles = ClothTriangles();
    std::vector<PxClothParticle> particles;
    for (int i = 0; i < kClothSide * kClothSide; ++i)
        particles.push_back(PxClothParticle(ClothPoint(i), i < kClothSide ? 0.0f : 1.0f));
    double lowest = 0;
    for (auto _ : state)
    {
        Kit kit;
        PxClothMeshDesc desc;
        desc.points = PxBoundedData{PxU32(particles.size()), sizeof(PxClothParticle), &particles[0].pos};
        desc.invMasses = PxBoundedData{PxU32(particles.size()), sizeof(PxClothParticle), &particles[0].invWeight};
        desc.triangles = PxBoundedData{PxU32(triangles.size() / 3), 6, triangles.data()};
        desc.flags = PxMeshFlags(PxMeshFlag::e16_BIT_INDICES);
        PxClothFabric* fabric = PxClothFabricCreate(*kit.physics, desc, PxVec3(0, -9.81f, 0));
        PxCloth* cloth = kit.physics->createCloth(PxTransform(), *fabric, particles.data(), PxClothFlags());
        fabric->release();
        cloth->setCollisionSpheres(kClothSpheres, 2);
        cloth->setTetherConfig(PxClothTetherConfig{0, 1});
        cloth->setFrictionCoefficient(0.5f);
        kit.scene->addActor(*cloth);
        state.SetIterationTime(Seconds([&] {
            for (int frame = 0; frame < kClothFrames; ++frame)
            {
                kit.scene->simulate(1.0f / 60);
                kit.scene->fetchResults(true);
            }
        }));
        PxClothParticleData* data = cloth->lockParticleData();
        lowest = data->particles[particles.size() - 1].pos.y;
        data->unlock();
    }
    state.counters["last_particle_y"] = lowest;
}
BENCHMARK(BM_ClothStep)->UseManualTime()->Unit(benchmark::kMillisecond);

// Bullet's soft body on the same patch: the same links (triangle edges and
// the bends across shared edges, at their rest lengths), the same sub-steps,
// and the spheres projected after each in plain C++.
void BM_ClothStep_Baseline(benchmark::State& state)
{
    const std::vector<PxU16> triangles = ClothTriangles();
    const int n = kClothSide * kClothSide;
    std::vector<btVector3> points;
    std::vector<btScalar> masses;
    for (int i = 0; i < n; ++i)
    {
        const PxVec3 p = ClothPoint(i);
        points.push_back(btVector3(p.x, p.y, p.z));
        masses.push_back(i < kClothSide ? 0.0f : 1.0f);
    }
    double lowest = 0;
    for (auto _ : state)
    {
        btSoftBodyWorldInfo info;
        info.m_gravity = btVector3(0, -9.81f, 0);
        btSoftBody body(&info, n, points.data(), masses.data());
        body.m_cfg.collisions = 0;
        std::map<std::pair<int, int>, std::vector<int>> opposite;
        for (size_t t = 0; t < triangles.size(); t += 3)
            for (int k = 0; k < 3; ++k)
            {
                const int a = triangles[t + k], b = triangles[t + (k + 1) % 3];
                opposite[std::make_pair(std::min(a, b), std::max(a, b))].push_back(triangles[t + (k + 2) % 3]);
            }
        for (const auto& edge : opposite)
        {
            body.appendLink(edge.first.first, edge.first.second);
            if (edge.second.size() == 2)
                body.appendLink(edge.second[0], edge.second[1]);
        }
        body.updateConstants();
        const int iterations = 5;
        const btScalar h = 1.0f / 60 / iterations, friction = 0.5f;
        btSoftBody::Node* nodes = &body.m_nodes[0];
        state.SetIterationTime(Seconds([&] {
            for (int frame = 0; frame < kClothFrames; ++frame)
                for (int iteration = 0; iteration < iterations; ++iteration)
                {
                    body.predictMotion(h);
                    btSoftBody::PSolve_Links(&body, 1, 0);
                    for (int i = 0; i < n; ++i)
                    {
                        btSoftBody::Node& node = nodes[i];
                        if (node.m_im <= 0)
                            continue;
                        for (const PxClothCollisionSphere& sphere : kClothSpheres)
                        {
                            const btVector3 d = node.m_x - btVector3(sphere.pos.x, sphere.pos.y, sphere.pos.z);
                            const btScalar d2 = d.length2();
                            if (d2 >= sphere.radius * sphere.radius || d2 < 1e-12f)
                                continue;
                            const btScalar length = btSqrt(d2);
                            const btVector3 normal = d / length;
                            node.m_x += normal * (sphere.radius - length);
                            const btVector3 moved = node.m_x - node.m_q;
                            node.m_x -= (moved - normal * moved.dot(normal)) * friction;
                        }
                    }
                    for (int i = 0; i < n; ++i)
                        nodes[i].m_v = (nodes[i].m_x - nodes[i].m_q) / h;
                }
        }));
        lowest = nodes[n - 1].m_x.y();
    }
    state.counters["last_particle_y"] = lowest;
}
BENCHMARK(BM_ClothStep_Baseline)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
