#pragma once
// Makes the area below a horizontal surface act like a fluid for the bodies
// touching its collider: buoyancy from the submerged area, linear and
// angular drag, and a flow force with random variation (class 253). It works
// once per fixed step, before the world step, on the contacts it holds.
//
// Threads: main thread only.

#include "Runtime/Physics2D/Effector2D.h"

class b2CircleShape;
struct b2Transform;
struct b2Vec2;

class BuoyancyEffector2D : public Effector2D
{
public:
    BuoyancyEffector2D(MemLabelIdentifier label, ObjectCreationMode mode);

    void BeginContactCallback(const EffectorContact&) override {}
    void PreSolveContactCallback(const EffectorContact&) override {}
    void ContactUpdateCallback(float timeStep) override;
    bool UseContactUpdate() const override { return true; }
    bool DesignedForTrigger() const override { return true; }
    bool DesignedForNonTrigger() const override { return false; }

    void Reset() override;
    void CheckConsistency() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 253; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // Public for the tests, which set them as stored data would.
    float m_SurfaceLevel = 0.0F;
    float m_Density = 2.0F;
    float m_LinearDrag = 5.0F;
    float m_AngularDrag = 5.0F;
    float m_FlowAngle = 0.0F;  // degrees
    float m_FlowMagnitude = 0.0F;
    float m_FlowVariation = 0.0F;
};

// The area of a polygon fixture below the world height surfaceY (the body at
// xf), with the world centroid of that part; 0 (centroid untouched) when none is.
float CalculatePolygonSubmergedArea(const b2Transform& xf, const b2Fixture& fixture, float surfaceY, b2Vec2& centroid);
// The same for a circle.
float CalculateCircleSubmergedArea(const b2Transform& xf, const b2CircleShape& circle, float surfaceY, b2Vec2& centroid);

template<class TransferFunction>
void BuoyancyEffector2D::Transfer(TransferFunction& transfer)
{
    Effector2D::Transfer(transfer);
    transfer.Transfer(m_SurfaceLevel, "m_SurfaceLevel");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_FlowAngle, "m_FlowAngle");
    transfer.Transfer(m_FlowMagnitude, "m_FlowMagnitude");
    transfer.Transfer(m_FlowVariation, "m_FlowVariation");
}

void RegisterClass_BuoyancyEffector2D();
