// The manager's queries of the current world: rays, circle casts, points and
// 3D rays. Each query is a stack object that lives for one call; only the
// result arrays are heap memory.

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "External/Box2D/Collision/Shapes/b2ChainShape.h"
#include "External/Box2D/Collision/Shapes/b2CircleShape.h"
#include "External/Box2D/Collision/Shapes/b2EdgeShape.h"
#include "External/Box2D/Collision/Shapes/b2PolygonShape.h"
#include "External/Box2D/Collision/b2Collision.h"
#include "External/Box2D/Collision/b2Distance.h"
#include "External/Box2D/Collision/b2TimeOfImpact.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "External/Box2D/Dynamics/b2World.h"
#include "External/Box2D/Dynamics/b2WorldCallbacks.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Utilities/SmallStableSort.h"

namespace
{
    // What an infinite (or overflowing) query distance becomes.
    const float kInfiniteDistance = 100000.0F;
    // Below this squared length a segment has no direction.
    const float kSegmentEpsilonSquared = 1.4210855e-14F;
    // A cast shape this close at the start counts as starting inside.
    const float kStartContactDistance = 0.000025F;
    const float kMinimumCastRadius = 0.0001F;

    bool QueriesHitTriggers()
    {
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        return settings == nullptr || settings->GetQueriesHitTriggers();
    }

    bool QueriesStartInColliders()
    {
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        return settings == nullptr || settings->GetQueriesStartInColliders();
    }

    float DepthOf(const Collider2D& collider)
    {
        const Transform* transform = collider.QueryComponentTransform();
        return transform != nullptr ? transform->GetPosition().z : 0.0F;
    }

    // An infinite end becomes the largest float; a range the wrong way round is swapped.
    void NormalizeDepthRange(float& minDepth, float& maxDepth)
    {
        if (std::isinf(minDepth) && minDepth < 0.0F)
            minDepth = -FLT_MAX;
        if (std::isinf(maxDepth) && maxDepth > 0.0F)
            maxDepth = FLT_MAX;
        if (!(minDepth < maxDepth))
            std::swap(minDepth, maxDepth);
    }

    bool IsInfiniteDistance(float distance) { return std::isinf(distance) && distance > 0.0F; }

    void ScaleInfiniteFractions(RaycastHit2D* hits, int count, float distance)
    {
        if (!IsInfiniteDistance(distance))
            return;
        for (int i = 0; i < count; ++i)
            hits[i].fraction *= kInfiniteDistance;
    }

    Vector2f Normalized(const Vector2f& v)
    {
        const float length = std::sqrt(v.x * v.x + v.y * v.y);
        return length > 0.0F ? Vector2f(v.x / length, v.y / length) : Vector2f(0.0F, 0.0F);
    }

    float Length(const Vector2f& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

    // A point that is not finite would pass the shapes' point tests (every
    // comparison with NaN fails), so such queries meet nothing.
    bool IsFinite(const Vector2f& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

    // The collider a fixture reports, or null when the shared filter of every
    // query rejects it: triggers (unless queries hit them), fixtures without
    // a collider or game object, layers outside the mask, depths outside the range.
    Collider2D* FilterFixture(const b2Fixture* fixture, int layerMask, float minDepth, float maxDepth)
    {
        if (fixture->IsSensor() && !QueriesHitTriggers())
            return nullptr;
        Collider2D* collider = static_cast<Collider2D*>(fixture->GetUserData());
        if (collider == nullptr)
            return nullptr;
        const Zuvev::GameObject* gameObject = collider->GetGameObjectPtr();
        if (gameObject == nullptr || ((static_cast<unsigned>(layerMask) >> gameObject->GetLayer()) & 1u) == 0)
            return nullptr;
        const float depth = DepthOf(*collider);
        return minDepth <= depth && depth <= maxDepth ? collider : nullptr;
    }

    // The hit of the collider among the first count, or null.
    RaycastHit2D* FindHit(dynamic_array<RaycastHit2D>& hits, const Collider2D* collider, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            if (hits[i].collider == collider)
                return &hits[i];
        return nullptr;
    }
    RaycastHit2D* FindHit(dynamic_array<RaycastHit2D>& hits, const Collider2D* collider) { return FindHit(hits, collider, hits.size()); }

    // Hits of equal fraction come in no particular order.
    void SortByFraction(dynamic_array<RaycastHit2D>& hits)
    {
        std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    }

    int CopyHits(const dynamic_array<RaycastHit2D>& found, RaycastHit2D* hits, int maxHits)
    {
        const int count = std::min<int>(maxHits, (int)found.size());
        if (count > 0)
            std::copy(found.begin(), found.begin() + count, hits);
        return std::max(count, 0);
    }

    class OverlapPointQuery2D : public b2QueryCallback
    {
    public:
        OverlapPointQuery2D(const Vector2f& point, int layerMask, float minDepth, float maxDepth, dynamic_array<Collider2D*>& colliders)
            : m_Point(point), m_LayerMask(layerMask), m_MinDepth(minDepth), m_MaxDepth(maxDepth), m_Colliders(colliders)
        {
        }

        int RunQuery(b2World& world)
        {
            m_Colliders.clear();
            b2AABB box;
            box.lowerBound = box.upperBound = b2Vec2(m_Point.x, m_Point.y);
            world.QueryAABB(this, box);
            SmallStableSort(m_Colliders.begin(), m_Colliders.end(),
                             [](const Collider2D* a, const Collider2D* b) { return DepthOf(*a) < DepthOf(*b); });
            return (int)m_Colliders.size();
        }

        bool ReportFixture(b2Fixture* fixture) override
        {
            Collider2D* collider = FilterFixture(fixture, m_LayerMask, m_MinDepth, m_MaxDepth);
            if (collider == nullptr || std::find(m_Colliders.begin(), m_Colliders.end(), collider) != m_Colliders.end())
                return true;
            if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), b2Vec2(m_Point.x, m_Point.y)))
                m_Colliders.push_back(collider);
            return true;
        }

    private:
        Vector2f m_Point;
        int m_LayerMask;
        float m_MinDepth;
        float m_MaxDepth;
        dynamic_array<Collider2D*>& m_Colliders;
    };

    class Raycast2DQuery : public b2RayCastCallback
    {
    public:
        // The depth range must be normalised.
        Raycast2DQuery(const Vector2f& start, const Vector2f& end, int layerMask, float minDepth, float maxDepth, dynamic_array<RaycastHit2D>& hits)
            : m_LayerMask(layerMask), m_MinDepth(minDepth), m_MaxDepth(maxDepth), m_Start(start), m_End(end), m_Hits(hits)
        {
        }

        // Colliders containing the start come first (when forced or the
        // settings ask for it), each collider once, sorted by fraction.
        int RunQuery(b2World& world, bool forceStartInColliders)
        {
            const Vector2f segment = m_End - m_Start;
            const float length2 = segment.x * segment.x + segment.y * segment.y;
            if (forceStartInColliders || QueriesStartInColliders())
            {
                dynamic_array<Collider2D*> inside(kMemTempAlloc);
                OverlapPointQuery2D(m_Start, m_LayerMask, m_MinDepth, m_MaxDepth, inside).RunQuery(world);
                const Vector2f normal = length2 > kSegmentEpsilonSquared ? Normalized(m_Start - m_End) : Vector2f(0.0F, 0.0F);
                for (Collider2D* collider : inside)
                {
                    RaycastHit2D hit;
                    hit.centroid = hit.point = m_Start;
                    hit.normal = normal;
                    hit.collider = collider;
                    m_Hits.push_back(hit);
                }
                m_StartHitCount = m_Hits.size();
            }
            if (length2 > kSegmentEpsilonSquared)
                world.RayCast(this, b2Vec2(m_Start.x, m_Start.y), b2Vec2(m_End.x, m_End.y));
            SortByFraction(m_Hits);
            return (int)m_Hits.size();
        }

        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
        {
            Collider2D* collider = FilterFixture(fixture, m_LayerMask, m_MinDepth, m_MaxDepth);
            if (collider == nullptr)
                return -1.0F;
            const Vector2f hitPoint(point.x, point.y);
            const float distance = fraction > 0.0F ? Length(hitPoint - m_Start) : 0.0F;
            // The cast reports each fixture child once: a collider of one
            // fixture with one child can only meet its own start hit.
            const bool oneProxy = collider->GetFixtures().size() == 1 && fixture->GetShape()->GetChildCount() == 1;
            RaycastHit2D* hit = FindHit(m_Hits, collider, oneProxy ? m_StartHitCount : m_Hits.size());
            if (hit == nullptr)
                hit = m_Hits.push_back();
            else if (!(fraction < hit->fraction))
                return 1.0F;
            hit->centroid = hit->point = hitPoint;
            hit->normal = Vector2f(normal.x, normal.y);
            hit->distance = distance;
            hit->fraction = fraction;
            hit->collider = collider;
            return 1.0F;
        }

    private:
        int m_LayerMask;
        float m_MinDepth;
        float m_MaxDepth;
        Vector2f m_Start;
        Vector2f m_End;
        dynamic_array<RaycastHit2D>& m_Hits;
        size_t m_StartHitCount = 0;
    };

    // A shape swept without rotation from start to end, met against every
    // collider whose fixtures overlap the sweep's box.
    class Cast2DQueryBase : public b2QueryCallback
    {
    public:
        struct FixtureContact
        {
            b2Fixture* fixture;
            int childIndex;
            float fraction;
            float distance;
            b2Vec2 castPosition;
            b2Rot castRotation;
            b2Transform bodyTransform;
        };

        Cast2DQueryBase(const Vector2f& start, const Vector2f& end, int layerMask, float minDepth, float maxDepth, dynamic_array<RaycastHit2D>& hits)
            : m_Start(start), m_End(end), m_LayerMask(layerMask), m_MinDepth(minDepth), m_MaxDepth(maxDepth), m_Hits(hits), m_Contacts(kMemDynamicArray)
        {
        }

        int RunQuery(b2World& world, bool forceStartInColliders)
        {
            InitializeQuery();
            m_Hits.clear();
            m_Contacts.clear();
            world.QueryAABB(this, m_QueryBox);
            const bool startInColliders = forceStartInColliders || QueriesStartInColliders();
            size_t kept = 0;
            for (size_t i = 0; i < m_Contacts.size(); ++i)
                if (FindTimeOfImpact(m_Contacts[i], startInColliders))
                    m_Contacts[kept++] = m_Contacts[i];
            m_Contacts.resize_uninitialized(kept);
            SmallStableSort(m_Contacts.begin(), m_Contacts.end(),
                             [](const FixtureContact& a, const FixtureContact& b) { return a.fraction < b.fraction; });
            for (const FixtureContact& contact : m_Contacts)
                AddFixtureContact(contact);
            return (int)m_Hits.size();
        }

        bool ReportFixture(b2Fixture* fixture) override
        {
            if (FilterFixture(fixture, m_LayerMask, m_MinDepth, m_MaxDepth) != nullptr)
            {
                FixtureContact* contact = m_Contacts.push_back();
                contact->fixture = fixture;
                contact->childIndex = -1;
            }
            return true;
        }

    protected:
        virtual const b2Shape& InitializeCastShape() = 0;

    private:
        void InitializeQuery()
        {
            if (m_Initialized)
                return;
            m_Initialized = true;
            NormalizeDepthRange(m_MinDepth, m_MaxDepth);
            m_CastShape = &InitializeCastShape();
            m_StartTransform.Set(b2Vec2(m_Start.x, m_Start.y), m_Angle);
            b2Transform endTransform;
            endTransform.Set(b2Vec2(m_End.x, m_End.y), m_Angle);
            b2AABB endBox;
            m_CastShape->ComputeAABB(&m_QueryBox, m_StartTransform, 0);
            m_CastShape->ComputeAABB(&endBox, endTransform, 0);
            m_QueryBox.Combine(endBox);

            m_TimeOfImpactInput.proxyA.Set(m_CastShape, 0);
            b2Sweep& sweep = m_TimeOfImpactInput.sweepA;
            sweep.localCenter.SetZero();
            sweep.c0.Set(m_Start.x, m_Start.y);
            sweep.c.Set(m_End.x, m_End.y);
            sweep.a0 = sweep.a = m_Angle;
            sweep.alpha0 = 0.0F;
            m_TimeOfImpactInput.tMax = 1.0F;
        }

        // The earliest time the cast shape meets one of the candidate's
        // children; false when it meets none.
        bool FindTimeOfImpact(FixtureContact& contact, bool startInColliders)
        {
            const b2Shape* shape = contact.fixture->GetShape();
            contact.bodyTransform = contact.fixture->GetBody()->GetTransform();
            b2TOIInput input = m_TimeOfImpactInput;
            b2Sweep& still = input.sweepB;
            still.localCenter.SetZero();
            still.c0 = still.c = contact.bodyTransform.p;
            still.a0 = still.a = contact.bodyTransform.q.GetAngle();
            still.alpha0 = 0.0F;
            const int childCount = shape->GetChildCount();
            for (int child = 0; child < childCount; ++child)
            {
                input.proxyB.Set(shape, child);
                float time = 0.0F;
                bool accepted = false;
                if (startInColliders)
                {
                    b2DistanceInput distanceInput;
                    distanceInput.proxyA = input.proxyA;
                    distanceInput.proxyB = input.proxyB;
                    distanceInput.transformA = m_StartTransform;
                    distanceInput.transformB = contact.bodyTransform;
                    distanceInput.useRadii = true;
                    b2SimplexCache cache;
                    cache.count = 0;
                    b2DistanceOutput distanceOutput;
                    b2Distance(&distanceOutput, &cache, &distanceInput);
                    accepted = distanceOutput.distance <= kStartContactDistance;
                }
                if (!accepted)
                {
                    b2TOIOutput output;
                    b2TimeOfImpact(&output, &input);
                    accepted = output.state == b2TOIOutput::e_touching || (startInColliders && output.state == b2TOIOutput::e_overlapped);
                    time = output.t;
                }
                if (!accepted)
                    continue;
                const Vector2f position = m_Start + (m_End - m_Start) * time;
                contact.castPosition.Set(position.x, position.y);
                contact.castRotation.Set(m_Angle);
                contact.distance = Length(position - m_Start);
                contact.fraction = time;
                contact.childIndex = child;
                input.tMax = time;
            }
            return contact.childIndex >= 0;
        }

        void AddFixtureContact(const FixtureContact& contact)
        {
            Collider2D* collider = static_cast<Collider2D*>(contact.fixture->GetUserData());
            if (RaycastHit2D* hit = FindHit(m_Hits, collider))
            {
                if (contact.fraction < hit->fraction)
                    ConvertToRaycastHit(contact, *hit);
                return;
            }
            RaycastHit2D hit;
            if (ConvertToRaycastHit(contact, hit))
                m_Hits.push_back(hit);
        }

        // The contact point and normal (from the collider towards the cast
        // shape) at the hit pose; false when the two make no contact there.
        bool ConvertToRaycastHit(const FixtureContact& contact, RaycastHit2D& hit) const
        {
            b2Transform castTransform;
            castTransform.p = contact.castPosition;
            castTransform.q = contact.castRotation;
            const b2Shape* shape = contact.fixture->GetShape();
            const b2CircleShape& cast = static_cast<const b2CircleShape&>(*m_CastShape);
            b2Manifold manifold;
            manifold.pointCount = 0;
            switch (shape->GetType())
            {
                case b2Shape::e_circle:
                    b2CollideCircles(&manifold, static_cast<const b2CircleShape*>(shape), contact.bodyTransform, &cast, castTransform);
                    break;
                case b2Shape::e_polygon:
                    b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(shape), contact.bodyTransform, &cast, castTransform);
                    break;
                case b2Shape::e_edge:
                    b2CollideEdgeAndCircle(&manifold, static_cast<const b2EdgeShape*>(shape), contact.bodyTransform, &cast, castTransform);
                    break;
                case b2Shape::e_chain:
                {
                    b2EdgeShape edge;
                    static_cast<const b2ChainShape*>(shape)->GetChildEdge(&edge, contact.childIndex);
                    b2CollideEdgeAndCircle(&manifold, &edge, contact.bodyTransform, &cast, castTransform);
                    break;
                }
                default:
                    break;
            }
            if (manifold.pointCount <= 0)
                return false;
            b2WorldManifold world;
            world.Initialize(&manifold, contact.bodyTransform, shape->m_radius, castTransform, cast.m_radius);
            hit.centroid = Vector2f(contact.castPosition.x, contact.castPosition.y);
            hit.point = Vector2f(world.points[0].x, world.points[0].y);
            hit.normal = Vector2f(world.normal.x, world.normal.y);
            hit.distance = contact.distance;
            hit.fraction = contact.fraction;
            hit.collider = static_cast<Collider2D*>(contact.fixture->GetUserData());
            return true;
        }

        Vector2f m_Start;
        Vector2f m_End;
        float m_Angle = 0.0F;
        int m_LayerMask;
        float m_MinDepth;
        float m_MaxDepth;
        const b2Shape* m_CastShape = nullptr;
        b2Transform m_StartTransform;
        b2TOIInput m_TimeOfImpactInput;
        dynamic_array<RaycastHit2D>& m_Hits;
        dynamic_array<FixtureContact> m_Contacts;
        b2AABB m_QueryBox;
        bool m_Initialized = false;
    };

    class CircleCast2DQuery : public Cast2DQueryBase
    {
    public:
        CircleCast2DQuery(const Vector2f& start, const Vector2f& end, float radius, int layerMask, float minDepth, float maxDepth,
                          dynamic_array<RaycastHit2D>& hits)
            : Cast2DQueryBase(start, end, layerMask, minDepth, maxDepth, hits), m_Radius(radius)
        {
        }

    protected:
        const b2Shape& InitializeCastShape() override
        {
            m_Circle.m_radius = m_Radius;
            return m_Circle;
        }

    private:
        float m_Radius;
        b2CircleShape m_Circle;
    };

    // origin + direction (normalised) x distance; an end that lies infinitely
    // far (or is not a number) lies kInfiniteDistance away instead.
    Vector2f SegmentEnd(const Vector2f& origin, const Vector2f& direction, float distance)
    {
        const Vector2f unit = Normalized(direction);
        const Vector2f end = origin + unit * distance;
        return std::isfinite(Length(end - origin)) ? end : origin + unit * kInfiniteDistance;
    }
}

int Physics2DManager::Raycast(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask, float minDepth, float maxDepth,
                              bool startInColliders, RaycastHit2D* hits, int maxHits)
{
    if (maxHits <= 0)
        return 0;
    dynamic_array<RaycastHit2D> found(kMemTempAlloc);
    RaycastAll(origin, direction, distance, layerMask, minDepth, maxDepth, startInColliders, found);
    return CopyHits(found, hits, maxHits);
}

int Physics2DManager::RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask, float minDepth, float maxDepth,
                                 bool startInColliders, dynamic_array<RaycastHit2D>& hits)
{
    b2World* world = GetPhysicsWorld2D();
    if (world == nullptr || !IsFinite(origin) || !IsFinite(direction))
        return 0;
    NormalizeDepthRange(minDepth, maxDepth);
    const Vector2f end = SegmentEnd(origin, direction, distance);
    if (hits.empty())
    {
        const int count = Raycast2DQuery(origin, end, layerMask, minDepth, maxDepth, hits).RunQuery(*world, startInColliders);
        ScaleInfiniteFractions(hits.data(), count, distance);
        return count;
    }
    const size_t first = hits.size();
    dynamic_array<RaycastHit2D> found(kMemTempAlloc);
    const int count = Raycast2DQuery(origin, end, layerMask, minDepth, maxDepth, found).RunQuery(*world, startInColliders);
    ScaleInfiniteFractions(found.data(), count, distance);
    hits.resize_uninitialized(first + count);
    std::copy(found.begin(), found.end(), hits.begin() + first);
    return count;
}

int Physics2DManager::CircleCast(const Vector2f& origin, float radius, const Vector2f& direction, float distance, int layerMask, float minDepth,
                                 float maxDepth, RaycastHit2D* hits, int maxHits)
{
    b2World* world = GetPhysicsWorld2D();
    if (world == nullptr || !(radius > kMinimumCastRadius) || maxHits <= 0 || !IsFinite(origin) || !IsFinite(direction))
        return 0;
    dynamic_array<RaycastHit2D> found(kMemTempAlloc);
    CircleCast2DQuery(origin, SegmentEnd(origin, direction, distance), radius, layerMask, minDepth, maxDepth, found).RunQuery(*world, false);
    const int count = CopyHits(found, hits, maxHits);
    ScaleInfiniteFractions(hits, count, distance);
    return count;
}

int Physics2DManager::OverlapPointAll(const Vector2f& point, int layerMask, float minDepth, float maxDepth, dynamic_array<Collider2D*>& colliders)
{
    colliders.clear();
    b2World* world = GetPhysicsWorld2D();
    if (world == nullptr || !IsFinite(point))
        return 0;
    NormalizeDepthRange(minDepth, maxDepth);
    return OverlapPointQuery2D(point, layerMask, minDepth, maxDepth, colliders).RunQuery(*world);
}

int Physics2DManager::GetRayIntersectionAll(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask,
                                            dynamic_array<RaycastHit2D>& hits)
{
    hits.clear();
    b2World* world = GetPhysicsWorld2D();
    if (world == nullptr || !IsFinite(Vector2f(origin.x, origin.y)) || !std::isfinite(origin.z) || !std::isfinite(Magnitude(direction)))
        return 0;
    const float length = Magnitude(direction);
    const Ray ray(origin, length > 0.0F ? direction / length : Vector3f(0.0F, 0.0F, 0.0F));
    const bool infinite = IsInfiniteDistance(distance);
    const float d = infinite ? kInfiniteDistance : distance;
    const float z0 = origin.z;
    const float z1 = z0 + d * ray.m_Direction.z;
    if (!(std::fabs(z0 - z1) > 0.000001F))
        return 0;

    float minDepth = z0;
    float maxDepth = z1;
    NormalizeDepthRange(minDepth, maxDepth);
    const Vector2f start(origin.x, origin.y);
    const Vector2f end = start + Vector2f(ray.m_Direction.x, ray.m_Direction.y) * d;
    dynamic_array<RaycastHit2D> found(kMemTempAlloc);
    if (Raycast2DQuery(start, end, layerMask, minDepth, maxDepth, found).RunQuery(*world, true) == 0)
        return 0;

    const bool forward = z1 > z0;
    SmallStableSort(found.begin(), found.end(), [forward](const RaycastHit2D& a, const RaycastHit2D& b) {
        return forward ? DepthOf(*a.collider) < DepthOf(*b.collider) : DepthOf(*a.collider) > DepthOf(*b.collider);
    });
    const float side = z0 < z1 ? 1.0F : -1.0F;
    for (RaycastHit2D hit : found)
    {
        const Plane plane(Vector3f(0.0F, 0.0F, side), -side * DepthOf(*hit.collider));
        float t = 0.0F;
        if (!IntersectRayPlane(ray, plane, &t))
            continue;
        const Vector3f crossing = ray.GetPoint(t);
        const Vector2f point(crossing.x, crossing.y);
        if (!hit.collider->OverlapPoint(point))
            continue;
        hit.point = point;
        hit.fraction = hit.distance = infinite ? t : t / distance;
        hits.push_back(hit);
    }
    return (int)hits.size();
}

int Physics2DManager::GetRayIntersection(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask, RaycastHit2D* hits,
                                         int maxHits)
{
    if (maxHits <= 0)
        return 0;
    dynamic_array<RaycastHit2D> found(kMemTempAlloc);
    GetRayIntersectionAll(origin, direction, distance, layerMask, found);
    return CopyHits(found, hits, maxHits);
}

bool Physics2DManager::Raycast(const Ray& ray, float distance, int layerMask, RaycastHit2D& hit)
{
    return GetRayIntersection(ray.GetOrigin(), ray.GetDirection(), distance, layerMask, &hit, 1) == 1;
}

Zuvev::GameObject* Physics2DManager::GetGameObjectForRaycastHit(const RaycastHit2D& hit)
{
    if (hit.collider == nullptr)
        return nullptr;
    if (Rigidbody2D* rigidbody = hit.collider->GetAttachedRigidbody(true))
        return rigidbody->GetGameObjectPtr();
    return hit.collider->GetGameObjectPtr();
}

int Physics2DManager::BatchIntersect(const dynamic_array<BatchedRaycast>& raycasts, dynamic_array<BatchedRaycastResult>& results, unsigned layerMask,
                                     int limit)
{
    // Never more than the caller's limit: its particles stop there.
    int written = 0;
    for (const BatchedRaycast& ray : raycasts)
    {
        if (written >= limit)
            break;
        const Vector2f from(ray.from.x, ray.from.y);
        const Vector2f along(ray.to.x - ray.from.x, ray.to.y - ray.from.y);
        RaycastHit2D hit;
        if (CircleCast(from, ray.radius, along, Length(along), (int)layerMask, -INFINITY, INFINITY, &hit, 1) == 0)
            continue;
        if ((size_t)written == results.size() && !results.resize_uninitialized(written + 1))
            break;
        BatchedRaycastResult& result = results[written++];
        result.index = (int)ray.index;
        const Vector2f point = hit.point + hit.normal * b2_polygonRadius;
        result.point = Vector3f(point.x, point.y, ray.to.z);
        result.normal = Vector3f(hit.normal.x, hit.normal.y, 0.0F);
        result.colliderInstanceID = hit.collider->GetInstanceID();
        const Rigidbody2D* rigidbody = hit.collider->GetAttachedRigidbody(true);
        result.bodyInstanceID = rigidbody != nullptr ? rigidbody->GetInstanceID() : result.colliderInstanceID;
    }
    return written;
}
