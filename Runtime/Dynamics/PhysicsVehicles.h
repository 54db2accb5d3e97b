#pragma once
// The vehicle registry of the physics scene: every rigid body's no-drive
// vehicle (its wheel colliders), the batched query their suspension rays go
// through with the wheel pre-filter, and the per-step vehicle update that
// runs before the scene steps. Made with the main scene, freed before it.
//
// Threads: main thread. The registry's vectors are process-wide and live to
// the process's end, so they take the standard allocator.

#include <vector>

#include "Platform/Physics3D/PhysX.h"

// The block of the wheels' batched rays (label "Physics", 16-byte aligned):
// this header, then capacity results, then capacity hits.
struct VehicleSceneQueryData
{
    physx::PxRaycastQueryResult* results;
    physx::PxRaycastHit* hits;
    physx::PxBatchQueryPreFilterShader preFilter;
    physx::PxBatchQueryPostFilterShader postFilter; // none
    physx::PxU32 capacity; // in wheels
};

extern std::vector<physx::PxVehicleWheels*> gVehicles;
extern std::vector<physx::PxVehicleWheelQueryResult> gVehicleWheelQueryResults;
extern std::vector<int> gDirtyVehicles;
extern std::vector<physx::PxU32> gDirtyVehiclesBitset; // one bit per vehicle index
extern physx::PxU32 gNumVehicleWheels; // wheel slots of every vehicle
extern VehicleSceneQueryData* gVehicleSceneQueryData;
extern physx::PxBatchQuery* gVehicleBatchedSceneQuery;
extern physx::PxVehicleDrivableSurfaceToTireFrictionPairs* gVehicleFrictionPairs;

// Reserves for 256 vehicles, makes the query block for 128 wheels with its
// batched query on the scene, and the friction table (one tyre, one surface).
void CreateVehicleRegistry(physx::PxScene& scene);
// Frees every vehicle (their bodies forget them), the query and the table.
void CleanupVehicleRegistry();

// Files the vehicle (its actor's user data is its Rigidbody) and answers its
// index; it is marked dirty, so its shapes and wheels learn the index.
int AddVehicle(physx::PxVehicleWheels& vehicle);
// Frees the vehicle at the index; the last one takes its place (and is marked dirty).
void RemoveVehicle(int index);
// The vehicle's shapes and wheel rays get word 2's high half anew at the next update.
void MarkVehicleDirty(int index);

// Before each step: the dirty vehicles' filter words ((index + 1) << 16 in
// word 2 of every shape and wheel), a larger query block when the wheels
// outgrew it (32 wheels spare), then the suspension rays of every vehicle
// and the springs' forces for dt.
void UpdateVehicles(float dt);
