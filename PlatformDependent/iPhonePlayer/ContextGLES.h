#pragma once
// The engine's view of the OpenGL ES context on this platform: the contexts
// belong to the shell; the engine fetches them, makes them current and
// presents through the shell's functions. Called by the OpenGL ES device.
//
// Threads: the thread that owns the graphics device (Acquire and Release
// move the context between threads).

#include "Platform/Device/ShellContextGLES.h"
#include "Runtime/GfxDevice/opengles/BlitFramebufferGLES.h"

namespace gl
{
    ZuvevEAGLContext GetCurrentContext();
}

class ContextGLES
{
public:
    // Stores the shell's data context, sets up the main screen, makes the
    // main-screen context (else the shell's context) current and tells the
    // render manager. True when a data context exists. The level is not used.
    static bool Create(int deviceLevel);
    static bool IsValid();
    // The context never needs recovery on this platform: the flag becomes
    // false, the answer true (unless a test says otherwise).
    static bool HandleInvalidState(bool* needsReset);
    // Test switch: the context reads as unusable (IsValid and
    // HandleInvalidState false), or as usable but needing its resources
    // reloaded. Both false restores the platform's answers.
    static void SetInvalidStateForTests(bool unusable, bool needsReload);
    static bool Acquire();
    static void Release();
    // Hands the frame statistics to the shell, which presents.
    static void Present();
    static void Destroy();
    // The shader-blit quad of the shell's context (alpha written as 1, no
    // colour conversion), built on first use; empty while no GL device exists.
    static gles::BlitFramebufferDrawQuad& GetBlitFramebuffer();

    static ZuvevEAGLContext GetContext();
    static ZuvevEAGLContext GetDataContext();
};

// The statistics a device hands the shell at present: the player loop's
// counters and the real device's draw statistics of the frame.
ZuvevFrameStats MakeShellFrameStats();

// The stored data context, for the shell's display set-up.
ZuvevEAGLContext ZuvevGetDataContextGLES();
