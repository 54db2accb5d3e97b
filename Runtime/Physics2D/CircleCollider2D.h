#pragma once
// A disc collider (class 58): m_Radius around m_Offset in the collider's
// space. A non-uniform scale keeps it a circle, sized by the larger of the
// world scale's x and y.
//
// Threads: main thread only.

#include "Runtime/Physics2D/Collider2D.h"

class CircleCollider2D : public Collider2D
{
public:
    CircleCollider2D(MemLabelIdentifier label, ObjectCreationMode mode);
    ~CircleCollider2D() override;

    float GetRadius() const { return m_Radius; }

    // Radius 0.5.
    void Reset() override;
    // The larger extent and the centre of the game object's local bounds, when it has some.
    void SmartReset() override;
    // Radius into [0.0001, 1000000].
    void CheckConsistency() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 58; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // Public for the tests, as in Collider2D.
    float m_Radius = 0.5F;

protected:
    void CreateInternal(const Rigidbody2D* ignore) override;
};

template<class TransferFunction>
void CircleCollider2D::Transfer(TransferFunction& transfer)
{
    Collider2D::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Radius, "m_Radius");
    // Older data names the offset "m_Center".
    if (transfer.IsVersionSmallerOrEqual(1))
        transfer.Transfer(m_Offset, "m_Center");
}

void RegisterClass_CircleCollider2D();
