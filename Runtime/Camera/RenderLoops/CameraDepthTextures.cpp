#include "Runtime/Camera/RenderLoops/CameraDepthTextures.h"

#include <algorithm>
#include <utility>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/RenderLoops/CameraCullingAndRendering.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/ReplacementPasses.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
    // The textures a camera holds from its depth renders to its clean-up; a
    // camera renders one at a time, so a handful of entries at most.
    struct CameraDepthTextureEntry
    {
        const Camera* camera;
        RenderTexture* depth;
        RenderTexture* depthNormals;
    };
    dynamic_array<CameraDepthTextureEntry>& Entries()
    {
        static dynamic_array<CameraDepthTextureEntry> entries(kMemRenderer);
        return entries;
    }
    CameraDepthTextureEntry* FindEntry(const Camera& camera)
    {
        for (CameraDepthTextureEntry& entry : Entries())
            if (entry.camera == &camera)
                return &entry;
        return nullptr;
    }
    CameraDepthTextureEntry& GetEntry(const Camera& camera)
    {
        if (CameraDepthTextureEntry* entry = FindEntry(camera))
            return *entry;
        Entries().push_back(CameraDepthTextureEntry{ &camera, nullptr, nullptr });
        return Entries().back();
    }

    void ReleaseTemp(RenderTexture*& texture)
    {
        if (texture != nullptr)
            if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
                pool->ReleaseTempBuffer(texture);
        texture = nullptr;
    }

    void ExecuteCameraEvent(Camera& camera, int event, ShaderPassContext& passContext)
    {
        CameraRendering::GetRenderEvents(camera).ExecuteCommandBuffers(event, passContext, "Camera", camera.GetInstanceID());
    }

    // A temporary of the camera's size, named and point filtered, made active.
    RenderTexture* TakeCameraTexture(DepthBufferFormat depthFormat, RenderTextureFormat colorFormat, const char* name)
    {
        RenderBufferManager* pool = GetRenderBufferManagerPtr();
        RenderTexture* texture = pool != nullptr ? pool->GetTempBuffer(-1, -1, depthFormat, colorFormat, 0, kRTReadWriteLinear, 1) : nullptr;
        if (texture == nullptr)
            return nullptr;
        texture->SetName(name);
        texture->SetFilterMode(kTexFilterNearest);
        RenderTexture::SetActive(texture, 0, -1, 0);
        return texture;
    }

    void Publish(ShaderPassContext& passContext, const char* name, const char* lastName, RenderTexture* texture)
    {
        passContext.m_GlobalProperties.SetTexture(DadedoRoz::FastPropertyName(name), texture);
        passContext.m_GlobalProperties.SetTexture(DadedoRoz::FastPropertyName(lastName), texture);
    }
}

bool RenderCameraDepthTexture(Camera& camera, CullResults& results, ShaderPassContext& passContext)
{
    CameraDepthTextureEntry& entry = GetEntry(camera);
    ReleaseTemp(entry.depth);
    RenderTexture* texture = TakeCameraTexture(kDepthFormat24, kRTFormatDepth, "Camera DepthTexture");
    if (texture == nullptr)
    {
        // Soft particles read this texture: without it they stay hard.
        passContext.m_Keywords.Disable(keywords::Create("SOFTPARTICLES_ON"));
        return false;
    }
    entry.depth = texture;
    GfxDevice& device = GetGfxDevice();
    device.Clear(CameraRendering::kClearAll, ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F), 1.0F, 0);
    CameraRendering::SetupRender(camera, passContext, 0);
    ExecuteCameraEvent(camera, kCameraEventBeforeDepthTexture, passContext);
    RenderSceneDepthPass(results.nodes, results.shaderReplaceData, false, passContext);
    device.SetBackfaceMode(false);
    Publish(passContext, "_CameraDepthTexture", "_LastCameraDepthTexture", texture);
    ExecuteCameraEvent(camera, kCameraEventAfterDepthTexture, passContext);
    return true;
}

bool RenderCameraDepthNormalsTexture(Camera& camera, CullResults& results, ShaderPassContext& passContext)
{
    Shader* shader = GetCameraDepthNormalsTextureShader();
    if (shader == nullptr)
        return false;
    CameraDepthTextureEntry& entry = GetEntry(camera);
    ReleaseTemp(entry.depthNormals);
    RenderTexture* texture = TakeCameraTexture(kDepthFormat16, kRTFormatARGB32, "Camera DepthNormalsTexture");
    if (texture == nullptr)
        return false;
    entry.depthNormals = texture;
    GraphicsHelper::Clear(CameraRendering::kClearAll, ColorRGBAf(0.5F, 0.5F, 1.0F, 1.0F), 1.0F, 0, passContext);
    CameraRendering::SetupRender(camera, passContext, 0);
    ExecuteCameraEvent(camera, kCameraEventBeforeDepthNormalsTexture, passContext);
    RenderSceneShaderReplacement(results.nodes, shader, "RenderType", passContext);
    GetGfxDevice().SetBackfaceMode(false);
    Publish(passContext, "_CameraDepthNormalsTexture", "_LastCameraDepthNormalsTexture", texture);
    ExecuteCameraEvent(camera, kCameraEventAfterDepthNormalsTexture, passContext);
    return true;
}

void ReleaseCameraDepthTextures(Camera& camera)
{
    dynamic_array<CameraDepthTextureEntry>& entries = Entries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].camera == &camera)
        {
            ReleaseTemp(entries[i].depth);
            ReleaseTemp(entries[i].depthNormals);
            entries.erase(entries.begin() + i);
            return;
        }
}

RenderTexture* GetCameraDepthTexture(const Camera& camera)
{
    const CameraDepthTextureEntry* entry = FindEntry(camera);
    return entry != nullptr ? entry->depth : nullptr;
}

RenderTexture* GetCameraDepthNormalsTexture(const Camera& camera)
{
    const CameraDepthTextureEntry* entry = FindEntry(camera);
    return entry != nullptr ? entry->depthNormals : nullptr;
}

Shader* GetCameraDepthNormalsTextureShader()
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Camera-DepthNormalTexture") : nullptr;
    return shader != nullptr && shader->IsSupported() ? shader : nullptr;
}

namespace CameraRendering
{
RenderTexture* GetBuiltinRenderTexture(Camera& camera, int builtinType)
{
    if (builtinType == 2)
        return camera.GetCurrentTargetTexture();
    return GetRenderLoopTempBuffer(GetRenderLoop(camera), builtinType);
}

namespace
{
    void LogCubemapError(const char* message, const Camera* context)
    {
        DebugStringToFile(message, 0, __FILE__, __LINE__, kError, context != nullptr ? context->GetInstanceID() : 0);
    }

    // The camera settings a cubemap render changes.
    struct SavedCubemapSettings
    {
        int renderingPath;
        float fov;
        float aspect;
        PPtr<RenderTexture> target;
        MatrixState matrices;
    };
}

bool StandaloneRenderToCubemap(Camera& camera, Texture* texture, int faceMask, CullingFilterCallback filter, void* filterData)
{
    GfxDevice& device = GetGfxDevice();
    RenderTextureFormat format = device.GetDefaultRTFormat();
    Cubemap* cubemap = dynamic_cast<Cubemap*>(texture);
    RenderTexture* renderTexture = dynamic_cast<RenderTexture*>(texture);
    if (cubemap != nullptr)
    {
        if (!cubemap->IsReadable())
        {
            LogCubemapError("Unable to render to cubemap, make sure it's marked as'Readable'", nullptr);
            return false;
        }
        const TextureFormat dataFormat = cubemap->GetDataFormat();
        if (dataFormat != kTexFormatARGB32 && dataFormat != kTexFormatRGB24)
        {
            LogCubemapError("Unsupported cubemap format - needs to be ARGB32 or RGB24", &camera);
            return false;
        }
    }
    else if (renderTexture != nullptr)
    {
        if (renderTexture->GetDimension() != kTexDimCube)
        {
            LogCubemapError("Render texture must be a cubemap", &camera);
            return false;
        }
        format = renderTexture->GetColorFormat();
    }
    else
    {
        LogCubemapError("A valid Cubemap texture or render texture must be provided", &camera);
        return false;
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture || !caps.hasRenderToCubemap)
        return false;

    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
    {
        device.BeginFrame();
        if (!device.IsValidState())
        {
            device.EndFrame();
            return false;
        }
    }
    RenderManager* manager = GetRenderManagerPtr();
    if (manager != nullptr)
        manager->UpdateAllRenderers();

    const int size = texture->GetDataWidth();
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    RenderTexture* temporary = pool != nullptr ? pool->GetTempBuffer(size, size, kDepthFormat24, format, 0, kRTReadWriteDefault,
                                                                     renderTexture != nullptr ? renderTexture->GetAntiAliasing() : 1)
                                               : nullptr;
    if (temporary == nullptr)
    {
        LogCubemapError("Error while rendering to cubemap - failed to get temporary render texture", &camera);
        if (beganFrame)
            device.EndFrame();
        return false;
    }

    ShaderPassContext& passContext = GetSharedPassContext();
    CameraRenderOldState oldState;
    StoreRenderState(oldState, passContext);
    if (manager != nullptr)
        manager->SetCurrentCamera(&camera, camera.GetCameraRect(), GetRenderRectangle(camera), CalculateUsingHDR(camera));

    SavedCubemapSettings saved{ camera.GetRenderingPath(), camera.GetFov(), camera.GetAspect(), camera.GetTargetTexture(), MatrixState() };
    const Rectf rectBefore = camera.GetCameraRect();
    const bool aspectWasImplicit = rectBefore.height != 0.0F && saved.aspect == rectBefore.width / rectBefore.height;
    SaveMatrixState(camera, saved.matrices);
    camera.SetFov(90.0F);
    camera.SetTargetTexture(temporary);
    camera.SetAspect(1.0F);
    if (CalculateRenderingPath(camera) >= 2)
        camera.SetRenderingPath(1);

    const Vector3f position = camera.GetPosition();
    device.SetUserBackfaceMode(true);
    for (int face = 0; face < 6; ++face)
    {
        if ((faceMask & (1 << face)) == 0)
            continue;
        RenderTexture::SetActive(temporary, 0, -1, 0);
        camera.SetWorldToCameraMatrix(CalculateCubeFaceViewMatrix(face, position));
        CullResults results;
        results.sceneCullParameters.filterCallback = filter;
        results.sceneCullParameters.filterCallbackUserData = filterData;
        StandaloneCull(camera, nullptr, std::string(), results);
        Render(camera, results, passContext, nullptr, Camera::kRenderFlagStandalone | Camera::kRenderFlagSetRenderTarget);
        if (cubemap != nullptr)
            cubemap->ReadPixels(face, 0, 0, size, size, 0, 0, device.GetInvertProjectionMatrix(), false);
        else
        {
            RenderTexture::SetActive(renderTexture, 0, face, 0);
            device.IgnoreNextUnresolveOnCurrentRenderTarget();
            ImageFilters::Blit(temporary, renderTexture, ImageFilters::GetBlitCopyMaterial(), -1, false, face, Vector2f(1.0F, 1.0F),
                               Vector2f(0.0F, 0.0F));
        }
        SyncFenceCullResults(results);
    }

    camera.SetRenderingPath(saved.renderingPath);
    camera.SetFov(saved.fov);
    camera.SetTargetTexture(saved.target);
    if (aspectWasImplicit)
        camera.ResetAspect();
    else
        camera.SetAspect(saved.aspect);
    RestoreMatrixState(camera, saved.matrices);
    RestoreRenderState(oldState, passContext);
    device.SetUserBackfaceMode(false);
    pool->ReleaseTempBuffer(temporary);

    if (cubemap != nullptr)
    {
        cubemap->SetStoredColorSpace(kTexColorSpaceSRGB);
        cubemap->UpdateImageData();
    }
    if (beganFrame)
        device.EndFrame();
    return true;
}
}
