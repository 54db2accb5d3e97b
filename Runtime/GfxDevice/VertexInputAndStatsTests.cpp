#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"

TEST(VertexInput, ChannelNames_AreMatchedWithoutCase)
{
    const struct { const char* name; int channel; } cases[] = {
        { "texcoord2", kShaderChannelTexCoord2 }, { "TaNgEnT", kShaderChannelTangent }, { "VERTEX", kShaderChannelVertex },
        { "TexCoord", kShaderChannelTexCoord0 }, { "color", kShaderChannelColor }, { "TEXCOORD4", -1 }, { "", -1 }, { "position", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.channel, GetShaderChannelFromName(c.name)) << c.name;
}

TEST(VertexInput, ChannelAssigns_BindSetsTheSourceAlways_AndTheTargetWhenThereIsOne)
{
    ChannelAssigns channels;
    EXPECT_EQ(0u, channels.targetMask);
    EXPECT_EQ(-1, channels.channels[27]);
    channels.Bind(kShaderChannelColor, -1);
    EXPECT_EQ(1u << 2, channels.sourceMask);
    EXPECT_EQ(0u, channels.targetMask);
    channels.Bind(kShaderChannelNormal, 5);
    EXPECT_EQ((1u << 2) | (1u << 1), channels.sourceMask);
    EXPECT_EQ(1u << 5, channels.targetMask);
    EXPECT_EQ(kShaderChannelNormal, channels.GetSourceForTarget(5));
}

namespace
{
    struct CountingDeclarationCache : VertexDeclarationCache
    {
        int created = 0;
        std::vector<VertexDeclaration*> destroyed;
        VertexDeclaration* CreateVertexDeclaration(const VertexChannelsInfo&) override
        {
            return reinterpret_cast<VertexDeclaration*>((uintptr_t)++created);
        }
        void DestroyVertexDeclaration(VertexDeclaration* declaration) override { destroyed.push_back(declaration); }
    };
}

TEST(VertexInput, DeclarationCache_CreatesOncePerLayout_AndClearDestroysEachOnce)
{
    CountingDeclarationCache cache;
    VertexChannelsInfo a, b;
    a.channels[kShaderChannelVertex].dimension = 3;
    b = a;
    b.channels[kShaderChannelNormal].dimension = 3;
    b.channels[kShaderChannelNormal].offset = 12;
    VertexDeclaration* first = cache.GetVertexDecl(a);
    EXPECT_EQ(first, cache.GetVertexDecl(a));
    EXPECT_NE(first, cache.GetVertexDecl(b));
    EXPECT_EQ(2, cache.created);
    cache.Clear();
    EXPECT_EQ(2u, cache.destroyed.size());
    cache.Clear();
    EXPECT_EQ(2u, cache.destroyed.size());
    cache.GetVertexDecl(a);
    EXPECT_EQ(3, cache.created) << "after Clear a layout is created anew";
}

TEST(GfxDeviceStats, ScreenParams_KeepNegativeValues_AndComputeTheMemoryWithoutWrapping)
{
    GfxDeviceStats stats;
    EXPECT_EQ(49152, stats.m_Screen.screenMemory);
    stats.SetScreenParams(1024, 768, 4, 4, 4, 4);
    EXPECT_EQ(28311552, stats.m_Screen.screenMemory);
    stats.SetScreenParams(1024, 768, -1, -1, -1, -1);
    EXPECT_EQ(4, stats.m_Screen.antiAliasing) << "a negative value keeps the stored one";
    EXPECT_EQ(28311552, stats.m_Screen.screenMemory);
    // 8192 x 8192 x (4 + 8 x 8) passes 32 bits: clamped to the field.
    stats.SetScreenParams(8192, 8192, 4, 4, 4, 8);
    EXPECT_EQ(INT32_MAX, stats.m_Screen.screenMemory);
}

TEST(GfxDeviceStats, ResetAndCopies_TouchTheirGroupsOnly)
{
    GfxDeviceStats stats;
    stats.m_Draw.calls = 3;
    stats.m_StateChanges[0] = 2;
    stats.m_Client.shadowCasters = 4;
    stats.m_ClientFrameTime = 1.0F;
    stats.m_Screen.width = 10;
    GfxDeviceStats copy;
    copy.CopyAllDrawStats(stats);
    EXPECT_EQ(3, copy.m_Draw.calls);
    EXPECT_EQ(2, copy.m_StateChanges[0]);
    EXPECT_EQ(0, copy.m_Client.shadowCasters);
    copy.CopyClientStats(stats);
    EXPECT_EQ(4, copy.m_Client.shadowCasters);
    EXPECT_EQ(1.0F, copy.m_ClientFrameTime);
    stats.ResetFrame();
    EXPECT_EQ(0, stats.m_Draw.calls);
    EXPECT_EQ(0, stats.m_StateChanges[0]);
    EXPECT_EQ(0, stats.m_Client.shadowCasters);
    EXPECT_EQ(1.0F, stats.m_ClientFrameTime) << "the frame times survive a frame reset";
    EXPECT_EQ(10, stats.m_Screen.width);
}

TEST(TextureIdMap, Registering_OverwritesAndUnregisteringAMissingIDChangesNothing)
{
    RecordingGfxDevice device;
    TextureIdMap::Initialize();
    device.RegisterNativeTexture(500, 0x1234, kTexDim2D);
    device.RegisterNativeTexture(500, 0x5678, kTexDim2D);
    EXPECT_EQ(0x5678, TextureIdMap::QueryNativeTexture(500));
    device.UnregisterNativeTexture(501);
    EXPECT_EQ(0x5678, TextureIdMap::QueryNativeTexture(500));
    device.UnregisterNativeTexture(500);
    EXPECT_EQ(0, TextureIdMap::QueryNativeTexture(500));
    device.RegisterNativeTexture(-1, 1, kTexDim2D);
    EXPECT_EQ(0, TextureIdMap::QueryNativeTexture(-1)) << "the reserved keys name no texture";
    EXPECT_EQ(32u, TextureIdMap::s_Textures->bucket_count());
}
