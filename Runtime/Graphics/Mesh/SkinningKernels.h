#pragma once
// Skins vertices by one, two or four bone matrices each (mesh skinning).
// Leaf routines with C linkage; any thread, disjoint outputs.
//
// Source and output vertices share one packed layout: position (3 floats),
// then normal (3 floats) and tangent (4 floats) when those are skinned: 12, 24
// or 40 bytes. The blended matrix is w0·M[i0] + w1·M[i1] (+ w2·M[i2] + w3·M[i3]),
// with the weights used as given (not normalised; one bone uses M[i0] as is).
// Positions get the translation; normals and tangents do not and are not
// normalised; the tangent's w is copied. Exactly count × vertex size bytes are
// written. Bone indices must select matrices of the array: the caller checks
// them when the mesh is loaded. end = begin + count × vertex size; an empty
// range writes nothing and a trailing partial vertex is ignored.

#include "Runtime/Math/Matrix4x4.h"

#include <cstdint>

struct BoneWeights2
{
    float weight[2];
    int32_t boneIndex[2];
};

struct BoneWeights4
{
    float weight[4];
    int32_t boneIndex[4];
};

#define DECLARE_SKIN_VERTICES(NAME) \
    void NAME(const Matrix4x4f* boneMatrices, const void* sourceBegin, const void* sourceEnd, \
              const void* boneInfluences, void* destination)

extern "C"
{
// One bone: the influences are one int32 bone index per vertex.
DECLARE_SKIN_VERTICES(s_SkinVertices_NoNormals_NEON);
DECLARE_SKIN_VERTICES(s_SkinVertices_NEON);
DECLARE_SKIN_VERTICES(s_SkinVertices_Tangents_NEON);
// Two bones: one BoneWeights2 per vertex.
DECLARE_SKIN_VERTICES(s_SkinVertices2Bones_NoNormals_NEON);
DECLARE_SKIN_VERTICES(s_SkinVertices2Bones_NEON);
DECLARE_SKIN_VERTICES(s_SkinVertices2Bones_Tangents_NEON);
// Four bones: one BoneWeights4 per vertex.
DECLARE_SKIN_VERTICES(s_SkinVertices4Bones_NoNormals_NEON);
DECLARE_SKIN_VERTICES(s_SkinVertices4Bones_NEON);
DECLARE_SKIN_VERTICES(s_SkinVertices4Bones_Tangents_NEON);
}

#undef DECLARE_SKIN_VERTICES
