#pragma once
// A rectangle collider (class 61): m_Size around m_Offset in the collider's
// space. The four corners go through the collider-to-body matrix, so a box on
// a scaled, turned or sheared child keeps its exact outline in body space;
// corners that make no acceptable polygon leave it without a fixture
// (m_RejectedShape 1).
//
// Threads: main thread only.

#include "Runtime/Physics2D/Collider2D.h"

class BoxCollider2D : public Collider2D
{
public:
    BoxCollider2D(MemLabelIdentifier label, ObjectCreationMode mode);
    ~BoxCollider2D() override;

    const Vector2f& GetSize() const { return m_Size; }

    // Size (1, 1).
    void Reset() override;
    // Twice the extent and the centre of the game object's local bounds, when it has some.
    void SmartReset() override;
    // A non-finite size becomes (1, 1); each component is at least 0.0001.
    void CheckConsistency() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 61; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // Public for the tests, as in Collider2D.
    Vector2f m_Size = Vector2f(1.0F, 1.0F);

protected:
    void CreateInternal(const Rigidbody2D* ignore) override;
};

template<class TransferFunction>
void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    Collider2D::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Size, "m_Size", (TransferMetaFlags)0x200000);
    // Older data names the offset "m_Center".
    if (transfer.IsVersionSmallerOrEqual(1))
        transfer.Transfer(m_Offset, "m_Center");
}

void RegisterClass_BoxCollider2D();
