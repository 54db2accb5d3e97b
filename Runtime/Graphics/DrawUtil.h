#pragma once
// The common low-level draws on the current graphics device: a mesh or one
// of its sub-meshes from its device buffers (with or without a model matrix),
// a render node from the mesh snapshot its renderer left in the render node
// queue (with the clean-up that drops the snapshot's references), and
// procedural draws without vertex buffers.
//
// A sub-mesh index past the last one (or negative) draws the last sub-mesh;
// a mesh without sub-meshes draws nothing. Sub-meshes stored as quads are
// drawn from their triangle-list copy unless a hull or domain program is
// active, and strips from their list copy only while one is.
//
// Threads: DrawMeshRawFromNodeQueue and CleanupDrawMeshRawFromNodeQueue run
// on the render loop's threads (they read only the node and the reference-
// counted snapshot); everything else on the thread that owns the device.

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"

class Matrix4x4f;
class Mesh;
class RenderNodeQueue;

namespace DrawUtil
{
    // The mesh's buffers for the channels' source channels (with the
    // additional mesh's streams when given), then DrawMeshBuffersRaw. A mesh
    // without an index buffer is not drawn. instanceID is not used (callers
    // pass a renderer instance ID or 0).
    void DrawMeshRaw(const ChannelAssigns& channels, Mesh& mesh, int subMeshIndex, int instanceID, Mesh* additionalStreamsMesh);
    // One DrawBuffers of the (clamped) sub-mesh's range; a range without
    // vertices draws nothing. The last argument is not used.
    void DrawMeshBuffersRaw(const MeshBuffers& buffers, Mesh& mesh, const ChannelAssigns& channels, int subMeshIndex, int instanceID);
    // The draw callback of mesh nodes: loads the node's world matrix, sets its
    // custom properties and draws the sub-mesh from the node's
    // MeshRenderingData. Allocates nothing. A node without that block, or
    // whose buffers cannot be extracted, draws nothing.
    void DrawMeshRawFromNodeQueue(const RenderNodeQueue& queue, int nodeIndex, const ChannelAssigns& channels, int subMeshIndex);
    // The clean-up callback of mesh nodes: releases the four references the
    // node's MeshRenderingData holds.
    void CleanupDrawMeshRawFromNodeQueue(RenderNodeQueue& queue, int nodeIndex);
    // Sub-mesh 0 of a text mesh; the channel mask is not used here.
    void DrawTextMeshRaw(const ChannelAssigns& channels, Mesh& mesh, unsigned channelMask);
    // With the current camera's view (the device's when there is none) and
    // the matrix as world matrix (uniform scale); -1 draws every sub-mesh.
    // The device's view and world matrices are restored afterwards.
    void DrawMesh(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex);
    // Without instancing support only one instance can be drawn ("Can't do
    // instanced Graphics.DrawProcedural" otherwise). Adds one draw and
    // vertexCount * instanceCount primitives and vertices to the frame
    // statistics.
    void DrawProcedural(GfxPrimitiveType topology, int vertexCount, int instanceCount);
    // Needs instancing and compute buffers ("Can't do indirect
    // Graphics.DrawProcedural") and a buffer ("Graphics.DrawProcedural with
    // invalid buffer").
    void DrawProceduralIndirect(GfxPrimitiveType topology, ComputeBufferID argsBuffer, unsigned argsOffset);
}
