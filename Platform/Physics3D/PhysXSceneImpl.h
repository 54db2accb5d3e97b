#pragma once
// The scene's inner state, shared by the stepping and the query files.

#include "Platform/Physics3D/PhysXSceneAccess.h"

#include <atomic>

namespace physx
{
// One pair of shapes touching (or overlapping, for triggers) after a step.
struct TouchPair
{
    uint64_t key; // the serials of shapes[0] and shapes[1]
    PxShape* shapes[2];
    PxRigidActor* actors[2];
    PxPairFlags flags;  // asked of the filter shader when the pair was found
    PxU16 removedFlags; // PxContactPairFlag removed bits, and header bits << 8
    bool trigger;       // shapes[0] is the trigger shape
    const btPersistentManifold* manifold;
    bool manifoldSwapped; // shapes[0] is on the manifold's second body
};

inline bool KeyLess(const TouchPair& a, const TouchPair& b) { return a.key < b.key; }

inline uint64_t PairKey(const PxShape& a, const PxShape& b)
{
    return (uint64_t(ShapeAccess::Serial(a)) << 32) | ShapeAccess::Serial(b);
}
struct ContactEvent
{
    PxContactPairHeader header;
    PxContactPair pair;
    PxU32 firstPoint;
};

// Decides what a shape is for one query.
struct QueryFilter
{
    const PxQueryFilterData& data;
    PxQueryFilterCallback* callback;
    PxHitFlags hitFlags;

    bool WantsActor(const PxRigidActor& actor) const
    {
        const PxQueryFlags f = data.flags;
        return actor.getType() == PxActorType::eRIGID_STATIC ? f.isSet(PxQueryFlag::eSTATIC) : f.isSet(PxQueryFlag::eDYNAMIC);
    }

    PxQueryHitType::Enum Classify(const PxShape& shape, const PxRigidActor& actor) const
    {
        if (!shape.getFlags().isSet(PxShapeFlag::eSCENE_QUERY_SHAPE) || !WantsActor(actor))
            return PxQueryHitType::eNONE;
        const PxFilterData& q = data.data;
        if ((q.word0 | q.word1 | q.word2 | q.word3) && !data.flags.isSet(PxQueryFlag::eBATCH_QUERY_LEGACY_BEHAVIOUR))
        {
            const PxFilterData s = shape.getQueryFilterData();
            if (((q.word0 & s.word0) | (q.word1 & s.word1) | (q.word2 & s.word2) | (q.word3 & s.word3)) == 0)
                return PxQueryHitType::eNONE;
        }
        PxQueryHitType::Enum type = PxQueryHitType::eBLOCK;
        if (callback && data.flags.isSet(PxQueryFlag::ePREFILTER))
        {
            PxHitFlags flags = hitFlags;
            type = callback->preFilter(q, &shape, &actor, flags);
        }
        if (type == PxQueryHitType::eBLOCK && data.flags.isSet(PxQueryFlag::eNO_BLOCK))
            type = PxQueryHitType::eTOUCH;
        return type;
    }

    PxQueryHitType::Enum PostFilter(PxQueryHitType::Enum type, const PxQueryHit& hit) const
    {
        if (callback && data.flags.isSet(PxQueryFlag::ePOSTFILTER))
            type = callback->postFilter(data.data, hit);
        if (type == PxQueryHitType::eBLOCK && data.flags.isSet(PxQueryFlag::eNO_BLOCK))
            type = PxQueryHitType::eTOUCH;
        return type;
    }
};

// The shape of a query result on a Bullet object: a trigger object's
// shape, or the body's child shape.
PxShape* ResultShape(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info);
// A hit on shape of object o; Bullet gives the normal in world space or in
// the object's frame.
void FillLocationHit(PxLocationHit& hit, const btCollisionObject& o, PxShape* shape, PxReal distance, const PxVec3& position,
                     const btVector3& normal, bool normalInWorldSpace);

class StepTask final : public PxBaseTask
{
public:
    explicit StepTask(PxScene::Impl& impl) : m_Impl(impl) {}
    void run() override;
    void release() override;
    const char* getName() const override { return "physx step"; }
    void addReference() override {}
    void removeReference() override {}
    PxI32 getReference() const override { return 0; }

private:
    PxScene::Impl& m_Impl;
};

struct FilterCallback final : btOverlapFilterCallback
{
    PxSimulationFilterShader shader = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet's world, with restitution as the kit gives it: a contact that the
// step reaches bounces at e times the approach speed, even when it was found
// while the shapes were still apart (Bullet would take the gap out of the
// bounce).
class KitWorld final : public btDiscreteDynamicsWorld
{
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void solveConstraints(btContactSolverInfo& info) override;
};

struct PxScene::Impl
{
    explicit Impl(PxScene& s)
        : scene(s), dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration), task(*this)
    {
    }

    PxScene& scene;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    KitWorld world;
    FilterCallback filter;
    StepTask task;
    PxCpuDispatcher* cpuDispatcher = nullptr;
    // The world's end of joints with one actor (Bullet's shared fixed body
    // would keep blocks of ours past the foundation).
    btRigidBody fixedBody{btRigidBody::btRigidBodyConstructionInfo(0, nullptr, nullptr)};

    KitVector<PxRigidActor*> actors; // each actor's m_SceneIndex is its place here
    KitVector<PxCloth*> cloths;      // in the order they were added, the order they step
    KitVector<PxFixedJoint*> joints;

    // The last step's touching pairs (sorted by key), this step's, and the
    // pairs that lost a shape since the last step.
    KitVector<TouchPair> touching, current, removed;
    KitVector<PxTriggerPair> triggerEvents;
    KitVector<ContactEvent> contactEvents;
    KitVector<PxContactPairPoint> points;
    KitVector<PxConstraintInfo> breaks;

    PlatformSemaphore stepDone;
    std::atomic<bool> stepFinished{false};
    bool inFlight = false;
    PxBaseTask* completion = nullptr;
    PxReal dt = 0;

    void Step();
    // Hands the completion task on and reports the step done (the step task's release).
    void FinishStep();
    void PreStep();
    void CollectPairs();
    void AddEvent(const TouchPair& pair, PxPairFlags events, bool withPoints);
    void DeliverEvents();
};

} // namespace physx
