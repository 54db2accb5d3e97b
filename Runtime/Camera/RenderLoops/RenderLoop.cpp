#include "Runtime/Camera/RenderLoops/RenderLoop.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ReplacementPasses.h"
#include "Runtime/Camera/RenderLoops/CameraDepthTextures.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Camera/RenderQueueFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/GrabPass.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"

namespace
{
    RenderLoopCameraHooks s_Hooks;

    void RenderImageFiltersStage(RenderLoop& loop, RenderTexture* target, bool opaqueOnly)
    {
        if (s_Hooks.renderImageFilters != nullptr)
            s_Hooks.renderImageFilters(loop, target, opaqueOnly);
    }
}

void SetRenderLoopCameraHooks(const RenderLoopCameraHooks& hooks) { s_Hooks = hooks; }
const RenderLoopCameraHooks& GetRenderLoopCameraHooks() { return s_Hooks; }

SetAndRestoreWireframeMode::SetAndRestoreWireframeMode() : m_Wireframe(GetGfxDevice().GetWireframe()) {}
SetAndRestoreWireframeMode::~SetAndRestoreWireframeMode() { GetGfxDevice().SetWireframe(m_Wireframe); }

RenderLoop::RenderLoop(Camera& camera)
{
    m_Camera = &camera;
    m_RenderLoop = this;
    m_Objects[0] = RenderObjectDataContainer(kMemRenderer);
    m_Objects[1] = RenderObjectDataContainer(kMemRenderer);
}

void RenderLoop::PrepareFrame(bool dontRenderRenderables, bool hasReplacementShader)
{
    m_CurCameraMatrix = m_Camera->GetWorldToCameraMatrix();
    m_CameraViewport = m_Camera->GetCameraRect();
    m_CurCameraPos = m_Camera->GetPosition();
    // Transparency sort mode: 1 perspective (squared distance), 2 orthographic
    // (view depth), otherwise as the camera projects.
    const int sortMode = m_Camera->GetTransparencySortMode();
    m_SortOrthographic = sortMode == 2 ? true : sortMode == 1 ? false : m_Camera->GetOrthographic();
    m_DontRenderRenderables = dontRenderRenderables;
    m_HasReplacementShader = hasReplacementShader;
    m_Objects[0].resize_uninitialized(0);
    m_Objects[1].resize_uninitialized(0);
    for (RenderTexture*& slot : m_TempBuffers)
        slot = nullptr;
}

RenderLoop* CreateRenderLoop(Camera& camera) { return ZUVEV_NEW(RenderLoop, kMemRenderer)(camera); }

void DeleteRenderLoop(RenderLoop* loop)
{
    if (loop != nullptr)
        ZUVEV_DELETE(loop, kMemRenderer);
}

void BuildRenderObjectLists(RenderLoop& loop, const CullResults& results)
{
    Shader* replacement = results.shaderReplaceData.replacementShader;
    const int replacementTag = results.shaderReplaceData.replacementTagID;
    const Matrix4x4f& m = loop.m_CurCameraMatrix;
    const Vector3f& cameraPos = loop.m_CurCameraPos;
    const size_t nodeCount = results.nodes.size();
    for (size_t n = 0; n < nodeCount; ++n)
    {
        VisibleNode& node = const_cast<VisibleNode&>(results.nodes[n]);
        BaseRenderer& renderer = *node.renderer;
        if (renderer.GetShadowCastingMode() == kShadowCastingShadowsOnly)
            continue;
        const Vector3f center = node.worldAABB.GetCenter();
        const float viewZ = m.m_Data[2] * center.x + m.m_Data[6] * center.y + m.m_Data[10] * center.z + m.m_Data[14];
        float base;
        if (loop.m_SortOrthographic)
            base = viewZ;
        else
        {
            const Vector3f d = center - cameraPos;
            base = -(d.x * d.x + d.y * d.y + d.z * d.z);
        }
        const float fudge = renderer.GetSortingFudge();
        const int materialCount = renderer.GetMaterialCount();
        const int staticBatchIndex = renderer.GetStaticBatchIndex();
        const uint16_t oddNegative = (node.transformType & kOddNegativeScaleTransform) != 0 ? kSubShaderOddNegativeScaleBit : 0;
        for (int i = 0; i < materialCount; ++i)
        {
            Zuvev::Material* material = renderer.GetMaterial(i);
            if (material == nullptr)
                material = Zuvev::Material::GetDefault();
            if (material == nullptr)
                continue;
            Shader* shader = material->GetShader();
            int subShaderIndex = -1;
            if (replacement != nullptr)
            {
                const int overrideTag = material->GetOverrideTag(replacementTag);
                subShaderIndex = CalculateSubShaderIndexToUse(shader, replacement, replacementTag, overrideTag);
                if (subShaderIndex < 0)
                    continue;
            }
            int queue = material->GetCustomRenderQueue();
            if (queue < 0)
            {
                const Shader* queueShader = replacement != nullptr ? replacement : shader;
                const DadedoRoz::IntShader* runtime = queueShader != nullptr ? queueShader->GetShader() : nullptr;
                if (runtime == nullptr)
                    continue;
                queue = replacement != nullptr ? runtime->GetRenderQueue(subShaderIndex) : runtime->GetRenderQueue();
            }
            RenderObjectData* slot = loop.m_Objects[queue > kQueueIndexMaxOpaque ? 1 : 0].push_back();
            if (slot == nullptr)
                return;
            RenderObjectData& record = *slot;
            record.material = material;
            record.queueIndex = (int16_t)queue;
            record.subsetIndex = (uint16_t)renderer.GetSubsetIndex(i);
            record.subShaderIndex = (uint16_t)((subShaderIndex & kSubShaderIndexUnset) | oddNegative);
            record.sourceMaterialIndex = (uint16_t)i;
            record.lightmapIndices = renderer.m_LightmapIndices;
            record.staticBatchIndex = staticBatchIndex;
            record.distance = base - fudge;
            record.distanceAlongView = -viewZ;
            record.visibleNode = &node;
            record.shader = replacement != nullptr ? replacement : shader;
            record.distanceSortPriority = (uint16_t)renderer.GetDistanceSortPriority();
            record.globalLayeringData = renderer.m_GlobalLayeringData;
        }
    }
}

void RenderRemainingObjectsThatCantHandleDeferred(int renderingPath, RenderLoop& loop, CullResults& results, bool depthWasCopied,
                                                  RenderTexture* depthTexture, RenderTexture* depthNormalsTexture, RenderObjectDataContainer& objects)
{
    if (objects.empty())
        return;
    // The light pre-pass draws these without fog.
    RenderSettings* settings = renderingPath == 3 ? GetRenderSettingsPtr() : nullptr;
    const bool fog = settings != nullptr && settings->GetUseFog();
    if (settings != nullptr)
        settings->SetUseFogNoDirty(false);
    DoForwardShaderRenderLoop(loop, objects, true, true, results.activeLights, false, Camera::kRenderFlagDontCopyTargetTexture);
    UpdateCameraDepthTextures(*loop.m_Camera, depthTexture, depthNormalsTexture, objects, results.shaderReplaceData, depthWasCopied, true, true,
                              GetSharedPassContext());
    if (settings != nullptr)
        settings->SetUseFogNoDirty(fog);
}

void UpdateCameraDepthTextures(Camera& camera, RenderTexture* depthTexture, RenderTexture* depthNormalsTexture, const RenderObjectDataContainer& objects,
                               const ShaderReplaceData& replaceData, bool depthWasCopied, bool skipDepth, bool depthStage, ShaderPassContext& passContext)
{
    if (depthTexture == nullptr || objects.empty())
        return;
    RenderTexture* current = camera.GetCurrentTargetTexture();
    const RenderSurfaceHandle targetDepth = current != nullptr ? current->GetDepthSurfaceHandle() : GetGfxDevice().GetBackBufferDepthSurface();
    const int setupFlags = depthStage ? Camera::kRenderFlagSetRenderTarget : Camera::kRenderFlagSetRenderTarget | Camera::kRenderFlagSetRenderTargetFinal;
    const RenderLoopCameraHooks& hooks = GetRenderLoopCameraHooks();
    const int mode = camera.GetDepthTextureMode();
    if (!skipDepth && GetGraphicsCaps().hasReadableDepthStencil && (mode & 1) != 0)
    {
        if (depthWasCopied)
            RenderTexture::SetActive(depthTexture);
        else
        {
            RenderSurfaceHandle color = depthTexture->GetColorSurfaceHandle();
            RenderTexture::SetActive(1, &color, targetDepth, depthTexture, 0, -1, 0);
        }
        RenderSceneDepthPass(objects, replaceData, false, passContext);
        if (hooks.setupRender != nullptr)
            hooks.setupRender(camera, passContext, setupFlags);
    }
    Shader* depthNormalsShader = depthNormalsTexture != nullptr && (mode & 2) != 0 ? GetCameraDepthNormalsTextureShader() : nullptr;
    if (depthNormalsShader != nullptr)
    {
        RenderSurfaceHandle color = depthNormalsTexture->GetColorSurfaceHandle();
        RenderTexture::SetActive(1, &color, targetDepth, depthNormalsTexture, 0, -1, 0);
        RenderSceneShaderReplacement(objects, depthNormalsShader, "RenderType", passContext);
        if (hooks.setupRender != nullptr)
            hooks.setupRender(camera, passContext, setupFlags);
    }
}

void DoRenderLoop(RenderLoop& loop, int renderingPath, CullResults& results, ShadowMapCache* shadowCache, bool dontRenderRenderables)
{
    loop.m_CullResults = &results;
    loop.m_ShadowCullData = results.shadowCullData;
    loop.m_ShadowMapCache = shadowCache;
    SetAndRestoreWireframeMode wireframe;

    loop.PrepareFrame(dontRenderRenderables, results.shaderReplaceData.replacementShader != nullptr);
    BuildRenderObjectLists(loop, results);

    GfxDevice& device = GetGfxDevice();
    device.SetSRGBWrite(GetActiveColorSpace() == 1);

    loop.m_RenderQueueStart = 0;
    loop.m_RenderQueueEnd = kQueueIndexMaxOpaque + 1;
    // The deferred loops' depth textures, which the objects drawn after them are added to.
    RenderTexture* depthTexture = nullptr;
    RenderTexture* depthNormalsTexture = nullptr;
    bool depthWasCopied = false;
    if (renderingPath == 2 || renderingPath == 3)
    {
        RenderObjectDataContainer remaining(kMemTempAlloc);
        if (renderingPath == 3)
            DoDeferredRenderLoop(loop, loop.m_Objects[0], remaining, depthTexture, depthNormalsTexture, results.activeLights, depthWasCopied);
        else
            DoPrePassRenderLoop(loop, loop.m_Objects[0], remaining, depthTexture, depthNormalsTexture, results.activeLights, depthWasCopied);
        RenderRemainingObjectsThatCantHandleDeferred(renderingPath, loop, results, depthWasCopied, depthTexture, depthNormalsTexture, remaining);
    }
    else
        DoForwardShaderRenderLoop(loop, loop.m_Objects[0], true, false, results.activeLights, true, 0);

    if (s_Hooks.renderSkybox != nullptr)
        s_Hooks.renderSkybox(*loop.m_Camera);
    RenderImageFiltersStage(loop, loop.m_Camera->GetTargetTexture(), true);

    loop.m_RenderQueueStart = kQueueIndexMaxOpaque + 1;
    loop.m_RenderQueueEnd = kQueueIndexTransparentEnd;
    DoForwardShaderRenderLoop(loop, loop.m_Objects[1], false, false, results.activeLights, false, 0);
    UpdateCameraDepthTextures(*loop.m_Camera, depthTexture, depthNormalsTexture, loop.m_Objects[1], results.shaderReplaceData, depthWasCopied, false,
                              false, GetSharedPassContext());

    loop.m_CullResults = nullptr;
    loop.m_ShadowCullData = nullptr;
    loop.m_ShadowMapCache = nullptr;
}

void AddRenderLoopTempBuffer(RenderLoop& loop, int type, RenderTexture* texture)
{
    if (type >= 0 && type < kRenderLoopTempBufferCount)
        loop.m_TempBuffers[type] = texture;
}

RenderTexture* GetRenderLoopTempBuffer(RenderLoop& loop, int type)
{
    if (type == kBuiltinRenderTextureCurrentActive)
        return RenderTexture::GetActive(0);
    if (type < 0 || type >= kRenderLoopTempBufferCount)
        return nullptr;
    return loop.m_TempBuffers[type];
}

void CleanupAfterRenderLoop(RenderLoop& loop)
{
    for (RenderTexture*& slot : loop.m_TempBuffers)
    {
        if (slot != nullptr)
            GetRenderBufferManager().ReleaseTempBuffer(slot);
        slot = nullptr;
    }
    DadedoRoz::ClearGrabPassFrameState();
}
