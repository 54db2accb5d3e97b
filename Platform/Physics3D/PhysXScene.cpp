// The scene: Bullet's discrete dynamics world stepped as one task, the
// filter shader asked per new broad-phase pair, materials combined per
// contact, and each step's touching pairs diffed against the last step's
// into the kit's reports.
#include "Platform/Physics3D/PhysXSceneImpl.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace physx
{
namespace
{
// Broad-phase groups: statics never pair with statics, kinematics with
// neither.
const int kStaticGroup = btBroadphaseProxy::StaticFilter;
const int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
const int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
const int kAllGroups = btBroadphaseProxy::AllFilter;

// Contacts report at most this many points per shape pair.
const int kMaxPointsPerPair = 64;

PxReal Combine(PxCombineMode::Enum a, PxCombineMode::Enum b, PxReal x, PxReal y)
{
    switch (std::max(a, b))
    {
        case PxCombineMode::eMIN: return std::min(x, y);
        case PxCombineMode::eMULTIPLY: return x * y;
        case PxCombineMode::eMAX: return std::max(x, y);
        case PxCombineMode::eAVERAGE:
        default: return (x + y) * 0.5f;
    }
}

// Bullet calls this for every new contact point of objects that ask for it
// (all of the kit's bodies): friction and restitution from both shapes'
// materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                      const btCollisionObjectWrapper* w1, int part1, int index1)
{
    const btCollisionObject* o0 = w0->getCollisionObject();
    const btCollisionObject* o1 = w1->getCollisionObject();
    if (o0->getUserIndex() == 0 || o1->getUserIndex() == 0)
        return false;
    const PxShape* s0 = ShapeOf(o0, index0, part0);
    const PxShape* s1 = ShapeOf(o1, index1, part1);
    const PxMaterial* m0 = s0 ? ShapeAccess::Material(*s0) : nullptr;
    const PxMaterial* m1 = s1 ? ShapeAccess::Material(*s1) : nullptr;
    if (!m0 || !m1)
        return false;
    if (m0->getFlags().isSet(PxMaterialFlag::eDISABLE_FRICTION) || m1->getFlags().isSet(PxMaterialFlag::eDISABLE_FRICTION))
        cp.m_combinedFriction = 0;
    else
        cp.m_combinedFriction = Combine(m0->getFrictionCombineMode(), m1->getFrictionCombineMode(),
                                        m0->getDynamicFriction(), m1->getDynamicFriction());
    cp.m_combinedRestitution = Combine(m0->getRestitutionCombineMode(), m1->getRestitutionCombineMode(),
                                       m0->getRestitution(), m1->getRestitution());
    return false;
}

// Bullet asks this for each pair of a compound's child and another shape:
// the filter shader decides for the shapes of one actor pair one by one.
bool ChildPairKept(const btCollisionShape* a, const btCollisionShape* b)
{
    const PxShape* s0 = static_cast<const PxShape*>(a->getUserPointer());
    const PxShape* s1 = static_cast<const PxShape*>(b->getUserPointer());
    const PxRigidActor* actor = s0 ? s0->getActor() : nullptr;
    if (!s1 || !actor || !actor->getScene())
        return true;
    PxPairFlags flags;
    const PxFilterFlags result = SceneFilterShader(*actor->getScene())(FilterAttributes(*s0), s0->getSimulationFilterData(),
                                                                       FilterAttributes(*s1), s1->getSimulationFilterData(), flags,
                                                                       nullptr, 0);
    return !(PxU16(result) & (PxFilterFlag::eKILL | PxFilterFlag::eSUPPRESS));
}

// The shapes a Bullet object stands for in filtering.
PxU32 FilterShapes(const btCollisionObject* o, PxShape* const*& shapes, PxShape*& single)
{
    if (o->getUserIndex() == kTriggerObject)
    {
        single = static_cast<PxShape*>(o->getUserPointer());
        shapes = &single;
        return 1;
    }
    const PxRigidActor* actor = static_cast<const PxRigidActor*>(o->getUserPointer());
    shapes = ShapeAccess::SimulationShapes(*actor);
    return ShapeAccess::SimulationShapeCount(*actor);
}

} // namespace

PxFilterFlags PxDefaultSimulationFilterShader(PxFilterObjectAttributes, PxFilterData, PxFilterObjectAttributes,
                                              PxFilterData, PxPairFlags& pairFlags, const void*, PxU32)
{
    pairFlags = PxPairFlags(static_cast<PxU16>(PxPairFlag::eSOLVE_CONTACT | PxPairFlag::eDETECT_DISCRETE_CONTACT |
                                               PxPairFlag::eNOTIFY_TOUCH_FOUND | PxPairFlag::eNOTIFY_TOUCH_LOST));
    return PxFilterFlags(PxFilterFlag::eDEFAULT);
}

bool FilterCallback::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const
{
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const btCollisionObject* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const btCollisionObject* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (o0->getUserIndex() == 0 || o1->getUserIndex() == 0)
        return true; // not ours: a query object
    if (o0->getUserIndex() == kTriggerObject && o1->getUserIndex() == kTriggerObject)
        return false; // trigger pairs are not reported
    if (ActorOf(o0) == ActorOf(o1))
        return false;
    PxShape* const* shapes0;
    PxShape* const* shapes1;
    PxShape* single0;
    PxShape* single1;
    const PxU32 n0 = FilterShapes(o0, shapes0, single0);
    const PxU32 n1 = FilterShapes(o1, shapes1, single1);
    // A pair of actors collides when any pair of their shapes is kept.
    for (PxU32 i = 0; i < n0; ++i)
        for (PxU32 j = 0; j < n1; ++j)
        {
            PxPairFlags flags;
            const PxFilterFlags result =
                shader(FilterAttributes(*shapes0[i]), shapes0[i]->getSimulationFilterData(), FilterAttributes(*shapes1[j]),
                       shapes1[j]->getSimulationFilterData(), flags, nullptr, 0);
            if (!(PxU16(result) & (PxFilterFlag::eKILL | PxFilterFlag::eSUPPRESS)))
                return true;
        }
    return false;
}

void StepTask::run() { m_Impl.Step(); }
// The dispatcher calls this after run() and touches the task no more, so the
// step reports done here, not at the end of run().
void StepTask::release() { m_Impl.FinishStep(); }

void KitWorld::solveConstraints(btContactSolverInfo& info)
{
    const btScalar dt = info.m_timeStep;
    btDispatcher* dispatcher = getDispatcher();
    const int count = dispatcher->getNumManifolds();
    for (int m = 0; m < count; ++m)
    {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const int n = manifold->getNumContacts();
        if (n == 0)
            continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        if (o0->getUserIndex() != kBodyObject || o1->getUserIndex() != kBodyObject)
            continue;
        const btManifoldPoint& first = manifold->getContactPoint(0);
        const PxShape* s0 = ShapeOf(o0, first.m_index0, first.m_partId0);
        const PxShape* s1 = ShapeOf(o1, first.m_index1, first.m_partId1);
        const PxMaterial* m0 = s0 ? ShapeAccess::Material(*s0) : nullptr;
        const PxMaterial* m1 = s1 ? ShapeAccess::Material(*s1) : nullptr;
        if (!m0 || !m1 || (m0->getRestitution() == 0 && m1->getRestitution() == 0))
            continue;
        const btScalar e = Combine(m0->getRestitutionCombineMode(), m1->getRestitutionCombineMode(), m0->getRestitution(), m1->getRestitution());
        const btRigidBody* b0 = btRigidBody::upcast(o0);
        const btRigidBody* b1 = btRigidBody::upcast(o1);
        for (int i = 0; i < n; ++i)
        {
            btManifoldPoint& cp = manifold->getContactPoint(i);
            const btVector3 v0 = b0->getVelocityInLocalPoint(cp.getPositionWorldOnA() - o0->getWorldTransform().getOrigin());
            const btVector3 v1 = b1->getVelocityInLocalPoint(cp.getPositionWorldOnB() - o1->getWorldTransform().getOrigin());
            const btScalar approach = -cp.m_normalWorldOnB.dot(v0 - v1);
            const btScalar gap = std::max(cp.getDistance(), btScalar(0));
            if (approach <= 0 || gap >= approach * dt)
                cp.m_combinedRestitution = 0; // not reached within this step
            else
                cp.m_combinedRestitution = e + gap / (approach * dt);
        }
    }
    btDiscreteDynamicsWorld::solveConstraints(info);
}

// --- Creation ---------------------------------------------------------------------

PxScene* PxPhysics::createScene(const PxSceneDesc& desc)
{
    if (!desc.isValid() || !IsFinite(desc.gravity))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxPhysics::createScene: the scene description is not valid");
        return nullptr;
    }
    PxScene* scene = new PxScene();
    scene->m_Physics = this;
    scene->m_Impl = new (KitAllocate(sizeof(PxScene::Impl), "PxScene")) PxScene::Impl(*scene);
    PxScene::Impl& impl = *scene->m_Impl;
    impl.stepDone.Create();
    impl.filter.shader = desc.filterShader;
    impl.cpuDispatcher = desc.cpuDispatcher;
    scene->m_TaskManager.m_Dispatcher = desc.cpuDispatcher;
    impl.broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&impl.filter);
    impl.world.setForceUpdateAllAabbs(false);
    impl.world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    // Penetration is pushed out apart from the velocities, so that it adds
    // no energy: bounces keep their restitution.
    impl.world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
    impl.world.getDispatchInfo().m_useContinuous = desc.flags.isSet(PxSceneFlag::eENABLE_CCD);
    impl.world.getDispatchInfo().m_enableSatConvex = true;
    gContactAddedCallback = CombineMaterials;
    gCompoundChildShapePairCallback = ChildPairKept;
    gCompoundCompoundChildShapePairCallback = ChildPairKept;
    scene->m_Flags = desc.flags;
    scene->m_EventCallback = desc.simulationEventCallback;
    scene->setGravity(desc.gravity);
    scene->setBounceThresholdVelocity(desc.bounceThresholdVelocity);
    m_Impl->scenes.push_back(scene);
    return scene;
}

PxScene::~PxScene()
{
    fetchResults(true);
    while (!m_Impl->joints.empty())
        m_Impl->joints.back()->release();
    while (!m_Impl->actors.empty())
        m_Impl->actors.back()->release();
    while (!m_Impl->cloths.empty())
        m_Impl->cloths.back()->release();
    m_Impl->stepDone.Destroy();
    m_Impl->~Impl();
    KitFree(m_Impl);
}

void PxScene::release()
{
    KitVector<PxScene*>& list = m_Physics->m_Impl->scenes;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    delete this;
}

void PxScene::setGravity(const PxVec3& gravity)
{
    if (!IsFinite(gravity))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxScene::setGravity: gravity is not valid");
        return;
    }
    m_Gravity = gravity;
    m_Impl->world.setGravity(ToBullet(gravity));
    // Bodies take the world's gravity when added; those already in follow.
    for (PxRigidActor* actor : m_Impl->actors)
        if (actor->getType() == PxActorType::eRIGID_DYNAMIC)
            static_cast<btRigidBody*>(ShapeAccess::Object(*actor))->setGravity(ActorGravity(*actor, gravity));
}

// --- Actors -------------------------------------------------------------------------

void PxScene::addActor(PxActor& actor)
{
    if (actor.m_Scene)
    {
        KIT_ERROR(PxErrorCode::eINVALID_OPERATION, "PxScene::addActor: the actor is in a scene already");
        return;
    }
    if (actor.getType() == PxActorType::eCLOTH)
    {
        KitVector<PxActor*>& loose = m_Physics->m_Impl->actors;
        loose.erase(std::remove(loose.begin(), loose.end(), &actor), loose.end());
        actor.m_Scene = this;
        m_Impl->cloths.push_back(static_cast<PxCloth*>(&actor));
        return;
    }
    PxRigidActor& rigid = static_cast<PxRigidActor&>(actor);
    KitVector<PxActor*>& loose = m_Physics->m_Impl->actors;
    loose.erase(std::remove(loose.begin(), loose.end(), &actor), loose.end());
    actor.m_Scene = this;
    actor.m_SceneIndex = PxU32(m_Impl->actors.size());
    m_Impl->actors.push_back(&rigid);
    SceneAddActorObjects(*this, rigid);
    for (PxFixedJoint* joint : m_Impl->joints)
        joint->AddToScene();
}

void PxScene::removeActor(PxActor& actor, bool)
{
    if (actor.m_Scene != this)
        return;
    if (actor.getType() == PxActorType::eCLOTH)
    {
        KitVector<PxCloth*>& cloths = m_Impl->cloths;
        cloths.erase(std::remove(cloths.begin(), cloths.end(), &actor), cloths.end());
        actor.m_Scene = nullptr;
        m_Physics->m_Impl->actors.push_back(&actor);
        return;
    }
    PxRigidActor& rigid = static_cast<PxRigidActor&>(actor);
    for (PxFixedJoint* joint : m_Impl->joints)
        if (joint->m_Actors[0] == &rigid || joint->m_Actors[1] == &rigid)
            joint->RemoveFromScene();
    PxShape* shapes[16];
    for (PxU32 start = 0; start < rigid.getNbShapes(); start += 16)
    {
        const PxU32 n = rigid.getShapes(shapes, 16, start);
        for (PxU32 i = 0; i < n; ++i)
            SceneShapeRemoved(*this, *shapes[i], true);
    }
    SceneRemoveActorObjects(*this, rigid);
    KitVector<PxRigidActor*>& list = m_Impl->actors;
    const PxU32 index = actor.m_SceneIndex;
    list[index] = list.back();
    list[index]->m_SceneIndex = index;
    list.pop_back();
    actor.m_Scene = nullptr;
    m_Physics->m_Impl->actors.push_back(&actor);
}

PxU32 PxScene::getNbActors(PxActorTypeSelectionFlags types) const
{
    PxU32 n = 0;
    for (PxRigidActor* a : m_Impl->actors)
        if ((a->getType() == PxActorType::eRIGID_STATIC && types.isSet(PxActorTypeSelectionFlag::eRIGID_STATIC)) ||
            (a->getType() == PxActorType::eRIGID_DYNAMIC && types.isSet(PxActorTypeSelectionFlag::eRIGID_DYNAMIC)))
            ++n;
    if (types.isSet(PxActorTypeSelectionFlag::eCLOTH))
        n += PxU32(m_Impl->cloths.size());
    return n;
}

PxU32 PxScene::getActors(PxActorTypeSelectionFlags types, PxActor** buffer, PxU32 size, PxU32 start) const
{
    PxU32 seen = 0, n = 0;
    for (PxRigidActor* a : m_Impl->actors)
    {
        const bool wanted = (a->getType() == PxActorType::eRIGID_STATIC && types.isSet(PxActorTypeSelectionFlag::eRIGID_STATIC)) ||
                            (a->getType() == PxActorType::eRIGID_DYNAMIC && types.isSet(PxActorTypeSelectionFlag::eRIGID_DYNAMIC));
        if (!wanted)
            continue;
        if (seen++ >= start && n < size)
            buffer[n++] = a;
    }
    // Cloths after the rigid actors, in the order they were added.
    if (types.isSet(PxActorTypeSelectionFlag::eCLOTH))
        for (PxCloth* c : m_Impl->cloths)
            if (seen++ >= start && n < size)
                buffer[n++] = c;
    return n;
}

void SceneAddActorObjects(PxScene& scene, PxRigidActor& actor)
{
    btDiscreteDynamicsWorld& world = scene.m_Impl->world;
    btRigidBody* body = static_cast<btRigidBody*>(ShapeAccess::Object(actor));
    if (body->getBroadphaseHandle())
        return;
    const bool dynamic = actor.getType() == PxActorType::eRIGID_DYNAMIC;
    const bool kinematic = dynamic && static_cast<PxRigidBody&>(actor).getRigidBodyFlags().isSet(PxRigidBodyFlag::eKINEMATIC);
    const int group = !dynamic ? kStaticGroup : kinematic ? kKinematicGroup : kDynamicGroup;
    const int mask = !dynamic ? (kAllGroups ^ kStaticGroup) : kinematic ? (kAllGroups ^ kStaticGroup ^ kKinematicGroup) : kAllGroups;
    const bool hasShapes = ShapeAccess::SimulationShapeCount(actor) > 0;
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (!dynamic)
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    world.addRigidBody(body, hasShapes ? group : 0, hasShapes ? mask : 0);
    if (dynamic)
        body->setGravity(ActorGravity(actor, scene.getGravity()));
    if (kinematic)
        body->setActivationState(DISABLE_DEACTIVATION);

    const PxTransform pose = actor.getGlobalPose();
    PxShape* shapes[16];
    for (PxU32 start = 0; start < actor.getNbShapes(); start += 16)
    {
        const PxU32 n = actor.getShapes(shapes, 16, start);
        for (PxU32 i = 0; i < n; ++i)
        {
            PxShape& shape = *shapes[i];
            if (!shape.getFlags().isSet(PxShapeFlag::eTRIGGER_SHAPE) || ShapeAccess::TriggerObject(shape))
                continue;
            btCollisionObject* trigger = new btCollisionObject();
            trigger->setCollisionShape(ShapeAccess::BulletShape(shape));
            trigger->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | (dynamic ? 0 : btCollisionObject::CF_STATIC_OBJECT));
            trigger->setUserPointer(&shape);
            trigger->setUserIndex(kTriggerObject);
            trigger->setWorldTransform(ToBullet(pose * ShapeAccess::BulletPose(shape)));
            ShapeAccess::SetTriggerObject(shape, trigger);
            world.addCollisionObject(trigger, dynamic ? kDynamicGroup : kStaticGroup, dynamic ? kAllGroups : (kAllGroups ^ kStaticGroup));
        }
    }
}

void SceneRemoveActorObjects(PxScene& scene, PxRigidActor& actor)
{
    btDiscreteDynamicsWorld& world = scene.m_Impl->world;
    btRigidBody* body = static_cast<btRigidBody*>(ShapeAccess::Object(actor));
    if (body->getBroadphaseHandle())
        world.removeRigidBody(body);
    PxShape* shapes[16];
    for (PxU32 start = 0; start < actor.getNbShapes(); start += 16)
    {
        const PxU32 n = actor.getShapes(shapes, 16, start);
        for (PxU32 i = 0; i < n; ++i)
            if (btCollisionObject* trigger = ShapeAccess::TriggerObject(*shapes[i]))
            {
                world.removeCollisionObject(trigger);
                delete trigger;
                ShapeAccess::SetTriggerObject(*shapes[i], nullptr);
            }
    }
}

void SceneShapeRemoved(PxScene& scene, PxShape& shape, bool actorRemoved)
{
    PxScene::Impl& impl = *scene.m_Impl;
    KitVector<TouchPair>& touching = impl.touching;
    auto it = std::remove_if(touching.begin(), touching.end(), [&](TouchPair& p) {
        const int side = p.shapes[0] == &shape ? 0 : p.shapes[1] == &shape ? 1 : -1;
        if (side < 0)
            return false;
        p.removedFlags |= side == 0 ? PxContactPairFlag::eREMOVED_SHAPE_0 : PxContactPairFlag::eREMOVED_SHAPE_1;
        if (actorRemoved)
            p.removedFlags |= PxU16((side == 0 ? PxContactPairHeaderFlag::eREMOVED_ACTOR_0 : PxContactPairHeaderFlag::eREMOVED_ACTOR_1) << 8);
        p.manifold = nullptr;
        impl.removed.push_back(p);
        return true;
    });
    touching.erase(it, touching.end());
    // Pairs removed before with the other shape pick up this side's flags.
    for (TouchPair& p : impl.removed)
    {
        const int side = p.shapes[0] == &shape ? 0 : p.shapes[1] == &shape ? 1 : -1;
        if (side < 0)
            continue;
        p.removedFlags |= side == 0 ? PxContactPairFlag::eREMOVED_SHAPE_0 : PxContactPairFlag::eREMOVED_SHAPE_1;
        if (actorRemoved)
            p.removedFlags |= PxU16((side == 0 ? PxContactPairHeaderFlag::eREMOVED_ACTOR_0 : PxContactPairHeaderFlag::eREMOVED_ACTOR_1) << 8);
    }
}

PxSimulationFilterShader SceneFilterShader(const PxScene& scene) { return scene.m_Impl->filter.shader; }

void SceneActorReleased(PxScene& scene, PxActor& actor)
{
    for (PxFixedJoint* joint : scene.m_Impl->joints)
        for (PxRigidActor*& held : joint->m_Actors)
            if (held == &actor)
            {
                joint->RemoveFromScene();
                held = nullptr;
                joint->m_Broken = true;
                joint->m_BreakReported = true;
            }
}

void SceneActorMassFrameChanged(PxScene& scene, PxRigidActor& actor)
{
    for (PxFixedJoint* joint : scene.m_Impl->joints)
        if (joint->m_Bullet && (joint->m_Actors[0] == &actor || joint->m_Actors[1] == &actor))
        {
            joint->RemoveFromScene();
            joint->AddToScene();
        }
}

btCollisionWorld& SceneWorld(PxScene& scene) { return scene.m_Impl->world; }

void SceneStaticMoved(PxScene& scene, PxRigidActor& actor)
{
    btCollisionObject* body = ShapeAccess::Object(actor);
    if (body->getBroadphaseHandle())
        scene.m_Impl->world.updateSingleAabb(body);
    PxShape* shapes[16];
    for (PxU32 start = 0; start < actor.getNbShapes(); start += 16)
    {
        const PxU32 n = actor.getShapes(shapes, 16, start);
        for (PxU32 i = 0; i < n; ++i)
            if (btCollisionObject* trigger = ShapeAccess::TriggerObject(*shapes[i]))
                scene.m_Impl->world.updateSingleAabb(trigger);
    }
}

// --- Stepping -----------------------------------------------------------------------

void PxScene::simulate(PxReal dt, PxBaseTask* completionTask, void*, PxU32, bool)
{
    if (m_Impl->inFlight)
    {
        KIT_ERROR(PxErrorCode::eINVALID_OPERATION, "PxScene::simulate: the last step's results were not fetched");
        return;
    }
    if (!(dt > 0) || !std::isfinite(dt))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxScene::simulate: the time step must be positive");
        return;
    }
    m_Impl->dt = dt;
    m_Impl->inFlight = true;
    m_Impl->stepFinished.store(false, std::memory_order_relaxed);
    m_Impl->completion = completionTask;
    if (completionTask)
        completionTask->addReference();
    if (m_Impl->cpuDispatcher)
        m_Impl->cpuDispatcher->submitTask(m_Impl->task);
    else
    {
        m_Impl->task.run();
        m_Impl->task.release();
    }
}

bool PxScene::fetchResults(bool block, PxU32* errorState)
{
    if (errorState)
        *errorState = 0;
    if (!m_Impl->inFlight)
        return true;
    if (!block && !m_Impl->stepFinished.load(std::memory_order_acquire))
        return false;
    m_Impl->stepDone.WaitForSignal();
    m_Impl->inFlight = false;
    m_Impl->DeliverEvents();
    return true;
}

void PxScene::Impl::Step()
{
    PreStep();
    world.stepSimulation(dt, 0, dt);
    CollectPairs();
    for (PxCloth* cloth : cloths)
        StepCloth(*cloth, dt);
}

void PxScene::Impl::FinishStep()
{
    // The completion task is handed on before the step reports done, so a
    // caller that waited in fetchResults finds it queued or run. Reporting
    // done is the last touch of the scene: its owner may release it then.
    PxBaseTask* done = completion;
    completion = nullptr;
    if (done)
        done->removeReference();
    stepFinished.store(true, std::memory_order_release);
    stepDone.Signal();
}

void PxScene::Impl::PreStep()
{
    int iterations = 1;
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_restitutionVelocityThreshold = scene.getBounceThresholdVelocity();
    for (PxRigidActor* actor : actors)
    {
        if (actor->getType() != PxActorType::eRIGID_DYNAMIC)
            continue;
        PxRigidDynamic& dyn = *static_cast<PxRigidDynamic*>(actor);
        btRigidBody* body = static_cast<btRigidBody*>(ShapeAccess::Object(dyn));
        if (dyn.getRigidBodyFlags().isSet(PxRigidBodyFlag::eKINEMATIC))
        {
            // Bullet derives a kinematic body's velocity from the pose it
            // has at the step's start and the one it had before.
            PxTransform target;
            if (dyn.getKinematicTarget(target))
            {
                body->setWorldTransform(ToBullet(target * ShapeAccess::CenterOfMass(dyn)));
                dyn.m_HasKinematicTarget = false;
            }
        }
        else if (body->isActive())
        {
            PxU32 position, velocity;
            dyn.getSolverIterationCounts(position, velocity);
            iterations = std::max(iterations, int(position));
            // Damping as the kit defines it: v' = v / (1 + dt * d).
            if (dyn.getLinearDamping() > 0)
                body->setLinearVelocity(body->getLinearVelocity() / (1 + dt * dyn.getLinearDamping()));
            btVector3 w = body->getAngularVelocity();
            if (dyn.getAngularDamping() > 0)
                w /= (1 + dt * dyn.getAngularDamping());
            const btScalar maxW = dyn.getMaxAngularVelocity();
            if (w.length2() > maxW * maxW)
                w *= maxW / w.length();
            body->setAngularVelocity(w);
        }
        // Trigger shapes follow their actor.
        const PxU32 shapeCount = dyn.getNbShapes();
        if (shapeCount > ShapeAccess::SimulationShapeCount(dyn))
        {
            const PxTransform pose = dyn.getGlobalPose();
            PxShape* shapes[16];
            for (PxU32 start = 0; start < shapeCount; start += 16)
            {
                const PxU32 n = dyn.getShapes(shapes, 16, start);
                for (PxU32 i = 0; i < n; ++i)
                    if (btCollisionObject* trigger = ShapeAccess::TriggerObject(*shapes[i]))
                    {
                        trigger->setWorldTransform(ToBullet(pose * ShapeAccess::BulletPose(*shapes[i])));
                        world.updateSingleAabb(trigger);
                    }
            }
        }
    }
    info.m_numIterations = iterations;
    for (PxFixedJoint* joint : joints)
        if (joint->m_Bullet && !joint->m_Broken)
            joint->m_Bullet->setBreakingImpulseThreshold(std::min(joint->m_BreakForce * dt, 3.4e38f));
}

void PxScene::Impl::CollectPairs()
{
    current.clear();
    const int manifoldCount = dispatcher.getNumManifolds();
    for (int m = 0; m < manifoldCount; ++m)
    {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int n = manifold->getNumContacts();
        if (n == 0)
            continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        if (o0->getUserIndex() == 0 || o1->getUserIndex() == 0)
            continue;
        const btManifoldPoint& first = manifold->getContactPoint(0);
        PxShape* s0 = ShapeOf(o0, first.m_index0, first.m_partId0);
        PxShape* s1 = ShapeOf(o1, first.m_index1, first.m_partId1);
        if (!s0 || !s1)
            continue;
        const bool trigger = o0->getUserIndex() == kTriggerObject || o1->getUserIndex() == kTriggerObject;
        // Touching: triggers overlap, other shapes come within both contact offsets.
        const btScalar reach = trigger ? 0 : s0->getContactOffset() + s1->getContactOffset();
        bool touches = false;
        for (int i = 0; i < n && !touches; ++i)
            touches = manifold->getContactPoint(i).getDistance() <= reach;
        if (!touches)
            continue;
        TouchPair pair;
        const bool swap = trigger ? o0->getUserIndex() != kTriggerObject : ShapeAccess::Serial(*s0) > ShapeAccess::Serial(*s1);
        pair.shapes[0] = swap ? s1 : s0;
        pair.shapes[1] = swap ? s0 : s1;
        pair.actors[0] = pair.shapes[0]->getActor();
        pair.actors[1] = pair.shapes[1]->getActor();
        pair.key = PairKey(*pair.shapes[0], *pair.shapes[1]);
        pair.trigger = trigger;
        pair.removedFlags = 0;
        pair.manifold = manifold;
        pair.manifoldSwapped = swap;
        current.push_back(pair);
    }
    std::sort(current.begin(), current.end(), KeyLess);
    current.erase(std::unique(current.begin(), current.end(), [](const TouchPair& a, const TouchPair& b) { return a.key == b.key; }),
                  current.end());

    triggerEvents.clear();
    contactEvents.clear();
    points.clear();
    breaks.clear();

    // Pairs that lost a shape since the last step first, then the diff.
    std::sort(removed.begin(), removed.end(), KeyLess);
    for (const TouchPair& pair : removed)
        if (pair.flags.isSet(PxPairFlag::eNOTIFY_TOUCH_LOST))
            AddEvent(pair, PxPairFlag::eNOTIFY_TOUCH_LOST, false);
    removed.clear();

    size_t last = 0;
    for (TouchPair& pair : current)
    {
        while (last < touching.size() && touching[last].key < pair.key)
        {
            if (touching[last].flags.isSet(PxPairFlag::eNOTIFY_TOUCH_LOST))
                AddEvent(touching[last], PxPairFlag::eNOTIFY_TOUCH_LOST, false);
            ++last;
        }
        if (last < touching.size() && touching[last].key == pair.key)
        {
            pair.flags = touching[last++].flags;
            if (pair.flags.isSet(PxPairFlag::eNOTIFY_TOUCH_PERSISTS) && !pair.trigger)
                AddEvent(pair, PxPairFlag::eNOTIFY_TOUCH_PERSISTS, true);
            continue;
        }
        // A new pair: the shader says what to report about it.
        PxPairFlags flags;
        const PxFilterFlags result =
            filter.shader(FilterAttributes(*pair.shapes[0]), pair.shapes[0]->getSimulationFilterData(), FilterAttributes(*pair.shapes[1]),
                          pair.shapes[1]->getSimulationFilterData(), flags, nullptr, 0);
        if (PxU16(result) & (PxFilterFlag::eKILL | PxFilterFlag::eSUPPRESS))
            flags = PxPairFlags();
        if (pair.trigger)
            flags = PxPairFlags(static_cast<PxU16>(PxU16(flags) & (PxPairFlag::eNOTIFY_TOUCH_FOUND | PxPairFlag::eNOTIFY_TOUCH_LOST)));
        pair.flags = flags;
        if (flags.isSet(PxPairFlag::eNOTIFY_TOUCH_FOUND))
            AddEvent(pair, PxPairFlag::eNOTIFY_TOUCH_FOUND, true);
    }
    for (; last < touching.size(); ++last)
        if (touching[last].flags.isSet(PxPairFlag::eNOTIFY_TOUCH_LOST))
            AddEvent(touching[last], PxPairFlag::eNOTIFY_TOUCH_LOST, false);
    touching.swap(current);

    for (PxFixedJoint* joint : joints)
    {
        // Bullet breaks on the force (its impulse threshold); the torque
        // limit is checked against the torque the step needed.
        const btJointFeedback* feedback = static_cast<const btJointFeedback*>(joint->m_Feedback);
        if (joint->m_Bullet && joint->m_Bullet->isEnabled() && feedback &&
            feedback->m_appliedTorqueBodyA.length() > joint->m_BreakTorque)
            joint->m_Bullet->setEnabled(false);
        if (joint->m_Bullet && !joint->m_BreakReported && !joint->m_Bullet->isEnabled())
        {
            joint->m_Broken = true;
            joint->m_BreakReported = true;
            PxConstraintInfo info;
            info.constraint = joint->getConstraint();
            info.externalReference = joint;
            breaks.push_back(info);
        }
    }
}

void PxScene::Impl::AddEvent(const TouchPair& pair, PxPairFlags events, bool withPoints)
{
    if (pair.trigger)
    {
        PxTriggerPair t;
        t.triggerShape = pair.shapes[0];
        t.triggerActor = pair.actors[0];
        t.otherShape = pair.shapes[1];
        t.otherActor = pair.actors[1];
        t.status = events.isSet(PxPairFlag::eNOTIFY_TOUCH_FOUND) ? PxPairFlag::eNOTIFY_TOUCH_FOUND : PxPairFlag::eNOTIFY_TOUCH_LOST;
        if (pair.removedFlags & PxContactPairFlag::eREMOVED_SHAPE_0)
            t.flags |= PxTriggerPairFlag::eREMOVED_SHAPE_TRIGGER;
        if (pair.removedFlags & PxContactPairFlag::eREMOVED_SHAPE_1)
            t.flags |= PxTriggerPairFlag::eREMOVED_SHAPE_OTHER;
        triggerEvents.push_back(t);
        return;
    }
    ContactEvent e;
    e.header.actors[0] = pair.actors[0];
    e.header.actors[1] = pair.actors[1];
    e.header.flags = PxContactPairHeaderFlags(PxU16(pair.removedFlags >> 8));
    e.pair.shapes[0] = pair.shapes[0];
    e.pair.shapes[1] = pair.shapes[1];
    e.pair.flags = PxContactPairFlags(PxU16(pair.removedFlags & 0xFF));
    e.pair.events = events;
    e.firstPoint = PxU32(points.size());
    if (withPoints && pair.manifold && pair.flags.isSet(PxPairFlag::eNOTIFY_CONTACT_POINTS))
    {
        // Bullet's normal points from its second body to its first; the
        // kit's from shapes[1] to shapes[0].
        const btScalar sign = pair.manifoldSwapped ? -1 : 1;
        const btScalar reach = pair.shapes[0]->getContactOffset() + pair.shapes[1]->getContactOffset();
        for (int i = 0; i < pair.manifold->getNumContacts() && int(points.size() - e.firstPoint) < kMaxPointsPerPair; ++i)
        {
            const btManifoldPoint& cp = pair.manifold->getContactPoint(i);
            if (cp.getDistance() > reach)
                continue;
            PxContactPairPoint p;
            p.normal = FromBullet(cp.m_normalWorldOnB * sign);
            p.position = FromBullet(pair.manifoldSwapped ? cp.getPositionWorldOnA() : cp.getPositionWorldOnB());
            p.separation = cp.getDistance();
            p.impulse = p.normal * cp.getAppliedImpulse();
            points.push_back(p);
        }
        e.pair.flags |= PxContactPairFlag::eINTERNAL_HAS_IMPULSES;
    }
    e.pair.contactCount = PxU32(points.size()) - e.firstPoint;
    contactEvents.push_back(e);
}

void PxScene::Impl::DeliverEvents()
{
    PxSimulationEventCallback* callback = scene.getSimulationEventCallback();
    if (!callback)
        return;
    if (!triggerEvents.empty())
        callback->onTrigger(triggerEvents.data(), PxU32(triggerEvents.size()));
    for (ContactEvent& e : contactEvents)
    {
        e.pair.contactPoints = e.pair.contactCount ? points.data() + e.firstPoint : nullptr;
        callback->onContact(e.header, &e.pair, 1);
    }
    if (!breaks.empty())
        callback->onConstraintBreak(breaks.data(), PxU32(breaks.size()));
}

PxU32 PxContactPair::extractContacts(PxContactPairPoint* buffer, PxU32 bufferSize) const
{
    const PxU32 n = std::min(contactCount, bufferSize);
    for (PxU32 i = 0; i < n; ++i)
        buffer[i] = contactPoints[i];
    return n;
}

// --- Joints -------------------------------------------------------------------------

PxFixedJoint* PxFixedJointCreate(PxPhysics&, PxRigidActor* actor0, const PxTransform& localFrame0, PxRigidActor* actor1,
                                 const PxTransform& localFrame1)
{
    if ((!actor0 && !actor1) || actor0 == actor1 || !IsFinite(localFrame0) || !IsFinite(localFrame1) ||
        (actor0 && actor1 && actor0->getScene() != actor1->getScene()))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxFixedJointCreate: invalid actors or frames");
        return nullptr;
    }
    PxFixedJoint* joint = new PxFixedJoint();
    joint->m_Constraint.m_Joint = joint;
    joint->m_Actors[0] = actor0;
    joint->m_Actors[1] = actor1;
    joint->m_LocalFrames[0] = localFrame0;
    joint->m_LocalFrames[1] = localFrame1;
    PxScene* scene = actor0 ? actor0->getScene() : actor1->getScene();
    if (scene)
    {
        joint->m_Scene = scene;
        scene->m_Impl->joints.push_back(joint);
        joint->AddToScene();
    }
    else
    {
        KIT_ERROR(PxErrorCode::eINVALID_OPERATION, "PxFixedJointCreate: the actors must be in a scene");
        delete joint;
        return nullptr;
    }
    return joint;
}

PxFixedJoint::~PxFixedJoint() { RemoveFromScene(); }

void PxFixedJoint::AddToScene()
{
    if (m_Bullet || m_Broken)
        return;
    for (PxRigidActor* a : m_Actors)
        if (a && a->getScene() != m_Scene)
            return;
    // Bullet's frames are in each body's centre-of-mass frame.
    btRigidBody* bodies[2] = {nullptr, nullptr};
    btTransform frames[2];
    for (int i = 0; i < 2; ++i)
    {
        if (m_Actors[i])
        {
            bodies[i] = static_cast<btRigidBody*>(ShapeAccess::Object(*m_Actors[i]));
            frames[i] = ToBullet(ShapeAccess::CenterOfMass(*m_Actors[i]).getInverse() * m_LocalFrames[i]);
        }
        else
        {
            frames[i] = ToBullet(m_LocalFrames[i]);
        }
    }
    if (!bodies[0])
    {
        std::swap(bodies[0], bodies[1]);
        std::swap(frames[0], frames[1]);
    }
    btTypedConstraint* c = bodies[1] ? new btFixedConstraint(*bodies[0], *bodies[1], frames[0], frames[1])
                                     : new btFixedConstraint(*bodies[0], m_Scene->m_Impl->fixedBody, frames[0], frames[1]);
    btJointFeedback* feedback = new btJointFeedback();
    c->setJointFeedback(feedback);
    c->enableFeedback(true);
    m_Bullet = c;
    m_Feedback = feedback;
    m_Scene->m_Impl->world.addConstraint(c, true);
}

void PxFixedJoint::RemoveFromScene()
{
    if (!m_Bullet)
        return;
    m_Scene->m_Impl->world.removeConstraint(m_Bullet);
    delete m_Bullet;
    delete static_cast<btJointFeedback*>(m_Feedback);
    m_Bullet = nullptr;
    m_Feedback = nullptr;
}

void PxFixedJoint::setBreakForce(PxReal force, PxReal torque)
{
    if (!(force >= 0) || !(torque >= 0))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxFixedJoint::setBreakForce: limits must be non-negative");
        return;
    }
    m_BreakForce = force;
    m_BreakTorque = torque;
}

void PxFixedJoint::getBreakForce(PxReal& force, PxReal& torque) const
{
    force = m_BreakForce;
    torque = m_BreakTorque;
}

void PxFixedJoint::release()
{
    if (m_Scene)
    {
        KitVector<PxFixedJoint*>& list = m_Scene->m_Impl->joints;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    delete this;
}

void PxConstraint::getForce(PxVec3& linear, PxVec3& angular) const
{
    const btJointFeedback* f = static_cast<const btJointFeedback*>(m_Joint->m_Feedback);
    if (!f)
    {
        linear = angular = PxVec3();
        return;
    }
    linear = FromBullet(f->m_appliedForceBodyA);
    angular = FromBullet(f->m_appliedTorqueBodyA);
}

bool PxConstraint::isBroken() const { return m_Joint->m_Broken; }
} // namespace physx
