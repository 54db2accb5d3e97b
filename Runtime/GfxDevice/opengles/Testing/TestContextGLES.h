#pragma once
// Test support of the OpenGL ES layer (never linked into the player):
//
// - GetTestContextGLES: the shell's main context, made current on the calling
//   thread once per test executable, with an offscreen 64x64 framebuffer that
//   stands for the default one (framebuffer 0 is undefined here).
// - InitTestApiGLES: an ApiGLES brought up on it at a level, then fully
//   invalidated with that framebuffer as the default; InitScriptedApiGLES
//   the same over a scripted driver.
//
// Threads: the test's main thread.

#include "Platform/EGL/PlatformEGL.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"

struct TestContextGLES
{
    ZuvevEAGLContext context = nullptr;
    egl::OffscreenFramebuffer framebuffer;
    bool valid = false;
};

const TestContextGLES& GetTestContextGLES();

class DriverScriptGLES;
class LookupHookGLES;

// Init at the level (which capability detection may lower), then Invalidate.
void InitTestApiGLES(ApiGLES& api, GfxDeviceLevelGL& level);
// The same with the script answering the driver strings, the extensions and
// its integers from loading on (through the hook, which may also hide names).
void InitScriptedApiGLES(ApiGLES& api, GfxDeviceLevelGL& level, DriverScriptGLES& script, LookupHookGLES& hook);
