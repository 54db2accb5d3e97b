#pragma once
// What the kit reports after a fixed step, turned into the engine's seven
// physics messages: the kit's trigger, contact and joint-break events are
// recorded while fetchResults delivers them, then dispatched after the
// step's pose write-back: trigger enters and exits, trigger stays, contacts
// ("OnCollisionEnter", "OnCollisionExit", "OnCollisionStay", with a
// Collision record), joint breaks ("OnJointBreak" with the force). Trigger
// pairs with a stay listener are kept in the stay map and get
// "OnTriggerStay" every step; the others wait in the enter cache until a
// listener appears. The filter shader of the main scene lives here too.
//
// Threads: main thread (the kit calls back inside fetchResults, on it).

#include <map>

#include "Platform/Physics3D/PhysX.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class Collider;
class Rigidbody;

// One contact point of a reported pair: the two colliders, the point and
// the normal from the second shape towards the first.
struct ContactPoint
{
    Collider* colliders[2] = {nullptr, nullptr};
    Vector3f point = Vector3f(0.0F, 0.0F, 0.0F);
    Vector3f normal = Vector3f(0.0F, 0.0F, 0.0F);
};

enum { kMaxContactsPerPair = 16 };

// One reported shape pair, handed to the collision messages (kind 100004).
struct Collision
{
    // The kit's pair events: 0x4 found, 0x8 persists, 0x10 lost.
    int events = 0;
    // False while the first party receives the record, true for the second.
    bool reversed = false;
    // The bodies of the two actors (null for static actors) and the two colliders.
    Rigidbody* rigidbodies[2] = {nullptr, nullptr};
    Collider* colliders[2] = {nullptr, nullptr};
    // The sum of normal × impulse over the recorded points.
    Vector3f impulse = Vector3f(0.0F, 0.0F, 0.0F);
    // Actor 0's velocity minus actor 1's, after the step.
    Vector3f relativeVelocity = Vector3f(0.0F, 0.0F, 0.0F);
    // The first kMaxContactsPerPair points in the kit's order.
    ContactPoint contacts[kMaxContactsPerPair];
    int contactCount = 0;
};

// A trigger pair: the trigger shape first. Ordered by the shapes' creation
// serials, so the stay messages come in the same order on every run.
struct ShapePair
{
    physx::PxU32 serials[2] = {0, 0};
    physx::PxShape* shapes[2] = {nullptr, nullptr};
    bool operator<(const ShapePair& o) const
    {
        return serials[0] != o.serials[0] ? serials[0] < o.serials[0] : serials[1] < o.serials[1];
    }
};

struct TriggerStayState
{
    bool erasePending = false;
    PPtr<Collider> trigger;
    PPtr<Collider> other;
};

class PhysicsContacts
{
public:
    typedef std::map<ShapePair, TriggerStayState> TriggerMap;

    PhysicsContacts();

    // The kit's events, inside fetchResults.
    void RecordTriggers(const physx::PxTriggerPair* pairs, physx::PxU32 count);
    void RecordContacts(const physx::PxContactPairHeader& header, const physx::PxContactPair* pairs, physx::PxU32 count);
    // A broken joint: the component in the kit joint's user data, and its force.
    void RecordJointBreaks(const physx::PxConstraintInfo* constraints, physx::PxU32 count);

    // The messages of the recorded events, immediate destruction held off
    // meanwhile; the records are emptied.
    void ProcessRecordedReports();
    // Erases the map entries marked during the dispatch.
    void ExecuteDeferredTriggerErase();
    // The enter-cache pairs of the body's colliders join the stay map.
    void AddToTriggerStayStatesIfRequired(const Rigidbody& body);
    // Every tracked pair of the body's colliders is dropped, with no exit message.
    void RemoveFromTriggerEnterCacheIfRequired(const Rigidbody& body);
    // Both maps and their erase arrays emptied (reset, scene re-creation).
    void ClearTriggerStates();

    const TriggerMap& GetTriggerStayStates() const { return m_TriggerStayStates; }
    const TriggerMap& GetTriggerEnterCache() const { return m_TriggerEnterCache; }

private:
    struct RecordedTrigger
    {
        int status = 0;
        Collider* trigger = nullptr;
        Collider* other = nullptr;
    };

    void DispatchTriggers();
    void DispatchTriggerStays();
    void DispatchContacts();
    void DispatchJointBreaks();
    // Marks the pair's entry erase-pending; its colliders when it was live.
    bool MarkErasePending(TriggerMap& map, dynamic_array<ShapePair>& erase, const ShapePair& key, Collider*& trigger, Collider*& other);

    dynamic_array<RecordedTrigger> m_RecordedTriggers;
    dynamic_array<Collision> m_RecordedCollisions;
    // The broken joints' instance IDs.
    dynamic_array<int> m_BrokenJoints;
    TriggerMap m_TriggerStayStates;
    TriggerMap m_TriggerEnterCache;
    dynamic_array<ShapePair> m_StayStatesToErase;
    dynamic_array<ShapePair> m_EnterCacheToErase;
};

// A new script ZuvevEngine.Collision for the party the record's reversed
// flag names: the first party sees the second's body and collider, the
// negated relative velocity and the stored normals and IDs; the second the
// first's, the stored velocity, negated normals and swapped IDs. Null (an
// error logged once) when the engine assembly has no "Collision" or
// "ContactPoint" class. The collision messages' converter (kind 100004).
ScriptingObjectPtr ConvertContactToMono(void* collision);

// The pair of a trigger shape and another; serials from the layer.
ShapePair MakeShapePair(physx::PxShape* trigger, physx::PxShape* other);

// The main scene's filter shader: layers that do not collide, colliders that
// ignore each other and word-2 bit 4 suppress the pair; triggers report
// found and lost, other pairs also solve contacts; both shapes' word 0 above
// the layer byte add the report flags their bodies ask for.
physx::PxFilterFlags SimulationFilterShader(physx::PxFilterObjectAttributes attributes0, physx::PxFilterData data0,
                                            physx::PxFilterObjectAttributes attributes1, physx::PxFilterData data1,
                                            physx::PxPairFlags& pairFlags, const void* constantBlock, physx::PxU32 constantBlockSize);

// The wheels' batched rays: no hit on shapes of the ray's own vehicle (word 2
// bits 16-31), for a wheel that names no collider (words 1 and 3), on
// triggers, across layers or colliders that ignore each other, or where
// either side has its collisions off (word 2 bit 4); a blocking hit otherwise.
physx::PxQueryHitType::Enum VehicleWheelRaycastPreFilter(physx::PxFilterData wheel, physx::PxFilterData shape, const void* constantBlock,
                                                         physx::PxU32 constantBlockSize, physx::PxHitFlags& hitFlags);
