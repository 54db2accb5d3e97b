#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <algorithm>
#include <string>

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Platform/Device/ShellPlayer.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/PlayerPrefs.h"
#include "Runtime/File/File.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
    const int kMaxDisplays = 8;
    DisplayDevice s_Displays[kMaxDisplays];
    bool s_CleanedUp = false;

    void ShutdownFileSystem()
    {
        FileSystem::Shutdown();
        File::CleanupClass();
    }

    // The OpenGL ES device at the level the shell's selected API gives.
    GfxDevice* CreateGLESDeviceForShell()
    {
        return CreateGLESGfxDevice(kGfxLevelES31AEP);
    }

    [[noreturn]] void FailStartUp(const char* what)
    {
        printf_console("   %s\n", what);
        // The engine's threads (file reads, batch deletes) are running: static
        // destructors must not pull their locks away, so the process ends
        // without them, once what was printed is out.
        std::fflush(nullptr);
        std::_Exit(1);
    }
}

extern "C" void ZuvevParseCommandLine(int argc, const char* argv[])
{
    SetRuntimeFileSystemFunctions(&FileSystem::Start, &ShutdownFileSystem);
    RuntimeInitialize();
    SetupArgv(argc, argv);
}

extern "C" void ZuvevInitApplicationNoGraphics(const char* bundlePath)
{
    // The data folder becomes the current directory, so the bundle path must
    // not depend on the one the process started in.
    std::string bundle = bundlePath != nullptr ? bundlePath : "";
    if (bundle.empty() || bundle[0] != '/')
    {
        char cwd[4096];
        if (getcwd(cwd, sizeof(cwd)) != nullptr)
            bundle = bundle.empty() ? std::string(cwd) : std::string(cwd) + "/" + bundle;
    }
    const std::string dataFolder = bundle.empty() ? std::string("Data") : bundle + "/Data";
    const std::string managedFolder = dataFolder + "/Managed";
    const char* runtimeArguments[] = {""};
    if (!InitializeVu2RidFromMain(managedFolder.c_str(), managedFolder.c_str(), 1, runtimeArguments))
        FailStartUp("VU2RID intialization failed");
    if (!PlayerInitEngineNoGraphics(dataFolder, bundle))
        FailStartUp("engine intialization failed");
    ScreenManager* screen = GetScreenManagerPtr();
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (screen != nullptr && settings != nullptr)
        ApplyStartUpOrientations(*screen, *settings);
}

void ApplyStartUpOrientations(ScreenManager& screen, const PlayerSettings& settings)
{
    screen.EnableOrientationsFromPlayerSettings();
    if (settings.defaultScreenOrientation == 4)
        screen.RequestOrientation(kAutoRotation);
    else
        screen.RequestConcreteOrientationFromPlayerSettings(settings.defaultScreenOrientation);
}

extern "C" void ZuvevInitApplicationGraphics()
{
    SetGraphicsCapsPhysicalMemoryQuery(&systeminfo::GetPhysicalMemoryMB);
    SetGLESGfxDeviceMaker(&CreateGLESDeviceForShell);
    SetMetalGfxDeviceMaker(&CreateMetalGfxDevice);
    SetClientGfxDeviceMaker(&CreateClientGfxDevice);
    if (InitializeGfxDevice(0) == nullptr)
        FailStartUp("gfx device intialization failed");
    ZuvevGfxInitedCallback();
    if (!PlayerInitEngineGraphics())
        FailStartUp("gfx intialization failed");
    ZuvevCoreMotionStart();
    InputInit();
}

extern "C" void ZuvevLoadApplication()
{
    PlayerLoadFirstScene();
    GetGfxDevice().BeginFrameStats();
}

extern "C" void ZuvevPlayerLoop()
{
    // Batch mode runs without graphics: the loop takes its batch-mode path.
    PlayerLoop(HasARGV("batchmode"));
}

extern "C" void ZuvevCleanup()
{
    if (s_CleanedUp)
        return;
    if (!PlayerCleanup(true))
        return;
    s_CleanedUp = true;
    RuntimeCleanup();
}

bool IsEngineCleanedUp() { return s_CleanedUp; }

extern "C" void ZuvevSetPlayerFocus(int focused) { SetPlayerFocus(focused != 0); }

extern "C" void ZuvevPause(int pause)
{
    SetPlayerPause(pause != 0 ? kPlayerPaused : kPlayerRunning, true);
    PlayerPrefs::Sync();
}

extern "C" int ZuvevIsPaused() { return GetPlayerPause() == kPlayerPaused ? 1 : 0; }
extern "C" void ZuvevWillPause() { iphone::ShouldFireWillPause(); }
extern "C" void ZuvevWillResume() { iphone::ShouldFireWillResume(); }
extern "C" void ZuvevDeliverUIEvents() { iphone::DeliverZuvevUIEvents(); }
extern "C" void ZuvevADBannerViewWasClicked() { iphone::ShouldFireAdBannerWasClicked(); }
extern "C" void ZuvevADBannerViewWasLoaded() { iphone::ShouldFireAdBannerWasLoaded(); }
extern "C" void ZuvevADBannerViewFailedToLoad() { iphone::ShouldFireAdBannerFailedToLoad(); }
extern "C" void ZuvevADInterstitialADWasLoaded() { iphone::ShouldFireAdInterstitialWasLoaded(); }
extern "C" void ZuvevADInterstitialADWasViewed() { iphone::ShouldFireAdInterstitialWasViewed(); }

extern "C" void ZuvevFinishRendering()
{
    if (IsGfxDevice())
        GetGfxDevice().FinishRendering();
}

extern "C" void ZuvevReportResizeView(int width, int height, int orientation)
{
    ViewInfo_OnViewResized(width, height, orientation);
}

extern "C" int ZuvevGetRenderingAPIs(int capacity, int* apis)
{
    if (capacity < 1 || apis == nullptr)
        return 0;
    BuildSettings* build = GetBuildSettingsPtr();
    int written = 0;
    if (build != nullptr)
    {
        const int count = std::min<int>(capacity, int(build->m_GraphicsAPIs.size()));
        for (int i = 0; i < count; ++i)
        {
            switch (build->m_GraphicsAPIs[i])
            {
                case kGfxRendererMetal: apis[written++] = 4; break;
                case kGfxRendererOpenGLES3x: apis[written++] = 3; break;
                case kGfxRendererOpenGLES20: apis[written++] = 2; break;
                default: break;
            }
        }
    }
    if (written == 0)
    {
        apis[0] = 2;
        return 1;
    }
    return written;
}

extern "C" int ZuvevGetSelectedGLESVersion() { return ZuvevSelectedRenderingAPI(); }

extern "C" int ZuvevGetDesiredMSAASampleCount(int defaultSampleCount)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool hasLevel = quality != nullptr && quality->HasCurrentLevel();
    const int samples = hasLevel ? quality->GetCurrent().antiAliasing : defaultSampleCount;
    return samples < 0 ? 0 : samples >= 5 ? 4 : samples;
}

extern "C" int ZuvevGetSRGBRequested()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->m_ActiveColorSpace == 1 ? 1 : 0;
}

extern "C" int ZuvevGetTargetFPS()
{
    const int target = GetTargetFrameRate();
    return target <= 0 ? 30 : target > 60 ? 60 : target;
}

extern "C" void ZuvevGetRenderingResolution(unsigned* width, unsigned* height)
{
    ScreenManager* screen = GetScreenManagerPtr();
    const int w = screen != nullptr ? screen->GetWidth() : 0;
    const int h = screen != nullptr ? screen->GetHeight() : 0;
    if (width != nullptr)
        *width = unsigned(w > 0 ? w : 0);
    if (height != nullptr)
        *height = unsigned(h > 0 ? h : 0);
}

extern "C" int ZuvevDisplayManager_Initialize() { return 1; }
extern "C" int ZuvevDisplayManager_DisplayActive(int index) { return index == 0 ? 1 : 0; }

extern "C" DisplayDevice* ZuvevDisplayManager_GetDisplayDeviceAt(int index)
{
    if (index < 0 || index >= kMaxDisplays || index >= ZuvevDisplayManager_DisplayCount())
        return nullptr;
    DisplayDevice& device = s_Displays[index];
    ZuvevDisplayManager_DisplayRenderingResolution(index, &device.renderingWidth, &device.renderingHeight);
    return &device;
}

extern "C" int ZuvevRequestedScreenOrientation() { return ViewInfo_RequestedScreenOrientation(); }
extern "C" int ZuvevShouldAutorotate() { return ViewInfo_ShouldAutorotate() ? 1 : 0; }

extern "C" int ZuvevIsOrientationEnabled(int orientation)
{
    ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr || orientation < 1 || orientation > 31)
        return 0;
    return (screen->GetEnabledOrientations() >> (orientation - 1)) & 1;
}

extern "C" int ZuvevDisableDepthAndStencilBuffers()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->disableDepthAndStencilBuffers ? 1 : 0;
}

extern "C" int ZuvevGetAccelerometerFrequency()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->accelerometerFrequency : 60;  // the setting's default
}

extern "C" int ZuvevGetAppBackgroundBehavior()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->iosAppInBackgroundBehavior : 0;
}

extern "C" int ZuvevUseAnimatedAutorotation()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings == nullptr || settings->useOSAutorotation ? 1 : 0;
}

extern "C" const char* ZuvevGetLaunchScreenXib() { return iphone::GetLaunchScreenXib(); }

extern "C" void ZuvevSetLogEntryHandler(LogEntryHandler handler) { SetLogEntryHandler(handler); }
