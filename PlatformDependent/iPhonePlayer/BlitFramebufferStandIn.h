#pragma once
// Stand-in for the OpenGL ES device's blit quad until the device exists: a
// record of its source and destination, with the initializations counted.
//
// Threads: the thread that owns the graphics device.

// The OpenGL ES device's quad that blits a render target (stand-in: records
// its source and destination and counts initializations).
struct BlitFramebufferDrawQuad
{
    void* source = nullptr;
    void* destination = nullptr;
    bool initialized = false;
};

namespace gles
{
    void InitializeBlitFramebuffer(BlitFramebufferDrawQuad& quad, void* source, void* destination);
    void UninitializeBlitFramebuffer(BlitFramebufferDrawQuad& quad);
    // Stand-in controls.
    int GetBlitFramebufferInitializeCount();
    int GetBlitFramebufferUninitializeCount();
}
