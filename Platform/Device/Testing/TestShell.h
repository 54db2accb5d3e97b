#pragma once
// The recording shell the engine's own tests install in place of the real one
// (Classes/): the display manager is one display, 0, at the screen size a test
// set; the selected rendering API is the one a test set (2 until then); the
// data context is made at the first ask at that API's major version (2 for
// OpenGL ES 2, else 3), the main context in its share group; the calls are counted in ShellPlayerState and
// ShellContextRecord (same controls as ever: GetShellPlayerState,
// GetShellContextRecord, ResetShellContexts, withheld contexts); the motion
// start is counted, and the gyroscope and controller polls report what a
// test queued, once, through the receivers the engine installed. Web requests
// go through the shell's own connection code (Classes/Zuvev/ZuvevWWWConnection.h).
//
// A program that links this library has it installed before main (it is
// linked whole); the player never links it.
//
// Threads: main thread, except the context functions (any thread; the
// current context is the calling thread's).

#include <vector>

#include "Platform/Device/ShellFunctions.h"
#include "Platform/Device/ShellInputReports.h"
#include "Platform/Display/PlatformDisplay.h"

// Installs the recording shell again (after a test removed or replaced it).
void InstallTestShell();
// The API ZuvevSelectedRenderingAPI answers (2 OpenGL ES 2, 3 OpenGL ES 3,
// 4 Metal). Set it before the data context is first asked for: that context
// keeps the version it was made at.
void SetTestShellRenderingAPI(int api);
// The display manager's screen size (pixels) for display 0.
void SetShellScreenSize(int width, int height);
// The engine's view (ZuvevGetGLView), one for the process: tests size it and
// set its flags; ResetTestShellView gives it its first state (no size, single
// touch, at the window's origin, no force touch).
display::View& TestShellView();
void ResetTestShellView();
// The calls of ZuvevNotifyAutoOrientationChange so far.
int GetAutoOrientationChangeNotifyCount();
// The ad handles given back so far (ZuvevAD_DestroyBanner and
// ZuvevAD_DestroyInterstitial; null ones never arrive), in order, and the
// reset back to none. Any thread.
std::vector<void*> GetShellDestroyedBanners();
std::vector<void*> GetShellDestroyedInterstitials();
void ResetShellAds();

// Reported by the next ZuvevUpdateGyroData (motion) or ZuvevUpdateJoystickData
// (axes and keys, in the order queued), then forgotten.
enum ShellMotionKind
{
    kShellGyroRotationRate,
    kShellGyroRotationRateUnbiased,
    kShellGravity,
    kShellUserAcceleration,
    kShellAttitude,
};
void QueueShellMotionReport(ShellMotionKind kind, float x, float y, float z, float w = 0.0F);
void QueueShellJoystickPosition(int joystick, int axis, float value);
void QueueShellKeyState(int key, bool down);

// What the Metal calls answer (ShellMetal.h): null until a test sets them.
// The surfaces are the engine's own records; SetTestShellIOS81OrNewer
// changes the system check (true until then).
struct TestShellMetal
{
    mtl::Device* device = nullptr;
    const app::Bundle* bundle = nullptr;
    mtl::CommandQueue* queue = nullptr;
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    bool ios81OrNewer = true;
};
void SetTestShellMetal(const TestShellMetal& metal);
