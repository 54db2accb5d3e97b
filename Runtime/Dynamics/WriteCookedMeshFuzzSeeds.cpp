// Writes the seed corpus of the cooked-mesh fuzz target into a folder: the
// bytes the physics module bakes (IPhysics::BakeNxMeshStreamFromZuvevMesh)
// for small meshes, as convex and as triangle meshes, for little- and
// big-endian targets: a box, a bent square as a strip (ending in a
// degenerate triangle), and a tetrahedron.
// Usage: WriteCookedMeshFuzzSeeds FOLDER

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Misc/RuntimeInitialize.h"

namespace
{
Mesh* MakeMesh(const std::vector<Vector3f>& positions, const std::vector<uint32_t>& indices, GfxPrimitiveType topology)
{
    Mesh* mesh = ZUVEV_NEW(Mesh, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateAndAssignInstanceID(mesh);
    mesh->SetVertices(positions.data(), int(positions.size()));
    mesh->SetSubMeshCount(1);
    mesh->SetIndices(indices.data(), int(indices.size()), 0, topology);
    return mesh;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    RuntimeInitialize();
    PhysicsManager::InitializeClass();
    InitializePhysicsModule();
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr || GetDynamicsSDK() == nullptr)
    {
        std::fprintf(stderr, "WriteCookedMeshFuzzSeeds: no physics\n");
        return 1;
    }
    std::vector<Vector3f> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back(Vector3f(i & 1 ? 0.5F : -0.5F, i & 2 ? 1.0F : -1.0F, i & 4 ? 1.5F : -1.5F));
    struct Seed
    {
        const char* name;
        Mesh* mesh;
    };
    const Seed seeds[] = {
        {"box", MakeMesh(corners, {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5, 2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7},
                         kPrimitiveTriangles)},
        {"strip", MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0.5F, 1)}, {0, 1, 2, 3, 3}, kPrimitiveTriangleStrip)},
        {"tetrahedron", MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)}, {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3},
                                 kPrimitiveTriangles)},
    };
    int failures = 0, written = 0;
    for (const Seed& seed : seeds)
        for (bool convex : {true, false})
            for (bool bigEndian : {false, true})
            {
                dynamic_array<uint8_t> bytes(kMemTempAlloc);
                physics->BakeNxMeshStreamFromZuvevMesh(seed.mesh, convex, bigEndian, bytes);
                const std::string path = std::string(argv[1]) + "/" + seed.name + (convex ? "-convex" : "-triangles") + (bigEndian ? "-be" : "-le");
                FILE* file = bytes.empty() ? nullptr : std::fopen(path.c_str(), "wb");
                const bool ok = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
                if (file != nullptr && std::fclose(file) != 0)
                    ++failures;
                if (!ok)
                {
                    std::fprintf(stderr, "WriteCookedMeshFuzzSeeds: could not write %s\n", path.c_str());
                    ++failures;
                }
                else
                    ++written;
            }
    for (const Seed& seed : seeds)
        DestroySingleObject(seed.mesh);
    CleanupPhysicsModule();
    PhysicsManager::CleanupClass();
    std::printf("%d seeds written\n", written);
    return failures == 0 ? 0 : 1;
}
