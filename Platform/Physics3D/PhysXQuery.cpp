// Scene queries: rays, overlaps and sweeps through Bullet's world queries,
// with the kit's filtering (query flags, filter words, pre- and post-filter)
// and its block and touch results.
#include "Platform/Physics3D/PhysXSceneImpl.h"

#include <algorithm>
#include <cmath>

namespace physx
{
PxShape* ResultShape(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info)
{
    return info ? ShapeOf(o, info->m_triangleIndex, info->m_shapePart) : ShapeOf(o, -1);
}

void FillLocationHit(PxLocationHit& hit, const btCollisionObject& o, PxShape* shape, PxReal distance, const PxVec3& position,
                     const btVector3& normal, bool normalInWorldSpace)
{
    hit.actor = shape->getActor();
    hit.shape = shape;
    hit.distance = distance;
    hit.position = position;
    hit.normal = FromBullet(normalInWorldSpace ? normal : o.getWorldTransform().getBasis() * normal);
    hit.flags = PxHitFlags(static_cast<PxU16>(PxHitFlag::ePOSITION | PxHitFlag::eNORMAL | PxHitFlag::eDISTANCE));
}

namespace
{
// Collects the block and the touches of one query, then hands them over.
template <typename HitType>
struct HitCollector
{
    HitType block;
    bool hasBlock = false;
    KitVector<HitType> touches;

    void Add(PxQueryHitType::Enum type, const HitType& hit)
    {
        if (type == PxQueryHitType::eBLOCK)
        {
            if (!hasBlock || hit.distance < block.distance)
            {
                block = hit;
                hasBlock = true;
            }
        }
        else if (type == PxQueryHitType::eTOUCH)
        {
            touches.push_back(hit);
        }
    }

    // Touches beyond the block are dropped; the rest go through the
    // caller's buffer, drained by processTouches while it asks for more.
    bool Deliver(PxHitCallback<HitType>& out)
    {
        out.hasBlock = hasBlock;
        if (hasBlock)
            out.block = block;
        out.nbTouches = 0;
        bool goOn = true;
        for (const HitType& t : touches)
        {
            if (hasBlock && t.distance > block.distance)
                continue;
            if (out.maxNbTouches == 0 || !goOn)
                break;
            out.touches[out.nbTouches++] = t;
            if (out.nbTouches == out.maxNbTouches)
            {
                goOn = out.processTouches(out.touches, out.nbTouches);
                if (goOn)
                    out.nbTouches = 0;
            }
        }
        out.finalizeQuery();
        return out.hasAnyHits();
    }
};

// The triangle of a triangle-mesh hit and the hit's barycentric
// coordinates on it (position = (1 − u − v)·a + u·b + v·c).
void FillTriangleHit(PxRaycastHit& hit, const PxTriangleMeshGeometry& mesh, const PxTransform& shapePose, int triangle)
{
    const PxTriangleMesh& m = *mesh.triangleMesh;
    if (triangle < 0 || PxU32(triangle) >= m.getNbTriangles())
        return;
    hit.faceIndex = PxU32(triangle);
    const PxVec3 s = mesh.scale.scale;
    const PxU32* t = m.getTriangles() + 3 * triangle;
    const PxVec3* v = m.getVertices();
    auto scaled = [&](const PxVec3& p) { return PxVec3(p.x * s.x, p.y * s.y, p.z * s.z); };
    const PxVec3 a = scaled(v[t[0]]), e1 = scaled(v[t[1]]) - a, e2 = scaled(v[t[2]]) - a;
    const PxVec3 p = shapePose.getInverse().transform(hit.position) - a;
    const PxReal d11 = e1.dot(e1), d12 = e1.dot(e2), d22 = e2.dot(e2), p1 = p.dot(e1), p2 = p.dot(e2);
    const PxReal denominator = d11 * d22 - d12 * d12;
    if (!(std::fabs(denominator) > 0))
        return;
    hit.u = (d22 * p1 - d12 * p2) / denominator;
    hit.v = (d11 * p2 - d12 * p1) / denominator;
    hit.flags |= PxHitFlag::eUV;
}

// Face and barycentric coordinates of a ray hit on a triangle-mesh shape.
void FillMeshDetails(PxRaycastHit& hit, const PxShape& shape, const btCollisionWorld::LocalShapeInfo* info)
{
    PxTriangleMeshGeometry mesh;
    if (!info || info->m_shapePart < 0 || !shape.getTriangleMeshGeometry(mesh))
        return;
    FillTriangleHit(hit, mesh, shape.getActor()->getGlobalPose() * shape.getLocalPose(), info->m_triangleIndex);
}

bool SingleShape(const btCollisionObject* o)
{
    return o->getUserIndex() == kTriggerObject || ShapeAccess::SimulationShapeCount(*ActorOf(o)) <= 1;
}

// Rays and sweeps through a world of unbounded size: no further than the
// far side of the broad phase's bounds.
PxReal ClampDistance(const btBroadphaseInterface& broadphase, const PxVec3& origin, PxReal distance)
{
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    if (!(lo.x() <= hi.x()))
        return std::min(distance, PxReal(1));
    const btVector3 center = (lo + hi) * 0.5f;
    const PxReal reach = (ToBullet(origin) - center).length() + (hi - lo).length() * 0.5f + 1;
    return std::min(distance, reach);
}

struct RayCallback final : btCollisionWorld::RayResultCallback
{
    RayCallback(const QueryFilter& f, const PxVec3& o, const PxVec3& d, PxReal length, bool anyHit)
        : filter(f), origin(o), dir(d), distance(length), stopAtFirstBlock(anyHit)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == 0)
            return false;
        const PxRigidActor* actor = ActorOf(o);
        if (!filter.WantsActor(*actor))
            return false;
        if (!SingleShape(o))
            return true; // each child is asked in addSingleResult
        const PxShape* shape = ShapeOf(o, -1);
        objectType = shape ? filter.Classify(*shape, *actor) : PxQueryHitType::eNONE;
        return objectType != PxQueryHitType::eNONE;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        const btCollisionObject* o = r.m_collisionObject;
        PxShape* shape = ResultShape(o, r.m_localShapeInfo);
        if (!shape)
            return m_closestHitFraction;
        PxRigidActor* actor = ActorOf(o);
        PxQueryHitType::Enum type = SingleShape(o) ? objectType : filter.Classify(*shape, *actor);
        if (type == PxQueryHitType::eNONE)
            return m_closestHitFraction;
        PxRaycastHit hit;
        const PxReal at = r.m_hitFraction * distance;
        FillLocationHit(hit, *o, shape, at, origin + dir * at, r.m_hitNormalLocal, normalInWorldSpace);
        FillMeshDetails(hit, *shape, r.m_localShapeInfo);
        type = filter.PostFilter(type, hit);
        hits.Add(type, hit);
        if (type == PxQueryHitType::eBLOCK && (hits.block.shape == shape))
        {
            m_collisionObject = o;
            m_closestHitFraction = stopAtFirstBlock ? 0 : std::min(m_closestHitFraction, r.m_hitFraction);
        }
        return m_closestHitFraction;
    }

    const QueryFilter& filter;
    PxVec3 origin, dir;
    PxReal distance;
    bool stopAtFirstBlock;
    mutable PxQueryHitType::Enum objectType = PxQueryHitType::eNONE;
    HitCollector<PxRaycastHit> hits;
};

bool ValidRay(const PxVec3& origin, const PxVec3& dir, PxReal distance)
{
    return IsFinite(origin) && IsFinite(dir) && std::fabs(dir.magnitudeSquared() - 1) < 1e-3f && distance >= 0 && !std::isnan(distance);
}

// A Bullet shape for a query geometry, on the stack.
struct QueryShape
{
    explicit QueryShape(const PxGeometry& g)
    {
        switch (g.getType())
        {
            case PxGeometryType::eBOX:
                if (static_cast<const PxBoxGeometry&>(g).isValid())
                    shape = new (storage) btBoxShape(ToBullet(static_cast<const PxBoxGeometry&>(g).halfExtents));
                break;
            case PxGeometryType::eSPHERE:
                if (static_cast<const PxSphereGeometry&>(g).isValid())
                    shape = new (storage) btSphereShape(static_cast<const PxSphereGeometry&>(g).radius);
                break;
            case PxGeometryType::eCAPSULE:
            {
                const PxCapsuleGeometry& c = static_cast<const PxCapsuleGeometry&>(g);
                if (c.isValid())
                    shape = new (storage) btCapsuleShapeX(c.radius, 2 * c.halfHeight);
                break;
            }
            default: break;
        }
    }
    ~QueryShape()
    {
        if (shape)
            shape->~btConvexInternalShape();
    }
    QueryShape(const QueryShape&) = delete;
    QueryShape& operator=(const QueryShape&) = delete;

    alignas(16) unsigned char storage[std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShapeX)})];
    btConvexInternalShape* shape = nullptr;
};

// The shapes a query shape at a pose overlaps.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback
{
    OverlapCallback(const QueryFilter& f, const btCollisionObject& q) : filter(f), query(q) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o->getUserIndex() != 0 && filter.WantsActor(*ActorOf(o));
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                             const btCollisionObjectWrapper* w1, int part1, int index1) override
    {
        if (cp.getDistance() > 0)
            return 0;
        const bool firstIsQuery = w0->getCollisionObject() == &query;
        const btCollisionObject* o = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        PxShape* shape = firstIsQuery ? ShapeOf(o, index1, part1) : ShapeOf(o, index0, part0);
        if (!shape || std::find(seen.begin(), seen.end(), shape) != seen.end())
            return 0;
        seen.push_back(shape);
        found.push_back(shape);
        return 0;
    }

    const QueryFilter& filter;
    const btCollisionObject& query;
    KitVector<PxShape*> seen, found;
};

void OverlappingShapes(const btCollisionWorld& world, const btCollisionShape& shape, const PxTransform& pose,
                       const QueryFilter& filter, KitVector<PxShape*>& out)
{
    btCollisionObject query;
    query.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    query.setWorldTransform(ToBullet(pose));
    OverlapCallback callback(filter, query);
    const_cast<btCollisionWorld&>(world).contactTest(&query, callback);
    out.swap(callback.found);
}

struct SweepCallback final : btCollisionWorld::ConvexResultCallback
{
    SweepCallback(const QueryFilter& f, const PxVec3& o, const PxVec3& d, PxReal length, const KitVector<PxShape*>& skip)
        : filter(f), origin(o), dir(d), distance(length), initial(skip)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o->getUserIndex() != 0 && filter.WantsActor(*ActorOf(o));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        const btCollisionObject* o = r.m_hitCollisionObject;
        PxShape* shape = ResultShape(o, r.m_localShapeInfo);
        if (!shape || std::find(initial.begin(), initial.end(), shape) != initial.end())
            return m_closestHitFraction;
        PxRigidActor* actor = ActorOf(o);
        PxQueryHitType::Enum type = filter.Classify(*shape, *actor);
        if (type == PxQueryHitType::eNONE)
            return m_closestHitFraction;
        PxSweepHit hit;
        FillLocationHit(hit, *o, shape, r.m_hitFraction * distance, FromBullet(r.m_hitPointLocal), r.m_hitNormalLocal,
                        normalInWorldSpace);
        type = filter.PostFilter(type, hit);
        hits.Add(type, hit);
        if (type == PxQueryHitType::eBLOCK)
            m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
        return m_closestHitFraction;
    }

    const QueryFilter& filter;
    PxVec3 origin, dir;
    PxReal distance;
    const KitVector<PxShape*>& initial;
    HitCollector<PxSweepHit> hits;
};
} // namespace

bool PxScene::raycast(const PxVec3& origin, const PxVec3& unitDir, PxReal distance, PxRaycastCallback& hitCall,
                      PxHitFlags hitFlags, const PxQueryFilterData& filterData, PxQueryFilterCallback* filterCall) const
{
    hitCall.hasBlock = false;
    hitCall.nbTouches = 0;
    if (!ValidRay(origin, unitDir, distance))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxScene::raycast: invalid origin, direction or distance");
        return false;
    }
    const QueryFilter filter{filterData, filterCall, hitFlags};
    const PxReal length = ClampDistance(m_Impl->broadphase, origin, distance);
    RayCallback callback(filter, origin, unitDir, length, filterData.flags.isSet(PxQueryFlag::eANY_HIT));
    if (length > 0)
        m_Impl->world.rayTest(ToBullet(origin), ToBullet(origin + unitDir * length), callback);
    return callback.hits.Deliver(hitCall);
}

bool PxScene::overlap(const PxGeometry& geometry, const PxTransform& pose, PxOverlapCallback& hitCall,
                      const PxQueryFilterData& filterData, PxQueryFilterCallback* filterCall) const
{
    hitCall.hasBlock = false;
    hitCall.nbTouches = 0;
    QueryShape shape(geometry);
    if (!shape.shape || !IsFinite(pose))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxScene::overlap: invalid geometry or pose");
        return false;
    }
    const QueryFilter filter{filterData, filterCall, PxHitFlags()};
    KitVector<PxShape*> shapes;
    OverlappingShapes(m_Impl->world, *shape.shape, pose, filter, shapes);
    // Overlaps have no distance: every kept shape is a touch, and a block
    // ends the query.
    KitVector<PxOverlapHit> touches;
    for (PxShape* s : shapes)
    {
        PxOverlapHit hit;
        hit.shape = s;
        hit.actor = s->getActor();
        PxQueryHitType::Enum type = filter.Classify(*s, *hit.actor);
        if (type != PxQueryHitType::eNONE)
            type = filter.PostFilter(type, hit);
        if (type == PxQueryHitType::eBLOCK)
        {
            hitCall.block = hit;
            hitCall.hasBlock = true;
            break;
        }
        if (type == PxQueryHitType::eTOUCH)
            touches.push_back(hit);
    }
    for (const PxOverlapHit& t : touches)
    {
        if (hitCall.maxNbTouches == 0)
            break;
        hitCall.touches[hitCall.nbTouches++] = t;
        if (hitCall.nbTouches == hitCall.maxNbTouches)
        {
            if (!hitCall.processTouches(hitCall.touches, hitCall.nbTouches))
                break;
            hitCall.nbTouches = 0;
        }
    }
    hitCall.finalizeQuery();
    return hitCall.hasAnyHits();
}

bool PxScene::sweep(const PxGeometry& geometry, const PxTransform& pose, const PxVec3& unitDir, PxReal distance,
                    PxSweepCallback& hitCall, PxHitFlags hitFlags, const PxQueryFilterData& filterData,
                    PxQueryFilterCallback* filterCall) const
{
    hitCall.hasBlock = false;
    hitCall.nbTouches = 0;
    QueryShape shape(geometry);
    if (!shape.shape || !IsFinite(pose) || !ValidRay(pose.p, unitDir, distance))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxScene::sweep: invalid geometry, pose, direction or distance");
        return false;
    }
    const QueryFilter filter{filterData, filterCall, hitFlags};
    // Shapes the geometry overlaps where it starts are hits at distance 0.
    KitVector<PxShape*> initial;
    OverlappingShapes(m_Impl->world, *shape.shape, pose, filter, initial);
    const PxReal length = ClampDistance(m_Impl->broadphase, pose.p, distance);
    SweepCallback callback(filter, pose.p, unitDir, length, initial);
    for (PxShape* s : initial)
    {
        PxSweepHit hit;
        hit.shape = s;
        hit.actor = s->getActor();
        PxQueryHitType::Enum type = filter.Classify(*s, *hit.actor);
        if (type == PxQueryHitType::eNONE)
            continue;
        hit.distance = 0;
        hit.position = pose.p;
        hit.normal = -unitDir;
        hit.flags = PxHitFlags(static_cast<PxU16>(PxHitFlag::eDISTANCE | PxHitFlag::eNORMAL));
        callback.hits.Add(filter.PostFilter(type, hit), hit);
    }
    if (length > 0 && !callback.hits.hasBlock)
    {
        const btTransform from = ToBullet(pose);
        const btTransform to(from.getRotation(), ToBullet(pose.p + unitDir * length));
        m_Impl->world.convexSweepTest(shape.shape, from, to, callback, 0);
    }
    return callback.hits.Deliver(hitCall);
}

namespace
{
// A Bullet shape for any geometry and the pose it sits at: the primitives
// on the stack, meshes and height fields on the heap.
struct AnyGeometryShape
{
    AnyGeometryShape(const PxGeometry& g, const PxTransform& geometryPose) : primitive(g), pose(geometryPose)
    {
        shape = primitive.shape;
        if (!shape && g.getType() >= PxGeometryType::eCONVEXMESH && g.getType() <= PxGeometryType::eHEIGHTFIELD)
        {
            const bool valid = g.getType() == PxGeometryType::eCONVEXMESH      ? static_cast<const PxConvexMeshGeometry&>(g).isValid()
                               : g.getType() == PxGeometryType::eTRIANGLEMESH ? static_cast<const PxTriangleMeshGeometry&>(g).isValid()
                                                                               : static_cast<const PxHeightFieldGeometry&>(g).isValid();
            if (valid)
            {
                owned = CreateMeshBulletShape(g);
                shape = owned;
                pose = geometryPose * BulletShapeOffset(g);
            }
        }
    }
    ~AnyGeometryShape() { DestroyBulletShape(owned); }
    AnyGeometryShape(const AnyGeometryShape&) = delete;
    AnyGeometryShape& operator=(const AnyGeometryShape&) = delete;

    QueryShape primitive;
    btCollisionShape* owned = nullptr;
    btCollisionShape* shape = nullptr;
    PxTransform pose;
};

// The closest hit of one ray with the triangle it met, if any.
struct ClosestWithTriangle final : btCollisionWorld::ClosestRayResultCallback
{
    using ClosestRayResultCallback::ClosestRayResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        triangle = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart >= 0 ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int triangle = -1;
};
} // namespace

PxU32 PxGeometryQuery::raycast(const PxVec3& origin, const PxVec3& unitDir, const PxGeometry& geometry, const PxTransform& pose,
                               PxReal maxDist, PxHitFlags, PxU32 maxHits, PxRaycastHit* rayHits)
{
    AnyGeometryShape shape(geometry, pose);
    if (!shape.shape || !IsFinite(pose) || !ValidRay(origin, unitDir, maxDist) || !std::isfinite(maxDist))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxGeometryQuery::raycast: invalid geometry, pose or ray");
        return 0;
    }
    if (maxHits == 0)
        return 0;
    btCollisionObject object;
    object.setCollisionShape(shape.shape);
    object.setWorldTransform(ToBullet(shape.pose));
    const btVector3 from = ToBullet(origin), to = ToBullet(origin + unitDir * maxDist);
    ClosestWithTriangle result(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to), &object,
                                    shape.shape, object.getWorldTransform(), result);
    if (!result.hasHit())
        return 0;
    PxRaycastHit& hit = rayHits[0];
    hit = PxRaycastHit();
    hit.distance = result.m_closestHitFraction * maxDist;
    hit.position = FromBullet(result.m_hitPointWorld);
    hit.normal = FromBullet(result.m_hitNormalWorld);
    hit.flags = PxHitFlags(static_cast<PxU16>(PxHitFlag::ePOSITION | PxHitFlag::eNORMAL | PxHitFlag::eDISTANCE));
    if (geometry.getType() == PxGeometryType::eTRIANGLEMESH)
        FillTriangleHit(hit, static_cast<const PxTriangleMeshGeometry&>(geometry), pose, result.triangle);
    return 1;
}

PxBounds3 PxGeometryQuery::getWorldBounds(const PxGeometry& geometry, const PxTransform& pose, PxReal inflation)
{
    PxBounds3 bounds;
    AnyGeometryShape shape(geometry, pose);
    if (!shape.shape || !IsFinite(pose))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxGeometryQuery::getWorldBounds: invalid geometry or pose");
        return bounds;
    }
    btVector3 lo, hi;
    shape.shape->getAabb(ToBullet(shape.pose), lo, hi);
    const btVector3 center = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f * inflation;
    bounds.minimum = FromBullet(center - half);
    bounds.maximum = FromBullet(center + half);
    return bounds;
}

// --- Batched rays -------------------------------------------------------------------

namespace
{
// The batch's filter shaders as a query's pre- and post-filter.
struct BatchFilter final : PxQueryFilterCallback
{
    explicit BatchFilter(const PxBatchQueryDesc& d) : desc(d) {}
    PxQueryHitType::Enum preFilter(const PxFilterData& data, const PxShape* shape, const PxRigidActor*, PxHitFlags& flags) override
    {
        return desc.preFilterShader(data, shape->getQueryFilterData(), desc.filterShaderData, desc.filterShaderDataSize, flags);
    }
    PxQueryHitType::Enum postFilter(const PxFilterData& data, const PxQueryHit& hit) override
    {
        return desc.postFilterShader(data, hit.shape->getQueryFilterData(), desc.filterShaderData, desc.filterShaderDataSize, hit);
    }
    const PxBatchQueryDesc& desc;
};

// Touches go straight into the batch's touch buffer; a full buffer ends the ray.
struct BatchTouches final : PxRaycastCallback
{
    BatchTouches(PxRaycastHit* buffer, PxU32 size) : PxRaycastCallback(buffer, size) {}
    bool processTouches(const PxRaycastHit*, PxU32) override
    {
        overflow = true;
        return false;
    }
    bool overflow = false;
};
} // namespace

PxBatchQuery* PxScene::createBatchQuery(const PxBatchQueryDesc& desc)
{
    if (!desc.isValid())
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxScene::createBatchQuery: the description is not valid");
        return nullptr;
    }
    return new PxBatchQuery(*this, desc);
}

PxBatchQuery::PxBatchQuery(PxScene& scene, const PxBatchQueryDesc& desc) : m_Scene(scene), m_Desc(desc)
{
    m_Rays = static_cast<QueuedRay*>(KitAllocate(sizeof(QueuedRay) * desc.maxRaycastsPerExecute, "PxBatchQuery"));
}

PxBatchQuery::~PxBatchQuery() { KitFree(m_Rays); }

void PxBatchQuery::release() { delete this; }

void PxBatchQuery::raycast(const PxVec3& origin, const PxVec3& unitDir, PxReal distance, PxU16 maxTouchHits, PxHitFlags hitFlags,
                           const PxQueryFilterData& filterData, void* userData)
{
    if (m_RayCount == m_Desc.maxRaycastsPerExecute)
    {
        KIT_ERROR(PxErrorCode::eINVALID_OPERATION, "PxBatchQuery::raycast: more rays than maxRaycastsPerExecute");
        return;
    }
    new (&m_Rays[m_RayCount++]) QueuedRay{origin, unitDir, distance, maxTouchHits, hitFlags, filterData, userData};
}

void PxBatchQuery::execute()
{
    BatchFilter filter(m_Desc);
    PxU32 touchesUsed = 0;
    for (PxU32 i = 0; i < m_RayCount; ++i)
    {
        const QueuedRay& ray = m_Rays[i];
        PxRaycastQueryResult& result = m_Desc.queryMemory.userRaycastResultBuffer[i];
        PxQueryFilterData data = ray.filterData;
        if (m_Desc.preFilterShader)
        {
            data.flags |= PxQueryFlag::ePREFILTER;
            data.flags |= PxQueryFlag::eBATCH_QUERY_LEGACY_BEHAVIOUR;
        }
        if (m_Desc.postFilterShader)
            data.flags |= PxQueryFlag::ePOSTFILTER;
        const PxU32 room = m_Desc.queryMemory.raycastTouchBufferSize - touchesUsed;
        PxRaycastHit* touchBuffer = m_Desc.queryMemory.userRaycastTouchBuffer ? m_Desc.queryMemory.userRaycastTouchBuffer + touchesUsed : nullptr;
        BatchTouches hits(touchBuffer, touchBuffer ? std::min<PxU32>(ray.maxTouchHits, room) : 0);
        m_Scene.raycast(ray.origin, ray.dir, ray.distance, hits, ray.hitFlags, data,
                        (m_Desc.preFilterShader || m_Desc.postFilterShader) ? &filter : nullptr);
        result.block = hits.block;
        result.hasBlock = hits.hasBlock;
        result.touches = hits.nbTouches ? touchBuffer : nullptr;
        result.nbTouches = hits.nbTouches;
        result.userData = ray.userData;
        result.queryStatus = hits.overflow ? PxBatchQueryStatus::eOVERFLOW : PxBatchQueryStatus::eSUCCESS;
        touchesUsed += hits.nbTouches;
    }
    m_RayCount = 0;
}
} // namespace physx
