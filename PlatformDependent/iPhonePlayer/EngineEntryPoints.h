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
}

// Whether ZuvevCleanup has run (tests and the driver).
bool IsEngineCleanedUp();
