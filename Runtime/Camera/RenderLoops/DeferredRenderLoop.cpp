#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/CameraCullingAndRendering.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/BuiltinInstanceProperties.h"
#include "Runtime/Camera/RenderLoops/QSortMT.h"
#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/SubShader.h"

namespace
{
    enum { kRenderPathDeferred = 4 };
    enum { kDeferredRenderLoopCompareGreater = 5, kDeferredRenderLoopCompareEqual = 3, kDeferredRenderLoopCompareAlways = 8 };
    enum { kDeferredRenderLoopStencilKeep = 0, kDeferredRenderLoopStencilZero = 1 };
    enum { kFormatARGB32 = 0, kFormatARGBHalf = 2, kFormatARGB2101010 = 8 };
    // The probe values of the built-in vectors: HDR, box max, box min, position; probe 1 from 111.
    enum { kSpecCube0HDR = 107, kSpecCube0BoxMax = 108, kSpecCube0BoxMin = 109, kSpecCube0ProbePosition = 110, kSpecCube1ProbePosition = 114 };

    PPtr<Zuvev::Material> s_LightMaterialPtr;
    PPtr<Zuvev::Material> s_ReflectionsMaterialPtr;
    // Resolved once per loop call.
    Zuvev::Material* s_LightMaterial = nullptr;
    Zuvev::Material* s_ReflectionsMaterial = nullptr;

    void DestroyMaterial(PPtr<Zuvev::Material>& material)
    {
        if (Zuvev::Material* existing = material)
            DestroySingleObject(existing);
        material = PPtr<Zuvev::Material>();
    }
    RegisterRuntimeInitializeAndCleanup s_DeferredRenderLoopRegisterCleanup(nullptr, CleanupDeferredRenderLoop);


    GraphicsSettings* Settings() { return GetGraphicsSettingsPtr(); }

    bool FormatRenderable(int format) { return format >= 0 && format < kGraphicsCapsRenderTextureFormatCount && GetGraphicsCaps().supportsRenderTextureFormat[format]; }

    int ActiveSubShader(Zuvev::Material& material)
    {
        Shader* shader = material.GetShader();
        return shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    }


    // The full-screen quad of the reflection passes, in front of everything.
    void DrawFullScreen(RenderLoopContext& context, const ChannelAssigns* channels)
    {
        if (channels != nullptr)
            RenderFullScreenQuad(context, *channels, 0.0F, 1.0F, 0.0F, 1.0F, context.m_Camera->GetProjectionNear() * 1.001F);
    }
}

Zuvev::Material* GetDeferredLightMaterial() { return s_LightMaterialPtr; }
Zuvev::Material* GetDeferredReflectionsMaterial() { return s_ReflectionsMaterialPtr; }

void CleanupDeferredRenderLoop(void*)
{
    DestroyMaterial(s_LightMaterialPtr);
    DestroyMaterial(s_ReflectionsMaterialPtr);
    s_LightMaterial = s_ReflectionsMaterial = nullptr;
}

bool ReflProbeSorter::operator()(const ReflectionProbe* a, const ReflectionProbe* b) const
{
    const int importanceA = a != nullptr ? a->m_Importance : 1, importanceB = b != nullptr ? b->m_Importance : 1;
    if (importanceA != importanceB)
        return importanceA < importanceB;
    const Vector3f ea = a != nullptr ? a->GetGlobalExtents() : Vector3f(0.0F, 0.0F, 0.0F);
    const Vector3f eb = b != nullptr ? b->GetGlobalExtents() : Vector3f(0.0F, 0.0F, 0.0F);
    return SqrMagnitude(ea) > SqrMagnitude(eb);
}

void DeferredRenderLoop::RenderGBuffer(RenderTexture* target, const LightingLayers& layers, RenderObjectDataContainer& forwardObjects,
                                       bool& forwardShadowReceivers, MinMaxAABB& receiverBounds, RenderTexture* gbuffer[kGBufferCount], bool hdr,
                                       bool reflections)
{
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& passContext = GetSharedPassContext();
    Camera& camera = *m_Context.m_Camera;
    device.SetBackfaceMode(false);
    const DeviceStencilState* stencil = CreateGBufferStencilState(device);

    const int wide = FormatRenderable(kFormatARGB2101010) ? kFormatARGB2101010 : kFormatARGB32;
    const int formats[kGBufferCount] = { kFormatARGB32, kFormatARGB32, wide, wide };
    const int readWrite[kGBufferCount] = { kRTReadWriteDefault, kRTReadWriteDefault, kRTReadWriteLinear, kRTReadWriteLinear };
    RenderSurfaceHandle clearList[kGBufferCount];
    RenderSurfaceHandle bindList[kGBufferCount];
    int clearCount = 0;
    for (int i = 0; i < kGBufferCount; ++i)
    {
        if (hdr && i == kGBufferCount - 1)
        {
            gbuffer[i] = target;
            bindList[i] = target != nullptr ? target->GetColorSurfaceHandle() : device.GetBackBufferColorSurface();
            continue;
        }
        gbuffer[i] = TakeDeferredTemporary(-1, -1, kDepthFormatNone, formats[i], 0, readWrite[i], "Deferred GBuffer");
        if (gbuffer[i] == nullptr)
            continue;
        AddRenderLoopTempBuffer(*m_Context.m_RenderLoop, kBuiltinRenderTextureGBuffer0 + i, gbuffer[i]);
        clearList[clearCount++] = gbuffer[i]->GetColorSurfaceHandle();
        bindList[i] = gbuffer[i]->GetColorSurfaceHandle();
    }
    const RenderSurfaceHandle depth = TargetDepthSurface(target);
    if (hdr)
    {
        RenderTexture::SetActive(target, 0, -1, kRTSetActiveKeepViewport);
        CameraRendering::ClearNoSkybox(camera, true);
    }
    const bool clearsNothing = camera.GetClearFlags() == Camera::kDontClear;
    const unsigned clear = clearsNothing ? CameraRendering::kClearColor : CameraRendering::kClearAll;
    const unsigned flags = (clearsNothing ? (unsigned)kRTSetActiveDiscardColor : (unsigned)(kRTSetActiveDiscardColor | kRTSetActiveDiscardDepth)) |
                           (hdr ? (unsigned)kRTSetActiveKeepViewport : 0u);
    if (clearCount > 0)
    {
        RenderTexture::SetActive(clearCount, clearList, depth, gbuffer[0], 0, -1, flags);
        GraphicsHelper::Clear(clear, ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F), 1.0F, 0, passContext);
    }
    if (hdr)
        RenderTexture::SetActive(kGBufferCount, bindList, depth, gbuffer[0], 0, -1, flags);
    DeferredObjectPass pass;
    pass.renderPath = kRenderPathDeferred;
    pass.lightMode = DadedoRoz::kPassDeferred;
    pass.fixedReflections = reflections;
    pass.stencil = stencil;
    RenderDeferredObjects(m_Context, m_Objects, layers, forwardObjects, forwardShadowReceivers, receiverBounds, pass);
}

void DeferredRenderLoop::RenderReflections(RenderTexture* target, RenderTexture*& reflections)
{
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& passContext = GetSharedPassContext();
    Camera& camera = *m_Context.m_Camera;
    const DeferredPropertyNames& props = GetDeferredPropertyNames();
    const bool hdr = CameraRendering::CalculateUsingHDR(camera);
    const int format = hdr && FormatRenderable(kFormatARGBHalf) ? kFormatARGBHalf
                       : FormatRenderable(kFormatARGB2101010) ? kFormatARGB2101010
                                                              : kFormatARGB32;
    RenderTexture* texture = TakeDeferredTemporary(-1, -1, kDepthFormatNone, format, 0, kRTReadWriteDefault, "Deferred Reflections");
    if (texture == nullptr || !texture->IsCreated())
    {
        WarningString(Format("Failed to create RenderTexture with format %d", format).c_str());
        if (texture != nullptr)
            GetRenderBufferManager().ReleaseTempBuffer(texture);
        return;
    }
    reflections = texture;
    AddRenderLoopTempBuffer(*m_Context.m_RenderLoop, kBuiltinRenderTextureReflections, texture);
    if (s_ReflectionsMaterial == nullptr)
        return;  // the loop asks only with the reflections shader: nothing to draw the probes with
    ActivateColorWithDepth(texture, TargetDepthSurface(target), 0);
    GraphicsHelper::Clear(CameraRendering::kClearColor, ColorRGBAf(0.0F, 0.0F, 0.0F, 0.0F), 1.0F, 0, passContext);
    device.SetBackfaceMode(false);
    ExecuteCameraEvent(m_Context, kCameraEventBeforeReflections);

    const float nearPlane = camera.GetProjectionNear(), farPlane = camera.GetProjectionFar();
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    Vector3f forward(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
    const float length = Magnitude(forward);
    forward = length > 1e-5F ? forward / length : Vector3f(0.0F, 0.0F, 0.0F);
    const Vector3f& cameraPos = m_Context.m_CurCameraPos;

    GfxRasterState insideRaster = {};
    insideRaster.cullMode = kCullFront;
    const DeviceRasterState* inside = device.CreateRasterState(insideRaster);
    GfxDepthState depthState = {};
    depthState.depthFunc = kDeferredRenderLoopCompareGreater;
    const DeviceDepthState* insideDepth = device.CreateDepthState(depthState);
    depthState.depthFunc = kDeferredRenderLoopCompareAlways;
    const DeviceDepthState* alwaysDepth = device.CreateDepthState(depthState);
    const DeviceStencilState* noStencil = CreateNoStencilState(device);
    device.SetStencilState(noStencil, 0);
    Mesh* cube = AreBuiltinResourcesInitialized() ? GetBuiltinResource<Mesh>("Cube.fbx") : nullptr;
    ApplyBuiltinInstanceProperty builtins(device, 6);

    const ReflectionProbes& probes = GetReflectionProbes();
    Texture* defaultTexture = probes.GetDefaultTexture();
    const float inf = std::numeric_limits<float>::infinity();
    builtins.SetBuiltinTexture(kShaderTexEnvSpecCube0, defaultTexture != nullptr ? defaultTexture->GetTextureID() : 0, kTexDimCube);
    builtins.SetBuiltinVector(kSpecCube0HDR, probes.CalculateHDRDecodeValuesForDefaultTexture());
    builtins.SetBuiltinVector(kSpecCube0BoxMin, Vector4f(-inf, -inf, -inf, 1.0F));
    builtins.SetBuiltinVector(kSpecCube0BoxMax, Vector4f(inf, inf, inf, 1.0F));
    builtins.SetBuiltinVector(kSpecCube0ProbePosition, Vector4f(0.0F, 0.0F, 0.0F, 0.0F));
    builtins.SetBuiltinVector(kSpecCube1ProbePosition, Vector4f(0.0F, 0.0F, 0.0F, 1.0F));
    builtins.PerformFlushProperties();
    Zuvev::Material& material = *s_ReflectionsMaterial;
    passContext.m_GlobalProperties.SetFloat(props.lightAsQuad, 1.0F);
    material.SetFloat(props.srcBlend, 1.0F);
    material.SetFloat(props.dstBlend, 0.0F);
    const int subShader = ActiveSubShader(material);
    {
        const ChannelAssigns* channels = material.SetPassSlow(0, passContext, subShader);
        device.SetDepthState(alwaysDepth);
        DrawFullScreen(m_Context, channels);
    }

    std::vector<ReflectionProbe*> sorted(probes.GetProbes().begin(), probes.GetProbes().end());
    std::sort(sorted.begin(), sorted.end(), ReflProbeSorter());
    material.SetFloat(props.srcBlend, 5.0F);
    material.SetFloat(props.dstBlend, 10.0F);
    for (ReflectionProbe* probe : sorted)
    {
        if (probe == nullptr)
            continue;
        const float blend = probe->m_BlendDistance;
        const AABB box = probe->GetGlobalAABB();
        const Vector3f c = box.GetCenter(), e = box.GetExtent();
        const Vector3f grown = e + Vector3f(blend, blend, blend);
        Matrix4x4f model;
        model.SetScale(grown * 2.0F);
        model.Get(0, 3) = c.x;
        model.Get(1, 3) = c.y;
        model.Get(2, 3) = c.z;
        builtins.SetBuiltinVector(kSpecCube0BoxMin, Vector4f(c.x - e.x, c.y - e.y, c.z - e.z, 1.0F));
        builtins.SetBuiltinVector(kSpecCube0BoxMax, Vector4f(c.x + e.x, c.y + e.y, c.z + e.z, 1.0F));
        builtins.SetBuiltinVector(kSpecCube0ProbePosition, Vector4f(c.x, c.y, c.z, probe->m_BoxProjection ? 1.0F : 0.0F));
        builtins.SetBuiltinVector(kSpecCube1ProbePosition, Vector4f(0.0F, 0.0F, 0.0F, std::max(blend, 0.001F)));
        Texture* texture = probe->GetTexture();
        builtins.SetBuiltinTexture(kShaderTexEnvSpecCube0, texture != nullptr ? texture->GetTextureID() : 0, kTexDimCube);
        builtins.SetBuiltinVector(kSpecCube0HDR, probe->CalculateHDRDecodeValues());
        builtins.PerformFlushProperties();

        const float r = Magnitude(grown);
        const float d = Dot(c - cameraPos, -forward);
        const bool nearTouch = d - r <= nearPlane * 1.001F;
        const bool farTouch = d + r >= farPlane * 0.999F;
        passContext.m_GlobalProperties.SetFloat(props.lightAsQuad, nearTouch && farTouch ? 1.0F : 0.0F);
        const bool marks = !nearTouch && !farTouch;
        if (marks)
        {
            const ChannelAssigns* markChannels = SetRenderStateForStencilMarking(device, passContext, 0, kStencilBitDeferred);
            if (markChannels != nullptr && cube != nullptr)
                DrawUtil::DrawMesh(*markChannels, *cube, model, -1);
            GfxBlendState opaque = {};
            opaque.renderTargetWriteMask = 15;
            opaque.srcBlend = opaque.srcBlendAlpha = 1;
            device.SetBlendState(device.CreateBlendState(opaque));
        }
        const ChannelAssigns* channels = material.SetPassSlow(0, passContext, subShader);
        if (nearTouch && farTouch)
        {
            device.SetDepthState(alwaysDepth);
            DrawFullScreen(m_Context, channels);
            continue;
        }
        if (nearTouch)
        {
            device.SetRasterState(inside);
            device.SetDepthState(insideDepth);
        }
        if (marks)
            device.SetStencilState(device.CreateStencilState(StencilBothFaces(true, 0x90, 0x10, kDeferredRenderLoopCompareEqual, kDeferredRenderLoopStencilZero, kDeferredRenderLoopStencilZero, kDeferredRenderLoopStencilZero)), 0x90);
        else
            device.SetStencilState(device.CreateStencilState(StencilBothFaces(true, 0x80, 0xFF, kDeferredRenderLoopCompareEqual, kDeferredRenderLoopStencilKeep, kDeferredRenderLoopStencilKeep, kDeferredRenderLoopStencilKeep)), 0x80);
        if (channels != nullptr && cube != nullptr)
            DrawUtil::DrawMesh(*channels, *cube, model, -1);
    }
    device.SetStencilState(noStencil, 0);
    ExecuteCameraEvent(m_Context, kCameraEventAfterReflections);
}

void DeferredRenderLoop::AddReflectionsToEmission(RenderTexture* reflections, RenderTexture* rt3, bool hdr)
{
    if (s_ReflectionsMaterial == nullptr)
        return;
    Shader* shader = s_ReflectionsMaterial->GetShader();
    const DadedoRoz::IntShader* runtime = shader != nullptr ? shader->GetShader() : nullptr;
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0 || runtime->GetSubShader(0).GetPassCount() < 2)
        return;
    ShaderPassContext& passContext = GetSharedPassContext();
    const DeferredPropertyNames& props = GetDeferredPropertyNames();
    s_ReflectionsMaterial->SetFloat(props.srcBlend, hdr ? 1.0F : 2.0F);
    s_ReflectionsMaterial->SetFloat(props.dstBlend, hdr ? 1.0F : 0.0F);
    if (reflections != nullptr)
        reflections->SetGlobalProperty(props.cameraReflections, passContext);
    else
        passContext.m_GlobalProperties.SetTexture(props.cameraReflections, nullptr);
    passContext.m_GlobalProperties.SetFloat(props.lightAsQuad, 1.0F);
    RenderTexture::SetActive(rt3);
    DrawFullScreen(m_Context, s_ReflectionsMaterial->SetPassSlow(1, passContext, ActiveSubShader(*s_ReflectionsMaterial)));
}

void DeferredRenderLoop::RenderLighting(ActiveLightingContext& lights, RenderTexture* target, RenderTexture* gbuffer[kGBufferCount],
                                        const Vector4f& fade, const LightingLayers& layers, bool forwardShadowReceivers, bool hdr)
{
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& passContext = GetSharedPassContext();
    const DeferredPropertyNames& props = GetDeferredPropertyNames();
    const QualitySettings* quality = GetQualitySettingsPtr();
    InitLightMeshes();
    if (gbuffer[2] != nullptr)
    {
        gbuffer[2]->SetGlobalProperty(props.cameraNormals, passContext);
        gbuffer[2]->SetGlobalProperty(props.lastCameraNormals, passContext);
    }
    SetAndRestoreWireframeMode wireframe;
    device.SetWireframe(false);
    device.SetBackfaceMode(false);
    DeferredLightPass pass;
    pass.material = s_LightMaterial;
    pass.shadowQuality = quality != nullptr ? quality->GetCurrent().shadows : 0;
    pass.noStencil = CreateNoStencilState(device);
    pass.fade = fade;
    pass.layers = &layers;
    pass.forwardShadowReceivers = forwardShadowReceivers;
    pass.hdr = hdr;
    pass.target = target;
    DeviceMVPMatricesState saved(device);
    pass.savedView = device.GetViewMatrix();
    pass.savedProjection = device.GetProjectionMatrix();
    device.SetWorldMatrix(Matrix4x4f::identity);
    ExecuteCameraEvent(m_Context, kCameraEventBeforeLighting);
    for (int i = 0; i < lights.count; ++i)
        RenderLightDeferred(m_Context, lights.lights[i], pass, gbuffer[3]);
    if (lights.mainLight.light != nullptr)
        RenderLightDeferred(m_Context, lights.mainLight, pass, gbuffer[3]);
    SetNoShadowsKeywords(passContext);
    device.SetStencilState(pass.noStencil, 0);
    ExecuteCameraEvent(m_Context, kCameraEventAfterLighting);
}

void DeferredRenderLoop::RenderFinalPass(RenderTexture* target, RenderTexture* rt3)
{
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& passContext = GetSharedPassContext();
    const DeferredPropertyNames& props = GetDeferredPropertyNames();
    device.SetBackfaceMode(false);
    RenderTexture::SetActive(target);
    SetAndRestoreWireframeMode wireframe;
    device.SetWireframe(false);
    passContext.m_GlobalProperties.SetFloat(props.stencilNonBackground, 128.0F);
    CameraRendering::ClearNoSkybox(*m_Context.m_Camera, true);
    if (rt3 != nullptr)
        rt3->SetGlobalProperty(props.lightBuffer, passContext);
    else
        passContext.m_GlobalProperties.SetTextureWithPlacement(props.lightBuffer, builtintex::GetWhiteTexture(), Vector2f(1.0F, 1.0F),
                                                              Vector2f(0.0F, 0.0F));
    ExecuteCameraEvent(m_Context, kCameraEventBeforeFinalPass);
    ImageFilters::Blit(nullptr, target, s_LightMaterial, 1, false, -1, Vector2f(1.0F, 1.0F), Vector2f(0.0F, 0.0F));
    ExecuteCameraEvent(m_Context, kCameraEventAfterFinalPass);
}

void DoDeferredRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, RenderObjectDataContainer& forwardObjects,
                          RenderTexture*& depthTexture, RenderTexture*& depthNormalsTexture, const ActiveLights& lights, bool& depthWasCopied)
{
    depthTexture = nullptr;
    depthNormalsTexture = nullptr;
    depthWasCopied = false;
    GraphicsSettings* settings = Settings();
    s_LightMaterial = s_LightMaterialPtr;
    s_ReflectionsMaterial = s_ReflectionsMaterialPtr;
    if (settings != nullptr)
        settings->GetBuiltinShaderSettings(GraphicsSettings::kDeferredShading).CreateMaterialIfNeeded(s_LightMaterial, 2);
    s_LightMaterialPtr = PPtr<Zuvev::Material>(s_LightMaterial);
    if (s_LightMaterial == nullptr)
    {
        // Without the deferred shader nothing can be drawn deferred: the
        // forward loop draws every object.
        for (const RenderObjectData& object : objects)
            forwardObjects.push_back(object);
        return;
    }
    Camera& camera = *context.m_Camera;
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& passContext = GetSharedPassContext();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    const DeferredPropertyNames& props = GetDeferredPropertyNames();

    JobFence fence;
    RenderDeferredObjectSorter sorter;
    sorter.distanceBucket = DeferredSortsByDistance(&camera);
    qsort_internal::QSortMT(objects.begin(), objects.end(), sorter, fence);

    Vector4f centerAndType, fade;
    float fadeStart = 0.0F, fadeEnd = 0.0F;
    CalculateLightShadowCenterAndType(camera, centerAndType, fadeStart, fadeEnd);
    CalculateLightShadowFade(camera, 1.0F, fadeStart, fadeEnd, fade);
    const int lightmapFade = BuiltinVectorIndex("zuvev_LightmapFade");
    values.SetVectorParam(BuiltinVectorIndex("zuvev_ShadowFadeCenterAndType"), centerAndType);
    values.SetVectorParam(BuiltinVectorIndex("zuvev_Ambient"), DeferredAmbientColor());

    RenderTexture* target = camera.GetCurrentTargetTexture();
    if (target != nullptr)
        target->Create();
    const LightingLayers layers(CalculateLightingLayers());
    // Without graphics settings (a light material kept from an earlier frame) there are no reflections.
    bool reflections = false;
    if (settings != nullptr)
    {
        const BuiltinShaderSettings& reflectionSettings = settings->GetBuiltinShaderSettings(GraphicsSettings::kDeferredReflections);
        reflectionSettings.CreateMaterialIfNeeded(s_ReflectionsMaterial, 1);
        s_ReflectionsMaterialPtr = PPtr<Zuvev::Material>(s_ReflectionsMaterial);
        reflections = reflectionSettings.m_Mode != 0 && s_ReflectionsMaterial != nullptr;
    }

    passContext.m_AllowStencilState = false;
    const bool hdr = CameraRendering::CalculateUsingHDR(camera);
    values.SetVectorParam(lightmapFade, Vector4f(fade.x, fade.y, 1.0F, 1.0F));
    SyncFence(fence);

    DeferredRenderLoop loop(context, objects);
    MinMaxAABB bounds;
    bool forwardShadowReceivers = false;
    RenderTexture* gbuffer[kGBufferCount] = {};
    loop.RenderGBuffer(target, layers, forwardObjects, forwardShadowReceivers, bounds, gbuffer, hdr, reflections);
    depthTexture = gbuffer[0];
    GrowNonEmptyBounds(bounds);

    ActiveLightingContext lighting;
    SetupActiveLightsContext(lighting, lights, context.m_CullResults, context.m_ShadowMapCache, bounds);
    TextureID depthTextureID = target != nullptr ? target->GetDepthTextureID() : TextureID();
    const DepthBufferFormat depthFormat = target != nullptr ? target->GetDepthFormat() : kDepthFormat24;
    const bool depthTextures = GetGraphicsCaps().hasNativeDepthTexture;
    const bool depthTextureWanted = (camera.GetDepthTextureMode() & 1) != 0;
    const bool mainShadowed = lights.hasMainLight && !lights.lights.empty() && lights.lights[0].light != nullptr &&
                              lights.lights[0].light->GetType() == kLightDirectional && lights.lights[0].light->GetShadowType() != kShadowNone;
    if (depthTextures && (depthTextureWanted || mainShadowed) && gbuffer[0] != nullptr)
    {
        RenderForwardObjectsIntoDepth(context, target, &forwardObjects, gbuffer[0]->GetColorSurfaceHandle(), TargetDepthSurface(target),
                                      depthTextureWanted);
        if (hdr && target != nullptr)
            ActivateColorWithDepth(target, target->GetDepthSurfaceHandle(), 0);
    }
    ResolveDepthIntoTextureIfNeeded(device, *context.m_RenderLoop, depthFormat, depthTexture, depthTextureID, depthWasCopied);
    if (depthTextures && target != nullptr)
    {
        passContext.m_GlobalProperties.SetTextureWithExplicitSize(props.cameraDepth, depthTextureID, target->GetGLWidth(), target->GetGLHeight(),
                                                                  target->GetTexelSizeX(), target->GetTexelSizeY());
        passContext.m_GlobalProperties.SetTextureWithExplicitSize(props.lastCameraDepth, depthTextureID, target->GetGLWidth(),
                                                                  target->GetGLHeight(), target->GetTexelSizeX(), target->GetTexelSizeY());
    }
    for (int i = 0; i < kGBufferCount; ++i)
        if (gbuffer[i] != nullptr)
            gbuffer[i]->SetGlobalProperty(props.gbuffer[i], passContext);

    if (reflections)
    {
        RenderTexture* reflectionsTexture = nullptr;
        loop.RenderReflections(target, reflectionsTexture);
        loop.AddReflectionsToEmission(reflectionsTexture, gbuffer[3], hdr);
    }
    values.SetVectorParam(lightmapFade, fade);
    loop.RenderLighting(lighting, target, gbuffer, fade, layers, forwardShadowReceivers, hdr);
    passContext.m_AllowStencilState = true;
    if (hdr)
    {
        ExecuteCameraEvent(context, kCameraEventBeforeFinalPass);
        ExecuteCameraEvent(context, kCameraEventAfterFinalPass);
    }
    else
        loop.RenderFinalPass(target, gbuffer[3]);
    if ((camera.GetDepthTextureMode() & 2) != 0)
        depthNormalsTexture = CombineDepthNormalsTexture(context, objects);

    RenderTexture::SetActive(target);
    device.SetViewMatrix(context.m_CurCameraMatrix);
    device.SetBackfaceMode(false);
    SetupOddNegativeScale(device, false);
    CleanupActiveLightsContext(lighting);
}
