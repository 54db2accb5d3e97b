#include "Runtime/Camera/ShadowMapRendering.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/BuiltinInstanceProperties.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/QSortMT.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/Camera/SharedLightData.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Graphics/Billboard/BillboardBatchManager.h"
#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/Pass.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
    const unsigned kClearAll = 7;  // colour, depth and stencil
    const unsigned kClearColor = 1;
    const int kCollectMaterialHideFlags = 61;


    const unsigned kShadowMapActivationFlags = 12;
    const size_t kMaxStackSortBytes = 2000;

    struct CompactShadowCasterKeySorter
    {
        bool operator()(const CompactCasterSortData& a, const CompactCasterSortData& b) const { return a.key < b.key; }
    };

    // The 2 on devices whose clip space runs from -1 to 1 in depth.
    float DepthRangeFactor()
    {
        return IsGfxDevice() && IsOpenGLESFamilyRenderer(GetGfxDevice().GetRenderer()) ? 2.0F : 1.0F;
    }

    void RenderCasters(int index, const ShadowMapJobHeader& h, ShaderPassContext& context)
    {
        GfxDevice& device = GetGfxDevice();
        const Matrix4x4f savedView = device.GetViewMatrix();
        const Matrix4x4f savedWorld = device.GetWorldMatrix();
        const uint32_t bit = 1u << (index & 31);
        const RenderNodeQueue& queue = h.nodeQueue;

        size_t count = 0;
        for (const ShadowCasterData& caster : h.casters)
            if ((caster.visibleCascades & bit) != 0)
                count += (size_t)(caster.partsEnd - caster.partsStart);
        const size_t bytes = count * sizeof(CompactCasterSortData);
        CompactCasterSortData stackEntries[kMaxStackSortBytes / sizeof(CompactCasterSortData)];
        CompactCasterSortData* entries = bytes < kMaxStackSortBytes
                                             ? stackEntries
                                             : static_cast<CompactCasterSortData*>(ZUVEV_MALLOC_ALIGNED(kMemTempAlloc, bytes, 16));
        size_t n = 0;
        for (size_t c = 0; c < h.casters.size(); ++c)
        {
            const ShadowCasterData& caster = h.casters[c];
            if ((caster.visibleCascades & bit) == 0)
                continue;
            const RenderNodeQueue::Node& node = queue[caster.nodeIndex];
            const bool twoSided = (node.flags & RenderNodeQueue::kNodeTwoSidedShadows) != 0;
            const float depth = CalculateShadowCasterDepth(h.cullData.shadowWorldToClip, caster.worldAABB->GetCenter());
            for (uint64_t p = caster.partsStart; p < caster.partsEnd; ++p)
            {
                const ShadowCasterPartData& part = h.parts[p];
                entries[n].key = CalculateShadowCasterSortKey(twoSided, part.material->m_ShadowCasterHash, (uint32_t)node.meshValue, depth);
                entries[n].casterIndex = (uint32_t)c;
                entries[n].partIndex = p;
                ++n;
            }
        }
        JobFence sorted;
        qsort_internal::QSortMT(entries, entries + n, CompactShadowCasterKeySorter(), sorted);
        SyncFence(sorted);
        device.GetFrameStats().m_Client.shadowCasters += (int)n;

        if (n > 0)
        {
            device.SetGlobalDepthBias(1.0F, 1.0F);
            SetupLODFade(device, context, 0.0F);
            BatchRenderer batch;
            batch.SetRenderNodeQueue(const_cast<RenderNodeQueue*>(&queue));
            BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
            bool started = false;
            uint32_t batchKeyHigh = 0;
            int32_t batchMesh = 0;
            float batchFade = 0.0F;
            int forcedCull = kCullUnknown;
            for (size_t i = 0; i < n; ++i)
            {
                const ShadowCasterData& caster = h.casters[entries[i].casterIndex];
                const ShadowCasterPartData& part = h.parts[entries[i].partIndex];
                const RenderNodeQueue::Node& node = queue[caster.nodeIndex];
                BaseRenderer* renderer = node.renderer;
                // Brought up to date first when marked dirty.
                const TransformInfo* info = renderer != nullptr ? &renderer->GetTransformInfo() : nullptr;
                const uint32_t keyHigh = (uint32_t)(entries[i].key >> 32);
                const bool joins = started && keyHigh == batchKeyHigh && node.meshValue == batchMesh &&
                                   ShadowCasterLODFadesMatch(caster.lodFade, batchFade);
                SharedMaterialData& material = *part.material;
                if (joins)
                {
                    if (ShaderDisablesBatching(*part.shader, caster.lodFade))
                        batch.Flush();
                }
                else
                {
                    batch.Flush();
                    SetupLODFade(device, context, caster.lodFade);
                    const bool twoSided = (node.flags & RenderNodeQueue::kNodeTwoSidedShadows) != 0;
                    const int cull = twoSided ? kCullOff : kCullUnknown;
                    if (cull != forcedCull)
                    {
                        device.SetForceCullMode((CullMode)cull);
                        forcedCull = cull;
                    }
                    started = true;
                    batchKeyHigh = keyHigh;
                    batchMesh = node.meshValue;
                    batchFade = caster.lodFade;
                }
                // Particles and trails draw their casters without normal offset.
                const bool noNormalOffset = node.rendererType >= 5 && node.rendererType <= 8;
                const Vector4f bias = values.GetVectorParam(kShaderVecLightShadowBias);
                if (noNormalOffset)
                    values.SetVectorParam(kShaderVecLightShadowBias, Vector4f(bias.x, bias.y, 0.0F, bias.w));
                const ShaderKeywordSet savedKeywords = context.m_Keywords;
                context.m_Keywords.Add(material.m_KeywordSet);
                int passIndex = -1;
                DadedoRoz::Pass* pass = part.shader->GetShadowCasterPassToUse(part.subShaderIndex, passIndex);
                const ChannelAssigns* channels =
                    pass != nullptr ? pass->ApplyPass(material.m_StateKeyHash, &material.m_Properties, context, part.shader, passIndex) : nullptr;
                context.m_Keywords = savedKeywords;
                if (noNormalOffset)
                    values.SetVectorParam(kShaderVecLightShadowBias, bias);
                if (channels == nullptr)
                    continue;
                if (renderer != nullptr)
                    batch.Add(renderer, *info, part.subsetIndex, *channels);
                else
                    batch.Add((uint32_t)caster.nodeIndex, part.subsetIndex, *channels);
            }
            batch.Flush();
        }
        if (entries != stackEntries)
            ZUVEV_FREE(kMemTempAlloc, entries);
        device.SetViewMatrix(savedView);
        device.SetWorldMatrix(savedWorld);
        device.SetGlobalDepthBias(0.0F, 0.0F);
        device.SetForceCullMode(kCullUnknown);
    }

    const DadedoRoz::FastPropertyName& ShadowMapTextureProperty()
    {
        static const DadedoRoz::FastPropertyName s_Name("_ShadowMapTexture");
        return s_Name;
    }

    // Made on first use from the collect shader and kept for the program's
    // life, following the shader the registry names now (it may have been
    // reloaded); null while the shader is missing.
    Zuvev::Material* GetCollectMaterial()
    {
        static PPtr<Zuvev::Material> s_Material;
        ScriptMapper* mapper = GetScriptMapperPtr();
        Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-PrePassCollectShadows") : nullptr;
        if (shader == nullptr)
            return nullptr;
        if (Zuvev::Material* material = s_Material)
        {
            if (material->GetShader() != shader)
                material->SetShader(shader);
            return material;
        }
        Zuvev::Material* material = Zuvev::Material::CreateMaterial(shader, kCollectMaterialHideFlags);
        s_Material = material;
        return material;
    }

    void ReleaseToPool(RenderTexture* texture)
    {
        if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
            pool->ReleaseTempBuffer(texture);
    }
    void SetProjectionAndView(GfxDevice& device, const Matrix4x4f& projection, const Matrix4x4f& view)
    {
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(view);
        SetClippingPlaneShaderProps(device);
    }

    void ClearTarget(ShaderPassContext& context)
    {
        GraphicsHelper::Clear(kClearAll, ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F), 1.0F, 0, context);
    }
}

uint64_t CalculateShadowCasterSortKey(bool twoSided, uint32_t materialHash, uint32_t meshKey, float depth)
{
    const float d = std::min(std::max(depth, 0.0F), 1.0F);
    return (twoSided ? (1ull << 63) : 0ull) | ((uint64_t)(materialHash & 0x7FFFFFFFu) << 32) | ((uint64_t)(meshKey & 0xFFFFu) << 16) |
           (uint64_t)((int)(d * 16383.0F) & 0x3FFF);
}

float CalculateShadowCasterDepth(const Matrix4x4f& worldToClip, const Vector3f& center)
{
    const Vector4f clip = worldToClip.MultiplyVector4(Vector4f(center.x, center.y, center.z, 1.0F));
    if (!(clip.w > 0.0F))
        return 0.0F;
    return std::min(std::max(clip.z / clip.w, 0.0F), 1.0F);
}

bool ShadowCasterLODFadesMatch(float a, float b)
{
    auto sign = [](float f) { return f > 0.0F ? 1 : (f < 0.0F ? -1 : 0); };
    if (sign(a) != sign(b))
        return false;
    if (a < 0.0F)
        return std::fabs(a - b) <= 1e-6F;
    return std::floor(16.0F * a) == std::floor(16.0F * b);
}

RenderTexture* RenderShadowMaps(const ShadowMapJobHeader* constHeader, ShaderPassContext& context)
{
    if (constHeader == nullptr)
        return nullptr;
    // The header is the command's argument: it carries the texture and the
    // context snapshot to the command.
    ShadowMapJobHeader& h = const_cast<ShadowMapJobHeader&>(*constHeader);
    RenderTexture* texture = GetRenderBufferManager().GetTempBuffer(h.width, h.height, kDepthFormat16, (RenderTextureFormat)h.format,
                                                                   h.cube ? kRBCubemap : 0u, kRTReadWriteLinear, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName("Shadowmap");
    const bool bilinear = h.format == kRTFormatShadowMap && (UseScreenSpaceShadows() || h.activeLight->light->m_Shadows.m_Type > 1);
    texture->SetFilterMode(bilinear ? kTexFilterBilinear : kTexFilterNearest);
    texture->ApplySettings();
    if (!texture->IsCreated() && !texture->Create())
    {
        GetRenderBufferManager().ReleaseTempBuffer(texture);
        return nullptr;
    }
    h.shadowTexture = texture;
    h.contextStateWord = context.m_StateWord;
    h.contextKeywords = context.m_Keywords;
    h.contextProperties.CopyFrom(context.m_GlobalProperties);
    SyncFence(h.prepareFence);
    GetGfxDevice().ExecuteAsync(&ShadowMapJob, &h, h.prepareFence);
    context.m_GlobalProperties.CopyFrom(h.contextProperties);
    return texture;
}

void ShadowMapJob(void* argument)
{
    ShadowMapJobHeader& h = *static_cast<ShadowMapJobHeader*>(argument);
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext context;
    context.m_StateWord = h.contextStateWord;
    context.m_Keywords = h.contextKeywords;
    context.m_GlobalProperties.CopyFrom(h.contextProperties);
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    BillboardBatchManager::AutoBillboardShaderProps billboards(context.m_Keywords, values);
    const bool backface = device.GetUserBackfaceMode();
    device.SetUserBackfaceMode(h.lightType == kLightPoint);
    const float g = DepthRangeFactor();
    const Vector4f localBias(h.shadowBias * g, 0.0F, 0.0F, 0.0F);

    if (h.lightType == kLightPoint)
    {
        values.SetVectorParam(kShaderVecLightPositionRange,
                              Vector4f(h.lightPosition.x, h.lightPosition.y, h.lightPosition.z, 1.0F / h.lightRange));
        values.SetVectorParam(kShaderVecWorldSpaceLightPos0, Vector4f(h.lightPosition.x, h.lightPosition.y, h.lightPosition.z, 1.0F));
        values.SetVectorParam(kShaderVecLightShadowBias, localBias);
        billboards.Apply(true, Matrix4x4f::identity, h.lightPosition);
        for (int f = 0; f < 6; ++f)
        {
            RenderTexture::SetActive(h.shadowTexture, 0, f, kShadowMapActivationFlags);
            ClearTarget(context);
            if (f == 0)
                ExecuteLightEvent(*h.activeLight->light, kLightEventBeforeShadowMap, context);
            SetProjectionAndView(device, h.cubeFaceProjections[f], h.cubeFaceViews[f]);
            Plane planes[6];
            ExtractProjectionPlanes(h.cubeFaceProjections[f] * h.cubeFaceViews[f], planes);
            for (ShadowCasterData& caster : h.casters)
                caster.visibleCascades = IntersectAABBFrustum(*caster.worldAABB, planes, 15) ? 1u : 0u;
            RenderCasters(0, h, context);
        }
    }
    else if (h.lightType == kLightDirectional)
    {
        values.SetVectorParam(kShaderVecWorldSpaceLightPos0, Vector4f(h.lightDir.x, h.lightDir.y, h.lightDir.z, 0.0F));
        RenderTexture::SetActive(h.shadowTexture, 0, -1, kShadowMapActivationFlags);
        ClearTarget(context);
        ExecuteLightEvent(*h.activeLight->light, kLightEventBeforeShadowMap, context);
        const bool softNormalBias = h.shadowType == kShadowSoft && GetGraphicsCaps().shaderLevel >= 30 && UseScreenSpaceShadows() &&
                                    GetSoftShadowsEnabled();
        const float normalBias = h.shadowNormalBias * (softNormalBias ? 2.5F : 1.0F);
        for (int r = 0; r < h.cascadeRows; ++r)
            for (int c = 0; c < h.cascadeColumns; ++c)
            {
                const int k = r * h.cascadeColumns + c;
                const ShadowCascadeInfo& cascade = h.cascades[k];
                if (!cascade.enabled)
                    continue;
                SetProjectionAndView(device, cascade.projection, cascade.view);
                billboards.Apply(false, cascade.view, h.lightPosition);
                const float p22 = device.GetDeviceProjectionMatrix().m_Data[10];
                values.SetVectorParam(kShaderVecLightShadowBias,
                                      Vector4f(-h.shadowBias * p22, 1.0F, normalBias * std::max(cascade.texelSize.x, cascade.texelSize.y), 0.0F));
                if (h.cascadeCount <= 1)
                    device.SetViewport(RectT<int>(c * h.tileWidth + 1, r * h.tileHeight + 1, h.tileWidth - 2, h.tileHeight - 2));
                else
                    device.SetViewport(RectT<int>(c * h.tileWidth, r * h.tileHeight, h.tileWidth, h.tileHeight));
                RenderCasters(k, h, context);
            }
    }
    else
    {
        values.SetVectorParam(kShaderVecWorldSpaceLightPos0, Vector4f(h.lightPosition.x, h.lightPosition.y, h.lightPosition.z, 1.0F));
        RenderTexture::SetActive(h.shadowTexture, 0, -1, kShadowMapActivationFlags);
        ClearTarget(context);
        ExecuteLightEvent(*h.activeLight->light, kLightEventBeforeShadowMap, context);
        SetProjectionAndView(device, h.spotProjection, h.spotView);
        billboards.Apply(false, h.spotView, h.lightPosition);
        values.SetVectorParam(kShaderVecLightShadowBias, localBias);
        RenderCasters(0, h, context);
    }

    device.SetUserBackfaceMode(backface);
    ExecuteLightEvent(*h.activeLight->light, kLightEventAfterShadowMap, context);
    h.nodeQueue.Cleanup();
    device.SetWireframe(wireframe);
    h.contextProperties.CopyFrom(context.m_GlobalProperties);
}

RenderTexture* ComputeScreenSpaceShadowMap(const Camera& camera, const SharedLightData& light, RenderTexture* shadowMap,
                                           ShadowType shadowType, ShaderPassContext& context)
{
    Zuvev::Material* material = GetCollectMaterial();
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    RenderTexture* target = material != nullptr && pool != nullptr
                                ? pool->GetTempBuffer(-1, -1, kDepthFormatNone, kRTFormatARGB32, 0, kRTReadWriteLinear, 1)
                                : nullptr;
    if (target == nullptr)
    {
        // Without the collect pass the light draws unshadowed; its map is
        // still given back.
        if (!camera.GetStereoEnabled())
            ReleaseToPool(shadowMap);
        return nullptr;
    }
    SetShadowsKeywords(context, kLightDirectional, shadowType, false, false);
    target->SetName("Screenspace ShadowMap");
    RenderTexture::SetActive(target, 0, -1, 0);
    GraphicsHelper::Clear(kClearColor, ColorRGBAf(1.0F, 0.0F, 1.0F, 0.0F), 1.0F, 0, context);
    GfxDevice& device = GetGfxDevice();
    LoadFullScreenOrthoMatrix(-1.0F, 100.0F, false, device);
    material->SetTexture(ShadowMapTextureProperty(), shadowMap);
    ExecuteLightEvent(light, kLightEventBeforeScreenspaceMask, context);

    Shader* shader = material->GetShader();
    int subShader = 0;
    if (shadowType == kShadowSoft && GetSoftShadowsEnabled() && GetGraphicsCaps().shaderLevel >= 30 && shader != nullptr)
    {
        const int filtered = shader->GetSubShaderWithTagValue(shadertag::GetShaderTagID("ShadowmapFilter"), shadertag::GetShaderTagID("PCF_5x5"));
        if (filtered > 0)
            subShader = filtered;
    }
    const ChannelAssigns* channels = material->SetPassSlow(0, context, subShader);

    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0F, 1.0F, -1.0F));
    const Matrix4x4f toView = flip * camera.GetWorldToCameraMatrix();
    const float farPlane = camera.GetProjectionFar();
    const float corners[4][2] = { { 0.0F, 0.0F }, { 1.0F, 0.0F }, { 1.0F, 1.0F }, { 0.0F, 1.0F } };
    device.ImmediateBegin(kPrimitiveQuads, channels);
    for (const float* corner : corners)
    {
        const Vector3f ray = toView.MultiplyPoint3(camera.ViewportToWorldPoint(Vector3f(corner[0], corner[1], farPlane)));
        device.ImmediateTexCoordAll(corner[0], corner[1], 0.0F);
        device.ImmediateNormal(ray.x, ray.y, ray.z);
        device.ImmediateVertex(corner[0], corner[1], 0.1F);
    }
    device.ImmediateEnd();

    if (!camera.GetStereoEnabled())
        ReleaseToPool(shadowMap);
    SetShadowsKeywords(context, kLightDirectional, shadowType, true, true);
    ExecuteLightEvent(light, kLightEventAfterScreenspaceMask, context);
    return target;
}
