#pragma once
// The writers of the device's dynamic batch buffers: index rebasing with strip
// joins, vertex transforms into the packed batch layout (dynamic batching of
// meshes, through GfxDevice::DynamicBatchMesh) and sprite vertices with their
// indices (the sprite renderer's batches). Plain functions on the caller's
// memory over the vertex transform kernels of library Mesh; any thread, as
// long as the outputs are disjoint.

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"

// Copies count 16-bit indices from src (after byteOffset bytes) adding
// baseVertex - firstVertex to each. A strip that is not the batch's first
// (baseVertex not 0) is joined to the one before with two degenerate indices:
// dst[-1] again and its own first index. A strip of odd count repeats its last
// index once, so the next strip keeps its winding. Answers the indices written
// (at most count + 3).
size_t TransformIndices(uint16_t* dst, const void* src, size_t byteOffset, size_t count, size_t firstVertex, size_t baseVertex, bool isStrip);

// Writes count vertices from firstVertex, the channels of channelMask in
// channel order and packed, each in its source format: positions transformed
// by the matrix as points, normals and tangents (their xyz) as directions
// (renormalised with kGfxTransformVerticesNormalize), colours and texture
// coordinates copied. A channel of the mask that the source lacks is written
// with its default when the flags ask for it (normal (0, 0, 1), colour opaque
// white, texture coordinates 0 (0, 0), tangent (1, 0, 0, 1), in the formats of
// VertexLayouts::kVertexChannelsDefault) and left out otherwise. A float
// position with the normal right after it, the channels between copied as one
// block of at most 20 bytes and no flags go through the vector kernels.
// Answers count.
size_t TransformVertices(uint8_t* dst, const Matrix4x4f& matrix, const VertexBufferData& data, size_t firstVertex, size_t count,
                         unsigned channelMask, GfxTransformVerticesFlags flags);

// Writes vertexCount sprite vertices (20 bytes each as sprites keep them:
// position, then texture coordinates) transformed by the matrix at vertexWrite
// with the colour: position, [normal], colour, texture coordinates, [tangent],
// the normal when channelMask has the normal bit and the tangent when it has
// the normal and the tangent bits: 24, 36 or 52 bytes a vertex. Copies the
// indices to indexWrite adding indexOffset. Both pointers advance past what
// was written.
void TransformSprite(uint8_t*& vertexWrite, uint16_t*& indexWrite, unsigned channelMask, const Matrix4x4f& matrix,
                     const void* vertices, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                     ColorRGBA32 color, uint16_t indexOffset);

// Bytes TransformSprite writes per vertex for this channel mask.
size_t GetSpriteVertexStride(unsigned channelMask);
