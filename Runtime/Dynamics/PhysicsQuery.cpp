#include "Runtime/Dynamics/PhysicsQuery.h"

#include <cfloat>
#include <cmath>

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"

using namespace physx;

namespace
{
// Query flags: static, dynamic, pre-filter (0x7), and post-filter (0xF).
const PxQueryFlags kQueryFlags(static_cast<PxU16>(PxQueryFlag::eSTATIC | PxQueryFlag::eDYNAMIC | PxQueryFlag::ePREFILTER));
const PxQueryFlags kQueryFlagsWithPostFilter(static_cast<PxU16>(kQueryFlags | PxQueryFlag::ePOSTFILTER));
// Position, normal, distance and barycentric coordinates (0xF); sweeps also both mesh sides (0x8F).
const PxHitFlags kRayHitFlags(static_cast<PxU16>(PxHitFlag::ePOSITION | PxHitFlag::eNORMAL | PxHitFlag::eDISTANCE | PxHitFlag::eUV));
const PxHitFlags kSweepHitFlags(static_cast<PxU16>(kRayHitFlags | PxHitFlag::eMESH_BOTH_SIDES));

float FiniteDistance(float distance) { return distance == INFINITY ? FLT_MAX : distance; }

// What the kit would refuse with an error; a script's bad numbers find nothing, quietly.
bool ValidCast(const Vector3f& origin, float distance) { return IsFinite(origin) && distance >= 0; }

PxVec3 PhysicsQueryToPx(const Vector3f& v) { return PxVec3(v.x, v.y, v.z); }
Vector3f PhysicsQueryFromPx(const PxVec3& v) { return Vector3f(v.x, v.y, v.z); }

// Hands every touch of a query to a function as the kit drains its buffer;
// the caller hands over the last partial buffer after the query.
template<typename HitType, typename Sink>
struct DrainingCallback final : PxHitCallback<HitType>
{
    DrainingCallback(dynamic_array<HitType>& buffer, Sink sink) : PxHitCallback<HitType>(buffer.data(), PxU32(buffer.size())), m_Sink(sink) {}
    bool processTouches(const HitType* hits, PxU32 count) override
    {
        for (PxU32 i = 0; i < count; ++i)
            m_Sink(hits[i]);
        return true;
    }
    void DrainRest()
    {
        processTouches(this->touches, this->nbTouches);
        this->nbTouches = 0;
    }
    Sink m_Sink;
};
} // namespace

bool QueriesHitTriggers(int queryTriggerInteraction)
{
    if (queryTriggerInteraction == 2)
        return true;
    if (queryTriggerInteraction == 1)
        return false;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr && manager->GetQueriesHitTriggers();
}

PxQueryHitType::Enum CastFilter::Accepts(const PxShape& shape) const
{
    const PxRigidActor* actor = shape.getActor();
    if (actor == nullptr || actor == m_IgnoreActor)
        return PxQueryHitType::eNONE;
    if (shape.getFlags().isSet(PxShapeFlag::eTRIGGER_SHAPE) && !m_HitTriggers)
        return PxQueryHitType::eNONE;
    if (actor->getType() == PxActorType::eRIGID_DYNAMIC && actor->userData != nullptr &&
        !static_cast<const Rigidbody*>(actor->userData)->GetDetectCollisions())
        return PxQueryHitType::eNONE;
    const PxU32 layer = shape.getQueryFilterData().word0 & 0xFF;
    return (PxU32(m_LayerMask) & (1u << (layer & 31))) ? m_HitType : PxQueryHitType::eNONE;
}

PxQueryHitType::Enum CastFilter::preFilter(const PxFilterData&, const PxShape* shape, const PxRigidActor*, PxHitFlags&)
{
    return shape ? Accepts(*shape) : PxQueryHitType::eNONE;
}

PxQueryHitType::Enum CastFilter::postFilter(const PxFilterData&, const PxQueryHit& hit)
{
    return static_cast<const PxLocationHit&>(hit).distance > 0 ? m_HitType : PxQueryHitType::eNONE;
}

RaycastHit PxLocationHitToRaycastHit(const PxLocationHit& hit, const Vector2f& barycentric)
{
    RaycastHit out;
    out.point = PhysicsQueryFromPx(hit.position);
    out.normal = PhysicsQueryFromPx(hit.normal);
    out.distance = hit.distance;
    out.barycentricCoordinate = barycentric;
    out.collider = hit.shape ? static_cast<Collider*>(hit.shape->userData) : nullptr;
    PxTriangleMeshGeometry mesh;
    if (hit.shape && hit.shape->getTriangleMeshGeometry(mesh) && hit.faceIndex < mesh.triangleMesh->getNbTriangles())
        out.faceID = int(mesh.triangleMesh->getTrianglesRemap()[hit.faceIndex]);
    return out;
}

namespace Zuvev
{
PhysicsQuery::PhysicsQuery()
    : m_SweepHits(kMemPhysics), m_RaycastHits(kMemPhysics), m_OverlapHits(kMemPhysics), m_Colliders(kMemPhysics), m_Hits(kMemPhysics)
{
    m_SweepHits.resize_initialized(kBufferSize);
    m_RaycastHits.resize_initialized(kBufferSize);
    m_OverlapHits.resize_initialized(kBufferSize);
    m_Colliders.reserve(kBufferSize);
    m_Hits.reserve(kBufferSize);
}

bool PhysicsQuery::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask, int queryTriggerInteraction)
{
    PxScene* scene = GetDynamicsScene();
    if (scene == nullptr || !ValidCast(ray.GetOrigin(), maxDistance))
        return false;
    CastFilter filter(PxQueryHitType::eBLOCK, layerMask, QueriesHitTriggers(queryTriggerInteraction));
    PxRaycastBuffer result;
    scene->raycast(PhysicsQueryToPx(ray.GetOrigin()), PhysicsQueryToPx(ray.GetDirection()), FiniteDistance(maxDistance), result, kRayHitFlags,
                   PxQueryFilterData(PxFilterData(), kQueryFlagsWithPostFilter), &filter);
    if (!result.hasBlock)
        return false;
    hit = PxLocationHitToRaycastHit(result.block, Vector2f(result.block.u, result.block.v));
    return true;
}

const dynamic_array<RaycastHit>& PhysicsQuery::RaycastAll(const Ray& ray, float maxDistance, int layerMask, int queryTriggerInteraction)
{
    m_Hits.clear();
    PxScene* scene = GetDynamicsScene();
    if (scene == nullptr || !ValidCast(ray.GetOrigin(), maxDistance))
        return m_Hits;
    CastFilter filter(PxQueryHitType::eTOUCH, layerMask, QueriesHitTriggers(queryTriggerInteraction));
    auto append = [this](const PxRaycastHit& h) { m_Hits.push_back(PxLocationHitToRaycastHit(h, Vector2f(h.u, h.v))); };
    DrainingCallback<PxRaycastHit, decltype(append)> touches(m_RaycastHits, append);
    scene->raycast(PhysicsQueryToPx(ray.GetOrigin()), PhysicsQueryToPx(ray.GetDirection()), FiniteDistance(maxDistance), touches, kRayHitFlags,
                   PxQueryFilterData(PxFilterData(), kQueryFlagsWithPostFilter), &filter);
    touches.DrainRest();
    return m_Hits;
}

const dynamic_array<Collider*>& PhysicsQuery::OverlapSphere(const Vector3f& center, float radius, int layerMask, int queryTriggerInteraction)
{
    m_Colliders.clear();
    PxScene* scene = GetDynamicsScene();
    if (scene == nullptr || !ValidCast(center, 0.0F) || !(radius > 0 && std::isfinite(radius)))
        return m_Colliders;
    CastFilter filter(PxQueryHitType::eTOUCH, layerMask, QueriesHitTriggers(queryTriggerInteraction));
    auto append = [this](const PxOverlapHit& h) { m_Colliders.push_back(static_cast<Collider*>(h.shape->userData)); };
    DrainingCallback<PxOverlapHit, decltype(append)> touches(m_OverlapHits, append);
    scene->overlap(PxSphereGeometry(radius), PxTransform(PhysicsQueryToPx(center)), touches, PxQueryFilterData(PxFilterData(), kQueryFlags), &filter);
    touches.DrainRest();
    return m_Colliders;
}

const dynamic_array<RaycastHit>& PhysicsQuery::CapsuleCastAll(const Vector3f& point1, const Vector3f& point2, float radius,
                                                              const Vector3f& direction, float maxDistance, int layerMask,
                                                              int queryTriggerInteraction)
{
    m_Hits.clear();
    PxScene* scene = GetDynamicsScene();
    if (scene == nullptr || !ValidCast(point1, maxDistance) || !IsFinite(point2) || !(radius > 0 && std::isfinite(radius)))
        return m_Hits;
    // The kit's capsule lies along X: the shortest arc from X to the axis.
    const Vector3f d = point2 - point1;
    const float length = Magnitude(d);
    PxQuat rotation(0, 0, 1, 0);
    if (length + d.x >= 0.0001F)
    {
        rotation = PxQuat(0, -d.z, d.y, length + d.x);
        const float norm = std::sqrt(rotation.y * rotation.y + rotation.z * rotation.z + rotation.w * rotation.w);
        if (norm > 0)
            rotation = PxQuat(0, rotation.y / norm, rotation.z / norm, rotation.w / norm);
    }
    const PxTransform pose(PhysicsQueryToPx((point1 + point2) * 0.5F), rotation);
    CastFilter filter(PxQueryHitType::eTOUCH, layerMask, QueriesHitTriggers(queryTriggerInteraction));
    auto append = [this](const PxSweepHit& h) {
        RaycastHit hit = PxLocationHitToRaycastHit(h, Vector2f(0.0F, 0.0F));
        if (h.distance <= 0)
            hit.point = Vector3f(0.0F, 0.0F, 0.0F);
        m_Hits.push_back(hit);
    };
    DrainingCallback<PxSweepHit, decltype(append)> touches(m_SweepHits, append);
    scene->sweep(PxCapsuleGeometry(radius, length * 0.5F), pose, PhysicsQueryToPx(direction), maxDistance, touches, kSweepHitFlags,
                 PxQueryFilterData(PxFilterData(), kQueryFlags), &filter);
    touches.DrainRest();
    return m_Hits;
}
} // namespace Zuvev
