#pragma once
// Stand-in for the lighting code's default mesh vertex format until it
// exists: the layout of channel mask 0x9F (position, normal, colour, texture
// coordinates 0 and 1, tangent; 60 bytes a vertex, one stream), made on first
// use; or, for a channel mask, those of its channels packed in that order
// (mask 13: position, colour, texture coordinate 0; 24 bytes), one per mask.
//
// Threads: the device's thread.

#include <map>
#include <memory>

#include "Runtime/GfxDevice/VertexFormatService.h"

class DefaultMeshVertexFormat
{
public:
    static LayoutVertexFormat& GetVertexFormat()
    {
        static LayoutVertexFormat s_Format(MakeChannels(), false);
        return s_Format;
    }

    static LayoutVertexFormat& GetVertexFormat(unsigned channelMask)
    {
        static std::map<unsigned, std::unique_ptr<LayoutVertexFormat> > s_Formats;
        std::unique_ptr<LayoutVertexFormat>& format = s_Formats[channelMask];
        if (format == nullptr)
            format = std::make_unique<LayoutVertexFormat>(MakeChannels(channelMask), false);
        return *format;
    }

private:
    static VertexChannelsInfo MakeChannels(unsigned channelMask = 0x9F)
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
            if ((channelMask & (1u << c.channel)) == 0)
                continue;
            ChannelInfo& channel = info.channels[c.channel];
            channel.offset = offset;
            channel.format = c.format;
            channel.dimension = c.dimension;
            offset = (uint8_t)(offset + channel.GetSize());
        }
        return info;
    }
};
