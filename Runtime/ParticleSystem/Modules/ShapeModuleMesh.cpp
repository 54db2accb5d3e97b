// The mesh shapes of ShapeModule: resolving the source mesh, the table of its
// emitting triangles, the data held around an update and the sampling of
// points, normals and colours in the update job.

#include "Runtime/ParticleSystem/Modules/ShapeModule.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Geometry/BoundingUtils.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"
#include "Runtime/Graphics/Mesh/TriangleStrips.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/Shaders/Material.h"

namespace
{
const ColorRGBA32 kWhite(255, 255, 255, 255);
// Scratch up to 1999 bytes (alignment slack included) on the stack.
const size_t kStackScratchBytes = 1999;

// The largest index of a 16-bit list; -1 when it is empty.
int LargestIndex(const uint16_t* indices, size_t count)
{
    int largest = -1;
    for (size_t i = 0; i < count; ++i)
        largest = std::max(largest, (int)indices[i]);
    return largest;
}

// The positions of a mesh's vertex data: float, at least three components.
StrideIterator<Vector3f> PositionsOf(const VertexData& data)
{
    const ChannelInfo& channel = data.GetChannel(kShaderChannelVertex);
    if (channel.format != kChannelFormatFloat || channel.dimension < 3)
        return StrideIterator<Vector3f>();
    return data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
}

// What the sampler reads: the held vertex data's channels (normals and
// colours may be absent: null) and the skin of this update, if any.
struct MeshSource
{
    StrideIterator<Vector3f> positions;
    StrideIterator<Vector3f> normals;
    StrideIterator<ColorRGBA32> colors;
    uint32_t vertexCount;
    const SkinMeshInfo* skin;
};

void AddWeighted(float (&sum)[16], const Matrix4x4f& m, float w)
{
    for (int e = 0; e < 16; ++e)
        sum[e] += m[e] * w;
}

// Vertex k (below the vertex count) with its normal and colour, skinned
// when there is a skin. Bone indices outside the pose add nothing.
void CalculateVertexData(const MeshSource& mesh, uint32_t k, Vector3f& point, Vector3f& normal, ColorRGBA32& color)
{
    point = mesh.positions[k];
    normal = mesh.normals.GetPointer() != nullptr ? mesh.normals[k] : Vector3f(0.0F, 0.0F, 0.0F);
    if (mesh.colors.GetPointer() != nullptr)
        color = mesh.colors[k];
    const SkinMeshInfo* skin = mesh.skin;
    if (skin == nullptr || skin->compactSkin == nullptr || skin->cachedPose == nullptr || (int)k >= skin->vertexCount)
        return;
    float sum[16] = {};
    const int bones = skin->boneCount;
    auto add = [&](int32_t bone, float w) {
        if (bone >= 0 && bone < bones)
            AddWeighted(sum, skin->cachedPose[bone], w);
    };
    switch (skin->bonesPerVertex)
    {
        case 1: add(static_cast<const int32_t*>(skin->compactSkin)[k], 1.0F); break;
        case 2:
        {
            const BoneInfluence2& b = static_cast<const BoneInfluence2*>(skin->compactSkin)[k];
            add(b.boneIndex[0], b.weight[0]);
            add(b.boneIndex[1], b.weight[1]);
            break;
        }
        case 4:
        {
            const BoneInfluence& b = static_cast<const BoneInfluence*>(skin->compactSkin)[k];
            for (int j = 0; j < 4; ++j)
                add(b.boneIndex[j], b.weight[j]);
            break;
        }
        default: return;
    }
    const Matrix4x4f m(sum);
    point = m.MultiplyPoint3(point);
    normal = m.MultiplyVector3(normal);
}

// Mode 0: one vertex, as often as the table references it. Mode 1: a point
// on an area-weighted triangle, or on one of its edges. False when the
// table names a vertex the held data does not have.
template<int kMode>
bool GetPositionMesh(Vector3f& point, Vector3f& normal, ColorRGBA32& color, const MeshSource& mesh, const MeshTriangleData* table,
                     size_t triangleCount, float totalArea, Rand& random, bool edge)
{
    if constexpr (kMode == 0)
    {
        const uint32_t k = random.NextUInt() % (uint32_t)(3 * triangleCount);
        const MeshTriangleData& entry = table[k / 3];
        const uint32_t vertex = entry.indices[k % 3];
        if (vertex >= mesh.vertexCount)
            return false;
        color = entry.color;
        CalculateVertexData(mesh, vertex, point, normal, color);
        return true;
    }
    else
    {
        const float target = (1.0F - random.NextFloat()) * totalArea;
        size_t chosen = 0;
        float running = 0.0F;
        for (size_t t = 0; t < triangleCount; ++t)
        {
            running += table[t].area;
            if (running >= target)
            {
                chosen = t;
                break;
            }
        }
        const MeshTriangleData& entry = table[chosen];
        Vector3f p[3], n[3];
        ColorRGBA32 c[3] = {entry.color, entry.color, entry.color};
        for (int v = 0; v < 3; ++v)
        {
            if (entry.indices[v] >= mesh.vertexCount)
                return false;
            CalculateVertexData(mesh, entry.indices[v], p[v], n[v], c[v]);
        }
        float a = random.NextFloat(), b = random.NextFloat();
        if (a + b > 1.0F)
        {
            a = 1.0F - a;
            b = 1.0F - b;
        }
        float c0 = a, c1 = b, c2 = 1.0F - a - b;
        if (edge)
        {
            // The weight of the vertex opposite the chosen edge goes half to each end.
            switch (random.NextUInt() % 3)
            {
                case 0: c0 = a + c2 * 0.5F; c1 = b + c2 * 0.5F; c2 = 0.0F; break;           // V0-V1
                case 1: c0 = a + b * 0.5F; c2 = c2 + b * 0.5F; c1 = 0.0F; break;            // V0-V2
                default: c1 = b + a * 0.5F; c2 = c2 + a * 0.5F; c0 = 0.0F; break;           // V1-V2
            }
        }
        point = p[0] * c0 + p[1] * c1 + p[2] * c2;
        normal = n[0] * c0 + n[1] * c1 + n[2] * c2;
        if (mesh.colors.GetPointer() != nullptr)
        {
            const ColorRGBAf f0 = c[0].ToColorRGBAf(), f1 = c[1].ToColorRGBAf(), f2 = c[2].ToColorRGBAf();
            color = ColorRGBA32(ColorRGBAf(f0.r * c0 + f1.r * c1 + f2.r * c2, f0.g * c0 + f1.g * c1 + f2.g * c2, f0.b * c0 + f1.b * c1 + f2.b * c2,
                                           f0.a * c0 + f1.a * c1 + f2.a * c2));
        }
        else
            color = entry.color;
        return true;
    }
}
}

float BuildMeshAreaTable(MeshTriangleData* out, StrideIterator<Vector3f> positions, const uint16_t* indices, int triangleCount, ColorRGBA32 color)
{
    float total = 0.0F;
    for (int t = 0; t < triangleCount; ++t)
    {
        MeshTriangleData& entry = out[t];
        const uint16_t* triangle = indices + 3 * t;
        entry.indices[0] = triangle[0];
        entry.indices[1] = triangle[1];
        entry.indices[2] = triangle[2];
        entry.color = color;
        entry.area = TriangleArea3D(positions[triangle[0]], positions[triangle[1]], positions[triangle[2]]);
        total += entry.area;
    }
    return total;
}

// ------------------------------------------------------------------ the mesh cache

void ShapeModule::ClearMeshCache()
{
    ReleaseMeshData();
    m_CachedMesh = nullptr;
    m_MeshUser.Clear();
    m_Triangles.clear();
    m_TotalArea = 0.0F;
}

void ShapeModule::UpdateCachedMesh()
{
    Mesh* mesh = nullptr;
    AABB bounds(Vector3f::zero, Vector3f::zero);
    if (type == kShapeMeshRenderer)
    {
        if (MeshRenderer* renderer = m_MeshRenderer)
        {
            mesh = renderer->GetSharedMesh();
            static_cast<BaseRenderer*>(renderer)->GetLocalAABB(bounds);
        }
    }
    else if (type == kShapeSkinnedMeshRenderer)
    {
        if (SkinnedMeshRenderer* renderer = m_SkinnedMeshRenderer)
        {
            mesh = renderer->GetMesh();
            static_cast<BaseRenderer*>(renderer)->GetLocalAABB(bounds);
        }
    }
    else
    {
        mesh = m_Mesh;
        if (mesh != nullptr)
            bounds = mesh->GetBounds();
    }
    // Data held for another mesh no longer matches the table to come.
    if (mesh != m_CachedMesh)
        ReleaseMeshData();
    m_CachedMesh = mesh;
    m_CachedLocalBounds = bounds;
    if (mesh != nullptr)
    {
        if (m_MeshUser.GetOwner() != nullptr && m_MeshUser.GetList() != &mesh->GetObjectUsers())
            mesh->GetObjectUsers().AddUser(m_MeshUser);
        m_MeshMaterialIndex = std::max(0, std::min(m_MeshMaterialIndex, mesh->GetSubMeshCount() - 1));
    }
    else
        m_MeshUser.Clear();
    DidModifyMeshData();
}

ColorRGBA32 ShapeModule::SubMeshColor(int subMesh) const
{
    if (!m_UseMeshColors || (type != kShapeMeshRenderer && type != kShapeSkinnedMeshRenderer))
        return kWhite;
    Renderer* renderer = nullptr;
    if (type == kShapeMeshRenderer)
        renderer = static_cast<MeshRenderer*>(m_MeshRenderer);
    else
        renderer = static_cast<SkinnedMeshRenderer*>(m_SkinnedMeshRenderer);
    if (renderer == nullptr || subMesh >= renderer->GetMaterialCount())
        return kWhite;
    Zuvev::Material* material = renderer->GetMaterial(subMesh);
    if (material == nullptr)
        return kWhite;
    static const DadedoRoz::FastPropertyName kColor("_Color");
    return ColorRGBA32(material->GetColor(kColor));
}

void ShapeModule::DidModifyMeshData()
{
    m_Triangles.clear();
    m_TotalArea = 0.0F;
    if (m_CachedMesh == nullptr)
        return;
    const bool held = m_VertexData != nullptr;
    Mesh& mesh = *m_CachedMesh;
    const int subMeshes = mesh.GetSubMeshCount();
    int first = 0, end = subMeshes;
    if (m_UseMeshMaterialIndex && subMeshes > 0)
    {
        first = std::max(0, std::min(m_MeshMaterialIndex, subMeshes - 1));
        end = first + 1;
    }
    const StrideIterator<Vector3f> positions = PositionsOf(mesh.GetVertexData());
    const int vertexCount = positions.GetPointer() != nullptr ? (int)mesh.GetVertexCount() : 0;

    alignas(16) uint8_t stack[kStackScratchBytes - 15];
    const size_t scratchBytes = sizeof(int) * (size_t)std::max(end - first, 0);
    int* counts = scratchBytes + 15 <= kStackScratchBytes ? reinterpret_cast<int*>(stack)
                                                          : static_cast<int*>(ZUVEV_MALLOC(kMemTempAlloc, scratchBytes));
    // First pass: every sub-mesh must be a 16-bit triangle list or strip
    // whose indices name existing vertices.
    size_t total = 0;
    bool usable = true;
    for (int j = first; j < end && usable; ++j)
    {
        const SubMesh& sub = mesh.GetSubMesh((unsigned)j);
        const uint16_t* indices = mesh.GetSubMeshBuffer16(j);
        int triangles = 0;
        if (sub.indexCount == 0)
            triangles = 0;
        else if (indices == nullptr || LargestIndex(indices, sub.indexCount) >= vertexCount)
            usable = false;
        else if (sub.topology == kPrimitiveTriangles)
            triangles = (int)(sub.indexCount / 3);
        else if (sub.topology == kPrimitiveTriangleStrip)
            triangles = CountTrianglesInStrip(indices, (int)sub.indexCount);
        else
            usable = false;
        counts[j - first] = triangles;
        total += (size_t)triangles;
    }
    if (usable)
    {
        m_Triangles.resize_uninitialized(total);
        size_t at = 0;
        dynamic_array<uint16_t> list(kMemTempAlloc);
        for (int j = first; j < end; ++j)
        {
            const int triangles = counts[j - first];
            if (triangles == 0)
                continue;
            const SubMesh& sub = mesh.GetSubMesh((unsigned)j);
            const uint16_t* indices = mesh.GetSubMeshBuffer16(j);
            if (sub.topology == kPrimitiveTriangleStrip)
            {
                list.resize_uninitialized((size_t)triangles * 3);
                Destripify(indices, (int)sub.indexCount, list.data(), triangles * 3);
                indices = list.data();
            }
            m_TotalArea += BuildMeshAreaTable(m_Triangles.data() + at, positions, indices, triangles, SubMeshColor(j));
            at += (size_t)triangles;
        }
        std::sort(m_Triangles.begin(), m_Triangles.end(), &CompareMeshTriangleData);
    }
    if (counts != reinterpret_cast<int*>(stack))
        ZUVEV_FREE(kMemTempAlloc, counts);
    if (!usable)
    {
        ClearMeshCache();
        return;
    }
    // Data held from before the change is the old block: take the new one.
    if (held)
    {
        ReleaseMeshData();
        m_VertexData = mesh.AcquireSharedMeshData();
    }
}

void ShapeModule::DidDeleteMesh(Mesh* mesh)
{
    if (mesh != nullptr && mesh == m_CachedMesh)
        ClearMeshCache();
}

void ShapeModule::AcquireMeshData(const Matrix4x4f& worldToLocal)
{
    if (!IsMeshShape() || m_VertexData != nullptr)
        return;
    if ((type == kShapeMeshRenderer && static_cast<MeshRenderer*>(m_MeshRenderer) == nullptr) ||
        (type == kShapeSkinnedMeshRenderer && static_cast<SkinnedMeshRenderer*>(m_SkinnedMeshRenderer) == nullptr))
    {
        ClearMeshCache();
        m_CachedLocalBounds = AABB(Vector3f::zero, Vector3f::zero);
    }
    if (m_CachedMesh == nullptr)
        UpdateCachedMesh();
    if (m_CachedMesh == nullptr)
        return;
    m_VertexData = m_CachedMesh->AcquireSharedMeshData();
    if (type == kShapeSkinnedMeshRenderer)
        if (SkinnedMeshRenderer* renderer = m_SkinnedMeshRenderer)
            m_SkinInfo = renderer->PrepareSkinCustom(worldToLocal);
}

void ShapeModule::ReleaseMeshData()
{
    if (m_VertexData != nullptr)
        m_VertexData->Release(kMemVertexData);
    m_VertexData = nullptr;
    SkinMeshInfo::Deallocate(m_SkinInfo);
    m_SkinInfo = nullptr;
}

// ------------------------------------------------------------------ sampling (update job)

void ShapeModule::StartMesh(const ParticleSystemState& state, ParticleSystemParticles& ps, const Matrix4x4f& matrix, size_t first,
                            bool writeAxisOfRotation)
{
    if (m_CachedMesh == nullptr || m_VertexData == nullptr || m_Triangles.empty())
        return;
    const VertexData& data = m_VertexData->m_VertexData;
    MeshSource mesh;
    mesh.positions = PositionsOf(data);
    if (mesh.positions.GetPointer() == nullptr)
        return;
    mesh.vertexCount = data.GetVertexCount();
    const ChannelInfo& normals = data.GetChannel(kShaderChannelNormal);
    if (normals.format == kChannelFormatFloat && normals.dimension >= 3)
        mesh.normals = data.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
    if (m_UseMeshColors && data.GetChannel(kShaderChannelColor).format == kChannelFormatColor)
        mesh.colors = data.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
    mesh.skin = m_SkinInfo;

    const MeshTriangleData* table = m_Triangles.data();
    const size_t triangles = m_Triangles.size();
    const bool edge = placementMode == 1;
    Rand& r = m_Random;
    const size_t count = ps.array_size();
    for (size_t i = first; i < count; ++i)
    {
        Vector3f point, normal;
        ColorRGBA32 color = kWhite;
        const bool found = placementMode == 0 ? GetPositionMesh<0>(point, normal, color, mesh, table, triangles, m_TotalArea, r, edge)
                                              : GetPositionMesh<1>(point, normal, color, mesh, table, triangles, m_TotalArea, r, edge);
        if (!found)
            continue;
        point += normal * m_MeshNormalOffset;
        EmitterStoreData(matrix, state.shapeScale, ps, i, point, normal, r, randomDirection, writeAxisOfRotation);
        ColorRGBA32& c = ps.color[i];
        c.r = (uint8_t)(((uint32_t)c.r * ((uint32_t)color.r + 1)) >> 8);
        c.g = (uint8_t)(((uint32_t)c.g * ((uint32_t)color.g + 1)) >> 8);
        c.b = (uint8_t)(((uint32_t)c.b * ((uint32_t)color.b + 1)) >> 8);
        c.a = (uint8_t)(((uint32_t)c.a * ((uint32_t)color.a + 1)) >> 8);
    }
}
