#include "Runtime/Camera/RenderLoops/CameraCullingAndRendering.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/CullingGroup.h"
#include "Runtime/Camera/RenderLoops/CameraDepthTextures.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/ProbeRenderer.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Billboard/BillboardBatchManager.h"
#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace CameraRendering
{
namespace
{
    void (*s_RendererUpdate)() = nullptr;

    // Each camera's render loop, command-buffer events and image filters,
    // kept from frame to frame so that the loop's object lists keep their
    // storage; the camera owns them and releases them when it goes.
    struct CameraFrameState
    {
        RenderLoop* loop;
        RenderEventsContext* events;
        ImageFilters* filters;
        // The light shadow maps the camera's passes share within a frame.
        ShadowMapCache* shadowCache;
    };

    void ReleaseFrameState(void* stored)
    {
        CameraFrameState* state = static_cast<CameraFrameState*>(stored);
        DeleteRenderLoop(state->loop);
        ZUVEV_DELETE(state->events, kMemRenderer);
        ZUVEV_DELETE(state->filters, kMemRenderer);
        DestroyShadowMapCache(state->shadowCache);
        ZUVEV_DELETE(state, kMemRenderer);
    }

    CameraFrameState& GetFrameState(Camera& camera)
    {
        if (CameraFrameState* state = static_cast<CameraFrameState*>(camera.GetFrameState()))
            return *state;
        CameraFrameState* state = ZUVEV_NEW(CameraFrameState, kMemRenderer)(CameraFrameState{
            CreateRenderLoop(camera), ZUVEV_NEW(RenderEventsContext, kMemRenderer)(kCameraEventCount), ZUVEV_NEW(ImageFilters, kMemRenderer)(),
            CreateShadowMapCache() });
        camera.SetFrameState(state, &ReleaseFrameState);
        return *state;
    }

    int QualityAntiAliasing()
    {
        QualitySettings* quality = GetQualitySettingsPtr();
        return quality == nullptr || quality->GetQualitySettings().empty() ? 0 : quality->GetCurrent().antiAliasing;
    }

    bool IsOrthographicProjection(const Matrix4x4f& m)
    {
        return m.m_Data[3] == 0.0F && m.m_Data[7] == 0.0F && m.m_Data[11] == 0.0F && m.m_Data[15] == 1.0F;
    }

    bool HasObliqueProjection(const Camera& camera)
    {
        const Matrix4x4f& projection = camera.GetProjectionMatrix();
        return projection.m_Data[2] != 0.0F || projection.m_Data[6] != 0.0F;
    }

    void SetKeyword(ShaderKeywordSet& set, const char* name, bool enabled)
    {
        const int index = keywords::Create(name);
        if (enabled)
            set.Enable(index);
        else
            set.Disable(index);
    }

    // Offsets of the camera values among the device's built-in vectors and
    // matrices, in the order of their name table.
    enum
    {
        kVecWorldSpaceCameraPos = kShaderVecProjectionParams - 2,
        kVecScreenParams = kShaderVecProjectionParams + 1,
        kVecZBufferParams = kShaderVecProjectionParams + 2,
        kVecOrthoParams = kShaderVecProjectionParams + 3,
        kMatCameraProjection = 15,
        kMatCameraInvProjection = 16,
    };
}

// ---- Culling

void SetRendererUpdateCallback(void (*callback)()) { s_RendererUpdate = callback; }

bool IsCulling(const Camera& camera) { return camera.IsCurrentlyCulling(); }

void StandaloneCull(Camera& camera, Shader* replacementShader, const std::string& replacementTag, CullResults& results)
{
    int flags = CameraCullingParameters::kCullFlagForceEvenIfCameraIsNotActive | CameraCullingParameters::kCullFlagNeedsLighting;
    if (camera.GetOcclusionCulling())
        flags |= CameraCullingParameters::kCullFlagOcclusionCull;
    CameraCullingParameters parameters(camera, flags);
    InitShaderReplaceData(replacementShader, replacementTag, parameters);
    CustomCull(camera, parameters, results);
}

namespace
{
    void PrepareLODCullingData(CullResults& results, const Camera& camera)
    {
        dynamic_array<LODGroupManager*> managers(kMemTempAlloc);
        LODGroupManager::CollectAllLODGroupManagers(&camera, managers, false);
        const float deltaTime = GetTimeManagerPtr() != nullptr ? GetTimeManager().GetDeltaTime() : 0.0F;
        results.lodDataArrays.resize_initialized(managers.size(), LODDataArray());
        for (size_t i = 0; i < managers.size(); ++i)
        {
            if (managers[i] == nullptr)
                continue;
            results.lodDataArrays[i] = managers[i]->CalculateLODDataArray(results.sceneCullParameters, &camera, deltaTime);
            managers[i]->GarbageCollectCameraLODData();
        }
        results.sceneCullParameters.lodDataArrays = results.lodDataArrays.data();
    }

    void PrepareCullingParametersRendererArrays(Camera& camera, CullResults& results)
    {
        Zuvev::RendererScene& scene = Zuvev::GetRendererScene();
        RendererCullData* lists = results.sceneCullParameters.renderers;
        lists[kStaticRenderers] = { scene.GetStaticBoundingBoxes(), scene.GetStaticSceneNodes(), scene.GetStaticObjectCount() };
        lists[kDynamicRenderers] = { scene.GetDynamicBoundingBoxes(), scene.GetDynamicSceneNodes(), scene.GetDynamicObjectCount() };
        IntermediateRenderers& sceneIntermediate = scene.GetIntermediateRenderers();
        lists[kSceneIntermediate] = { sceneIntermediate.GetBoundingBoxes(), sceneIntermediate.GetSceneNodes(),
                                               sceneIntermediate.GetRendererCount() };
        IntermediateRenderers& cameraIntermediate = camera.GetIntermediateRenderers();
        lists[kCameraIntermediate] = { cameraIntermediate.GetBoundingBoxes(), cameraIntermediate.GetSceneNodes(),
                                                cameraIntermediate.GetRendererCount() };
        // No terrain is registered to fill the extra list.
        lists[kTreeRenderers] = { results.extraBounds.data(), results.extraNodes.data(), (int)results.extraNodes.size() };
        results.InitDynamic(lists);
        PrepareLODCullingData(results, camera);
    }
}

void CustomCull(Camera& camera, const CameraCullingParameters& parameters, CullResults& results)
{
    if (IsCulling(camera))
    {
        DebugStringToFile("Recursive culling with the same camera is not possible.", 0, __FILE__, __LINE__, kError, camera.GetInstanceID());
        return;
    }
    if (!camera.IsValidToRender())
        return;
    const int id = camera.GetInstanceID();
    // The camera's own "OnPreCull" cannot cull it again either.
    camera.SetCurrentlyCulling(true);
    SendCameraMessage(camera, kPreCull, &CoreScriptingClasses::fireOnPreCull);
    // A listener may destroy the camera.
    if (Object::IDToPointer(id) != &camera)
        return;
    camera.SetCurrentlyCulling(false);
    if (!(camera.IsActive() && camera.GetEnabled()) &&
        (parameters.flags & CameraCullingParameters::kCullFlagForceEvenIfCameraIsNotActive) == 0)
        return;
    camera.SetCurrentlyCulling(true);

    // Occlusion data is installed only through an occlusion module, which
    // this build does not register, so the cull never has any.
    const int renderingPath = CalculateRenderingPath(camera);
    results.Init(nullptr);
    SceneCullingParameters& sceneParameters = results.sceneCullParameters;
    camera.CalculateCullingParameters(sceneParameters);
    sceneParameters.cullingOutput = &results.sceneCullingOutput;
    sceneParameters.customOcclusion = parameters.customOcclusion;
    sceneParameters.occlusionQueryValue = parameters.occlusionQueryValue;
    sceneParameters.umbraTome = nullptr;
    sceneParameters.cameraStereoUsage = 1;
    sceneParameters.cullLights = (parameters.flags & CameraCullingParameters::kCullFlagNeedsLighting) != 0;
    sceneParameters.forwardRendering = renderingPath == 1;
    sceneParameters.renderPath = renderingPath;
    // An oblique projection bends the frustum the shadow fit relies on.
    sceneParameters.shadows = ShouldUseShadows(true) && !HasObliqueProjection(camera);
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    sceneParameters.excludeLightmappedShadowCasters = lightmaps != nullptr && !lightmaps->GetLightmaps().empty();
    results.sceneCullingOutput.useUmbraOcclusion = false;

    if (CullingGroupManager* groups = GetCullingGroupManagerPtr())
        groups->CullAndSendEvents(sceneParameters, camera, nullptr, JobFence());
    if (s_RendererUpdate != nullptr)
        s_RendererUpdate();
    Zuvev::GetRendererScene().RecalculateDirtyBounds();
    PrepareCullingParametersRendererArrays(camera, results);

    if (parameters.replacementShader != nullptr)
    {
        results.shaderReplaceData.replacementShader = parameters.replacementShader;
        results.shaderReplaceData.replacementTagID = parameters.replacementTagID;
    }
    else
    {
        CameraCullingParameters fromCamera(camera, 0);
        InitShaderReplaceData(camera.GetReplacementShader(), camera.GetReplacementShaderTag(), fromCamera);
        results.shaderReplaceData.replacementShader = fromCamera.replacementShader;
        results.shaderReplaceData.replacementTagID = fromCamera.replacementTagID;
    }
    if (sceneParameters.cullLights)
    {
        SetupShadowCullData(camera, camera.GetPosition(), results.shaderReplaceData, &sceneParameters, results.shadowCullDataStorage);
        results.shadowCullData = &results.shadowCullDataStorage;
    }
    CullScene(sceneParameters, camera, results);
    results.isCulled = true;
    camera.SetCurrentlyCulling(false);
}

// ---- Path and target decisions

int CalculateRenderingPath(const Camera& camera)
{
    int path = camera.GetRenderingPath();
    if (path == -1)
        path = GetPlayerSettingsPtr() != nullptr ? GetPlayerSettings().GetRenderingPathRuntime() : 1;
    if (path != 2 && path != 3)
        return path;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool supported = path == 2 ? caps.hasPrePassRenderLoop : caps.hasDeferredRenderLoop;
    if (!supported || camera.GetOrthographic() || !caps.hasRenderToTexture || HasObliqueProjection(camera))
        return 1;
    return path;
}

bool CalculateUsingHDR(const Camera& camera)
{
    if (!camera.GetHDR() || !IsGfxDevice())
        return false;
    const int format = (int)GetGfxDevice().GetDefaultHDRRTFormat();
    if (format < 0 || format >= kGraphicsCapsRenderTextureFormatCount || !GetGraphicsCaps().supportsRenderTextureFormat[format])
        return false;
    return CalculateRenderingPath(camera) == 2 || QualityAntiAliasing() == 0;
}

bool CalculateNeedsToRenderIntoRT(const Camera& camera)
{
    const int path = CalculateRenderingPath(camera);
    if (path == 2 || path == 3)
        return true;
    if (GetGraphicsCaps().hasMultiSample && QualityAntiAliasing() >= 2)
        return false;
    return !camera.GetImageFilters().empty();
}

int CalculateAntiAliasingForRT(const Camera& camera)
{
    RenderTexture* target = camera.GetTargetTexture();
    const int path = CalculateRenderingPath(camera);
    if (target != nullptr && GetGraphicsCaps().hasMultiSample && path != 2 && path != 3)
        return target->GetAntiAliasing();
    return 1;
}

bool GetUsesScreenForCompositing(const Camera& camera, bool needsRenderIntoRT)
{
    if (needsRenderIntoRT || (RenderTexture*)camera.GetTargetTexture() != nullptr)
        return false;
    RenderSurfaceBase* color = camera.GetCurrentTargetColorSurface();
    if (color != nullptr && !color->backBuffer)
        return false;
    if (QualityAntiAliasing() >= 2 && GetGraphicsCaps().hasMultiSample)
        return true;
    return camera.GetClearFlags() != Camera::kSkybox && camera.GetClearFlags() != Camera::kSolidColor;
}

// ---- Set-up, built-in values and clears

Rectf GetRenderRectangle(const Camera& camera)
{
    RenderTexture* current = camera.GetCurrentTargetTexture();
    if (current != nullptr && current != (RenderTexture*)camera.GetTargetTexture())
        return Rectf(0.0F, 0.0F, (float)current->GetWidth(), (float)current->GetHeight());
    return camera.GetCameraRect();
}

bool ApplyRenderTexture(Camera& camera)
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture* current = camera.GetCurrentTargetTexture();
    RenderSurfaceHandle color;
    if (current != nullptr)
        color = current->GetColorSurfaceHandle();
    else
    {
        if (camera.GetCurrentTargetColorSurface() == nullptr)
            camera.SetCurrentTargetSurfaces(device.GetBackBufferColorSurface().object, camera.GetCurrentTargetDepthSurface());
        color = RenderSurfaceHandle(camera.GetCurrentTargetColorSurface());
    }
    RenderSurfaceHandle depth(camera.GetCurrentTargetDepthSurface());
    if (!depth.IsValid())
        depth = device.GetBackBufferDepthSurface();
    if (current != nullptr)
    {
        RenderTexture::SetActive(1, &color, current->GetDepthSurfaceHandle(), current, 0, -1, 1);
    }
    else
    {
        RenderSurfaceHandle colors[Camera::kMaxTargetColorSurfaces];
        const int count = std::clamp(camera.GetTargetColorBufferCount(), 1, (int)Camera::kMaxTargetColorSurfaces);
        for (int i = 0; i < count; ++i)
            colors[i] = RenderSurfaceHandle(camera.GetTargetColorBuffer(i));
        colors[0] = color;
        RenderTexture::SetActive(count, colors, depth, camera.GetTargetBuffersTexture(0), 0, -1, 1);
        camera.SetCurrentTargetTexture(camera.GetTargetBuffersTexture(0));
    }
    return color.IsValid() && color.object->backBuffer;
}

void SetCameraShaderProps(Camera& camera, ShaderPassContext& passContext, const CameraRenderingParams& params)
{
    DadedoRoz::UpdateGlobalShaderProperties(-1.0F);
    GfxDevice& device = GetGfxDevice();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    values.SetVectorParam(kVecWorldSpaceCameraPos, Vector4f(params.position.x, params.position.y, params.position.z, 0.0F));

    Matrix4x4f flipZ;
    flipZ.SetScale(Vector3f(1.0F, 1.0F, -1.0F));
    const Matrix4x4f worldToCamera = flipZ * params.worldToCamera;
    Matrix4x4f cameraToWorld = worldToCamera;
    cameraToWorld.Invert_Full();
    values.SetMatrixParam(kShaderMatWorldToCamera, worldToCamera);
    values.SetMatrixParam(kShaderMatCameraToWorld, cameraToWorld);
    Matrix4x4f rotationOnly = worldToCamera;
    rotationOnly.m_Data[12] = rotationOnly.m_Data[13] = rotationOnly.m_Data[14] = 0.0F;
    Matrix4x4f flipY;
    flipY.SetScale(Vector3f(1.0F, -1.0F, 1.0F));
    static DadedoRoz::FastPropertyName reflection("_Reflection");
    passContext.m_GlobalProperties.SetMatrix(reflection, rotationOnly * flipY);

    SetClippingPlaneShaderProps(device);

    const float n = camera.GetProjectionNear();
    const float f = camera.GetProjectionFar();
    const float invNear = n == 0.0F ? 1.0F : 1.0F / n;
    const float invFar = f == 0.0F ? 1.0F : 1.0F / f;
    values.SetVectorParam(kShaderVecProjectionParams, Vector4f(device.GetInvertProjectionMatrix() ? -1.0F : 1.0F, n, f, invFar));
    const Rectf rect = camera.GetCameraRect();
    values.SetVectorParam(kVecScreenParams, Vector4f(rect.width, rect.height, 1.0F + 1.0F / rect.width, 1.0F + 1.0F / rect.height));
    const float x = f * invNear;
    const double oneMinusX = 1.0 - (double)x;
    values.SetVectorParam(kVecZBufferParams, Vector4f((float)oneMinusX, x, (float)(oneMinusX * (double)invFar), x * invFar));
    const float ortho = IsOrthographicProjection(params.projection) ? 1.0F : 0.0F;
    const float size = camera.GetOrthographicSize();
    values.SetVectorParam(kVecOrthoParams, Vector4f(size * camera.GetAspect(), size, 0.0F, ortho));
    values.SetMatrixParam(kMatCameraProjection, params.projection);
    Matrix4x4f inverseProjection = params.projection;
    inverseProjection.Invert_Full();
    values.SetMatrixParam(kMatCameraInvProjection, inverseProjection);
}

void SetupRender(Camera& camera, ShaderPassContext& passContext, const CameraRenderingParams& params, int renderFlags)
{
    GfxDevice& device = GetGfxDevice();
    SetKeyword(passContext.m_Keywords, "ZUVEV_HDR_ON", CalculateUsingHDR(camera));
    SetKeyword(passContext.m_Keywords, "ZUVEV_COLORSPACE_GAMMA", GetActiveColorSpace() != kLinearColorSpace);

    const bool needsRT = CalculateNeedsToRenderIntoRT(camera);
    ImageFilters& filters = *GetFrameState(camera).filters;
    if (renderFlags & Camera::kRenderFlagPrepareImageFilters)
        GetImageFilters(camera).Prepare(needsRT, CalculateUsingHDR(camera), CalculateAntiAliasingForRT(camera));
    RenderTexture* target = nullptr;
    RenderTexture* targetTexture = camera.GetTargetTexture();
    if (!GetUsesScreenForCompositing(camera, needsRT))
    {
        if (renderFlags & Camera::kRenderFlagSetRenderTargetFinal)
            target = filters.GetTargetFinal();
        else
        {
            target = filters.GetTargetBeforeOpaque();
            // Depth-only and no clears keep what the target holds already.
            const int clearFlags = camera.GetClearFlags();
            if (target != nullptr && targetTexture != nullptr && (renderFlags & Camera::kRenderFlagDontCopyTargetTexture) == 0 &&
                (clearFlags == Camera::kDepthOnly || clearFlags == Camera::kDontClear))
                ImageFilters::Blit(targetTexture, target);
        }
    }
    camera.SetCurrentTargetTexture(target != nullptr ? target : targetTexture);

    if (renderFlags & Camera::kRenderFlagSetRenderTarget)
    {
        EnsureRenderTextureIsCreated(camera.GetCurrentTargetTexture());
        const bool backBuffer = ApplyRenderTexture(camera);
        RectInt viewport = RectfToRectInt(backBuffer ? camera.GetCameraRect() : GetRenderRectangle(camera));
        ApplyViewportOffsetIfNeeded(device, viewport);
        device.SetViewport(viewport);
    }
    device.SetProjectionMatrix(params.projection);
    device.SetViewMatrix(params.worldToCamera);
    SetCameraShaderProps(camera, passContext, params);
    QualitySettings* quality = GetQualitySettingsPtr();
    const bool faceCameraPosition = quality != nullptr && quality->HasCurrentLevel() && quality->GetCurrent().billboardsFaceCameraPosition;
    BillboardBatchManager::SetBillboardShaderProps(passContext.m_Keywords, device.GetBuiltinParamValues(), faceCameraPosition, params.worldToCamera,
                                                   params.position);
}

void SetupRender(Camera& camera, ShaderPassContext& passContext, int renderFlags)
{
    CameraRenderingParams params;
    camera.ExtractCameraRenderingParams(params);
    SetupRender(camera, passContext, params, renderFlags);
}

int GetClearMask(int clearFlags, bool colorOnly)
{
    int mask = kClearAll;
    if (clearFlags == Camera::kDepthOnly)
        mask = kClearDepth | kClearStencil;
    else if (clearFlags == Camera::kDontClear)
        mask = 0;
    return colorOnly ? (mask & kClearColor) : mask;
}

ColorRGBAf GetClearColor(const ColorRGBAf& background, int colorSpace)
{
    if (colorSpace != kLinearColorSpace)
        return background;
    const auto toLinear = [](float c) {
        if (c <= 0.04045F)
            return c / 12.92F;
        if (c < 1.0F)
            return std::pow((c + 0.055F) / 1.055F, 2.4F);
        if (c == 1.0F)
            return 1.0F;
        return std::pow(c, 2.2F);
    };
    return ColorRGBAf(toLinear(background.r), toLinear(background.g), toLinear(background.b), background.a);
}

void ClearNoSkybox(Camera& camera, bool colorOnly)
{
    const int mask = GetClearMask(camera.GetClearFlags(), colorOnly);
    if (mask == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    const ColorRGBAf color = GetClearColor(camera.GetBackgroundColor(), GetActiveColorSpace());
    RectInt rect = RectfToRectInt(GetRenderRectangle(camera));
    ApplyViewportOffsetIfNeeded(device, rect);
    device.SetScissorRect(rect);
    GraphicsHelper::Clear((unsigned)mask, color, 1.0F, 0, GetSharedPassContext());
    device.DisableScissor();
}

// ---- Rendering

RenderLoop& GetRenderLoop(Camera& camera) { return *GetFrameState(camera).loop; }

RenderEventsContext& GetRenderEvents(Camera& camera) { return *GetFrameState(camera).events; }

ImageFilters& GetImageFilters(Camera& camera)
{
    ImageFilters& filters = *GetFrameState(camera).filters;
    // The camera's filters as its components attach them, sorted by stage.
    std::vector<ImageFilter> current = filters.GetAfterOpaqueFilters();
    current.insert(current.end(), filters.GetFinalFilters().begin(), filters.GetFinalFilters().end());
    for (const ImageFilter& filter : current)
        filters.RemoveImageFilter(filter);
    for (const ImageFilter& filter : camera.GetImageFilters())
        filters.AddImageFilter(filter);
    return filters;
}

void RenderImageFilters(RenderLoop& loop, RenderTexture* target, bool opaqueOnly)
{
    Camera& camera = *loop.m_Camera;
    ImageFilters& filters = *GetFrameState(camera).filters;
    const bool needsRT = CalculateNeedsToRenderIntoRT(camera);
    filters.DoRender(target, needsRT, opaqueOnly, GetUsesScreenForCompositing(camera, needsRT), CalculateUsingHDR(camera));
}

void RenderSkybox(Camera& camera)
{
    // No skybox component is registered: the render settings' material, if any.
    const RenderSettings* settings = GetRenderSettingsPtr();
    Zuvev::Material* skybox = settings != nullptr ? settings->GetSkyboxMaterial() : nullptr;
    if (camera.GetClearFlags() != Camera::kSkybox || skybox == nullptr)
        return;
    ShaderPassContext& passContext = GetSharedPassContext();
    RenderEventsContext& events = GetRenderEvents(camera);
    events.ExecuteCommandBuffers(kCameraEventBeforeSkybox, passContext, "Camera", camera.GetInstanceID());
    Skybox::RenderSkybox(skybox, camera);
    events.ExecuteCommandBuffers(kCameraEventAfterSkybox, passContext, "Camera", camera.GetInstanceID());
}

bool IsRendering(const Camera& camera) { return camera.IsCurrentlyRendering(); }

void DoRender(Camera& camera, CullResults& results, ShaderPassContext& passContext, RenderLoopFunction* loop, int renderFlags)
{
    if (!camera.IsValidToRender())
        return;
    const int id = camera.GetInstanceID();
    if (loop != nullptr)
        loop(camera, results, passContext);
    else
    {
        CameraFrameState& state = GetFrameState(camera);
        DoRenderLoop(*state.loop, results.sceneCullParameters.renderPath, results, state.shadowCache, false);
    }
    if (Object::IDToPointer(id) != &camera)
        return;
    if ((renderFlags & Camera::kRenderFlagReplacementShader) == 0)
        SendCameraMessage(camera, kPostRender, &CoreScriptingClasses::fireOnPostRender);
    if (Object::IDToPointer(id) != &camera)
        return;
    GetGfxDevice().SetBackfaceMode(false);
}

void Render(Camera& camera, CullResults& results, ShaderPassContext& passContext, const CameraRenderingParams* params, int renderFlags)
{
    if (!camera.IsValidToRender() || !results.isCulled)
        return;
    if (IsRendering(camera))
    {
        DebugStringToFile("Attempting to render from a camera that is currently rendering. Create a copy of the camera (Camera.CopyFrom) if "
                          "you wish to do this.", 0, __FILE__, __LINE__, kScriptingWarning, camera.GetInstanceID());
        return;
    }
    GfxDevice& device = GetGfxDevice();
    if (!device.IsInsideFrame())
        device.BeginFrame();
    const int id = camera.GetInstanceID();
    camera.SetCurrentlyRendering(true);
    camera.UpdateVelocity();
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(&camera, camera.GetCameraRect(), GetRenderRectangle(camera), CalculateUsingHDR(camera));
    GlobalCallbacks::Get().beforeCameraRender.Invoke(camera);
    if (Object::IDToPointer(id) != &camera)
        return;
    if ((renderFlags & Camera::kRenderFlagReplacementShader) == 0)
    {
        SendCameraMessage(camera, kPreRender, &CoreScriptingClasses::fireOnPreRender);
        if (Object::IDToPointer(id) != &camera)
            return;
    }
    CameraRenderingParams extracted;
    if (params == nullptr)
    {
        camera.ExtractCameraRenderingParams(extracted);
        params = &extracted;
    }
    UpdateDepthTextures(camera, results, passContext);
    SetupRender(camera, passContext, *params, renderFlags | Camera::kRenderFlagPrepareImageFilters);
    DoRender(camera, results, passContext, nullptr, renderFlags);
    if (Object::IDToPointer(id) != &camera)
        return;
    if ((renderFlags & Camera::kRenderFlagStandalone) != 0 || camera.GetEnabled())
    {
        if (results.shaderReplaceData.replacementShader == nullptr)
            DoRenderPostLayers(camera);
        if (Object::IDToPointer(id) != &camera)
            return;
        RenderImageFilters(GetRenderLoop(camera), camera.GetTargetTexture(), false);
    }
    camera.SetCurrentTargetTexture(camera.GetTargetTexture());
    camera.SetCurrentlyRendering(false);
    if ((renderFlags & Camera::kRenderFlagStandalone) != 0 || camera.GetEnabled())
    {
        if ((renderFlags & Camera::kRenderFlagReplacementShader) == 0)
            DoRenderGUILayer(camera);
        if (Object::IDToPointer(id) != &camera)
            return;
        GetRenderEvents(camera).ExecuteCommandBuffers(kCameraEventAfterEverything, passContext, "Camera", id);
    }
    SyncFenceCullResults(results);
    if ((renderFlags & Camera::kRenderFlagKeepIntermediateRenderers) == 0)
        camera.ClearIntermediateRenderers(0);
    CleanupAfterRendering(camera, &results);
}

void DoRenderPostLayers(Camera& camera)
{
    FlareLayer* flares = camera.GetGameObjectPtr() != nullptr ? camera.QueryComponent<FlareLayer>() : nullptr;
    if (flares != nullptr && flares->GetEnabled())
        GetFlareManager().RenderFlares();
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->InvokeOnRenderObjectCallbacks();
}

void DoRenderGUILayer(Camera& camera)
{
    GUILayer* layer = camera.GetGameObjectPtr() != nullptr ? camera.QueryComponent<GUILayer>() : nullptr;
    if (layer != nullptr && layer->GetEnabled())
        layer->RenderGUILayer();
}

void CleanupAfterRendering(Camera& camera, CullResults* results)
{
    CameraFrameState& state = GetFrameState(camera);
    ClearShadowMapCache(state.shadowCache);
    if (results != nullptr)
    {
        for (const ShadowedLight& shadowed : results->shadowedLights)
        {
            const SharedLightData* light = results->activeLights.lights[shadowed.activeLightIndex].light;
            if (light != nullptr && light->m_Events != nullptr)
                light->m_Events->ReleaseTempRTs();
        }
    }
    state.events->ReleaseTempRTs();
    CleanupAfterRenderLoop(*state.loop);
    CleanupDepthTextures(camera);
}

// ---- Depth textures

int CalculateDepthTextureMode(const Camera& camera)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    int mode = camera.GetDepthTextureMode();
    const int path = CalculateRenderingPath(camera);
    const bool deferred = path == 2 || path == 3;
    if (deferred)
    {
        if (!caps.canAttachDepthTextureAsStencil)
            mode |= Camera::kDepthTexDepthBit;
        else
            mode &= ~Camera::kDepthTexDepthBit;
        mode &= ~Camera::kDepthTexDepthNormalsBit;
    }
    return mode;
}

namespace
{
    // Screen-space shadows read the camera's depth texture: on a forward
    // path, with a shadowed directional light among the active ones, when
    // any replacement shader can cast shadows and the camera can draw them.
    bool ScreenSpaceShadowsNeedDepth(const Camera& camera, const CullResults& results)
    {
        if (!UseScreenSpaceShadows())
            return false;
        const Shader* replacement = results.shaderReplaceData.replacementShader;
        if (replacement != nullptr && replacement->GetShadowCasterPassIndex() < 0)
            return false;
        bool shadowedSun = false;
        for (const ActiveLight& light : results.activeLights.lights)
            shadowedSun = shadowedSun || (light.light != nullptr && light.light->GetType() == kLightDirectional &&
                                          light.light->GetShadowType() != kShadowNone);
        return shadowedSun && ShouldUseShadows(true) && !HasObliqueProjection(camera);
    }
}

void UpdateDepthTextures(Camera& camera, CullResults& results, ShaderPassContext& passContext)
{
    const int softParticles = keywords::Create("SOFTPARTICLES_ON");
    passContext.m_Keywords.Disable(softParticles);
    QualitySettings* quality = GetQualitySettingsPtr();
    const bool soft = !camera.GetOrthographic() && quality != nullptr && !quality->GetQualitySettings().empty() &&
                      quality->GetCurrent().softParticles;
    const int path = CalculateRenderingPath(camera);
    if (soft && (path == 2 || path == 3))
        passContext.m_Keywords.Enable(softParticles);
    int mode = CalculateDepthTextureMode(camera);
    if (path != 2 && path != 3 && ScreenSpaceShadowsNeedDepth(camera, results))
        mode |= Camera::kDepthTexDepthBit;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (mode == 0 || !caps.supportsRenderTextureFormat[1] || !camera.IsValidToRender() || !caps.hasRenderToTexture)
        return;
    if (soft && (mode & Camera::kDepthTexDepthBit))
        passContext.m_Keywords.Enable(softParticles);
    if (mode & Camera::kDepthTexDepthBit)
        RenderCameraDepthTexture(camera, results, passContext);
    if (mode & Camera::kDepthTexDepthNormalsBit)
        RenderCameraDepthNormalsTexture(camera, results, passContext);
    const int renderer = (int)GetGfxDevice().GetRenderer();
    if (renderer == 8 || renderer == 11 || renderer == 17)
        RenderTexture::SetActive(camera.GetCurrentTargetTexture(), 0, -1, 0);
}

void CleanupDepthTextures(Camera& camera) { ReleaseCameraDepthTextures(camera); }

// ---- Standalone rendering and the state around it

namespace
{
    const DadedoRoz::FastPropertyName& CameraDepthTextureName()
    {
        static const DadedoRoz::FastPropertyName name("_CameraDepthTexture");
        return name;
    }
    const DadedoRoz::FastPropertyName& CameraDepthNormalsTextureName()
    {
        static const DadedoRoz::FastPropertyName name("_CameraDepthNormalsTexture");
        return name;
    }
    void SaveTextureProperty(const ShaderPropertySheet& sheet, DadedoRoz::FastPropertyName name, ShaderPropertySheet::TextureProperty& saved)
    {
        const int offset = sheet.FindTextureOffset(name);
        if (offset != -1)
            saved = sheet.GetTexturePropertyAt(offset);
    }
}

void StoreRenderState(CameraRenderOldState& state, ShaderPassContext& passContext)
{
    GfxDevice& device = GetGfxDevice();
    state.viewport = device.GetViewport();
    RenderTexture* active = RenderTexture::GetActive();
    state.activeRenderTextureID = active != nullptr ? active->GetInstanceID() : 0;
    state.sRGBWrite = device.GetSRGBWrite();
    RenderManager* manager = GetRenderManagerPtr();
    Camera* current = manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
    state.cameraID = current != nullptr ? current->GetInstanceID() : 0;
    state.viewMatrix = device.GetViewMatrix();
    state.worldMatrix = device.GetWorldMatrix();
    state.projectionMatrix = device.GetProjectionMatrix();
    SaveTextureProperty(passContext.m_GlobalProperties, CameraDepthTextureName(), state.depthTexture);
    SaveTextureProperty(passContext.m_GlobalProperties, CameraDepthNormalsTextureName(), state.depthNormalsTexture);
}

void RestoreRenderState(const CameraRenderOldState& state, ShaderPassContext& passContext)
{
    GfxDevice& device = GetGfxDevice();
    Camera* camera = state.cameraID != 0 ? dynamic_cast<Camera*>(Object::IDToPointer(state.cameraID)) : nullptr;
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        if (camera != nullptr)
            manager->SetCurrentCamera(camera, camera->GetCameraRect(), GetRenderRectangle(*camera), CalculateUsingHDR(*camera));
        else
            manager->SetCurrentCamera(nullptr, Rectf(), Rectf(), false);
    }
    if (camera != nullptr)
        SetupRender(*camera, passContext, 0);
    RenderTexture* active = state.activeRenderTextureID != 0 ? dynamic_cast<RenderTexture*>(Object::IDToPointer(state.activeRenderTextureID)) : nullptr;
    RenderTexture::SetActive(active, 0, -1, 0);
    device.SetSRGBWrite(state.sRGBWrite);
    device.SetViewport(state.viewport);
    device.SetProjectionMatrix(state.projectionMatrix);
    device.SetViewMatrix(state.viewMatrix);
    device.SetWorldMatrix(state.worldMatrix);
    SetClippingPlaneShaderProps(device);
    passContext.m_GlobalProperties.SetTextureProperty(CameraDepthTextureName(), state.depthTexture);
    passContext.m_GlobalProperties.SetTextureProperty(CameraDepthNormalsTextureName(), state.depthNormalsTexture);
}

void SaveMatrixState(const Camera& camera, MatrixState& state)
{
    state.worldToCamera = camera.GetWorldToCameraMatrix();
    state.projection = camera.GetProjectionMatrix();
    state.implicitWorldToCamera = camera.IsImplicitWorldToCameraMatrix();
    state.implicitProjection = camera.IsImplicitProjectionMatrix();
}

void RestoreMatrixState(Camera& camera, const MatrixState& state)
{
    if (state.implicitWorldToCamera)
        camera.ResetWorldToCameraMatrix();
    else
        camera.SetWorldToCameraMatrix(state.worldToCamera);
    if (state.implicitProjection)
        camera.ResetProjectionMatrix();
    else
        camera.SetProjectionMatrix(state.projection);
}

void StandaloneRender(Camera& camera, int renderFlags, Shader* replacementShader, const std::string& replacementTag)
{
    const int id = camera.GetInstanceID();
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->UpdateAllRenderers();
    GlobalCallbacks::Get().standaloneCameraRender.Invoke(camera);
    if (Object::IDToPointer(id) != &camera)
        return;
    ShaderPassContext& passContext = GetSharedPassContext();
    CameraRenderOldState state;
    const bool keepState = (renderFlags & Camera::kRenderFlagDontRestoreRenderState) == 0;
    if (keepState)
        StoreRenderState(state, passContext);
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(&camera, camera.GetCameraRect(), GetRenderRectangle(camera), CalculateUsingHDR(camera));
    CullResults results;
    StandaloneCull(camera, replacementShader, replacementTag, results);
    GfxDevice& device = GetGfxDevice();
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
    {
        device.BeginFrame();
        if (!device.IsValidState())
        {
            SyncFenceCullResults(results);
            device.EndFrame();
            return;
        }
    }
    int flags = renderFlags | Camera::kRenderFlagStandalone;
    if (replacementShader != nullptr)
        flags |= Camera::kRenderFlagReplacementShader;
    Render(camera, results, passContext, nullptr, flags);
    if (keepState)
        RestoreRenderState(state, passContext);
    SyncFenceCullResults(results);
    if (beganFrame)
        device.EndFrame();
}

namespace
{
    void ClearNoSkyboxForLoop(Camera& camera) { ClearNoSkybox(camera, false); }
    void DrawCameraRenderables(int firstQueue, int lastQueue, const CullResults& results, ShaderPassContext& passContext)
    {
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->RenderCameraRenderables(firstQueue, lastQueue, results, passContext);
    }
}

void InstallCameraFrameSteps()
{
    CameraFrameSteps steps;
    steps.customCull = &CustomCull;
    steps.render = &Render;
    steps.standaloneRender = &StandaloneRender;
    SetCameraFrameSteps(steps);
    RenderLoopCameraHooks hooks;
    hooks.clearNoSkybox = &ClearNoSkyboxForLoop;
    hooks.renderSkybox = &RenderSkybox;
    hooks.setupRender = static_cast<void (*)(Camera&, ShaderPassContext&, int)>(&SetupRender);
    hooks.renderImageFilters = &RenderImageFilters;
    hooks.drawCameraRenderables = &DrawCameraRenderables;
    SetRenderLoopCameraHooks(hooks);
    InstallProbeRendererSteps();
}

void UninstallCameraFrameSteps()
{
    SetCameraFrameSteps(CameraFrameSteps());
    SetRenderLoopCameraHooks(RenderLoopCameraHooks());
    UninstallProbeRendererSteps();
}
}
