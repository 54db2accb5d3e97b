#include "Runtime/Physics2D/CollisionListener2D.h"

#include <cstdint>

#include "External/Box2D/Collision/Shapes/b2Shape.h"
#include "External/Box2D/Dynamics/Contacts/b2Contact.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Physics2D/Physics2DScriptingClasses.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scripting/Bindings/Physics2DScriptingRecords.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
    Collider2D* ColliderOf(const b2Fixture* fixture)
    {
        return static_cast<Collider2D*>(fixture->GetUserData());
    }

    CollisionListener2D::ColliderPair KeyOf(Collider2D* a, Collider2D* b)
    {
        return b->GetInstanceID() < a->GetInstanceID() ? CollisionListener2D::ColliderPair(b, a) : CollisionListener2D::ColliderPair(a, b);
    }

    bool IsLive(const Collider2D& collider)
    {
        return collider.IsActive() && collider.GetEnabled();
    }

    bool IsAwake(const Rigidbody2D* rigidbody)
    {
        return rigidbody != nullptr && !rigidbody->IsSleeping();
    }

    bool Names(const CollisionListener2D::ColliderPair& key, const Collider2D* collider)
    {
        return key.first == collider || key.second == collider;
    }

    // The point velocity of a fixture's body; a static body is at rest.
    b2Vec2 PointVelocity(const b2Body& body, const b2Vec2& point)
    {
        const b2Vec2 r = point - body.GetWorldCenter();
        const float w = body.GetAngularVelocity();
        const b2Vec2& v = body.GetLinearVelocity();
        return b2Vec2(v.x - w * r.y, v.y + w * r.x);
    }

    const MessageIdentifier& MessageFor(bool trigger, int32_t mode)
    {
        if (trigger)
            return mode == Collision2D::kContactEnter ? kTriggerEnter2D : mode == Collision2D::kContactExit ? kTriggerExit2D : kTriggerStay2D;
        return mode == Collision2D::kContactEnter ? kCollisionEnter2D : mode == Collision2D::kContactExit ? kCollisionExit2D : kCollisionStay2D;
    }

    void Refill(Collision2D& entry, const b2Contact& contact, Collider2D* a, Collider2D* b, bool continuing)
    {
        entry.m_RigidbodyA = a->GetAttachedRigidbody(false);
        entry.m_RigidbodyB = b->GetAttachedRigidbody(false);
        entry.m_ColliderA = a;
        entry.m_ColliderB = b;
        if (!continuing)
            entry.m_Reported = 0;
        entry.m_ContactEnabled = contact.IsEnabled() ? 1 : 0;
        entry.m_TouchCount = 1;
        entry.m_Flipped = 0;
        entry.m_ContactMode = continuing ? Collision2D::kContactStay : Collision2D::kContactEnter;
        entry.m_IsTriggerContact = contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor() ? 1 : 0;
        entry.m_PointCount = 0;
        entry.m_RelativeVelocity = Vector2f(0.0F, 0.0F);
    }
}

CollisionListener2D::CollisionListener2D() : m_Reports(kMemDynamicArray), m_ReportModes(kMemDynamicArray)
{
    m_Collisions.set_empty_key(ColliderPair(nullptr, nullptr));
    Collider2D* allOnes = reinterpret_cast<Collider2D*>(~uintptr_t(0));
    m_Collisions.set_deleted_key(ColliderPair(allOnes, allOnes));
}

Collision2D* CollisionListener2D::Find(b2Contact& contact)
{
    Collider2D* a = ColliderOf(contact.GetFixtureA());
    Collider2D* b = ColliderOf(contact.GetFixtureB());
    if (a == nullptr || b == nullptr)
        return nullptr;
    Collisions::iterator found = m_Collisions.find(KeyOf(a, b));
    return found != m_Collisions.end() ? &found->second : nullptr;
}

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    Effector2D::BeginContact(contact);
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    // Fixtures the solver was given directly belong to no collider.
    if (a == nullptr || b == nullptr)
        return;
    // One lookup: the entry found, or a zeroed one inserted.
    std::pair<Collisions::iterator, bool> inserted = m_Collisions.insert(Collisions::value_type(KeyOf(a, b), Collision2D()));
    Collision2D& entry = inserted.first->second;
    bool continuing = false;
    if (!inserted.second)
    {
        entry.m_ContactEnabled = contact->IsEnabled() ? 1 : 0;
        switch (entry.m_ContactMode)
        {
            case Collision2D::kContactEnter:
            case Collision2D::kContactStay:
                ++entry.m_TouchCount;
                return;
            case Collision2D::kContactRecreated:
                continuing = true;
                break;
            default:
                break;
        }
    }
    Refill(entry, *contact, a, b, continuing);
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    Effector2D::EndContact(contact);
    Collision2D* entry = Find(*contact);
    if (entry == nullptr || --entry->m_TouchCount > 0)
        return;
    if (IsLive(*entry->m_ColliderA) && IsLive(*entry->m_ColliderB))
    {
        if (entry->m_ContactMode != Collision2D::kContactNone && entry->m_ContactMode != Collision2D::kContactRecreated)
            entry->m_ContactMode = entry->m_Reported ? Collision2D::kContactExit : Collision2D::kContactEnterExit;
    }
    else
    {
        // A contact ended by a collider going inactive or disabled ends silently.
        entry->m_ContactMode = Collision2D::kContactNone;
    }
}

void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold*)
{
    // An effector may disable the contact.
    Effector2D::PreSolveContact(contact);
    Collision2D* entry = Find(*contact);
    if (entry == nullptr)
        return;
    entry->m_ContactEnabled = contact->IsEnabled() ? 1 : 0;
    const int32_t mode = entry->m_ContactMode;
    if (mode != Collision2D::kContactEnter && mode != Collision2D::kContactStay && mode != Collision2D::kContactRecreated)
        return;
    const b2Fixture* fixtureA = contact->GetFixtureA();
    const b2Fixture* fixtureB = contact->GetFixtureB();
    const b2Body& bodyA = *fixtureA->GetBody();
    const b2Body& bodyB = *fixtureB->GetBody();
    entry->m_PointCount = contact->GetManifold()->pointCount;
    entry->m_Manifold.Initialize(contact->GetManifold(), bodyA.GetTransform(), fixtureA->GetShape()->m_radius, bodyB.GetTransform(),
                                 fixtureB->GetShape()->m_radius);
    const b2Vec2& point = entry->m_Manifold.points[0];
    const b2Vec2 relative = PointVelocity(bodyB, point) - PointVelocity(bodyA, point);
    entry->m_RelativeVelocity = Vector2f(relative.x, relative.y);
}

void CollisionListener2D::ReportCollisions()
{
    if (m_Reporting)
        return;
    m_Reporting = true;

    // Queue the reports; the next position is taken before an entry is handled.
    for (Collisions::iterator it = m_Collisions.begin(); it != m_Collisions.end();)
    {
        Collisions::iterator current = it++;
        Collision2D& entry = current->second;
        switch (entry.m_ContactMode)
        {
            case Collision2D::kContactNone:
                m_Collisions.erase(current);
                break;
            case Collision2D::kContactEnter:
                entry.m_Reported = 1;
                m_Reports.push_back(entry);
                m_ReportModes.push_back(Collision2D::kContactEnter);
                entry.m_ContactMode = Collision2D::kContactStay;
                break;
            case Collision2D::kContactStay:
                entry.m_Reported = 1;
                if (IsAwake(entry.m_RigidbodyA) || IsAwake(entry.m_RigidbodyB))
                {
                    m_Reports.push_back(entry);
                    m_ReportModes.push_back(Collision2D::kContactStay);
                }
                break;
            case Collision2D::kContactEnterExit:
                m_Reports.push_back(entry);
                m_Reports.back().m_ContactMode = Collision2D::kContactEnter;
                m_ReportModes.push_back(Collision2D::kContactEnter);
                m_Reports.push_back(entry);
                m_Reports.back().m_ContactMode = Collision2D::kContactExit;
                m_ReportModes.push_back(Collision2D::kContactExit);
                m_Collisions.erase(current);
                break;
            case Collision2D::kContactExit:
            case Collision2D::kContactRecreated:
                m_Reports.push_back(entry);
                m_Reports.back().m_ContactMode = Collision2D::kContactExit;
                m_ReportModes.push_back(Collision2D::kContactExit);
                m_Collisions.erase(current);
                break;
            default:
                m_Collisions.erase(current);
                break;
        }
    }

    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    const bool changeStopsCallbacks = settings != nullptr ? settings->GetChangeStopsCallbacks() : Physics2DSettings::kDefaultChangeStopsCallbacks;
    // Handlers only change queued reports in place: the array keeps its storage until all are out.
    for (size_t i = 0; i < m_Reports.size(); ++i)
        Deliver(i, changeStopsCallbacks);

    // Both keep their storage, so a steady step queues without allocating.
    m_Reports.clear();
    m_ReportModes.clear();
    m_Reporting = false;
}

void CollisionListener2D::Deliver(size_t index, bool changeStopsCallbacks)
{
    Collision2D& report = m_Reports[index];
    const bool trigger = report.m_IsTriggerContact != 0;
    const MessageIdentifier& message = MessageFor(trigger, m_ReportModes[index]);
    Zuvev::Component* receivers[4] = {report.m_RigidbodyA, report.m_ColliderA, report.m_RigidbodyB, report.m_ColliderB};
    // A collider on its rigid body's own game object hears it through the rigid body.
    if (report.m_RigidbodyA != nullptr && report.m_ColliderA->GetGameObjectPtr() == report.m_RigidbodyA->GetGameObjectPtr())
        receivers[1] = nullptr;
    if (report.m_RigidbodyB != nullptr && report.m_ColliderB->GetGameObjectPtr() == report.m_RigidbodyB->GetGameObjectPtr())
        receivers[3] = nullptr;

    for (int i = 0; i < 4; ++i)
    {
        // A report cancelled before its turn (by an earlier report's handler)
        // or by one of its own receivers goes no further.
        if (changeStopsCallbacks && report.m_ContactMode == Collision2D::kContactNone)
            return;
        Zuvev::Component* receiver = receivers[i];
        if (receiver == nullptr)
            continue;
        const bool sideA = i < 2;
        MessageData data;
        if (trigger)
            data = MessageData::ObjectPtr(sideA ? report.m_ColliderB : report.m_ColliderA, message.parameterClassID);
        else
        {
            report.m_Flipped = sideA ? 1 : 0;
            data.type = MessageIdentifier::kCollision2DParameter;
            data.data = reinterpret_cast<intptr_t>(&report);
        }
        receiver->SendMessageAny(message, data);
    }
}

void CollisionListener2D::SetColliderCollisions(const Collider2D* collider, Collision2D::ContactMode mode)
{
    for (Collisions::iterator it = m_Collisions.begin(); it != m_Collisions.end(); ++it)
        if (Names(it->first, collider) && it->second.m_ContactMode != Collision2D::kContactNone)
            it->second.m_ContactMode = mode;
    for (Collision2D& report : m_Reports)
        if (report.m_ColliderA == collider || report.m_ColliderB == collider)
            report.m_ContactMode = Collision2D::kContactNone;
}

void CollisionListener2D::DestroyColliderCollisions(const Collider2D* collider)
{
    for (Collisions::iterator it = m_Collisions.begin(); it != m_Collisions.end(); ++it)
        if (Names(it->first, collider))
            m_Collisions.erase(it);
    for (Collision2D& report : m_Reports)
        if (report.m_ColliderA == collider || report.m_ColliderB == collider)
            report.m_ContactMode = Collision2D::kContactNone;
}

void CollisionListener2D::DestroyRigidbodyCollisions(const Rigidbody2D* rigidbody)
{
    for (Collisions::iterator it = m_Collisions.begin(); it != m_Collisions.end(); ++it)
        if (it->second.m_RigidbodyA == rigidbody || it->second.m_RigidbodyB == rigidbody)
            m_Collisions.erase(it);
    for (Collision2D& report : m_Reports)
        if (report.m_RigidbodyA == rigidbody || report.m_RigidbodyB == rigidbody)
            report.m_ContactMode = Collision2D::kContactNone;
}

void CollisionListener2D::Clear()
{
    m_Collisions.clear();
    for (Collision2D& report : m_Reports)
        report.m_ContactMode = Collision2D::kContactNone;
}

ScriptingObjectPtr ConvertCollision2DToScripting(const Collision2D* collision)
{
    if (collision == nullptr)
        return nullptr;
    const Physics2DScriptingClasses& classes = GetPhysics2DScriptingClasses();
    if (classes.collision2D == nullptr)
        return nullptr;
    // The A side (flipped) sees B as the other party, and the normal and the
    // velocity from B's side.
    const bool flipped = collision->m_Flipped != 0;
    Rigidbody2D* otherRigidbody = flipped ? collision->m_RigidbodyB : collision->m_RigidbodyA;
    Collider2D* otherCollider = flipped ? collision->m_ColliderB : collision->m_ColliderA;
    Collider2D* ownCollider = flipped ? collision->m_ColliderA : collision->m_ColliderB;
    const float sign = flipped ? -1.0F : 1.0F;

    ScriptingObjectPtr object = scripting_object_new(classes.collision2D);
    if (object == nullptr)
        return nullptr;
    ScriptingCollision2D& fields =
        *reinterpret_cast<ScriptingCollision2D*>(reinterpret_cast<char*>(object) + ScriptingArgumentsDetail::kFirstFieldOffset);
    fields.rigidbody = Scripting::ScriptingWrapperFor(otherRigidbody);
    fields.collider = Scripting::ScriptingWrapperFor(otherCollider);
    fields.relativeVelocity = collision->m_RelativeVelocity * sign;
    fields.enabled = collision->m_ContactEnabled != 0;
    fields.contacts = nullptr;
    if (classes.contactPoint2D != nullptr)
    {
        int32_t count = collision->m_PointCount;
        count = count < 0 ? 0 : (count > b2_maxManifoldPoints ? b2_maxManifoldPoints : count);
        fields.contacts = scripting_array_new(classes.contactPoint2D, sizeof(ScriptingContactPoint2D), (uintptr_t)count);
        ScriptingObjectPtr own = Scripting::ScriptingWrapperFor(ownCollider);
        const Vector2f normal(collision->m_Manifold.normal.x * sign, collision->m_Manifold.normal.y * sign);
        for (int32_t i = 0; i < count && fields.contacts != nullptr; ++i)
        {
            ScriptingContactPoint2D& contact =
                *static_cast<ScriptingContactPoint2D*>(scripting_array_element_ptr(fields.contacts, (uintptr_t)i, sizeof(ScriptingContactPoint2D)));
            contact.point = Vector2f(collision->m_Manifold.points[i].x, collision->m_Manifold.points[i].y);
            contact.normal = normal;
            contact.collider = fields.collider;
            contact.otherCollider = own;
        }
    }
    return object;
}
