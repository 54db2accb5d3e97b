#pragma once
// The per-draw record a mesh renderer places in the render node queue: it
// pins the mesh's CPU data and device buffers (and those of an additional
// vertex-streams mesh) for the frame and turns them into the MeshBuffers of
// a draw. Four references are held from Init until Release, which the node
// queue's clean-up calls.

#include <cstdint>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"

class Mesh;
class SharedMeshData;
class SharedMeshRenderingData;
struct GfxBuffer;

struct MeshRenderingData
{
    // Acquires the shared data and shared rendering data of mesh and of
    // additionalMesh (may be null).
    void Init(const Mesh& mesh, const Mesh* additionalMesh, int32_t rendererInstanceID, GfxBuffer* stream0Replacement);
    // Releases the references Init took; safe to call twice.
    void Release();

    // Fills buffers for a draw of the wanted channels. Without an uploaded
    // format or with no vertices the result is empty and the answer false;
    // otherwise the answer is whether it has an index buffer or a stream.
    // streamsOnly keeps the caller's index buffer and adds neither default
    // streams nor a declaration.
    bool ExtractMeshBuffers(unsigned wantedChannels, MeshBuffers& buffers, bool streamsOnly) const;

    SharedMeshData* m_SharedMeshData = nullptr;
    SharedMeshData* m_AdditionalSharedMeshData = nullptr;
    SharedMeshRenderingData* m_SharedRenderingData = nullptr;
    SharedMeshRenderingData* m_AdditionalSharedRenderingData = nullptr;
    int32_t m_RendererInstanceID = 0;
    GfxBuffer* m_Stream0Replacement = nullptr;
};

// The buffers of a draw from a mesh's device buffers, its vertex count and
// channel mask, an optional stream-0 replacement and an optional additional
// vertex-streams mesh's holder and channels; what ExtractMeshBuffers
// answers, also for Mesh::GetMeshBuffers.
bool FillMeshBuffers(const SharedMeshRenderingData& holder, uint32_t vertexCount, unsigned presentChannels, GfxBuffer* stream0Replacement,
                     const SharedMeshRenderingData* additional, unsigned additionalChannels, unsigned wantedChannels, MeshBuffers& buffers,
                     bool streamsOnly);

static_assert(sizeof(MeshRenderingData) == 48, "MeshRenderingData is stored in the render node queue's 48-byte slots");
