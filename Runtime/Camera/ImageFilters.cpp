#include "Runtime/Camera/ImageFilters.h"

#include <algorithm>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const int kHideAndDontSave = 61;
    const int kUsageModeAlwaysPadded = 6;
    const int kSetActiveAntiAliased = 2;

    // Shared by every chain, saved and restored around each.
    struct ChainState
    {
        bool insideChain = false;
        RenderTexture* currentSource = nullptr;
        RenderTexture* currentFinal = nullptr;
    };
    ChainState s_Chain;
    PPtr<Zuvev::Material> s_BlitCopyMaterial;
    bool s_WarnedNoRenderTextures = false;

    int SortIndex(const ImageFilter& filter)
    {
        if (filter.behaviour == nullptr)
            return -1;
        const Zuvev::GameObject* gameObject = filter.behaviour->GetGameObjectPtr();
        if (gameObject == nullptr)
            return -1;
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            if (gameObject->GetComponentPtrAtIndex(i) == filter.behaviour)
                return i;
        return -1;
    }

    bool SameFilter(const ImageFilter& a, const ImageFilter& b)
    {
        return a.behaviour == b.behaviour && a.callback == b.callback;
    }

    bool RenderTexturesSupported()
    {
        const GraphicsCaps& caps = GetGraphicsCaps();
        return caps.hasRenderToTexture && caps.npotRenderTextures != kNPOTNone;
    }

    void Release(RenderTexture* texture)
    {
        if (texture != nullptr)
            GetRenderBufferManager().ReleaseTempBuffer(texture);
    }

    // Two triangles over the unit square (the full-screen orthographic
    // projection), the texture coordinates scaled and flipped as asked.
    void DrawFullScreenQuad(GfxDevice& device, const ChannelAssigns* channels, const Vector2f& uvScale, bool flipVertically)
    {
        const float v0 = flipVertically ? uvScale.y : 0.0F;
        const float v1 = flipVertically ? 0.0F : uvScale.y;
        device.ImmediateBegin(kPrimitiveQuads, channels);
        device.ImmediateTexCoordAll(0.0F, v0, 0.0F);
        device.ImmediateVertex(0.0F, 0.0F, 0.1F);
        device.ImmediateTexCoordAll(0.0F, v1, 0.0F);
        device.ImmediateVertex(0.0F, 1.0F, 0.1F);
        device.ImmediateTexCoordAll(uvScale.x, v1, 0.0F);
        device.ImmediateVertex(1.0F, 1.0F, 0.1F);
        device.ImmediateTexCoordAll(uvScale.x, v0, 0.0F);
        device.ImmediateVertex(1.0F, 0.0F, 0.1F);
        device.ImmediateEnd();
    }
}

// ---------------------------------------------------------------- Lists

void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    std::vector<ImageFilter>& list = filter.afterOpaque ? m_AfterOpaque : m_Final;
    const int index = SortIndex(filter);
    std::vector<ImageFilter>::iterator position = list.begin();
    for (std::vector<ImageFilter>::iterator it = list.begin(); it != list.end(); ++it)
        if (SortIndex(*it) <= index)
            position = it + 1;
    list.insert(position, filter);
}

void ImageFilters::RemoveImageFilter(const ImageFilter& filter)
{
    for (std::vector<ImageFilter>* list : {&m_AfterOpaque, &m_Final})
        list->erase(std::remove_if(list->begin(), list->end(), [&](const ImageFilter& entry) { return SameFilter(entry, filter); }),
                    list->end());
}

// ---------------------------------------------------------------- Targets

RenderTexture* ImageFilters::GetTemporaryRT(bool depth, bool hdr, int antiAliasing)
{
    GfxDevice& device = GetGfxDevice();
    const RenderTextureFormat format = hdr ? device.GetDefaultHDRRTFormat() : device.GetDefaultRTFormat();
    RenderTexture* texture = GetRenderBufferManager().GetTempBuffer(-1, -1, depth ? kDepthFormat24 : kDepthFormatNone, format, 0,
                                                                    kRTReadWriteDefault, antiAliasing);
    if (texture != nullptr)
    {
        texture->CorrectVerticalTexelSize(true);
        texture->SetName("ImageEffects Temp");
    }
    return texture;
}

void ImageFilters::Prepare(bool forceIntoRT, bool hdr, int antiAliasing)
{
    if (!HasImageFilters() && !forceIntoRT)
        return;
    if (!RenderTexturesSupported())
    {
        if (!s_WarnedNoRenderTextures)
            WarningString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        s_WarnedNoRenderTextures = true;
        return;
    }
    bool afterOpaqueHDR = hdr;
    for (const ImageFilter& filter : m_AfterOpaque)
        if (filter.transformsToLDR)
            afterOpaqueHDR = false;
    m_TargetBeforeOpaque = GetTemporaryRT(true, hdr, antiAliasing);
    m_TargetAfterOpaque = GetTemporaryRT(false, afterOpaqueHDR, antiAliasing);
}

RenderTexture* ImageFilters::GetTargetAfterOpaque(bool forceIntoRT, bool usesScreenForCompositing) const
{
    if (m_AfterOpaque.empty() || (m_Final.empty() && !forceIntoRT) || (!forceIntoRT && usesScreenForCompositing))
        return m_TargetBeforeOpaque;
    return m_TargetAfterOpaque;
}

RenderTexture* ImageFilters::SwitchTargetToLDR(RenderTexture* texture)
{
    if (texture == nullptr)
        return nullptr;
    RenderTexture* ldr = GetTemporaryRT(false, false, 1);
    Release(texture);
    if (texture == m_TargetBeforeOpaque)
        m_TargetBeforeOpaque = ldr;
    else if (texture == m_TargetAfterOpaque)
        m_TargetAfterOpaque = ldr;
    return ldr;
}

void ImageFilters::ReleaseTargetForLDR(RenderTexture*& slot)
{
    Release(slot);
    if (slot == m_TargetBeforeOpaque)
        m_TargetBeforeOpaque = nullptr;
    else if (slot == m_TargetAfterOpaque)
        m_TargetAfterOpaque = nullptr;
    slot = nullptr;
}

bool ImageFilters::GetDestRenderTargetSurfaces(RenderTexture* texture, RenderSurfaceHandle& color, RenderSurfaceHandle& depth)
{
    if (texture == nullptr)
    {
        GfxDevice& device = GetGfxDevice();
        color = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
        return true;
    }
    if (!texture->IsCreated() && !texture->Create())
        return false;
    RenderTexture* source = s_Chain.currentSource;
    if (s_Chain.insideChain && texture == s_Chain.currentFinal && source != nullptr && source->GetWidth() == texture->GetWidth() &&
        source->GetHeight() == texture->GetHeight())
    {
        if (!source->IsCreated() && !source->Create())
            return false;
        color = texture->GetColorSurfaceHandle();
        depth = source->GetDepthSurfaceHandle();
        return true;
    }
    color = texture->GetColorSurfaceHandle();
    depth = texture->GetDepthSurfaceHandle();
    return true;
}

void ImageFilters::SetCurrentRenderTarget(RenderTexture* texture, unsigned flags, int cubeFace)
{
    RenderSurfaceHandle color;
    RenderSurfaceHandle depth;
    if (!GetDestRenderTargetSurfaces(texture, color, depth))
        return;
    RenderTexture::SetActive(1, &color, depth, texture, 0, cubeFace, flags);
}

// ---------------------------------------------------------------- Chain

void ImageFilters::DoRender(RenderTexture* finalTexture, bool forceIntoRT, bool opaqueStage, bool usesScreenForCompositing, bool hdr)
{
    if (!RenderTexturesSupported())
        return;
    m_TargetFinal = RenderTexture::GetActive();

    RenderTexture* source;
    RenderTexture* destination;
    if (opaqueStage)
    {
        source = m_TargetBeforeOpaque;
        destination = forceIntoRT || (!m_Final.empty() && !usesScreenForCompositing) ? m_TargetAfterOpaque : finalTexture;
    }
    else
    {
        source = GetTargetAfterOpaque(forceIntoRT, usesScreenForCompositing);
        destination = finalTexture;
    }

    const ChainState saved = s_Chain;
    s_Chain.insideChain = false;
    s_Chain.currentSource = source;
    s_Chain.currentFinal = destination;
    // Filters may add or remove filters while they run.
    const std::vector<ImageFilter> filters = opaqueStage ? m_AfterOpaque : m_Final;

    GfxDevice& device = GetGfxDevice();
    RenderTexture* tmp = nullptr;
    bool chainHDR = hdr;
    const size_t count = filters.size();
    for (size_t i = 0; i < count; ++i)
    {
        const ImageFilter& filter = filters[i];
        RenderTexture* target;
        if (i + 1 == count)
            target = destination;
        else
        {
            if (filter.transformsToLDR && chainHDR)
            {
                tmp = SwitchTargetToLDR(tmp);
                chainHDR = false;
            }
            if (tmp == nullptr)
                tmp = GetTemporaryRT(false, chainHDR, 1);
            target = tmp;
        }

        s_Chain.insideChain = true;
        RenderSurfaceHandle color;
        RenderSurfaceHandle depth;
        if (GetDestRenderTargetSurfaces(target, color, depth))
        {
            if (color.IsValid())
                device.DiscardContents(color);
            if (depth.IsValid())
            {
                if (source != nullptr && source->GetDepthSurfaceHandle().object == depth.object)
                    device.IgnoreNextUnresolveOnRS(depth);
                else
                    device.DiscardContents(depth);
            }
            if (filter.callback != nullptr)
                filter.callback(filter.behaviour, source, target);
        }
        s_Chain.insideChain = false;

        // The HDR source is done with once the chain went to LDR.
        if (hdr && filter.transformsToLDR && source != nullptr && !chainHDR)
            ReleaseTargetForLDR(source);
        if (source != nullptr)
            source->CorrectVerticalTexelSize(true);
        std::swap(source, tmp);
    }

    const bool blitted = !opaqueStage && forceIntoRT && count == 0;
    if (blitted)
        Blit(source, destination);

    RenderTexture* chainSource = s_Chain.currentSource;
    if (chainSource != nullptr && s_Chain.currentFinal != nullptr && chainSource->IsCreated())
    {
        const RenderSurfaceHandle sourceDepth = chainSource->GetDepthSurfaceHandle();
        const RenderSurfaceHandle activeDepth = device.GetActiveRenderDepthSurface();
        const RenderSurfaceBase* active = activeDepth.object;
        if (sourceDepth.IsValid() && sourceDepth.object != active && active != nullptr && sourceDepth.object->width == active->width &&
            sourceDepth.object->height == active->height && sourceDepth.object->samples == active->samples)
        {
            RenderSurfaceHandle activeColor = device.GetActiveRenderColorSurface(0);
            RenderTexture::SetActive(1, &activeColor, sourceDepth, s_Chain.currentFinal, 0, -1, 0);
        }
    }

    if (count > 0 || blitted)
        m_TargetFinal = destination;

    for (RenderTexture* pingPong : {source, tmp})
        if (pingPong != nullptr && pingPong != m_TargetBeforeOpaque && pingPong != m_TargetAfterOpaque && pingPong != destination)
            Release(pingPong);
    if (!opaqueStage)
    {
        if (m_TargetFinal == m_TargetAfterOpaque)
            m_TargetFinal = nullptr;
        Release(m_TargetBeforeOpaque);
        if (m_TargetAfterOpaque != m_TargetBeforeOpaque)
            Release(m_TargetAfterOpaque);
        m_TargetBeforeOpaque = nullptr;
        m_TargetAfterOpaque = nullptr;
    }
    s_Chain = saved;
}

// ---------------------------------------------------------------- Blit

Zuvev::Material* ImageFilters::GetBlitCopyMaterial()
{
    if (Zuvev::Material* material = s_BlitCopyMaterial)
        return material;
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/BlitCopy") : nullptr;
    if (shader == nullptr)
    {
        ErrorString("Unable to use Blit. Shader is not yet initialized!");
        return nullptr;
    }
    Zuvev::Material* material = Zuvev::Material::CreateMaterial(shader, kHideAndDontSave);
    s_BlitCopyMaterial = material;
    return material;
}

void ImageFilters::Cleanup()
{
    s_BlitCopyMaterial = PPtr<Zuvev::Material>();
    s_WarnedNoRenderTextures = false;
}

void ImageFilters::Blit(RenderTexture* source, RenderTexture* destination)
{
    if (source != nullptr || destination == nullptr)
    {
        if (Zuvev::Material* material = GetBlitCopyMaterial())
            Blit(source, destination, material, -1, true, -1, Vector2f(1.0F, 1.0F), Vector2f(0.0F, 0.0F));
        return;
    }
    Rectf rect(0.0F, 0.0F, (float)destination->GetGLWidth(), (float)destination->GetGLHeight());
    if (RenderManager* manager = GetRenderManagerPtr())
        if (manager->HasCurrentCamera())
            rect = manager->GetCurrentRenderRectangle();
    RectInt pixels = RectfToRectInt(rect);
    ApplyViewportOffsetIfNeeded(GetGfxDevice(), pixels);
    destination->GrabPixels(pixels.x, pixels.y, pixels.width, pixels.height);
}

void ImageFilters::Blit(RenderTexture* source, RenderTexture* destination, Zuvev::Material* material, int pass, bool setTarget,
                        int cubeFace, const Vector2f& scale, const Vector2f& offset)
{
    if (material == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    RenderTexture* active = RenderTexture::GetActive();
    const bool activeAntiAliased = active != nullptr && active->GetAntiAliasing() > 1;
    if (activeAntiAliased || setTarget || device.HasActiveRandomWriteTarget())
        SetCurrentRenderTarget(destination, activeAntiAliased ? kSetActiveAntiAliased : 0, cubeFace);

    static const DadedoRoz::FastPropertyName kMainTex("_MainTex");
    bool setMainTex = false;
    bool flip = false;
    Vector2f uvScale(1.0F, 1.0F);
    if (source != nullptr)
    {
        if (material->HasProperty(kMainTex))
        {
            material->SetTexture(kMainTex, source);
            material->SetTextureScaleAndOffset(kMainTex, scale, offset);
            setMainTex = true;
        }
        flip = source->GetTexelSizeY() < 0.0F;
        if (source->GetUsageMode() == kUsageModeAlwaysPadded && source->GetGLWidth() > 0 && source->GetGLHeight() > 0)
            uvScale = Vector2f((float)source->GetDataWidth() / (float)source->GetGLWidth(),
                               (float)source->GetDataHeight() / (float)source->GetGLHeight());
    }

    {
        DeviceMVPMatricesState savedMatrices(device);
        LoadFullScreenOrthoMatrix(-1.0F, 100.0F, false, device);
        const int passCount = material->GetPassCount();
        const int subShader = material->GetShader() != nullptr ? material->GetShader()->GetActiveSubShaderIndex() : 0;
        ShaderPassContext& context = GetSharedPassContext();
        const int first = pass == -1 ? 0 : pass;
        const int end = pass == -1 ? passCount : pass + 1;
        if (pass >= -1 && pass < passCount)
        {
            for (int i = first; i < end; ++i)
                if (const ChannelAssigns* channels = material->SetPassSlow(i, context, subShader))
                    DrawFullScreenQuad(device, channels, uvScale, flip);
        }
        else
            ErrorString(Format("Invalid pass number (%d) for Graphics.Blit. Material=%s, npasses=%d", pass, material->GetName(), passCount)
                            .c_str());
    }
    if (setMainTex)
        material->SetTexture(kMainTex, nullptr);
}
