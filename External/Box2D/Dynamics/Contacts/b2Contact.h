#pragma once
// A potential contact between two fixture children whose fat boxes overlap:
// it owns the manifold and links the two bodies. One concrete class per pair of
// shape types, picked from a registry; allocated from the world's block allocator.

#include "External/Box2D/Collision/Shapes/b2Shape.h"
#include "External/Box2D/Collision/b2Collision.h"
#include "External/Box2D/Dynamics/b2Fixture.h"

class b2Body;
class b2Contact;
class b2ContactListener;
class b2BlockAllocator;

// Friction of a contact: the geometric mean of the fixtures' frictions.
inline float b2MixFriction(float friction1, float friction2)
{
    return b2Sqrt(friction1 * friction2);
}

// Restitution of a contact: the larger of the two.
inline float b2MixRestitution(float restitution1, float restitution2)
{
    return restitution1 > restitution2 ? restitution1 : restitution2;
}

typedef b2Contact* b2ContactCreateFcn(b2Fixture* fixtureA, int32 indexA, b2Fixture* fixtureB, int32 indexB,
                                      b2BlockAllocator* allocator);
typedef void b2ContactDestroyFcn(b2Contact* contact, b2BlockAllocator* allocator);

struct b2ContactRegister
{
    b2ContactCreateFcn* createFcn;
    b2ContactDestroyFcn* destroyFcn;
    // True when the cell's order of shape types is the one the class expects.
    bool primary;
};

// One body's link to a contact; two per contact, owned by the contact.
struct b2ContactEdge
{
    b2Body* other;
    b2Contact* contact;
    b2ContactEdge* prev;
    b2ContactEdge* next;
};

class b2Contact
{
public:
    enum
    {
        e_islandFlag = 0x0001,
        e_touchingFlag = 0x0002,
        e_enabledFlag = 0x0004,
        e_filterFlag = 0x0008,
        e_toiFlag = 0x0020,
        // Created since the last narrow-phase pass.
        e_newFlag = 0x0080,
    };

    b2Manifold* GetManifold() { return &m_manifold; }
    const b2Manifold* GetManifold() const { return &m_manifold; }
    void GetWorldManifold(b2WorldManifold* worldManifold) const;

    bool IsTouching() const { return (m_flags & e_touchingFlag) == e_touchingFlag; }
    // Only for the current step: every update enables the contact again.
    void SetEnabled(bool flag)
    {
        if (flag)
            m_flags |= e_enabledFlag;
        else
            m_flags &= ~e_enabledFlag;
    }
    bool IsEnabled() const { return (m_flags & e_enabledFlag) == e_enabledFlag; }
    uint32 GetFlags() const { return m_flags; }

    b2Contact* GetNext() { return m_next; }
    const b2Contact* GetNext() const { return m_next; }
    b2Fixture* GetFixtureA() { return m_fixtureA; }
    const b2Fixture* GetFixtureA() const { return m_fixtureA; }
    int32 GetChildIndexA() const { return m_indexA; }
    b2Fixture* GetFixtureB() { return m_fixtureB; }
    const b2Fixture* GetFixtureB() const { return m_fixtureB; }
    int32 GetChildIndexB() const { return m_indexB; }

    float GetFriction() const { return m_friction; }
    float GetRestitution() const { return m_restitution; }

    // Re-checks the filter at the next narrow-phase pass.
    void FlagForFiltering() { m_flags |= e_filterFlag; }

    // Fills the manifold for the given transforms (shape-space result).
    virtual void Evaluate(b2Manifold* manifold, const b2Transform& xfA, const b2Transform& xfB) = 0;

    // The contact for the two children, or null when their shape types form no pair.
    static b2Contact* Create(b2Fixture* fixtureA, int32 indexA, b2Fixture* fixtureB, int32 indexB,
                             b2BlockAllocator* allocator);
    // Wakes both bodies when the contact had points (and no sensor), then frees it.
    static void Destroy(b2Contact* contact, b2BlockAllocator* allocator);

    // Re-evaluates the manifold, carries impulses over by contact id and calls the
    // listener (which may be null): begin, end, then pre-solve.
    void Update(b2ContactListener* listener);

protected:
    friend class b2ContactManager;
    friend class b2World;
    friend class b2Body;
    friend class b2Fixture;

    b2Contact() : m_fixtureA(nullptr), m_fixtureB(nullptr) {}
    b2Contact(b2Fixture* fixtureA, int32 indexA, b2Fixture* fixtureB, int32 indexB);
    virtual ~b2Contact() {}

    static void AddType(b2ContactCreateFcn* createFcn, b2ContactDestroyFcn* destroyFcn,
                        b2Shape::Type typeA, b2Shape::Type typeB);
    static void InitializeRegisters();

    static b2ContactRegister s_registers[b2Shape::e_typeCount][b2Shape::e_typeCount];
    static bool s_initialized;

public:
    uint32 m_flags;

    b2Contact* m_prev;
    b2Contact* m_next;

    b2ContactEdge m_nodeA;
    b2ContactEdge m_nodeB;

    b2Fixture* m_fixtureA;
    b2Fixture* m_fixtureB;

    int32 m_indexA;
    int32 m_indexB;

    b2Manifold m_manifold;

    int32 m_toiCount;
    float m_toi;

    float m_friction;
    float m_restitution;
};
