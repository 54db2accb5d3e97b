// libFuzzer target: arbitrary bytes read as cooked convex and triangle mesh
// bytes through the physics module, as a mesh's baked collision data is read
// on load (IPhysics::CreateNxMeshFromNxStream). A mesh that survives the
// reader's checks is used as a collider uses one: a shape made of it, a ray
// cast and its bounds; then it is released through the module. Any crash,
// hang, huge allocation or sanitizer report is a fault.

#include <cstddef>
#include <cstdint>

#include "Platform/Physics3D/PhysX.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/RuntimeInitialize.h"

using namespace physx;

namespace
{
// Rejected inputs log why; a run of millions of inputs keeps the console quiet.
bool SwallowLogEntry(LogType, const char*, va_list)
{
    return false;
}

PxMaterial* s_Material = nullptr;

void Use(const PxGeometry& geometry)
{
    if (PxShape* shape = GetDynamicsSDK()->createShape(geometry, *s_Material))
        shape->release();
    PxRaycastHit hit;
    PxGeometryQuery::raycast(PxVec3(0, 10, 0), PxVec3(0, -1, 0), geometry, PxTransform(), 20, PxHitFlags(PxHitFlag::eDEFAULT), 1, &hit);
    PxGeometryQuery::getWorldBounds(geometry, PxTransform());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    SetLogEntryHandler(SwallowLogEntry);
    PhysicsManager::InitializeClass();
    InitializePhysicsModule();
    s_Material = GetDynamicsSDK()->createMaterial(0.5F, 0.5F, 0.0F);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IPhysics& physics = *GetIPhysics();
    if (PhysicsModuleMesh* convex = physics.CreateNxMeshFromNxStream(true, data, uint32_t(size)))
    {
        Use(PxConvexMeshGeometry(static_cast<PxConvexMesh*>(PhysicsModuleMeshToPx(convex)), PxMeshScale(PxVec3(1, 2, 0.5F))));
        physics.ReleaseNxConvexMesh(convex);
    }
    if (PhysicsModuleMesh* triangles = physics.CreateNxMeshFromNxStream(false, data, uint32_t(size)))
    {
        Use(PxTriangleMeshGeometry(static_cast<PxTriangleMesh*>(PhysicsModuleMeshToPx(triangles))));
        physics.ReleaseNxTriangleMesh(triangles);
    }
    return 0;
}
