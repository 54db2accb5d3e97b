#include <gtest/gtest.h>

#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"
#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"

namespace
{
    RenderingCommandBuffer* MakeBuffer(const char* name) { return ZUVEV_NEW(RenderingCommandBuffer, kMemRenderer)(name); }
}

TEST(RenderEventsContext, EventNumbersAndSlotCountsOfCamerasAndLights)
{
    EXPECT_EQ(23, RenderEventsContext(kCameraEventCount).GetEventCount());
    EXPECT_EQ(4, RenderEventsContext(kLightEventCount).GetEventCount());
    // The numbers are what attached buffers are stored under.
    const int cameraEvents[][2] = {
        { kCameraEventBeforeDepthTexture, 0 },       { kCameraEventAfterDepthNormalsTexture, 3 },
        { kCameraEventBeforeGBuffer, 4 },            { kCameraEventAfterFinalPass, 9 },
        { kCameraEventBeforeForwardOpaque, 10 },     { kCameraEventAfterImageEffectsOpaque, 13 },
        { kCameraEventBeforeSkybox, 14 },            { kCameraEventAfterSkybox, 15 },
        { kCameraEventBeforeForwardAlpha, 16 },      { kCameraEventAfterImageEffects, 19 },
        { kCameraEventAfterEverything, 20 },         { kCameraEventBeforeReflections, 21 },
        { kCameraEventAfterReflections, 22 },
    };
    for (const auto& entry : cameraEvents)
        EXPECT_EQ(entry[1], entry[0]);
    EXPECT_EQ(3, kLightEventAfterScreenspaceMask);
}

TEST(RenderEventsContext, HoldsOneReferencePerAttachmentAndCopiesBuffersOnCopy)
{
    RenderingCommandBuffer* a = MakeBuffer("a");
    RenderingCommandBuffer* b = MakeBuffer("b");
    {
        RenderEventsContext context(kCameraEventCount);
        context.AddCommandBuffer(kCameraEventAfterEverything, a);
        context.AddCommandBuffer(kCameraEventAfterEverything, b);
        context.AddCommandBuffer(kCameraEventBeforeSkybox, a);
        context.AddCommandBuffer(kCameraEventCount, a);  // outside: ignored
        context.AddCommandBuffer(-1, a);
        EXPECT_EQ(3, a->GetRefCount());
        ASSERT_EQ(2u, context.GetCommandBuffers(kCameraEventAfterEverything).size());
        EXPECT_EQ(b, context.GetCommandBuffers(kCameraEventAfterEverything)[1]) << "attachment order";

        {
            const RenderEventsContext copy(context);
            const auto& copied = copy.GetCommandBuffers(kCameraEventAfterEverything);
            ASSERT_EQ(2u, copied.size());
            EXPECT_NE(a, copied[0]) << "the copy owns new buffers";
            EXPECT_EQ("b", copied[1]->GetName());
            EXPECT_EQ(3, a->GetRefCount());
        }

        ShaderPassContext passContext;
        context.ExecuteCommandBuffers(kCameraEventAfterEverything, passContext, "Camera", 0);
        context.ExecuteCommandBuffers(kCameraEventCount, passContext, "Camera", 0);
        context.ReleaseTempRTs();

        context.RemoveCommandBuffers(kCameraEventAfterEverything);
        EXPECT_TRUE(context.GetCommandBuffers(kCameraEventAfterEverything).empty());
        EXPECT_EQ(2, a->GetRefCount());
        EXPECT_EQ(1, b->GetRefCount());
    }
    EXPECT_EQ(1, a->GetRefCount()) << "the context releases what is still attached when it goes";
    a->Release(kMemRenderer);
    b->Release(kMemRenderer);
}
