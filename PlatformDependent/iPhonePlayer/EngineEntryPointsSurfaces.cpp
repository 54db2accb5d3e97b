#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"

#include "Platform/Device/ShellPlayer.h"
#include "PlatformDependent/iPhonePlayer/ContextGLES.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Camera.h"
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

    // Forgets the record of a shell texture the surface was over; the GL
    // texture stays the shell's.
    void ForgetShellTexture(GfxDeviceGLES& device, RenderSurfaceBase* surface)
    {
        if (surface != nullptr && surface->textureID != TextureID(0))
        {
            device.UnregisterNativeTexture(surface->textureID);
            device.FreeTextureID(surface->textureID);
            surface->textureID = TextureID(0);
        }
    }
}

extern "C" ZuvevRenderSurface* ZuvevCreateExternalSurfaceGLES(ZuvevRenderSurface* existing, int isColor, unsigned texture, unsigned renderbuffer,
                                                              int format, const RenderSurfaceDesc* desc)
{
    GfxDeviceGLES* device = GLESDevice();
    if (device == nullptr || desc == nullptr)
        return nullptr;
    RenderSurfaceGLES* surface = static_cast<RenderSurfaceGLES*>(AsSurface(existing));
    TextureID id(0);
    if (texture != 0)
        id = gles::TextureIDFromSurface(surface, texture);
    else
        ForgetShellTexture(*device, surface);
    surface = gles::CreateUpdateRenderSurface(device->GetApi(), surface, isColor == 0, kTexDim2D, id, renderbuffer, (uint32_t)format, 0, *desc);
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
    if (existing == nullptr)
        return AsShell(gles::CreateDummySurface(isColor == 0, *desc));
    RenderSurfaceGLES* surface = static_cast<RenderSurfaceGLES*>(AsSurface(existing));
    ForgetShellTexture(*device, surface);
    return AsShell(gles::CreateUpdateRenderSurface(device->GetApi(), surface, isColor == 0, kTexDim2D, TextureID(0), 0, 0, kSurfaceDummy, *desc));
}

extern "C" void ZuvevDestroyExternalSurface(ZuvevRenderSurface* surface)
{
    // Only the records go: the storage is the shell's.
    GfxDeviceGLES* device = GLESDevice();
    if (device == nullptr || surface == nullptr)
        return;
    // The framebuffer manager's setups may still name it (the target of the
    // last back-buffer blit): they forget it before the record goes.
    RenderSurfaceBase* record = AsSurface(surface);
    GfxFramebufferGLES& framebuffer = device->GetFramebuffer();
    for (GfxFramebufferGLES::Builtin builtin : { GfxFramebufferGLES::kDefault, GfxFramebufferGLES::kPending, GfxFramebufferGLES::kCurrent })
    {
        GfxRenderTargetSetup& setup = framebuffer.GetSetup(builtin);
        for (RenderSurfaceBase*& color : setup.color)
            if (color == record)
                color = nullptr;
        if (setup.depth == record)
            setup.depth = nullptr;
    }
    ForgetShellTexture(*device, record);
    device->DeallocRenderSurface(record);
}

extern "C" void ZuvevDisableRenderBuffers(ZuvevRenderSurface* color, ZuvevRenderSurface* depth)
{
    if (GfxDeviceGLES* device = GLESDevice())
        device->FinishRendering();
    RenderManager* renderManager = GetRenderManagerPtr();
    if (renderManager == nullptr)
        return;
    // Clearing a target texture moves the camera between the lists: walk copies.
    for (const RenderManager::CameraList* list : { &renderManager->GetOnscreenCameras(), &renderManager->GetOffscreenCameras() })
    {
        const RenderManager::CameraList cameras = *list;
        for (Camera* camera : cameras)
        {
            const bool rendersInto = (color != nullptr && camera->GetCurrentTargetColorSurface() == AsSurface(color)) ||
                                     (depth != nullptr && camera->GetCurrentTargetDepthSurface() == AsSurface(depth));
            if (!rendersInto)
                continue;
            camera->SetTargetTexture(nullptr);
            camera->SetCurrentTargetSurfaces(nullptr, nullptr);
        }
    }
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
    const TextureID blitID = blit.GetTextureID();
    const RenderSurfaceBase* from = AsSurface(source);
    s_BlitRecord.texture = gles::GetGLTexture(from->textureID);
    s_BlitRecord.dimension = kTexDim2D;
    if (s_BlitRecord.texture == 0)
    {
        ErrorString("The back-buffer blit needs a source surface over a texture.");
        return;
    }
    TextureIdMap::UpdateTexture(blitID, reinterpret_cast<intptr_t>(&s_BlitRecord));
    blit.SetDataSize(from->width, from->height);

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
    const GfxDevice* real = GetUncheckedRealGfxDevice();
    if (real != nullptr && real->GetRenderer() == kGfxRendererMetal)
    {
        metal::StartFrame(AsSurface(color), AsSurface(depth));
        return;
    }
    GfxDeviceGLES* device = GLESDevice();
    if (device != nullptr && color != nullptr)
    {
        device->SetBackBufferColorDepthSurface(AsSurface(color), AsSurface(depth));
        device->GetFramebuffer().Activate(GfxFramebufferGLES::kDefault, false);
    }
    ZuvevStartFrameRendering();
}

extern "C" void ZuvevEndFrame()
{
    const GfxDevice* real = GetUncheckedRealGfxDevice();
    if (real == nullptr || real->GetRenderer() != kGfxRendererMetal)
        return;
    if (mtl::CommandBuffer* buffer = metal::PrepareEndFrame())
        buffer->commit();
}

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
