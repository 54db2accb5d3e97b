#pragma once
// The geometric questions scripts and modules ask of the main physics
// scene: the first hit of a ray, all hits of a ray, the colliders a sphere
// overlaps and all hits of a swept capsule. One per physics manager, which
// forwards its queries here.
//
// queryTriggerInteraction: 0 as the manager's m_QueriesHitTriggers says,
// 1 trigger colliders are never hit, 2 always. Hits of a shape the query
// starts inside (distance 0) are dropped from rays; a capsule that starts
// overlapping a collider reports it at distance 0 with the point (0, 0, 0).
// Without a scene, and for non-finite points, negative or NaN distances and
// radii not above 0, every query answers false or empty (and logs nothing).
//
// Threads: main thread. The queries share the kit buffers and the result
// vectors: a result stays valid until the next query that fills the same
// vector (RaycastAll and CapsuleCastAll share one).

#include "Platform/Physics3D/PhysX.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Interfaces/IRaycast.h"

class Collider;

// The query filter of every scene query: shapes of the ignored actor, trigger
// shapes unless triggers are hit, shapes of bodies whose collisions are off
// and shapes on layers outside the mask are skipped; the rest are hits of
// the configured type. After an exact test only hits at a distance above 0
// are kept.
class CastFilter : public physx::PxQueryFilterCallback
{
public:
    CastFilter(physx::PxQueryHitType::Enum hitType, int layerMask, bool hitTriggers, const physx::PxRigidActor* ignoreActor = nullptr)
        : m_HitType(hitType), m_IgnoreActor(ignoreActor), m_LayerMask(layerMask), m_HitTriggers(hitTriggers)
    {
    }
    // The tests before the exact one: m_HitType or none.
    physx::PxQueryHitType::Enum Accepts(const physx::PxShape& shape) const;
    physx::PxQueryHitType::Enum preFilter(const physx::PxFilterData&, const physx::PxShape* shape, const physx::PxRigidActor*,
                                          physx::PxHitFlags&) override;
    // Raycasts and sweeps only: the hit is a location hit.
    physx::PxQueryHitType::Enum postFilter(const physx::PxFilterData&, const physx::PxQueryHit& hit) override;

private:
    physx::PxQueryHitType::Enum m_HitType;
    const physx::PxRigidActor* m_IgnoreActor;
    int m_LayerMask;
    bool m_HitTriggers;
};

// Whether a query with the interaction hits trigger colliders.
bool QueriesHitTriggers(int queryTriggerInteraction);

// A kit hit as a RaycastHit: the collider is the shape's user data, the face
// the triangle's index in its mesh's description for triangle meshes (else -1).
RaycastHit PxLocationHitToRaycastHit(const physx::PxLocationHit& hit, const Vector2f& barycentric);

namespace Zuvev
{
class PhysicsQuery
{
public:
    enum { kBufferSize = 128 };
    PhysicsQuery();

    // maxDistance +infinity means the largest finite float; hit is untouched without a hit.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask, int queryTriggerInteraction);
    // Every hit, in the kit's order (not sorted by distance).
    const dynamic_array<RaycastHit>& RaycastAll(const Ray& ray, float maxDistance, int layerMask, int queryTriggerInteraction);
    const dynamic_array<Collider*>& OverlapSphere(const Vector3f& center, float radius, int layerMask, int queryTriggerInteraction);
    // The capsule between the two points' spheres, swept along the unit direction.
    const dynamic_array<RaycastHit>& CapsuleCastAll(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                                                    float maxDistance, int layerMask, int queryTriggerInteraction);

private:
    dynamic_array<physx::PxSweepHit> m_SweepHits;
    dynamic_array<physx::PxRaycastHit> m_RaycastHits;
    dynamic_array<physx::PxOverlapHit> m_OverlapHits;
    dynamic_array<Collider*> m_Colliders;
    dynamic_array<RaycastHit> m_Hits;
};
} // namespace Zuvev
