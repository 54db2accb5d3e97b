#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    int s_PhysicalMemoryMB = 0;
    int QueryPhysicalMemory() { return s_PhysicalMemoryMB; }

    // Poses as the current device of a renderer for the support check.
    class CurrentRenderer
    {
    public:
        explicit CurrentRenderer(int renderer) : m_Renderer(renderer), m_Previous(g_CurrentGfxDeviceParams)
        {
            g_CurrentGfxDeviceParams.renderer = &m_Renderer;
        }
        ~CurrentRenderer() { g_CurrentGfxDeviceParams = m_Previous; }

    private:
        int m_Renderer;
        CurrentGfxDeviceParams m_Previous;
    };
}

TEST(GraphicsCaps, ANewRecord_HoldsTheDefaults)
{
    const GraphicsCaps caps;
    EXPECT_EQ(20, caps.shaderLevel);
    EXPECT_EQ(256, caps.maxTextureSize);
    EXPECT_EQ(64, caps.maxCubeMapSize);
    EXPECT_EQ(128, caps.maxRenderTextureSize);
    EXPECT_EQ(16.0F, caps.videoMemoryMB);
    EXPECT_EQ(4u, caps.defaultStreamChannelMask);
    EXPECT_EQ(8, caps.maxTexUnits);
    EXPECT_FALSE(caps.hasRenderToTexture);
    for (int i = 0; i < kGraphicsCapsTextureFormatCount; ++i)
        EXPECT_EQ(i <= 21, caps.supportsTextureFormat[i]) << i;
    for (int i = 0; i < kGraphicsCapsRenderTextureFormatCount; ++i)
    {
        EXPECT_EQ(i == 7 || i == 9, caps.supportsRenderTextureFormat[i]) << i;
        EXPECT_FALSE(caps.supportsRandomWriteFormat[i]) << i;
        EXPECT_EQ(-1, caps.msaaSampleMask[i]) << i;
        EXPECT_EQ(-1, caps.msaaSampleMaskSRGB[i]) << i;
    }
    for (int mask : caps.msaaSampleMaskDepth)
        EXPECT_EQ(-1, mask);
    EXPECT_TRUE(caps.hasBaselineFeature);
    EXPECT_TRUE(caps.hasNonFullscreenClear);
    EXPECT_TRUE(caps.hasShadows);
    EXPECT_TRUE(caps.usesRGBMLightmaps);
    EXPECT_TRUE(caps.immediateUsesDynamicVBO);
    EXPECT_EQ(0, caps.gles.featureLevel);
}

TEST(GraphicsCaps, CheckGPUSupported_ByRendererLevelAndVersion)
{
    const struct { int renderer; int level; int major; int minor; const char* expected; } cases[] = {
        { 4, 2, 0, 0, "" },
        { 16, 1, 1, 0, "" },
        { 11, 3, 3, 2, "" },
        { 11, 4, 3, 0, "OpenGL ES 3.1 is required. Your GPU (X) or OpenGL ES drivers only supports OpenGL 3.0" },
        { 11, 2, 0, 0, "Your GPU (X) or driver doesn't support OpenGL ES 3" },
        { 11, 2, 2, 9, "OpenGL ES 3.0 is required. Your GPU (X) or OpenGL ES drivers only supports OpenGL 2.9" },
        { 11, 2, 3, 0, "" },
        { 8, 1, 1, 1, "OpenGL ES 2.0 is required. Your GPU (X) or OpenGL ES drivers only supports OpenGL 1.1" },
        { 8, 1, 2, 0, "" },
        { 8, 5, 0, 0, "" },  // no named level
        { 17, 7, 3, 1, "OpenGL 3.2 is required. Your GPU (X) or OpenGL drivers only supports OpenGL 3.1" },
        { 17, 7, 3, 2, "" },
    };
    for (const auto& c : cases)
    {
        const CurrentRenderer renderer(c.renderer);
        GraphicsCaps caps;
        caps.deviceName = "X";
        caps.gles.featureLevel = c.level;
        caps.gles.majorVersion = c.major;
        caps.gles.minorVersion = c.minor;
        EXPECT_EQ(c.expected, caps.CheckGPUSupported()) << c.renderer << " " << c.level << " " << c.major << "." << c.minor;
    }
}

TEST(GraphicsCaps, SharedCapsPostInitialize_OffersThePrePassLoopOnlyWithEverythingItNeeds)
{
    SetGraphicsCapsPhysicalMemoryQuery(&QueryPhysicalMemory);
    const struct { int memoryMB; int shaderLevel; bool depthFormat; bool expected; } cases[] = {
        { 449, 30, true, false }, { 450, 30, true, true }, { 0, 30, true, true }, { 2048, 20, true, false }, { 2048, 30, false, false },
    };
    for (const auto& c : cases)
    {
        s_PhysicalMemoryMB = c.memoryMB;
        GraphicsCaps caps;
        caps.shaderLevel = c.shaderLevel;
        caps.hasRenderToTexture = true;
        caps.supportsRenderTextureFormat[1] = c.depthFormat;
        caps.canAttachDepthTextureAsStencil = true;
        caps.hasRenderTargetStencil = true;
        caps.hasDeferredRenderLoop = true;
        caps.SharedCapsPostInitialize();
        EXPECT_EQ(c.expected, caps.hasPrePassRenderLoop) << c.memoryMB << " MB, level " << c.shaderLevel;
        EXPECT_FALSE(caps.hasDeferredRenderLoop);
    }
    SetGraphicsCapsPhysicalMemoryQuery(nullptr);
    GraphicsCaps unreported;
    unreported.shaderLevel = 30;
    unreported.hasRenderToTexture = unreported.canAttachDepthTextureAsStencil = unreported.hasRenderTargetStencil = true;
    unreported.supportsRenderTextureFormat[1] = true;
    unreported.SharedCapsPostInitialize();
    EXPECT_TRUE(unreported.hasPrePassRenderLoop) << "without a query the memory is unreported";
}

TEST(GraphicsCapsTest, VideoMemoryEstimate_AQuarterOfTheNextPowerOfTwo)
{
    const struct { int physicalMB; float expected; } cases[] = {
        { 0, 0.0F }, { -5, 0.0F }, { 2, 0.0F }, { 3, 1.0F }, { 4, 1.0F }, { 1000, 256.0F }, { 1024, 256.0F }, { 1025, 512.0F },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, EstimateVideoMemoryMB(c.physicalMB)) << c.physicalMB;
    s_PhysicalMemoryMB = 3000;
    SetGraphicsCapsPhysicalMemoryQuery(&QueryPhysicalMemory);
    EXPECT_EQ(3000, GetGraphicsCapsPhysicalMemoryMB());
    SetGraphicsCapsPhysicalMemoryQuery(nullptr);
    EXPECT_EQ(0, GetGraphicsCapsPhysicalMemoryMB());
}
