// The device's render-target switches, clears and the screen capture. The
// framebuffer manager of the current context holds every framebuffer object
// and binds lazily; the device decides when a switch counts.

#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GraphicsCaps.h"

void GfxDeviceGLES::Clear(unsigned clearFlags, const ColorRGBAf& color, float depth, unsigned stencil)
{
    GetFramebuffer().Clear(clearFlags, color, depth, (int)stencil);
}

void GfxDeviceGLES::RenderTargetBarrier()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.hasBlendAdvanced && !caps.hasBlendAdvancedCoherent && m_Api.glBlendBarrier != nullptr)
        m_Api.glBlendBarrier();
}

void GfxDeviceGLES::SetRenderTargets(const GfxRenderTargetSetup& targets)
{
    GfxFramebufferGLES& framebuffer = GetFramebuffer();
    const GLESRenderTargetSetup requested(targets);
    if ((targets.flags & 0x10) == 0 && requested == GLESRenderTargetSetup(framebuffer.GetSetup(GfxFramebufferGLES::kCurrent)) &&
        requested == GLESRenderTargetSetup(framebuffer.GetSetup(GfxFramebufferGLES::kPending)))
        return;
    // The real device counts (a threaded client's worker drives this one);
    // before any is installed, this one.
    GfxDevice* real = GetUncheckedRealGfxDevice();
    ++(real != nullptr ? real : this)->GetFrameStats().m_StateChanges[0];
    framebuffer.Activate(targets);
    framebuffer.GenerateMipmapsIfNeeded();
}

void GfxDeviceGLES::DiscardContents(RenderSurfaceHandle& surface)
{
    if (surface.IsValid())
        GetFramebuffer().DiscardContents(surface);
}

RenderSurfaceHandle GfxDeviceGLES::GetActiveRenderColorSurface(int index) const
{
    const GfxRenderTargetSetup& setup = GetFramebuffer().GetSetup(GfxFramebufferGLES::kPending);
    if (index < 0 || index >= kMaxSupportedRenderTargets)
        return RenderSurfaceHandle();
    return RenderSurfaceHandle(setup.color[index]);
}

RenderSurfaceHandle GfxDeviceGLES::GetActiveRenderDepthSurface() const
{
    return RenderSurfaceHandle(GetFramebuffer().GetSetup(GfxFramebufferGLES::kPending).depth);
}

int GfxDeviceGLES::GetActiveRenderTargetCount() const
{
    return GetFramebuffer().GetSetup(GfxFramebufferGLES::kPending).colorCount;
}

int GfxDeviceGLES::GetCurrentTargetAA() const
{
    return GetFramebuffer().GetSamplesCount();
}

void GfxDeviceGLES::SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    GetFramebuffer().SetBackBufferColorDepthSurface(color, depth);
    GfxDevice::SetBackBufferColorDepthSurface(color, depth);
}

// False when no storage resulted (the driver refused it), so that the
// surface is marked failed; a dummy surface never has storage.
bool GfxDeviceGLES::CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, RenderTextureFormat format)
{
    RenderSurfaceGLES* gles = static_cast<RenderSurfaceGLES*>(surface);
    const gl::TexFormat glFormat = m_Api.translate.GetFormat(format, (surface->flags & kSurfaceSRGB) != 0 ? kTexColorSpaceSRGB : kTexColorSpaceLinear);
    return gles::CreateColorRenderSurface(m_Api, gles, glFormat);
}

bool GfxDeviceGLES::CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, DepthBufferFormat format)
{
    return gles::CreateDepthRenderSurface(m_Api, static_cast<RenderSurfaceGLES*>(surface), m_Api.translate.GetFormat(format));
}

void GfxDeviceGLES::DestroyRenderSurfacePlatform(RenderSurfaceBase* surface)
{
    GetFramebuffer().ReleaseFramebuffer(surface, m_Context);
}

bool GfxDeviceGLES::CaptureScreenshot(int left, int bottom, int width, int height, unsigned char* rgba32)
{
    if (rgba32 == nullptr || width <= 0 || height <= 0)
        return false;
    m_Api.BindFramebuffer(gl::kReadFramebuffer, m_Api.GetFramebufferBinding(gl::kDrawFramebuffer));
    m_Api.glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
    return true;
}

void GfxDeviceGLES::ResolveColorSurface(RenderSurfaceHandle srcHandle, RenderSurfaceHandle dstHandle)
{
    RenderSurfaceGLES* source = static_cast<RenderSurfaceGLES*>(srcHandle.object);
    RenderSurfaceGLES* destination = static_cast<RenderSurfaceGLES*>(dstHandle.object);
    if (source == nullptr || destination == nullptr || !source->colorSurface || !destination->colorSurface)
    {
        DebugStringToFile("RenderTexture: Resolving non-color surfaces.", 0, __FILE__, __LINE__, 512);
        return;
    }
    const TextureInfoGLES* record = reinterpret_cast<const TextureInfoGLES*>(TextureIdMap::QueryNativeTexture(destination->textureID));
    const bool sourceHasStorage = source->buffer != 0 || gles::GetGLTexture(source->textureID) != 0;
    if (record == nullptr || record->texture == 0 || !sourceHasStorage)
    {
        DebugStringToFile("RenderTexture: Resolving NULL buffers.", 0, __FILE__, __LINE__, 512);
        return;
    }
    MemoryBarrierImmediate(record->lastWriteSerial, MemoryBarrierTrackerGLES::kTypeFramebuffer);
    GfxFramebufferGLES& framebuffer = GetFramebuffer();
    framebuffer.Prepare();
    framebuffer.ReadbackResolveMSAA(destination, source);
}

void GfxDeviceGLES::ResolveDepthIntoTexture(RenderSurfaceHandle, RenderSurfaceHandle depthHandle)
{
    if (!depthHandle.IsValid())
        return;
    if (const TextureInfoGLES* record = reinterpret_cast<const TextureInfoGLES*>(TextureIdMap::QueryNativeTexture(depthHandle.object->textureID)))
        MemoryBarrierImmediate(record->lastWriteSerial, MemoryBarrierTrackerGLES::kTypeFramebuffer);
    GfxFramebufferGLES& framebuffer = GetFramebuffer();
    framebuffer.Prepare();
    framebuffer.ReadbackDepthIntoRenderTexture(depthHandle.object);
}

void GfxDeviceGLES::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    if (surface == nullptr || name == nullptr || !GetGraphicsCaps().gles.hasDebugLabel || gles::IsDummySurface(surface))
        return;
    const RenderSurfaceGLES* gles = static_cast<const RenderSurfaceGLES*>(surface);
    if (surface->textureID == TextureID(0))
    {
        if (gles->buffer != 0)
            m_Api.DebugLabel(gl::kRenderbuffer, gles->buffer, 0, name);
        return;
    }
    const GLuint texture = gles::GetGLTexture(surface->textureID);
    if (texture != 0)
        m_Api.DebugLabel(gl::kTexture, texture, 0, name);
}

void GfxDeviceGLES::SetStereoTarget(StereoscopicEye eye)
{
    const GLenum kBackLeft = 0x0402, kBackRight = 0x0403;  // desktop names, not in the ES headers
    const GLenum buffer = eye == 0 ? kBackLeft : kBackRight;
    m_Api.BindFramebufferDrawBuffers(GetFramebuffer().GetDefaultFBO(), 1, &buffer);
}
