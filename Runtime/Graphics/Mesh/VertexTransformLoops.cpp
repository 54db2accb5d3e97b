#include "Runtime/Graphics/Mesh/VertexTransformLoops.h"

#include "Runtime/Graphics/Mesh/VertexTransformKernels.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Vector3.h"

#include <cstring>

namespace
{
const int kMaxKernelCopyBytes = 23;

// Summed in the vector kernels' order, so both paths give the same bits.
inline void TransformPoint(const Matrix4x4f& m, const float* v, float* out)
{
    for (int r = 0; r < 3; ++r)
        out[r] = ((m[12 + r] + m[r] * v[0]) + m[4 + r] * v[1]) + m[8 + r] * v[2];
}

inline void TransformDirection(const Matrix3x3f& m, const float* v, float* out)
{
    for (int r = 0; r < 3; ++r)
        out[r] = (m.Get(r, 0) * v[0] + m.Get(r, 1) * v[1]) + m.Get(r, 2) * v[2];
}

inline void LoadFloats(const uint8_t* from, float* out, int count)
{
    std::memcpy(out, from, sizeof(float) * (size_t)count);
}

template<bool HasNormal, bool HasTangent, bool HasFlags>
void TransformVerticesInnerLoop(uint8_t* out, const Matrix4x4f& matrix, const Matrix3x3f& normalMatrix,
                                const Matrix3x3f& tangentMatrix, int vertexCount, const uint8_t* source,
                                int normalOffset, int tangentOffset, int sourceStride, const uint8_t* copy,
                                int copyStride, int copyWords, uint32_t flags)
{
    const bool addNormal = HasFlags && !HasNormal && (flags & kTransformAddNormal) != 0;
    const bool addColor = HasFlags && (flags & kTransformAddColor) != 0;
    const bool addTexCoord = HasFlags && (flags & kTransformAddTexCoord) != 0;
    const bool addTangent = HasFlags && !HasTangent && (flags & kTransformAddTangent) != 0;
    for (int v = 0; v < vertexCount; ++v)
    {
        float in[4];
        float result[4];
        LoadFloats(source, in, 3);
        TransformPoint(matrix, in, result);
        std::memcpy(out, result, 12);
        out += 12;
        if (HasNormal)
        {
            LoadFloats(source + normalOffset, in, 3);
            TransformDirection(normalMatrix, in, result);
            std::memcpy(out, result, 12);
            out += 12;
        }
        else if (addNormal)
        {
            const float up[3] = {0.0F, 0.0F, 1.0F};
            std::memcpy(out, up, 12);
            out += 12;
        }
        if (addColor)
        {
            const uint32_t white = 0xFFFFFFFFu;
            std::memcpy(out, &white, 4);
            out += 4;
        }
        if (addTexCoord)
        {
            std::memset(out, 0, 8);
            out += 8;
        }
        if (copyWords > 0)
        {
            std::memcpy(out, copy, 4 * (size_t)copyWords);
            out += 4 * copyWords;
            copy += copyStride;
        }
        if (HasTangent)
        {
            LoadFloats(source + tangentOffset, in, 4);
            TransformDirection(tangentMatrix, in, result);
            result[3] = in[3];
            std::memcpy(out, result, 16);
            out += 16;
        }
        else if (addTangent)
        {
            const float tangent[4] = {1.0F, 0.0F, 0.0F, 1.0F};
            std::memcpy(out, tangent, 16);
            out += 16;
        }
        source += sourceStride;
    }
}

typedef void (*InnerLoop)(uint8_t*, const Matrix4x4f&, const Matrix3x3f&, const Matrix3x3f&, int, const uint8_t*, int, int,
                          int, const uint8_t*, int, int, uint32_t);

const InnerLoop kInnerLoops[8] = {
    TransformVerticesInnerLoop<false, false, false>, TransformVerticesInnerLoop<false, false, true>,
    TransformVerticesInnerLoop<false, true, false>,  TransformVerticesInnerLoop<false, true, true>,
    TransformVerticesInnerLoop<true, false, false>,  TransformVerticesInnerLoop<true, false, true>,
    TransformVerticesInnerLoop<true, true, false>,   TransformVerticesInnerLoop<true, true, true>,
};

int CopyWords(const void* copySource, int copySize)
{
    return copySource != nullptr && copySize > 0 ? copySize / 4 : 0;
}
}

size_t TransformVerticesOutputStride(int normalOffset, int tangentOffset, int copySize, uint32_t flags)
{
    size_t size = 12;
    if (normalOffset >= 0 || (flags & kTransformAddNormal) != 0)
        size += 12;
    if ((flags & kTransformAddColor) != 0)
        size += 4;
    if ((flags & kTransformAddTexCoord) != 0)
        size += 8;
    if (copySize > 0)
        size += 4 * (size_t)(copySize / 4);
    if (tangentOffset >= 0 || (flags & kTransformAddTangent) != 0)
        size += 16;
    return size;
}

void TransformVerticesStridedREF(void* destination, const Matrix4x4f& matrix, int vertexCount, const void* source,
                                 int normalOffset, int tangentOffset, int sourceStride, const void* copySource,
                                 int copyStride, int copySize, uint32_t flags)
{
    if (vertexCount <= 0)
        return;
    const Matrix3x3f tangentMatrix(matrix);
    Matrix3x3f normalMatrix(matrix);
    if ((flags & kTransformNormalsInverseTranspose) != 0)
        normalMatrix.InvertTranspose();
    const bool hasNormal = normalOffset >= 0;
    const bool hasTangent = tangentOffset >= 0;
    const bool hasFlags = (flags & 15) != 0;
    kInnerLoops[(hasNormal ? 4 : 0) + (hasTangent ? 2 : 0) + (hasFlags ? 1 : 0)](
        static_cast<uint8_t*>(destination), matrix, normalMatrix, tangentMatrix, vertexCount,
        static_cast<const uint8_t*>(source), normalOffset, tangentOffset, sourceStride,
        static_cast<const uint8_t*>(copySource), copyStride, CopyWords(copySource, copySize), flags);
}

void TransformVerticesStridedARM(void* destination, const Matrix4x4f& matrix, int vertexCount, const void* source,
                                 int normalOffset, int tangentOffset, int sourceStride, const void* copySource,
                                 int copyStride, int copySize, uint32_t flags)
{
    if (vertexCount <= 0)
        return;
    const int copyWords = CopyWords(copySource, copySize);
    const bool hasNormal = normalOffset >= 0;
    const bool hasTangent = tangentOffset >= 0;
    // The kernels read the normal right after the position and the copied
    // words from a stream of the source's stride.
    const bool portable = copySize > kMaxKernelCopyBytes || (copyWords > 0 && copyStride != sourceStride) || flags != 0 ||
                          (hasTangent && !hasNormal) || (hasNormal && normalOffset != 12) || sourceStride <= 0;
    if (portable)
    {
        TransformVerticesStridedREF(destination, matrix, vertexCount, source, normalOffset, tangentOffset, sourceStride,
                                    copySource, copyStride, copySize, flags);
        return;
    }
    const int kind = hasTangent ? kTransformVerticesXYZNT : hasNormal ? kTransformVerticesXYZN : kTransformVerticesXYZ;
    const uint8_t* begin = static_cast<const uint8_t*>(source);
    const uint8_t* end = begin + (size_t)vertexCount * (size_t)sourceStride;
    s_TransformVerticesStridedTable[copyWords + 6 * kind](begin, end, copyWords > 0 ? copySource : nullptr, &matrix,
                                                          destination, sourceStride,
                                                          hasTangent ? begin + tangentOffset : nullptr);
}

size_t TransformSpriteVerticesOutputStride(bool normals, bool tangents)
{
    return !normals ? 24 : tangents ? 52 : 36;
}

void TransformSpriteVerticesNEON(void* destination, const Matrix4x4f& matrix, size_t sourceBytes, const void* spriteVertices,
                                 uint32_t color, bool normals, bool tangents)
{
    const uint8_t* begin = static_cast<const uint8_t*>(spriteVertices);
    const uint8_t* end = begin + sourceBytes;
    if (normals && tangents)
        s_TransformSpriteVertices_XYZNT_NEON(begin, end, &matrix, destination, color);
    else if (normals)
        s_TransformSpriteVertices_XYZN_NEON(begin, end, &matrix, destination, color);
    else
        s_TransformSpriteVertices_XYZ_NEON(begin, end, &matrix, destination, color);
}
