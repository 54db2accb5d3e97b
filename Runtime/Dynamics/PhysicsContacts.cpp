#include "Runtime/Dynamics/PhysicsContacts.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsScriptingClasses.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Bindings/PhysicsScriptingRecords.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

using namespace physx;

namespace
{
Vector3f PhysicsContactsFromPx(const PxVec3& v) { return Vector3f(v.x, v.y, v.z); }

Collider* ColliderOf(const PxShape* shape) { return shape != nullptr ? static_cast<Collider*>(shape->userData) : nullptr; }

Rigidbody* BodyOf(const PxRigidActor* actor)
{
    return actor != nullptr && actor->getType() == PxActorType::eRIGID_DYNAMIC ? static_cast<Rigidbody*>(actor->userData) : nullptr;
}

PxVec3 VelocityOf(const PxRigidActor* actor)
{
    return actor != nullptr && actor->getType() == PxActorType::eRIGID_DYNAMIC ? static_cast<const PxRigidDynamic*>(actor)->getLinearVelocity()
                                                                                 : PxVec3(0, 0, 0);
}

bool HandlesTriggerStay(const Zuvev::Component* component)
{
    const Zuvev::GameObject* gameObject = component != nullptr ? component->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && (gameObject->GetSupportedMessages() & Zuvev::kHasOnTriggerStay) != 0;
}

void Send(Zuvev::Component* receiver, const MessageIdentifier& message, MessageData& data)
{
    if (receiver != nullptr && receiver->GetGameObjectPtr() != nullptr)
        receiver->GetGameObject().SendMessageAny(message, data);
}

// The trigger's game object hears of the other collider; the other's body
// (or the other itself) of the trigger, and each collider that sits below
// its own body hears too (the other only when it is a trigger itself).
void SendTriggerEvent(const MessageIdentifier& message, Collider& trigger, Collider& other)
{
    Rigidbody* triggerBody = trigger.GetRigidbody();
    Rigidbody* otherBody = other.GetRigidbody();
    MessageData withOther = MessageData::ObjectPtr(&other, Collider::GetClassIDStatic());
    MessageData withTrigger = MessageData::ObjectPtr(&trigger, Collider::GetClassIDStatic());
    Send(&trigger, message, withOther);
    Send(otherBody != nullptr ? static_cast<Zuvev::Component*>(otherBody) : &other, message, withTrigger);
    if (otherBody != nullptr && otherBody->GetGameObjectPtr() != other.GetGameObjectPtr() && other.GetIsTrigger())
        Send(&other, message, withTrigger);
    if (triggerBody != nullptr && triggerBody->GetGameObjectPtr() != trigger.GetGameObjectPtr())
        Send(triggerBody, message, withOther);
}

void SendCollision(const MessageIdentifier& message, Collision& collision)
{
    MessageData data = MessageData::ObjectPtr(reinterpret_cast<Object*>(&collision), MessageIdentifier::kCollisionParameter);
    collision.reversed = false;
    Send(collision.rigidbodies[0] != nullptr ? static_cast<Zuvev::Component*>(collision.rigidbodies[0]) : collision.colliders[0], message, data);
    collision.reversed = true;
    Send(collision.rigidbodies[1] != nullptr ? static_cast<Zuvev::Component*>(collision.rigidbodies[1]) : collision.colliders[1], message, data);
}

// The entry whose shapes are these (a removed shape is known by its address only).
PhysicsContacts::TriggerMap::iterator FindByShapes(PhysicsContacts::TriggerMap& map, const PxShape* trigger, const PxShape* other)
{
    for (PhysicsContacts::TriggerMap::iterator it = map.begin(); it != map.end(); ++it)
        if (it->first.shapes[0] == trigger && it->first.shapes[1] == other)
            return it;
    return map.end();
}

bool HasBody(const TriggerStayState& state, const Rigidbody& body)
{
    const Collider* trigger = state.trigger;
    const Collider* other = state.other;
    return (trigger != nullptr && trigger->GetRigidbody() == &body) || (other != nullptr && other->GetRigidbody() == &body);
}
} // namespace

ShapePair MakeShapePair(PxShape* trigger, PxShape* other)
{
    ShapePair pair;
    pair.shapes[0] = trigger;
    pair.shapes[1] = other;
    pair.serials[0] = trigger != nullptr ? trigger->getSerial() : 0;
    pair.serials[1] = other != nullptr ? other->getSerial() : 0;
    return pair;
}

PhysicsContacts::PhysicsContacts()
    : m_RecordedTriggers(kMemPhysics), m_RecordedCollisions(kMemPhysics), m_BrokenJoints(kMemPhysics), m_StayStatesToErase(kMemPhysics),
      m_EnterCacheToErase(kMemPhysics)
{
}

bool PhysicsContacts::MarkErasePending(TriggerMap& map, dynamic_array<ShapePair>& erase, const ShapePair& key, Collider*& trigger, Collider*& other)
{
    TriggerMap::iterator found = map.find(key);
    if (found == map.end() || found->second.erasePending)
        return false;
    found->second.erasePending = true;
    erase.push_back(found->first);
    trigger = found->second.trigger;
    other = found->second.other;
    return true;
}

void PhysicsContacts::RecordTriggers(const PxTriggerPair* pairs, PxU32 count)
{
    for (PxU32 i = 0; i < count; ++i)
    {
        const PxTriggerPair& pair = pairs[i];
        RecordedTrigger record;
        record.status = pair.status;
        if (pair.flags & PxTriggerPairFlags(PxU8(PxTriggerPairFlag::eREMOVED_SHAPE_TRIGGER | PxTriggerPairFlag::eREMOVED_SHAPE_OTHER)))
        {
            // Only a tracked pair still exits, with the colliders saved for it.
            bool live = false;
            for (TriggerMap* map : {&m_TriggerStayStates, &m_TriggerEnterCache})
            {
                TriggerMap::iterator found = FindByShapes(*map, pair.triggerShape, pair.otherShape);
                if (found == map->end() || found->second.erasePending)
                    continue;
                found->second.erasePending = true;
                (map == &m_TriggerStayStates ? m_StayStatesToErase : m_EnterCacheToErase).push_back(found->first);
                record.trigger = found->second.trigger;
                record.other = found->second.other;
                live = true;
            }
            if (!live)
                continue;
        }
        else
        {
            record.trigger = ColliderOf(pair.triggerShape);
            record.other = ColliderOf(pair.otherShape);
        }
        m_RecordedTriggers.push_back(record);
    }
}

void PhysicsContacts::RecordContacts(const PxContactPairHeader& header, const PxContactPair* pairs, PxU32 count)
{
    if (header.flags & PxContactPairHeaderFlags(PxU16(PxContactPairHeaderFlag::eREMOVED_ACTOR_0 | PxContactPairHeaderFlag::eREMOVED_ACTOR_1)))
        return;
    for (PxU32 i = 0; i < count; ++i)
    {
        const PxContactPair& pair = pairs[i];
        if (pair.flags & PxContactPairFlags(PxU16(PxContactPairFlag::eREMOVED_SHAPE_0 | PxContactPairFlag::eREMOVED_SHAPE_1)))
            continue;
        m_RecordedCollisions.push_back(Collision());
        Collision& collision = m_RecordedCollisions.back();
        collision.events = int(PxU16(pair.events));
        collision.rigidbodies[0] = BodyOf(header.actors[0]);
        collision.rigidbodies[1] = BodyOf(header.actors[1]);
        collision.colliders[0] = ColliderOf(pair.shapes[0]);
        collision.colliders[1] = ColliderOf(pair.shapes[1]);
        if (pair.contactCount > 0)
        {
            PxContactPairPoint points[kMaxContactsPerPair];
            const PxU32 got = pair.extractContacts(points, kMaxContactsPerPair);
            const bool impulses = pair.flags.isSet(PxContactPairFlag::eINTERNAL_HAS_IMPULSES);
            for (PxU32 p = 0; p < got; ++p)
            {
                ContactPoint contact;
                contact.colliders[0] = collision.colliders[0];
                contact.colliders[1] = collision.colliders[1];
                contact.point = PhysicsContactsFromPx(points[p].position);
                contact.normal = PhysicsContactsFromPx(points[p].normal);
                collision.contacts[collision.contactCount++] = contact;
                if (impulses)
                    collision.impulse += PhysicsContactsFromPx(points[p].impulse);
            }
        }
        collision.relativeVelocity = PhysicsContactsFromPx(VelocityOf(header.actors[0]) - VelocityOf(header.actors[1]));
    }
}

void PhysicsContacts::RecordJointBreaks(const PxConstraintInfo* constraints, PxU32 count)
{
    for (PxU32 i = 0; i < count; ++i)
    {
        const PxFixedJoint* joint = static_cast<const PxFixedJoint*>(constraints[i].externalReference);
        const Object* component = joint != nullptr ? static_cast<const Object*>(joint->userData) : nullptr;
        if (component == nullptr || Object::IDToPointer(component->GetInstanceID()) != component)
            continue;
        m_BrokenJoints.push_back(component->GetInstanceID());
    }
}

void PhysicsContacts::ProcessRecordedReports()
{
    const bool wasDisabled = GetDisableImmediateDestruction();
    SetDisableImmediateDestruction(true);
    DispatchTriggers();
    DispatchTriggerStays();
    DispatchContacts();
    DispatchJointBreaks();
    SetDisableImmediateDestruction(wasDisabled);
}

void PhysicsContacts::DispatchTriggers()
{
    // A message may record nothing new (the kit is not stepping), so the array stays put.
    for (size_t i = 0; i < m_RecordedTriggers.size(); ++i)
    {
        const RecordedTrigger record = m_RecordedTriggers[i];
        if (record.trigger == nullptr || record.other == nullptr || record.trigger->GetShape() == nullptr || record.other->GetShape() == nullptr)
            continue;
        const ShapePair key = MakeShapePair(record.trigger->GetShape(), record.other->GetShape());
        if (record.status == PxPairFlag::eNOTIFY_TOUCH_LOST)
        {
            Collider* ignoredTrigger;
            Collider* ignoredOther;
            MarkErasePending(m_TriggerStayStates, m_StayStatesToErase, key, ignoredTrigger, ignoredOther);
            MarkErasePending(m_TriggerEnterCache, m_EnterCacheToErase, key, ignoredTrigger, ignoredOther);
            SendTriggerEvent(kExitTrigger, *record.trigger, *record.other);
            continue;
        }
        Rigidbody* otherBody = record.other->GetRigidbody();
        Rigidbody* triggerBody = record.trigger->GetRigidbody();
        const bool stays = HandlesTriggerStay(record.trigger) || HandlesTriggerStay(record.other) ||
                           HandlesTriggerStay(otherBody != nullptr ? static_cast<Zuvev::Component*>(otherBody) : record.other) ||
                           HandlesTriggerStay(triggerBody != nullptr ? static_cast<Zuvev::Component*>(triggerBody) : record.trigger);
        TriggerStayState state;
        state.trigger = PPtr<Collider>(record.trigger);
        state.other = PPtr<Collider>(record.other);
        (stays ? m_TriggerStayStates : m_TriggerEnterCache)[key] = state;
        SendTriggerEvent(kEnterTrigger, *record.trigger, *record.other);
    }
    m_RecordedTriggers.clear();
}

void PhysicsContacts::DispatchTriggerStays()
{
    // Entries are only marked during the walk (scripts may add some): the map tolerates it.
    for (TriggerMap::iterator it = m_TriggerStayStates.begin(); it != m_TriggerStayStates.end(); ++it)
    {
        TriggerStayState& state = it->second;
        if (state.erasePending)
            continue;
        Collider* trigger = state.trigger;
        Collider* other = state.other;
        if (trigger == nullptr || other == nullptr || trigger->GetShape() != it->first.shapes[0] || other->GetShape() != it->first.shapes[1] ||
            trigger->GetShape() == nullptr)
        {
            state.erasePending = true;
            m_StayStatesToErase.push_back(it->first);
            continue;
        }
        SendTriggerEvent(kStayTrigger, *trigger, *other);
    }
}

void PhysicsContacts::DispatchContacts()
{
    for (size_t i = 0; i < m_RecordedCollisions.size(); ++i)
    {
        Collision& collision = m_RecordedCollisions[i];
        if (collision.events & PxPairFlag::eNOTIFY_TOUCH_FOUND)
            SendCollision(kEnterContact, collision);
        if (collision.events & PxPairFlag::eNOTIFY_TOUCH_LOST)
            SendCollision(kExitContact, collision);
        if (collision.events & PxPairFlag::eNOTIFY_TOUCH_PERSISTS)
            SendCollision(kStayContact, collision);
    }
    m_RecordedCollisions.clear();
}

void PhysicsContacts::DispatchJointBreaks()
{
    for (size_t i = 0; i < m_BrokenJoints.size(); ++i)
    {
        const int instanceID = m_BrokenJoints[i];
        Zuvev::Joint* joint = PPtr<Zuvev::Joint>(instanceID);
        if (joint != nullptr && joint->GetGameObjectPtr() != nullptr && joint->GetGameObject().IsActive())
        {
            Vector3f force, torque;
            joint->GetCurrentForces(force, torque);
            MessageData data = MessageData::Float(Magnitude(force));
            joint->GetGameObject().SendMessageAny(kJointBreak, data);
        }
        // The message may have destroyed it already.
        joint = PPtr<Zuvev::Joint>(instanceID);
        if (joint != nullptr && joint->GetGameObjectPtr() != nullptr)
        {
            SetDisableImmediateDestruction(false);
            DestroyObjectHighLevel(joint);
            SetDisableImmediateDestruction(true);
        }
    }
    m_BrokenJoints.clear();
}

void PhysicsContacts::ExecuteDeferredTriggerErase()
{
    for (const ShapePair& key : m_StayStatesToErase)
        if (TriggerMap::iterator found = m_TriggerStayStates.find(key); found != m_TriggerStayStates.end() && found->second.erasePending)
            m_TriggerStayStates.erase(found);
    m_StayStatesToErase.clear();
    for (const ShapePair& key : m_EnterCacheToErase)
        if (TriggerMap::iterator found = m_TriggerEnterCache.find(key); found != m_TriggerEnterCache.end() && found->second.erasePending)
            m_TriggerEnterCache.erase(found);
    m_EnterCacheToErase.clear();
}

void PhysicsContacts::AddToTriggerStayStatesIfRequired(const Rigidbody& body)
{
    for (const TriggerMap::value_type& entry : m_TriggerEnterCache)
    {
        const TriggerStayState& state = entry.second;
        if (state.erasePending || static_cast<Collider*>(state.trigger) == nullptr || static_cast<Collider*>(state.other) == nullptr ||
            !HasBody(state, body))
            continue;
        TriggerStayState stay;
        stay.trigger = state.trigger;
        stay.other = state.other;
        m_TriggerStayStates[entry.first] = stay;
    }
}

void PhysicsContacts::RemoveFromTriggerEnterCacheIfRequired(const Rigidbody& body)
{
    for (TriggerMap* map : {&m_TriggerStayStates, &m_TriggerEnterCache})
        for (TriggerMap::value_type& entry : *map)
            if (!entry.second.erasePending && HasBody(entry.second, body))
            {
                entry.second.erasePending = true;
                (map == &m_TriggerStayStates ? m_StayStatesToErase : m_EnterCacheToErase).push_back(entry.first);
            }
}

void PhysicsContacts::ClearTriggerStates()
{
    m_TriggerStayStates.clear();
    m_TriggerEnterCache.clear();
    m_StayStatesToErase.clear();
    m_EnterCacheToErase.clear();
}

ScriptingObjectPtr ConvertContactToMono(void* record)
{
    const Collision* collision = static_cast<const Collision*>(record);
    if (collision == nullptr)
        return nullptr;
    const PhysicsScriptingClasses& classes = GetPhysicsScriptingClasses();
    ScriptingClassPtr collisionClass = classes.collision;
    ScriptingClassPtr contactClass = classes.contactPoint;
    if (collisionClass == nullptr || contactClass == nullptr)
    {
        static bool s_Logged = false;
        if (!s_Logged)
            ErrorString("The engine assembly has no Collision or ContactPoint class: collision messages go without their argument");
        s_Logged = true;
        return nullptr;
    }
    const bool second = collision->reversed;
    const int other = second ? 0 : 1;
    ScriptingObjectPtr object = scripting_object_new(collisionClass);
    ScriptingCollision& fields = *reinterpret_cast<ScriptingCollision*>(reinterpret_cast<char*>(object) + ScriptingArgumentsDetail::kFirstFieldOffset);
    fields.impulse = collision->impulse;
    fields.relativeVelocity = second ? collision->relativeVelocity : -collision->relativeVelocity;
    fields.rigidbody = Scripting::ScriptingWrapperFor(collision->rigidbodies[other]);
    fields.collider = Scripting::ScriptingWrapperFor(collision->colliders[other]);
    fields.contacts = scripting_array_new(contactClass, int(sizeof(ScriptingContactPoint)), uintptr_t(collision->contactCount));
    for (int i = 0; i < collision->contactCount; ++i)
    {
        const ContactPoint& stored = collision->contacts[i];
        const int first = stored.colliders[0] != nullptr ? stored.colliders[0]->GetInstanceID() : 0;
        const int last = stored.colliders[1] != nullptr ? stored.colliders[1]->GetInstanceID() : 0;
        ScriptingContactPoint& contact = *static_cast<ScriptingContactPoint*>(scripting_array_element_ptr(fields.contacts, uintptr_t(i), int(sizeof(ScriptingContactPoint))));
        contact.point = stored.point;
        contact.normal = second ? -stored.normal : stored.normal;
        contact.thisColliderInstanceID = second ? last : first;
        contact.otherColliderInstanceID = second ? first : last;
    }
    return object;
}

PxFilterFlags SimulationFilterShader(PxFilterObjectAttributes attributes0, PxFilterData data0, PxFilterObjectAttributes attributes1,
                                     PxFilterData data1, PxPairFlags& pairFlags, const void*, PxU32)
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    const bool ignoreLayers = manager != nullptr && manager->GetIgnoreCollision(int(data0.word0 & 0xFF), int(data1.word0 & 0xFF));
    const bool ignorePair = PhysicsManager::GetIgnoreCollision(data0, data1);
    if ((data0.word2 & 0x10) || ignoreLayers || ignorePair || (data1.word2 & 0x10))
        return PxFilterFlags(PxFilterFlag::eSUPPRESS);
    PxU16 flags = PxU16((data0.word0 | data1.word0) >> 8);
    if ((attributes0 | attributes1) & PxFilterObjectFlag::eTRIGGER)
        flags |= 0x14;
    else
        flags |= 0x401;
    const PxU32 a = data0.word2, b = data1.word2;
    if ((((a >> 2) & b) | ((b >> 2) & a)) & 0x3FF3)
        flags |= 0x801;
    pairFlags = PxPairFlags(flags);
    return PxFilterFlags(PxFilterFlag::eDEFAULT);
}

PxQueryHitType::Enum VehicleWheelRaycastPreFilter(PxFilterData wheel, PxFilterData shape, const void*, PxU32, PxHitFlags&)
{
    const PxU32 vehicle = wheel.word2 >> 16;
    if (vehicle != 0 && vehicle == (shape.word2 >> 16))
        return PxQueryHitType::eNONE;
    if (wheel.word1 == 0 && wheel.word3 == 0)
        return PxQueryHitType::eNONE;
    if (const Collider* other = Collider::WordsToPointer(shape.word1, shape.word3); other != nullptr && other->GetIsTrigger())
        return PxQueryHitType::eNONE;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    if ((manager != nullptr && manager->GetIgnoreCollision(int(wheel.word0 & 0xFF), int(shape.word0 & 0xFF))) ||
        PhysicsManager::GetIgnoreCollision(wheel, shape) || (wheel.word2 & 0x10) || (shape.word2 & 0x10))
        return PxQueryHitType::eNONE;
    return PxQueryHitType::eBLOCK;
}
