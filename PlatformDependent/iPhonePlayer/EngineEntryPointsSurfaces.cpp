#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"

#include "Platform/Device/ShellPlayer.h"

// With the headless device every surface the shell asks for is refused, so
// the calls below never receive one; a frame start is still reported.

extern "C" ZuvevRenderSurface* ZuvevCreateExternalSurfaceGLES(ZuvevRenderSurface*, int, unsigned, unsigned, int, const ZuvevRenderSurfaceDesc*)
{
    return nullptr;
}

extern "C" ZuvevRenderSurface* ZuvevCreateExternalSurfaceMTL(ZuvevRenderSurface*, int, void*, const ZuvevRenderSurfaceDesc*)
{
    return nullptr;
}

extern "C" ZuvevRenderSurface* ZuvevCreateExternalColorSurfaceMTL(ZuvevRenderSurface*, void*, void*, const ZuvevRenderSurfaceDesc*)
{
    return nullptr;
}

extern "C" ZuvevRenderSurface* ZuvevCreateExternalDepthSurfaceMTL(ZuvevRenderSurface*, void*, void*, const ZuvevRenderSurfaceDesc*)
{
    return nullptr;
}

extern "C" ZuvevRenderSurface* ZuvevCreateDummySurface(ZuvevRenderSurface*, int, const ZuvevRenderSurfaceDesc*)
{
    return nullptr;  // only for the selected OpenGL ES or Metal back end
}

extern "C" void ZuvevDestroyExternalSurface(ZuvevRenderSurface*) {}
extern "C" void ZuvevDisableRenderBuffers(ZuvevRenderSurface*, ZuvevRenderSurface*) {}
extern "C" void ZuvevSetRenderTarget(ZuvevRenderSurface*, ZuvevRenderSurface*) {}
extern "C" void ZuvevBlitToBackbuffer(ZuvevRenderSurface*, ZuvevRenderSurface*, ZuvevRenderSurface*) {}

extern "C" void ZuvevStartFrame(ZuvevRenderSurface*, ZuvevRenderSurface*)
{
    ZuvevStartFrameRendering();
}

extern "C" void ZuvevEndFrame() {}
extern "C" void ZuvevRegisterFBO(ZuvevRenderSurface*, ZuvevRenderSurface*, unsigned) {}
extern "C" void ZuvevBindFramebuffer(unsigned, unsigned) {}
extern "C" void ZuvevReportBackbufferChange(ZuvevRenderSurface*, ZuvevRenderSurface*) {}

extern "C" int ZuvevHasRenderingAPIExtension(const char*)
{
    return 0;
}
