#pragma once
// GfxFramebufferGLES turns render-target requests into GL framebuffer
// objects: one cached framebuffer per distinct set of attachments, the default
// framebuffer the shell renders to, lazy switching (Activate makes a setup
// pending, Prepare binds it before the next draw, clear, resolve or
// readback), viewport and scissor, the load and store actions of surfaces,
// mipmap generation of render textures, and removal of cache entries when
// surfaces are destroyed, also in the other GL contexts. One manager per
// native GL context (held by GfxContextGLES).
//
// Threads: the thread that owns the context.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/GfxDevice/GfxRenderTargetSetup.h"
#include "Runtime/GfxDevice/opengles/BlitFramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

class ApiGLES;
class GfxContextGLES;

namespace gles
{
    // A setup of one colour and one depth surface (either may be null).
    void FillRenderTargetSetup(GfxRenderTargetSetup* setup, RenderSurfaceBase* color, RenderSurfaceBase* depth);
}

// The cache key of a framebuffer object: its attachments. Sample count,
// dimension and format are not part of it.
struct GLESRenderTargetSetup
{
    explicit GLESRenderTargetSetup(const GfxRenderTargetSetup& setup);
    bool operator<(const GLESRenderTargetSetup& other) const;
    bool operator==(const GLESRenderTargetSetup& other) const;
    // True when the texture ID or renderbuffer name is one of the attachments.
    bool HasTexture(uint32_t textureID) const;
    bool HasRenderbuffer(uint32_t renderbuffer) const;

    uint32_t colorCount;
    uint32_t colorTextureID[kMaxSupportedRenderTargets];
    uint32_t colorRenderbuffer[kMaxSupportedRenderTargets];
    uint32_t depthTextureID;
    uint32_t depthRenderbuffer;
    uint32_t stencilRenderbuffer;
    uint32_t mipLevel;
    int32_t cubemapFace;
    bool hasDepth;
};

class GfxFramebufferGLES
{
public:
    enum Builtin { kDefault = 0, kPending = 1, kCurrent = 2 };

    GfxFramebufferGLES(ApiGLES& api, void* context);
    ~GfxFramebufferGLES();
    GfxFramebufferGLES(const GfxFramebufferGLES&) = delete;
    GfxFramebufferGLES& operator=(const GfxFramebufferGLES&) = delete;

    // Resets the default surfaces and setup; a name of -1 makes a framebuffer
    // for them. The surfaces are handed out when the pointers are given.
    void SetupDefaultFramebuffer(RenderSurfaceBase** outColor, RenderSurfaceBase** outDepth, uint32_t name);
    void UpdateDefaultFramebuffer(const RenderSurfaceBase* color, const RenderSurfaceBase* depth, uint32_t name);
    void SetBackBufferColorDepthSurface(const RenderSurfaceBase* color, const RenderSurfaceBase* depth);
    void UpdateDefaultFramebufferViewport() {}

    // The cached framebuffer of a setup, made on a miss.
    uint32_t GetFramebufferName(const GfxRenderTargetSetup& setup);
    uint32_t GetFramebufferNameFromColorAttachment(RenderSurfaceBase* color);
    uint32_t GetFramebufferNameFromDepthAttachment(RenderSurfaceBase* depth);
    // A framebuffer the shell made for the setup's attachments.
    void RegisterExternalFBO(const GfxRenderTargetSetup& setup, uint32_t name);

    // Makes the setup pending; bound at the next Prepare.
    uint32_t Activate(const GfxRenderTargetSetup& setup);
    // With discard, the setup's old contents are not needed.
    void Activate(Builtin builtin, bool discard);
    void MakeCurrentFramebuffer(Builtin builtin);
    // Binds the pending setup and applies its load actions; nothing when done.
    void Prepare();
    void InvalidateActiveFramebufferState();

    void SetViewport(const RectT<int>& rect);
    void SetScissor(const RectT<int>& rect);
    void ApplyViewport();
    void ApplyScissor();

    // Resolves a multisampled colour surface into a single-sampled one of the
    // same size; nothing on drivers without multisampling or that resolve by
    // themselves. The bound framebuffers are kept.
    void ReadbackResolveMSAA(RenderSurfaceBase* destination, RenderSurfaceBase* source);
    // Copies the bound framebuffer's depth into the framebuffer of the
    // destination depth surface (its size); nothing without framebuffer blits.
    void ReadbackDepthIntoRenderTexture(RenderSurfaceBase* destination);

    // Engine clear flags: 1 colour, 2 depth, 4 stencil.
    void Clear(unsigned clearFlags, const ColorRGBAf& color, float depth, int stencil);
    void GenerateMipmapsIfNeeded();
    void DiscardContents(RenderSurfaceHandle& surface);
    // Invalidates the chosen attachments of the bound framebuffer.
    void InvalidateAttachments(const bool* colorAttachments, bool depth);

    // A render surface is being destroyed: removes its framebuffers here and,
    // through the contexts, later in the others.
    void ReleaseFramebuffer(RenderSurfaceBase* surface, GfxContextGLES* contexts);
    void CleanupFBOMapForTextureID(uint32_t textureID);
    void CleanupFBOMapForRBID(uint32_t renderbuffer);
    void AddRenderSurfaceToDeferredFBOInvalidateList(const RenderSurfaceBase* surface);
    // Runs when this manager's context becomes current.
    void ProcessInvalidatedRenderSurfaces();

    // Forgets the cache without deleting GL objects (they went with the
    // context) and releases the blit quad.
    void Invalidate();
    // Initialised on first use: alpha kept, no conversion.
    gles::BlitFramebufferDrawQuad& BlitQuad();

    int GetSamplesCount() const { return m_SamplesCount; }
    const GfxRenderTargetSetup& GetSetup(Builtin builtin) const;
    GfxRenderTargetSetup& GetSetup(Builtin builtin);
    uint32_t GetDefaultFBO() const { return m_DefaultFBO; }
    uint32_t GetCurrentFramebufferName() const { return m_CurrentFramebuffer; }
    uint32_t GetPendingFramebufferName() const { return m_PendingFramebuffer; }
    bool IsPrepared() const { return m_Prepared; }
    size_t GetCachedFramebufferCount() const { return m_FramebufferMap.size(); }
    const RectT<int>& GetRequestedViewport() const { return m_RequestedViewport; }
    RenderSurfaceGLES& GetDefaultColorSurface() { return m_DefaultColor; }
    RenderSurfaceGLES& GetDefaultDepthSurface() { return m_DefaultDepth; }

private:
    // After the default surfaces changed in place (the back buffer moved).
    void RetargetDefaultSurfaceUsers();
    typedef std::map<GLESRenderTargetSetup, uint32_t> FramebufferMap;

    uint32_t CreateFramebuffer(const GfxRenderTargetSetup& setup);
    void LabelFromAttachments(const GfxRenderTargetSetup& setup, uint32_t name);
    void BuildDefaultSetup();
    // Detaches, deletes and erases the entry; true when it was bound.
    bool DeleteCachedFramebuffer(FramebufferMap::iterator it);
    void ApplyLoadActions(const GfxRenderTargetSetup& setup);

    FramebufferMap m_FramebufferMap;
    int m_SamplesCount = 0;
    GfxRenderTargetSetup m_DefaultSetup;
    GfxRenderTargetSetup m_CurrentSetup;
    GfxRenderTargetSetup m_PendingSetup;
    uint32_t m_CurrentFramebuffer = 0;
    RectT<int> m_CurrentViewport;
    RectT<int> m_CurrentScissor;
    uint32_t m_PendingFramebuffer = 0;
    RectT<int> m_RequestedViewport;
    RectT<int> m_RequestedScissor;
    bool m_Prepared = false;
    void* m_Context;
    ApiGLES& m_Api;
    gles::BlitFramebufferDrawQuad m_BlitQuad;
    uint32_t m_DefaultFBO = 0;
    RenderSurfaceGLES m_DefaultColor;
    RenderSurfaceGLES m_DefaultDepth;
    std::vector<uint32_t> m_InvalidatedTextureIDs;
    std::vector<uint32_t> m_InvalidatedRenderbuffers;
};
