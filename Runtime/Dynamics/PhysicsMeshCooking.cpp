#include "Runtime/Dynamics/PhysicsMeshCooking.h"

#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshWelding.h"
#include "Runtime/Graphics/Mesh/TriangleStrips.h"
#include "Runtime/Logging/LogAssert.h"

#include <cstring>
#include <mutex>

namespace
{
// Held around every cook and mesh creation and the bake's parameter change.
std::mutex gCookingMutex;

const char* TopologyName(int topology)
{
    static const char* const kNames[] = {"Triangles", "TriangleStrip", "Quads", "Lines", "LineStrip", "Points"};
    return topology >= 0 && topology <= kPrimitivePoints ? kNames[topology] : "Unknown type";
}

void LogMeshError(const Mesh& mesh, const TempString& message)
{
    const TempString text = message + " " + GetMeshLocationDetail(mesh);
    DebugStringToFile(text.c_str(), 0, __FILE__, __LINE__, kError, mesh.GetInstanceID());
}

// Cooks into the stream with the lock held.
bool CookLocked(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, TransformType transformType, MemoryStream& stream)
{
    physx::PxCooking* cooking = GetDynamicsCooking();
    if (cooking == nullptr)
        return false;
    dynamic_array<Vector3f> vertices(kMemTempAlloc);
    dynamic_array<uint16_t> indices(kMemTempAlloc), remap(kMemTempAlloc);
    if (!ExtractDataFromMesh(mesh, vertices, indices, remap))
        return false;
    if (transformType != kNoScaleTransform)
        TransformPoints3x3(matrix, vertices.data(), vertices.data(), int(vertices.size()));
    physx::PxBoundedData points;
    points.count = physx::PxU32(vertices.size());
    points.stride = sizeof(Vector3f);
    points.data = vertices.data();
    if (convex)
    {
        physx::PxConvexMeshDesc desc;
        desc.points = points;
        desc.flags = physx::PxConvexFlags(physx::PxConvexFlag::eCOMPUTE_CONVEX);
        desc.vertexLimit = 256;
        return cooking->cookConvexMesh(desc, stream);
    }
    physx::PxTriangleMeshDesc desc;
    desc.points = points;
    desc.triangles.count = physx::PxU32(indices.size() / 3);
    desc.triangles.stride = 3 * sizeof(uint16_t);
    desc.triangles.data = indices.data();
    desc.flags = physx::PxMeshFlags(physx::PxMeshFlag::e16_BIT_INDICES);
    if ((transformType & kOddNegativeScaleTransform) != 0)
        desc.flags |= physx::PxMeshFlag::eFLIPNORMALS;
    desc.convexEdgeThreshold = 0.001f;
    return cooking->cookTriangleMesh(desc, stream);
}
} // namespace

bool ExtractDataFromMesh(const Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& indices,
                         dynamic_array<uint16_t>& remap)
{
    const uint32_t vertexCount = mesh.GetVertexCount();
    if (vertexCount == 0)
        return false;
    if (mesh.GetVertexData().GetDataPtr() == nullptr)
    {
        LogMeshError(mesh, "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible.");
        return false;
    }
    vertices.resize_uninitialized(vertexCount);
    mesh.ExtractVertexArray(vertices.data());
    indices.clear();
    const dynamic_array<uint8_t>& buffer = mesh.GetIndexBuffer();
    for (int s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        const SubMesh& sub = mesh.GetSubMesh(unsigned(s));
        const size_t bytes = size_t(sub.indexCount) * sizeof(uint16_t);
        if (sub.indexCount == 0 || size_t(sub.firstByte) + bytes > buffer.size())
        {
            LogMeshError(mesh, FormatString("Failed getting triangles. Submesh %u has no indices.", unsigned(s)));
            return false;
        }
        const uint16_t* source = reinterpret_cast<const uint16_t*>(buffer.data() + sub.firstByte);
        if (sub.topology == kPrimitiveTriangles)
        {
            indices.insert(indices.end(), source, source + sub.indexCount);
        }
        else if (sub.topology == kPrimitiveTriangleStrip)
        {
            const size_t at = indices.size();
            indices.resize_uninitialized(at + 3 * size_t(CountTrianglesInStrip(source, int(sub.indexCount))));
            Destripify(source, int(sub.indexCount), indices.data() + at, int(indices.size() - at));
        }
        else
        {
            TempString message = FormatString("Failed to extract collision data: Submesh %u uses unsupported primitive type \"%s\". "
                                              "Please use either \"%s\" or \"%s\".",
                                              unsigned(s), TopologyName(sub.topology), "TriangleStrip", "Triangles");
            if (sub.topology == kPrimitiveQuads)
                message += " Please make sure you have unchecked \"Keep Quads\" on your model's Import Settings.";
            LogMeshError(mesh, message);
            return false;
        }
    }
    WeldVertexArray(vertices, indices, remap);
    return true;
}

TempString GetMeshLocationDetail(const Mesh& mesh)
{
    // Meshes keep no owner reference, so no hierarchy path leads the detail;
    // the player has no asset paths.
    const TempString asset = "Mesh asset path \"\"";
    const TempString name = TempString("Mesh name \"") + mesh.GetName() + "\"";
    return ConcatWithSeparator(TempString(), ", ", ConcatWithSeparator(asset, " ", name));
}

bool CreatePxStreamFromZuvevMesh(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, TransformType transformType,
                                 MemoryStream& stream)
{
    std::lock_guard<std::mutex> lock(gCookingMutex);
    return CookLocked(mesh, convex, matrix, transformType, stream);
}

physx::PxRefCounted* CreatePxMeshFromZuvevMesh(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, TransformType transformType)
{
    physx::PxPhysics* physics = GetDynamicsSDK();
    if (physics == nullptr)
        return nullptr;
    MemoryStream stream(nullptr, 0);
    std::lock_guard<std::mutex> lock(gCookingMutex);
    if (!CookLocked(mesh, convex, matrix, transformType, stream))
        return nullptr;
    if (convex)
        return physics->createConvexMesh(stream);
    return physics->createTriangleMesh(stream);
}

void BakePxMeshStreamFromZuvevMesh(const Mesh& mesh, bool convex, bool bigEndian, dynamic_array<uint8_t>& bytes)
{
    physx::PxCooking* cooking = GetDynamicsCooking();
    MemoryStream stream(nullptr, 0);
    bool cooked = false;
    if (cooking != nullptr)
    {
        std::lock_guard<std::mutex> lock(gCookingMutex);
        const physx::PxCookingParams saved = cooking->getParams();
        physx::PxCookingParams params = saved;
        params.targetPlatform = bigEndian ? physx::PxPlatform::eXENON : physx::PxPlatform::ePC;
        cooking->setParams(params);
        cooked = CookLocked(mesh, convex, Matrix4x4f::identity, kNoScaleTransform, stream);
        cooking->setParams(saved);
    }
    if (!cooked)
    {
        bytes.clear();
        bytes.shrink_to_fit();
        return;
    }
    bytes.resize_uninitialized(stream.GetLength());
    std::memcpy(bytes.data(), stream.GetData(), stream.GetLength());
}
