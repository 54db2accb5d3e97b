#pragma once
// A mesh's CPU data in one reference-counted block that jobs and the render
// thread hold while the main thread goes on editing the mesh: the mesh
// copies the block before changing it whenever anyone else holds it. The
// last Release frees it under the label "VertexData".
//
// Threads: any thread may read a block it holds a reference to; only the
// mesh that owns the block alone (count 1) writes it.

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/ThreadSharedObject.h"

// Bone weights of one vertex with four bones.
struct BoneInfluence
{
    float weight[4];
    int32_t boneIndex[4];
};

// Bone weights of one vertex with two bones.
struct BoneInfluence2
{
    float weight[2];
    int32_t boneIndex[2];
};

// One index range of the shared index buffer. The first seven fields, in
// this order, are the draw range the device gets.
struct SubMesh
{
    int32_t topology = 0;          // a GfxPrimitiveType
    uint32_t firstByte = 0;        // into the index buffer (even)
    uint32_t indexCount = 0;       // 16-bit indices
    int32_t baseVertex = 0;        // always 0
    uint32_t firstVertex = 0;      // smallest index used
    uint32_t vertexCount = 0;      // largest - smallest + 1; 0 when empty
    int32_t instanceCount = 0;     // always 0
    uint32_t triangulatedFirstByte = 0;   // triangle-list copy of a strip or quads in the uploaded buffer
    uint32_t triangulatedIndexCount = 0;
    AABB localAABB = AABB(Vector3f::zero, Vector3f::zero);
};

// Bind poses and bone weights, with the 2- and 1-bone forms built on demand.
struct MeshSkinningData
{
    explicit MeshSkinningData(MemLabelIdentifier label)
        : m_BindPose(label), m_Skin(label), m_CachedInfluence2(label), m_CachedInfluence1(label) {}

    // Per-vertex records for 4, 2 or 1 bones per vertex; null for another
    // count or without a skin. The 2- and 1-bone forms are built once and
    // kept until ClearCache.
    const void* GetSkinInfluence(int bonesPerVertex);
    void ClearCache();

    dynamic_array<Matrix4x4f> m_BindPose;
    dynamic_array<BoneInfluence> m_Skin;
    dynamic_array<BoneInfluence2> m_CachedInfluence2;
    dynamic_array<int32_t> m_CachedInfluence1;
};

class SharedMeshData : public ThreadSharedObject
{
public:
    explicit SharedMeshData(MemLabelIdentifier label);
    // Copies every member; the copy starts with count 1.
    SharedMeshData(const SharedMeshData& other);
    ~SharedMeshData() override;

    VertexData m_VertexData;
    dynamic_array<uint8_t> m_IndexBuffer;  // 16-bit indices of every sub-mesh, native order
    dynamic_array<SubMesh> m_SubMeshes;
    MeshSkinningData m_Skinning;
};
