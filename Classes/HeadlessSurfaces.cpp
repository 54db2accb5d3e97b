#include "Classes/HeadlessSurfaces.h"

#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/IncludesGLES.h"

bool CreateHeadlessSurfaces(int width, int height, HeadlessSurfaces& surfaces)
{
    GfxDevice* device = GetUncheckedRealGfxDevice();
    if (width <= 0 || height <= 0 || device == nullptr || !IsOpenGLESFamilyRenderer(device->GetRenderer()))
        return false;
    if (!egl::CreateOffscreenFramebuffer(width, height, surfaces.framebuffer))
        return false;
    RenderSurfaceDesc desc;
    desc.width = width;
    desc.height = height;
    desc.backBuffer = true;
    surfaces.color = ZuvevCreateExternalSurfaceGLES(nullptr, 1, 0, surfaces.framebuffer.color, GL_RGBA8, &desc);
    surfaces.depth = ZuvevCreateExternalSurfaceGLES(nullptr, 0, 0, surfaces.framebuffer.depthStencil, GL_DEPTH24_STENCIL8, &desc);
    if (surfaces.color == nullptr || surfaces.depth == nullptr)
    {
        DestroyHeadlessSurfaces(surfaces);
        return false;
    }
    ZuvevRegisterFBO(surfaces.color, surfaces.depth, surfaces.framebuffer.framebuffer);
    ZuvevReportBackbufferChange(surfaces.color, surfaces.depth);
    return true;
}

void DestroyHeadlessSurfaces(HeadlessSurfaces& surfaces)
{
    ZuvevDestroyExternalSurface(surfaces.color);
    ZuvevDestroyExternalSurface(surfaces.depth);
    surfaces.color = nullptr;
    surfaces.depth = nullptr;
    egl::DestroyOffscreenFramebuffer(surfaces.framebuffer);
}
