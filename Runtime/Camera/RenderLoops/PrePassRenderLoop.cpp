#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"

#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Camera/RenderSettings.h"

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/CameraCullingAndRendering.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/BasicShaderRenderState.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/BuiltinInstanceProperties.h"
#include "Runtime/Camera/RenderLoops/QSortMT.h"
#include "Runtime/Camera/RenderQueueFunctions.h"
#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/Pass.h"
#include "Runtime/Shaders/ShaderImpl/SubShader.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace
{
    enum { kRenderPathPrePass = 3 };
    enum { kTypeBasePassDepth = 6, kTypeNormalsSpec = 7, kTypeLightBuffer = 8 };

    PPtr<Zuvev::Material> s_LightMaterial;
    RegisterRuntimeInitializeAndCleanup s_RegisterCleanup(nullptr, CleanupPrepassRenderLoop);


    ColorRGBAf LightBufferStart(bool hdr) { return hdr ? ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F) : ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F); }
}

Zuvev::Material* GetPrePassLightMaterial() { return s_LightMaterial; }

void CleanupPrepassRenderLoop(void*)
{
    if (Zuvev::Material* material = s_LightMaterial)
        DestroySingleObject(material);
    s_LightMaterial = PPtr<Zuvev::Material>();
}

RenderTexture* PrePassRenderLoop::RenderBasePass(RenderTexture* target, const LightingLayers& layers, RenderObjectDataContainer& forwardObjects,
                                                 bool& forwardShadowReceivers, MinMaxAABB& receiverBounds)
{
    GfxDevice& device = GetGfxDevice();
    device.SetBackfaceMode(false);
    const DeviceStencilState* stencil = CreateGBufferStencilState(device);

    RenderTexture* normals = TakeDeferredTemporary(-1, -1, kDepthFormatNone, 0, 0, kRTReadWriteLinear, "Deferred NormalsSpec");
    const bool clearsNothing = m_Context.m_Camera->GetClearFlags() == Camera::kDontClear;
    if (normals != nullptr)
    {
        ActivateColorWithDepth(normals, TargetDepthSurface(target), clearsNothing ? kRTSetActiveDiscardColor : kRTSetActiveDiscardColor | kRTSetActiveDiscardDepth);
        AddRenderLoopTempBuffer(*m_Context.m_RenderLoop, kTypeNormalsSpec, normals);
        const unsigned clear = clearsNothing ? CameraRendering::kClearColor : CameraRendering::kClearAll;
        GraphicsHelper::Clear(clear, ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F), 1.0F, 0, GetSharedPassContext());
    }
    DeferredObjectPass pass;
    pass.renderPath = kRenderPathPrePass;
    pass.lightMode = DadedoRoz::kPassPrePassBase;
    pass.lightmapsAndSH = false;
    pass.dynamicBatching = false;
    pass.stencil = stencil;
    RenderDeferredObjects(m_Context, m_Objects, layers, forwardObjects, forwardShadowReceivers, receiverBounds, pass);
    return normals;
}

void PrePassRenderLoop::RenderLighting(ActiveLightingContext& lights, RenderTexture* target, TextureID depthTextureID, RenderTexture* normals,
                                       RenderTexture*& lightBuffer, const Vector4f& fade, const LightingLayers& layers, bool forwardShadowReceivers)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const int shadowQuality = quality != nullptr ? quality->GetCurrent().shadows : 0;
    GraphicsSettings* settings = GetGraphicsSettingsPtr();
    Zuvev::Material* lightMaterial = s_LightMaterial;
    if (settings != nullptr)
        settings->GetBuiltinShaderSettings(GraphicsSettings::kLegacyDeferredLighting).CreateMaterialIfNeeded(lightMaterial, 2);
    s_LightMaterial = PPtr<Zuvev::Material>(lightMaterial);
    if (lightMaterial == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& passContext = GetSharedPassContext();
    const DeferredPropertyNames& props = GetDeferredPropertyNames();
    InitLightMeshes();
    if (GetGraphicsCaps().hasNativeDepthTexture && normals != nullptr)
    {
        RenderTexture* texelSource = target != nullptr ? target : normals;
        const int width = normals->GetGLWidth(), height = normals->GetGLHeight();
        passContext.m_GlobalProperties.SetTextureWithExplicitSize(props.cameraDepth, depthTextureID, width, height, texelSource->GetTexelSizeX(),
                                                                  texelSource->GetTexelSizeY());
        passContext.m_GlobalProperties.SetTextureWithExplicitSize(props.lastCameraDepth, depthTextureID, width, height,
                                                                  texelSource->GetTexelSizeX(), texelSource->GetTexelSizeY());
    }
    if (normals != nullptr)
    {
        normals->SetGlobalProperty(props.cameraNormals, passContext);
        normals->SetGlobalProperty(props.lastCameraNormals, passContext);
    }

    {
        SetAndRestoreWireframeMode wireframe;
        device.SetWireframe(false);
        device.SetBackfaceMode(false);
        DeferredLightPass pass;
        pass.material = lightMaterial;
        pass.shadowQuality = shadowQuality;
        pass.noStencil = CreateNoStencilState(device);
        pass.fade = fade;
        pass.layers = &layers;
        pass.forwardShadowReceivers = forwardShadowReceivers;
        pass.hdr = CameraRendering::CalculateUsingHDR(*m_Context.m_Camera);
        pass.prePass = true;
        pass.target = target;
        DeviceMVPMatricesState saved(device);
        pass.savedView = device.GetViewMatrix();
        pass.savedProjection = device.GetProjectionMatrix();
        device.SetWorldMatrix(Matrix4x4f::identity);
        ExecuteCameraEvent(m_Context, kCameraEventBeforeLighting);

        const RenderSurfaceHandle depth = TargetDepthSurface(target);
        auto renderLight = [&](const LightingContext& light) {
            if (lightBuffer == nullptr)
            {
                const int format = pass.hdr ? (int)device.GetDefaultHDRRTFormat() : 0;
                lightBuffer = TakeDeferredTemporary(-1, -1, kDepthFormatNone, format, 0, kRTReadWriteLinear, "Light Buffer");
                if (lightBuffer == nullptr)
                    return;
                ActivateColorWithDepth(lightBuffer, depth, kRTSetActiveDiscardColor);
                GraphicsHelper::Clear(CameraRendering::kClearColor, LightBufferStart(pass.hdr), 1.0F, 0, passContext);
            }
            RenderLightDeferred(m_Context, light, pass, lightBuffer);
        };
        for (int i = 0; i < lights.count; ++i)
            renderLight(lights.lights[i]);
        if (lights.mainLight.light != nullptr)
            renderLight(lights.mainLight);

        SetNoShadowsKeywords(passContext);
        device.GetBuiltinParamValues().SetVectorParam(BuiltinVectorIndex("zuvev_LightmapFade"), Vector4f(fade.x, fade.y, 1.0F, 1.0F));
        device.SetStencilState(pass.noStencil, 0);
    }

    if (lightBuffer != nullptr)
        AddRenderLoopTempBuffer(*m_Context.m_RenderLoop, kTypeLightBuffer, lightBuffer);
    else
    {
        const bool hdr = CameraRendering::CalculateUsingHDR(*m_Context.m_Camera);
        RenderTexture* fake = TakeDeferredTemporary(16, 16, kDepthFormatNone, 0, 0, kRTReadWriteLinear, "Fake Light Buffer");
        if (fake != nullptr)
        {
            RenderTexture::SetActive(fake);
            GraphicsHelper::Clear(CameraRendering::kClearColor, LightBufferStart(hdr), 1.0F, 0, passContext);
            AddRenderLoopTempBuffer(*m_Context.m_RenderLoop, kTypeLightBuffer, fake);
            lightBuffer = fake;
        }
    }
    ExecuteCameraEvent(m_Context, kCameraEventAfterLighting);
}

void PrePassRenderLoop::RenderFinalPass(RenderTexture* target, RenderTexture* lightBuffer, bool hdr)
{
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& passContext = GetSharedPassContext();
    device.SetBackfaceMode(false);
    RenderTexture::SetActive(target);
    CameraRendering::ClearNoSkybox(*m_Context.m_Camera, true);
    if (lightBuffer != nullptr)
        lightBuffer->SetGlobalProperty(GetDeferredPropertyNames().lightBuffer, passContext);
    else
    {
        Texture* fallback = hdr ? static_cast<Texture*>(builtintex::GetBlackTexture()) : static_cast<Texture*>(builtintex::GetWhiteTexture());
        passContext.m_GlobalProperties.SetTextureWithPlacement(GetDeferredPropertyNames().lightBuffer, fallback, Vector2f(1.0F, 1.0F), Vector2f(0.0F, 0.0F));
    }
    ExecuteCameraEvent(m_Context, kCameraEventBeforeFinalPass);

    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    if (lightmaps != nullptr)
        SetupLightmaps(*lightmaps, passContext);
    const bool probesBaked = lightmaps != nullptr && lightmaps->AreLightProbesBaked();
    const bool probesWithTetrahedra = probesBaked && lightmaps->HasLightProbeTetrahedra();
    BatchRenderer batch;
    batch.SetDynamicBatchingAllowed(false);
    SHConstantCache shCache(batch, nullptr);
    LightmapSTCache lightmapSTCache(batch, nullptr);
    const SphericalHarmonicsL2& ambientProbe = GetCurrentAmbientProbe();
    SphericalHarmonicsL2 sh;
    BasicShaderRenderState previous;
    int lastPass = -1;
    const ChannelAssigns* channels = nullptr;
    for (const RenderObjectData& object : m_Objects)
    {
        const int subShader = DeferredSubShaderIndex(object, kRenderPathPrePass);
        if (subShader < 0)
            continue;  // left to the forward loop
        BaseRenderer& renderer = *object.visibleNode->renderer;
        BasicShaderRenderState state;
        state.Init(object);
        state.subShaderWord = (state.subShaderWord & kSubShaderOddNegativeScaleBit) | (uint32_t)subShader;
        bool changed = false;
        if (state.IsDifferent(previous))
        {
            previous = state;
            batch.Flush();
            SetupLODFade(device, passContext, state.lodFade);
            SetupOddNegativeScale(device, (object.subShaderIndex & kSubShaderOddNegativeScaleBit) != 0);
            changed = true;
        }
        lightmapSTCache.Apply(renderer, object.staticBatchIndex);
        const bool lightProbes = IsUsingLightProbesForRendering(renderer, probesWithTetrahedra, probesBaked);
        GetAmbientAndLightProbeSHConstants(*object.visibleNode, ambientProbe, lightProbes, sh);
        shCache.SetSHConstants(sh);
        const DadedoRoz::SubShader& passes = object.shader->GetShader()->GetSubShader(subShader);
        for (int j = 0; j < passes.GetPassCount(); ++j)
        {
            DadedoRoz::Pass* shaderPass = passes.GetPass(j);
            if (shaderPass->GetState().m_LightMode != DadedoRoz::kPassPrePassFinal)
                continue;
            if (j != lastPass)
            {
                batch.Flush();
                changed = true;
            }
            if (changed)
            {
                if (lightmaps != nullptr)
                    SetupObjectLightmaps(*lightmaps, object.lightmapIndices, passContext);
                channels = object.material->SetPassFast(shaderPass, passContext, object.shader, j);
                lastPass = j;
                changed = false;
            }
            if (channels != nullptr)
                batch.Add(&renderer, *object.visibleNode, object.subsetIndex, *channels);
        }
    }
    batch.Flush();
    ExecuteCameraEvent(m_Context, kCameraEventAfterFinalPass);
}

RenderTexture* PrePassRenderLoop::RenderBasePassDepth()
{
    RenderTexture* texture = TakeDeferredTemporary(-1, -1, kDepthFormat24, 1, 0, kRTReadWriteLinear, "Deferred BasePassDepth");
    if (texture == nullptr)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& passContext = GetSharedPassContext();
    RenderTexture::SetActive(texture);
    AddRenderLoopTempBuffer(*m_Context.m_RenderLoop, kTypeBasePassDepth, texture);
    GraphicsHelper::Clear(CameraRendering::kClearAll, ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F), 1.0F, 0, passContext);
    device.SetViewMatrix(m_Context.m_CurCameraMatrix);
    for (const RenderObjectData& object : m_Objects)
    {
        const DadedoRoz::IntShader* shader = object.shader != nullptr ? object.shader->GetShader() : nullptr;
        const int subShader = shader != nullptr ? shader->GetSubShaderIndexForRenderPath(kRenderPathPrePass) : -1;
        if (subShader < 0)
            continue;
        const VisibleNode& node = *object.visibleNode;
        SetupLODFade(device, passContext, node.lodFade);
        SetupOddNegativeScale(device, (node.transformType & kOddNegativeScaleTransform) != 0);
        const DadedoRoz::SubShader& passes = shader->GetSubShader(subShader);
        for (int j = 0; j < passes.GetPassCount(); ++j)
        {
            DadedoRoz::Pass* shaderPass = passes.GetPass(j);
            if (shaderPass->GetState().m_LightMode != DadedoRoz::kPassPrePassBase)
                continue;
            const ChannelAssigns* channels = object.material->SetPassFast(shaderPass, passContext, object.shader, j);
            if (channels == nullptr)
                continue;
            SetupObjectMatrix(node.worldMatrix, node.transformType);
            node.renderer->Render(object.subsetIndex, *channels);
        }
    }
    return texture;
}

void DoPrePassRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, RenderObjectDataContainer& forwardObjects,
                         RenderTexture*& depthTexture, RenderTexture*& depthNormalsTexture, const ActiveLights& lights, bool& depthWasCopied)
{
    depthTexture = nullptr;
    depthNormalsTexture = nullptr;
    depthWasCopied = false;
    Camera& camera = *context.m_Camera;
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& passContext = GetSharedPassContext();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();

    JobFence fence;
    RenderDeferredObjectSorter sorter;
    sorter.distanceBucket = DeferredSortsByDistance(&camera);
    sorter.priorityTieBreak = true;
    qsort_internal::QSortMT(objects.begin(), objects.end(), sorter, fence);

    Vector4f centerAndType, fade;
    float fadeStart = 0.0F, fadeEnd = 0.0F;
    CalculateLightShadowCenterAndType(camera, centerAndType, fadeStart, fadeEnd);
    CalculateLightShadowFade(camera, 1.0F, fadeStart, fadeEnd, fade);
    values.SetVectorParam(BuiltinVectorIndex("zuvev_LightmapFade"), fade);
    values.SetVectorParam(BuiltinVectorIndex("zuvev_ShadowFadeCenterAndType"), centerAndType);
    values.SetVectorParam(BuiltinVectorIndex("zuvev_Ambient"), DeferredAmbientColor());

    RenderTexture* target = camera.GetCurrentTargetTexture();
    if (target != nullptr)
        target->Create();
    const LightingLayers layers(CalculateLightingLayers());
    passContext.m_AllowStencilState = false;
    SyncFence(fence);

    PrePassRenderLoop loop(context, objects);
    MinMaxAABB bounds;
    bool forwardShadowReceivers = false;
    RenderTexture* normals = loop.RenderBasePass(target, layers, forwardObjects, forwardShadowReceivers, bounds);
    depthTexture = normals;
    GrowNonEmptyBounds(bounds);

    ActiveLightingContext lighting;
    SetupActiveLightsContext(lighting, lights, context.m_CullResults, context.m_ShadowMapCache, bounds);

    RenderSurfaceHandle color = normals != nullptr ? normals->GetColorSurfaceHandle() : RenderSurfaceHandle();
    RenderSurfaceHandle depth = TargetDepthSurface(target);
    TextureID depthTextureID = target != nullptr ? target->GetDepthTextureID() : TextureID();
    const DepthBufferFormat depthFormat = target != nullptr ? target->GetDepthFormat() : kDepthFormat24;
    const bool gles2 = device.GetRenderer() == kGfxRendererOpenGLES20;
    if (gles2)
    {
        if (RenderTexture* baseDepth = loop.RenderBasePassDepth())
        {
            depthTexture = baseDepth;
            depthTextureID = baseDepth->GetTextureID();
            color = baseDepth->GetColorSurfaceHandle();
            depth = baseDepth->GetDepthSurfaceHandle();
            depthWasCopied = true;
        }
    }
    const bool depthTextureWanted = (camera.GetDepthTextureMode() & 1) != 0;
    const bool mainShadowed = lights.hasMainLight && !lights.lights.empty() && lights.lights[0].light != nullptr &&
                              lights.lights[0].light->GetType() == kLightDirectional && lights.lights[0].light->GetShadowType() != kShadowNone;
    if (GetGraphicsCaps().hasNativeDepthTexture && (mainShadowed || depthTextureWanted))
        RenderForwardObjectsIntoDepth(context, target, &forwardObjects, color, depth, depthTextureWanted);
    if (!gles2)
        ResolveDepthIntoTextureIfNeeded(device, *context.m_RenderLoop, depthFormat, depthTexture, depthTextureID, depthWasCopied);

    RenderTexture* lightBuffer = nullptr;
    loop.RenderLighting(lighting, target, depthTextureID, normals, lightBuffer, fade, layers, forwardShadowReceivers);
    passContext.m_AllowStencilState = true;
    loop.RenderFinalPass(target, lightBuffer, CameraRendering::CalculateUsingHDR(camera));

    if ((camera.GetDepthTextureMode() & 2) != 0)
    {
        depthNormalsTexture = CombineDepthNormalsTexture(context, objects);
        RenderTexture::SetActive(target);
    }
    device.SetViewMatrix(context.m_CurCameraMatrix);
    device.SetBackfaceMode(false);
    CleanupActiveLightsContext(lighting);
}
