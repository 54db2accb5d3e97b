#pragma once
// Blend shapes on the CPU: adding a mesh's active blend-shape frames to a copy
// of its vertices, and the lookups and clean-up of its blend-shape data.
//
// Threads: ApplyBlendShapes and ApplyBlendShape run in skinning jobs and only
// read the blend-shape data; the others on the main thread.

#include <cstdint>

struct BlendShape;
struct BlendShapeData;
struct BlendShapeVertex;
struct SkinMeshInfo;

// Copies vertexCount x inStride bytes from the record's source to the
// destination (in the source's layout) and adds the frames of every channel
// whose weight is above 0.0001. Each channel's weight is placed between the
// full weights of its frames; two equal full weights apply the later frame.
void ApplyBlendShapes(const SkinMeshInfo& info, uint8_t* destination);
// Adds weight x the frame's deltas (weight clamped to 1; 0.0001 or less does
// nothing) to the destination vertices they name: positions, normals when the
// record and the frame have them, tangent xyz when both have normals and
// tangents. Deltas naming a vertex past the record's count are skipped.
void ApplyBlendShape(const BlendShape& frame, const BlendShapeVertex* vertices, float weight, const SkinMeshInfo& info, uint8_t* destination);

// The first channel whose name is exactly the text; -1 when none.
int GetChannelIndex(const BlendShapeData& data, const char* name);
// Empties all four arrays of the data.
void ClearBlendShapes(BlendShapeData& data);
