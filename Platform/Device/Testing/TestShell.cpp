#include "Platform/Device/Testing/TestShell.h"

#include <mutex>
#include <vector>

#include "Classes/Zuvev/ZuvevWWWConnection.h"
#include "Platform/Device/ShellPlayer.h"
#include "Platform/EGL/PlatformEGL.h"

namespace
{
    int s_RenderingAPI = 2;
    TestShellMetal s_Metal;
    egl::Context s_DataContext = nullptr;
    egl::Context s_MainContext = nullptr;

    // The data context, made at the first ask at the selected API's major version.
    egl::Context DataContext()
    {
        if (s_DataContext == nullptr)
            s_DataContext = egl::CreateContext(s_RenderingAPI == 2 ? 2 : 3, nullptr);
        return s_DataContext;
    }

    // The main context, made at the first ask in the data context's share group.
    egl::Context MainContext()
    {
        if (s_MainContext == nullptr)
        {
            egl::Context data = DataContext();
            if (data != nullptr)
                s_MainContext = egl::CreateContext(egl::GetContextMajorVersion(data), data);
        }
        return s_MainContext;
    }

    ZuvevEAGLContext Handle(egl::Context context) { return static_cast<ZuvevEAGLContext>(context); }

    int SelectedRenderingAPI() { return s_RenderingAPI; }

    ZuvevEAGLContext GetDataContext()
    {
        egl::Context context = DataContext();
        return GetShellContextRecord().withholdDataContext ? nullptr : Handle(context);
    }

    int DisplayCount() { return 1; }
    bool DisplayAvailable(int display) { return display == 0; }

    void DisplayRenderingResolution(int display, int* width, int* height)
    {
        const bool available = DisplayAvailable(display);
        *width = available ? GetShellPlayerState().screenWidth : 0;
        *height = available ? GetShellPlayerState().screenHeight : 0;
    }

    void StartFrameRendering() { ++GetShellPlayerState().frameRenderingStarts; }

    // The main-screen context answers once the main screen is set up.
    ZuvevEAGLContext GetMainScreenContext()
    {
        const ShellContextRecord& record = GetShellContextRecord();
        if (record.initMainScreenRenderingCalls == 0 || record.withholdMainScreenContext)
            return nullptr;
        return Handle(MainContext());
    }

    ZuvevEAGLContext GetContext()
    {
        ShellContextRecord& record = GetShellContextRecord();
        ++record.getContextCalls;
        egl::Context context = MainContext();
        return record.withholdContext ? nullptr : Handle(context);
    }

    void MakeCurrentContext(ZuvevEAGLContext context)
    {
        ++GetShellContextRecord().makeCurrentCalls;
        egl::MakeCurrent(static_cast<egl::Context>(context));
    }

    ZuvevEAGLContext GetCurrentContext() { return Handle(egl::GetCurrentContext()); }

    void InitMainScreenRendering() { ++GetShellContextRecord().initMainScreenRenderingCalls; }

    void PresentContext(ZuvevFrameStats* stats)
    {
        ShellContextRecord& record = GetShellContextRecord();
        ++record.presentCalls;
        if (stats != nullptr)
            record.lastPresented = *stats;
    }

    void GfxInited() { ++GetShellPlayerState().gfxInited; }
    void FramerateChange(int framesPerSecond)
    {
        ++GetShellPlayerState().framerateChanges;
        GetShellPlayerState().lastFramerate = framesPerSecond;
    }
    void RequestQuit() { GetShellPlayerState().quitRequested = true; }

    int s_AutoOrientationChangeNotifyCount = 0;
    void NotifyAutoOrientationChange() { ++s_AutoOrientationChangeNotifyCount; }
    display::View* GLView() { return &TestShellView(); }

    std::mutex s_AdsMutex;
    std::vector<void*> s_DestroyedBanners;
    std::vector<void*> s_DestroyedInterstitials;
    void DestroyBanner(void* banner)
    {
        std::lock_guard<std::mutex> lock(s_AdsMutex);
        s_DestroyedBanners.push_back(banner);
    }
    void DestroyInterstitial(void* ad)
    {
        std::lock_guard<std::mutex> lock(s_AdsMutex);
        s_DestroyedInterstitials.push_back(ad);
    }
    void CoreMotionStart() { ++GetShellPlayerState().coreMotionStarts; }

    struct MotionReport
    {
        ShellMotionKind kind;
        float x, y, z, w;
    };
    struct ControllerReport
    {
        bool isKey;
        int first, second;
        float value;
    };
    std::vector<MotionReport> s_Motion;
    std::vector<ControllerReport> s_Controller;

    void UpdateGyroData()
    {
        const ZuvevShellInputReceivers& receivers = ZuvevShellGetInputReceivers();
        std::vector<MotionReport> reports;
        reports.swap(s_Motion);
        for (const MotionReport& r : reports)
        {
            void (*vector3)(int, float, float, float) = nullptr;
            switch (r.kind)
            {
                case kShellGyroRotationRate: vector3 = receivers.setGyroRotationRate; break;
                case kShellGyroRotationRateUnbiased: vector3 = receivers.setGyroRotationRateUnbiased; break;
                case kShellGravity: vector3 = receivers.setGravity; break;
                case kShellUserAcceleration: vector3 = receivers.setUserAcceleration; break;
                case kShellAttitude:
                    if (receivers.setAttitude != nullptr)
                        receivers.setAttitude(0, r.x, r.y, r.z, r.w);
                    break;
            }
            if (vector3 != nullptr)
                vector3(0, r.x, r.y, r.z);
        }
    }

    void UpdateJoystickData()
    {
        const ZuvevShellInputReceivers& receivers = ZuvevShellGetInputReceivers();
        std::vector<ControllerReport> reports;
        reports.swap(s_Controller);
        for (const ControllerReport& r : reports)
        {
            if (r.isKey && receivers.setKeyState != nullptr)
                receivers.setKeyState(r.first, r.second);
            else if (!r.isKey && receivers.setJoystickPosition != nullptr)
                receivers.setJoystickPosition(r.first, r.second, r.value);
        }
    }

    mtl::Device* MetalDevice() { return s_Metal.device; }
    const app::Bundle* MetalBundle() { return s_Metal.bundle; }
    mtl::CommandQueue* MetalQueue() { return s_Metal.queue; }
    RenderSurfaceBase* BackbufferColor() { return s_Metal.color; }
    RenderSurfaceBase* BackbufferDepth() { return s_Metal.depth; }
    bool IOS81OrNewer() { return s_Metal.ios81OrNewer; }

    // Installed before main: a program that links this library is a test.
    const bool s_Installed = (InstallTestShell(), true);
}

void InstallTestShell()
{
    ZuvevShellFunctions functions;
    functions.displayCount = DisplayCount;
    functions.displayAvailable = DisplayAvailable;
    functions.displayRenderingResolution = DisplayRenderingResolution;
    functions.startFrameRendering = StartFrameRendering;
    functions.selectedRenderingAPI = SelectedRenderingAPI;
    functions.getDataContextEAGL = GetDataContext;
    functions.getMainScreenContextGLES = GetMainScreenContext;
    functions.getContextEAGL = GetContext;
    functions.makeCurrentContextEAGL = MakeCurrentContext;
    functions.getCurrentContextEAGL = GetCurrentContext;
    functions.initMainScreenRendering = InitMainScreenRendering;
    functions.presentContext = PresentContext;
    functions.gfxInited = GfxInited;
    functions.framerateChange = FramerateChange;
    functions.requestQuit = RequestQuit;
    functions.glView = GLView;
    functions.notifyAutoOrientationChange = NotifyAutoOrientationChange;
    functions.destroyBanner = DestroyBanner;
    functions.destroyInterstitial = DestroyInterstitial;
    functions.coreMotionStart = CoreMotionStart;
    functions.updateGyroData = UpdateGyroData;
    functions.updateJoystickData = UpdateJoystickData;
    functions.getMetalDevice = MetalDevice;
    functions.getMetalBundle = MetalBundle;
    functions.getMetalCommandQueue = MetalQueue;
    functions.backbufferColor = BackbufferColor;
    functions.backbufferDepth = BackbufferDepth;
    functions.ios81OrNewer = IOS81OrNewer;
    ZuvevShellSetFunctions(&functions);
    // The shell's own web connection (library ShellWWW), so that the engine's
    // download tests run the real transport.
    InstallWWWConnection();
}

void SetTestShellRenderingAPI(int api) { s_RenderingAPI = api; }

void SetTestShellMetal(const TestShellMetal& metal) { s_Metal = metal; }

void SetShellScreenSize(int width, int height)
{
    GetShellPlayerState().screenWidth = width;
    GetShellPlayerState().screenHeight = height;
}

display::View& TestShellView()
{
    static display::View* const view = new display::View({});
    return *view;
}

void ResetTestShellView()
{
    display::View& view = TestShellView();
    view.SetFrame({});
    view.SetMultipleTouchEnabled(false);
    view.SetForceTouchCapability(display::View::kForceTouchUnavailable);
}

int GetAutoOrientationChangeNotifyCount() { return s_AutoOrientationChangeNotifyCount; }

std::vector<void*> GetShellDestroyedBanners()
{
    std::lock_guard<std::mutex> lock(s_AdsMutex);
    return s_DestroyedBanners;
}

std::vector<void*> GetShellDestroyedInterstitials()
{
    std::lock_guard<std::mutex> lock(s_AdsMutex);
    return s_DestroyedInterstitials;
}

void ResetShellAds()
{
    std::lock_guard<std::mutex> lock(s_AdsMutex);
    s_DestroyedBanners.clear();
    s_DestroyedInterstitials.clear();
}

void QueueShellMotionReport(ShellMotionKind kind, float x, float y, float z, float w)
{
    s_Motion.push_back(MotionReport{ kind, x, y, z, w });
}

void QueueShellJoystickPosition(int joystick, int axis, float value)
{
    s_Controller.push_back(ControllerReport{ false, joystick, axis, value });
}

void QueueShellKeyState(int key, bool down)
{
    s_Controller.push_back(ControllerReport{ true, key, down ? 1 : 0, 0.0F });
}
