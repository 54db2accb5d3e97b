#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"

#include "Platform/Device/ShellPlayer.h"
#include "PlatformDependent/iPhonePlayer/ContextGLES.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"
#include "Runtime/Shaders/GraphicsCaps.h"

// With the OpenGL ES device the surfaces are its render-surface records and
// the framebuffer calls reach its framebuffer manager. With any other device
// every surface the shell asks for is refused, so the calls below never
// receive one; a frame start is still reported.

namespace
{
    GfxDeviceGLES* GLESDevice()
    {
        return dynamic_cast<GfxDeviceGLES*>(GetUncheckedRealGfxDevice());
    }

    RenderSurfaceBase* AsSurface(ZuvevRenderSurface* surface) { return reinterpret_cast<RenderSurfaceBase*>(surface); }
    ZuvevRenderSurface* AsShell(RenderSurfaceBase* surface) { return reinterpret_cast<ZuvevRenderSurface*>(surface); }

    GfxRenderTargetSetup SetupOf(ZuvevRenderSurface* color, ZuvevRenderSurface* depth)
    {
        GfxRenderTargetSetup setup;
        gles::FillRenderTargetSetup(&setup, AsSurface(color), AsSurface(depth));
        return setup;
    }

    // Fills the record from the description; the storage is the shell's.
    void Describe(RenderSurfaceGLES& surface, bool color, const RenderSurfaceDesc& desc)
    {
        surface.width = desc.width;
        surface.height = desc.height;
        surface.depth = desc.depth;
        surface.samples = std::max(1, std::min(desc.samples, std::max(1, GetGraphicsCaps().gles.maxSamples)));
        surface.dim = kTexDim2D;
        surface.colorSurface = color ? 1 : 0;
        surface.backBuffer = desc.backBuffer ? 1 : 0;
        surface.loadAction = 0;
        surface.storeAction = 0;
    }
}

extern "C" ZuvevRenderSurface* ZuvevCreateExternalSurfaceGLES(ZuvevRenderSurface* existing, int isColor, unsigned texture, unsigned renderbuffer,
                                                              int format, const RenderSurfaceDesc* desc)
{
    GfxDeviceGLES* device = GLESDevice();
    if (device == nullptr || desc == nullptr)
        return nullptr;
    if (texture != 0)
    {
        ErrorString("An external OpenGL ES surface over a texture is not supported; pass a renderbuffer.");
        return existing;
    }
    RenderSurfaceGLES* surface = static_cast<RenderSurfaceGLES*>(existing != nullptr ? AsSurface(existing) : device->AllocRenderSurface(isColor != 0));
    Describe(*surface, isColor != 0, *desc);
    surface->textureID = TextureID(0);
    surface->flags = 0;
    surface->buffer = renderbuffer;
    surface->format = device->GetApi().translate.GetFormatGLES((uint32_t)format);
    surface->stencilBuffer = 0;
    surface->hasStencil = (device->GetApi().translate.GetFormatDesc(surface->format).flags & gl::kTexFormatFlagStencil) != 0 ? 1 : 0;
    return AsShell(surface);
}

extern "C" ZuvevRenderSurface* ZuvevCreateExternalSurfaceMTL(ZuvevRenderSurface*, int, void*, const RenderSurfaceDesc*)
{
    return nullptr;
}

extern "C" ZuvevRenderSurface* ZuvevCreateExternalColorSurfaceMTL(ZuvevRenderSurface*, void*, void*, const RenderSurfaceDesc*)
{
    return nullptr;
}

extern "C" ZuvevRenderSurface* ZuvevCreateExternalDepthSurfaceMTL(ZuvevRenderSurface*, void*, void*, const RenderSurfaceDesc*)
{
    return nullptr;
}

extern "C" ZuvevRenderSurface* ZuvevCreateDummySurface(ZuvevRenderSurface* existing, int isColor, const RenderSurfaceDesc* desc)
{
    GfxDeviceGLES* device = GLESDevice();
    if (device == nullptr || desc == nullptr)
        return nullptr;  // only for the selected OpenGL ES or Metal back end
    RenderSurfaceGLES* surface = static_cast<RenderSurfaceGLES*>(existing != nullptr ? AsSurface(existing) : device->AllocRenderSurface(isColor != 0));
    Describe(*surface, isColor != 0, *desc);
    surface->textureID = TextureID(0);
    surface->depth = 0;
    surface->samples = 1;
    surface->flags = kSurfaceDummy;
    surface->buffer = 0;
    surface->stencilBuffer = 0;
    return AsShell(surface);
}

extern "C" void ZuvevDestroyExternalSurface(ZuvevRenderSurface* surface)
{
    // Only the record goes: its storage is the shell's.
    GfxDeviceGLES* device = GLESDevice();
    if (device != nullptr && surface != nullptr)
        device->DeallocRenderSurface(AsSurface(surface));
}

extern "C" void ZuvevDisableRenderBuffers(ZuvevRenderSurface*, ZuvevRenderSurface*)
{
    if (GfxDeviceGLES* device = GLESDevice())
        device->FinishRendering();
}

extern "C" void ZuvevSetRenderTarget(ZuvevRenderSurface* color, ZuvevRenderSurface* depth)
{
    if (GfxDeviceGLES* device = GLESDevice())
        device->SetRenderTargets(SetupOf(color, depth));
}

extern "C" void ZuvevBlitToBackbuffer(ZuvevRenderSurface* source, ZuvevRenderSurface* color, ZuvevRenderSurface* depth)
{
    GfxDeviceGLES* device = GLESDevice();
    ScreenManager* screen = GetScreenManagerPtr();
    if (device == nullptr || screen == nullptr || source == nullptr || color == nullptr)
        return;
    // The blit texture's record points at the source's GL texture; one
    // record serves the process.
    static TextureInfoGLES s_BlitRecord;
    LowerResBlitTexture& blit = *screen->GetBlitTexture();
    if (blit.GetTextureID() == 0)
        blit.SetTextureID(device->CreateTextureID());
    const TextureID blitID(blit.GetTextureID());
    const RenderSurfaceBase* from = AsSurface(source);
    s_BlitRecord.texture = gles::GetGLTexture(from->textureID);
    s_BlitRecord.dimension = kTexDim2D;
    if (s_BlitRecord.texture == 0)
    {
        ErrorString("The back-buffer blit needs a source surface over a texture.");
        return;
    }
    TextureIdMap::UpdateTexture(blitID, reinterpret_cast<intptr_t>(&s_BlitRecord));
    blit.UpdateFromNative(reinterpret_cast<intptr_t>(&s_BlitRecord), from->width, from->height);

    device->SetRenderTargets(SetupOf(color, depth));
    const RenderSurfaceBase* target = AsSurface(color);
    device->SetViewport(RectT<int>(0, 0, target->width, target->height));
    device->DisableScissor();
    GfxFramebufferGLES& framebuffer = device->GetFramebuffer();
    framebuffer.Prepare();
    gles::ClearCurrentFramebuffer(&device->GetApi(), true, false, false, ColorRGBAf(0, 0, 0, 0), 1.0F, 0);
    gles::BlitFramebuffer(ContextGLES::GetBlitFramebuffer(), device->GetState(), blitID);
}

extern "C" void ZuvevStartFrame(ZuvevRenderSurface* color, ZuvevRenderSurface* depth)
{
    GfxDeviceGLES* device = GLESDevice();
    if (device != nullptr && color != nullptr)
    {
        device->SetBackBufferColorDepthSurface(AsSurface(color), AsSurface(depth));
        device->GetFramebuffer().Activate(GfxFramebufferGLES::kDefault, false);
    }
    ZuvevStartFrameRendering();
}

extern "C" void ZuvevEndFrame() {}

extern "C" void ZuvevRegisterFBO(ZuvevRenderSurface* color, ZuvevRenderSurface* depth, unsigned framebuffer)
{
    if (GfxDeviceGLES* device = GLESDevice())
        device->GetFramebuffer().RegisterExternalFBO(SetupOf(color, depth), framebuffer);
}

extern "C" void ZuvevBindFramebuffer(unsigned target, unsigned framebuffer)
{
    if (GfxDeviceGLES* device = GLESDevice())
        device->GetApi().BindFramebuffer(target == 1 ? gl::kReadFramebuffer : gl::kDrawFramebuffer, framebuffer);
}

extern "C" void ZuvevReportBackbufferChange(ZuvevRenderSurface* color, ZuvevRenderSurface* depth)
{
    GfxDeviceGLES* device = GLESDevice();
    if (device == nullptr || color == nullptr)
        return;
    device->SetBackBufferColorDepthSurface(AsSurface(color), AsSurface(depth));
    ViewInfo_OnBackbufferResized(AsSurface(color)->width, AsSurface(color)->height);
    device->SetRenderTargets(SetupOf(color, depth));
}

extern "C" int ZuvevHasRenderingAPIExtension(const char* extension)
{
    GfxDeviceGLES* device = GLESDevice();
    if (device == nullptr || extension == nullptr)
        return 0;
    return device->GetApi().QueryExtension(extension) ? 1 : 0;
}
