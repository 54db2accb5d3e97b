#include "Classes/Zuvev/DisplaySurfaceGLES.h"

#include <cstdio>

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/Zuvev/ContextEAGL.h"
#include "Classes/Zuvev/DisplayManager.h"
#include "Classes/Zuvev/ShellAssert.h"
#include "Classes/Zuvev/TextureCache.h"
#include "Platform/Display/PlatformDisplay.h"
#include "Platform/EGL/PlatformEGL.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/Screenshot/DisplayAndCaptureEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
    RenderingCapsGLES s_Caps = {};
    SurfaceBuildCountsGLES s_BuildCounts = {};

    const unsigned kDraw = 0;
    const unsigned kRead = 1;

    // The API the record's context runs: "above API 2" picks the core calls.
    bool AboveAPI2(const ZuvevDisplaySurfaceGLES* surface)
    {
        return ZuvevContextAPI(surface->context) > apiOpenGLES2;
    }

    bool Multisampled(const ZuvevDisplaySurfaceGLES* surface)
    {
        return _supportsMSAA && surface->sampleCount > 1;
    }

    // A framebuffer the driver does not complete would only show black frames:
    // say which one, and why, once for each build.
    void CheckFramebufferComplete(uint32_t framebuffer, const char* file, int line)
    {
        const GLenum status = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER);
        GLESAssert();
        if (status != GL_FRAMEBUFFER_COMPLETE)
        {
            std::printf("OpenGLES framebuffer %u incomplete: status 0x%04X in %s:%i\n", framebuffer, status, file, line);
            std::fflush(stdout);
        }
    }
#define CHECK_FRAMEBUFFER(fb) CheckFramebufferComplete(fb, __FILE__, __LINE__)

    void RenderbufferStorageMultisample(const ZuvevDisplaySurfaceGLES* surface, GLenum format)
    {
        if (AboveAPI2(surface))
            GLES_CHK(glRenderbufferStorageMultisample(GL_RENDERBUFFER, surface->sampleCount, format, surface->targetWidth, surface->targetHeight));
        else
        {
            // OpenGL ES 2 multisamples only through the extension the driver reports.
            auto storage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEAPPLEPROC>(egl::GetExtensionProcAddress("glRenderbufferStorageMultisampleAPPLE"));
            if (storage != nullptr)
                GLES_CHK(storage(GL_RENDERBUFFER, surface->sampleCount, format, surface->targetWidth, surface->targetHeight));
        }
    }

    void Discard(const ZuvevDisplaySurfaceGLES* surface, GLenum target, GLsizei count, const GLenum* attachments)
    {
        if (AboveAPI2(surface))
            GLES_CHK(glInvalidateFramebuffer(target, count, attachments));
        else if (auto discard = reinterpret_cast<PFNGLDISCARDFRAMEBUFFEREXTPROC>(egl::GetExtensionProcAddress("glDiscardFramebufferEXT")))
            GLES_CHK(discard(target, count, attachments));
    }

    // The invalidate names of the default framebuffer differ from a bound one's.
    const GLenum kColorDepthStencil[] = { GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT };
    const GLenum kDepthStencil[] = { GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT };

    // The engine's GL state cache belongs to the context it renders with (the
    // main display's): bind through it there, straight elsewhere, so that its
    // cache never records a binding of another context.
    void BindFramebuffer(const ZuvevDisplaySurfaceGLES* surface, unsigned kind, uint32_t framebuffer)
    {
        const ZuvevDisplaySurfaceBase* main = ShellMainDisplaySurface();
        if (main == nullptr || main == surface || static_cast<const ZuvevDisplaySurfaceGLES*>(main)->context == surface->context)
            ZuvevBindFramebuffer(kind, framebuffer);
        else
            GLES_CHK(glBindFramebuffer(kind == kRead ? GL_READ_FRAMEBUFFER : GL_DRAW_FRAMEBUFFER, framebuffer));
    }

    // The engine's surface records are made with the engine's own context
    // current (the main display's): they only name objects of the share group.
    ZuvevContextRef EngineContext(const ZuvevDisplaySurfaceGLES* surface)
    {
        const ZuvevDisplaySurfaceBase* main = ShellMainDisplaySurface();
        const ZuvevContextRef context = main != nullptr && main->api != apiMetal ? static_cast<const ZuvevDisplaySurfaceGLES*>(main)->context : nullptr;
        return context != nullptr ? context : surface->context;
    }

    RenderSurfaceDesc Descriptor(uint32_t width, uint32_t height, int samples)
    {
        RenderSurfaceDesc desc;
        desc.width = (int)width;
        desc.height = (int)height;
        desc.depth = 1;
        desc.samples = samples;
        desc.backBuffer = true;
        return desc;
    }

    void ReleaseSurface(ZuvevRenderSurface*& surface)
    {
        if (surface != nullptr)
            ZuvevDestroyExternalSurface(surface);
        surface = nullptr;
    }
}

bool AllocateRenderBufferStorageFromEAGLLayer(ZuvevContextRef context, display::GLLayer* layer)
{
    return egl::RenderbufferStorageFromLayer(static_cast<egl::Context>(context), layer);
}

void DeallocateRenderBufferStorageFromEAGLLayer(ZuvevContextRef context)
{
    egl::RenderbufferStorageFromLayer(static_cast<egl::Context>(context), nullptr);
}

const RenderingCapsGLES& GetRenderingCapsGLES()
{
    return s_Caps;
}

SurfaceBuildCountsGLES& GetSurfaceBuildCountsGLES()
{
    return s_BuildCounts;
}

void OverrideRenderingCapsGLES(const RenderingCapsGLES& caps)
{
    s_Caps = caps;
}

void InitRenderingGLES()
{
    const int api = ShellSelectedRenderingAPI();
    ZUVEV_FATAL_CONDITION(api == apiOpenGLES2 || api == apiOpenGLES3);
    if (api == apiOpenGLES3)
    {
        s_Caps.discardSupported = true;
        s_Caps.packedDepthStencilSupported = true;
        _supportsMSAA = true;
        return;
    }
    s_Caps.discardSupported = ZuvevHasRenderingAPIExtension("GL_EXT_discard_framebuffer") != 0;
    s_Caps.packedDepthStencilSupported = ZuvevHasRenderingAPIExtension("GL_OES_packed_depth_stencil") != 0;
    _supportsMSAA = ZuvevHasRenderingAPIExtension("GL_APPLE_framebuffer_multisample") != 0;
}

void CreateSystemRenderingSurfaceGLES(ZuvevDisplaySurfaceGLES* surface)
{
    ++s_BuildCounts.system;
    EAGLContextSetCurrentAutoRestore autoRestore(surface->context);
    DestroySystemRenderingSurfaceGLES(surface);

    surface->layer->SetOpaque(true);
    surface->layer->SetDrawableProperties(false, display::kDrawableRGBA8);
    surface->colorFormat = GL_RGBA8;

    GLES_CHK(glGenRenderbuffers(1, &surface->systemColorRB));
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
    AllocateRenderBufferStorageFromEAGLLayer(surface->context, surface->layer);

    GLES_CHK(glGenFramebuffers(1, &surface->systemFB));
    BindFramebuffer(surface, kDraw, surface->systemFB);
    GLES_CHK(glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->systemColorRB));
    CHECK_FRAMEBUFFER(surface->systemFB);
}

void DestroySystemRenderingSurfaceGLES(ZuvevDisplaySurfaceGLES* surface)
{
    EAGLContextSetCurrentAutoRestore autoRestore(surface->context);
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
    BindFramebuffer(surface, kDraw, 0);

    if (surface->systemColorRB != 0)
    {
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
        DeallocateRenderBufferStorageFromEAGLLayer(surface->context);
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
        GLES_CHK(glDeleteRenderbuffers(1, &surface->systemColorRB));
        surface->systemColorRB = 0;
    }
    // Without a target or multisampled framebuffer the depth buffer hangs on
    // the system framebuffer and goes with it.
    if (surface->targetFB == 0 && surface->msaaFB == 0 && surface->depthRB != 0)
    {
        GLES_CHK(glDeleteRenderbuffers(1, &surface->depthRB));
        surface->depthRB = 0;
    }
    if (surface->systemFB != 0)
    {
        GLES_CHK(glDeleteFramebuffers(1, &surface->systemFB));
        surface->systemFB = 0;
    }
}

void CreateRenderingSurfaceGLES(ZuvevDisplaySurfaceGLES* surface)
{
    ++s_BuildCounts.rendering;
    EAGLContextSetCurrentAutoRestore autoRestore(surface->context);
    DestroyRenderingSurfaceGLES(surface);

    const bool needRenderingSurface = surface->targetWidth != surface->systemWidth || surface->targetHeight != surface->systemHeight ||
                                      surface->useTextureCache;
    if (needRenderingSurface)
    {
        if (surface->useTextureCache)
            surface->readableTextureCache = CreateCVTextureCache();
        if (surface->readableTextureCache != nullptr)
        {
            surface->readableTexture = CreateReadableRTFromCVTextureCache(surface->readableTextureCache, surface->targetWidth, surface->targetHeight,
                                                                          &surface->readablePixelBuffer);
            if (surface->readableTexture != nullptr)
                surface->targetColorTexture = GetGLTextureFromCVTextureCache(surface->readableTexture);
        }
        // A cache texture that could not be made leaves a plain texture, not
        // a framebuffer over nothing.
        const bool fromCache = surface->targetColorTexture != 0;
        if (!fromCache)
            GLES_CHK(glGenTextures(1, &surface->targetColorTexture));

        GLint oldTexture = 0;
        GLES_CHK(glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldTexture));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, surface->targetColorTexture));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        if (!fromCache)
            GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, surface->targetWidth, surface->targetHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));

        GLES_CHK(glGenFramebuffers(1, &surface->targetFB));
        BindFramebuffer(surface, kDraw, surface->targetFB);
        GLES_CHK(glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->targetColorTexture, 0));
        CHECK_FRAMEBUFFER(surface->targetFB);
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, (GLuint)oldTexture));
    }

    if (Multisampled(surface))
    {
        GLES_CHK(glGenRenderbuffers(1, &surface->msaaColorRB));
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->msaaColorRB));
        GLES_CHK(glGenFramebuffers(1, &surface->msaaFB));
        BindFramebuffer(surface, kDraw, surface->msaaFB);
        RenderbufferStorageMultisample(surface, surface->colorFormat);
        GLES_CHK(glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->msaaColorRB));
        CHECK_FRAMEBUFFER(surface->msaaFB);
    }
}

void DestroyRenderingSurfaceGLES(ZuvevDisplaySurfaceGLES* surface)
{
    EAGLContextSetCurrentAutoRestore autoRestore(surface->context);
    if (surface->targetColorTexture != 0 && surface->readableTexture == nullptr)
        GLES_CHK(glDeleteTextures(1, &surface->targetColorTexture));
    surface->targetColorTexture = 0;

    BindFramebuffer(surface, kDraw, 0);
    BindFramebuffer(surface, kRead, 0);

    ReleaseCVCacheTexture(surface->readableTexture);
    ReleasePixelBuffer(surface->readablePixelBuffer);
    ReleaseCVTextureCache(surface->readableTextureCache);
    surface->readableTexture = nullptr;
    surface->readablePixelBuffer = nullptr;
    surface->readableTextureCache = nullptr;

    if (surface->targetFB != 0)
        GLES_CHK(glDeleteFramebuffers(1, &surface->targetFB));
    if (surface->msaaColorRB != 0)
        GLES_CHK(glDeleteRenderbuffers(1, &surface->msaaColorRB));
    if (surface->msaaFB != 0)
        GLES_CHK(glDeleteFramebuffers(1, &surface->msaaFB));
    surface->targetFB = surface->msaaColorRB = surface->msaaFB = 0;
}

void CreateSharedDepthbufferGLES(ZuvevDisplaySurfaceGLES* surface)
{
    ++s_BuildCounts.depth;
    EAGLContextSetCurrentAutoRestore autoRestore(surface->context);
    DestroySharedDepthbufferGLES(surface);
    if (surface->disableDepthStencil)
        return;

    surface->depthFormat = s_Caps.packedDepthStencilSupported ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    GLES_CHK(glGenRenderbuffers(1, &surface->depthRB));
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->depthRB));
    if (Multisampled(surface))
        RenderbufferStorageMultisample(surface, surface->depthFormat);
    else
        GLES_CHK(glRenderbufferStorage(GL_RENDERBUFFER, surface->depthFormat, surface->targetWidth, surface->targetHeight));

    AttachSharedDepthbufferGLES(surface);
}

void AttachSharedDepthbufferGLES(ZuvevDisplaySurfaceGLES* surface)
{
    if (surface->depthRB == 0)
        return;
    EAGLContextSetCurrentAutoRestore autoRestore(surface->context);
    const uint32_t framebuffer = surface->msaaFB != 0 ? surface->msaaFB : surface->targetFB != 0 ? surface->targetFB : surface->systemFB;
    BindFramebuffer(surface, kDraw, framebuffer);
    GLES_CHK(glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface->depthRB));
    if (s_Caps.packedDepthStencilSupported)
        GLES_CHK(glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, surface->depthRB));
    CHECK_FRAMEBUFFER(framebuffer);
}

void DestroySharedDepthbufferGLES(ZuvevDisplaySurfaceGLES* surface)
{
    EAGLContextSetCurrentAutoRestore autoRestore(surface->context);
    if (surface->depthRB != 0)
    {
        GLES_CHK(glDeleteRenderbuffers(1, &surface->depthRB));
        surface->depthRB = 0;
    }
}

void CreateZuvevRenderBuffersGLES(ZuvevDisplaySurfaceGLES* surface)
{
    ++s_BuildCounts.engineFacing;
    EAGLContextSetCurrentAutoRestore autoRestore(EngineContext(surface));
    const RenderSurfaceDesc target = Descriptor(surface->targetWidth, surface->targetHeight, surface->sampleCount);
    const RenderSurfaceDesc system = Descriptor(surface->systemWidth, surface->systemHeight, 1);

    uint32_t framebuffer = surface->systemFB, texture = 0, renderbuffer = surface->systemColorRB;
    if (surface->msaaFB != 0)
        framebuffer = surface->msaaFB, renderbuffer = surface->msaaColorRB;
    else if (surface->targetFB != 0)
        framebuffer = surface->targetFB, texture = surface->targetColorTexture, renderbuffer = 0;

    surface->engineColorBuffer = ZuvevCreateExternalSurfaceGLES(surface->engineColorBuffer, 1, texture, renderbuffer, (int)surface->colorFormat, &target);
    if (surface->depthRB != 0)
        surface->engineDepthBuffer = ZuvevCreateExternalSurfaceGLES(surface->engineDepthBuffer, 0, 0, surface->depthRB, (int)surface->depthFormat, &target);
    else
        surface->engineDepthBuffer = ZuvevCreateDummySurface(surface->engineDepthBuffer, 0, &target);
    ZuvevRegisterFBO(surface->engineColorBuffer, surface->engineDepthBuffer, framebuffer);

    if (surface->msaaFB != 0 || surface->targetFB != 0)
    {
        surface->systemColorBuffer = ZuvevCreateExternalSurfaceGLES(surface->systemColorBuffer, 1, 0, surface->systemColorRB, (int)surface->colorFormat, &system);
        surface->systemDepthBuffer = ZuvevCreateDummySurface(surface->systemDepthBuffer, 0, &system);
        ZuvevRegisterFBO(surface->systemColorBuffer, surface->systemDepthBuffer, surface->systemFB);
    }
    else
    {
        ReleaseSurface(surface->systemColorBuffer);
        ReleaseSurface(surface->systemDepthBuffer);
    }

    if (surface->msaaFB != 0 && surface->targetFB != 0)
        surface->resolvedColorBuffer = ZuvevCreateExternalSurfaceGLES(surface->resolvedColorBuffer, 1, surface->targetColorTexture, 0, (int)surface->colorFormat, &target);
    else
        ReleaseSurface(surface->resolvedColorBuffer);
}

void DestroyZuvevRenderBuffersGLES(ZuvevDisplaySurfaceGLES* surface)
{
    EAGLContextSetCurrentAutoRestore autoRestore(EngineContext(surface));
    ReleaseSurface(surface->engineColorBuffer);
    ReleaseSurface(surface->systemColorBuffer);
    ReleaseSurface(surface->engineDepthBuffer);
    ReleaseSurface(surface->systemDepthBuffer);
    ReleaseSurface(surface->resolvedColorBuffer);
}

void PreparePresentGLES(ZuvevDisplaySurfaceGLES* surface)
{
    {
        EAGLContextSetCurrentAutoRestore autoRestore(surface->context);
        // What the engine's frame left pending is not the present's to report.
        for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i)
        {
        }
        if (Multisampled(surface))
        {
            BindFramebuffer(surface, kRead, surface->msaaFB);
            BindFramebuffer(surface, kDraw, surface->targetFB != 0 ? surface->targetFB : surface->systemFB);
            if (s_Caps.discardSupported)
                Discard(surface, GL_READ_FRAMEBUFFER, 2, kDepthStencil);
            if (AboveAPI2(surface))
                GLES_CHK(glBlitFramebuffer(0, 0, surface->targetWidth, surface->targetHeight, 0, 0, surface->targetWidth, surface->targetHeight,
                                           GL_COLOR_BUFFER_BIT, GL_NEAREST));
            else if (auto resolve = reinterpret_cast<PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC>(egl::GetExtensionProcAddress("glResolveMultisampleFramebufferAPPLE")))
                GLES_CHK(resolve());
        }
        if (surface->screenshotAllowed && ZuvevIsCaptureScreenshotRequested())
        {
            BindFramebuffer(surface, kRead, surface->targetFB != 0 ? surface->targetFB : surface->systemFB);
            ZuvevCaptureScreenshot();
        }
    }

    ShellNotifyFrameResolved();

    if (surface->targetColorTexture != 0)
    {
        ZuvevDisplaySurfaceBase* main = ShellMainDisplaySurface();
        EAGLContextSetCurrentAutoRestore autoRestore(main);
        ZUVEV_FATAL_CONDITION(surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0);
        ZuvevBlitToBackbuffer(surface->resolvedColorBuffer != nullptr ? surface->resolvedColorBuffer : surface->engineColorBuffer,
                              surface->systemColorBuffer, surface->systemDepthBuffer);
    }

    if (s_Caps.discardSupported)
    {
        EAGLContextSetCurrentAutoRestore autoRestore(surface->context);
        if (surface->msaaFB != 0)
            Discard(surface, GL_READ_FRAMEBUFFER, 3, kColorDepthStencil);
        if (surface->targetFB != 0)
        {
            BindFramebuffer(surface, kDraw, surface->targetFB);
            Discard(surface, GL_DRAW_FRAMEBUFFER, 3, kColorDepthStencil);
        }
        BindFramebuffer(surface, kDraw, surface->systemFB);
        Discard(surface, GL_DRAW_FRAMEBUFFER, 2, kDepthStencil);
    }
}

void PresentGLES(ZuvevDisplaySurfaceGLES* surface)
{
    if (surface->context == nullptr || surface->systemColorRB == 0)
        return;
    EAGLContextSetCurrentAutoRestore autoRestore(surface->context);
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
    egl::PresentRenderbuffer(static_cast<egl::Context>(surface->context));
}

void StartFrameRenderingGLES(ZuvevDisplaySurfaceGLES*) {}
void EndFrameRenderingGLES(ZuvevDisplaySurfaceGLES*) {}
