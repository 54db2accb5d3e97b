#include "Runtime/Graphics/Mesh/VertexTransformKernels.h"

#include "Runtime/Graphics/Mesh/SIMDPrivate.h"
#include "Runtime/Logging/LogAssert.h"

#include <cstddef>

using namespace meshsimd;

namespace
{
size_t VertexCount(const void* begin, const void* end, ptrdiff_t stride)
{
    const ptrdiff_t bytes = static_cast<const uint8_t*>(end) - static_cast<const uint8_t*>(begin);
    AssertMsg(stride > 0 && bytes >= 0 && bytes % stride == 0, "vertex range is not a whole number of strides");
    if (stride <= 0 || bytes <= 0)
        return 0;
    return (size_t)(bytes / stride);
}

// One vertex. All but the last vertex store their final 12-byte field with a
// 16-byte write whose last four bytes the next vertex overwrites; the last
// vertex writes exactly its record.
template<int Kind, int K, bool Last>
inline void TransformVertex(const uint8_t* position, const uint8_t* copy, const uint8_t* tangent,
                            float4 c0, float4 c1, float4 c2, float4 c3, uint8_t* out)
{
    const bool hasNormal = Kind != kTransformVerticesXYZ;
    const bool hasTangent = Kind == kTransformVerticesXYZNT;

    const float4 p = TransformPoint(c0, c1, c2, c3, Load3<Last>(position));
    if (Last && !hasNormal && K == 0)
        Store3(out, p);
    else
        Store4(out, p);
    out += 12;

    if (hasNormal)
    {
        const float4 n = TransformDirection(c0, c1, c2, Load3<Last>(position + 12));
        if (Last && K == 0 && !hasTangent)
            Store3(out, n);
        else
            Store4(out, n);
        out += 12;
    }

    if (K > 0)
    {
        std::memcpy(out, copy, 4 * K);
        out += 4 * K;
    }

    if (hasTangent)
    {
        const float4 source = Load4(reinterpret_cast<const float*>(tangent));
        Store4(out, TransformDirection(c0, c1, c2, source));
        std::memcpy(out + 12, tangent + 12, 4);   // the tangent's w, unchanged
    }
}

template<int Kind, int K>
void TransformVerticesStrided(const void* positionBegin, const void* positionEnd, const void* copySource,
                              const Matrix4x4f* matrix, void* destination, int stride, const void* tangentSource)
{
    const size_t count = VertexCount(positionBegin, positionEnd, stride);
    if (count == 0)
        return;
    const size_t outputSize = 12 + (Kind != kTransformVerticesXYZ ? 12 : 0) + 4 * K + (Kind == kTransformVerticesXYZNT ? 16 : 0);
    const float* m = matrix->GetPtr();
    const float4 c0 = Load4(m), c1 = Load4(m + 4), c2 = Load4(m + 8), c3 = Load4(m + 12);

    const uint8_t* position = static_cast<const uint8_t*>(positionBegin);
    const uint8_t* copy = static_cast<const uint8_t*>(copySource);
    const uint8_t* tangent = static_cast<const uint8_t*>(tangentSource);
    uint8_t* out = static_cast<uint8_t*>(destination);
    // Two vertices per step halve the loop overhead; the pairs stop before the last vertex.
    size_t i = 1;
    for (; i + 1 < count; i += 2)
    {
        TransformVertex<Kind, K, false>(position, copy, tangent, c0, c1, c2, c3, out);
        TransformVertex<Kind, K, false>(position + stride, copy + (K > 0 ? stride : 0),
                                        tangent + (Kind == kTransformVerticesXYZNT ? stride : 0), c0, c1, c2, c3,
                                        out + outputSize);
        position += 2 * stride;
        if (K > 0)
            copy += 2 * stride;
        if (Kind == kTransformVerticesXYZNT)
            tangent += 2 * stride;
        out += 2 * outputSize;
    }
    for (; i < count; ++i)
    {
        TransformVertex<Kind, K, false>(position, copy, tangent, c0, c1, c2, c3, out);
        position += stride;
        if (K > 0)
            copy += stride;
        if (Kind == kTransformVerticesXYZNT)
            tangent += stride;
        out += outputSize;
    }
    TransformVertex<Kind, K, true>(position, copy, tangent, c0, c1, c2, c3, out);
}

template<int Kind>
void TransformSpriteVertices(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f* matrix,
                             void* destination, uint32_t color)
{
    const size_t count = VertexCount(sourceBegin, sourceEnd, 20);
    const float* m = matrix->GetPtr();
    const float4 c0 = Load4(m), c1 = Load4(m + 4), c2 = Load4(m + 8), c3 = Load4(m + 12);
    const float4 normal = Neg(c2);
    const float4 tangent = SetW(c0, -1.0F);

    const uint8_t* source = static_cast<const uint8_t*>(sourceBegin);
    uint8_t* out = static_cast<uint8_t*>(destination);
    for (size_t i = 0; i < count; ++i, source += 20)
    {
        // Each 16-byte store below is followed by a later write of the same record.
        Store4(out, TransformPoint(c0, c1, c2, c3, LoadFloat(source), LoadFloat(source + 4), LoadFloat(source + 8)));
        out += 12;
        if (Kind != kTransformVerticesXYZ)
        {
            Store4(out, normal);
            out += 12;
        }
        std::memcpy(out, &color, 4);
        std::memcpy(out + 4, source + 12, 8);
        out += 12;
        if (Kind == kTransformVerticesXYZNT)
        {
            Store4(out, tangent);
            out += 16;
        }
    }
}
}

#define DEFINE_TRANSFORM_VERTICES(KIND, K) \
    void s_TransformVertices_Strided_##KIND##_##K##_NEON(const void* positionBegin, const void* positionEnd, \
        const void* copySource, const Matrix4x4f* matrix, void* destination, int stride) \
    { \
        TransformVerticesStrided<kTransformVertices##KIND, K>(positionBegin, positionEnd, copySource, matrix, \
                                                              destination, stride, nullptr); \
    }
#define DEFINE_TRANSFORM_VERTICES_T(K) \
    void s_TransformVertices_Strided_XYZNT_##K##_NEON(const void* positionBegin, const void* positionEnd, \
        const void* copySource, const Matrix4x4f* matrix, void* destination, int stride, const void* tangentSource) \
    { \
        TransformVerticesStrided<kTransformVerticesXYZNT, K>(positionBegin, positionEnd, copySource, matrix, \
                                                             destination, stride, tangentSource); \
    }

DEFINE_TRANSFORM_VERTICES(XYZ, 0) DEFINE_TRANSFORM_VERTICES(XYZ, 1) DEFINE_TRANSFORM_VERTICES(XYZ, 2)
DEFINE_TRANSFORM_VERTICES(XYZ, 3) DEFINE_TRANSFORM_VERTICES(XYZ, 4) DEFINE_TRANSFORM_VERTICES(XYZ, 5)
DEFINE_TRANSFORM_VERTICES(XYZN, 0) DEFINE_TRANSFORM_VERTICES(XYZN, 1) DEFINE_TRANSFORM_VERTICES(XYZN, 2)
DEFINE_TRANSFORM_VERTICES(XYZN, 3) DEFINE_TRANSFORM_VERTICES(XYZN, 4) DEFINE_TRANSFORM_VERTICES(XYZN, 5)
DEFINE_TRANSFORM_VERTICES_T(0) DEFINE_TRANSFORM_VERTICES_T(1) DEFINE_TRANSFORM_VERTICES_T(2)
DEFINE_TRANSFORM_VERTICES_T(3) DEFINE_TRANSFORM_VERTICES_T(4) DEFINE_TRANSFORM_VERTICES_T(5)

const TransformVerticesStridedFunc s_TransformVerticesStridedTable[18] = {
    TransformVerticesStrided<kTransformVerticesXYZ, 0>, TransformVerticesStrided<kTransformVerticesXYZ, 1>,
    TransformVerticesStrided<kTransformVerticesXYZ, 2>, TransformVerticesStrided<kTransformVerticesXYZ, 3>,
    TransformVerticesStrided<kTransformVerticesXYZ, 4>, TransformVerticesStrided<kTransformVerticesXYZ, 5>,
    TransformVerticesStrided<kTransformVerticesXYZN, 0>, TransformVerticesStrided<kTransformVerticesXYZN, 1>,
    TransformVerticesStrided<kTransformVerticesXYZN, 2>, TransformVerticesStrided<kTransformVerticesXYZN, 3>,
    TransformVerticesStrided<kTransformVerticesXYZN, 4>, TransformVerticesStrided<kTransformVerticesXYZN, 5>,
    TransformVerticesStrided<kTransformVerticesXYZNT, 0>, TransformVerticesStrided<kTransformVerticesXYZNT, 1>,
    TransformVerticesStrided<kTransformVerticesXYZNT, 2>, TransformVerticesStrided<kTransformVerticesXYZNT, 3>,
    TransformVerticesStrided<kTransformVerticesXYZNT, 4>, TransformVerticesStrided<kTransformVerticesXYZNT, 5>,
};

void s_TransformSpriteVertices_XYZ_NEON(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f* matrix,
                                        void* destination, uint32_t color)
{
    TransformSpriteVertices<kTransformVerticesXYZ>(sourceBegin, sourceEnd, matrix, destination, color);
}

void s_TransformSpriteVertices_XYZN_NEON(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f* matrix,
                                         void* destination, uint32_t color)
{
    TransformSpriteVertices<kTransformVerticesXYZN>(sourceBegin, sourceEnd, matrix, destination, color);
}

void s_TransformSpriteVertices_XYZNT_NEON(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f* matrix,
                                          void* destination, uint32_t color)
{
    TransformSpriteVertices<kTransformVerticesXYZNT>(sourceBegin, sourceEnd, matrix, destination, color);
}
