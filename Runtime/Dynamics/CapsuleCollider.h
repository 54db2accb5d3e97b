#pragma once
// The capsule collider (class 136): a capsule of m_Radius and total height
// m_Height along the transform's axis m_Direction (0 X, 1 Y, 2 Z) about
// m_Center, scaled by the lossy world scale. The kit's capsule lies along
// its own X axis, so the shape is turned onto the direction.
//
// Threads: main thread only.

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"

class CapsuleCollider : public Collider
{
public:
    CapsuleCollider(MemLabelIdentifier label, ObjectCreationMode mode);

    void Create(const Rigidbody* ignoreRigidbody) override;
    // The world radius and cylinder height (without the caps), each at
    // least the smallest extent, with extraScale on the lossy world scale.
    void GetGlobalExtents(const Vector3f& extraScale, float& radius, float& cylinderHeight) const;
    // Identity for X; a quarter turn about Z for Y, about Y for Z.
    Quaternionf GetLocalRotation() const override;
    // Translation: the transform's TransformPoint of the centre; rotation:
    // the transform's rotation × GetLocalRotation.
    Matrix4x4f CalculateTransform() const;
    void SetHeight(float height);
    float GetHeight() const { return m_Height; }
    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    // 0..2; other values are refused.
    void SetDirection(int direction);
    int GetDirection() const { return m_Direction; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }

    void Reset() override;
    // A direction outside 0..2 becomes 1 (Y); non-finite values go back to the defaults.
    void CheckConsistency() override;
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 136; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    float m_Radius = 0.5F;
    float m_Height = 2.0F;
    int m_Direction = 1;
    Vector3f m_Center = Vector3f(0.0F, 0.0F, 0.0F);

protected:
    Vector3f GetLocalCenter() const override { return m_Center; }

private:
    physx::PxCapsuleGeometry MakeGeometry() const;
};

template<class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center");
}

void RegisterClass_CapsuleCollider();
