#pragma once
// Solves the contacts of one island as non-penetration and friction constraints
// by sequential impulses: warm starting, a two-point block solver, restitution
// above the velocity threshold and position correction with a linear slop.
// Lives for one island solve; all its memory comes from the stack allocator.

#include "External/Box2D/Collision/b2Collision.h"
#include "External/Box2D/Dynamics/b2TimeStep.h"

class b2Contact;
class b2StackAllocator;
struct b2ContactPositionConstraint;

// A body's centre of mass and angle in the island arrays.
struct b2Position
{
    b2Vec2 c;
    float a;
};

// A body's velocities in the island arrays.
struct b2Velocity
{
    b2Vec2 v;
    float w;
};

// What joints receive in their three solver phases.
// rotations holds each island body's rotation at its position when the
// velocity constraints are set up (rotation of positions[i].a): bodies meet in
// several contacts and joints, and their sines and cosines are taken once.
// Valid only while the velocity constraints are initialised.
struct b2SolverData
{
    b2TimeStep step;
    b2Position* positions;
    b2Velocity* velocities;
    const b2Rot* rotations;
};

struct b2VelocityConstraintPoint
{
    b2Vec2 rA;
    b2Vec2 rB;
    float normalImpulse;
    float tangentImpulse;
    float normalMass;
    float tangentMass;
    float velocityBias;
};

struct b2ContactVelocityConstraint
{
    b2VelocityConstraintPoint points[b2_maxManifoldPoints];
    b2Vec2 normal;
    b2Mat22 normalMass;
    b2Mat22 K;
    int32 indexA;
    int32 indexB;
    float invMassA, invMassB;
    float invIA, invIB;
    float friction;
    float restitution;
    int32 pointCount;
    int32 contactIndex;
};

struct b2ContactSolverDef
{
    b2TimeStep step;
    b2Contact** contacts;
    int32 count;
    b2Position* positions;
    b2Velocity* velocities;
    const b2Rot* rotations;     // as in b2SolverData
    b2StackAllocator* allocator;
};

class b2ContactSolver
{
public:
    explicit b2ContactSolver(b2ContactSolverDef* def);
    ~b2ContactSolver();
    b2ContactSolver(const b2ContactSolver&) = delete;
    b2ContactSolver& operator=(const b2ContactSolver&) = delete;

    void InitializeVelocityConstraints();
    void WarmStart();
    void SolveVelocityConstraints();
    // Writes the accumulated impulses back into the contacts' manifolds.
    void StoreImpulses();
    // True when no point penetrates deeper than three linear slops.
    bool SolvePositionConstraints();
    // Only the two given island bodies move; true within 1.5 linear slops.
    bool SolveTOIPositionConstraints(int32 toiIndexA, int32 toiIndexB);

    b2TimeStep m_step;
    b2Position* m_positions;
    b2Velocity* m_velocities;
    const b2Rot* m_rotations;
    b2StackAllocator* m_allocator;
    b2ContactPositionConstraint* m_positionConstraints;
    b2ContactVelocityConstraint* m_velocityConstraints;
    b2Contact** m_contacts;
    int32 m_count;
};
