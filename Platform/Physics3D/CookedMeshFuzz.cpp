// libFuzzer target: arbitrary bytes read as a cooked convex mesh and as a
// cooked triangle mesh. A mesh that survives its load checks is then used
// as the engine uses one: a shape made of it and a ray cast against its
// geometry. Any crash, hang, huge allocation or sanitizer report is a fault.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Platform/Physics3D/PhysX.h"

using namespace physx;

namespace
{
struct Allocator final : PxAllocatorCallback
{
    void* allocate(size_t size, const char*, const char*, int) override { return std::aligned_alloc(16, (size + 15) & ~size_t(15)); }
    void deallocate(void* ptr) override { std::free(ptr); }
};
// Rejected inputs report why; a run of millions of inputs keeps the console quiet.
struct QuietErrors final : PxErrorCallback
{
    void reportError(PxErrorCode::Enum, const char*, const char*, int) override {}
};

struct ByteStream final : PxInputStream
{
    ByteStream(const uint8_t* d, size_t n) : data(d), size(n) {}
    PxU32 read(void* dest, PxU32 count) override
    {
        const size_t n = count < size - at ? count : size - at;
        if (n)
            std::memcpy(dest, data + at, n);
        at += n;
        return PxU32(n);
    }
    const uint8_t* data;
    size_t size, at = 0;
};

Allocator s_Allocator;
QuietErrors s_Errors;
PxPhysics* s_Physics = nullptr;
PxMaterial* s_Material = nullptr;

void Use(const PxGeometry& geometry)
{
    PxShape* shape = s_Physics->createShape(geometry, *s_Material);
    if (shape)
        shape->release();
    PxRaycastHit hit;
    PxGeometryQuery::raycast(PxVec3(0, 10, 0), PxVec3(0, -1, 0), geometry, PxTransform(), 20, PxHitFlags(PxHitFlag::eDEFAULT), 1, &hit);
    PxGeometryQuery::getWorldBounds(geometry, PxTransform());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PxFoundation* foundation = PxCreateFoundation(PX_PHYSICS_VERSION, s_Allocator, s_Errors);
    s_Physics = PxCreateBasePhysics(PX_PHYSICS_VERSION, *foundation, PxTolerancesScale());
    s_Material = s_Physics->createMaterial(0.5f, 0.5f, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ByteStream convexStream(data, size);
    if (PxConvexMesh* convex = s_Physics->createConvexMesh(convexStream))
    {
        Use(PxConvexMeshGeometry(convex, PxMeshScale(PxVec3(1, 2, 0.5f))));
        convex->release();
    }
    ByteStream triangleStream(data, size);
    if (PxTriangleMesh* mesh = s_Physics->createTriangleMesh(triangleStream))
    {
        Use(PxTriangleMeshGeometry(mesh));
        mesh->release();
    }
    return 0;
}
