#include "Runtime/Physics2D/Effector2D.h"

#include "External/Box2D/Dynamics/Contacts/b2Contact.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"

namespace
{
    Collider2D* ColliderOf(b2Fixture* fixture)
    {
        return fixture != nullptr ? static_cast<Collider2D*>(fixture->GetUserData()) : nullptr;
    }

    void Wake(b2Body& body)
    {
        body.SetAwake(true);
    }
}

Effector2D::Effector2D(MemLabelIdentifier label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_Random(0)
    , m_Contacts(kMemPhysics2D)
    , m_UpdateNode(this)
{
}

Effector2D::~Effector2D() {}

void Effector2D::RecordSide(b2Contact* contact, bool sideA, bool begin)
{
    b2Fixture* own = sideA ? contact->GetFixtureA() : contact->GetFixtureB();
    b2Fixture* other = sideA ? contact->GetFixtureB() : contact->GetFixtureA();
    Collider2D* collider = ColliderOf(own);
    if (collider == nullptr || !collider->GetUsedByEffector())
        return;
    Effector2D* effector = collider->GetEffector();
    if (effector == nullptr)
        return;
    EffectorContact record;
    record.m_EffectorBody = own->GetBody();
    record.m_EffectorCollider = collider;
    record.m_EffectorFixture = own;
    record.m_EffectorChildIndex = sideA ? contact->GetChildIndexA() : contact->GetChildIndexB();
    Collider2D* otherCollider = ColliderOf(other);
    record.m_OtherBody = other->GetBody();
    record.m_OtherCollider = otherCollider;
    record.m_OtherFixture = other;
    record.m_OtherChildIndex = sideA ? contact->GetChildIndexB() : contact->GetChildIndexA();
    record.m_Contact = contact;
    record.m_EffectorIsFixtureA = sideA;
    if (begin)
    {
        // Recorded while disabled too: enabling resumes the forces at once.
        if (effector->UseContactUpdate())
            effector->m_Contacts.push_back(record);
        if (effector->GetEnabled())
            effector->BeginContactCallback(record);
    }
    else if (effector->GetEnabled())
        effector->PreSolveContactCallback(record);
}

void Effector2D::BeginContact(b2Contact* contact)
{
    RecordSide(contact, true, true);
    RecordSide(contact, false, true);
}

void Effector2D::PreSolveContact(b2Contact* contact)
{
    RecordSide(contact, true, false);
    RecordSide(contact, false, false);
}

void Effector2D::EndContact(b2Contact* contact)
{
    for (b2Fixture* fixture : { contact->GetFixtureA(), contact->GetFixtureB() })
    {
        Collider2D* collider = ColliderOf(fixture);
        Effector2D* effector = collider != nullptr ? collider->GetEffector() : nullptr;
        if (effector == nullptr)
            continue;
        Contacts& contacts = effector->m_Contacts;
        for (size_t i = 0; i < contacts.size(); ++i)
        {
            if (contacts[i].m_Contact == contact)
            {
                contacts.erase(contacts.begin() + i);
                break;
            }
        }
    }
}

namespace
{
    // Whether side lets other touch it.
    bool Admits(const Collider2D& side, const Collider2D& other)
    {
        if (!side.GetUsedByEffector())
            return true;
        const Effector2D* effector = side.GetEffector();
        if (effector == nullptr || effector->IgnoreContacts())
            return false;
        const Zuvev::GameObject* otherObject = other.GetGameObjectPtr();
        if (otherObject == nullptr || (effector->GetColliderMask() & (1u << (otherObject->GetLayer() & 31))) == 0)
            return false;
        const b2Body* otherBody = other.GetAttachedBody();
        return otherBody != nullptr && otherBody->GetType() != b2_staticBody;
    }
}

bool Effector2D::CheckEffectorColliderMask(const Collider2D* a, const Collider2D* b)
{
    if (a == nullptr || b == nullptr || !a->GetEnabled() || !b->GetEnabled())
        return false;
    return Admits(*a, *b) && Admits(*b, *a);
}

void Effector2D::RecalculateContacts()
{
    if (!GetEnabled())
        return;
    const Zuvev::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    bool anyCollider = false;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Zuvev::Component& component = gameObject->GetComponentAtIndex(i);
        if (!Object::IsDerivedFromClassID(component.GetClassID(), Collider2D::GetClassIDStatic()))
            continue;
        anyCollider = true;
        Collider2D& collider = static_cast<Collider2D&>(component);
        if (collider.GetEnabled() && collider.GetUsedByEffector() && !collider.GetFixtures().empty())
            collider.RecalculateContacts();
    }
    if (!anyCollider)
        return;
    for (const EffectorContact& contact : m_Contacts)
        if (contact.m_OtherBody != nullptr)
            Wake(*contact.m_OtherBody);
}

void Effector2D::Reset()
{
    Behaviour::Reset();
    m_UseColliderMask = true;
    m_ColliderMask = BitField(0xFFFFFFFFu);
}

void Effector2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    if (mode == kDefaultAwakeFromLoad || (mode & (kInstantiateOrCreateFromCodeAwakeFromLoad | 16)) != 0)
        RecalculateContacts();
}

void Effector2D::MainThreadCleanup()
{
    m_UpdateNode.RemoveFromList();
    Behaviour::MainThreadCleanup();
}

void Effector2D::AddToManager()
{
    if (!UseContactUpdate())
        return;
    if (Physics2DManager* manager = GetPhysicsManager2D())
        manager->AddEffectorUpdates(*this);
}

void Effector2D::RemoveFromManager()
{
    if (!UseContactUpdate())
        return;
    if (Physics2DManager* manager = GetPhysicsManager2D())
        manager->RemoveEffectorUpdates(*this);
}

void Effector2D::RegisterClass()
{
    if (Object::ClassIDToRTTI(Behaviour::GetClassIDStatic()) == nullptr)
        Behaviour::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Behaviour::GetClassIDStatic(), "Effector2D", (int)sizeof(Effector2D), nullptr, true, false);
}

IMPLEMENT_OBJECT_SERIALIZE(Effector2D)

void RegisterClass_Effector2D()
{
    RegisterInitializeClassCallback(Effector2D::GetClassIDStatic(), &Effector2D::RegisterClass, nullptr, nullptr, nullptr);
}
