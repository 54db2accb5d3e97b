#pragma once
// The 2D rigid-body world: owns every body, fixture, contact and joint and the
// allocators they come from. Main thread only. While locked (inside a step)
// structural calls are refused silently: creation returns null, the rest does nothing.

#include "External/Box2D/Common/b2BlockAllocator.h"
#include "External/Box2D/Common/b2Math.h"
#include "External/Box2D/Common/b2StackAllocator.h"
#include "External/Box2D/Dynamics/b2ContactManager.h"
#include "External/Box2D/Dynamics/b2TimeStep.h"
#include "External/Box2D/Dynamics/b2WorldCallbacks.h"

struct b2BodyDef;
struct b2JointDef;
class b2Body;
class b2Joint;

class b2World
{
public:
    enum
    {
        e_newFixture = 0x0001,
        e_locked = 0x0002,
        e_clearForces = 0x0004,
    };

    explicit b2World(const b2Vec2& gravity);
    // Releases everything at once without calling the listener.
    ~b2World();
    b2World(const b2World&) = delete;
    b2World& operator=(const b2World&) = delete;

    // Stored, not owned; the engine calls both once after creating the world.
    void SetContactFilter(b2ContactFilter* filter) { m_contactManager.m_contactFilter = filter; }
    void SetContactListener(b2ContactListener* listener) { m_contactManager.m_contactListener = listener; }

    // Null while locked.
    b2Body* CreateBody(const b2BodyDef* def);
    // Destroys the body's joints (waking the bodies at their other ends), its
    // contacts (EndContact for touching ones) and its fixtures.
    void DestroyBody(b2Body* body);

    // Null while locked, for an unknown joint type or a definition without two
    // bodies (a gear joint takes its bodies from its two joints).
    // Creating a joint does not wake its bodies.
    b2Joint* CreateJoint(const b2JointDef* def);
    // Wakes both bodies; a pair that was kept from colliding may collide from the
    // next step. Gear joints coupling this joint are destroyed with it.
    void DestroyJoint(b2Joint* joint);

    // Advances the world by dt seconds (0 updates contacts and clears forces
    // without moving anything). Listener calls happen inside, with the world locked.
    void Step(float dt, int32 velocityIterations, int32 positionIterations);

    // Every fixture proxy whose fat box overlaps aabb, until the callback returns
    // false; a chain fixture may be reported once per child edge.
    void QueryAABB(b2QueryCallback* callback, const b2AABB& aabb) const;
    // Every fixture child the segment p1 -> p2 hits; the callback's result clips,
    // ignores or stops (see b2RayCastCallback).
    void RayCast(b2RayCastCallback* callback, const b2Vec2& point1, const b2Vec2& point2) const;

    b2Body* GetBodyList() { return m_bodyList; }
    b2Joint* GetJointList() { return m_jointList; }
    b2Contact* GetContactList() { return m_contactManager.m_contactList; }
    int32 GetBodyCount() const { return m_bodyCount; }
    int32 GetJointCount() const { return m_jointCount; }
    int32 GetContactCount() const { return m_contactManager.m_contactCount; }
    int32 GetProxyCount() const { return m_contactManager.m_broadPhase.GetProxyCount(); }

    void SetGravity(const b2Vec2& gravity) { m_gravity = gravity; }
    b2Vec2 GetGravity() const { return m_gravity; }

    bool IsLocked() const { return (m_flags & e_locked) == e_locked; }
    const b2ContactManager& GetContactManager() const { return m_contactManager; }
    // The last step's durations: all 0 unless profiling is on (off by
    // default, so a step reads no clock).
    const b2Profile& GetProfile() const { return m_profile; }
    void SetProfiling(bool profiling) { m_profiling = profiling; }
    bool IsProfiling() const { return m_profiling; }

private:
    void Solve(const b2TimeStep& step);
    void SolveTOI(const b2TimeStep& step);
    bool HasBullet() const;

public:
    b2BlockAllocator m_blockAllocator;
    b2StackAllocator m_stackAllocator;

    int32 m_flags;

    b2ContactManager m_contactManager;

    b2Body* m_bodyList;
    b2Joint* m_jointList;

    int32 m_bodyCount;
    int32 m_jointCount;

    b2Vec2 m_gravity;

    // Inverse of the previous step's length, for the warm-starting ratio.
    float m_inv_dt0;

    // Set once a sensor fixture exists in this world (never cleared): until
    // then no contact involves a sensor and the step skips the trigger refresh.
    bool m_hadSensor;

    bool m_profiling;
    b2Profile m_profile;
};
