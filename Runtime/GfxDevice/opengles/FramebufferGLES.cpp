#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GfxContextGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    const uint8_t kLoadActionDontCare = 2;
    const uint8_t kStoreActionDontCare = 1;

    uint32_t SurfaceTextureID(const RenderSurfaceBase* surface)
    {
        return surface != nullptr ? (uint32_t)surface->textureID : 0;
    }

    uint32_t SurfaceRenderbuffer(const RenderSurfaceBase* surface)
    {
        return surface != nullptr ? static_cast<const RenderSurfaceGLES*>(surface)->buffer : 0;
    }

    uint32_t SurfaceStencilRenderbuffer(const RenderSurfaceBase* surface)
    {
        return surface != nullptr ? static_cast<const RenderSurfaceGLES*>(surface)->stencilBuffer : 0;
    }

    bool SameRect(const RectT<int>& a, const RectT<int>& b)
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }

    bool SurfaceInSetup(const GfxRenderTargetSetup& setup, const RenderSurfaceBase* surface)
    {
        for (int i = 0; i < setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
            if (setup.color[i] == surface)
                return true;
        return setup.depth == surface;
    }

    bool SurfaceHasStencil(const RenderSurfaceBase* depth)
    {
        const RenderSurfaceGLES* surface = static_cast<const RenderSurfaceGLES*>(depth);
        return surface->hasStencil != 0 || gl::IsFormatDepthStencil((gl::TexFormat)surface->format);
    }

    void ResetDefaultSurface(RenderSurfaceGLES& surface, bool color)
    {
        std::memset(static_cast<void*>(&surface), 0, sizeof(surface));
        surface.dim = kTexDim2D;
        surface.samples = 1;
        surface.colorSurface = color ? 1 : 0;
        surface.hasStencil = 1;
    }
}

namespace gles
{
    void FillRenderTargetSetup(GfxRenderTargetSetup* setup, RenderSurfaceBase* color, RenderSurfaceBase* depth)
    {
        std::memset(setup, 0, sizeof(*setup));
        setup->color[0] = color;
        setup->depth = depth;
        setup->colorCount = color != nullptr ? 1 : 0;
        setup->cubemapFace = -1;
    }

    uint32_t GetGLTexture(TextureID texture)
    {
        const TextureInfoGLES* info = reinterpret_cast<const TextureInfoGLES*>(TextureIdMap::QueryNativeTexture(texture));
        return info != nullptr ? info->texture : 0;
    }
}

GLESRenderTargetSetup::GLESRenderTargetSetup(const GfxRenderTargetSetup& setup)
{
    std::memset(this, 0, sizeof(*this));
    const int count = std::clamp(setup.colorCount, 0, (int)kMaxSupportedRenderTargets);
    colorCount = (count == 1 && gles::IsDummySurface(setup.color[0])) ? 0 : (uint32_t)count;
    for (uint32_t i = 0; i < colorCount; ++i)
    {
        colorTextureID[i] = SurfaceTextureID(setup.color[i]);
        colorRenderbuffer[i] = SurfaceRenderbuffer(setup.color[i]);
    }
    hasDepth = setup.depth != nullptr && !gles::IsDummySurface(setup.depth);
    if (hasDepth)
    {
        depthTextureID = SurfaceTextureID(setup.depth);
        depthRenderbuffer = SurfaceRenderbuffer(setup.depth);
        stencilRenderbuffer = SurfaceStencilRenderbuffer(setup.depth);
    }
    mipLevel = (uint32_t)setup.mipLevel;
    cubemapFace = setup.cubemapFace;
}

bool GLESRenderTargetSetup::operator<(const GLESRenderTargetSetup& other) const
{
    if (colorCount != other.colorCount)
        return colorCount < other.colorCount;
    for (uint32_t i = 0; i < colorCount; ++i)
    {
        if (colorTextureID[i] != other.colorTextureID[i])
            return colorTextureID[i] < other.colorTextureID[i];
        if (colorRenderbuffer[i] != other.colorRenderbuffer[i])
            return colorRenderbuffer[i] < other.colorRenderbuffer[i];
    }
    if (hasDepth != other.hasDepth)
        return hasDepth < other.hasDepth;
    if (hasDepth)
    {
        if (depthRenderbuffer != other.depthRenderbuffer)
            return depthRenderbuffer < other.depthRenderbuffer;
        if (depthTextureID != other.depthTextureID)
            return depthTextureID < other.depthTextureID;
        if (stencilRenderbuffer != other.stencilRenderbuffer)
            return stencilRenderbuffer < other.stencilRenderbuffer;
    }
    if (mipLevel != other.mipLevel)
        return mipLevel < other.mipLevel;
    return cubemapFace < other.cubemapFace;
}

bool GLESRenderTargetSetup::operator==(const GLESRenderTargetSetup& other) const
{
    return !(*this < other) && !(other < *this);
}

bool GLESRenderTargetSetup::HasTexture(uint32_t textureID) const
{
    if (textureID == 0)
        return false;
    for (uint32_t i = 0; i < colorCount; ++i)
        if (colorTextureID[i] == textureID)
            return true;
    return hasDepth && depthTextureID == textureID;
}

bool GLESRenderTargetSetup::HasRenderbuffer(uint32_t renderbuffer) const
{
    if (renderbuffer == 0)
        return false;
    for (uint32_t i = 0; i < colorCount; ++i)
        if (colorRenderbuffer[i] == renderbuffer)
            return true;
    return hasDepth && (depthRenderbuffer == renderbuffer || stencilRenderbuffer == renderbuffer);
}

GfxFramebufferGLES::GfxFramebufferGLES(ApiGLES& api, void* context)
    : m_CurrentViewport(0, 0, 0, 0), m_CurrentScissor(0, 0, 0, 0), m_RequestedViewport(0, 0, 0, 0),
      m_RequestedScissor(0, 0, 0, 0), m_Context(context), m_Api(api)
{
    std::memset(&m_DefaultSetup, 0, sizeof(m_DefaultSetup));
    m_DefaultSetup.cubemapFace = -1;
    m_CurrentSetup = m_DefaultSetup;
    m_PendingSetup = m_DefaultSetup;
    std::memset(static_cast<void*>(&m_DefaultColor), 0, sizeof(m_DefaultColor));
    std::memset(static_cast<void*>(&m_DefaultDepth), 0, sizeof(m_DefaultDepth));
}

GfxFramebufferGLES::~GfxFramebufferGLES()
{
    // The framebuffer objects belong to the context and go with it; the blit
    // quad's program and buffers are released while the context still exists.
    if (m_BlitQuad.program != 0)
        gles::UninitializeBlitFramebuffer(m_BlitQuad);
}

const GfxRenderTargetSetup& GfxFramebufferGLES::GetSetup(Builtin builtin) const
{
    return builtin == kDefault ? m_DefaultSetup : (builtin == kPending ? m_PendingSetup : m_CurrentSetup);
}

GfxRenderTargetSetup& GfxFramebufferGLES::GetSetup(Builtin builtin)
{
    return builtin == kDefault ? m_DefaultSetup : (builtin == kPending ? m_PendingSetup : m_CurrentSetup);
}

void GfxFramebufferGLES::BuildDefaultSetup()
{
    gles::FillRenderTargetSetup(&m_DefaultSetup, &m_DefaultColor, &m_DefaultDepth);
}

void GfxFramebufferGLES::SetupDefaultFramebuffer(RenderSurfaceBase** outColor, RenderSurfaceBase** outDepth, uint32_t name)
{
    ResetDefaultSurface(m_DefaultColor, true);
    ResetDefaultSurface(m_DefaultDepth, false);
    BuildDefaultSetup();
    if (name == 0xFFFFFFFFu)
        name = CreateFramebuffer(m_DefaultSetup);
    m_FramebufferMap[GLESRenderTargetSetup(m_DefaultSetup)] = name;
    m_PendingSetup = m_DefaultSetup;
    m_CurrentSetup = m_DefaultSetup;
    if (outColor != nullptr)
        *outColor = &m_DefaultColor;
    if (outDepth != nullptr)
        *outDepth = &m_DefaultDepth;
    m_DefaultFBO = name;
}

void GfxFramebufferGLES::UpdateDefaultFramebuffer(const RenderSurfaceBase* color, const RenderSurfaceBase* depth, uint32_t name)
{
    if (color != nullptr)
        m_DefaultColor = *static_cast<const RenderSurfaceGLES*>(color);
    if (depth != nullptr)
        m_DefaultDepth = *static_cast<const RenderSurfaceGLES*>(depth);
    BuildDefaultSetup();
    m_FramebufferMap[GLESRenderTargetSetup(m_DefaultSetup)] = name;
    m_DefaultFBO = name;
    RetargetDefaultSurfaceUsers();
}

void GfxFramebufferGLES::SetBackBufferColorDepthSurface(const RenderSurfaceBase* color, const RenderSurfaceBase* depth)
{
    if (color != nullptr)
        m_DefaultColor = *static_cast<const RenderSurfaceGLES*>(color);
    if (depth != nullptr)
        m_DefaultDepth = *static_cast<const RenderSurfaceGLES*>(depth);
    BuildDefaultSetup();
    m_DefaultFBO = GetFramebufferName(m_DefaultSetup);
    RetargetDefaultSurfaceUsers();
}

void GfxFramebufferGLES::RetargetDefaultSurfaceUsers()
{
    // A pending setup naming the default surfaces now names their new
    // storage, and so compares equal to a request for it: without this, the
    // framebuffer still bound for their old storage (0 at start) would stay
    // bound and the engine would render into it.
    if (m_PendingSetup.color[0] != &m_DefaultColor && m_PendingSetup.depth != &m_DefaultDepth)
        return;
    m_PendingFramebuffer = GetFramebufferName(m_PendingSetup);
    m_Prepared = false;
}

uint32_t GfxFramebufferGLES::GetFramebufferName(const GfxRenderTargetSetup& setup)
{
    const GLESRenderTargetSetup key(setup);
    FramebufferMap::iterator it = m_FramebufferMap.find(key);
    if (it != m_FramebufferMap.end())
        return it->second;
    const uint32_t name = CreateFramebuffer(setup);
    m_FramebufferMap.insert(std::make_pair(key, name));
    return name;
}

uint32_t GfxFramebufferGLES::GetFramebufferNameFromColorAttachment(RenderSurfaceBase* color)
{
    GfxRenderTargetSetup setup;
    gles::FillRenderTargetSetup(&setup, color, nullptr);
    setup.colorCount = 1;
    return GetFramebufferName(setup);
}

uint32_t GfxFramebufferGLES::GetFramebufferNameFromDepthAttachment(RenderSurfaceBase* depth)
{
    GfxRenderTargetSetup setup;
    gles::FillRenderTargetSetup(&setup, nullptr, depth);
    return GetFramebufferName(setup);
}

void GfxFramebufferGLES::RegisterExternalFBO(const GfxRenderTargetSetup& setup, uint32_t name)
{
    m_FramebufferMap[GLESRenderTargetSetup(setup)] = name;
}

uint32_t GfxFramebufferGLES::CreateFramebuffer(const GfxRenderTargetSetup& setup)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    const uint32_t name = m_Api.CreateFramebuffer();
    const uint32_t previous = m_Api.GetFramebufferBinding(gl::kDrawFramebuffer);
    m_Api.BindFramebuffer(gl::kDrawFramebuffer, name);

    const int colorCount = std::clamp(setup.colorCount, 0, (int)kMaxSupportedRenderTargets);
    for (int i = 0; i < colorCount; ++i)
    {
        const RenderSurfaceGLES* surface = static_cast<const RenderSurfaceGLES*>(setup.color[i]);
        if (gles::IsDummySurface(surface))
            continue;
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + i;
        const uint32_t texture = gles::GetGLTexture(surface->textureID);
        if (texture != 0 && surface->format != 0)
        {
            int level = setup.mipLevel;
            if (level != 0 && !caps.hasMipLevelRendering)
            {
                WarningString("Warning: Rendering to mipmap levels other than zero is not supported on this device");
                level = 0;
            }
            if (surface->dim == kTexDimCube)
                m_Api.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + std::clamp(setup.cubemapFace, 0, 5), texture, level);
            else if (surface->samples > 1 && GetGraphicsCaps().hasMultiSampleAutoResolve && m_Api.glFramebufferTexture2DMultisample != nullptr)
                m_Api.glFramebufferTexture2DMultisample(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, level, surface->samples);
            else
                m_Api.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, level);
        }
        else
            m_Api.glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, surface->buffer);
    }

    const RenderSurfaceGLES* depth = static_cast<const RenderSurfaceGLES*>(setup.depth);
    if (depth != nullptr && !gles::IsDummySurface(depth))
    {
        const bool stencil = caps.hasPackedDepthStencil && gl::IsFormatDepthStencil((gl::TexFormat)depth->format);
        const uint32_t texture = gles::GetGLTexture(depth->textureID);
        if (texture != 0)
        {
            m_Api.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
            if (depth->stencilBuffer != 0 && stencil)
                m_Api.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth->stencilBuffer);
            else if (stencil && GetGraphicsCaps().canAttachDepthTextureAsStencil)
                m_Api.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
            else
                m_Api.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
        }
        else
        {
            m_Api.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->buffer);
            const uint32_t stencilBuffer = stencil ? (depth->stencilBuffer != 0 ? depth->stencilBuffer : depth->buffer) : 0;
            m_Api.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencilBuffer);
        }
    }

    if (colorCount > 0 && caps.hasDrawBuffers)
    {
        GLenum buffers[kMaxSupportedRenderTargets];
        for (int i = 0; i < colorCount; ++i)
            buffers[i] = gles::IsDummySurface(setup.color[i]) ? GL_NONE : (GLenum)(GL_COLOR_ATTACHMENT0 + i);
        m_Api.BindFramebufferDrawBuffers(name, colorCount, buffers);
    }
    else if (colorCount == 0 && caps.needsDrawBufferNoneWithoutColor)
    {
        const GLenum none = GL_NONE;
        m_Api.BindFramebufferDrawBuffers(name, 1, &none);
    }

    if (caps.hasDebugLabel)
        LabelFromAttachments(setup, name);

    m_Api.BindFramebuffer(gl::kDrawFramebuffer, previous);
    return name;
}

void GfxFramebufferGLES::LabelFromAttachments(const GfxRenderTargetSetup& setup, uint32_t name)
{
    // The framebuffer takes its attachments' label when they all share one.
    std::string label;
    bool any = false;
    const int colorCount = std::clamp(setup.colorCount, 0, (int)kMaxSupportedRenderTargets);
    for (int i = 0; i <= colorCount; ++i)
    {
        const RenderSurfaceGLES* surface = static_cast<const RenderSurfaceGLES*>(i < colorCount ? setup.color[i] : setup.depth);
        if (gles::IsDummySurface(surface))
            continue;
        char text[129] = {};
        GLsizei length = 0;
        const uint32_t texture = gles::GetGLTexture(surface->textureID);
        if (texture != 0)
            m_Api.GetDebugLabel(gl::kTexture, texture, sizeof(text), &length, text);
        else if (surface->buffer != 0)
            m_Api.GetDebugLabel(gl::kRenderbuffer, surface->buffer, sizeof(text), &length, text);
        if (any && label != text)
            return;
        label = text;
        any = true;
    }
    if (any && !label.empty())
        m_Api.DebugLabel(gl::kFramebuffer, name, 0, label.c_str());
}

uint32_t GfxFramebufferGLES::Activate(const GfxRenderTargetSetup& setup)
{
    // Contents the bound setup's surfaces do not keep are invalidated on leave.
    bool discardColor[kMaxSupportedRenderTargets] = {};
    bool discardDepth = false;
    bool any = false;
    const int count = std::min(m_CurrentSetup.colorCount, std::min(setup.colorCount, (int)kMaxSupportedRenderTargets));
    for (int i = 0; i < count; ++i)
    {
        RenderSurfaceBase* surface = m_CurrentSetup.color[i];
        if (surface == nullptr || setup.color[i] == nullptr)
            continue;
        discardColor[i] = surface->storeAction == kStoreActionDontCare;
        any |= discardColor[i];
        surface->storeAction = 0;
    }
    if (m_CurrentSetup.depth != nullptr)
    {
        discardDepth = m_CurrentSetup.depth->storeAction == kStoreActionDontCare;
        any |= discardDepth;
        m_CurrentSetup.depth->storeAction = 0;
    }
    if (any && GetGraphicsCaps().gles.hasInvalidateFramebuffer)
        InvalidateAttachments(discardColor, discardDepth);

    m_PendingSetup = setup;
    if (m_PendingSetup.color[0] != nullptr && (m_PendingSetup.color[0]->width == 0 || m_PendingSetup.color[0]->height == 0))
        m_PendingSetup.color[0] = &m_DefaultColor;
    if (m_PendingSetup.depth != nullptr && (m_PendingSetup.depth->width == 0 || m_PendingSetup.depth->height == 0))
        m_PendingSetup.depth = &m_DefaultDepth;
    m_Prepared = false;
    const RenderSurfaceBase* color = m_PendingSetup.color[0] != nullptr ? m_PendingSetup.color[0] : m_PendingSetup.depth;
    const int width = color != nullptr ? color->width : 0;
    const int height = color != nullptr ? color->height : 0;
    m_RequestedViewport = RectT<int>(0, 0, width, height);
    m_RequestedScissor = RectT<int>(0, 0, width, height);
    m_PendingFramebuffer = GetFramebufferName(setup);
    return m_PendingFramebuffer;
}

void GfxFramebufferGLES::Activate(Builtin builtin, bool discard)
{
    GfxRenderTargetSetup& setup = GetSetup(builtin);
    if (discard)
    {
        setup.colorLoadAction[0] = kLoadActionDontCare;
        setup.depthLoadAction = kLoadActionDontCare;
        if (setup.color[0] != nullptr)
            setup.color[0]->loadAction = kLoadActionDontCare;
        if (setup.depth != nullptr)
            setup.depth->loadAction = kLoadActionDontCare;
    }
    const GfxRenderTargetSetup copy = setup;
    Activate(copy);
}

void GfxFramebufferGLES::MakeCurrentFramebuffer(Builtin builtin)
{
    if (builtin != kCurrent)
        m_CurrentSetup = GetSetup(builtin);
    m_CurrentFramebuffer = m_PendingFramebuffer;
    m_Api.BindFramebuffer(gl::kDrawFramebuffer, m_CurrentFramebuffer);
    ApplyViewport();
    ApplyScissor();
}

void GfxFramebufferGLES::ApplyLoadActions(const GfxRenderTargetSetup& setup)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    bool colors[kMaxSupportedRenderTargets] = {};
    bool any = false;
    const int count = std::clamp(setup.colorCount, 0, (int)kMaxSupportedRenderTargets);
    for (int i = 0; i < count; ++i)
    {
        colors[i] = setup.color[i] != nullptr && setup.color[i]->loadAction == kLoadActionDontCare;
        any |= colors[i];
    }
    const bool depth = setup.depth != nullptr && setup.depth->loadAction == kLoadActionDontCare;
    any |= depth;
    if (!any)
        return;
    if (caps.discardBeforeClear)
        InvalidateAttachments(colors, depth);
    if (caps.clearLoadActionsOnPrepare)
        gles::ClearCurrentFramebuffer(&m_Api, colors[0] && !gles::IsDummySurface(setup.color[0]),
                                      depth && !gles::IsDummySurface(setup.depth), depth && !gles::IsDummySurface(setup.depth),
                                      ColorRGBAf(0.0F, 0.0F, 0.0F, 1.0F), 1.0F, 0);
}

void GfxFramebufferGLES::Prepare()
{
    if (m_Prepared)
        return;
    MakeCurrentFramebuffer(kPending);
    // The load actions come from the setup just bound.
    ApplyLoadActions(m_CurrentSetup);
    m_Prepared = true;
}

void GfxFramebufferGLES::InvalidateActiveFramebufferState()
{
    m_Prepared = false;
    m_CurrentViewport = RectT<int>(0, 0, 0, 0);
    m_CurrentScissor = RectT<int>(0, 0, 0, 0);
}

void GfxFramebufferGLES::SetViewport(const RectT<int>& rect)
{
    m_RequestedViewport = rect;
    if (m_Prepared)
        ApplyViewport();
}

void GfxFramebufferGLES::SetScissor(const RectT<int>& rect)
{
    m_RequestedScissor = rect;
    if (m_Prepared)
        ApplyScissor();
}

void GfxFramebufferGLES::ApplyViewport()
{
    if (SameRect(m_CurrentViewport, m_RequestedViewport))
        return;
    m_CurrentViewport = m_RequestedViewport;
    m_Api.glViewport(m_CurrentViewport.x, m_CurrentViewport.y, m_CurrentViewport.width, m_CurrentViewport.height);
}

void GfxFramebufferGLES::ApplyScissor()
{
    if (SameRect(m_CurrentScissor, m_RequestedScissor))
        return;
    m_CurrentScissor = m_RequestedScissor;
    m_Api.glScissor(m_CurrentScissor.x, m_CurrentScissor.y, m_CurrentScissor.width, m_CurrentScissor.height);
}

void GfxFramebufferGLES::Clear(unsigned clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    const RenderSurfaceBase* pendingColor = m_PendingSetup.color[0];
    if (GetGraphicsCaps().gles.clearLoadActionsOnPrepare && pendingColor != nullptr && m_RequestedViewport.x == 0 &&
        m_RequestedViewport.y == 0 && m_RequestedViewport.width == pendingColor->width &&
        m_RequestedViewport.height == pendingColor->height)
    {
        // The full clear replaces the clear the load action would make. The
        // setup about to be bound is the pending one when not yet prepared.
        GfxRenderTargetSetup& target = m_Prepared ? m_CurrentSetup : m_PendingSetup;
        if (target.color[0] != nullptr)
            target.color[0]->loadAction = 0;
        if (target.depth != nullptr)
            target.depth->loadAction = 0;
    }
    Prepare();
    const RenderSurfaceBase* colorSurface = m_CurrentSetup.color[0];
    const RenderSurfaceBase* depthSurface = m_CurrentSetup.depth;
    const bool clearColor = (clearFlags & 1) != 0 && !gles::IsDummySurface(colorSurface);
    const bool clearDepth = (clearFlags & 2) != 0 && !gles::IsDummySurface(depthSurface);
    const bool clearStencil = (clearFlags & 4) != 0 && !gles::IsDummySurface(depthSurface) && SurfaceHasStencil(depthSurface);
    gles::ClearCurrentFramebuffer(&m_Api, clearColor, clearDepth, clearStencil, color, depth, stencil);
}

void GfxFramebufferGLES::ReadbackResolveMSAA(RenderSurfaceBase* destination, RenderSurfaceBase* source)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    if (!GetGraphicsCaps().hasMultiSample || GetGraphicsCaps().hasMultiSampleAutoResolve || !caps.hasBlitFramebuffer)
        return;
    if (destination == nullptr || source == nullptr)
        return;
    RenderSurfaceBase* depth = m_CurrentSetup.depth;
    if (depth != nullptr && depth->storeAction == kStoreActionDontCare)
    {
        const bool noColor[kMaxSupportedRenderTargets] = {};
        InvalidateAttachments(noColor, true);
        depth->storeAction = 0;
    }
    const uint32_t draw = m_Api.GetFramebufferBinding(gl::kDrawFramebuffer);
    const uint32_t read = m_Api.GetFramebufferBinding(gl::kReadFramebuffer);
    const uint32_t from = GetFramebufferNameFromColorAttachment(source);
    const uint32_t to = GetFramebufferNameFromColorAttachment(destination);
    m_Api.BlitFramebuffer(from, gl::kFramebufferReadColor0, to, std::min(source->width, destination->width),
                          std::min(source->height, destination->height), gl::kFramebufferMaskColor);
    m_Api.BindFramebuffer(gl::kDrawFramebuffer, draw);
    m_Api.BindFramebuffer(gl::kReadFramebuffer, read);
}

void GfxFramebufferGLES::ReadbackDepthIntoRenderTexture(RenderSurfaceBase* destination)
{
    if (destination == nullptr || !GetGraphicsCaps().gles.hasBlitFramebuffer)
        return;
    Prepare();
    const uint32_t to = GetFramebufferNameFromDepthAttachment(destination);
    m_Api.BlitFramebuffer(m_CurrentFramebuffer, gl::kFramebufferReadColor0, to, destination->width, destination->height,
                          gl::kFramebufferMaskDepth);
    MakeCurrentFramebuffer(kCurrent);
}

void GfxFramebufferGLES::GenerateMipmapsIfNeeded()
{
    const int count = std::clamp(m_CurrentSetup.colorCount, 0, (int)kMaxSupportedRenderTargets);
    for (int i = 0; i < count; ++i)
    {
        RenderSurfaceBase* surface = m_CurrentSetup.color[i];
        if (surface == nullptr)
            continue;
        surface->loadAction = 0;
        const uint32_t mipBits = kSurfaceHasMipmaps | kSurfaceAutoGenerateMips;
        if ((surface->flags & mipBits) == mipBits)
        {
            const uint32_t texture = gles::GetGLTexture(surface->textureID);
            if (texture != 0)
                m_Api.GenerateMipmap(texture, (TextureDimension)surface->dim);
        }
    }
}

void GfxFramebufferGLES::DiscardContents(RenderSurfaceHandle& handle)
{
    RenderSurfaceBase* surface = handle.object;
    if (surface == nullptr)
        return;
    bool inPending = false;
    if (surface->colorSurface)
    {
        for (int i = 0; i < m_PendingSetup.colorCount && i < kMaxSupportedRenderTargets; ++i)
            inPending |= m_PendingSetup.color[i] == surface;
    }
    else
        inPending = m_PendingSetup.depth == surface;
    surface->storeAction = (inPending && GetGraphicsCaps().gles.hasInvalidateFramebuffer) ? kStoreActionDontCare : 0;
    // Discarded contents may always be dropped on this device.
    surface->loadAction = kLoadActionDontCare;
}

void GfxFramebufferGLES::InvalidateAttachments(const bool* colorAttachments, bool depth)
{
    if (!GetGraphicsCaps().gles.hasInvalidateFramebuffer || m_Api.glInvalidateFramebuffer == nullptr)
        return;
    GLenum attachments[kMaxSupportedRenderTargets + 2];
    int count = 0;
    const bool defaultFramebuffer = m_CurrentFramebuffer == 0;
    for (int i = 0; i < kMaxSupportedRenderTargets; ++i)
    {
        if (!colorAttachments[i])
            continue;
        if (defaultFramebuffer)
        {
            attachments[count++] = GL_COLOR;
            break;
        }
        attachments[count++] = GL_COLOR_ATTACHMENT0 + i;
    }
    if (depth)
    {
        attachments[count++] = defaultFramebuffer ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
        attachments[count++] = defaultFramebuffer ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
    }
    if (count > 0)
        m_Api.glInvalidateFramebuffer(GL_FRAMEBUFFER, count, attachments);
}

bool GfxFramebufferGLES::DeleteCachedFramebuffer(FramebufferMap::iterator it)
{
    const GLESRenderTargetSetup& key = it->first;
    uint32_t name = it->second;
    const bool wasBound = m_Api.GetFramebufferBinding(gl::kDrawFramebuffer) == name;
    m_Api.BindFramebuffer(gl::kDrawFramebuffer, name);
    for (uint32_t i = 0; i < key.colorCount; ++i)
        m_Api.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, 0, 0);
    if (key.hasDepth)
    {
        m_Api.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        m_Api.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    }
    m_Api.DeleteFramebuffer(name, m_DefaultFBO);
    if (m_CurrentFramebuffer == it->second)
        m_CurrentFramebuffer = m_DefaultFBO;
    m_FramebufferMap.erase(it);
    return wasBound;
}

void GfxFramebufferGLES::ReleaseFramebuffer(RenderSurfaceBase* surface, GfxContextGLES* contexts)
{
    if (surface == nullptr)
        return;
    if (contexts != nullptr)
        contexts->AddRenderSurfaceToDeferredFBOInvalidateList(surface);

    const uint32_t textureID = SurfaceTextureID(surface);
    const uint32_t renderbuffer = SurfaceRenderbuffer(surface);
    const uint32_t stencilRenderbuffer = SurfaceStencilRenderbuffer(surface);
    const uint32_t previous = m_Api.GetFramebufferBinding(gl::kDrawFramebuffer);
    bool previousDeleted = false;
    for (FramebufferMap::iterator it = m_FramebufferMap.begin(); it != m_FramebufferMap.end();)
    {
        const GLESRenderTargetSetup& key = it->first;
        if (key.HasTexture(textureID) || key.HasRenderbuffer(renderbuffer) || key.HasRenderbuffer(stencilRenderbuffer))
        {
            previousDeleted |= it->second == previous;
            FramebufferMap::iterator next = std::next(it);
            DeleteCachedFramebuffer(it);
            it = next;
        }
        else
            ++it;
    }
    if (!previousDeleted)
        m_Api.BindFramebuffer(gl::kDrawFramebuffer, previous);

    const bool inPending = SurfaceInSetup(m_PendingSetup, surface);
    const bool inCurrent = SurfaceInSetup(m_CurrentSetup, surface);
    if (inPending)
    {
        ErrorString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        const GfxRenderTargetSetup defaultSetup = m_DefaultSetup;
        Activate(defaultSetup);
        if (inCurrent)
            MakeCurrentFramebuffer(kPending);
    }
    else if (inCurrent)
        MakeCurrentFramebuffer(kPending);

    GfxDevice* device = GetUncheckedRealGfxDevice();
    if (surface->textureID != 0 && device != nullptr)
        device->DeleteTexture(surface->textureID);
    if (renderbuffer != 0)
    {
        RenderSurfaceGLES* glesSurface = static_cast<RenderSurfaceGLES*>(surface);
        m_Api.DeleteRenderbuffer(glesSurface->buffer);
        glesSurface->buffer = 0;
    }
}

void GfxFramebufferGLES::CleanupFBOMapForTextureID(uint32_t textureID)
{
    for (FramebufferMap::iterator it = m_FramebufferMap.begin(); it != m_FramebufferMap.end();)
    {
        FramebufferMap::iterator next = std::next(it);
        if (it->first.HasTexture(textureID))
            DeleteCachedFramebuffer(it);
        it = next;
    }
}

void GfxFramebufferGLES::CleanupFBOMapForRBID(uint32_t renderbuffer)
{
    for (FramebufferMap::iterator it = m_FramebufferMap.begin(); it != m_FramebufferMap.end();)
    {
        FramebufferMap::iterator next = std::next(it);
        if (it->first.HasRenderbuffer(renderbuffer))
            DeleteCachedFramebuffer(it);
        it = next;
    }
}

void GfxFramebufferGLES::AddRenderSurfaceToDeferredFBOInvalidateList(const RenderSurfaceBase* surface)
{
    if (SurfaceTextureID(surface) != 0)
        m_InvalidatedTextureIDs.push_back(SurfaceTextureID(surface));
    if (SurfaceRenderbuffer(surface) != 0)
        m_InvalidatedRenderbuffers.push_back(SurfaceRenderbuffer(surface));
    if (SurfaceStencilRenderbuffer(surface) != 0)
        m_InvalidatedRenderbuffers.push_back(SurfaceStencilRenderbuffer(surface));
}

void GfxFramebufferGLES::ProcessInvalidatedRenderSurfaces()
{
    for (uint32_t textureID : m_InvalidatedTextureIDs)
        CleanupFBOMapForTextureID(textureID);
    for (uint32_t renderbuffer : m_InvalidatedRenderbuffers)
        CleanupFBOMapForRBID(renderbuffer);
    std::vector<uint32_t>().swap(m_InvalidatedTextureIDs);
    std::vector<uint32_t>().swap(m_InvalidatedRenderbuffers);
}

void GfxFramebufferGLES::Invalidate()
{
    m_FramebufferMap.clear();
    gles::UninitializeBlitFramebuffer(m_BlitQuad);
}

gles::BlitFramebufferDrawQuad& GfxFramebufferGLES::BlitQuad()
{
    gles::InitializeBlitFramebuffer(m_BlitQuad, gles::kBlitFramebufferAlphaKeep, gles::kBlitFramebufferNoConversion);
    return m_BlitQuad;
}
