#pragma once
// The mesh asset (class 43): vertices, 16-bit indices in sub-meshes, bind
// poses and bone weights in one shared block (SharedMeshData) that jobs and
// the render thread may hold while the main thread goes on editing: every
// change first makes the block private to the mesh (copy on write). The
// mesh's users (renderers) get kDidModifyMesh, kDidModifyBounds and
// kDidDeleteMesh; one-frame renderers are told through IntermediateUsers.
//
// Threads: main thread, except AwakeFromLoadThreaded (loading thread) and the
// shared block, which any thread holding a reference may read.

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Dynamics/CollisionMeshData.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Mesh/BlendShapeData.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Misc/UserList.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

class GfxBuffer;
struct MessageIdentifier;

class Mesh : public NamedObject
{
public:
    // Bits of m_MeshStateFlags.
    enum
    {
        kMeshVerticesDirty = 1 << 0,
        kMeshIndicesDirty = 1 << 1,
        kMeshBufferMode = 1 << 2,      // passed to every upload
        kMeshBufferLabel = 1 << 3,     // passed to every upload
        kMeshColorsSwizzled = 1 << 4,  // the colour channel is in the device's byte order
    };
    // Flags of SetIndicesComplex.
    enum
    {
        k16BitIndices = 1 << 0,
        kRebuildCollisionTriangles = 1 << 2,
    };
    // Values of m_MeshUsageFlags.
    enum
    {
        kMeshUsageConvexCollision = 2,
        kMeshUsageTriangleCollision = 4,
    };
    static const uint32_t kMaxVertexCount = 65535;

    Mesh(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Mesh() override;
    static int GetClassIDStatic() { return 43; }
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    // Version 8 (MeshSerialization.cpp): raw, or compressed by m_MeshCompression.
    DECLARE_OBJECT_SERIALIZE()

    // ---- life cycle
    void MainThreadCleanup() override;
    // Uploads (freeing unkept CPU data of a non-readable mesh) and takes a mesh ID.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Cooks the wanted collision meshes (loading thread).
    void AwakeFromLoadThreaded() override;
    // The unused-asset collection does not follow references out of a mesh.
    bool ShouldIgnoreInGarbageDependencyTracking() override { return true; }

    // ---- sharing and state
    // Makes the shared block private to this mesh; every change calls it first.
    void UnshareMeshData();
    // One more reference for a reader on another thread; it drops it with
    // Release(kMemVertexData) or hands it to GfxDevice::ReleaseSharedMeshData.
    SharedMeshData* AcquireSharedMeshData() const;
    SharedMeshRenderingData* AcquireSharedMeshRenderingData() const;
    // Records a change: vertices dirty when channels is not 0, indices dirty
    // when asked, collision meshes stale when positions or indices changed,
    // then kDidModifyMesh to the users.
    void SetChannelsDirty(uint32_t channels, bool indicesDirty);
    // Sends the message (carrying the mesh) to every user.
    void NotifyObjectUsers(const MessageIdentifier& message);
    UserList& GetObjectUsers() { return m_ObjectUsers; }
    IntermediateUsers& GetIntermediateUsers() { return m_IntermediateUsers; }
    uint8_t GetMeshStateFlags() const { return m_MeshStateFlags; }
    void SetMeshStateFlags(uint8_t flags) { m_MeshStateFlags = flags; }
    uint32_t GetMeshID() const { return m_MeshID; }

    // ---- vertex layout
    // New vertex count and channel set: channels is the set wanted,
    // formatMask the channels (re)declared from channelsLayout; kept
    // channels keep their values. Returns at once when nothing changes.
    void ResizeVertices(uint32_t vertexCount, uint32_t channels, uint32_t formatMask, const VertexChannelsLayout& channelsLayout,
                        const VertexStreamsLayout& streamsLayout);
    void ResizeVertices(uint32_t vertexCount, uint32_t channels, uint32_t formatMask, const VertexChannelsLayout& channelsLayout);
    void ResizeVertices(uint32_t vertexCount, uint32_t channels);
    // The hot/cold split for skinned or blend-shaped meshes, else the current
    // streams with every channel no other stream holds in stream 0.
    VertexStreamsLayout CalculateStreamsLayout() const;
    // Drops one channel; the caller unshares and marks dirty.
    void RemoveChannel(ShaderChannel channel);
    // The channel's strided begin/end when its format equals format and its
    // dimension is at least dimension; otherwise a null pointer, stride 0.
    template<class T>
    StrideIterator<T> GetChannelBegin(ShaderChannel channel, VertexChannelFormat format, int dimension) const;
    template<class T>
    StrideIterator<T> GetChannelEnd(ShaderChannel channel, VertexChannelFormat format, int dimension) const;

    const VertexData& GetVertexData() const { return m_SharedMeshData->m_VertexData; }
    // The block's vertex data, for writers that have just unshared.
    VertexData& GetVertexDataForWriting() { return m_SharedMeshData->m_VertexData; }
    uint32_t GetVertexCount() const { return GetVertexData().GetVertexCount(); }
    uint32_t GetAvailableChannels() const { return GetVertexData().GetChannelMask(); }
    bool IsAvailable(ShaderChannel channel) const { return GetVertexData().HasChannel(channel); }

    // ---- vertex colours
    // Brings bit 4 in line with the device's swizzle capability, converting
    // the colours when convert is true.
    void SwizzleVertexColorsIfNeeded(bool convert);
    // Back to stored order; clears bit 4.
    void UnswizzleVertexColors(bool convert);

    // ---- bounds
    // Mesh and sub-mesh bounds, then kDidModifyBounds and the intermediate users.
    void RecalculateBounds();
    void RecalculateBoundsInternal();
    void RecalculateSubmeshBoundsInternal(unsigned submesh);
    void UpdateSubMeshVertexRange(unsigned submesh);
    const AABB& GetBounds() const { return m_LocalAABB; }
    void SetBounds(const AABB& bounds) { m_LocalAABB = bounds; }

    // ---- sub-meshes and indices
    int GetSubMeshCount() const { return (int)m_SharedMeshData->m_SubMeshes.size(); }
    const SubMesh& GetSubMesh(unsigned submesh) const { return m_SharedMeshData->m_SubMeshes[submesh]; }
    SubMesh& GetSubMeshForWriting(unsigned submesh) { return m_SharedMeshData->m_SubMeshes[submesh]; }
    const dynamic_array<uint8_t>& GetIndexBuffer() const { return m_SharedMeshData->m_IndexBuffer; }
    // For writers that have just unshared.
    dynamic_array<uint8_t>& GetIndexBufferForWriting() { return m_SharedMeshData->m_IndexBuffer; }
    dynamic_array<SubMesh>& GetSubMeshesForWriting() { return m_SharedMeshData->m_SubMeshes; }
    // The sub-mesh's first index; null without index data there.
    const uint16_t* GetSubMeshBuffer16(int submesh) const;

    // ---- skinning and blend shapes
    // Per-vertex bone records for 4, 2 or 1 bones per vertex (BoneInfluence,
    // BoneInfluence2, int32_t); null for another count or without a skin.
    const void* GetSkinInfluence(int bonesPerVertex);
    // True when every bone index is non-negative and below boneCount.
    bool VerifyBoneIndices(int boneCount);
    // Drops the 2- and 1-bone caches, the bone-index check and the GPU skin buffers.
    void ClearSkinCache();
    // Deletes the GPU skin source buffers.
    void InvalidateGpuSkinSourceBuffers();
    dynamic_array<BoneInfluence>& GetSkin() { return m_SharedMeshData->m_Skinning.m_Skin; }
    const dynamic_array<BoneInfluence>& GetSkin() const { return m_SharedMeshData->m_Skinning.m_Skin; }
    dynamic_array<Matrix4x4f>& GetBindPose() { return m_SharedMeshData->m_Skinning.m_BindPose; }
    const dynamic_array<Matrix4x4f>& GetBindPose() const { return m_SharedMeshData->m_Skinning.m_BindPose; }
    BlendShapeData& GetBlendShapeData() { return m_Shapes; }
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }
    dynamic_array<uint32_t>& GetBoneNameHashes() { return m_BoneNameHashes; }
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    void SetRootBoneNameHash(uint32_t hash) { m_RootBoneNameHash = hash; }
    GfxBuffer* GetGpuSkinSourceBuffer(int index) const { return m_GpuSkinSourceBuffers[index]; }

    // ---- collision
    CollisionMeshData& GetCollisionMesh() { return m_CollisionMesh; }
    int GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int flags) { m_MeshUsageFlags = flags; }

    // ---- loading (MeshLoadValidation.cpp)
    // Swaps the two bytes of every 16-bit index (a file in the other byte order).
    void ByteSwapIndices();
    // Once after reading: sub-mesh slices even, in order and inside the index
    // buffer, their indices below the vertex count, blend-shape deltas on
    // existing vertices with frame and channel ranges inside their arrays,
    // and a skin of one record per vertex or none. Anything else logs
    // "Corrupt mesh data" (with the mesh), clears the mesh and returns false.
    bool ValidateLoadedData();

    // ---- upload and device buffers (MeshUpload.cpp)
    // Brings the vertex format in line with the device and uploads what is
    // dirty. With markNoLongerReadable the mesh stops being readable; a
    // mesh that is not readable then frees its CPU vertices (unless
    // m_KeepVertices) and indices (unless m_KeepIndices), except a skinned
    // one, which keeps everything for skinning.
    void UploadMeshData(bool markNoLongerReadable);
    // Converts the channels the device cannot read to float (a float normal
    // gets 3 components), re-lays the streams (the hot/cold split of skinned
    // and blend-shaped meshes) and puts the colours in the device's order.
    void UpdateVertexFormat();
    // Uploads what the dirty bits name into the holder's buffers, creating
    // only the missing ones, then clears the bits. The device gets the shared
    // block's own pointers (it may keep them until ReleaseSharedMeshData);
    // strip and quad sub-meshes get triangle-list copies after the indices.
    // Without a device nothing happens and the bits stay.
    void CreateMesh();
    // The sub-mesh's draw range, or that of its triangle-list copy: for a
    // strip when stripsAsLists, for quads when not (see the free function).
    // An index past the sub-meshes gives an empty range.
    DrawBuffersRange GetSubMeshDrawBuffersRange(int submesh, bool stripsAsLists) const;
    // The buffers of a draw of the wanted channels, uploading a dirty mesh
    // that still has its CPU vertices first; additionalMesh (may be null)
    // adds its streams when they fit. appendOnly keeps the caller's index
    // buffer and streams, appends this mesh's and adds neither default
    // streams nor a declaration. False (and empty buffers) before the first
    // upload or without vertices; otherwise whether there is an index buffer
    // or a stream.
    bool GetMeshBuffers(MeshBuffers& buffers, unsigned wantedChannels, const Mesh* additionalMesh = nullptr, bool appendOnly = false);
    // The description of the CPU vertex data (not a copy of the bytes).
    void GetVertexBufferData(VertexBufferData& data) const;
    // Makes the device-buffer holder private to the mesh: while renderers
    // still hold it, the mesh moves to a new holder with the vertex format
    // and no buffers (the old holder keeps and later deletes its own).
    // True when a new holder took over.
    bool UnshareMeshRenderingData();
    const SharedMeshRenderingData& GetSharedMeshRenderingData() const { return *m_SharedMeshRenderingData; }
    // The bone influences for 4, 2 or 1 bones per vertex in a vertex buffer,
    // made on first use and kept until the next upload or skin change. Null
    // without a skin, for another count, or without an index buffer.
    GfxBuffer* QueryGpuSkinSourceBuffer(int bonesPerVertex);

    // ---- settings
    bool CanAccessFromScript() const { return m_IsReadable; }
    bool GetIsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool GetKeepVertices() const { return m_KeepVertices; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    bool GetKeepIndices() const { return m_KeepIndices; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    uint8_t GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(uint8_t compression) { m_MeshCompression = compression; }

    // ---- reading (MeshEditing.cpp)
    // Empties the vector, then the sub-mesh's indices widened to 32 bits; an
    // out-of-range sub-mesh logs and leaves it empty.
    void GetIndices(std::vector<uint32_t>& indices, int submesh) const;
    // Every vertex's value into the caller's array (sized for the vertex
    // count), converted from the stored format.
    void ExtractVertexArray(Vector3f* out) const;
    void ExtractColorArray(ColorRGBA32* out) const;
    void ExtractColorArray(ColorRGBAf* out) const;
    void ExtractUvArray(int set, float* out, int dimension) const;

    // ---- writing (MeshEditing.cpp); each refusal logs and changes nothing
    // At most kMaxVertexCount; never fewer than the indices reference.
    void SetVertices(const Vector3f* data, size_t count);
    // Null or count 0 removes the channel; otherwise count is the vertex count.
    void SetNormals(const Vector3f* data, size_t count);
    void SetTangents(const Vector4f* data, size_t count);
    void SetColors(const ColorRGBA32* data, size_t count);
    // Texture-coordinate set 0-3 with dimension 1-4 floats per vertex.
    void SetUv(int set, const float* data, int dimension, size_t count);
    void SetUv(int set, const Vector2f* data, size_t count);
    // 32-bit indices with collision notification.
    bool SetIndices(const uint32_t* indices, uint32_t count, int submesh, GfxPrimitiveType topology);
    // flags: k16BitIndices, kRebuildCollisionTriangles. False after a logged refusal.
    bool SetIndicesComplex(const void* indices, uint32_t count, int submesh, GfxPrimitiveType topology, int flags);
    // The index-slice surgery under SetIndicesComplex; no checks.
    void SetIndexData(int submesh, uint32_t count, const void* indices, GfxPrimitiveType topology, int flags);
    void SetSubMeshCount(unsigned count, bool recalculateBounds = true);
    // No vertices, indices, skin or blend shapes; with keepVertexLayout the
    // channel set stays.
    void Clear(bool keepVertexLayout);
    // This mesh becomes the source under the matrix (bounds copied unchanged).
    void CopyTransformed(const Mesh& source, const Matrix4x4f& transform);

private:
    template<class TransferFunction>
    void TransferOlderVertexArrays(TransferFunction& transfer);

    SharedMeshData* m_SharedMeshData;
    SharedMeshRenderingData* m_SharedMeshRenderingData;
    uint8_t m_MeshCompression;
    bool m_IsReadable;
    bool m_KeepVertices;
    bool m_KeepIndices;
    uint8_t m_MeshStateFlags;
    AABB m_LocalAABB;
    BlendShapeData m_Shapes;
    dynamic_array<uint32_t> m_BoneNameHashes;
    uint32_t m_RootBoneNameHash;
    // -1 not computed, -2 a negative index was found, else the largest index.
    int32_t m_MaxBoneIndex;
    GfxBuffer* m_GpuSkinSourceBuffers[3];  // 4, 2 and 1 bones per vertex
    CollisionMeshData m_CollisionMesh;
    int32_t m_MeshUsageFlags;
    uint32_t m_MeshID;
    UserList m_ObjectUsers;
    IntermediateUsers m_IntermediateUsers;
};

void RegisterClass_Mesh();

template<class T>
StrideIterator<T> Mesh::GetChannelBegin(ShaderChannel channel, VertexChannelFormat format, int dimension) const
{
    const ChannelInfo& info = GetVertexData().GetChannel(channel);
    if (info.format != format || info.dimension < dimension || info.dimension == 0)
        return StrideIterator<T>(nullptr, 0);
    return GetVertexData().MakeStrideIterator<T>(channel, 0);
}

template<class T>
StrideIterator<T> Mesh::GetChannelEnd(ShaderChannel channel, VertexChannelFormat format, int dimension) const
{
    const ChannelInfo& info = GetVertexData().GetChannel(channel);
    if (info.format != format || info.dimension < dimension || info.dimension == 0)
        return StrideIterator<T>(nullptr, 0);
    return GetVertexData().MakeStrideIterator<T>(channel, GetVertexData().GetVertexCount());
}
