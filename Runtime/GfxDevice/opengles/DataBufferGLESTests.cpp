#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
// Pool bookkeeping: buffers that never received data have no GL object, so
// these run on the manager alone.
TEST(BufferManagerGLES, BufferReleasedInTheFrameItWasDrawn_ComesBackFourFramesLater)
{
    BufferManagerGLES manager;
    for (int i = 0; i < 10; ++i)
        manager.AdvanceFrame();
    DataBufferGLES* buffer = manager.AcquireBuffer(512, DataBufferGLES::kDynamicVertex, false);
    buffer->RecordRender();
    EXPECT_TRUE(BufferUpdateCausesStallGLES(buffer));
    buffer->Release();
    for (int frame = 1; frame < kBufferReuseFrameDistance; ++frame)
    {
        manager.AdvanceFrame();
        DataBufferGLES* other = manager.AcquireBuffer(512, DataBufferGLES::kDynamicVertex, false);
        EXPECT_NE(buffer, other) << "frame " << frame;
        delete other;
    }
    manager.AdvanceFrame();
    EXPECT_FALSE(BufferUpdateCausesStallGLES(buffer));
    EXPECT_EQ(buffer, manager.AcquireBuffer(512, DataBufferGLES::kDynamicVertex, false));
    delete buffer;
}

TEST(BufferManagerGLES, ReuseTakesPooledBuffersBelowTwiceTheRequest)
{
    struct Case { int pooled; int requested; int usage; bool reused; };
    const Case cases[] = {
        { 1999, 1000, DataBufferGLES::kStaticIndex, true },
        { 2000, 1000, DataBufferGLES::kStaticIndex, false },
        { 999, 1000, DataBufferGLES::kStaticIndex, false },
        { 1000, 1000, DataBufferGLES::kStaticIndex, true },
        { 1500, 1000, DataBufferGLES::kStaticVertex, false },  // another usage's pool
    };
    for (const Case& c : cases)
    {
        BufferManagerGLES manager;
        for (int i = 0; i < kBufferReuseFrameDistance; ++i)
            manager.AdvanceFrame();
        DataBufferGLES* pooled = manager.AcquireBuffer(c.pooled, DataBufferGLES::kStaticIndex, false);
        pooled->Release();
        ASSERT_EQ(1u, manager.GetPooledCount());
        DataBufferGLES* acquired = manager.AcquireBuffer(c.requested, c.usage, false);
        EXPECT_EQ(c.reused, acquired == pooled) << c.pooled << " for " << c.requested;
        if (c.reused)
            EXPECT_EQ(c.pooled, acquired->GetSize());
        delete acquired;
    }
}

TEST(BufferManagerGLES, PruningDeletesIdleBuffersByAgeAndSize)
{
    // Pruning runs every 10th frame: at frame 60 a 6000-byte buffer last drawn
    // at frame 3 (age 57) stays, one drawn at frame 2 (age 58) goes; a
    // 100-byte one needs age 59.
    struct Case { int size; uint32_t lastRender; bool kept; };
    const Case cases[] = { { 6000, 3, true }, { 6000, 2, false }, { 100, 2, true }, { 100, 1, false }, { 300000, 51, false } };
    for (const Case& c : cases)
    {
        BufferManagerGLES manager;
        DataBufferGLES* buffer = nullptr;
        while (manager.GetFrame() < 60)
        {
            if (manager.GetFrame() == c.lastRender)
            {
                buffer = manager.AcquireBuffer(c.size, DataBufferGLES::kDynamicGeneral, false);
                buffer->RecordRender();
                buffer->Release();
            }
            manager.AdvanceFrame();
        }
        EXPECT_EQ(c.kept ? 1u : 0u, manager.GetPooledCount()) << c.size << " bytes drawn at " << c.lastRender;
    }
}

TEST(DataBufferGLES, InvalidUsage_IsReportedAndTakesTheDynamicHint)
{
    LogCapture log;
    BufferManagerGLES manager;
    DataBufferGLES buffer(manager, 64, 11, false);
    EXPECT_EQ((uint32_t)GL_DYNAMIC_DRAW, buffer.GetGLUsage());
    EXPECT_TRUE(log.Contains("ERROR: Invalid DataBufferGLES usage: 11"));
    EXPECT_EQ(0xDEADDEADu, TranslateBufferUsageToTarget(11));
}
}
