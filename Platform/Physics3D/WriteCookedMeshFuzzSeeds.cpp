// Writes the seed corpus of the cooked-mesh fuzz target into a folder: a
// convex hull of a box's corners and a triangle mesh of two triangles (after
// a degenerate one), each cooked little-endian and big-endian.
// Usage: WriteCookedMeshFuzzSeeds FOLDER

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Physics3D/PhysX.h"

using namespace physx;

namespace
{
struct Allocator final : PxAllocatorCallback
{
    void* allocate(size_t size, const char*, const char*, int) override { return std::aligned_alloc(16, (size + 15) & ~size_t(15)); }
    void deallocate(void* ptr) override { std::free(ptr); }
};
struct PrintedErrors final : PxErrorCallback
{
    void reportError(PxErrorCode::Enum, const char* message, const char*, int) override { std::fprintf(stderr, "%s\n", message); }
};
struct FileStream final : PxOutputStream
{
    std::vector<unsigned char> bytes;
    PxU32 write(const void* src, PxU32 count) override
    {
        bytes.insert(bytes.end(), static_cast<const unsigned char*>(src), static_cast<const unsigned char*>(src) + count);
        return count;
    }
    bool Save(const std::string& path) const
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return false;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        return std::fclose(file) == 0 && written;
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: WriteCookedMeshFuzzSeeds FOLDER\n");
        return 2;
    }
    Allocator allocator;
    PrintedErrors errors;
    PxFoundation* foundation = PxCreateFoundation(PX_PHYSICS_VERSION, allocator, errors);
    PxCooking* cooking = PxCreateCooking(PX_PHYSICS_VERSION, *foundation, PxCookingParams());
    std::vector<PxVec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back(PxVec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.5f : -1.5f));
    PxConvexMeshDesc convex;
    convex.points.count = PxU32(corners.size());
    convex.points.stride = sizeof(PxVec3);
    convex.points.data = corners.data();
    const PxU32 indices[] = {0, 0, 1, 0, 2, 1, 1, 2, 3};
    PxTriangleMeshDesc mesh;
    mesh.points.count = 4;
    mesh.points.stride = sizeof(PxVec3);
    mesh.points.data = corners.data();
    mesh.triangles.count = 3;
    mesh.triangles.stride = 3 * sizeof(PxU32);
    mesh.triangles.data = indices;
    bool ok = true;
    for (PxPlatform::Enum platform : {PxPlatform::ePC, PxPlatform::eXENON})
    {
        PxCookingParams params;
        params.targetPlatform = platform;
        cooking->setParams(params);
        const std::string suffix = platform == PxPlatform::ePC ? "-le" : "-be";
        FileStream convexFile, meshFile;
        ok = cooking->cookConvexMesh(convex, convexFile) && convexFile.Save(std::string(argv[1]) + "/convex" + suffix) && ok;
        ok = cooking->cookTriangleMesh(mesh, meshFile) && meshFile.Save(std::string(argv[1]) + "/triangles" + suffix) && ok;
    }
    cooking->release();
    foundation->release();
    return ok ? 0 : 1;
}
