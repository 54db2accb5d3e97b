#pragma once
// The driver's OpenGL ES back buffer, headless: an offscreen framebuffer of
// the machine's driver (RGBA8 colour, 24/8 depth-stencil) handed to the
// engine as the shell hands its surfaces over: both renderbuffers wrapped as
// engine surfaces, the pair registered as that framebuffer and reported as
// the back buffer. Needs the OpenGL ES device and its context current.
//
// Threads: the main thread.

#include "Platform/EGL/PlatformEGL.h"

struct ZuvevRenderSurface;

struct HeadlessSurfaces
{
    egl::OffscreenFramebuffer framebuffer;
    ZuvevRenderSurface* color = nullptr;
    ZuvevRenderSurface* depth = nullptr;
};

// False (and nothing made) without the OpenGL ES device or when the driver
// refuses the framebuffer.
bool CreateHeadlessSurfaces(int width, int height, HeadlessSurfaces& surfaces);
void DestroyHeadlessSurfaces(HeadlessSurfaces& surfaces);
