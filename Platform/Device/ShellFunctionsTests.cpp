#include "Platform/Device/Testing/TestShell.h"

#include <gtest/gtest.h>

#include "Platform/Device/ShellMetal.h"
#include "Platform/Device/ShellPlayer.h"

namespace
{
class ShellFunctionsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        InstallTestShell();
        ResetShellPlayerState();
        ResetShellContexts();
    }
};

TEST_F(ShellFunctionsTest, WithoutAShell_ZeroNullOrNothing)
{
    ZuvevShellSetFunctions(nullptr);
    int width = 7, height = 7;
    EXPECT_EQ(0, ZuvevDisplayManager_DisplayCount());
    EXPECT_FALSE(ZuvevDisplayManager_DisplayAvailable(0));
    ZuvevDisplayManager_DisplayRenderingResolution(0, &width, &height);
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, height);
    ZuvevDisplayManager_DisplayRenderingResolution(0, nullptr, nullptr);
    EXPECT_EQ(nullptr, ZuvevGetContextEAGL());
    EXPECT_EQ(nullptr, ZuvevGetMainScreenContextGLES());
    EXPECT_EQ(nullptr, ZuvevGetCurrentContextEAGL());
    ZuvevMakeCurrentContextEAGL(ZuvevGetDataContextEAGL());
    EXPECT_EQ(nullptr, ZuvevGetCurrentContextEAGL());
    ZuvevStartFrameRendering();
    ZuvevInitMainScreenRenderingCallback();
    ZuvevPresentContextCallback(nullptr);
    EXPECT_EQ(0, GetShellPlayerState().frameRenderingStarts);
    EXPECT_EQ(0, GetShellContextRecord().presentCalls);
    EXPECT_EQ(nullptr, ZuvevGetMetalDevice());
    EXPECT_EQ(nullptr, ZuvevGetMetalBundle());
    EXPECT_EQ(nullptr, ZuvevGetMetalCommandQueue());
    EXPECT_EQ(nullptr, ZuvevBackbufferColor());
    EXPECT_EQ(nullptr, ZuvevBackbufferDepth());
    EXPECT_TRUE(ZuvevIOS81OrNewer());
}

TEST_F(ShellFunctionsTest, RecordingShell_AnswersTheMetalObjectsATestSet)
{
    int device = 0, queue = 0;
    RenderSurfaceBase* color = reinterpret_cast<RenderSurfaceBase*>(&device);
    TestShellMetal metal;
    metal.device = reinterpret_cast<mtl::Device*>(&device);
    metal.queue = reinterpret_cast<mtl::CommandQueue*>(&queue);
    metal.color = color;
    metal.ios81OrNewer = false;
    SetTestShellMetal(metal);
    EXPECT_EQ(metal.device, ZuvevGetMetalDevice());
    EXPECT_EQ(metal.queue, ZuvevGetMetalCommandQueue());
    EXPECT_EQ(color, ZuvevBackbufferColor());
    EXPECT_EQ(nullptr, ZuvevBackbufferDepth());
    EXPECT_FALSE(ZuvevIOS81OrNewer());
    SetTestShellMetal(TestShellMetal());
}

// A shell of its own: every function reaches it, the resolution with the caller's pointers or none.
TEST_F(ShellFunctionsTest, InstalledShell_ReceivesEveryCall)
{
    static int calls = 0;
    static ZuvevEAGLContext madeCurrent = nullptr;
    static int token = 0;
    calls = 0;
    ZuvevShellFunctions functions;
    functions.displayCount = [] { ++calls; return 2; };
    functions.displayAvailable = [](int display) { ++calls; return display == 1; };
    functions.displayRenderingResolution = [](int display, int* width, int* height) { ++calls; *width = 10 * display; *height = 20 * display; };
    functions.startFrameRendering = [] { ++calls; };
    functions.getMainScreenContextGLES = [] { ++calls; return static_cast<ZuvevEAGLContext>(&token); };
    functions.getContextEAGL = [] { ++calls; return static_cast<ZuvevEAGLContext>(&token); };
    functions.makeCurrentContextEAGL = [](ZuvevEAGLContext context) { ++calls; madeCurrent = context; };
    functions.getCurrentContextEAGL = [] { ++calls; return madeCurrent; };
    functions.initMainScreenRendering = [] { ++calls; };
    functions.presentContext = [](ZuvevFrameStats* stats) { ++calls; stats->drawCalls = 5; };
    ZuvevShellSetFunctions(&functions);
    functions = ZuvevShellFunctions();  // copied at install

    EXPECT_EQ(2, ZuvevDisplayManager_DisplayCount());
    EXPECT_TRUE(ZuvevDisplayManager_DisplayAvailable(1));
    int width = 0, height = 0;
    ZuvevDisplayManager_DisplayRenderingResolution(3, &width, &height);
    EXPECT_EQ(30, width);
    EXPECT_EQ(60, height);
    ZuvevDisplayManager_DisplayRenderingResolution(3, nullptr, &height);
    ZuvevStartFrameRendering();
    EXPECT_EQ(&token, ZuvevGetMainScreenContextGLES());
    EXPECT_EQ(&token, ZuvevGetContextEAGL());
    ZuvevMakeCurrentContextEAGL(&token);
    EXPECT_EQ(&token, ZuvevGetCurrentContextEAGL());
    ZuvevInitMainScreenRenderingCallback();
    ZuvevFrameStats stats = {};
    ZuvevPresentContextCallback(&stats);
    EXPECT_EQ(5, stats.drawCalls);
    EXPECT_EQ(11, calls);
}

TEST_F(ShellFunctionsTest, RecordingShell_DisplayZeroAtTheScreenSize_CountsFrameStarts)
{
    SetShellScreenSize(128, 192);
    int width = 0, height = 0;
    EXPECT_EQ(1, ZuvevDisplayManager_DisplayCount());
    EXPECT_FALSE(ZuvevDisplayManager_DisplayAvailable(1));
    ZuvevDisplayManager_DisplayRenderingResolution(0, &width, &height);
    EXPECT_EQ(128, width);
    EXPECT_EQ(192, height);
    ZuvevDisplayManager_DisplayRenderingResolution(1, &width, &height);
    EXPECT_EQ(0, width);
    ZuvevStartFrameRendering();
    EXPECT_EQ(1, GetShellPlayerState().frameRenderingStarts);
}
}
