#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/DrawImmediate.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    typedef RecordingGfxDevice Rec;

    // The x of vertex i of a draw.
    float DrawnX(const Rec::Draw& draw, int i)
    {
        float x;
        std::memcpy(&x, draw.vertexBytes.data() + DrawImmediate::kVertexSize * i, sizeof(x));
        return x;
    }

    void Emit(GfxDevice& device, GfxPrimitiveType topology, int count)
    {
        device.ImmediateBegin(topology, nullptr);
        for (int i = 0; i < count; ++i)
            device.ImmediateVertex((float)(i + 1), 0.0F, 0.0F);  // x = the vertex's number from 1
        device.ImmediateEnd();
    }

    struct CapsFlags
    {
        bool dynamicVBO, highNumbering;
        CapsFlags(bool useDynamicVBO, bool high) : dynamicVBO(GetGraphicsCaps().immediateUsesDynamicVBO), highNumbering(GetGraphicsCaps().immediateUsesGenericComponents)
        {
            GetGraphicsCaps().immediateUsesDynamicVBO = useDynamicVBO;
            GetGraphicsCaps().immediateUsesGenericComponents = high;
        }
        ~CapsFlags()
        {
            GetGraphicsCaps().immediateUsesDynamicVBO = dynamicVBO;
            GetGraphicsCaps().immediateUsesGenericComponents = highNumbering;
        }
    };
}

TEST(DrawImmediate, Strips_ContinueAcrossTheBufferSplit)
{
    CapsFlags flags(false, false);
    Rec device;
    Emit(device, kPrimitiveTriangleStrip, 800);
    ASSERT_EQ(2u, device.GetDraws().size());
    EXPECT_EQ(768u, device.GetDraws()[0].range.vertexCount);
    const Rec::Draw& rest = device.GetDraws()[1];
    EXPECT_EQ(34u, rest.range.vertexCount);
    EXPECT_EQ(767.0F, DrawnX(rest, 0));
    EXPECT_EQ(768.0F, DrawnX(rest, 1));
    EXPECT_EQ(769.0F, DrawnX(rest, 2));

    device.ClearRecord();
    Emit(device, kPrimitiveLineStrip, 800);
    ASSERT_EQ(2u, device.GetDraws().size());
    EXPECT_EQ(768u, device.GetDraws()[0].range.vertexCount);
    EXPECT_EQ(33u, device.GetDraws()[1].range.vertexCount) << "the joining segment is kept";
    EXPECT_EQ(768.0F, DrawnX(device.GetDraws()[1], 0));
}

TEST(DrawImmediate, Lists_SplitOnWholePrimitives_AndALoneVertexDrawsNothing)
{
    CapsFlags flags(true, false);
    Rec device;
    Emit(device, kPrimitiveTriangles, 769);
    ASSERT_EQ(1u, device.GetDraws().size()) << "the second buffer holds one vertex";
    EXPECT_EQ(768u, device.GetDraws()[0].range.vertexCount);
    EXPECT_EQ(2, device.GetCallCount(Rec::kEndBufferWrite)) << "both chunks are released";
    EXPECT_EQ(768.0F, DrawnX(device.GetDraws()[0], 767));
}

TEST(DrawImmediate, Attributes_OutsideAPrimitive_AndUnknownUnits)
{
    CapsFlags flags(false, false);
    Rec device;
    device.ImmediateVertex(1.0F, 2.0F, 3.0F);
    device.ImmediateEnd();
    EXPECT_TRUE(device.GetDraws().empty()) << "a vertex before Begin is ignored";

    device.ImmediateColor(0.5F, 0.5F, 0.5F, 0.5F);
    device.ImmediateBegin(kPrimitiveTriangles, nullptr);
    device.ImmediateTexCoordAll(0.25F, 0.5F, 0.75F);
    device.ImmediateTexCoord(5, 9.0F, 9.0F, 9.0F);
    device.ImmediateTexCoord(2, 1.0F, 2.0F, 3.0F);
    for (int i = 0; i < 3; ++i)
        device.ImmediateVertex(0.0F, 0.0F, 0.0F);
    device.ImmediateEnd();
    ASSERT_EQ(1u, device.GetDraws().size());
    DrawImmediate::Vertex88 vertex;
    std::memcpy(&vertex, device.GetDraws()[0].vertexBytes.data(), sizeof(vertex));
    EXPECT_EQ(1.0F, vertex.color[0]) << "Begin resets the colour";
    EXPECT_EQ(0.25F, vertex.texCoords[0][0]);
    EXPECT_EQ(0.75F, vertex.texCoords[3][2]);
    EXPECT_EQ(1.0F, vertex.texCoords[2][0]);
    EXPECT_EQ(0.5F, vertex.texCoords[1][1]) << "unit 5 changed nothing";
}

TEST(DrawImmediate, QuadsWithoutTheDynamicVBO_DrawAsIndexedTriangles)
{
    CapsFlags flags(false, false);
    Rec device;
    Emit(device, kPrimitiveQuads, 8);
    ASSERT_EQ(1u, device.GetDraws().size());
    const Rec::Draw& draw = device.GetDraws()[0];
    EXPECT_EQ(kPrimitiveTriangles, draw.range.topology);
    EXPECT_EQ(12u, draw.range.indexCount);
    EXPECT_EQ((std::vector<uint16_t>{ 1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4 }), draw.indices);
}

TEST(DrawImmediate, DefaultChannels_FollowTheInputNumbering)
{
    const struct { bool high; int position, normal, color, texCoord0; } numberings[] = { { false, 0, 2, 1, 4 }, { true, 12, 13, 14, 15 } };
    for (const auto& n : numberings)
    {
        CapsFlags flags(false, n.high);
        Rec device;
        DrawImmediate immediate(device);
        const ChannelAssigns& channels = immediate.GetDefaultChannels();
        EXPECT_EQ(kShaderChannelVertex, channels.GetSourceForTarget(n.position));
        EXPECT_EQ(kShaderChannelNormal, channels.GetSourceForTarget(n.normal));
        EXPECT_EQ(kShaderChannelColor, channels.GetSourceForTarget(n.color));
        for (int unit = 0; unit < 4; ++unit)
            EXPECT_EQ(kShaderChannelTexCoord0 + unit, channels.GetSourceForTarget(n.texCoord0 + unit));
        EXPECT_EQ(0x7Fu, channels.sourceMask);
    }
}
