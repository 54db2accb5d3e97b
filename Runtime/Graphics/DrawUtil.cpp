#include "Runtime/Graphics/DrawUtil.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RenderQueueFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshRenderingData.h"
#include "Runtime/Graphics/Mesh/MeshUpload.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    // An index past the last sub-mesh, or a negative one (compared unsigned),
    // selects the last; the caller has made sure there is one.
    unsigned ClampSubMeshIndex(int subMeshIndex, size_t subMeshCount)
    {
        return std::min((unsigned)subMeshIndex, (unsigned)(subMeshCount - 1));
    }

    // A hull or domain program draws quads as quads and strips as lists.
    bool IsTessellating(const GfxDevice& device)
    {
        return device.IsShaderActive(kShaderHull) || device.IsShaderActive(kShaderDomain);
    }

    const MeshRenderingData* GetNodeRenderingData(const RenderNodeQueue& queue, int nodeIndex)
    {
        const int32_t offset = queue[nodeIndex].rendererDataOffset;
        if (offset < 0 || (size_t)offset + sizeof(MeshRenderingData) > queue.GetAdditionalDataSize())
            return nullptr;
        return reinterpret_cast<const MeshRenderingData*>(queue.GetAdditionalData() + offset);
    }

    // Saturates instead of overflowing for the counts scripts may pass.
    int MultiplyCounts(int a, int b)
    {
        const int64_t product = (int64_t)a * b;
        return (int)std::clamp<int64_t>(product, INT_MIN, INT_MAX);
    }

    void AddProceduralDrawStats(GfxDevice& device, int primitives)
    {
        GfxDeviceStats::DrawStats& stats = device.GetFrameStats().m_Draw;
        stats.calls += 1;
        stats.ranges += 1;
        stats.primitives += primitives;
        stats.primitivesAgain += primitives;
        stats.vertices += primitives;
    }

    void DrawMeshInternal(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex, int transformType)
    {
        GfxDevice& device = GetGfxDevice();
        const Matrix4x4f savedView = device.GetViewMatrix();
        const Matrix4x4f savedWorld = device.GetWorldMatrix();
        RenderManager* manager = GetRenderManagerPtr();
        if (const Camera* camera = manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr)
            device.SetViewMatrix(camera->GetWorldToCameraMatrix());
        SetupObjectMatrix(matrix, transformType);
        if (subMeshIndex == -1)
        {
            for (int i = 0; i < mesh.GetSubMeshCount(); ++i)
                DrawUtil::DrawMeshRaw(channels, mesh, i, 0, nullptr);
        }
        else
        {
            DrawUtil::DrawMeshRaw(channels, mesh, subMeshIndex, 0, nullptr);
        }
        device.SetViewMatrix(savedView);
        device.SetWorldMatrix(savedWorld);
    }
}

void DrawUtil::DrawMeshRaw(const ChannelAssigns& channels, Mesh& mesh, int subMeshIndex, int instanceID, Mesh* additionalStreamsMesh)
{
    MeshBuffers buffers;
    mesh.GetMeshBuffers(buffers, channels.sourceMask, additionalStreamsMesh, false);
    if (buffers.indexBuffer == nullptr)
        return;
    DrawMeshBuffersRaw(buffers, mesh, channels, subMeshIndex, instanceID);
}

void DrawUtil::DrawMeshBuffersRaw(const MeshBuffers& buffers, Mesh& mesh, const ChannelAssigns& channels, int subMeshIndex, int /*instanceID*/)
{
    // SetSubMeshCount(0) leaves a mesh with nothing to draw.
    const int subMeshCount = mesh.GetSubMeshCount();
    if (subMeshCount == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    const DrawBuffersRange range = mesh.GetSubMeshDrawBuffersRange((int)ClampSubMeshIndex(subMeshIndex, subMeshCount), IsTessellating(device));
    if (range.vertexCount == 0)
        return;
    device.DrawBuffers(buffers.indexBuffer, buffers.vertexStreams, buffers.vertexStreamCount, &range, 1, buffers.vertexDecl, channels);
}

void DrawUtil::DrawMeshRawFromNodeQueue(const RenderNodeQueue& queue, int nodeIndex, const ChannelAssigns& channels, int subMeshIndex)
{
    const MeshRenderingData* data = GetNodeRenderingData(queue, nodeIndex);
    if (data == nullptr || data->m_SharedMeshData == nullptr)
        return;
    const dynamic_array<SubMesh>& subMeshes = data->m_SharedMeshData->m_SubMeshes;
    if (subMeshes.empty())
        return;
    const SubMesh& subMesh = subMeshes[ClampSubMeshIndex(subMeshIndex, subMeshes.size())];

    // ExtractMeshBuffers writes every field a draw reads, so the record is
    // reused per thread rather than cleared on every node.
    static thread_local MeshBuffers buffers;
    if (!data->ExtractMeshBuffers(channels.sourceMask, buffers, false))
        return;
    GfxDevice& device = GetGfxDevice();
    const DrawBuffersRange range = GetSubMeshDrawBuffersRange(subMesh, IsTessellating(device));

    const RenderNodeQueue::Node& node = queue[nodeIndex];
    SetupObjectMatrix(node.worldMatrix, node.transformType);
    if (node.customProperties != nullptr)
        device.SetShaderPropertiesShared(*node.customProperties);
    device.DrawBuffers(buffers.indexBuffer, buffers.vertexStreams, buffers.vertexStreamCount, &range, 1, buffers.vertexDecl, channels);
}

void DrawUtil::CleanupDrawMeshRawFromNodeQueue(RenderNodeQueue& queue, int nodeIndex)
{
    if (const MeshRenderingData* data = GetNodeRenderingData(queue, nodeIndex))
        const_cast<MeshRenderingData*>(data)->Release();
}

void DrawUtil::DrawTextMeshRaw(const ChannelAssigns& channels, Mesh& mesh, unsigned /*channelMask*/)
{
    DrawMeshRaw(channels, mesh, 0, 0, nullptr);
}

void DrawUtil::DrawMesh(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex)
{
    DrawMeshInternal(channels, mesh, matrix, subMeshIndex, kUniformScaleTransform);
}

void DrawUtil::DrawProcedural(GfxPrimitiveType topology, int vertexCount, int instanceCount)
{
    if (instanceCount >= 2 && !GetGraphicsCaps().hasInstancing)
    {
        ErrorString("Can't do instanced Graphics.DrawProcedural");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.DrawNullGeometry(topology, vertexCount, instanceCount);
    AddProceduralDrawStats(device, MultiplyCounts(vertexCount, instanceCount));
}

void DrawUtil::DrawProceduralIndirect(GfxPrimitiveType topology, ComputeBufferID argsBuffer, unsigned argsOffset)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasInstancing || !caps.hasComputeShaders)
    {
        ErrorString("Can't do indirect Graphics.DrawProcedural");
        return;
    }
    if (argsBuffer == 0)
    {
        ErrorString("Graphics.DrawProcedural with invalid buffer");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.DrawNullGeometryIndirect(topology, argsBuffer, argsOffset);
    AddProceduralDrawStats(device, 1);
}
