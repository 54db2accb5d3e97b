#include "Runtime/ParticleSystem/Modules/CollisionModule.h"

#include "Runtime/Graphics/Transform.h"
#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"

namespace
{
const char* const kPlaneNames[CollisionModule::kMaxNumPlanes] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};

void ClampScalar(MinMaxCurve& curve, float lo, float hi)
{
    float& s = curve.scalar;
    s = !(s >= lo) ? lo : (s > hi ? hi : s);
    curve.BuildCurves();
}
}

CollisionModule::CollisionModule()
    : ParticleSystemModule(false), type(0), collisionMode(0), minKillSpeed(0.0F), radiusScale(1.0F), collidesWith(0xFFFFFFFFu),
      maxCollisionShapes(256), quality(0), voxelSize(0.5F), collisionMessages(false), collidesWithDynamic(true), interiorCollisions(true)
{
    m_Dampen.SetScalar(0.0F);
    m_Bounce.SetScalar(1.0F);
    m_EnergyLossOnCollision.SetScalar(0.0F);
}

void CollisionModule::CheckConsistency()
{
    ClampScalar(m_Dampen, 0.0F, 1.0F);
    ClampScalar(m_Bounce, 0.0F, 2.0F);
    ClampScalar(m_EnergyLossOnCollision, 0.0F, 1.0F);
    if (!(radiusScale >= 0.01F))
        radiusScale = 0.01F;
}

template<class TransferFunction>
void CollisionModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.SetVersion(2);
    if (transfer.IsRemapPPtrTransfer())
    {
        for (int i = 0; i < kMaxNumPlanes; ++i)
            transfer.Transfer(planes[i], kPlaneNames[i]);
        return;
    }
    transfer.Transfer(type, "type");
    transfer.Transfer(collisionMode, "collisionMode");
    for (int i = 0; i < kMaxNumPlanes; ++i)
        transfer.Transfer(planes[i], kPlaneNames[i]);
    transfer.Transfer(m_Dampen, "m_Dampen");
    transfer.Transfer(m_Bounce, "m_Bounce");
    transfer.Transfer(m_EnergyLossOnCollision, "m_EnergyLossOnCollision");
    transfer.Transfer(minKillSpeed, "minKillSpeed");
    transfer.Transfer(radiusScale, "radiusScale");
    transfer.Transfer(collidesWith, "collidesWith");
    transfer.Transfer(maxCollisionShapes, "maxCollisionShapes");
    transfer.Transfer(quality, "quality");
    transfer.Transfer(voxelSize, "voxelSize");
    transfer.Transfer(collisionMessages, "collisionMessages");
    transfer.Transfer(collidesWithDynamic, "collidesWithDynamic");
    transfer.Transfer(interiorCollisions, "interiorCollisions");
    transfer.Align();
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        // Old data kept the three values as plain constants.
        float dampen = m_Dampen.scalar, bounce = m_Bounce.scalar, energyLoss = m_EnergyLossOnCollision.scalar;
        transfer.Transfer(dampen, "dampen");
        transfer.Transfer(bounce, "bounce");
        transfer.Transfer(energyLoss, "energyLossOnCollision");
        for (MinMaxCurve* curve : {&m_Dampen, &m_Bounce, &m_EnergyLossOnCollision})
            curve->minMaxState = kMMCScalar;
        m_Dampen.SetScalar(dampen);
        m_Bounce.SetScalar(bounce);
        m_EnergyLossOnCollision.SetScalar(energyLoss);
    }
}

INSTANTIATE_PARTICLE_TRANSFER(CollisionModule)
