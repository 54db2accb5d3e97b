#include "Runtime/GfxDevice/metal/RenderPassMetal.h"

#include <algorithm>

#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/Logging/LogAssert.h"

namespace metal
{
    GfxRenderTargetSetup g_ZuvevFBO = {};
    FBOSetup g_ZuvevFBOSetup = {};
    int g_ZuvevFBOState = kFBOPending;

    namespace
    {
        RectT<int> WholeSurface(const RenderSurfaceBase* surface, int mipLevel)
        {
            if (surface == nullptr)
                return RectT<int>(0, 0, 0, 0);
            return RectT<int>(0, 0, surface->width >> mipLevel, surface->height >> mipLevel);
        }

        // Colour surface 0, or the depth surface of a setup without one.
        const RenderSurfaceBase* SizeSurface()
        {
            return g_ZuvevFBO.colorCount > 0 && g_ZuvevFBO.color[0] != nullptr ? g_ZuvevFBO.color[0] : g_ZuvevFBO.depth;
        }

        void ResetRectanglesToTarget()
        {
            g_ZuvevFBOSetup.viewport = WholeSurface(SizeSurface(), g_ZuvevFBO.mipLevel);
            g_ZuvevFBOSetup.scissor = g_ZuvevFBOSetup.viewport;
        }

        // The encoder takes only a scissor inside the attachment.
        mtl::ScissorRect ClampedScissor(const RectT<int>& rect)
        {
            const RenderSurfaceBase* target = SizeSurface();
            const int width = target != nullptr ? std::max(target->width >> g_ZuvevFBO.mipLevel, 1) : 0;
            const int height = target != nullptr ? std::max(target->height >> g_ZuvevFBO.mipLevel, 1) : 0;
            const int x0 = std::clamp(rect.x, 0, width);
            const int y0 = std::clamp(rect.y, 0, height);
            const int x1 = std::clamp(rect.x + std::max(rect.width, 0), x0, width);
            const int y1 = std::clamp(rect.y + std::max(rect.height, 0), y0, height);
            return mtl::ScissorRect{ (uint32_t)x0, (uint32_t)y0, (uint32_t)(x1 - x0), (uint32_t)(y1 - y0) };
        }

        void InvalidateRealDevice()
        {
            if (GfxDevice* device = GetUncheckedRealGfxDevice())
                device->InvalidateState();
        }
    }

    void SetRenderTarget(const GfxRenderTargetSetup& setup)
    {
        FinishCurrentRenderTarget();
        g_ZuvevFBO = setup;
        g_ZuvevFBOState = kFBOPending;
        ResetRectanglesToTarget();
    }

    void FinishCurrentRenderTarget()
    {
        if (g_ZuvevFBOState != kFBOOpen)
            return;
        g_CurrentEncoder->endEncoding();
        g_CurrentEncoder->release();
        g_CurrentEncoder = nullptr;

        // Only colour surface 0 gets its mip maps made.
        const RenderSurfaceBase* color = g_ZuvevFBO.color[0];
        mtl::Texture* texture = MainTexture(color);
        const unsigned autoMips = kSurfaceMetalHasMipmaps | kSurfaceMetalAutoGenerateMips;
        if (texture != nullptr && (color->flags & autoMips) == autoMips && g_CurrentCommandBuffer != nullptr)
        {
            mtl::BlitCommandEncoder* blit = g_CurrentCommandBuffer->blitCommandEncoder();
            blit->generateMipmapsForTexture(texture);
            blit->endEncoding();
        }

        g_ZuvevFBOState = kFBOFinished;
        g_ZuvevFBO.color[0] = &g_BackBufferColorSurface;
        g_ZuvevFBO.depth = &g_BackBufferDepthSurface;
        g_ZuvevFBO.mipLevel = 0;
        ResetRectanglesToTarget();
    }

    void PrepareRenderTargetIfNeeded()
    {
        if (g_ZuvevFBOState != kFBOOpen)
            SetupMetalFBO(0, ColorRGBAf(0, 0, 0, 0), 1.0F, 0);
    }

    void ClearRenderTarget(unsigned clearFlags, const ColorRGBAf& color, float depth, unsigned stencil)
    {
        if (g_ZuvevFBOState != kFBOPending)
        {
            // Finishing points the setup at the back buffer: the clear
            // applies to the current target.
            const GfxRenderTargetSetup current = g_ZuvevFBO;
            InvalidateRealDevice();
            FinishCurrentRenderTarget();
            g_ZuvevFBO = current;
            g_ZuvevFBOState = kFBOPending;
            ResetRectanglesToTarget();
        }
        SetupMetalFBO(clearFlags, color, depth, stencil);
    }

    void SetupMetalFBO(unsigned clearFlags, const ColorRGBAf& color, float depth, unsigned stencil)
    {
        if (g_CurrentCommandBuffer == nullptr)
        {
            // Outside a frame there is nothing to encode into.
            ErrorString("Metal: a render pass needs the frame's command buffer");
            return;
        }
        const uint32_t slice = (uint32_t)std::clamp(g_ZuvevFBO.cubemapFace, 0, 5);
        mtl::RenderPassDescriptor pass;
        const int colorCount = std::clamp(g_ZuvevFBO.colorCount, 0, (int)kMaxSupportedRenderTargets);
        for (int i = 0; i < colorCount; ++i)
        {
            const RenderSurfaceBase* surface = g_ZuvevFBO.color[i];
            mtl::Texture* texture = MainTexture(surface);
            if (texture == nullptr || IsDummySurface(surface))
                continue;
            mtl::RenderPassColorAttachmentDescriptor& attachment = pass.colorAttachments[i];
            attachment.texture = texture;
            attachment.slice = slice;
            attachment.clearColor = mtl::ClearColor{ color.r, color.g, color.b, color.a };
            attachment.level = (uint32_t)std::max(g_ZuvevFBO.mipLevel, 0);
            attachment.loadAction = (clearFlags & 1) != 0 ? mtl::LoadActionClear
                                    : g_ZuvevFBO.colorLoadAction[i] == 2 ? mtl::LoadActionDontCare : mtl::LoadActionLoad;
            attachment.storeAction = g_ZuvevFBO.colorStoreAction[i] == 1 ? mtl::StoreActionDontCare : mtl::StoreActionStore;
            if (surface->samples >= 2)
            {
                // A multisampled colour surface always resolves.
                attachment.storeAction = mtl::StoreActionMultisampleResolve;
                attachment.resolveTexture = SecondTexture(surface);
            }
        }
        const RenderSurfaceBase* depthSurface = g_ZuvevFBO.depth;
        const bool depthNotStored = g_ZuvevFBO.depthStoreAction == 1 || (depthSurface != nullptr && depthSurface->samples >= 2);
        const mtl::StoreAction depthStore = depthNotStored ? mtl::StoreActionDontCare : mtl::StoreActionStore;
        // Depth and stencil share the surface's load action; each is cleared by its own clear flag.
        const auto depthOrStencilLoad = [&](unsigned clearFlag) {
            return (clearFlags & clearFlag) != 0 ? mtl::LoadActionClear
                   : g_ZuvevFBO.depthLoadAction == 2 ? mtl::LoadActionDontCare : mtl::LoadActionLoad;
        };
        if (!IsDummySurface(depthSurface) && MainTexture(depthSurface) != nullptr)
        {
            mtl::RenderPassDepthAttachmentDescriptor& attachment = pass.depthAttachment;
            attachment.texture = MainTexture(depthSurface);
            attachment.slice = slice;
            attachment.clearDepth = depth;
            attachment.loadAction = depthOrStencilLoad(2);
            attachment.storeAction = depthStore;
        }
        if (!IsDummySurface(depthSurface) && SecondTexture(depthSurface) != nullptr)
        {
            mtl::RenderPassStencilAttachmentDescriptor& attachment = pass.stencilAttachment;
            attachment.texture = SecondTexture(depthSurface);
            attachment.slice = slice;
            attachment.clearStencil = stencil;
            attachment.loadAction = depthOrStencilLoad(4);
            attachment.storeAction = depthStore;
        }
        mtl::RenderCommandEncoder* encoder = g_CurrentCommandBuffer->renderCommandEncoderWithDescriptor(pass);
        if (g_CurrentEncoder != nullptr)
            g_CurrentEncoder->release();
        g_CurrentEncoder = encoder;
        if (encoder == nullptr)
        {
            g_ZuvevFBOState = kFBOPending;
            return;
        }
        encoder->retain();
        g_ZuvevFBOState = kFBOOpen;
        UpdateViewport();
        encoder->setScissorRect(ClampedScissor(g_ZuvevFBOSetup.scissor));
    }

    void UpdateViewport()
    {
        const RectT<int>& v = g_ZuvevFBOSetup.viewport;
        g_CurrentEncoder->setViewport(mtl::Viewport{ (double)v.x, (double)v.y, (double)v.width, (double)v.height, 0.0, 1.0 });
    }

    void SetActiveViewport(const RectT<int>& rect)
    {
        g_ZuvevFBOSetup.viewport = rect;
        if (g_ZuvevFBOState == kFBOOpen)
            UpdateViewport();
    }

    void SetActiveScissor(const RectT<int>& rect)
    {
        g_ZuvevFBOSetup.scissor = rect;
        if (g_ZuvevFBOState == kFBOOpen)
            g_CurrentEncoder->setScissorRect(ClampedScissor(rect));
    }

    void DisableScissor()
    {
        const RenderSurfaceBase* target = SizeSurface();
        SetActiveScissor(target != nullptr ? RectT<int>(0, 0, target->width, target->height) : RectT<int>(0, 0, 0, 0));
    }
}

// ---------------------------------------------------------------- device operations

void GfxDeviceMetal::Clear(unsigned clearFlags, const ColorRGBAf& color, float depth, unsigned stencil)
{
    metal::ClearRenderTarget(clearFlags, color, depth, stencil);
}

void GfxDeviceMetal::SetRenderTargets(const GfxRenderTargetSetup& setup)
{
    const GfxRenderTargetSetup& current = metal::g_ZuvevFBO;
    const bool same = std::equal(setup.color, setup.color + kMaxSupportedRenderTargets, current.color) && setup.depth == current.depth &&
                      setup.colorCount == current.colorCount && setup.mipLevel == current.mipLevel &&
                      setup.cubemapFace == current.cubemapFace && setup.flags == current.flags;
    if (same)
        return;
    ++GetFrameStats().m_StateChanges[0];
    InvalidateState();
    metal::SetRenderTarget(setup);
}

void GfxDeviceMetal::DiscardContents(RenderSurfaceHandle& surface)
{
    if (surface.IsValid())
        surface.object->loadAction = 2;
}

RenderSurfaceHandle GfxDeviceMetal::GetActiveRenderColorSurface(int index) const
{
    if (index < 0 || index >= kMaxSupportedRenderTargets)
        return RenderSurfaceHandle();
    return RenderSurfaceHandle(metal::g_ZuvevFBO.color[index]);
}

RenderSurfaceHandle GfxDeviceMetal::GetActiveRenderDepthSurface() const
{
    return RenderSurfaceHandle(metal::g_ZuvevFBO.depth);
}

int GfxDeviceMetal::GetActiveRenderTargetCount() const
{
    return metal::g_ZuvevFBO.colorCount;
}

void GfxDeviceMetal::SetViewport(const RectT<int>& rect)
{
    m_Viewport = rect;
    RectT<int> applied = rect;
    const RenderSurfaceBase* color = metal::g_ZuvevFBO.color[0];
    if (color != nullptr && color->backBuffer != 0)
        FlipRectForViewport(applied, color->height);
    metal::SetActiveViewport(applied);
}

void GfxDeviceMetal::SetScissorRect(const RectT<int>& rect)
{
    m_Scissor = rect;
    RectT<int> applied = rect;
    const RenderSurfaceBase* color = metal::g_ZuvevFBO.color[0];
    if (color != nullptr && color->backBuffer != 0)
        FlipRectForViewport(applied, color->height);
    metal::SetActiveScissor(applied);
}

void GfxDeviceMetal::DisableScissor()
{
    metal::DisableScissor();
}
