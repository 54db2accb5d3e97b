// Character controllers: capsules and boxes moved by collide-and-slide over
// Bullet's convexSweepTest, each on a kinematic actor of the scene.
#include "Platform/Physics3D/PhysXSceneImpl.h"

#include <algorithm>
#include <cmath>

namespace physx
{
struct PxControllerManager::Impl
{
    KitVector<PxController*> controllers;

    PxController* ControllerOf(const PxRigidActor* actor) const
    {
        for (PxController* c : controllers)
            if (c->getActor() == actor)
                return c;
        return nullptr;
    }
};

namespace
{
enum Pass
{
    kUpPass,
    kSidePass,
    kDownPass
};
// Sweeps per pass: each meets one surface and slides along it.
const int kMaxSlides = 4;
// Shorter sweeps end a pass whatever the minimum distance.
const PxReal kSmallestSweep = 1e-6f;
const PxQuat kCapsuleUpright(0, 0, 0.70710677f, 0.70710677f); // the kit's X axis onto Y

bool IsFinite(const PxExtendedVec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The nearest surface one sweep of the controller's shape meets.
struct ControllerSweep final : btCollisionWorld::ConvexResultCallback
{
    ControllerSweep(const PxController& c, const PxControllerManager::Impl& m, const QueryFilter& f, PxControllerFilterCallback* cct)
        : self(c), manager(m), filter(f), controllerFilter(cct), selfActor(c.getActor())
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() != kBodyObject)
            return false; // trigger shapes never block a controller
        const PxRigidActor* actor = ActorOf(o);
        if (actor == selfActor)
            return false;
        if (const PxController* other = manager.ControllerOf(actor))
            return controllerFilter == nullptr || controllerFilter->filter(self, *other);
        return filter.WantsActor(*actor);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        const btCollisionObject* o = r.m_hitCollisionObject;
        PxShape* hitShape = ResultShape(o, r.m_localShapeInfo);
        if (hitShape == nullptr || (hasHit && r.m_hitFraction >= m_closestHitFraction))
            return m_closestHitFraction;
        PxRigidActor* actor = ActorOf(o);
        PxController* hitController = manager.ControllerOf(actor);
        if (hitController == nullptr && filter.Classify(*hitShape, *actor) == PxQueryHitType::eNONE)
            return m_closestHitFraction;
        hasHit = true;
        shape = hitShape;
        other = hitController;
        point = r.m_hitPointLocal;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        triangle = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart >= 0 ? PxU32(r.m_localShapeInfo->m_triangleIndex) : 0xFFFFFFFFu;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    const PxController& self;
    const PxControllerManager::Impl& manager;
    const QueryFilter& filter;
    PxControllerFilterCallback* controllerFilter;
    const PxRigidActor* selfActor;

    bool hasHit = false;
    PxShape* shape = nullptr;
    PxController* other = nullptr;
    btVector3 point{0, 0, 0}, normal{0, 1, 0};
    PxU32 triangle = 0xFFFFFFFFu;
};

// The filters of one move as a scene query's.
struct MoveFilter
{
    explicit MoveFilter(const PxControllerFilters& f)
        : data(f.mFilterData ? *f.mFilterData : PxFilterData(), f.mFilterFlags), query{data, f.mFilterCallback, PxHitFlags()}
    {
    }
    PxQueryFilterData data;
    QueryFilter query;
};
} // namespace

bool PxControllerDesc::isValid() const
{
    return IsFinite(position) && std::isfinite(slopeLimit) && slopeLimit >= 0 && std::isfinite(contactOffset) && contactOffset > 0 &&
           std::isfinite(stepOffset) && stepOffset >= 0 && std::isfinite(density) && density > 0;
}

bool PxCapsuleControllerDesc::isValid() const
{
    return PxControllerDesc::isValid() && std::isfinite(radius) && radius > 0 && std::isfinite(height) && height >= 0;
}

bool PxBoxControllerDesc::isValid() const
{
    return PxControllerDesc::isValid() && std::isfinite(halfHeight) && halfHeight > 0 && std::isfinite(halfSideExtent) && halfSideExtent > 0 &&
           std::isfinite(halfForwardExtent) && halfForwardExtent > 0;
}

// --- Controllers ----------------------------------------------------------------

PxController::PxController(PxControllerManager& manager, const PxControllerDesc& desc)
    : m_Manager(manager), m_Type(desc.getType()), m_Position(desc.position), m_SlopeLimit(desc.slopeLimit),
      m_ContactOffset(desc.contactOffset), m_StepOffset(desc.stepOffset), m_Report(desc.reportCallback), m_UserData(desc.userData)
{
}

PxController::~PxController() { DestroyBulletShape(m_SweepShape); }

PxScene* PxController::getScene() { return &m_Manager.getScene(); }

void PxController::SetShapes(btCollisionShape* sweepShape, const PxGeometry& geometry, const PxQuat& localRotation)
{
    DestroyBulletShape(m_SweepShape);
    m_SweepShape = sweepShape;
    if (m_Actor == nullptr)
        return;
    PxShape* shape = nullptr;
    if (m_Actor->getShapes(&shape, 1) == 1)
        shape->setGeometry(geometry);
    else if ((shape = m_Actor->createShape(geometry, *m_Material)) != nullptr)
        shape->setLocalPose(PxTransform(PxVec3(), localRotation));
}

bool PxController::CreateActor(PxMaterial& material)
{
    m_Material = &material;
    m_Actor = m_Manager.getScene().getPhysics().createRigidDynamic(PxTransform());
    if (m_Actor == nullptr)
        return false;
    m_Actor->setRigidBodyFlag(PxRigidBodyFlag::eKINEMATIC, true);
    BuildShapes();
    if (m_Actor->getNbShapes() == 0)
        return false;
    m_Manager.getScene().addActor(*m_Actor);
    PoseActor();
    return true;
}

void PxController::PoseActor()
{
    if (m_Actor == nullptr)
        return;
    m_Actor->setGlobalPose(PxTransform(PxVec3(PxReal(m_Position.x), PxReal(m_Position.y), PxReal(m_Position.z))), false);
    if (PxScene* scene = m_Actor->getScene())
        SceneStaticMoved(*scene, *m_Actor);
}

bool PxController::setPosition(const PxExtendedVec3& position)
{
    if (!IsFinite(position))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxController::setPosition: position is not valid");
        return false;
    }
    m_Position = position;
    PoseActor();
    return true;
}

PxExtendedVec3 PxController::getFootPosition() const
{
    return PxExtendedVec3(m_Position.x, m_Position.y - double(HalfHeight()) - double(m_ContactOffset), m_Position.z);
}

bool PxController::setFootPosition(const PxExtendedVec3& position)
{
    return setPosition(PxExtendedVec3(position.x, position.y + double(HalfHeight()) + double(m_ContactOffset), position.z));
}

void PxController::release()
{
    KitVector<PxController*>& list = m_Manager.m_Impl->controllers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (m_Actor)
        m_Actor->release();
    m_Actor = nullptr;
    delete this;
}

PxControllerCollisionFlags PxController::move(const PxVec3& disp, PxReal minDist, PxReal, const PxControllerFilters& filters,
                                              const PxObstacleContext*)
{
    PxControllerCollisionFlags flags;
    if (!physx::IsFinite(disp) || !std::isfinite(minDist))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxController::move: displacement or minimum distance is not valid");
        return flags;
    }
    const PxReal rise = std::max(disp.y, 0.0f), fall = std::max(-disp.y, 0.0f);
    const PxVec3 side(disp.x, 0, disp.z);
    const bool sideways = side.magnitude() > std::max(minDist, kSmallestSweep);
    const PxReal lift = sideways ? m_StepOffset : 0;

    const double startHeight = m_Position.y;
    if (rise + lift > 0 && SlidePass(PxVec3(0, rise + lift, 0), kUpPass, minDist, filters) && rise > 0)
        flags |= PxControllerCollisionFlag::eCOLLISION_UP;
    // The step offset is taken back on the way down; what the motion rose stays.
    const PxReal stepTaken = std::max(PxReal(m_Position.y - startHeight) - rise, 0.0f);
    if (sideways && SlidePass(side, kSidePass, minDist, filters))
        flags |= PxControllerCollisionFlag::eCOLLISION_SIDES;
    if (fall + stepTaken > 0 && SlidePass(PxVec3(0, -(fall + stepTaken), 0), kDownPass, minDist, filters))
        flags |= PxControllerCollisionFlag::eCOLLISION_DOWN;
    PoseActor();
    return flags;
}

bool PxController::SlidePass(PxVec3 motion, int pass, PxReal minDist, const PxControllerFilters& filters)
{
    btCollisionWorld& world = SceneWorld(m_Manager.getScene());
    const btConvexShape* sweepShape = static_cast<const btConvexShape*>(m_SweepShape);
    const PxReal shortest = std::max(minDist, kSmallestSweep);
    const MoveFilter filter(filters);
    bool met = false;
    for (int slide = 0; slide < kMaxSlides; ++slide)
    {
        const PxReal length = motion.magnitude();
        if (!(length > shortest))
            break;
        const PxVec3 dir = motion * (1 / length);
        const btVector3 from(btScalar(m_Position.x), btScalar(m_Position.y), btScalar(m_Position.z));
        const PxReal reach = length + m_ContactOffset;
        ControllerSweep sweep(*this, *m_Manager.m_Impl, filter.query, filters.mCCTFilterCallback);
        world.convexSweepTest(sweepShape, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), from + ToBullet(dir) * reach), sweep, 0);
        if (!sweep.hasHit)
        {
            m_Position.x += double(motion.x);
            m_Position.y += double(motion.y);
            m_Position.z += double(motion.z);
            break;
        }
        PxVec3 normal = FromBullet(sweep.normal);
        if (normal.dot(dir) > 0)
            normal = -normal;
        // Stop with the contact offset left along the normal (at once when nearer).
        const PxReal approach = std::max(-normal.dot(dir), 1e-3f);
        const PxReal travel = std::max(sweep.m_closestHitFraction * reach - m_ContactOffset / approach, 0.0f);
        m_Position.x += double(dir.x * travel);
        m_Position.y += double(dir.y * travel);
        m_Position.z += double(dir.z * travel);
        met = true;
        if (m_Report)
        {
            auto fill = [&](PxControllerHit& hit) {
                hit.controller = this;
                hit.worldPos = PxExtendedVec3(sweep.point.x(), sweep.point.y(), sweep.point.z());
                hit.worldNormal = normal;
                hit.dir = dir;
                hit.length = length;
            };
            if (sweep.other)
            {
                PxControllersHit hit;
                fill(hit);
                hit.other = sweep.other;
                m_Report->onControllerHit(hit);
            }
            else
            {
                PxControllerShapeHit hit;
                fill(hit);
                hit.shape = sweep.shape;
                hit.actor = sweep.shape->getActor();
                hit.triangleIndex = sweep.triangle;
                m_Report->onShapeHit(hit);
            }
        }

        const bool walkable = m_SlopeLimit > 0 ? normal.y >= m_SlopeLimit : normal.y > 0;
        if (pass == kUpPass || (pass == kDownPass && walkable))
            break;
        if (pass == kSidePass && !walkable && normal.y > 0)
        {
            // Too steep to climb: a wall, whose slide keeps the height.
            normal.y = 0;
            const PxReal flat = normal.magnitude();
            normal = flat > 0 ? normal * (1 / flat) : PxVec3(-dir.x, 0, -dir.z);
        }
        PxVec3 rest = motion - dir * travel;
        rest = rest - normal * rest.dot(normal);
        if (pass == kSidePass)
            rest.y = std::max(rest.y, 0.0f); // sideways never digs down
        motion = rest;
    }
    return met;
}

// --- Capsules and boxes ------------------------------------------------------------

PxCapsuleController::PxCapsuleController(PxControllerManager& manager, const PxCapsuleControllerDesc& desc)
    : PxController(manager, desc), m_Radius(desc.radius), m_Height(desc.height)
{
}

void PxCapsuleController::BuildShapes()
{
    // Bullet's capsule stands along Y: the sweep shape needs no rotation.
    SetShapes(new btCapsuleShape(m_Radius, m_Height), PxCapsuleGeometry(m_Radius, std::max(m_Height * 0.5f, 1e-6f)), kCapsuleUpright);
}

bool PxCapsuleController::setRadius(PxReal radius)
{
    if (!std::isfinite(radius) || radius <= 0)
        return false;
    m_Radius = radius;
    BuildShapes();
    PoseActor();
    return true;
}

bool PxCapsuleController::setHeight(PxReal height)
{
    if (!std::isfinite(height) || height < 0)
        return false;
    m_Height = height;
    BuildShapes();
    PoseActor();
    return true;
}

PxBoxController::PxBoxController(PxControllerManager& manager, const PxBoxControllerDesc& desc)
    : PxController(manager, desc), m_HalfExtents(desc.halfForwardExtent, desc.halfHeight, desc.halfSideExtent)
{
}

void PxBoxController::BuildShapes() { SetShapes(new btBoxShape(ToBullet(m_HalfExtents)), PxBoxGeometry(m_HalfExtents), PxQuat()); }

// --- The manager --------------------------------------------------------------------

PxControllerManager* PxCreateControllerManager(PxScene& scene) { return new PxControllerManager(scene); }

PxControllerManager::PxControllerManager(PxScene& scene) : m_Scene(scene), m_Impl(new (KitAllocate(sizeof(Impl), "PxControllerManager")) Impl) {}

PxControllerManager::~PxControllerManager()
{
    m_Impl->~Impl();
    KitFree(m_Impl);
}

PxController* PxControllerManager::createController(const PxControllerDesc& desc)
{
    if (!desc.isValid())
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxControllerManager::createController: the description is not valid");
        return nullptr;
    }
    PxMaterial* material = desc.material;
    if (material == nullptr && m_Scene.getPhysics().getMaterials(&material, 1) == 0)
        return nullptr;
    PxController* controller = desc.getType() == PxControllerShapeType::eCAPSULE
                                   ? static_cast<PxController*>(new PxCapsuleController(*this, static_cast<const PxCapsuleControllerDesc&>(desc)))
                                   : new PxBoxController(*this, static_cast<const PxBoxControllerDesc&>(desc));
    m_Impl->controllers.push_back(controller);
    if (!controller->CreateActor(*material))
    {
        controller->release();
        return nullptr;
    }
    return controller;
}

PxU32 PxControllerManager::getNbControllers() const { return PxU32(m_Impl->controllers.size()); }

PxController* PxControllerManager::getController(PxU32 index)
{
    return index < m_Impl->controllers.size() ? m_Impl->controllers[index] : nullptr;
}

void PxControllerManager::purgeControllers()
{
    while (!m_Impl->controllers.empty())
        m_Impl->controllers.back()->release();
}

void PxControllerManager::release()
{
    purgeControllers();
    delete this;
}
} // namespace physx
