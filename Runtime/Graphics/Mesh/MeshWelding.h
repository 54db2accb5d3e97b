#pragma once
// Merges vertices that share a position (and, when influences are given,
// the same bones with weights within 1e-6) and rewrites the indices, for
// collision cooking. Positions compare by their bits: +0.0 and -0.0 stay
// apart.
// Kept vertices keep their first-seen order. Linear on average: one hash per
// vertex into a power-of-two table with its chains in two arrays.
//
// At most 65536 vertices (indices and remap are 16-bit). Threads: any.

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Math/Vector3.h"

// influences is empty or holds one record per position. remap becomes the
// kept slot of every original vertex. Returns true when a vertex was merged;
// otherwise positions, influences and indices are unchanged.
bool WeldVertexArray(dynamic_array<Vector3f>& positions, dynamic_array<BoneInfluence>& influences, dynamic_array<uint16_t>& indices,
                     dynamic_array<uint16_t>& remap);
bool WeldVertexArray(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap);
