#include "Runtime/GfxDevice/BatchRendering.h"

#include <cstring>

#include "Runtime/Graphics/Mesh/VertexTransformKernels.h"
#include "Runtime/Graphics/Mesh/VertexTransformLoops.h"
#include "Runtime/Math/Vector3.h"

size_t TransformIndices(uint16_t* dst, const void* src, size_t byteOffset, size_t count, size_t firstVertex, size_t baseVertex, bool isStrip)
{
    if (count == 0)
        return 0;
    const uint16_t* from = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(src) + byteOffset);
    const int delta = (int)baseVertex - (int)firstVertex;
    uint16_t* out = dst;
    if (isStrip && baseVertex != 0)
    {
        out[0] = dst[-1];
        out[1] = (uint16_t)(from[0] + delta);
        out += 2;
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = (uint16_t)(from[i] + delta);
    out += count;
    if (isStrip && (count & 1) != 0)
    {
        out[0] = out[-1];
        ++out;
    }
    return (size_t)(out - dst);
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
    const StreamInfo& streamInfo = data.streams[stream];
    if (copySize % 4 != 0 || copySize > 20 || (tangentOffset >= 0 && normalOffset < 0) || streamInfo.stride == 0)
        return false;
    // The layout is one the kernels take as it stands: straight to the
    // kernel of its kind and copy size.
    if (count == 0)
        return true;
    const uint8_t* base = data.buffer + streamInfo.offset + firstVertex * streamInfo.stride;
    const uint8_t* begin = base + position.offset;
    const int kind = tangentOffset >= 0 ? kTransformVerticesXYZNT : normalOffset >= 0 ? kTransformVerticesXYZN : kTransformVerticesXYZ;
    s_TransformVerticesStridedTable[copySize / 4 + 6 * kind](begin, begin + count * streamInfo.stride,
                                                             copySize > 0 ? base + copyStart : nullptr, &matrix, dst,
                                                             (int)streamInfo.stride, tangentOffset >= 0 ? begin + tangentOffset : nullptr);
    return true;
}

// The default a batch writes for a channel its mesh lacks, in the format of
// the default channel layout; size 0 when the flags do not ask for it.
struct DefaultChannel
{
    uint8_t bytes[16];
    int size;
};

DefaultChannel GetDefaultChannel(int channel, GfxTransformVerticesFlags flags)
{
    DefaultChannel result = {};
    const float normal[3] = {0.0F, 0.0F, 1.0F};
    const float tangent[4] = {1.0F, 0.0F, 0.0F, 1.0F};
    const uint32_t white = 0xFFFFFFFFu;
    if (channel == kShaderChannelNormal && (flags & kGfxTransformVerticesAddNormal) != 0)
    {
        std::memcpy(result.bytes, normal, sizeof(normal));
        result.size = sizeof(normal);
    }
    else if (channel == kShaderChannelColor && (flags & kGfxTransformVerticesAddColor) != 0)
    {
        std::memcpy(result.bytes, &white, sizeof(white));
        result.size = sizeof(white);
    }
    else if (channel == kShaderChannelTexCoord0 && (flags & kGfxTransformVerticesAddTexCoord0) != 0)
    {
        result.size = 8;
    }
    else if (channel == kShaderChannelTangent && (flags & kGfxTransformVerticesAddTangent) != 0)
    {
        std::memcpy(result.bytes, tangent, sizeof(tangent));
        result.size = sizeof(tangent);
    }
    return result;
}
}

size_t TransformVertices(uint8_t* dst, const Matrix4x4f& matrix, const VertexBufferData& data, size_t firstVertex, size_t count,
                         unsigned channelMask, GfxTransformVerticesFlags flags)
{
    if (TransformVerticesByKernel(dst, matrix, data, firstVertex, count, channelMask, flags))
        return count;
    struct Source
    {
        const uint8_t* from;  // null: a default value
        size_t stride;
        int size;
        int channel;
        DefaultChannel value;
    };
    Source sources[kShaderChannelCount];
    int sourceCount = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((channelMask & (1u << c)) == 0)
            continue;
        const ChannelInfo& info = data.channels.channels[c];
        if (!info.IsValid())
        {
            const DefaultChannel value = GetDefaultChannel(c, flags);
            if (value.size > 0)
                sources[sourceCount++] = Source{nullptr, 0, value.size, c, value};
            continue;
        }
        const StreamInfo& stream = data.streams[info.stream];
        sources[sourceCount++] =
            Source{data.buffer + stream.offset + info.offset + firstVertex * stream.stride, stream.stride, info.GetSize(), c, {}};
    }
    for (size_t v = 0; v < count; ++v)
    {
        for (int s = 0; s < sourceCount; ++s)
        {
            const Source& source = sources[s];
            if (source.from == nullptr)
            {
                std::memcpy(dst, source.value.bytes, (size_t)source.size);
                dst += source.size;
                continue;
            }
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

namespace
{
bool SpriteNormals(unsigned channelMask)
{
    return (channelMask & (1u << kShaderChannelNormal)) != 0;
}

bool SpriteTangents(unsigned channelMask)
{
    return SpriteNormals(channelMask) && (channelMask & (1u << kShaderChannelTangent)) != 0;
}
}

size_t GetSpriteVertexStride(unsigned channelMask)
{
    return TransformSpriteVerticesOutputStride(SpriteNormals(channelMask), SpriteTangents(channelMask));
}

void TransformSprite(uint8_t*& vertexWrite, uint16_t*& indexWrite, unsigned channelMask, const Matrix4x4f& matrix,
                     const void* vertices, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                     ColorRGBA32 color, uint16_t indexOffset)
{
    const bool normals = SpriteNormals(channelMask);
    const bool tangents = SpriteTangents(channelMask);
    if (vertexCount > 0)
        TransformSpriteVerticesNEON(vertexWrite, matrix, vertexCount * 20, vertices, color.GetPacked(), normals, tangents);
    vertexWrite += vertexCount * TransformSpriteVerticesOutputStride(normals, tangents);
    if (indexOffset == 0)
    {
        if (indexCount > 0)
            std::memcpy(indexWrite, indices, indexCount * sizeof(uint16_t));
    }
    else
    {
        for (size_t i = 0; i < indexCount; ++i)
            indexWrite[i] = (uint16_t)(indices[i] + indexOffset);
    }
    indexWrite += indexCount;
}
