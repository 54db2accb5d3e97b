#pragma once
// Stand-in for the mesh asset (class 43) until the mesh code exists: vertex
// channels in the streams of one vertex buffer (VertexData), the index lists
// of its submeshes, local bounds and the flag that lets script code read and
// write the data. RegisterMeshStandIn gives the class-table row this
// implementation; call it before the classes are initialized.
//
// Addressing a channel: its values start at the buffer plus the offset of the
// channel's stream plus the channel's own offset, and vertex i lies i times
// the stream's stride further on. A channel exists when its dimension is not
// zero. Positions, normals, tangents and texture coordinates are floats;
// colours are ColorRGBA32 (colour format, dimension 4).
//
// The channel setters keep the layout when the channel already exists with
// that dimension and the count is the vertex count; otherwise the buffer is
// rebuilt as one interleaved stream in channel order, keeping the other
// channels' values. Only SetVertices changes the vertex count (never below
// what the indices reference); the other setters refuse (logged) a count
// that differs from it.
//
// Threads: main thread.

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"

class Mesh : public NamedObject
{
public:
    Mesh(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Mesh() override;
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 43; }
    void Reset() override;

    // Whether script code may read and write the mesh's data.
    bool CanAccessFromScript() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }

    const VertexData& GetVertexData() const { return m_VertexData; }
    // Gives the mesh the channels' formats and dimensions in the channels'
    // streams with zeroed data (content builds and tests that need an
    // interleaved buffer); offsets and strides follow the vertex data's
    // layout rule, so only the streams' channel sets are taken from streams.
    void ResizeVertices(uint32_t vertexCount, const ChannelInfo (&channels)[kShaderChannelCount],
                        const StreamInfo (&streams)[kMaxVertexStreams]);

    // Each replaces its channel with count values; null data with count 0
    // removes the channel. SetVertices sets the vertex count to count.
    void SetVertices(const Vector3f* data, size_t count);
    void SetNormals(const Vector3f* data, size_t count);
    void SetTangents(const Vector4f* data, size_t count);
    void SetColors(const ColorRGBA32* data, size_t count);
    // Texture-coordinate set 0-3 with dimension 2, 3 or 4 floats per vertex.
    void SetUv(int set, const Vector2f* data, size_t count);
    void SetUv(int set, const float* data, int dimension, size_t count);

    // Every vertex's texture coordinates of the set with dimension floats
    // (missing components 0); the set must exist.
    void ExtractUvArray(int set, int dimension, float* out) const;
    // Every vertex's colour; the colour channel must exist.
    void ExtractColorArray(ColorRGBA32* out) const;

    int GetSubMeshCount() const { return (int)m_SubMeshes.size(); }
    // Null with count 0 clears the submesh. Indices must reference existing
    // vertices, and triangles come in threes; otherwise it logs and changes nothing.
    void SetIndices(const uint32_t* indices, size_t count, int submesh, GfxPrimitiveType topology);
    // A submesh that does not exist logs and leaves the vector empty.
    void GetIndices(std::vector<uint32_t>& indices, int submesh) const;

    void RecalculateBounds();
    const AABB& GetBounds() const { return m_LocalAABB; }
    // Removes every vertex and index; with keepVertexLayout the channels stay, empty.
    void Clear(bool keepVertexLayout);

private:
    // Writes count values of size bytes into the channel, giving it that
    // dimension and format first (see the header comment).
    void SetChannel(int channel, VertexChannelFormat format, int dimension, const void* data, size_t count, const char* what);
    // Rebuilds the buffer for vertexCount vertices with the channel given that
    // dimension (0 removes it), keeping the other channels' values.
    void RebuildLayout(uint32_t vertexCount, int channel, VertexChannelFormat format, int dimension);
    // One past the highest index any submesh holds (0 without indices).
    uint32_t ReferencedVertexCount() const;

    VertexData m_VertexData;
    std::vector<std::vector<uint32_t> > m_SubMeshes;
    AABB m_LocalAABB;
    bool m_IsReadable;
};

void RegisterMeshStandIn();
