#pragma once
// Stand-in for the lighting code's default mesh vertex format until it
// exists: the layout of channel mask 0x9F (position, normal, colour, texture
// coordinates 0 and 1, tangent; 60 bytes a vertex, one stream), made on first
// use; or, for a channel mask, those of its channels packed in that order
// (mask 13: position, colour, texture coordinate 0; 24 bytes), one per mask,
// freed at the runtime's cleanup (a cache kept to the process's exit would be
// freed after the memory manager has stopped, and read as lost).
//
// Threads: the device's thread.

#include <map>
#include <memory>

#include "Runtime/GfxDevice/VertexFormatService.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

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
        std::unique_ptr<LayoutVertexFormat>& format = Formats()[channelMask];
        if (format == nullptr)
            format = std::make_unique<LayoutVertexFormat>(MakeChannels(channelMask), false);
        return *format;
    }

private:
    static std::map<unsigned, std::unique_ptr<LayoutVertexFormat> >& Formats()
    {
        static std::map<unsigned, std::unique_ptr<LayoutVertexFormat> > s_Formats;
        return s_Formats;
    }
    static void ReleaseFormats(void*) { Formats().clear(); }
    static inline RegisterRuntimeInitializeAndCleanup s_Cleanup{ nullptr, &ReleaseFormats };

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
