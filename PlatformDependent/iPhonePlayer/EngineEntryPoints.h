#pragma once
// The engine's entry points for the application shell: plain C functions
// (integers for booleans) that the shell calls in a fixed order — parse the
// command line, start without graphics, start graphics and load the first
// scene, one player loop per tick, clean up — and the settings it asks for
// in between. A start-up failure prints one console line and exits with
// status 1.
//
// Threads: main thread (ZuvevSendMessage, declared with the message queue,
// is the exception).

#include "Runtime/Logging/LogAssert.h"

struct DisplayDevice
{
    int renderingWidth = 0;
    int renderingHeight = 0;
};

extern "C"
{
    // RuntimeInitialize, then the arguments go to the command-line store.
    void ZuvevParseCommandLine(int argc, const char* argv[]);
    void ZuvevInitApplicationNoGraphics(const char* bundlePath);
    void ZuvevInitApplicationGraphics();
    void ZuvevLoadApplication();
    void ZuvevPlayerLoop();
    // Runs once; later calls do nothing.
    void ZuvevCleanup();

    void ZuvevSetPlayerFocus(int focused);
    void ZuvevPause(int pause);
    // 1 only while the pause state is exactly paused.
    int ZuvevIsPaused();
    void ZuvevWillPause();
    void ZuvevWillResume();
    void ZuvevDeliverUIEvents();
    void ZuvevADBannerViewWasClicked();
    void ZuvevADBannerViewWasLoaded();
    void ZuvevADBannerViewFailedToLoad();
    void ZuvevADInterstitialADWasLoaded();
    void ZuvevADInterstitialADWasViewed();
    void ZuvevFinishRendering();
    void ZuvevReportResizeView(int width, int height, int orientation);

    // The build's graphics APIs as the shell's codes (4 Metal, 3 and 2 OpenGL
    // ES), others skipped; {2} when none fits. Writes nothing below capacity 1.
    int ZuvevGetRenderingAPIs(int capacity, int* apis);
    int ZuvevGetSelectedGLESVersion();
    // The quality level's anti-aliasing count, else the default; within 0..4.
    int ZuvevGetDesiredMSAASampleCount(int defaultSampleCount);
    int ZuvevGetSRGBRequested();
    // The target frame rate within 30 (for 0 or below) and 60.
    int ZuvevGetTargetFPS();
    void ZuvevGetRenderingResolution(unsigned* width, unsigned* height);

    int ZuvevDisplayManager_Initialize();
    int ZuvevDisplayManager_DisplayActive(int index);
    // Null for a negative index, above 7, or past the displays the shell has.
    DisplayDevice* ZuvevDisplayManager_GetDisplayDeviceAt(int index);

    // The view information of the screen manager: the orientation the
    // scripts asked for, whether the shell may rotate, and whether
    // orientation o (1 to 4) is enabled (bit o - 1 of the enabled mask).
    int ZuvevRequestedScreenOrientation();
    int ZuvevShouldAutorotate();
    int ZuvevIsOrientationEnabled(int orientation);
    // Player settings the shell reads at start-up.
    int ZuvevDisableDepthAndStencilBuffers();
    int ZuvevGetAccelerometerFrequency();
    int ZuvevGetAppBackgroundBehavior();
    // The player setting "useOSAutorotation": whether rotations animate (1 without settings).
    int ZuvevUseAnimatedAutorotation();
    // The name of the launch-screen interface file the player names, or null.
    const char* ZuvevGetLaunchScreenXib();
    // Installs the handler every log entry goes through first (null removes it).
    void ZuvevSetLogEntryHandler(LogEntryHandler handler);
}

// The shell's render surfaces (EngineEntryPointsSurfaces.cpp). A surface is
// the engine's record of a framebuffer attachment (a RenderSurfaceBase of
// the device). With the OpenGL ES device the GL calls reach its framebuffer
// manager. With the Metal device the frame calls are its own: ZuvevStartFrame
// begins a frame on the surfaces (metal::StartFrame) and ZuvevEndFrame commits
// the frame's command buffer; its surface calls come with the shell's Metal
// surfaces. With any other device no surface is ever made (the create calls
// answer null), and the calls that take surfaces do nothing with it, apart
// from telling the shell that a frame starts.
struct ZuvevRenderSurface;
struct RenderSurfaceDesc;  // Runtime/GfxDevice/GfxDevice.h

extern "C"
{
    ZuvevRenderSurface* ZuvevCreateExternalSurfaceGLES(ZuvevRenderSurface* surface, int isColor, unsigned texture, unsigned renderbuffer,
                                                       int format, const RenderSurfaceDesc* desc);
    ZuvevRenderSurface* ZuvevCreateExternalSurfaceMTL(ZuvevRenderSurface* surface, int isColor, void* texture,
                                                      const RenderSurfaceDesc* desc);
    ZuvevRenderSurface* ZuvevCreateExternalColorSurfaceMTL(ZuvevRenderSurface* surface, void* texture, void* resolveTexture,
                                                           const RenderSurfaceDesc* desc);
    ZuvevRenderSurface* ZuvevCreateExternalDepthSurfaceMTL(ZuvevRenderSurface* surface, void* texture, void* stencilTexture,
                                                           const RenderSurfaceDesc* desc);
    ZuvevRenderSurface* ZuvevCreateDummySurface(ZuvevRenderSurface* surface, int isColor, const RenderSurfaceDesc* desc);
    void ZuvevDestroyExternalSurface(ZuvevRenderSurface* surface);
    void ZuvevDisableRenderBuffers(ZuvevRenderSurface* color, ZuvevRenderSurface* depth);
    void ZuvevSetRenderTarget(ZuvevRenderSurface* color, ZuvevRenderSurface* depth);
    void ZuvevBlitToBackbuffer(ZuvevRenderSurface* source, ZuvevRenderSurface* color, ZuvevRenderSurface* depth);
    void ZuvevStartFrame(ZuvevRenderSurface* color, ZuvevRenderSurface* depth);
    void ZuvevEndFrame();
    void ZuvevRegisterFBO(ZuvevRenderSurface* color, ZuvevRenderSurface* depth, unsigned framebuffer);
    void ZuvevBindFramebuffer(unsigned target, unsigned framebuffer);
    void ZuvevReportBackbufferChange(ZuvevRenderSurface* color, ZuvevRenderSurface* depth);
    // From the OpenGL ES driver's list; false without the OpenGL ES device.
    int ZuvevHasRenderingAPIExtension(const char* extension);
}

// Whether ZuvevCleanup has run (tests and the driver).
bool IsEngineCleanedUp();

// The start-up's orientations: the automatic-rotation switches from the
// player settings, then automatic rotation for "defaultScreenOrientation" 4,
// else the concrete orientation that setting names.
class ScreenManager;
class PlayerSettings;
void ApplyStartUpOrientations(ScreenManager& screen, const PlayerSettings& settings);
