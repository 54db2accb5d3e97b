#pragma once
// Stand-ins for the render loops' vertex and index rebasing until the
// batching code exists: what dynamic batching needs of it.
//
// Threads: any; plain functions on the caller's memory.

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"

// Copies count 16-bit indices from src (after byteOffset bytes) adding
// baseVertex - firstVertex to each. For a strip with baseVertex not 0 it first
// writes dst[-1] again and the first rebased index (two degenerate joins).
// Answers the indices written.
size_t TransformIndices(uint16_t* dst, const void* src, size_t byteOffset, size_t count, size_t firstVertex, size_t baseVertex, bool isStrip);

// Writes count vertices, the channels of channelMask in channel order and
// packed: positions transformed by the matrix as points, normals and tangents
// (their xyz) as directions when their bits are set, the others copied.
// Answers count.
size_t TransformVertices(uint8_t* dst, const Matrix4x4f& matrix, const VertexBufferData& data, size_t firstVertex, size_t count,
                         unsigned channelMask, GfxTransformVerticesFlags flags);
