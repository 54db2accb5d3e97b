#include "Classes/Zuvev/ShellTestFixture.h"

#include <cmath>

#include "Platform/EGL/PlatformEGL.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Camera.h"

namespace
{
    SurfaceBuildCountsGLES BuildsDuring(const std::function<void()>& step)
    {
        const SurfaceBuildCountsGLES before = GetSurfaceBuildCountsGLES();
        step();
        const SurfaceBuildCountsGLES after = GetSurfaceBuildCountsGLES();
        return { after.system - before.system, after.rendering - before.rendering, after.depth - before.depth,
                 after.engineFacing - before.engineFacing };
    }

    display::ScreenDesc External(double width, double height, double scale)
    {
        display::ScreenDesc desc;
        desc.widthPoints = width;
        desc.heightPoints = height;
        desc.scale = scale;
        return desc;
    }
}

TEST_F(ShellTest, RecreateSurface_RebuildsOnlyWhatTheRequestChanged)
{
    struct Case
    {
        const char* what;
        RenderingSurfaceParams request;
        bool msaaSupported;
        SurfaceBuildCountsGLES builds;
    };
    const Case cases[] = {
        { "the same request", Params(0), true, { 0, 0, 0, 0 } },
        { "sRGB alone", { 0, -1, -1, 1, 0, 0 }, true, { 0, 0, 0, 0 } },
        { "an explicit screen size", Params(0, kWidth, kHeight), true, { 0, 0, 0, 0 } },
        { "4 samples", Params(4), true, { 0, 1, 1, 1 } },
        { "4 samples without multisampling", Params(4), false, { 0, 0, 0, 0 } },
        { "the texture cache", { 0, -1, -1, 0, 0, 1 }, true, { 0, 1, 0, 1 } },
        { "depth and stencil off", { 0, -1, -1, 0, 1, 0 }, true, { 0, 0, 1, 1 } },
        { "1.5 x the screen width", Params(0, 192, -1), true, { 0, 1, 1, 1 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        _supportsMSAA = true;
        ShellRecreateMainDisplaySurface(Params(0));
        _supportsMSAA = c.msaaSupported;
        ZuvevRenderSurface* engineColor = Surface().engineColorBuffer;
        ZuvevRenderSurface* engineDepth = Surface().engineDepthBuffer;
        const SurfaceBuildCountsGLES builds = BuildsDuring([&] { Main().recreateSurface(c.request); });
        EXPECT_EQ(c.builds.system, builds.system);
        EXPECT_EQ(c.builds.rendering, builds.rendering);
        EXPECT_EQ(c.builds.depth, builds.depth);
        EXPECT_EQ(c.builds.engineFacing, builds.engineFacing);
        EXPECT_EQ(engineColor, Surface().engineColorBuffer) << "updated in place";
        EXPECT_EQ(engineDepth, Surface().engineDepthBuffer) << "updated in place";
        EXPECT_EQ(c.msaaSupported ? c.request.sampleCount : 0, Surface().sampleCount);
        EXPECT_EQ(c.request.srgb, Surface().srgb);
        EXPECT_EQ(c.request.renderWidth > 0 ? (uint32_t)c.request.renderWidth : (uint32_t)kWidth, Surface().targetWidth);
        EXPECT_EQ((uint32_t)kWidth, Surface().systemWidth);
        // Whatever was rebuilt, the frame still reaches the layer.
        ClearEngineColor(Main(), Bytes(32, 64, 128, 255));
        DisplayManager::Instance().present();
        EXPECT_EQ(0, PixelsNotOf(view->Layer()->ShownImage(), 32, 64, 128, 255));
    }
    _supportsMSAA = true;
}

TEST_F(ShellTest, RecreateSurface_ANewTextureCacheFramebufferKeepsTheDepthBuffer)
{
    ShellRecreateMainDisplaySurface(Params(0, 192, 288));
    Main().recreateSurface({ 0, 192, 288, 0, 0, 1 });
    ApiGLES& api = device->GetApi();
    api.BindFramebuffer(gl::kDrawFramebuffer, Surface().targetFB);
    GLint depth = 0;
    api.glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &depth);
    EXPECT_EQ(Surface().depthRB, (GLuint)depth);
}


TEST_F(ShellTest, RecreateSurface_ScaledAndBack_TheDrawnFramebufferHasADepthBufferOfTheTargetSize)
{
    ShellRecreateMainDisplaySurface(Params(0));
    ApiGLES& api = device->GetApi();
    auto renderbufferParameter = reinterpret_cast<PFNGLGETRENDERBUFFERPARAMETERIVPROC>(egl::GetExtensionProcAddress("glGetRenderbufferParameteriv"));
    ASSERT_NE(nullptr, renderbufferParameter);
    const int sizes[][2] = { { 192, 288 }, { -1, -1 }, { 192, 288 }, { 96, 144 }, { -1, -1 } };
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(size[0]);
        Main().recreateSurface(Params(0, size[0], size[1]));
        ASSERT_NE(0u, Surface().depthRB);
        const GLuint drawn = Surface().targetFB != 0 ? Surface().targetFB : Surface().systemFB;
        EXPECT_EQ(size[0] > 0, Surface().targetFB != 0);
        api.BindFramebuffer(gl::kDrawFramebuffer, drawn);
        EXPECT_EQ((GLenum)GL_FRAMEBUFFER_COMPLETE, api.glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER));
        for (GLenum attachment : { GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT })
        {
            GLint name = 0;
            api.glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
            EXPECT_EQ(Surface().depthRB, (GLuint)name);
        }
        GLint width = 0, height = 0;
        api.glBindRenderbuffer(GL_RENDERBUFFER, Surface().depthRB);
        renderbufferParameter(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
        renderbufferParameter(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
        api.glBindRenderbuffer(GL_RENDERBUFFER, 0);
        EXPECT_EQ(Surface().targetWidth, (uint32_t)width);
        EXPECT_EQ(Surface().targetHeight, (uint32_t)height);
    }
}
TEST_F(ShellTest, RequestRenderingResolution_TakesEffectAfterThePresent_WithTheCurrentSettings)
{
    ShellRecreateMainDisplaySurface({ 4, -1, -1, 1, 0, 1 });
    Main().requestRenderingResolution({ 192, 288 });
    EXPECT_EQ((uint32_t)kWidth, Surface().targetWidth) << "not before the frame's present";
    ClearEngineColor(Main(), Bytes(32, 64, 128, 255));
    DisplayManager::Instance().present();
    EXPECT_EQ(0, PixelsNotOf(view->Layer()->ShownImage(), 32, 64, 128, 255)) << "the frame asked at the old size";
    EXPECT_EQ(192u, Surface().targetWidth);
    EXPECT_EQ(288u, Surface().targetHeight);
    EXPECT_EQ(4, Surface().sampleCount);
    EXPECT_EQ(1, Surface().useTextureCache);
    EXPECT_EQ(1, Surface().srgb);
    EXPECT_EQ(192.0, Main().requestedRenderingSize().width);
    const SurfaceBuildCountsGLES builds = BuildsDuring([&] { DisplayManager::Instance().present(); });
    EXPECT_EQ(0, builds.rendering) << "once";
}

TEST_F(ShellTest, SecondScreen_ConnectsIntoTheList_GetsItsViewAndSurfacesWhenTheEngineAsks_DisconnectDropsIt)
{
    DisplayManager& manager = DisplayManager::Instance();
    const int updates = manager.displayListUpdates();
    display::Screen* second = display::ConnectScreen(External(160, 120, 1));
    EXPECT_EQ(updates + 1, manager.displayListUpdates());
    EXPECT_EQ(2, ZuvevDisplayManager_DisplayCount());
    EXPECT_TRUE(ZuvevDisplayManager_DisplayAvailable(1));
    DisplayConnection* connection = manager.display(second);
    ASSERT_NE(nullptr, connection);
    EXPECT_EQ(nullptr, connection->window());
    EXPECT_EQ(nullptr, connection->view());
    EXPECT_EQ(nullptr, connection->surface());

    ShellMakeCurrentContextEAGL(Surface().context);
    int width = 0, height = 0;
    ZuvevDisplayManager_DisplayRenderingResolution(1, &width, &height);
    EXPECT_EQ(160, width);
    EXPECT_EQ(120, height);
    ASSERT_NE(nullptr, connection->view());
    EXPECT_TRUE(connection->window()->IsVisible());
    EXPECT_EQ(connection->view(), connection->window()->RootView());
    ASSERT_NE(nullptr, connection->surface());
    EXPECT_NE(0u, connection->surfaceGLES()->systemFB);
    EXPECT_EQ(0, connection->surface()->screenshotAllowed);
    EXPECT_EQ(Surface().context, ShellGetCurrentContextEAGL()) << "the main display's context stays current";

    manager.present();
    EXPECT_EQ(1u, connection->view()->Layer()->ShownImage().presentCount);

    // A camera rendering into the display loses its target before the display goes.
    // The manager holds references, which resolve through the class registry.
    EnsureAllClassesRegistered();
    RenderManager::InitializeClass();
    Camera* camera = CreateObjectFromCode<Camera>();
    camera->SetCurrentTargetSurfaces(reinterpret_cast<RenderSurfaceBase*>(connection->surface()->engineColorBuffer),
                                     reinterpret_cast<RenderSurfaceBase*>(connection->surface()->engineDepthBuffer));
    GetRenderManager().AddCamera(camera);
    EXPECT_TRUE(display::DisconnectScreen(second));
    EXPECT_EQ(nullptr, camera->GetCurrentTargetColorSurface());
    GetRenderManager().RemoveCamera(camera);
    DestroySingleObject(camera);
    RenderManager::CleanupClass();
    EXPECT_EQ(updates + 2, manager.displayListUpdates());
    EXPECT_EQ(1, ZuvevDisplayManager_DisplayCount());
    EXPECT_EQ(nullptr, manager.display(second));
    ZuvevDisplayManager_DisplayRenderingResolution(1, &width, &height);
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, height);
}

TEST_F(ShellTest, ScreenScaleFactor_NativeScaleWhenANumber_CreateWithWindowRoundsPointsHalfAwayFromZero)
{
    struct Case
    {
        bool hasNative;
        double native;
        float expected;
    };
    const Case cases[] = { { true, 3.0, 3.0F }, { true, std::nan(""), 1.0F }, { false, 0.0, 2.0F } };
    for (const Case& c : cases)
    {
        display::ScreenDesc desc = External(10, 10, 2);
        desc.hasNativeScale = c.hasNative;
        desc.nativeScale = c.native;
        display::Screen screenOf(desc);
        EXPECT_EQ(c.expected, ZuvevScreenScaleFactor(&screenOf)) << c.native;
    }

    display::Window other(display::Rect{ 0, 0, 64.5, 96.4 });
    display::View halves(display::Rect{ 0, 0, 64.5, 96.4 }, display::View::kRendering);
    halves.SetContentScaleFactor(2);
    DisplayConnection connection(screen);
    connection.createWithWindow(&other, &halves);
    EXPECT_EQ(130.0, connection.screenSize().width);
    EXPECT_EQ(192.0, connection.screenSize().height);
}

TEST_F(ShellTest, ProgrammingErrors_GoToTheAssertionHandler_AndChangeNothing)
{
    DisplayManager::Initialize();
    int notAScreen = 0;
    EXPECT_EQ(nullptr, DisplayManager::Instance()[&notAScreen]);
    EXPECT_EQ(&Main(), DisplayManager::Instance()[screen]);
    Main().createView(true);
    EXPECT_EQ(view, Main().view());
    const std::vector<std::string> expected = {
        "[DisplayManager Initialize] called after creating handler",
        "DisplayManager allows only UIScreen as subscript",
        "DisplayConnection for mainScreen should be created with createWithWindow:andView:",
    };
    EXPECT_EQ(expected, assertions);
}

using ShellDeathTest = ShellTest;

TEST_F(ShellDeathTest, ImpossibleStates_StopTheProcessWithTheConditionsText)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    app::SetAssertionHandler(nullptr);
    EXPECT_DEATH(Main().surfaceMTL(), "_surface->api == apiMetal");
    EXPECT_DEATH(
        {
            ShellSetSelectedRenderingAPI(apiMetal);
            InitRenderingGLES();
        },
        "api == apiOpenGLES2 \\|\\| api == apiOpenGLES3");
    EXPECT_DEATH(
        {
            ShellSetSelectedRenderingAPI(apiMetal);
            display::Screen* other = display::ConnectScreen(External(32, 32, 1));
            DisplayConnection* connection = DisplayManager::Instance().display(other);
            connection->createView(true);
            connection->initRendering();
            connection->surfaceGLES();
        },
        "_surface->api != apiMetal");
    EXPECT_DEATH(
        {
            ShellRecreateMainDisplaySurface(Params(0, 192, 288));
            Surface().systemColorBuffer = nullptr;
            PreparePresentGLES(&Surface());
        },
        "surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
}
