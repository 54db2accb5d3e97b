#include "Runtime/GfxDevice/TransformVerticesStandIn.h"

#include <cstring>

#include "Runtime/Math/Vector3.h"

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

size_t TransformVertices(uint8_t* dst, const Matrix4x4f& matrix, const VertexBufferData& data, size_t firstVertex, size_t count,
                         unsigned channelMask, GfxTransformVerticesFlags flags)
{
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
