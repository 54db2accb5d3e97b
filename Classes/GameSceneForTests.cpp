#include "Classes/GameSceneForTests.h"

#include <filesystem>

#include "Classes/HeadlessScriptClock.h"
#include "Classes/HeadlessTouches.h"
#include "Classes/ShellGlobals.h"
#include "Classes/UI/ZuvevView.h"
#include "Classes/ZuvevAppController.h"
#include "Classes/Zuvev/ContextEAGL.h"
#include "Classes/Zuvev/DisplayManager.h"
#include "Classes/Zuvev/DisplaySurfaceGLES.h"
#include "Platform/Application/Application.h"
#include "Platform/Clock/PlatformClock.h"
#include "Platform/Folders/PlatformFolders.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/SampleData/PlayerScriptImages.h"

struct GameScene::Shell
{
    ManualTimeSource clock;
    app::Application application;
    ZuvevAppController controller;
};

GameScene::GameScene(const GameSceneOptions& options) : m_Shell(std::make_unique<Shell>())
{
    std::error_code failed;
    std::filesystem::remove_all(options.folders, failed);
    SetPlatformFoldersRoot(options.folders.c_str());
    for (const std::string& folder : { std::string(ZuvevDocumentsDir()), std::string(ZuvevCachesDir()), std::string(ZuvevLibraryDir()) + "/Preferences" })
        std::filesystem::create_directories(folder, failed);
    GetScriptingRand().Seed(options.seed);
    SetTimeSource(&m_Shell->clock);
    InstallHeadlessScriptClock(options.seed);
    PlayerScriptImages::QueueAll();
    // The test or benchmark main started the runtime without the file
    // system the player's start has.
    if (GetFileSystem() == nullptr)
        FileSystem::Start();
    // The engine keeps the arguments for the process, as a main's are kept.
    static const char* arguments[] = { "GameScene", nullptr };
    ZuvevParseCommandLine(1, arguments);
    SetShellSystemVersionFlags("9.3");
    display::ScreenDesc desc;
    desc.widthPoints = options.widthPoints;
    desc.heightPoints = options.heightPoints;
    desc.scale = options.scale;
    display::SetMainScreen(desc);
    app::RunLoop::Main().UseVirtualClock(true);

    ZuvevAppController& controller = m_Shell->controller;
    controller.setBundlePath(options.bundle);
    controller.setRefreshHook([this](double seconds) { m_Shell->clock.AdvanceSeconds(seconds); });
    controller.didFinishLaunchingWithOptions(m_Shell->application, {});
    ShellSetGLView(controller.zuvevView()->platformView());
    // The screen's first refresh, then the activation and the start.
    m_Shell->clock.AdvanceSeconds(1.0 / FrameClock::kRefreshRate);
    controller.applicationDidBecomeActive(m_Shell->application);
    app::RunLoop::Main().RunOnce(app::kDefaultRunLoopMode);
    m_Surface = static_cast<ZuvevDisplaySurfaceGLES*>(ShellMainDisplaySurface());
    m_Device = static_cast<GfxDeviceGLES*>(&GetRealGfxDevice());
    if (controller.displayLink() == nullptr || m_Surface == nullptr || m_Surface->context == nullptr)
    {
        m_Error = "the shell did not start on the device";
        return;
    }
    m_Report = std::make_unique<PlayThrough::Report>();
    PlayThrough::SetPanelReader(&PlayThrough::ReadMenuPanel);
}

GameScene::~GameScene()
{
    PlayThrough::SetPanelReader(nullptr);
    m_Report.reset();
    m_Shell->controller.applicationWillTerminate(m_Shell->application);
    RemoveHeadlessScriptClock();
    SetTimeSource(nullptr);
    // The application and its delegate stay for the process, as the
    // player's do: the engine's clean-up stopped the allocators that made
    // them, which take nothing back from then on.
    static Shell* s_Kept = nullptr;
    s_Kept = m_Shell.release();
}

void GameScene::Tick()
{
    ZuvevAppController& controller = m_Shell->controller;
    if (ZuvevView* view = dynamic_cast<ZuvevView*>(controller.zuvevView()))
        PlayScriptedTouches(m_Touches, m_Ticks, GetTimeSinceStartup(), *view);
    controller.displayLink()->Refresh();
    m_Report->AfterFrame();
    ++m_Ticks;
}

std::string GameScene::LastReported(const std::string& field) const
{
    // A line is "FRAME TIME FIELD VALUE".
    const std::string key = " " + field + " ";
    std::string value;
    for (const std::string& line : m_Report->Lines())
    {
        const size_t at = line.find(key);
        if (at != std::string::npos && line.find(' ', line.find(' ') + 1) == at)
            value = line.substr(at + key.size());
    }
    return value;
}

void GameScene::Frame(const std::function<void()>& afterRender)
{
    EAGLContextSetCurrentAutoRestore context(m_Surface);
    ZuvevStartFrame(m_Surface->engineColorBuffer, m_Surface->engineDepthBuffer);
    PlayerRender(false);
    if (afterRender)
        afterRender();
    m_Device->EndFrame();
    m_Device->PresentFrame();
    DynamicVBO::NextFrame();
    m_Device->SwapDynamicVBOBuffers(DynamicVBO::GetFrameIndex());
    m_Device->GetApi().glFinish();
}

const display::LayerImage& GameScene::Shown() const
{
    return m_Shell->controller.zuvevView()->platformView()->Layer()->ShownImage();
}
