#pragma once
// The base of the components that act on whatever touches one of their
// game object's colliders (class 248, abstract). A collider with
// m_UsedByEffector set hands its solver contacts to the effector on its game
// object, which keeps them in a flat list while they last, takes part in the
// world's collision filter through its collider mask, and, when it asks for
// contact updates, is called once per fixed step before the world step to
// apply its forces (only while it holds a contact).
//
// Threads: main thread only, inside the fixed step.

#include <cstdint>

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Utilities/BitField.h"

class b2Body;
class b2Contact;
class b2Fixture;
class Collider2D;

class Effector2D : public Behaviour
{
public:
    // One touching solver contact, seen from the effector's side.
    struct EffectorContact
    {
        b2Body* m_EffectorBody;
        Collider2D* m_EffectorCollider;
        b2Fixture* m_EffectorFixture;
        int32_t m_EffectorChildIndex;
        b2Body* m_OtherBody;
        Collider2D* m_OtherCollider;
        b2Fixture* m_OtherFixture;
        int32_t m_OtherChildIndex;
        b2Contact* m_Contact;
        // The effector's collider is the contact's first fixture.
        bool m_EffectorIsFixtureA;
    };
    typedef dynamic_array<EffectorContact> Contacts;

    Effector2D(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Effector2D() override;

    // Called by the contact listener at the start of its own handling.
    static void BeginContact(b2Contact* contact);
    static void PreSolveContact(b2Contact* contact);
    static void EndContact(b2Contact* contact);
    // Whether the two colliders may touch when an effector's mask decides
    // for them (the world's contact filter asks).
    static bool CheckEffectorColliderMask(const Collider2D* a, const Collider2D* b);

    virtual void BeginContactCallback(const EffectorContact& contact) = 0;
    virtual void PreSolveContactCallback(const EffectorContact& contact) = 0;
    // Once per fixed step with its time step, while a contact is held.
    virtual void ContactUpdateCallback(float timeStep) = 0;
    // Contact records and per-step updates.
    virtual bool UseContactUpdate() const = 0;
    virtual bool IgnoreContacts() const { return false; }
    virtual bool RequiresCollider() const { return true; }
    virtual bool DesignedForTrigger() const = 0;
    virtual bool DesignedForNonTrigger() const = 0;
    // Re-filters the game object's colliders used by this effector and wakes
    // the other body of every recorded contact; nothing while disabled.
    virtual void RecalculateContacts();

    bool GetUseColliderMask() const { return m_UseColliderMask; }
    uint32_t GetColliderMask() const { return m_ColliderMask.m_Bits; }
    const Contacts& GetContacts() const { return m_Contacts; }
    // The world was destroyed with the contacts in it, without ending them.
    void ForgetContactsOfDestroyedWorld() { m_Contacts.clear(); }
    ListNode<Effector2D>& GetUpdateNode() { return m_UpdateNode; }

    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 248; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // Public for the tests, which set them as stored data would (an awake re-filters).
    bool m_UseColliderMask = true;
    BitField m_ColliderMask = BitField(0xFFFFFFFFu);

protected:
    // The step's variation factor in [0, 1]: one draw of m_Random.
    float DrawRandom() { return m_Random.NextFloat(); }

    // Every effector starts from the same state (seed 0); not stored.
    Rand m_Random;

private:
    static void RecordSide(b2Contact* contact, bool sideA, bool begin);

    Contacts m_Contacts;
    ListNode<Effector2D> m_UpdateNode;
};

template<class TransferFunction>
void Effector2D::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_UseColliderMask, "m_UseColliderMask", (TransferMetaFlags)1);
    transfer.Align();
    transfer.Transfer(m_ColliderMask, "m_ColliderMask", (TransferMetaFlags)0x400001);
}

void RegisterClass_Effector2D();
