#include "Runtime/Graphics/Mesh/SkinningKernels.h"

#include "Runtime/Graphics/Mesh/SIMDPrivate.h"
#include "Runtime/Logging/LogAssert.h"

#include <cstddef>

using namespace meshsimd;

namespace
{
enum SkinnedAttributes
{
    kSkinPosition = 0,
    kSkinPositionNormal = 1,
    kSkinPositionNormalTangent = 2,
};

struct BlendedMatrix
{
    float4 c[4];
};

inline BlendedMatrix LoadBone(const Matrix4x4f& m)
{
    const float* p = m.GetPtr();
    return BlendedMatrix{{Load4(p), Load4(p + 4), Load4(p + 8), Load4(p + 12)}};
}

inline void AddWeightedBone(BlendedMatrix& b, const Matrix4x4f& m, float weight)
{
    const float* p = m.GetPtr();
    const float4 w = Splat(weight);
    for (int j = 0; j < 4; ++j)
        b.c[j] = Add(b.c[j], Mul(Load4(p + j * 4), w));
}

inline BlendedMatrix FirstWeightedBone(const Matrix4x4f& m, float weight)
{
    const float* p = m.GetPtr();
    const float4 w = Splat(weight);
    return BlendedMatrix{{Mul(Load4(p), w), Mul(Load4(p + 4), w), Mul(Load4(p + 8), w), Mul(Load4(p + 12), w)}};
}

template<int Bones>
inline BlendedMatrix Blend(const Matrix4x4f* bones, const uint8_t* influence)
{
    if (Bones == 1)
    {
        int32_t index;
        std::memcpy(&index, influence, 4);
        return LoadBone(bones[index]);
    }
    float weight[Bones];
    int32_t index[Bones];
    std::memcpy(weight, influence, sizeof(weight));
    std::memcpy(index, influence + sizeof(weight), sizeof(index));
    BlendedMatrix b = FirstWeightedBone(bones[index[0]], weight[0]);
    for (int i = 1; i < Bones; ++i)
        AddWeightedBone(b, bones[index[i]], weight[i]);
    return b;
}

// All but the last vertex store their final 12-byte field with a 16-byte
// write that the next vertex overwrites; the last writes exactly its record.
template<int Attributes, bool Last>
inline void SkinVertex(const BlendedMatrix& b, const uint8_t* source, uint8_t* out)
{
    const float4 p = TransformPoint(b.c[0], b.c[1], b.c[2], b.c[3], Load3<Last>(source));
    if (Last && Attributes == kSkinPosition)
        Store3(out, p);
    else
        Store4(out, p);
    if (Attributes == kSkinPosition)
        return;

    const float4 n = TransformDirection(b.c[0], b.c[1], b.c[2], Load3<Last>(source + 12));
    if (Last && Attributes == kSkinPositionNormal)
        Store3(out + 12, n);
    else
        Store4(out + 12, n);
    if (Attributes == kSkinPositionNormal)
        return;

    const float4 t = TransformDirection(b.c[0], b.c[1], b.c[2], Load4(reinterpret_cast<const float*>(source + 24)));
    Store4(out + 24, t);
    std::memcpy(out + 36, source + 36, 4);   // the tangent's w, unchanged
}

template<int Bones, int Attributes>
void SkinVertices(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd,
                  const void* boneInfluences, void* destination)
{
    const ptrdiff_t vertexSize = Attributes == kSkinPosition ? 12 : (Attributes == kSkinPositionNormal ? 24 : 40);
    const ptrdiff_t influenceSize = Bones == 1 ? 4 : (Bones == 2 ? sizeof(BoneWeights2) : sizeof(BoneWeights4));
    const ptrdiff_t bytes = static_cast<const uint8_t*>(sourceEnd) - static_cast<const uint8_t*>(sourceBegin);
    AssertMsg(bytes >= 0 && bytes % vertexSize == 0, "skinning range is not a whole number of vertices");
    if (bytes < vertexSize)
        return;
    const size_t count = (size_t)(bytes / vertexSize);

    const uint8_t* source = static_cast<const uint8_t*>(sourceBegin);
    const uint8_t* influence = static_cast<const uint8_t*>(boneInfluences);
    uint8_t* out = static_cast<uint8_t*>(destination);
    for (size_t i = 1; i < count; ++i)
    {
        SkinVertex<Attributes, false>(Blend<Bones>(bones, influence), source, out);
        source += vertexSize;
        influence += influenceSize;
        out += vertexSize;
    }
    SkinVertex<Attributes, true>(Blend<Bones>(bones, influence), source, out);
}
}

#define DEFINE_SKIN_VERTICES(NAME, BONES, ATTRIBUTES) \
    void NAME(const Matrix4x4f* boneMatrices, const void* sourceBegin, const void* sourceEnd, \
              const void* boneInfluences, void* destination) \
    { \
        SkinVertices<BONES, ATTRIBUTES>(boneMatrices, sourceBegin, sourceEnd, boneInfluences, destination); \
    }

DEFINE_SKIN_VERTICES(s_SkinVertices_NoNormals_NEON, 1, kSkinPosition)
DEFINE_SKIN_VERTICES(s_SkinVertices_NEON, 1, kSkinPositionNormal)
DEFINE_SKIN_VERTICES(s_SkinVertices_Tangents_NEON, 1, kSkinPositionNormalTangent)
DEFINE_SKIN_VERTICES(s_SkinVertices2Bones_NoNormals_NEON, 2, kSkinPosition)
DEFINE_SKIN_VERTICES(s_SkinVertices2Bones_NEON, 2, kSkinPositionNormal)
DEFINE_SKIN_VERTICES(s_SkinVertices2Bones_Tangents_NEON, 2, kSkinPositionNormalTangent)
DEFINE_SKIN_VERTICES(s_SkinVertices4Bones_NoNormals_NEON, 4, kSkinPosition)
DEFINE_SKIN_VERTICES(s_SkinVertices4Bones_NEON, 4, kSkinPositionNormal)
DEFINE_SKIN_VERTICES(s_SkinVertices4Bones_Tangents_NEON, 4, kSkinPositionNormalTangent)
