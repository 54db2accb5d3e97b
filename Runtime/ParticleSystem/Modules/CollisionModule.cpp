#include "Runtime/ParticleSystem/Modules/CollisionModule.h"

#include "Runtime/Graphics/Transform.h"
#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"

namespace
{
const char* const kPlaneNames[CollisionModule::kMaxNumPlanes] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};

void ClampScalar(MinMaxCurve& curve, float lo, float hi)
{
    float& s = curve.scalar;
    s = !(s >= lo) ? lo : (s > hi ? hi : s);
    curve.BuildCurves();
}
}

CollisionModule::CollisionModule()
    : ParticleSystemModule(false), type(0), collisionMode(0), minKillSpeed(0.0F), radiusScale(1.0F), collidesWith(0xFFFFFFFFu),
      maxCollisionShapes(256), quality(0), voxelSize(0.5F), collisionMessages(false), collidesWithDynamic(true), interiorCollisions(true)
{
    m_Dampen.SetScalar(0.0F);
    m_Bounce.SetScalar(1.0F);
    m_EnergyLossOnCollision.SetScalar(0.0F);
}

void CollisionModule::CheckConsistency()
{
    ClampScalar(m_Dampen, 0.0F, 1.0F);
    ClampScalar(m_Bounce, 0.0F, 2.0F);
    ClampScalar(m_EnergyLossOnCollision, 0.0F, 1.0F);
    if (!(radiusScale >= 0.01F))
        radiusScale = 0.01F;
}

template<class TransferFunction>
void CollisionModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.SetVersion(2);
    if (transfer.IsRemapPPtrTransfer())
    {
        for (int i = 0; i < kMaxNumPlanes; ++i)
            transfer.Transfer(planes[i], kPlaneNames[i]);
        return;
    }
    transfer.Transfer(type, "type");
    transfer.Transfer(collisionMode, "collisionMode");
    for (int i = 0; i < kMaxNumPlanes; ++i)
        transfer.Transfer(planes[i], kPlaneNames[i]);
    transfer.Transfer(m_Dampen, "m_Dampen");
    transfer.Transfer(m_Bounce, "m_Bounce");
    transfer.Transfer(m_EnergyLossOnCollision, "m_EnergyLossOnCollision");
    transfer.Transfer(minKillSpeed, "minKillSpeed");
    transfer.Transfer(radiusScale, "radiusScale");
    transfer.Transfer(collidesWith, "collidesWith");
    transfer.Transfer(maxCollisionShapes, "maxCollisionShapes");
    transfer.Transfer(quality, "quality");
    transfer.Transfer(voxelSize, "voxelSize");
    transfer.Transfer(collisionMessages, "collisionMessages");
    transfer.Transfer(collidesWithDynamic, "collidesWithDynamic");
    transfer.Transfer(interiorCollisions, "interiorCollisions");
    transfer.Align();
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        // Old data kept the three values as plain constants.
        float dampen = m_Dampen.scalar, bounce = m_Bounce.scalar, energyLoss = m_EnergyLossOnCollision.scalar;
        transfer.Transfer(dampen, "dampen");
        transfer.Transfer(bounce, "bounce");
        transfer.Transfer(energyLoss, "energyLossOnCollision");
        for (MinMaxCurve* curve : {&m_Dampen, &m_Bounce, &m_EnergyLossOnCollision})
            curve->minMaxState = kMMCScalar;
        m_Dampen.SetScalar(dampen);
        m_Bounce.SetScalar(bounce);
        m_EnergyLossOnCollision.SetScalar(energyLoss);
    }
}

INSTANTIATE_PARTICLE_TRANSFER(CollisionModule)

// ------------------------------------------------------------------ update

#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    const float kNoPlane = std::numeric_limits<float>::max();
    const float kParallel = 1.1920929e-7F;
    const int32_t kTwoSided = 1;

    // One particle's contact plane for this step.
    struct ColliderInfo
    {
        Plane plane;
        int32_t flags;      // bit 0 two-sided, bits 1 to 31 the collider's instance ID
        int32_t secondID;   // the collider's body, or the collider, as the query reports it
    };

    int32_t WithColliderID(int32_t flags, int32_t id) { return (int32_t)(((uint32_t)id << 1) | ((uint32_t)flags & 1u)); }
    int32_t ColliderID(int32_t flags) { return flags >> 1; }

    ColliderInfo NoContact(bool twoSided)
    {
        ColliderInfo info;
        info.plane = Plane(0.0F, 0.0F, 0.0F, kNoPlane);
        info.flags = twoSided ? -1 : -2;
        info.secondID = -1;
        return info;
    }

    // What one step's contact search leaves for the response loop.
    struct CollisionInfo
    {
        explicit CollisionInfo(size_t count) : numCast(0), numCached(0), numPlaneContacts(0), colliders(kMemTempJobAlloc)
        {
            colliders.resize_uninitialized(count);
        }
        uint64_t numCast;
        uint64_t numCached;
        uint64_t numPlaneContacts;
        dynamic_array<ColliderInfo> colliders;
    };

    // A plane through the transform's position, facing along its up axis.
    Plane PlaneOf(const Transform& transform)
    {
        const Vector3f n = transform.TransformDirection(Vector3f(0.0F, 1.0F, 0.0F));
        Plane plane(n, -Dot(n, transform.GetPosition()));
        plane.NormalizeRobust();
        return plane;
    }

    // The plane of world space in the space whose points go to the world by m.
    Plane ToSpaceOf(const Matrix4x4f& m, const Plane& world)
    {
        const Vector3f& n = world.normal;
        const float* c = m.m_Data;
        Plane local(Vector3f(c[0] * n.x + c[1] * n.y + c[2] * n.z, c[4] * n.x + c[5] * n.y + c[6] * n.z, c[8] * n.x + c[9] * n.y + c[10] * n.z),
                    Dot(n, m.GetPosition()) + world.distance);
        local.NormalizeRobust();
        return local;
    }

    Vector3f Direction(const Vector3f& from, const Vector3f& to)
    {
        const Vector3f d = to - from;
        const float length = Magnitude(d);
        return length > 0.0F ? d / length : Vector3f(0.0F, 0.0F, 0.0F);
    }
}

void CollisionModule::Allocate(ParticleSystemState& state) const
{
    state.numCollisionPlanes = 0;
    if (type != 0)
        return;
    for (const PPtr<Transform>& slot : planes)
        if (const Transform* transform = slot)
            state.collisionPlanes[state.numCollisionPlanes++] = PlaneOf(*transform);
}

void CollisionModule::Cache(const ParticleSystemReadOnlyState& readOnly, ParticleSystemState& state) const
{
    if (type != 0 || !readOnly.moveWithTransform)
        return;
    for (int i = 0; i < state.numCollisionPlanes; ++i)
        state.collisionPlanes[i] = ToSpaceOf(state.localToWorld, state.collisionPlanes[i]);
}

void CollisionModule::FreeCache(ParticleSystemState& state)
{
    state.numCollisionPlanes = 0;
}

namespace
{
    struct Parameters
    {
        float minKillSpeedSqr;
        float radiusScale;
        PlaneColliderCache_dense_hashmap* cache;   // null at quality 0
        int64_t budget;
        size_t firstCast;
        float voxelSize;
        bool local;
        const Matrix4x4f* localToWorld;
        const Matrix4x4f* worldToLocal;
    };

    void PlaneCollision(const ParticleSystemState& state, const ParticleSystemParticles& ps, size_t first, const Parameters& p, CollisionInfo& info)
    {
        const size_t count = ps.array_size();
        for (size_t i = first; i < count; ++i)
        {
            ColliderInfo& c = info.colliders[i];
            c = NoContact(false);
            const float r = ps.size[i] * 0.5F * p.radiusScale;
            for (int k = 0; k < state.numCollisionPlanes; ++k)
            {
                const Plane& plane = state.collisionPlanes[k];
                if (plane.GetDistanceToPoint(ps.position[i]) <= r)
                {
                    c.plane = plane;
                    c.flags = 0;
                    c.secondID = 0;
                    ++info.numPlaneContacts;
                    break;
                }
            }
        }
    }

    // Where particle i was at the start of the step, in world space.
    Vector3f PreviousWorldPosition(const ParticleSystemParticles& ps, size_t i, float dt, const Parameters& p)
    {
        const Vector3f from = ps.position[i] - (ps.velocity[i] + ps.animatedVelocity[i]) * dt;
        return p.local ? p.localToWorld->MultiplyPoint3(from) : from;
    }

    void ReadCache(const ParticleSystemParticles& ps, size_t begin, size_t end, float dt, const Parameters& p, CollisionInfo& info)
    {
        for (size_t i = begin; i < end; ++i)
        {
            ColliderInfo& c = info.colliders[i];
            c = NoContact(false);
            const Vector3f from = PreviousWorldPosition(ps, i, dt, p);
            const Vector3f to = p.local ? p.localToWorld->MultiplyPoint3(ps.position[i]) : ps.position[i];
            int32_t id, second;
            Plane plane;
            if (p.cache->Find(from, to - from, plane, id, second, p.voxelSize))
            {
                c.plane = plane;
                c.flags = WithColliderID(0, id);
                c.secondID = second;
                ++info.numCached;
            }
        }
    }

    template<class Query>
    void WorldCollision(const ParticleSystemParticles& ps, size_t first, float dt, const Parameters& p, CollisionInfo& info, Query&& query)
    {
        const size_t count = ps.array_size();
        const bool cached = p.cache != nullptr;
        const size_t begin = cached ? p.firstCast : first;
        const size_t end = cached ? (size_t)std::min<uint64_t>(count, (uint64_t)begin + (uint64_t)std::max<int64_t>(p.budget, 0)) : count;
        dynamic_array<BatchedRaycast> casts(kMemTempJobAlloc);
        casts.resize_uninitialized(end - begin);
        const float reach = std::max(p.voxelSize, 4.0F * p.voxelSize);
        for (size_t i = begin; i < end; ++i)
        {
            BatchedRaycast& cast = casts[i - begin];
            cast.index = (uint32_t)(i - begin);
            cast.to = ps.position[i];
            cast.from = ps.position[i] - (ps.velocity[i] + ps.animatedVelocity[i]) * dt;
            cast.radius = ps.size[i] * 0.5F * p.radiusScale;
            if (cached)
                cast.to = cast.from + Direction(cast.from, cast.to) * reach;
            if (p.local)
            {
                cast.from = p.localToWorld->MultiplyPoint3(cast.from);
                cast.to = p.localToWorld->MultiplyPoint3(cast.to);
            }
            info.colliders[i] = NoContact(!cached);
        }
        info.numCast = end - begin;
        if (!casts.empty())
        {
            dynamic_array<BatchedRaycastResult> results(kMemTempJobAlloc);
            results.resize_uninitialized(casts.size());
            const int hits = std::min<int>(query(casts, results), (int)results.size());
            for (int h = 0; h < hits; ++h)
            {
                BatchedRaycastResult& result = results[h];
                if (result.index < 0 || (size_t)result.index >= casts.size())
                    continue;
                Vector3f point = result.point, normal = result.normal;
                if (p.local)
                {
                    point = p.worldToLocal->MultiplyPoint3(point);
                    normal = p.worldToLocal->MultiplyVector3(normal);
                }
                ColliderInfo& c = info.colliders[begin + (size_t)result.index];
                c.plane = Plane(normal, -Dot(point, normal));
                c.flags = WithColliderID(c.flags, result.colliderInstanceID);
                c.secondID = result.bodyInstanceID;
                if (cached)
                {
                    if (p.cache->size() >= CollisionModule::kMaxPlaneCacheEntries)
                        p.cache->Clear();
                    const BatchedRaycast& cast = casts[(size_t)result.index];
                    p.cache->Replace(cast.from, cast.to - cast.from, c.plane, result.colliderInstanceID, result.bodyInstanceID, p.voxelSize);
                }
            }
        }
        if (cached)
        {
            ReadCache(ps, first, std::max(first, begin), dt, p, info);
            ReadCache(ps, end, count, dt, p, info);
        }
    }

    // Reflects particle i about the plane (point h, normal n) with the
    // step's bounce and dampening, ages it by the lifetime loss, fires the
    // collision sub-emitters and records the event for scripts.
    void CalculateCollisionResponse(CollisionModule& module, const ParticleSystemState& state, ParticleSystemParticles& ps, size_t i,
                                    const Vector3f& h, const Vector3f& n, int32_t colliderID, int32_t secondID, bool local,
                                    ParticleCollisionHost& host)
    {
        Rand& random = module.GetRandom();
        const float rb = random.NextFloat();
        const float re = random.NextFloat();
        const float rd = random.NextFloat();
        const float bounce = Evaluate(module.m_Bounce, 0.0F, rb);
        const float energyLoss = Evaluate(module.m_EnergyLossOnCollision, 0.0F, re);
        const float dampen = Evaluate(module.m_Dampen, 0.0F, rd);

        const Vector3f v = ps.velocity[i] + ps.animatedVelocity[i];
        const Vector3f delta = ps.position[i] - h;
        const Vector3f mirrored = (delta - n * (2.0F * Dot(delta, n))) * (1.0F - dampen);
        ps.position[i] = h + mirrored - n * ((1.0F - bounce) * Dot(mirrored, n));
        const Vector3f reflected = (v - n * (2.0F * Dot(v, n))) * (1.0F - dampen);
        ps.velocity[i] = reflected - n * ((1.0F - bounce) * Dot(reflected, n)) - ps.animatedVelocity[i];

        if (state.numSubEmitterCollision > 0)
            host.EmitCollisionSubEmitters(ps, i);
        ps.lifetime[i] += energyLoss * 100.0F;
        if (ps.GetUsesCollisionEvents() && colliderID != 0)
        {
            ParticleCollisionEvent event;
            event.intersection = local ? state.localToWorld.MultiplyPoint3(h) : h;
            event.normal = local ? state.localToWorld.MultiplyVector3(n) : n;
            event.velocity = local ? state.localToWorld.MultiplyVector3(v) : v;
            event.colliderInstanceID = colliderID;
            event.rigidBodyOrColliderInstanceID = secondID;
            ps.collisionEvents.AddEvent(event);
        }
    }

    void PerformPlaneCollisions(CollisionModule& module, const Parameters& p, const ParticleSystemState& state, ParticleSystemParticles& ps,
                                size_t first, float dt, ColliderInfo* colliders, ParticleCollisionHost& host)
    {
        const bool planeMode = module.type == 0;
        size_t count = ps.array_size();
        for (size_t i = first; i < count;)
        {
            const ColliderInfo& c = colliders[i];
            if (c.plane.distance == kNoPlane)
            {
                ++i;
                continue;
            }
            const Vector3f& n = c.plane.normal;
            const Vector3f v = ps.velocity[i] + ps.animatedVelocity[i];
            Vector3f hit;
            if (planeMode)
            {
                const float r = ps.size[i] * 0.5F * p.radiusScale;
                const float e = c.plane.GetDistanceToPoint(ps.position[i]);
                const float s = Dot(n, v);
                if (e > r || std::fabs(s) < kParallel)
                {
                    ++i;
                    continue;
                }
                // On the particle's path where it is r from the plane.
                hit = ps.position[i] + v * ((r - e) / s);
            }
            else
            {
                const Vector3f delta = v * dt;
                const float s = Dot(n, delta);
                const bool twoSided = (c.flags & kTwoSided) != 0;
                if (std::fabs(s) < kParallel || (!twoSided && s >= 0.0F))
                {
                    ++i;
                    continue;
                }
                const Vector3f start = ps.position[i] - delta;
                const float t = -c.plane.GetDistanceToPoint(start) / s;
                if (!twoSided && (t < 0.0F || t > 1.0F))
                {
                    ++i;
                    continue;
                }
                hit = start + delta * t + n * 0.00001F;
            }
            CalculateCollisionResponse(module, state, ps, i, hit, n, ColliderID(c.flags), c.secondID, p.local, host);
            const Vector3f after = ps.velocity[i] + ps.animatedVelocity[i];
            if (ps.lifetime[i] > 100.0F || p.minKillSpeedSqr > SqrMagnitude(after))
            {
                // The last particle takes slot i and is handled next.
                colliders[i] = colliders[count - 1];
                host.KillParticle(ps, i, count);
            }
            else
                ++i;
        }
        ps.array_resize(count);
    }
}

void CollisionModule::Update(const ParticleSystemReadOnlyState& readOnly, ParticleSystemState& state, ParticleSystemParticles& ps, size_t first,
                             float dt, ParticleCollisionHost& host)
{
    const size_t count = ps.array_size();
    if (first >= count)
        return;
    ps.SetUsesCollisionEvents(collisionMessages);

    Parameters p;
    p.minKillSpeedSqr = minKillSpeed * minKillSpeed;
    p.radiusScale = radiusScale;
    p.cache = quality > 0 ? &m_PlaneCache : nullptr;
    p.budget = state.rayBudget;
    p.firstCast = state.nextParticleToTrace < count ? std::max<size_t>((size_t)state.nextParticleToTrace, first) : first;
    p.voxelSize = voxelSize;
    p.local = readOnly.moveWithTransform;
    p.localToWorld = &state.localToWorld;
    p.worldToLocal = &state.worldToLocal;

    CollisionInfo info(count);
    if (type == 0)
        PlaneCollision(state, ps, first, p, info);
    else if (collisionMode == 0)
    {
        if (IRaycast* raycast = GetRaycastInterface())
            WorldCollision(ps, first, dt, p, info, [&](const dynamic_array<BatchedRaycast>& casts, dynamic_array<BatchedRaycastResult>& results) {
                return raycast->BatchIntersect(casts, results, (int)collidesWith.m_Bits, collidesWithDynamic, maxCollisionShapes, 0, interiorCollisions);
            });
    }
    else if (collisionMode == 1)
    {
        if (IPhysics2D* physics = GetIPhysics2D())
            WorldCollision(ps, first, dt, p, info, [&](const dynamic_array<BatchedRaycast>& casts, dynamic_array<BatchedRaycastResult>& results) {
                return physics->BatchIntersect(casts, results, collidesWith.m_Bits, maxCollisionShapes);
            });
    }
    state.nextParticleToTrace = (uint64_t)std::max<int64_t>(p.budget, 0) + p.firstCast;
    state.rayBudget = std::max<int64_t>(p.budget - (int64_t)info.numCast, 0);

    if (info.numCast == 0 && info.numCached == 0 && info.numPlaneContacts == 0)
        return;
    PerformPlaneCollisions(*this, p, state, ps, first, dt, info.colliders.data(), host);
    if (ps.GetUsesCollisionEvents())
        ps.collisionEvents.SortCollisionEventThreadArray();
}
