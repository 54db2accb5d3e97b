#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"

#include <cstddef>

#include <gtest/gtest.h>

#include "Platform/Device/PlatformDevice.h"
#include "Platform/Device/ShellView.h"
#include "PlatformDependent/iPhonePlayer/ContextGLES.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/PlatformUtilities.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
class ScreenManagerIPhoneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_ViewInfo = ViewInfo();
        InitScreenManager();
        RenderManager::InitializeClass();
    }
    void TearDown() override
    {
        if (m_Camera != nullptr)
            DestroySingleObject(m_Camera);
        RenderManager::CleanupClass();
        ReleaseScreenManager();
        SetIdleTimerEnabled(true);
        ResetShellContexts();
    }
    ScreenManager& screen() { return GetScreenManager(); }
    // An on-screen camera with an implicit aspect: told of window size
    // changes, it takes the screen's shape.
    Camera& ListeningCamera()
    {
        EnsureAllClassesRegistered();
        m_Camera = CreateObjectFromCode<Camera>();
        GetRenderManager().AddCamera(m_Camera);
        return *m_Camera;
    }

    Camera* m_Camera = nullptr;
};

TEST_F(ScreenManagerIPhoneTest, ViewResized_AgreesWithTheViewsShape)
{
    EXPECT_EQ(3, ViewInfo_OnViewResized(1136, 640, 1));
    EXPECT_EQ(3, screen().GetScreenOrientation());
    EXPECT_EQ(1136, screen().GetWidth());
    EXPECT_EQ(640, screen().GetHeight());
    EXPECT_EQ(3, ViewInfo_RequestedScreenOrientation());
    EXPECT_EQ(1, ViewInfo_OnViewResized(640, 1136, 4));
    EXPECT_EQ(4, ViewInfo_OnViewResized(1136, 640, 2));

    // Orientation 0 only records the view.
    EXPECT_EQ(0, ViewInfo_OnViewResized(100, 200, 0));
    EXPECT_EQ(100, g_ViewInfo.viewWidth);
    EXPECT_EQ(1136, screen().GetWidth());
    EXPECT_EQ(640, screen().GetHeight());
}

TEST_F(ScreenManagerIPhoneTest, RequestedResolution_TakesTheReportsShape_UntilTheBackBufferReports)
{
    screen().RequestResolution(640, 1136, true, 60);
    EXPECT_TRUE(screen().HasPendingResolution());
    ViewInfo_OnViewResized(1136, 640, 3);
    EXPECT_EQ(1136, g_ViewInfo.requestedWidth);
    EXPECT_EQ(1136, screen().GetWidth());
    EXPECT_EQ(640, screen().GetHeight());
    Camera& camera = ListeningCamera();
    ViewInfo_OnBackbufferResized(800, 450);
    EXPECT_EQ(800, screen().GetWidth());
    EXPECT_EQ(450, screen().GetHeight());
    EXPECT_FLOAT_EQ(800.0F / 450.0F, camera.GetAspect()) << "the cameras heard of the new size";
    EXPECT_EQ(60, screen().GetCurrentResolution().refreshRate);
    EXPECT_TRUE(screen().SetResolutionImmediate(1, 1, false, 30));
    EXPECT_EQ(800, screen().GetCurrentResolution().width) << "the shell owns the size";
}

TEST_F(ScreenManagerIPhoneTest, Orientation_Requests)
{
    ViewInfo_OnViewResized(640, 1136, 1);
    screen().RequestOrientation(kAutoRotation);
    EXPECT_TRUE(ViewInfo_ShouldAutorotate());
    EXPECT_EQ(1, ViewInfo_RequestedScreenOrientation());
    EXPECT_EQ(5, screen().GetRequestedOrientation());
    ViewInfo_OnViewResized(1136, 640, 3);
    EXPECT_EQ(3, ViewInfo_RequestedScreenOrientation()) << "automatic rotation follows the view";
    screen().RequestOrientation(kPortraitUpsideDown);
    EXPECT_FALSE(ViewInfo_ShouldAutorotate());
    EXPECT_EQ(2, ViewInfo_RequestedScreenOrientation());

    LogCapture log(false);
    screen().SetScreenOrientation(kLandscapeRight);
    EXPECT_TRUE(log.Contains("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation"));
    EXPECT_EQ(3, screen().GetScreenOrientation());
}

TEST_F(ScreenManagerIPhoneTest, TimeoutAndDPI)
{
    screen().SetScreenTimeout(-1);
    EXPECT_EQ(-1, screen().GetScreenTimeout());
    screen().SetScreenTimeout(30);
    EXPECT_EQ(15, screen().GetScreenTimeout());
    SetDeviceModel("iPhone7,1");
    EXPECT_EQ(401.0F, screen().GetDPI());
    SetDeviceModel(nullptr);
}

// The cursor and the focus are the base's: a phone has no cursor to lock.
TEST_F(ScreenManagerIPhoneTest, BaseState_CursorLockFocusAndOrientationMask)
{
    screen().SetLockCursor(kCursorLocked);
    EXPECT_EQ(kCursorNone, screen().GetLockCursor());
    screen().SetShowCursor(false);
    EXPECT_TRUE(screen().GetShowCursor());
    screen().SetIsFocused(false);
    EXPECT_TRUE(screen().GetIsFocused());
    screen().SetIsOrientationEnabled(kAutorotateToLandscapeRight, true);
    screen().SetIsOrientationEnabled(kAutorotateToPortraitUpsideDown, true);
    screen().SetIsOrientationEnabled(kAutorotateToLandscapeRight, false);
    EXPECT_EQ(2, screen().GetEnabledOrientations());
    screen().RequestConcreteOrientationFromPlayerSettings(2);
    EXPECT_EQ(4, screen().GetRequestedOrientation());
    EXPECT_FALSE(screen().IsStereoscopic());
}

// ---------------------------------------------------------------- OpenGL ES context

TEST_F(ScreenManagerIPhoneTest, ContextCreate_FallsBackToTheShellsContext)
{
    ShellContextRecord& shell = GetShellContextRecord();
    shell.withholdMainScreenContext = true;
    ViewInfo_OnViewResized(1136, 640, 3);
    Camera& camera = ListeningCamera();
    EXPECT_TRUE(ContextGLES::Create(3));
    EXPECT_NE(nullptr, ZuvevGetDataContextGLES());
    EXPECT_EQ(ZuvevGetDataContextEAGL(), ZuvevGetDataContextGLES());
    EXPECT_EQ(1, shell.initMainScreenRenderingCalls);
    EXPECT_EQ(1, shell.getContextCalls) << "no main-screen context: the shell's context";
    EXPECT_EQ(ZuvevGetContextEAGL(), gl::GetCurrentContext());
    EXPECT_FLOAT_EQ(1136.0F / 640.0F, camera.GetAspect()) << "the cameras heard of the new context";

    shell.withholdMainScreenContext = false;
    shell.withholdDataContext = true;
    EXPECT_FALSE(ContextGLES::Create(3)) << "no data context";
    ZuvevEAGLContext mainScreen = ZuvevGetMainScreenContextGLES();
    ASSERT_NE(nullptr, mainScreen);
    EXPECT_EQ(mainScreen, gl::GetCurrentContext());

    ContextGLES::Release();
    EXPECT_EQ(nullptr, gl::GetCurrentContext());
    EXPECT_TRUE(ContextGLES::Acquire());
    EXPECT_EQ(mainScreen, gl::GetCurrentContext());

    bool needsReset = true;
    EXPECT_TRUE(ContextGLES::HandleInvalidState(&needsReset));
    EXPECT_FALSE(needsReset);
    EXPECT_TRUE(ContextGLES::IsValid());

    // Without a GL device the blit quad stays empty (the GL tests build it).
    gles::BlitFramebufferDrawQuad& quad = ContextGLES::GetBlitFramebuffer();
    EXPECT_EQ(0u, quad.program);
    ContextGLES::Destroy();
    EXPECT_EQ(0u, quad.vertexBuffer);
    ContextGLES::Release();
}

TEST_F(ScreenManagerIPhoneTest, ContextPresent_HandsTheFrameStatisticsToTheShell)
{
    FrameStats& frame = GetFrameStats();
    frame = FrameStats();
    frame.fixedBehaviourManagerTime = 1;
    frame.renderTime = 7;
    frame.fixedUpdateCount = 3;
    ContextGLES::Present();
    const ShellContextRecord& shell = GetShellContextRecord();
    EXPECT_EQ(1, shell.presentCalls);
    EXPECT_EQ(1u, shell.lastPresented.fixedBehaviourManagerTime);
    EXPECT_EQ(7u, shell.lastPresented.renderTime);
    EXPECT_EQ(3, shell.lastPresented.fixedUpdateCount);
    EXPECT_EQ(0, shell.lastPresented.drawCalls);
    frame = FrameStats();
}

TEST(ZuvevFrameStatsTest, Layout_NineWideThenTwoNarrowOneWideThreeNarrowOneWideEightNarrow)
{
    const struct { size_t offset, size; } fields[] = {
        { offsetof(ZuvevFrameStats, fixedBehaviourManagerTime), 8 }, { offsetof(ZuvevFrameStats, fixedPhysicsTime), 8 },
        { offsetof(ZuvevFrameStats, dynamicBehaviourManagerTime), 8 }, { offsetof(ZuvevFrameStats, coroutineTime), 8 },
        { offsetof(ZuvevFrameStats, skinMeshUpdateTime), 8 }, { offsetof(ZuvevFrameStats, animationUpdateTime), 8 },
        { offsetof(ZuvevFrameStats, renderTime), 8 }, { offsetof(ZuvevFrameStats, cpuPresentTime), 8 },
        { offsetof(ZuvevFrameStats, cpuFrameTime), 8 }, { offsetof(ZuvevFrameStats, fixedUpdateCount), 4 },
        { offsetof(ZuvevFrameStats, drawCalls), 4 }, { offsetof(ZuvevFrameStats, drawCallTime), 8 },
        { offsetof(ZuvevFrameStats, batches), 4 }, { offsetof(ZuvevFrameStats, batchedDrawCalls), 4 },
        { offsetof(ZuvevFrameStats, triangles), 4 }, { offsetof(ZuvevFrameStats, vertices), 8 },
        { offsetof(ZuvevFrameStats, dynamicBatches), 4 }, { offsetof(ZuvevFrameStats, dynamicBatchedDrawCalls), 4 },
        { offsetof(ZuvevFrameStats, dynamicBatchedTriangles), 4 }, { offsetof(ZuvevFrameStats, dynamicBatchedVertices), 4 },
        { offsetof(ZuvevFrameStats, staticBatches), 4 }, { offsetof(ZuvevFrameStats, staticBatchedDrawCalls), 4 },
        { offsetof(ZuvevFrameStats, staticBatchedTriangles), 4 }, { offsetof(ZuvevFrameStats, staticBatchedVertices), 4 },
    };
    // Natural alignment: each field follows the previous one, a wide field on an 8-byte boundary.
    size_t expected = 0;
    for (const auto& field : fields)
    {
        expected = (expected + field.size - 1) / field.size * field.size;
        EXPECT_EQ(expected, field.offset);
        expected += field.size;
    }
    EXPECT_EQ(144u, sizeof(ZuvevFrameStats));
}
} // namespace
