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


size_t TransformIndices(uint16_t* dst, const void* src, size_t byteOffset, size_t count, size_t firstVertex, size_t baseVertex, bool isStrip)
{
    const uint16_t* from = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(src) + byteOffset);
    const int delta = (int)baseVertex - (int)firstVertex;
    uint16_t* out = dst;
    if (isStrip && baseVertex != 0 && count != 0)
    {
        out[0] = dst[-1];
        out[1] = (uint16_t)(from[0] + delta);
        out += 2;
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = (uint16_t)(from[i] + delta);
    return (size_t)(out - dst) + count;
}

namespace
{
// The batch layout as one strided transform, when the selected channels of
// the source allow it: float3 position, float3 normal right after it, the
// channels between packed into one copied block of whole words, float4
// tangent, all in one stream.
bool TransformVerticesByKernel(uint8_t* dst, const Matrix4x4f& matrix, const VertexBufferData& data, size_t firstVertex,
                               size_t count, unsigned channelMask, GfxTransformVerticesFlags flags)
{
    const ChannelInfo* channels = data.channels.channels;
    const ChannelInfo& position = channels[kShaderChannelVertex];
    if (flags != kGfxTransformVerticesNone || (channelMask & (1u << kShaderChannelVertex)) == 0 ||
        position.format != kChannelFormatFloat || position.dimension != 3)
        return false;
    const int stream = position.stream;
    int next = position.offset + 12;
    int normalOffset = -1;
    int tangentOffset = -1;
    int copyStart = -1;
    int copySize = 0;
    for (int c = kShaderChannelNormal; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& info = channels[c];
        if ((channelMask & (1u << c)) == 0 || !info.IsValid())
            continue;
        if (info.stream != stream)
            return false;
        if (c == kShaderChannelTangent)
        {
            if (info.format != kChannelFormatFloat || info.dimension != 4)
                return false;
            tangentOffset = info.offset - position.offset;
            continue;
        }
        if (c == kShaderChannelNormal)
        {
            if (info.format != kChannelFormatFloat || info.dimension != 3 || info.offset != next)
                return false;
            normalOffset = 12;
            next += 12;
            continue;
        }
        if (info.offset != next)
            return false;
        if (copyStart < 0)
            copyStart = next;
        next += info.GetSize();
        copySize += info.GetSize();
    }
    if (copySize % 4 != 0 || copySize > 20 || (tangentOffset >= 0 && normalOffset < 0))
        return false;
    const StreamInfo& streamInfo = data.streams[stream];
    const uint8_t* base = data.buffer + streamInfo.offset + firstVertex * streamInfo.stride;
    TransformVerticesStridedARM(dst, matrix, (int)count, base + position.offset, normalOffset, tangentOffset,
                                (int)streamInfo.stride, copySize > 0 ? base + copyStart : nullptr, (int)streamInfo.stride,
                                copySize, 0);
    return true;
}
}

size_t TransformVertices(uint8_t* dst, const Matrix4x4f& matrix, const VertexBufferData& data, size_t firstVertex, size_t count,
                         unsigned channelMask, GfxTransformVerticesFlags flags)
{
    if (TransformVerticesByKernel(dst, matrix, data, firstVertex, count, channelMask, flags))
        return count;
    struct Source
    {
        const uint8_t* from;
        size_t stride;
        int size;
        int channel;
    };
    Source sources[kShaderChannelCount];
    int sourceCount = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& info = data.channels.channels[c];
        if ((channelMask & (1u << c)) == 0 || !info.IsValid())
            continue;
        const StreamInfo& stream = data.streams[info.stream];
        sources[sourceCount++] = Source{ data.buffer + stream.offset + info.offset + firstVertex * stream.stride, stream.stride, info.GetSize(), c };
    }
    for (size_t v = 0; v < count; ++v)
    {
        for (int s = 0; s < sourceCount; ++s)
        {
            const Source& source = sources[s];
            const uint8_t* from = source.from + v * source.stride;
            const bool point = source.channel == kShaderChannelVertex;
            const bool direction = source.channel == kShaderChannelNormal || source.channel == kShaderChannelTangent;
            if ((point || direction) && source.size >= 12)
            {
                Vector3f value;
                std::memcpy(&value, from, sizeof(value));
                Vector3f result = point ? matrix.MultiplyPoint3(value) : matrix.MultiplyVector3(value);
                if (direction && (flags & kGfxTransformVerticesNormalize) != 0)
                {
                    const float length = Magnitude(result);
                    if (length > 0.0F)
                        result = result / length;
                }
                std::memcpy(dst, &result, sizeof(result));
                if (source.size > 12)
                    std::memcpy(dst + 12, from + 12, (size_t)source.size - 12);
            }
            else
            {
                std::memcpy(dst, from, (size_t)source.size);
            }
            dst += source.size;
        }
    }
    return count;
}
