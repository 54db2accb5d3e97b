// Vehicles without drive: suspension rays through a batched query and
// spring-damper forces on the vehicle's actor; sprung masses by least norm.
#include "Platform/Physics3D/PhysXPrivate.h"

#include <algorithm>
#include <cmath>

namespace physx
{
namespace
{
const PxU32 kMaxWheels = 20;
} // namespace

bool PxInitVehicleSDK(PxPhysics&) { return true; }
void PxCloseVehicleSDK() {}

// --- Wheel data ----------------------------------------------------------------------

bool PxVehicleWheelsSimData::Valid(PxU32 wheel, const char* call) const
{
    if (wheel < m_Count)
        return true;
    KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "%s: wheel %u past the vehicle's %u", call, wheel, m_Count);
    return false;
}

void PxVehicleWheelsSimData::setWheelData(PxU32 wheel, const PxVehicleWheelData& data) { Set(wheel, "PxVehicleWheelsSimData::setWheelData", &Wheel::wheel, data); }

void PxVehicleWheelsSimData::setSuspensionData(PxU32 wheel, const PxVehicleSuspensionData& data) { Set(wheel, "PxVehicleWheelsSimData::setSuspensionData", &Wheel::suspension, data); }

void PxVehicleWheelsSimData::setSuspTravelDirection(PxU32 wheel, const PxVec3& dir) { Set(wheel, "PxVehicleWheelsSimData::setSuspTravelDirection", &Wheel::travel, dir); }

void PxVehicleWheelsSimData::setWheelCentreOffset(PxU32 wheel, const PxVec3& offset) { Set(wheel, "PxVehicleWheelsSimData::setWheelCentreOffset", &Wheel::centre, offset); }

void PxVehicleWheelsSimData::setSuspForceAppPointOffset(PxU32 wheel, const PxVec3& offset) { Set(wheel, "PxVehicleWheelsSimData::setSuspForceAppPointOffset", &Wheel::suspensionPoint, offset); }

void PxVehicleWheelsSimData::setTireForceAppPointOffset(PxU32 wheel, const PxVec3& offset) { Set(wheel, "PxVehicleWheelsSimData::setTireForceAppPointOffset", &Wheel::tirePoint, offset); }

void PxVehicleWheelsSimData::setSceneQueryFilterData(PxU32 wheel, const PxFilterData& data) { Set(wheel, "PxVehicleWheelsSimData::setSceneQueryFilterData", &Wheel::filter, data); }

void PxVehicleWheelsSimData::disableWheel(PxU32 wheel) { Set(wheel, "PxVehicleWheelsSimData::disableWheel", &Wheel::disabled, true); }

void PxVehicleWheelsSimData::enableWheel(PxU32 wheel) { Set(wheel, "PxVehicleWheelsSimData::enableWheel", &Wheel::disabled, false); }

PxVehicleWheelsSimData* PxVehicleWheelsSimData::allocate(PxU32 nbWheels)
{
    if (nbWheels > kMaxWheels)
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxVehicleWheelsSimData::allocate: %u wheels, at most %u", nbWheels, kMaxWheels);
        return nullptr;
    }
    PxVehicleWheelsSimData* data = new PxVehicleWheelsSimData();
    data->m_Count = nbWheels;
    return data;
}

void PxVehicleWheelsSimData::free() { delete this; }

void PxVehicleWheels::setWheelUserData(PxU32 wheel, void* userData)
{
    if (mWheelsSimData.Valid(wheel, "PxVehicleWheels::setWheelUserData"))
        m_UserData[wheel] = userData;
}

PxVehicleNoDrive* PxVehicleNoDrive::allocate(PxU32 nbWheels)
{
    if (nbWheels > kMaxWheels)
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxVehicleNoDrive::allocate: %u wheels, at most %u", nbWheels, kMaxWheels);
        return nullptr;
    }
    PxVehicleNoDrive* vehicle = new PxVehicleNoDrive();
    vehicle->mWheelsSimData.m_Count = nbWheels;
    return vehicle;
}

void PxVehicleNoDrive::setup(PxPhysics*, PxRigidDynamic* actor, const PxVehicleWheelsSimData& wheelsData)
{
    mWheelsSimData = wheelsData;
    m_Actor = actor;
}

void PxVehicleNoDrive::free() { delete this; }

PxVehicleDrivableSurfaceToTireFrictionPairs* PxVehicleDrivableSurfaceToTireFrictionPairs::allocate(PxU32 maxNbTireTypes, PxU32 maxNbSurfaceTypes)
{
    PxVehicleDrivableSurfaceToTireFrictionPairs* pairs = new PxVehicleDrivableSurfaceToTireFrictionPairs();
    pairs->m_TireTypes = maxNbTireTypes;
    pairs->m_SurfaceTypes = maxNbSurfaceTypes;
    return pairs;
}

void PxVehicleDrivableSurfaceToTireFrictionPairs::setup(PxU32 nbTireTypes, PxU32 nbSurfaceTypes, const PxMaterial**, const PxU32*)
{
    m_TireTypes = nbTireTypes;
    m_SurfaceTypes = nbSurfaceTypes;
}

void PxVehicleDrivableSurfaceToTireFrictionPairs::release() { delete this; }

// --- Rays and springs --------------------------------------------------------------

namespace
{
// The actor's centre of mass in the world, and its rotation.
PxTransform MassFrame(const PxRigidDynamic& actor)
{
    const PxTransform pose = actor.getGlobalPose();
    return PxTransform(pose.transform(actor.getCMassLocalPose().p), pose.q);
}
} // namespace

void PxVehicleSuspensionRaycasts(PxBatchQuery* batchQuery, PxU32 nbVehicles, PxVehicleWheels** vehicles, PxU32 nbSceneQueryResults,
                                 PxRaycastQueryResult* sceneQueryResults, const bool* vehiclesToRaycast)
{
    if (batchQuery == nullptr || sceneQueryResults == nullptr || (nbVehicles > 0 && vehicles == nullptr))
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxVehicleSuspensionRaycasts: no batch, results or vehicles");
        return;
    }
    PxU32 slots = 0;
    for (PxU32 v = 0; v < nbVehicles; ++v)
        slots += vehicles[v]->getNbWheels();
    if (slots > nbSceneQueryResults)
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxVehicleSuspensionRaycasts: %u results for %u wheels", nbSceneQueryResults, slots);
        return;
    }
    PxI32 rays = 0;
    for (PxU32 v = 0; v < nbVehicles; ++v)
    {
        PxVehicleWheels& vehicle = *vehicles[v];
        std::fill(vehicle.m_RayIndex, vehicle.m_RayIndex + kMaxWheels, -1);
        vehicle.m_Rays = nullptr;
        const PxRigidDynamic* actor = vehicle.getRigidDynamicActor();
        if ((vehiclesToRaycast != nullptr && !vehiclesToRaycast[v]) || actor == nullptr)
            continue;
        vehicle.m_Rays = sceneQueryResults;
        const PxTransform frame = MassFrame(*actor);
        for (PxU32 w = 0; w < vehicle.getNbWheels(); ++w)
        {
            const PxVehicleWheelsSimData::Wheel& wheel = vehicle.mWheelsSimData.m_Wheels[w];
            if (wheel.disabled)
                continue;
            const PxVec3 dir = frame.q.rotate(wheel.travel);
            const PxVec3 origin = frame.transform(wheel.centre) - dir * wheel.suspension.mMaxCompression;
            const PxReal length = wheel.suspension.mMaxCompression + wheel.suspension.mMaxDroop + wheel.wheel.mRadius;
            const PxQueryFilterData filter(wheel.filter, PxQueryFlags(static_cast<PxU16>(PxQueryFlag::eSTATIC | PxQueryFlag::eDYNAMIC)));
            batchQuery->raycast(origin, dir, std::max(length, 0.0f), 0, PxHitFlags(PxHitFlag::eDEFAULT), filter, nullptr);
            vehicle.m_RayIndex[w] = rays++;
        }
    }
    batchQuery->execute();
}

void PxVehicleUpdates(PxReal, const PxVec3& gravity, const PxVehicleDrivableSurfaceToTireFrictionPairs&, PxU32 nbVehicles,
                      PxVehicleWheels** vehicles, PxVehicleWheelQueryResult* vehicleWheelQueryResults)
{
    const PxReal weight = gravity.magnitude();
    for (PxU32 v = 0; v < nbVehicles; ++v)
    {
        PxVehicleWheels& vehicle = *vehicles[v];
        PxRigidDynamic* actor = vehicle.getRigidDynamicActor();
        PxWheelQueryResult* out = vehicleWheelQueryResults ? vehicleWheelQueryResults[v].wheelQueryResults : nullptr;
        const PxU32 outCount = out ? vehicleWheelQueryResults[v].nbWheelQueryResults : 0;
        if (actor == nullptr || vehicle.m_Rays == nullptr)
            continue;
        const PxTransform frame = MassFrame(*actor);
        const PxVec3 linear = actor->getLinearVelocity(), angular = actor->getAngularVelocity();
        PxVec3 force, torque;
        for (PxU32 w = 0; w < vehicle.getNbWheels(); ++w)
        {
            const PxVehicleWheelsSimData::Wheel& wheel = vehicle.mWheelsSimData.m_Wheels[w];
            if (wheel.disabled || vehicle.m_RayIndex[w] < 0)
                continue;
            const PxRaycastQueryResult& ray = vehicle.m_Rays[vehicle.m_RayIndex[w]];
            const PxVehicleSuspensionData& s = wheel.suspension;
            const PxVec3 dir = frame.q.rotate(wheel.travel);
            const bool inAir = !ray.hasBlock;
            const PxReal jounce = inAir ? -s.mMaxDroop
                                        : std::min(std::max(s.mMaxCompression + wheel.wheel.mRadius - ray.block.distance, -s.mMaxDroop), s.mMaxCompression);
            // The wheel's speed along its travel compresses the spring (read
            // from the body now: a difference of jounces would lag a step).
            const PxVec3 arm = frame.q.rotate(wheel.centre);
            const PxReal speed = inAir ? 0 : (linear + angular.cross(arm)).dot(dir);
            vehicle.m_Jounce[w] = jounce;
            PxReal spring = inAir ? 0 : s.mSprungMass * weight + s.mSpringStrength * jounce + s.mSpringDamperRate * speed;
            spring = std::max(spring, 0.0f);
            if (spring > 0)
            {
                const PxVec3 push = dir * -spring;
                force = force + push;
                torque = torque + frame.q.rotate(wheel.suspensionPoint).cross(push);
            }
            if (w < outCount)
            {
                PxWheelQueryResult& r = out[w];
                r = PxWheelQueryResult();
                r.suspLineDir = dir;
                r.suspLineStart = frame.transform(wheel.centre) - dir * s.mMaxCompression;
                r.suspLineLength = s.mMaxCompression + s.mMaxDroop + wheel.wheel.mRadius;
                r.isInAir = inAir;
                if (!inAir)
                {
                    r.tireContactActor = ray.block.actor;
                    r.tireContactShape = ray.block.shape;
                    r.tireContactPoint = ray.block.position;
                    r.tireContactNormal = ray.block.normal;
                }
                r.suspJounce = jounce;
                r.suspSpringForce = spring;
            }
        }
        if (actor->getScene() != nullptr && !actor->getRigidBodyFlags().isSet(PxRigidBodyFlag::eKINEMATIC) && force.magnitudeSquared() > 0)
        {
            actor->addForce(force);
            actor->addTorque(torque);
        }
    }
}

// --- Sprung masses --------------------------------------------------------------------

namespace
{
// Solves the n × n system a x = b (n ≤ 3) in place; false when singular.
bool Solve(double (&a)[3][3], double (&b)[3], int n)
{
    for (int col = 0; col < n; ++col)
    {
        int pivot = col;
        for (int row = col + 1; row < n; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col]))
                pivot = row;
        if (std::fabs(a[pivot][col]) < 1e-9)
            return false;
        std::swap(a[pivot], a[col]);
        std::swap(b[pivot], b[col]);
        for (int row = 0; row < n; ++row)
        {
            if (row == col)
                continue;
            const double f = a[row][col] / a[col][col];
            for (int k = col; k < n; ++k)
                a[row][k] -= f * a[col][k];
            b[row] -= f * b[col];
        }
    }
    for (int i = 0; i < n; ++i)
        b[i] /= a[i][i];
    return true;
}
} // namespace

void PxVehicleComputeSprungMasses(PxU32 nbSprungMasses, const PxVec3* sprungMassCoordinates, const PxVec3& centreOfMass, PxReal totalMass,
                                  PxU32 gravityDirection, PxReal* sprungMasses)
{
    if (nbSprungMasses == 0)
        return;
    if (sprungMassCoordinates == nullptr || sprungMasses == nullptr || gravityDirection > 2 || nbSprungMasses > kMaxWheels)
    {
        KIT_ERROR(PxErrorCode::eINVALID_PARAMETER, "PxVehicleComputeSprungMasses: bad arguments");
        return;
    }
    // The horizontal coordinates about the centre of mass: the masses must
    // add up to the total and balance about both horizontal axes.
    const int axisA = gravityDirection == 0 ? 1 : 0, axisB = gravityDirection == 2 ? 1 : 2;
    const PxU32 n = nbSprungMasses;
    double u[kMaxWheels], w[kMaxWheels];
    for (PxU32 i = 0; i < n; ++i)
    {
        const PxVec3 d = sprungMassCoordinates[i] - centreOfMass;
        const PxReal c[3] = {d.x, d.y, d.z};
        u[i] = c[axisA];
        w[i] = c[axisB];
    }
    // The rows of the balance equations: all three, or the total and the
    // balance along the line of collinear points, or the total alone.
    double rows[3][kMaxWheels];
    for (int rank = 3; rank >= 1; --rank)
    {
        for (PxU32 i = 0; i < n; ++i)
            rows[0][i] = 1;
        if (rank == 3)
            for (PxU32 i = 0; i < n; ++i)
            {
                rows[1][i] = u[i];
                rows[2][i] = w[i];
            }
        else if (rank == 2)
        {
            PxU32 far = 0;
            double farthest = -1;
            for (PxU32 i = 1; i < n; ++i)
            {
                const double du = u[i] - u[0], dw = w[i] - w[0], d = du * du + dw * dw;
                if (d > farthest)
                {
                    farthest = d;
                    far = i;
                }
            }
            const double du = u[far] - u[0], dw = w[far] - w[0], length = std::sqrt(std::max(farthest, 0.0));
            for (PxU32 i = 0; i < n; ++i)
                rows[1][i] = length > 0 ? (u[i] * du + w[i] * dw) / length : 0;
        }
        // Least norm: m = Rᵀ (R Rᵀ)⁻¹ (total, 0, 0).
        double gram[3][3] = {}, y[3] = {double(totalMass), 0, 0};
        for (int r = 0; r < rank; ++r)
            for (int c = 0; c < rank; ++c)
                for (PxU32 i = 0; i < n; ++i)
                    gram[r][c] += rows[r][i] * rows[c][i];
        if (!Solve(gram, y, rank))
            continue;
        for (PxU32 i = 0; i < n; ++i)
        {
            double m = 0;
            for (int r = 0; r < rank; ++r)
                m += rows[r][i] * y[r];
            sprungMasses[i] = PxReal(m);
        }
        return;
    }
}
} // namespace physx
