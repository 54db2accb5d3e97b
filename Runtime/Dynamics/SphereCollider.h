#pragma once
// The sphere collider (class 135): a sphere of m_Radius about m_Center in
// the transform's space, scaled by the largest axis of the lossy world scale.
//
// Threads: main thread only.

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"

class SphereCollider : public Collider
{
public:
    SphereCollider(MemLabelIdentifier label, ObjectCreationMode mode);

    void Create(const Rigidbody* ignoreRigidbody) override;
    // |radius × the largest |component| of the lossy world scale × extraScale|,
    // at least the smallest extent.
    float GetScaledRadius(const Vector3f& extraScale = Vector3f(1.0F, 1.0F, 1.0F)) const;
    // The transform's TransformPoint of the centre.
    Vector3f GetGlobalCenter() const;
    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }

    void Reset() override;
    // Non-finite radii and centres go back to the defaults.
    void CheckConsistency() override;
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 135; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    float m_Radius = 0.5F;
    Vector3f m_Center = Vector3f(0.0F, 0.0F, 0.0F);

protected:
    Vector3f GetLocalCenter() const override { return m_Center; }
};

template<class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Center, "m_Center");
}

void RegisterClass_SphereCollider();
