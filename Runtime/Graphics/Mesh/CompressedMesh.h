#pragma once
// A mesh's lossy stored form: every vertex channel, the bone weights and the
// index buffer in bit-packed vectors, at one of the compression levels of
// GetQuality. The mesh's serialized data carries one (empty unless the mesh
// is stored compressed).
//
// Threads: main thread (it reads and rebuilds a mesh).

#include <cstdint>

#include "Runtime/Graphics/Mesh/PackedBitVector.h"

class Mesh;

// Bits per value: position, normal (and tangent), texture coordinates, colour.
struct CompressedMeshQuality
{
    int32_t positionBits;
    int32_t normalBits;
    int32_t uvBits;
    int32_t colorBits;
};

class CompressedMesh
{
public:
    static const char* GetTypeString() { return "CompressedMesh"; }

    // The row of a compression level 0 (none) to 3; an unknown level
    // answers the row of level 0 (all -1).
    static CompressedMeshQuality GetQuality(int level);

    // Packs the mesh's channels (read as floats), bone weights and whole index buffer.
    void Compress(const Mesh& mesh, const CompressedMeshQuality& quality);
    // Rebuilds the mesh's vertices, index buffer and bone weights. A record
    // that fails Validate logs "Corrupt compressed mesh" (with the mesh) and
    // leaves the mesh unchanged; returns false then.
    bool Decompress(Mesh& mesh) const;
    // True when decoding stays inside every array: the counts agree with the
    // vertex count (a multiple of 3 positions, at most 65535 vertices), the
    // texture coordinates with m_UVInfo, every vector's bytes hold its items
    // of at most 32 bits, the triangles name existing vertices and the weight
    // codes cover at most the vertices and the bone indices there are.
    bool Validate() const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PackedFloatVector m_Vertices;
    PackedFloatVector m_UV;
    PackedFloatVector m_Normals;
    PackedFloatVector m_Tangents;
    PackedIntVector m_Weights;
    PackedIntVector m_NormalSigns;
    PackedIntVector m_TangentSigns;
    PackedFloatVector m_FloatColors;
    PackedIntVector m_BoneIndices;
    PackedIntVector m_Triangles;
    // 4 bits per texture-coordinate set: 0 absent, else 4 | (dimension - 1).
    // 0 as a whole is the older layout: set 0 (and set 1 with 4 items per
    // vertex), both of dimension 2, when m_UV has items.
    uint32_t m_UVInfo = 0;

private:
    bool ValidateCounts() const;
};

template<class TransferFunction>
void CompressedMesh::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Vertices, "m_Vertices");
    transfer.Transfer(m_UV, "m_UV");
    transfer.Transfer(m_Normals, "m_Normals");
    transfer.Transfer(m_Tangents, "m_Tangents");
    transfer.Transfer(m_Weights, "m_Weights");
    transfer.Transfer(m_NormalSigns, "m_NormalSigns");
    transfer.Transfer(m_TangentSigns, "m_TangentSigns");
    transfer.Transfer(m_FloatColors, "m_FloatColors");
    transfer.Transfer(m_BoneIndices, "m_BoneIndices");
    transfer.Transfer(m_Triangles, "m_Triangles");
    transfer.Transfer(m_UVInfo, "m_UVInfo");
}
