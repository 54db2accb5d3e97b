#pragma once
// The box collider (class 65): a box of size m_Size about m_Center in the
// transform's space, scaled by the lossy world scale.
//
// Threads: main thread only.

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"

class BoxCollider : public Collider
{
public:
    BoxCollider(MemLabelIdentifier label, ObjectCreationMode mode);

    void Create(const Rigidbody* ignoreRigidbody) override;
    // Half the scaled size per axis, at least the smallest extent.
    physx::PxBoxGeometry GetGlobalExtents() const;
    void SetSize(const Vector3f& size);
    const Vector3f& GetSize() const { return m_Size; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }

    void Reset() override;
    // Non-finite sizes and centres go back to the defaults.
    void CheckConsistency() override;
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 65; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    Vector3f m_Size = Vector3f(1.0F, 1.0F, 1.0F);
    Vector3f m_Center = Vector3f(0.0F, 0.0F, 0.0F);

protected:
    Vector3f GetLocalCenter() const override { return m_Center; }
};

template<class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_Center, "m_Center");
}

void RegisterClass_BoxCollider();
