#pragma once
// Stand-in for the lighting code's default mesh vertex format until it
// exists: the layout of channel mask 0x9F (position, normal, colour, texture
// coordinates 0 and 1, tangent; 60 bytes a vertex, one stream), made on first
// use.
//
// Threads: the device's thread.

#include "Runtime/GfxDevice/VertexFormatService.h"

class DefaultMeshVertexFormat
{
public:
    static LayoutVertexFormat& GetVertexFormat()
    {
        static LayoutVertexFormat s_Format(MakeChannels(), false);
        return s_Format;
    }

private:
    static VertexChannelsInfo MakeChannels()
    {
        VertexChannelsInfo info;
        const struct { int channel; uint8_t format; uint8_t dimension; } kChannels[] = {
            { kShaderChannelVertex, kChannelFormatFloat, 3 }, { kShaderChannelNormal, kChannelFormatFloat, 3 },
            { kShaderChannelColor, kChannelFormatColor, 1 }, { kShaderChannelTexCoord0, kChannelFormatFloat, 2 },
            { kShaderChannelTexCoord1, kChannelFormatFloat, 2 }, { kShaderChannelTangent, kChannelFormatFloat, 4 },
        };
        uint8_t offset = 0;
        for (const auto& c : kChannels)
        {
            ChannelInfo& channel = info.channels[c.channel];
            channel.offset = offset;
            channel.format = c.format;
            channel.dimension = c.dimension;
            offset = (uint8_t)(offset + channel.GetSize());
        }
        return info;
    }
};
