#pragma once
// Attracts (negative magnitude) or repels every body touching its collider
// from a source point, with a force that may fall off with distance, plus
// optional linear and angular drag (class 250). It works once per fixed step,
// before the world step, on the contacts it holds.
//
// Threads: main thread only.

#include <cstdint>

#include "Runtime/Physics2D/Effector2D.h"

class PointEffector2D : public Effector2D
{
public:
    // Where the force starts and where it acts: 0 the body, 1 the collider's bounds.
    enum ForceSource { kSourceRigidbody = 0, kSourceCollider = 1 };
    enum ForceTarget { kTargetRigidbody = 0, kTargetCollider = 1 };
    enum ForceMode { kForceConstant = 0, kForceInverseLinear = 1, kForceInverseSquared = 2 };

    PointEffector2D(MemLabelIdentifier label, ObjectCreationMode mode);

    void BeginContactCallback(const EffectorContact&) override {}
    void PreSolveContactCallback(const EffectorContact&) override {}
    void ContactUpdateCallback(float timeStep) override;
    bool UseContactUpdate() const override { return true; }
    bool DesignedForTrigger() const override { return true; }
    bool DesignedForNonTrigger() const override { return false; }

    float GetForceMagnitude() const { return m_ForceMagnitude; }
    // Clamped to [-1000000, 1000000].
    void SetForceMagnitude(float magnitude);

    void Reset() override;
    void CheckConsistency() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 250; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // Public for the tests, which set them as stored data would.
    float m_ForceMagnitude = -10.0F;
    float m_ForceVariation = 0.0F;
    float m_DistanceScale = 1.0F;
    float m_Drag = 0.0F;
    float m_AngularDrag = 0.0F;
    uint8_t m_ForceSource = kSourceRigidbody;
    uint8_t m_ForceTarget = kTargetRigidbody;
    uint8_t m_ForceMode = kForceConstant;
};

template<class TransferFunction>
void PointEffector2D::Transfer(TransferFunction& transfer)
{
    Effector2D::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_ForceMagnitude, "m_ForceMagnitude");
    transfer.Transfer(m_ForceVariation, "m_ForceVariation");
    transfer.Transfer(m_DistanceScale, "m_DistanceScale");
    transfer.Transfer(m_Drag, "m_Drag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_ForceSource, "m_ForceSource");
    transfer.Transfer(m_ForceTarget, "m_ForceTarget");
    transfer.Transfer(m_ForceMode, "m_ForceMode");
    transfer.Align();
}

void RegisterClass_PointEffector2D();
