#include "Runtime/Camera/RenderLoops/DeferredLighting.h"

#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Camera/ShadowMapRendering.h"
#include "Runtime/Camera/RenderSettings.h"

#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/CameraCullingAndRendering.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/BasicShaderRenderState.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/BuiltinInstanceProperties.h"
#include "Runtime/Camera/RenderLoops/ReplacementPasses.h"
#include "Runtime/Camera/RenderQueueFunctions.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightMatrix.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Graphics/Image/ImagePixels.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/Pass.h"
#include "Runtime/Shaders/ShaderImpl/SubShader.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace
{
    const int kHideFlagsHiddenMaterial = 61;
    const int kFilterPoint = 0;
    // Vertex inputs of the light meshes: position and normal, or the generic inputs.
    const int kInputPosition = 0, kInputNormal = 2, kInputGenericPosition = 12, kInputGenericNormal = 13;
    enum { kRenderPathForward = 2 };
    enum { kCompareLessEqual = 4, kCompareGreater = 5, kCompareEqual = 3, kCompareNotEqual = 6, kCompareAlways = 8 };
    enum { kStencilKeep = 0, kStencilZero = 1, kStencilReplace = 2, kStencilInvert = 5 };

    PPtr<Mesh> s_Icosahedron, s_Icosphere, s_Pyramid;
    PPtr<Zuvev::Material> s_CombineDepthNormalsMaterial;
    Texture* s_DefaultSpotCookie = nullptr;
    bool s_DefaultSpotCookieFetched = false;
    RegisterRuntimeInitializeAndCleanup s_RegisterCleanup(nullptr, CleanupDeferredLighting);


    struct BuiltinIndices
    {
        int lightmapFade = BuiltinVectorIndex("zuvev_LightmapFade");
        int lightShadowData = BuiltinVectorIndex("_LightShadowData");
        int lightPositionRange = BuiltinVectorIndex("_LightPositionRange");
        int shadowOffsets0 = BuiltinVectorIndex("_ShadowOffsets0");
        int lightMatrix = BuiltinMatrixIndex("_LightMatrix0");
        int worldToShadow = BuiltinMatrixIndex("_World2Shadow");
    };
    const BuiltinIndices& Builtins()
    {
        static const BuiltinIndices indices;
        return indices;
    }

    Mesh* Resolve(PPtr<Mesh>& mesh, const char* name)
    {
        Mesh* existing = mesh;
        if (existing == nullptr && AreBuiltinResourcesInitialized())
        {
            existing = GetBuiltinResource<Mesh>(name);
            mesh = PPtr<Mesh>(existing);
        }
        return existing;
    }


    const DeviceBlendState* CreateOpaqueBlendState(GfxDevice& device, uint32_t writeMask)
    {
        GfxBlendState blend = {};
        blend.renderTargetWriteMask = writeMask;
        blend.srcBlend = blend.srcBlendAlpha = 1;
        blend.dstBlend = blend.dstBlendAlpha = 0;
        return device.CreateBlendState(blend);
    }

    Vector3f Column(const Matrix4x4f& m, int column) { return Vector3f(m.Get(0, column), m.Get(1, column), m.Get(2, column)); }
}

GfxStencilState StencilBothFaces(bool enable, uint8_t readMask, uint8_t writeMask, uint8_t func, uint8_t pass, uint8_t fail, uint8_t zfail)
{
    GfxStencilState state = {};
    state.stencilEnable = enable;
    state.readMask = readMask;
    state.writeMask = writeMask;
    state.stencilFuncFront = state.stencilFuncBack = func;
    state.stencilPassOpFront = state.stencilPassOpBack = pass;
    state.stencilFailOpFront = state.stencilFailOpBack = fail;
    state.stencilZFailOpFront = state.stencilZFailOpBack = zfail;
    return state;
}

void CleanupDeferredLighting(void*)
{
    if (Zuvev::Material* material = s_CombineDepthNormalsMaterial)
        DestroySingleObject(material);
    s_CombineDepthNormalsMaterial = PPtr<Zuvev::Material>();
    s_Icosahedron = s_Icosphere = s_Pyramid = PPtr<Mesh>();
    s_DefaultSpotCookie = nullptr;
    s_DefaultSpotCookieFetched = false;
}

const DeferredPropertyNames& GetDeferredPropertyNames()
{
    static const DeferredPropertyNames names;
    return names;
}

int BuiltinVectorIndex(const char* name)
{
    int index = -1;
    return IsVectorBuiltinParam(name, &index) ? index : -1;
}

int BuiltinMatrixIndex(const char* name)
{
    int index = -1;
    return IsMatrixBuiltinParam(name, &index) ? index : -1;
}

LightingLayers::LightingLayers(uint32_t layerMask) : mask(layerMask), count(0)
{
    for (int& slot : slots)
        slot = -1;
    for (int i = 0; i < 32; ++i)
    {
        if ((layerMask & (1u << i)) == 0)
            continue;
        if (count <= kStencilLayerSlotCount - 1)
            slots[i] = kStencilLayerSlotCount - 1 - count;
        ++count;
    }
}

uint32_t CalculateLightingLayers()
{
    LightManager::Lights& lights = GetLightManager().GetAllLights();
    if (lights.empty())
        return 0;
    uint32_t lit = 0xFFFFFFFFu;
    for (ListNode<Light>& node : lights)
    {
        const uint32_t mask = node.GetData()->GetLightData().m_CullingMask;
        lit &= mask == 0 ? 0xFFFFFFFFu : mask;
    }
    return ~lit;
}

uint32_t LightMask(uint32_t cullingMask, const LightingLayers& layers)
{
    if (cullingMask == 0xFFFFFFFFu)
        return 0;
    uint32_t result = 0;
    for (int i = 0; i < 32; ++i)
        if ((cullingMask & (1u << i)) == 0 && layers.slots[i] != -1)
            result |= 1u << layers.slots[i];
    return result;
}

void SetupLightContext(LightingContext& context, const ActiveLight& light, const CullResults* results, ShadowMapCache* cache,
                       const MinMaxAABB& bounds)
{
    context.light = &light;
    context.shadowJob = nullptr;
    context.cachedShadows = light.light != nullptr ? FindShadowMapInCache(cache, light.light->m_LightInstanceID) : nullptr;
    const QualitySettings* quality = GetQualitySettingsPtr();
    const int shadows = quality != nullptr ? quality->GetCurrent().shadows : 0;
    if (context.cachedShadows == nullptr && light.shadowedLight != nullptr && shadows != 0)
    {
        context.shadowJob = PrepareShadowMaps(results, light, bounds);
    }
}

void SetupActiveLightsContext(ActiveLightingContext& context, const ActiveLights& lights, const CullResults* results, ShadowMapCache* cache,
                              const MinMaxAABB& bounds)
{
    const ActiveLight* main = lights.hasMainLight && !lights.lights.empty() ? &lights.lights[0] : nullptr;
    context.count = 0;
    context.mainLight = LightingContext();
    context.mainLight.light = main;
    const size_t room = lights.lights.size() - (main != nullptr ? 1 : 0);
    context.lights = room > 0 ? new LightingContext[room] : nullptr;
    for (const ActiveLight& light : lights.lights)
        if (light.onScreen && &light != main)
            SetupLightContext(context.lights[context.count++], light, results, cache, bounds);
    if (main != nullptr)
        SetupLightContext(context.mainLight, *main, results, cache, bounds);
}

void CleanupActiveLightsContext(ActiveLightingContext& context)
{
    for (int i = 0; i < context.count; ++i)
        if (context.lights[i].shadowJob != nullptr)
            context.lights[i].shadowJob->Release();
    if (context.mainLight.shadowJob != nullptr)
        context.mainLight.shadowJob->Release();
    delete[] context.lights;
    context = ActiveLightingContext();
}

const ChannelAssigns* SetRenderStateForStencilMarking(GfxDevice& device, ShaderPassContext& context, uint32_t mask, int reference)
{
    Zuvev::Material* material = Zuvev::Material::GetDefault();
    const ChannelAssigns* channels = material != nullptr ? material->SetPassSlow(0, context, 0) : nullptr;
    device.SetBlendState(CreateOpaqueBlendState(device, 0));
    GfxRasterState raster = {};
    raster.cullMode = kCullOff;
    device.SetRasterState(device.CreateRasterState(raster));
    GfxDepthState depth = {};
    depth.depthWrite = false;
    depth.depthFunc = kCompareLessEqual;
    device.SetDepthState(device.CreateDepthState(depth));
    const GfxStencilState stencil =
        StencilBothFaces(true, 0xFF, kStencilBitLightVolume, mask != 0 ? kCompareNotEqual : kCompareAlways, kStencilKeep, kStencilKeep, kStencilInvert);
    device.SetStencilState(device.CreateStencilState(stencil), reference | (int)mask);
    return channels;
}

void RenderFullScreenQuad(RenderLoopContext& context, const ChannelAssigns& channels, float x0, float x1, float y0, float y1, float z)
{
    GfxDevice& device = GetGfxDevice();
    DeviceViewProjMatricesState saved(device);
    Camera& camera = *context.m_Camera;
    const Vector3f p00 = camera.ViewportToCameraPoint(Vector3f(x0, y0, z));
    const Vector3f p01 = camera.ViewportToCameraPoint(Vector3f(x0, y1, z));
    const Vector3f p11 = camera.ViewportToCameraPoint(Vector3f(x1, y1, z));
    const Vector3f p10 = camera.ViewportToCameraPoint(Vector3f(x1, y0, z));
    LoadFullScreenOrthoMatrix(0.0F, camera.GetProjectionFar(), true, device);
    device.ImmediateBegin(kPrimitiveQuads, &channels);
    device.ImmediateNormal(p00.x, p00.y, p00.z);
    device.ImmediateVertex(x0, y0, 0.0F);
    device.ImmediateNormal(p01.x, p01.y, p01.z);
    device.ImmediateVertex(x0, y1, 0.0F);
    device.ImmediateNormal(p11.x, p11.y, p11.z);
    device.ImmediateVertex(x1, y1, 0.0F);
    device.ImmediateNormal(p10.x, p10.y, p10.z);
    device.ImmediateVertex(x1, y0, 0.0F);
    device.ImmediateEnd();
}

void InitLightMeshes()
{
    Resolve(s_Icosahedron, "icosahedron.fbx");
    Resolve(s_Icosphere, "icosphere.fbx");
    Resolve(s_Pyramid, "pyramid.fbx");
}
Mesh* GetLightMeshIcosahedron() { return s_Icosahedron; }
Mesh* GetLightMeshIcosphere() { return s_Icosphere; }
Mesh* GetLightMeshPyramid() { return s_Pyramid; }

void RenderLightGeom(RenderLoopContext& context, const ActiveLight& light, const Vector3f& position, const Matrix4x4f& localToWorld,
                     bool asQuad, const ChannelAssigns& channels)
{
    const SharedLightData& data = *light.light;
    const float range = data.m_Range;
    const float nearPlane = context.m_Camera->GetProjectionNear();
    ChannelAssigns meshChannels;
    if (GetGraphicsCaps().immediateUsesGenericComponents)
    {
        meshChannels.Bind(kShaderChannelVertex, kInputGenericPosition);
        meshChannels.Bind(kShaderChannelNormal, kInputGenericNormal);
    }
    else
    {
        meshChannels.Bind(kShaderChannelVertex, kInputPosition);
        meshChannels.Bind(kShaderChannelNormal, kInputNormal);
    }
    Matrix4x4f matrix;
    Mesh* mesh = nullptr;
    if (data.GetType() == kLightPoint && !asQuad)
    {
        matrix.SetScale(Vector3f(range, range, range));
        matrix.Get(0, 3) = position.x;
        matrix.Get(1, 3) = position.y;
        matrix.Get(2, 3) = position.z;
        mesh = light.screenRect.height > 0.25F ? GetLightMeshIcosphere() : GetLightMeshIcosahedron();
    }
    else if (data.GetType() == kLightSpot && !asQuad)
    {
        const float side = data.m_CotanHalfSpotAngle != 0.0F ? range / data.m_CotanHalfSpotAngle : range;
        Matrix4x4f scale;
        scale.SetScale(Vector3f(side, side, range));
        matrix = localToWorld * scale;
        mesh = GetLightMeshPyramid();
    }
    else
    {
        const Rectf& r = light.screenRect;
        RenderFullScreenQuad(context, channels, r.x, r.x + r.width, r.y, r.y + r.height, nearPlane * 1.001F);
        return;
    }
    // A missing built-in mesh draws nothing: the light's pixels stay unlit.
    if (mesh != nullptr)
        DrawUtil::DrawMesh(meshChannels, *mesh, matrix, -1);
}

Texture* AssignCookieToMaterial(const SharedLightData& light, Zuvev::Material& material)
{
    Texture* texture = light.GetCookie();
    if (texture == nullptr)
    {
        if (!s_DefaultSpotCookieFetched)
        {
            const RenderSettings* settings = GetRenderSettingsPtr();
            s_DefaultSpotCookie = settings != nullptr ? settings->GetDefaultSpotCookie() : nullptr;
            s_DefaultSpotCookieFetched = true;
        }
        texture = s_DefaultSpotCookie;
    }
    material.SetTexture(GetDeferredPropertyNames().lightTexture0, texture);
    return texture;
}

void ResolveDepthIntoTextureIfNeeded(GfxDevice& device, RenderLoop& loop, DepthBufferFormat depthFormat, RenderTexture*& depthTexture,
                                     TextureID& depthTextureID, bool& depthWasCopied)
{
    const int renderer = device.GetRenderer();
    if (renderer != kGfxRendererOpenGLES3x && renderer != kGfxRendererOpenGLCore)
        return;
    RenderTexture* copy = TakeDeferredTemporary(-1, -1, depthFormat, 1, kRBSampleOnlyDepth, kRTReadWriteLinear, "Deferred Depth");
    if (copy == nullptr)
        return;
    AddRenderLoopTempBuffer(loop, 5, copy);
    device.ResolveDepthIntoTexture(copy->GetColorSurfaceHandle(), copy->GetDepthSurfaceHandle());
    depthTexture = copy;
    depthTextureID = copy->GetTextureID();
    depthWasCopied = true;
}

int RenderForwardObjectsIntoDepth(RenderLoopContext& context, RenderTexture* target, const RenderObjectDataContainer* objects,
                                  RenderSurfaceHandle color, RenderSurfaceHandle depth, bool depthTextureWanted)
{
    (void)context;  // the depth pass reads the render manager's current camera
    if (objects == nullptr || objects->empty())
        return 0;
    RenderObjectDataContainer kept(kMemTempAlloc);
    for (const RenderObjectData& object : *objects)
    {
        if (!depthTextureWanted)
        {
            const DadedoRoz::IntShader* shader = object.shader != nullptr ? object.shader->GetShader() : nullptr;
            if (!object.visibleNode->renderer->GetReceiveShadows() || shader == nullptr ||
                shader->GetSubShaderIndexForRenderPath(kRenderPathForward) < 0)
                continue;
        }
        kept.push_back(object);
    }
    if (kept.empty())
        return 0;
    RenderTexture::SetActive(1, &color, depth, target, 0, -1, 0);
    RenderSceneDepthPass(kept, ShaderReplaceData(), true, GetSharedPassContext());
    GetGfxDevice().SetGlobalDepthBias(0.0F, 0.0F);
    return (int)kept.size();
}

RenderTexture* CombineDepthNormalsTexture(RenderLoopContext& context, const RenderObjectDataContainer& objects)
{
    (void)objects;
    Zuvev::Material* material = s_CombineDepthNormalsMaterial;
    if (material == nullptr)
    {
        ScriptMapper* mapper = GetScriptMapperPtr();
        Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-CombineDepthNormals") : nullptr;
        if (shader == nullptr)
            return nullptr;
        material = Zuvev::Material::CreateMaterial(shader, kHideFlagsHiddenMaterial);
        s_CombineDepthNormalsMaterial = PPtr<Zuvev::Material>(material);
    }
    RenderTexture* texture = TakeDeferredTemporary(-1, -1, kDepthFormatNone, 0, 0, kRTReadWriteLinear, "Camera DepthNormals");
    if (texture == nullptr)
        return nullptr;
    RenderTexture::SetActive(texture);
    ShaderPassContext& passContext = GetSharedPassContext();
    GraphicsHelper::Clear(CameraRendering::kClearColor, ColorRGBAf(0.5F, 0.5F, 1.0F, 1.0F), 1.0F, 0, passContext);
    ImageFilters::Blit(nullptr, texture, material, 0, false, -1, Vector2f(1.0F, 1.0F), Vector2f(0.0F, 0.0F));
    AddRenderLoopTempBuffer(*context.m_RenderLoop, 4, texture);
    texture->SetGlobalProperty(GetDeferredPropertyNames().depthNormals, passContext);
    texture->SetGlobalProperty(GetDeferredPropertyNames().lastDepthNormals, passContext);
    return texture;
}

void RenderLightDeferred(RenderLoopContext& context, const LightingContext& lightContext, const DeferredLightPass& pass, RenderTexture* lightTarget)
{
    const ActiveLight& light = *lightContext.light;
    const SharedLightData& data = *light.light;
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& passContext = GetSharedPassContext();
    const DeferredPropertyNames& props = GetDeferredPropertyNames();
    const BuiltinIndices& builtins = Builtins();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    Zuvev::Material& material = *pass.material;

    const int bake = light.lightmapState;
    const Vector3f position = Column(data.m_LocalToWorld, 3);
    const Vector3f direction = Column(data.m_LocalToWorld, 2);
    SetupLightShaderKeyword(data, passContext);
    Matrix4x4f lightMatrix;
    CalculateLightMatrix(data, lightMatrix);
    values.SetMatrixParam(builtins.lightMatrix, lightMatrix);
    AssignCookieToMaterial(data, material);

    const bool local = data.GetType() == kLightSpot || data.GetType() == kLightPoint;
    const bool asQuad = (light.reachesNearPlane && light.reachesFarPlane) || data.GetType() == kLightDirectional;
    ShaderPropertySheet& globals = passContext.m_GlobalProperties;
    globals.SetFloat(props.lightAsQuad, asQuad ? 1.0F : 0.0F);
    const float inverseRangeSquared = data.m_Range != 0.0F ? 1.0F / (data.m_Range * data.m_Range) : 0.0F;
    globals.SetVector(props.lightPos, Vector4f(position.x, position.y, position.z, inverseRangeSquared));
    globals.SetVector(props.lightDir, Vector4f(direction.x, direction.y, direction.z, 0.0F));
    globals.SetVector(props.lightColor, data.m_VertexLight.color);
    material.SetTexture(props.lightTextureB0, builtintex::GetAttenuationTexture());

    // Shadows: a cached map, or the light's jobs rendered now.
    RenderTexture* shadowMap = nullptr;
    bool releaseLater = false;
    const bool shadowed = pass.shadowQuality != 0 && (lightContext.shadowJob != nullptr || lightContext.cachedShadows != nullptr);
    if (shadowed)
    {
        const ShadowType shadowType = pass.shadowQuality == 1 && data.GetShadowType() > kShadowHard ? kShadowHard : data.GetShadowType();
        SetShadowsKeywords(passContext, data.GetType(), shadowType, false, true);
        device.SetViewMatrix(context.m_CurCameraMatrix);
        device.SetStencilState(pass.noStencil, 0);
        ShadowCachingData local;
        const bool cached = lightContext.cachedShadows != nullptr;
        if (cached)
        {
            local = *lightContext.cachedShadows;
            if (data.GetType() == kLightPoint)
            {
                const float inverseRange = data.m_Range != 0.0F ? 1.0F / data.m_Range : 0.0F;
                values.SetVectorParam(builtins.lightPositionRange, Vector4f(position.x, position.y, position.z, inverseRange));
            }
        }
        else
        {
            local.shadowMap = RenderShadowMaps(lightContext.shadowJob, passContext);
            const ShadowMapJobHeader& job = *lightContext.shadowJob;
            for (int i = 0; i < 4; ++i)
            {
                local.cascadeMatrices[i] = job.worldToShadow[i];
                local.splitSpheres[i] = job.splitSpheres[i];
            }
            std::memcpy(local.splitDistances, job.splitDistances, sizeof(local.splitDistances));
            local.cascadeCount = job.cascadeCount;
        }
        shadowMap = local.shadowMap;
        if (shadowMap != nullptr)
        {
            values.SetVectorParam(builtins.lightShadowData, Vector4f(1.0F - data.m_Shadows.m_Strength, 0.0F, 0.0F, 0.0F));
            if (data.GetType() == kLightSpot || data.GetType() == kLightDirectional)
                values.SetMatrixParam(builtins.worldToShadow, local.cascadeMatrices[0]);
            if (data.GetType() == kLightDirectional)
            {
                SetCascadedShadowShaderParams(local.cascadeMatrices, local.cascadeCount, local.splitDistances, local.splitSpheres,
                                              Vector2f((float)shadowMap->GetWidth(), (float)shadowMap->GetHeight()), passContext);
                if (!cached)
                {
                    RenderTexture* screenSpace = ComputeScreenSpaceShadowMap(*context.m_Camera, data, shadowMap, shadowType, passContext);
                    shadowMap = screenSpace;
                    local.shadowMap = screenSpace;
                }
            }
        }
        if (!cached)
        {
            // Directional maps are kept only as screen-space masks, and only
            // when some forward object will read them.
            GraphicsSettings* settings = GetGraphicsSettingsPtr();
            const bool screenSpace = settings != nullptr && settings->GetShaderSettings().useScreenSpaceShadows;
            const bool keep = pass.forwardShadowReceivers && (data.GetType() != kLightDirectional || screenSpace);
            if (keep && local.shadowMap != nullptr)
                StoreShadowMapInCache(context.m_ShadowMapCache, local, data.m_LightInstanceID);
            else
                releaseLater = true;
        }
        if (shadowMap != nullptr)
        {
            const float hx = 0.5F / (float)shadowMap->GetGLWidth(), hy = 0.5F / (float)shadowMap->GetGLHeight();
            values.SetVectorParam(builtins.shadowOffsets0 + 0, Vector4f(-hx, -hy, 0.0F, 0.0F));
            values.SetVectorParam(builtins.shadowOffsets0 + 1, Vector4f(hx, -hy, 0.0F, 0.0F));
            values.SetVectorParam(builtins.shadowOffsets0 + 2, Vector4f(-hx, hy, 0.0F, 0.0F));
            values.SetVectorParam(builtins.shadowOffsets0 + 3, Vector4f(hx, hy, 0.0F, 0.0F));
            material.SetTexture(props.shadowMapTexture, shadowMap);
        }
        else
            SetNoShadowsKeywords(passContext);
        device.SetProjectionMatrix(pass.savedProjection);
        device.SetViewMatrix(pass.savedView);
        SetClippingPlaneShaderProps(device);
        device.SetBackfaceMode(false);
    }
    else
        SetNoShadowsKeywords(passContext);

    // The shadow step may have drawn elsewhere: back to the light target with the scene's depth.
    if (lightTarget != nullptr && pass.target != nullptr &&
        (!pass.prePass || shadowMap != nullptr) &&
        (device.GetActiveRenderColorSurface(0).object != lightTarget->GetColorSurfaceHandle().object ||
         device.GetActiveRenderDepthSurface().object != pass.target->GetDepthSurfaceHandle().object))
    {
        RenderSurfaceHandle color = lightTarget->GetColorSurfaceHandle();
        RenderTexture::SetActive(1, &color, pass.target->GetDepthSurfaceHandle(), lightTarget, 0, -1, 0);
    }

    const uint32_t mask = LightMask(light.cullingMask, *pass.layers);
    bool marked = false;
    if (bake == 0 && !light.reachesNearPlane && !light.reachesFarPlane && local)
    {
        const ChannelAssigns* channels = SetRenderStateForStencilMarking(device, passContext, mask, 0xC0);
        if (channels != nullptr)
            RenderLightGeom(context, light, position, data.m_LocalToWorld, asQuad, *channels);
        device.SetBlendState(CreateOpaqueBlendState(device, 15));
        marked = true;
    }

    const int passCount = bake == 2 ? 2 : 1;
    const int references[2] = { bake == 0 ? 0x80 : 0xC0, 0x80 };
    const uint32_t readMask = (bake == 1 ? 0xC0u : 0x80u) | mask;
    const Vector4f& fade = pass.fade;
    const bool inside = light.reachesNearPlane && !light.reachesFarPlane && local;
    for (int i = 0; i < passCount; ++i)
    {
        const bool first = bake == 0 || i == 0;
        values.SetVectorParam(builtins.lightmapFade, Vector4f(fade.x, fade.y, first ? 0.0F : fade.z, first ? 0.0F : fade.w));
        values.SetVectorParam(builtins.lightShadowData,
                              Vector4f(1.0F - data.m_Shadows.m_Strength, fade.y, first ? fade.z : 0.0F, first ? fade.w : 0.0F));
        int materialPass = 0;
        if (pass.prePass)
            materialPass = pass.hdr ? 1 : 0;
        else
        {
            material.SetFloat(props.srcBlend, pass.hdr ? 1.0F : 2.0F);
            material.SetFloat(props.dstBlend, pass.hdr ? 1.0F : 0.0F);
        }
        Shader* shader = material.GetShader();
        const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
        const ChannelAssigns* channels = material.SetPassSlow(materialPass, passContext, subShader);

        int reference = references[i];
        GfxStencilState stencil = StencilBothFaces(true, (uint8_t)readMask, 0xFF, kCompareEqual, kStencilKeep, kStencilKeep, kStencilKeep);
        if (marked)
        {
            stencil = StencilBothFaces(true, (uint8_t)(readMask | kStencilBitLightVolume), kStencilBitLightVolume, kCompareEqual, kStencilZero,
                                       kStencilZero, kStencilZero);
            reference |= kStencilBitLightVolume;
        }
        device.SetStencilState(device.CreateStencilState(stencil), reference);
        GfxRasterState raster = {};
        raster.cullMode = inside ? kCullFront : kCullBack;
        device.SetRasterState(device.CreateRasterState(raster));
        GfxDepthState depth = {};
        depth.depthWrite = false;
        depth.depthFunc = inside ? kCompareGreater : kCompareLessEqual;
        device.SetDepthState(device.CreateDepthState(depth));
        if (channels != nullptr)
            RenderLightGeom(context, light, position, data.m_LocalToWorld, asQuad, *channels);
    }
    if (shadowMap != nullptr && releaseLater)
        GetRenderBufferManager().ReleaseTempBuffer(shadowMap);
}

// ---- shared by both loops

namespace
{
    int InstanceID(const Object* object) { return object != nullptr ? object->GetInstanceID() : 0; }
}

bool RenderDeferredObjectSorter::operator()(const RenderObjectData& a, const RenderObjectData& b) const
{
    if (a.globalLayeringData != b.globalLayeringData)
        return a.globalLayeringData < b.globalLayeringData;
    if (a.queueIndex != b.queueIndex)
        return a.queueIndex < b.queueIndex;
    if (distanceBucket)
    {
        const uint32_t da = DistanceSortBucket(a.distance), db = DistanceSortBucket(b.distance);
        if (da != db)
            return da < db;
    }
    const uint32_t la = LightmapSortKey(a.lightmapIndices), lb = LightmapSortKey(b.lightmapIndices);
    if (la != lb)
        return la < lb;
    if (a.staticBatchIndex != b.staticBatchIndex)
        return a.staticBatchIndex > b.staticBatchIndex;
    if (a.material != b.material)
        return InstanceID(a.material) < InstanceID(b.material);
    if (a.distance != b.distance)
        return a.distance > b.distance;
    if (priorityTieBreak)
        return a.distanceSortPriority > b.distanceSortPriority;
    return false;
}

bool DeferredSortsByDistance(const Camera* camera)
{
    const int mode = camera != nullptr ? camera->GetOpaqueSortMode() : 0;
    return mode == 1 || (mode == 0 && !GetGraphicsCaps().hasHiddenSurfaceRemoval);
}

bool IsDeferredObjectWithinShadowRange(const RenderLoopContext& context, const RenderObjectData& object)
{
    const float shadowDistance = context.m_ShadowCullData != nullptr ? context.m_ShadowCullData->shadowDistance : 0.0F;
    if (object.distanceAlongView <= shadowDistance)
        return true;
    const float* m = context.m_CurCameraMatrix.m_Data;
    const Vector3f& e = object.visibleNode->worldAABB.GetExtent();
    const float reach = std::fabs(m[2]) * e.x + std::fabs(m[6]) * e.y + std::fabs(m[10]) * e.z;
    return object.distanceAlongView - reach <= shadowDistance;
}

int DeferredStencilValue(const RenderObjectData& object, bool lightProbes, bool within, const LightingLayers& layers)
{
    int value = kStencilBitDeferred;
    const uint16_t staticLightmap = object.lightmapIndices.staticIndex;
    if (!lightProbes && staticLightmap >= 0xFFFE)
        value |= kStencilBitNoLightmap;
    if (!within)
        value |= kStencilBitBeyondShadowDistance;
    const int layer = object.visibleNode->renderer->GetLayer();
    if (layer >= 0 && layer < 32 && layers.slots[layer] != -1)
        value |= 1 << layers.slots[layer];
    return value;
}

const DeviceStencilState* CreateGBufferStencilState(GfxDevice& device)
{
    return device.CreateStencilState(StencilBothFaces(true, 0xFF, 0xEF, kCompareAlways, kStencilReplace, kStencilKeep, kStencilKeep));
}

const DeviceStencilState* CreateNoStencilState(GfxDevice& device)
{
    return device.CreateStencilState(StencilBothFaces(false, 0xFF, 0xFF, kCompareAlways, kStencilKeep, kStencilKeep, kStencilKeep));
}

Vector4f DeferredAmbientColor()
{
    // The same conversion as a camera's clear colour.
    const RenderSettings* settings = GetRenderSettingsPtr();
    const ColorRGBAf flat = settings != nullptr ? settings->GetFlatAmbientColor() : ColorRGBAf(0.0F, 0.0F, 0.0F, 1.0F);
    const ColorRGBAf c = CameraRendering::GetClearColor(flat, GetActiveColorSpace());
    return Vector4f(c.r, c.g, c.b, c.a);
}

void GrowNonEmptyBounds(MinMaxAABB& bounds)
{
    const Vector3f inf = Vector3f::infinityVec;
    const bool emptyMin = bounds.m_Min.x == inf.x && bounds.m_Min.y == inf.y && bounds.m_Min.z == inf.z;
    const bool emptyMax = bounds.m_Max.x == -inf.x && bounds.m_Max.y == -inf.y && bounds.m_Max.z == -inf.z;
    if (emptyMin || emptyMax)
        return;
    const Vector3f grow(0.01F, 0.01F, 0.01F);
    bounds.m_Min = bounds.m_Min - grow;
    bounds.m_Max = bounds.m_Max + grow;
}

void ExecuteCameraEvent(RenderLoopContext& context, int event)
{
    if (context.m_Camera == nullptr)
        return;
    CameraRendering::GetRenderEvents(*context.m_Camera)
        .ExecuteCommandBuffers(event, GetSharedPassContext(), "Camera", context.m_Camera->GetInstanceID());
}

int DeferredSubShaderIndex(const RenderObjectData& object, int renderPath)
{
    const int own = object.subShaderIndex & kSubShaderIndexUnset;
    if (own != kSubShaderIndexUnset)
        return own;
    const DadedoRoz::IntShader* shader = object.shader != nullptr ? object.shader->GetShader() : nullptr;
    return shader != nullptr ? shader->GetSubShaderIndexForRenderPath(renderPath) : -1;
}

void RenderDeferredObjects(RenderLoopContext& context, RenderObjectDataContainer& objects, const LightingLayers& layers,
                           RenderObjectDataContainer& forwardObjects, bool& forwardShadowReceivers, MinMaxAABB& receiverBounds,
                           const DeferredObjectPass& pass)
{
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& passContext = GetSharedPassContext();
    device.SetViewMatrix(context.m_CurCameraMatrix);
    ExecuteCameraEvent(context, kCameraEventBeforeGBuffer);
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    const bool probesBaked = lightmaps != nullptr && lightmaps->AreLightProbesBaked();
    const bool probesWithTetrahedra = probesBaked && lightmaps->HasLightProbeTetrahedra();
    if (pass.lightmapsAndSH && lightmaps != nullptr)
        SetupLightmaps(*lightmaps, passContext);

    BatchRenderer batch;
    batch.SetDynamicBatchingAllowed(pass.dynamicBatching);
    SHConstantCache shCache(batch, nullptr);
    LightmapSTCache lightmapSTCache(batch, nullptr);
    ReflectionProbeCache reflectionCache(batch, nullptr);
    const ReflectionSample& defaultSample = GetReflectionProbes().GetDefaultSample();
    if (pass.fixedReflections)
    {
        ReflectionSample black;
        for (ReflectionSample::Probe& probe : black.probes)
        {
            probe.textureID = builtintex::GetBlackCubeTextureID();
            probe.hdrDecode = GetTextureDecodeValues(0, 0);
        }
        reflectionCache.SetReflections(black);
    }
    ReflectionSample sample;
    SphericalHarmonicsL2 sh;
    const SphericalHarmonicsL2& ambientProbe = GetCurrentAmbientProbe();

    forwardObjects.reserve(forwardObjects.size() + objects.size() / 16);
    forwardShadowReceivers = false;
    BasicShaderRenderState previous;
    int lastPass = -1, lastStencil = -1;
    const ChannelAssigns* channels = nullptr;
    for (RenderObjectData& object : objects)
    {
        const VisibleNode& node = *object.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const int subShader = DeferredSubShaderIndex(object, pass.renderPath);
        const bool within = IsDeferredObjectWithinShadowRange(context, object);
        const bool receives = within && renderer.GetReceiveShadows();
        if (subShader < 0)
        {
            if (receives)
            {
                receiverBounds.Encapsulate(MinMaxAABB(node.worldAABB));
                forwardShadowReceivers = true;
            }
            forwardObjects.push_back(object);
            continue;
        }
        const bool lightProbes = IsUsingLightProbesForRendering(renderer, probesWithTetrahedra, probesBaked);

        BasicShaderRenderState state;
        state.Init(object);
        state.subShaderWord = (state.subShaderWord & kSubShaderOddNegativeScaleBit) | (uint32_t)subShader;
        bool changed = false;
        if (state.IsDifferent(previous))
        {
            batch.Flush();
            previous = state;
            SetupLODFade(device, passContext, state.lodFade);
            SetupOddNegativeScale(device, (object.subShaderIndex & kSubShaderOddNegativeScaleBit) != 0);
            changed = true;
        }
        else if (object.shader != nullptr && ShaderDisablesBatching(*object.shader, state.lodFade))
            batch.Flush();

        if (pass.lightmapsAndSH)
        {
            lightmapSTCache.Apply(renderer, object.staticBatchIndex);
            GetAmbientAndLightProbeSHConstants(node, ambientProbe, lightProbes, sh);
            shCache.SetSHConstants(sh);
        }
        if (!pass.fixedReflections)
        {
            GetReflectionSample(renderer, node.worldAABB, defaultSample, sample);
            reflectionCache.SetReflections(sample);
        }

        const DadedoRoz::SubShader& passes = object.shader->GetShader()->GetSubShader(subShader);
        const int stencilValue = DeferredStencilValue(object, lightProbes, within, layers);
        for (int j = 0; j < passes.GetPassCount(); ++j)
        {
            DadedoRoz::Pass* shaderPass = passes.GetPass(j);
            if (shaderPass->GetState().m_LightMode != pass.lightMode)
                continue;
            if (j != lastPass || stencilValue != lastStencil)
            {
                batch.Flush();
                changed = true;
            }
            if (changed)
            {
                if (pass.lightmapsAndSH && lightmaps != nullptr)
                    SetupObjectLightmaps(*lightmaps, object.lightmapIndices, passContext);
                channels = object.material->SetPassFast(shaderPass, passContext, object.shader, j);
                device.SetStencilState(pass.stencil, stencilValue | device.GetStencilRefWhenStencilWasSkipped());
                lastPass = j;
                lastStencil = stencilValue;
                changed = false;
            }
            if (receives)
                receiverBounds.Encapsulate(MinMaxAABB(node.worldAABB));
            if (channels != nullptr)
                batch.Add(&renderer, node, object.subsetIndex, *channels);
        }
    }
    batch.Flush();
    ExecuteCameraEvent(context, kCameraEventAfterGBuffer);
}

RenderTexture* TakeDeferredTemporary(int width, int height, DepthBufferFormat depth, int colorFormat, unsigned flags, int readWrite,
                                     const char* name)
{
    RenderTexture* texture = GetRenderBufferManager().GetTempBuffer(width, height, depth, (RenderTextureFormat)colorFormat, flags,
                                                                    (RenderTextureReadWrite)readWrite, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    texture->SetFilterMode(kFilterPoint);
    texture->Create();
    return texture;
}

void ActivateColorWithDepth(RenderTexture* texture, RenderSurfaceHandle depth, unsigned flags)
{
    RenderSurfaceHandle color = texture->GetColorSurfaceHandle();
    RenderTexture::SetActive(1, &color, depth, texture, 0, -1, flags);
}

RenderSurfaceHandle TargetDepthSurface(RenderTexture* target)
{
    return target != nullptr ? target->GetDepthSurfaceHandle() : GetGfxDevice().GetBackBufferDepthSurface();
}
