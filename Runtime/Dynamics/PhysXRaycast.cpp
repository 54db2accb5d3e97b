#include "Runtime/Dynamics/PhysXRaycast.h"

#include <cmath>

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsQuery.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"

using namespace physx;

namespace
{
const float kBoxGrowth = 0.00001F;

Vector3f FromPx(const PxVec3& v) { return Vector3f(v.x, v.y, v.z); }
PxVec3 ToPx(const Vector3f& v) { return PxVec3(v.x, v.y, v.z); }

// Any shape's geometry, copied out of the shape.
struct ShapeGeometry
{
    explicit ShapeGeometry(const PxShape& shape)
    {
        if (shape.getBoxGeometry(box))
            geometry = &box;
        else if (shape.getSphereGeometry(sphere))
            geometry = &sphere;
        else if (shape.getCapsuleGeometry(capsule))
            geometry = &capsule;
        else if (shape.getConvexMeshGeometry(convex))
            geometry = &convex;
        else if (shape.getTriangleMeshGeometry(mesh))
            geometry = &mesh;
        else if (shape.getHeightFieldGeometry(field))
            geometry = &field;
    }
    PxBoxGeometry box;
    PxSphereGeometry sphere;
    PxCapsuleGeometry capsule;
    PxConvexMeshGeometry convex;
    PxTriangleMeshGeometry mesh;
    PxHeightFieldGeometry field;
    const PxGeometry* geometry = nullptr;
};

PxTransform GlobalPose(const PxShape& shape) { return shape.getActor()->getGlobalPose() * shape.getLocalPose(); }

// The instance ID of the collider's attached body, else of the collider.
int BodyOrColliderInstanceID(const Collider& collider)
{
    const Rigidbody* body = collider.GetRigidbody();
    return body ? body->GetInstanceID() : collider.GetInstanceID();
}

// The shapes whose boxes meet the batch's box, as the kit's overlap offers
// them: the query filter's tests first, then each is recorded and reported
// as no hit, so that the kit runs no exact test.
class CandidateCollector final : public PxQueryFilterCallback
{
public:
    CandidateCollector(const CastFilter& filter, dynamic_array<PxShape*>& others, dynamic_array<PxShape*>& fields, size_t limit)
        : m_Filter(filter), m_Others(others), m_Fields(fields), m_Limit(limit)
    {
    }
    PxQueryHitType::Enum preFilter(const PxFilterData&, const PxShape* shape, const PxRigidActor*, PxHitFlags&) override
    {
        if (shape == nullptr || m_Filter.Accepts(*shape) == PxQueryHitType::eNONE)
            return PxQueryHitType::eNONE;
        dynamic_array<PxShape*>& list = shape->getGeometryType() == PxGeometryType::eHEIGHTFIELD ? m_Fields : m_Others;
        if (list.size() < m_Limit)
            list.push_back(const_cast<PxShape*>(shape));
        return PxQueryHitType::eNONE;
    }
    PxQueryHitType::Enum postFilter(const PxFilterData&, const PxQueryHit&) override { return PxQueryHitType::eNONE; }

private:
    const CastFilter& m_Filter;
    dynamic_array<PxShape*>& m_Others;
    dynamic_array<PxShape*>& m_Fields;
    size_t m_Limit;
};

// The nearest hit of one segment among the candidates whose boxes its box
// meets, skipping trigger colliders; false when none was kept.
bool Intersect(const BatchedRaycast& ray, const PxShape* const* shapes, const AABB* boxes, size_t count, bool acceptTouching,
               BatchedRaycastResult& result)
{
    const Vector3f delta = ray.to - ray.from;
    const float length = Magnitude(delta);
    const Vector3f direction = delta / length;
    const Vector3f half = delta * 0.5F;
    const AABB segment(ray.from + half, Abs(half) + Vector3f(kBoxGrowth, kBoxGrowth, kBoxGrowth));
    const PxHitFlags flags(static_cast<PxU16>(acceptTouching ? PxHitFlag::ePOSITION | PxHitFlag::eDISTANCE
                                                             : PxHitFlag::ePOSITION | PxHitFlag::eDISTANCE | PxHitFlag::eNORMAL));
    const float minimumDistance = acceptTouching ? -1.0F : 0.0F;
    bool found = false;
    float nearest = 0.0F;
    for (size_t i = 0; i < count; ++i)
    {
        if (!IntersectAABBAABBInclusive(segment, boxes[i]))
            continue;
        const PxShape& shape = *shapes[i];
        const ShapeGeometry geometry(shape);
        PxRaycastHit hit;
        if (geometry.geometry == nullptr ||
            PxGeometryQuery::raycast(ToPx(ray.from), ToPx(direction), *geometry.geometry, GlobalPose(shape), length, flags, 1, &hit) == 0 ||
            !(hit.distance > minimumDistance))
            continue;
        const Collider* collider = static_cast<const Collider*>(shape.userData);
        if (collider == nullptr || collider->GetIsTrigger())
            continue;
        const float squared = SqrMagnitude(FromPx(hit.position) - ray.from);
        if (found && squared >= nearest)
            continue;
        found = true;
        nearest = squared;
        result.colliderInstanceID = collider->GetInstanceID();
        result.bodyInstanceID = BodyOrColliderInstanceID(*collider);
        result.point = FromPx(hit.position);
        result.normal = FromPx(hit.normal);
    }
    return found;
}
} // namespace

int PhysXRaycast::BatchIntersect(const dynamic_array<BatchedRaycast>& raycasts, dynamic_array<BatchedRaycastResult>& results, int layerMask,
                                 bool includeDynamic, int maxShapes, int queryTriggerInteraction, bool acceptTouching)
{
    PxScene* scene = GetDynamicsScene();
    if (maxShapes < 1 || scene == nullptr || raycasts.empty())
        return 0;
    MinMaxAABB batch = ComputeBatchAABB(raycasts);
    const Vector3f growth(kBoxGrowth, kBoxGrowth, kBoxGrowth);
    batch.m_Min -= growth;
    batch.m_Max += growth;
    const Vector3f center = (batch.m_Min + batch.m_Max) * 0.5F, extent = (batch.m_Max - batch.m_Min) * 0.5F;

    const size_t limit = size_t(maxShapes);
    dynamic_array<PxShape*> others(kMemTempAlloc), fields(kMemTempAlloc);
    others.reserve(limit);
    fields.reserve(limit);
    const CastFilter filter(PxQueryHitType::eTOUCH, layerMask, QueriesHitTriggers(queryTriggerInteraction));
    CandidateCollector collector(filter, others, fields, limit);
    PxQueryFlags flags(static_cast<PxU16>(PxQueryFlag::eSTATIC | PxQueryFlag::ePREFILTER));
    if (includeDynamic)
        flags |= PxQueryFlag::eDYNAMIC;
    PxOverlapBuffer none;
    scene->overlap(PxBoxGeometry(ToPx(extent)), PxTransform(ToPx(center)), none, PxQueryFilterData(PxFilterData(), flags), &collector);

    // Height fields go at the end, over the last other shapes when there are too many.
    const size_t count = std::min(limit, others.size() + fields.size());
    dynamic_array<PxShape*> shapes(kMemTempAlloc);
    dynamic_array<AABB> boxes(kMemTempAlloc);
    shapes.resize_uninitialized(count);
    boxes.resize_uninitialized(count);
    for (size_t i = 0; i < count && i < others.size(); ++i)
        shapes[i] = others[i];
    for (size_t i = 0; i < fields.size() && i < count; ++i)
        shapes[count - 1 - i] = fields[i];
    for (size_t i = 0; i < count; ++i)
    {
        const ShapeGeometry geometry(*shapes[i]);
        const PxBounds3 bounds = PxGeometryQuery::getWorldBounds(*geometry.geometry, GlobalPose(*shapes[i]), 1.0F);
        const Vector3f lo = FromPx(bounds.minimum), hi = FromPx(bounds.maximum);
        boxes[i] = AABB((lo + hi) * 0.5F, (hi - lo) * 0.5F + growth);
    }

    int written = 0;
    for (size_t r = 0; r < raycasts.size(); ++r)
    {
        const BatchedRaycast& ray = raycasts[r];
        if (!IntersectAny(ray, boxes.data(), count) || !(Magnitude(ray.to - ray.from) > 0.000001F))
            continue;
        BatchedRaycastResult& result = results[written];
        if (Intersect(ray, shapes.data(), boxes.data(), count, acceptTouching, result))
        {
            result.index = int(r);
            ++written;
        }
    }
    return written;
}

bool PhysXRaycast::Raycast(const Ray& ray, float distance, int layerMask, int queryTriggerInteraction, RaycastHit& hit)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr && manager->Raycast(ray, distance, hit, layerMask, queryTriggerInteraction);
}

void PhysXRaycast::RaycastAll(const Ray& ray, float distance, int layerMask, int queryTriggerInteraction, dynamic_array<RaycastHit>& hits)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr)
        return;
    const dynamic_array<RaycastHit>& found = manager->RaycastAll(ray, distance, layerMask, queryTriggerInteraction);
    hits.reserve(hits.size() + found.size());
    hits.insert(hits.end(), found.begin(), found.end());
}

Zuvev::GameObject* PhysXRaycast::GetGameObjectForRaycastHit(const RaycastHit& hit)
{
    if (hit.collider == nullptr)
        return nullptr;
    if (Rigidbody* body = hit.collider->GetRigidbody())
        return body->GetGameObjectPtr();
    return hit.collider->GetGameObjectPtr();
}

namespace
{
// Stateless: one for the process.
PhysXRaycast s_Raycast;
}

void PhysXRaycast::InitializeClass()
{
    if (GetRaycastInterface() == nullptr)
        SetRaycastInterface(&s_Raycast);
}

void PhysXRaycast::CleanupClass()
{
    if (GetRaycastInterface() == &s_Raycast)
        SetRaycastInterface(nullptr);
}
