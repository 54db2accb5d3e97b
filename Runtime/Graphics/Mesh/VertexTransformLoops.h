#pragma once
// CPU vertex transforms into the fixed batching layout, for dynamic batching
// of meshes and sprites (the batch writers of Runtime/GfxDevice/BatchRendering.h
// call them). Plain functions on the caller's memory; any thread,
// disjoint outputs.
//
// Output vertex, in this order and packed: position (3 floats); normal
// (3 floats) when the source has normals or kTransformAddNormal asks for one;
// colour (4 bytes, opaque white) with kTransformAddColor; texture coordinates
// (2 floats, zero) with kTransformAddTexCoord; the copied block (copy size / 4
// words from the copy source); tangent (4 floats) when the source has
// tangents or kTransformAddTangent asks for one.

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"

#include <cstddef>
#include <cstdint>

enum TransformVerticesFlagBits : uint32_t
{
    kTransformAddNormal = 1,            // (0, 0, 1) when the source has no normal
    kTransformAddColor = 2,             // 0xFFFFFFFF
    kTransformAddTexCoord = 4,          // (0, 0)
    kTransformAddTangent = 8,           // (1, 0, 0, 1) when the source has no tangent
    kTransformNormalsInverseTranspose = 16,
};

// Byte size of one output vertex for these source channels and flags. A
// negative offset means the source lacks that channel.
size_t TransformVerticesOutputStride(int normalOffset, int tangentOffset, int copySize, uint32_t flags);

// Transforms vertexCount vertices of sourceStride bytes from source into
// destination. Positions get the whole matrix; normals its upper 3x3
// (inverse-transposed with kTransformNormalsInverseTranspose), not
// renormalised; tangents the plain upper 3x3 with w copied. The copy source
// advances by copyStride; without a copy source nothing is copied and the
// copy size counts as 0. Picks a vector kernel when the layout allows
// (normal right after the position, at most 20 copied bytes from a stream of
// the source's stride, no flags, no tangent without a normal), else the
// portable loop; both write the same bytes.
void TransformVerticesStridedARM(void* destination, const Matrix4x4f& matrix, int vertexCount, const void* source,
                                 int normalOffset, int tangentOffset, int sourceStride, const void* copySource,
                                 int copyStride, int copySize, uint32_t flags);

// The portable loop, for any layout and flags.
void TransformVerticesStridedREF(void* destination, const Matrix4x4f& matrix, int vertexCount, const void* source,
                                 int normalOffset, int tangentOffset, int sourceStride, const void* copySource,
                                 int copyStride, int copySize, uint32_t flags);

// Sprite vertices are 20 bytes (position, texture coordinates); the source
// holds sourceBytes bytes of them. Writes position, [normal = minus the
// matrix's third column], colour, texture coordinates, [tangent = the first
// column with w = -1]: 24, 36 or 52 bytes a vertex. Tangents are written only
// with normals; tangents without normals give the 24-byte layout.
void TransformSpriteVerticesNEON(void* destination, const Matrix4x4f& matrix, size_t sourceBytes, const void* spriteVertices,
                                 uint32_t color, bool normals, bool tangents);

// Output byte size of one sprite vertex for these choices.
size_t TransformSpriteVerticesOutputStride(bool normals, bool tangents);
