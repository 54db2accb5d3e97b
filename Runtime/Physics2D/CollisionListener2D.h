#pragma once
// The world's contact listener: while the world steps it keeps one record per
// touching collider pair, and after the step ReportCollisions turns the
// records into the six enter, stay and exit messages for the game objects of
// both rigid bodies and both colliders. Colliders and rigid bodies tell it
// (through the manager) when their fixtures are rebuilt or destroyed, so that
// a rebuild does not look like a new contact and a removal ends a contact
// without a message.
//
// Threads: main thread only (the solver calls back inside the world step).

#include <utility>

#include <sparsehash/dense_hash_map>

#include "External/Box2D/Collision/b2Collision.h"
#include "External/Box2D/Dynamics/b2WorldCallbacks.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class b2Contact;
class Rigidbody2D;

// One touching collider pair, and (copied) one report of it. A and B are the
// sides of the solver contact's first and second fixture; the manifold's
// normal runs from A to B.
struct Collision2D
{
    enum ContactMode
    {
        kContactNone = 0,        // drop without a message
        kContactEnter = 1,
        kContactExit = 2,
        kContactEnterExit = 3,   // began and ended before any report
        kContactStay = 4,
        kContactRecreated = 5,   // a collider of the pair was rebuilt: does it touch again?
    };

    // Null when that side's fixtures are on a static body.
    Rigidbody2D* m_RigidbodyA;
    Rigidbody2D* m_RigidbodyB;
    Collider2D* m_ColliderA;
    Collider2D* m_ColliderB;
    // Manifold points (0 for triggers).
    int32_t m_PointCount;
    // Touching solver contacts between the pair.
    int32_t m_TouchCount;
    b2WorldManifold m_Manifold;
    // B's point velocity minus A's at the first point.
    Vector2f m_RelativeVelocity;
    int32_t m_ContactMode;
    // Set while the report is delivered to the A side.
    uint8_t m_Flipped;
    uint8_t m_IsTriggerContact;
    // An enter has been reported.
    uint8_t m_Reported;
    // The solver contact's enabled flag at the last begin or pre-solve.
    uint8_t m_ContactEnabled;
};

class CollisionListener2D : public b2ContactListener
{
public:
    // The lower instance ID first.
    typedef std::pair<Collider2D*, Collider2D*> ColliderPair;
    typedef google::dense_hash_map<ColliderPair, Collision2D, Collider2D::ColliderPairHashFunctor> Collisions;

    CollisionListener2D();

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // After a world step: sends the messages of every pair that began, goes
    // on while a body is awake, or ended, and forgets the ended pairs. Run
    // it with immediate destruction disabled, so that handlers cannot free
    // the objects of later reports. A call from inside a handler does nothing.
    void ReportCollisions();

    // A collider's fixtures are about to go: its live records take the mode
    // (kContactRecreated keeps them, kContactNone drops them), its pending
    // reports are cancelled.
    void SetColliderCollisions(const Collider2D* collider, Collision2D::ContactMode mode);
    // Forgets every record of the collider and cancels its pending reports.
    void DestroyColliderCollisions(const Collider2D* collider);
    // Forgets every record naming the rigid body and cancels its pending reports.
    void DestroyRigidbodyCollisions(const Rigidbody2D* rigidbody);
    // The world went with its fixtures.
    void Clear();

    const Collisions& GetCollisions() const { return m_Collisions; }

private:
    // The entry of the solver contact's pair; null when a fixture has no collider.
    Collision2D* Find(b2Contact& contact);
    void Deliver(size_t index, bool changeStopsCallbacks);

    Collisions m_Collisions;
    // Filled and emptied by ReportCollisions.
    dynamic_array<Collision2D> m_Reports;
    // Each report's mode as it was queued: a report cancelled later still
    // goes out (when changes do not stop callbacks) as the message it was.
    dynamic_array<int32_t> m_ReportModes;
    bool m_Reporting = false;
};

// The script ZuvevEngine.Collision2D for the side the record is being
// delivered to: the other side's rigid body and collider, the contacts, the
// relative velocity and the enabled flag, with the normal and the velocity
// turned round for the A side. Null for null, or without the script class.
ScriptingObjectPtr ConvertCollision2DToScripting(const Collision2D* collision);
