#pragma once
// A shape attached to a body, with its material, collision filter and one
// broad-phase proxy per shape child. Created and destroyed through its body.

#include "External/Box2D/Collision/Shapes/b2Shape.h"

class b2BlockAllocator;
class b2Body;
class b2BroadPhase;
class b2Fixture;

struct b2Filter
{
    b2Filter() : categoryBits(0x0001), maskBits(0xFFFF), groupIndex(0) {}

    uint16 categoryBits;
    uint16 maskBits;
    // A shared positive group always collides, a shared negative one never.
    int16 groupIndex;
};

struct b2FixtureDef
{
    b2FixtureDef() : shape(nullptr), userData(nullptr), friction(0.2f), restitution(0.0f), density(0.0f), isSensor(false) {}

    const b2Shape* shape;   // cloned at creation; must not be null
    void* userData;
    float friction;
    float restitution;
    float density;
    bool isSensor;
    b2Filter filter;
};

// The broad-phase entry of one shape child; its address is the proxy's user data.
struct b2FixtureProxy
{
    b2AABB aabb;
    b2Fixture* fixture;
    int32 childIndex;
    int32 proxyId;
    // The child's box at the last transform it was computed for: a motion
    // usually starts where the previous one ended, so Synchronize reuses it as
    // the start box instead of computing it again.
    b2AABB endAABB;
    b2Transform endTransform;
};

class b2Fixture
{
public:
    b2Shape::Type GetType() const { return m_shape->GetType(); }
    b2Shape* GetShape() { return m_shape; }
    const b2Shape* GetShape() const { return m_shape; }
    bool IsSensor() const { return m_isSensor; }
    void SetSensor(bool sensor);
    const b2Filter& GetFilterData() const { return m_filter; }
    // Flags the fixture's contacts for filtering and touches its proxies.
    void Refilter();
    b2Body* GetBody() { return m_body; }
    const b2Body* GetBody() const { return m_body; }
    b2Fixture* GetNext() { return m_next; }
    const b2Fixture* GetNext() const { return m_next; }
    void* GetUserData() const { return m_userData; }
    void SetUserData(void* data) { m_userData = data; }
    float GetDensity() const { return m_density; }
    void SetDensity(float density) { m_density = density; }
    float GetFriction() const { return m_friction; }
    void SetFriction(float friction) { m_friction = friction; }
    float GetRestitution() const { return m_restitution; }
    void SetRestitution(float restitution) { m_restitution = restitution; }
    // The mass data of the last mass reset (zero for sensors and zero density).
    const b2MassData& GetMassData() const { return m_massData; }
    int32 GetProxyCount() const { return m_proxyCount; }
    const b2FixtureProxy* GetProxy(int32 childIndex) const { return m_proxies + childIndex; }

    bool TestPoint(const b2Vec2& p) const;
    bool RayCast(b2RayCastOutput* output, const b2RayCastInput& input, int32 childIndex) const;

protected:
    friend class b2Body;
    friend class b2World;
    friend class b2Contact;
    friend class b2ContactManager;

    b2Fixture();

    void Create(b2BlockAllocator* allocator, b2Body* body, const b2FixtureDef* def);
    void Destroy(b2BlockAllocator* allocator);
    void CreateProxies(b2BroadPhase* broadPhase, const b2Transform& xf);
    void DestroyProxies(b2BroadPhase* broadPhase);
    void Synchronize(b2BroadPhase* broadPhase, const b2Transform& xf1, const b2Transform& xf2);

public:
    b2MassData m_massData;
    float m_density;
    b2Fixture* m_next;
    b2Body* m_body;
    b2Shape* m_shape;
    float m_friction;
    float m_restitution;
    b2FixtureProxy* m_proxies;
    int32 m_proxyCount;
    b2Filter m_filter;
    bool m_isSensor;
    void* m_userData;
};
