#pragma once
// A rigid body: transform, sweep, velocities and mass, with its fixtures and
// the links to its contacts and joints. Created and destroyed through the world;
// structural calls do nothing while the world is locked (inside Step).

#include "External/Box2D/Collision/Shapes/b2Shape.h"

class b2Fixture;
class b2Joint;
class b2Contact;
class b2World;
struct b2FixtureDef;
struct b2JointEdge;
struct b2ContactEdge;

enum b2BodyType
{
    b2_staticBody = 0,
    b2_kinematicBody = 1,
    b2_dynamicBody = 2
};

struct b2BodyDef
{
    b2BodyDef()
    {
        type = b2_staticBody;
        position.Set(0.0f, 0.0f);
        angle = 0.0f;
        linearVelocity.Set(0.0f, 0.0f);
        angularVelocity = 0.0f;
        linearDamping = 0.0f;
        angularDamping = 0.0f;
        allowSleep = true;
        awake = true;
        fixedRotation = false;
        bullet = false;
        active = true;
        userData = nullptr;
        gravityScale = 1.0f;
    }

    b2BodyType type;
    b2Vec2 position;
    float angle;                // radians
    b2Vec2 linearVelocity;
    float angularVelocity;      // radians per second
    float linearDamping;
    float angularDamping;
    bool allowSleep;
    bool awake;
    bool fixedRotation;
    bool bullet;
    bool active;
    void* userData;             // the owning rigid body, or null for the ground body
    float gravityScale;
};

class b2Body
{
public:
    enum
    {
        e_islandFlag = 0x0001,
        e_awakeFlag = 0x0002,
        e_autoSleepFlag = 0x0004,
        e_bulletFlag = 0x0008,
        e_fixedRotationFlag = 0x0010,
        e_activeFlag = 0x0020,
    };

    // Null while the world is locked. resetMass: recompute the mass data when
    // the fixture has density (callers creating several fixtures pass false and
    // call ResetMassData once afterwards).
    b2Fixture* CreateFixture(const b2FixtureDef* def, bool resetMass);
    // Destroys the fixture's contacts and proxies; nothing while the world is locked.
    void DestroyFixture(b2Fixture* fixture, bool resetMass);

    // Mass, centre and inertia from the fixtures, then from the owning rigid body.
    void ResetMassData();

    // Nothing while the world is locked. New pairs wait for the next contact search.
    void SetTransform(const b2Vec2& position, float angle);
    const b2Transform& GetTransform() const { return m_xf; }
    const b2Vec2& GetPosition() const { return m_xf.p; }
    float GetAngle() const { return m_sweep.a; }
    const b2Vec2& GetWorldCenter() const { return m_sweep.c; }
    const b2Vec2& GetLocalCenter() const { return m_sweep.localCenter; }
    const b2Sweep& GetSweep() const { return m_sweep; }

    void SetLinearVelocity(const b2Vec2& v) { m_linearVelocity = v; }
    const b2Vec2& GetLinearVelocity() const { return m_linearVelocity; }
    void SetAngularVelocity(float omega) { m_angularVelocity = omega; }
    float GetAngularVelocity() const { return m_angularVelocity; }

    float GetMass() const { return m_mass; }
    float GetInvMass() const { return m_invMass; }
    // Rotational inertia about the centre of mass.
    float GetInertia() const { return m_I; }
    float GetInvInertia() const { return m_invI; }
    void GetMassData(b2MassData* data) const;

    b2Vec2 GetWorldPoint(const b2Vec2& localPoint) const { return b2Mul(m_xf, localPoint); }
    b2Vec2 GetLocalPoint(const b2Vec2& worldPoint) const { return b2MulT(m_xf, worldPoint); }

    float GetLinearDamping() const { return m_linearDamping; }
    float GetAngularDamping() const { return m_angularDamping; }
    float GetGravityScale() const { return m_gravityScale; }
    void SetGravityScale(float scale) { m_gravityScale = scale; }

    // Nothing while locked or when unchanged. Destroys the body's contacts; its
    // proxies are searched again at the next contact search.
    void SetType(b2BodyType type);
    b2BodyType GetType() const { return m_type; }

    bool IsBullet() const { return (m_flags & e_bulletFlag) == e_bulletFlag; }
    bool IsSleepingAllowed() const { return (m_flags & e_autoSleepFlag) == e_autoSleepFlag; }
    // Waking sets the awake bit and zeroes the sleep time; sleeping also zeroes
    // the velocities, the force and the torque.
    void SetAwake(bool flag);
    bool IsAwake() const { return (m_flags & e_awakeFlag) == e_awakeFlag; }
    bool IsActive() const { return (m_flags & e_activeFlag) == e_activeFlag; }
    void SetFixedRotation(bool flag);
    bool IsFixedRotation() const { return (m_flags & e_fixedRotationFlag) == e_fixedRotationFlag; }
    uint16 GetFlags() const { return m_flags; }

    // False for two static bodies, and for bodies joined by a joint that does not
    // let them collide.
    bool ShouldCollide(const b2Body* other) const;

    b2Fixture* GetFixtureList() { return m_fixtureList; }
    const b2Fixture* GetFixtureList() const { return m_fixtureList; }
    int32 GetFixtureCount() const { return m_fixtureCount; }
    b2JointEdge* GetJointList() { return m_jointList; }
    b2ContactEdge* GetContactList() { return m_contactList; }
    const b2ContactEdge* GetContactList() const { return m_contactList; }
    b2Body* GetNext() { return m_next; }
    const b2Body* GetNext() const { return m_next; }
    void* GetUserData() const { return m_userData; }
    void SetUserData(void* data) { m_userData = data; }
    b2World* GetWorld() { return m_world; }
    const b2World* GetWorld() const { return m_world; }

    // Moves the proxies over the motion from (c0, a0) to the current transform.
    void SynchronizeFixtures();
    // The transform from the sweep's current centre and angle.
    void SynchronizeTransform();

private:
    friend class b2World;
    friend class b2ContactManager;
    friend class b2Contact;
    friend class b2Fixture;

    b2Body(const b2BodyDef* bd, b2World* world);
    ~b2Body();

    void DestroyContacts();

public:
    b2BodyType m_type;
    uint16 m_flags;
    int32 m_islandIndex;

    b2Transform m_xf;
    b2Sweep m_sweep;
    // The rotation of the angle m_startRotationAngle, taken when an island
    // step starts from it: SynchronizeFixtures reuses it for the start of the
    // sweep while m_sweep.a0 is still that angle.
    b2Rot m_startRotation;
    float m_startRotationAngle;

    b2Vec2 m_linearVelocity;
    float m_angularVelocity;

    b2Vec2 m_force;
    float m_torque;

    b2World* m_world;
    b2Body* m_prev;
    b2Body* m_next;

    b2Fixture* m_fixtureList;
    int32 m_fixtureCount;

    b2JointEdge* m_jointList;
    b2ContactEdge* m_contactList;

    float m_mass, m_invMass;
    float m_I, m_invI;

    float m_linearDamping;
    float m_angularDamping;
    float m_gravityScale;

    float m_sleepTime;

    void* m_userData;
};

inline void b2Body::SynchronizeTransform()
{
    m_xf.q.Set(m_sweep.a);
    m_xf.p = m_sweep.c - b2Mul(m_xf.q, m_sweep.localCenter);
}
