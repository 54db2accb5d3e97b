#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"

#include "Runtime/Camera/Shadows.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/ShadowMapRendering.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/RenderTexture.h"

#include <cmath>
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/BuiltinInstanceProperties.h"
#include "Runtime/Camera/RenderLoops/QSortMT.h"
#include "Runtime/Camera/RenderQueueFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"

namespace
{
    // Render paths of the runtime shader's sub-shader table.
    enum { kPathVertexLit = 0, kPathVertexLitLightmapped = 1, kPathForward = 2 };
    // Room reserved per object for its lights block.
    enum { kLightsBytesPerObject = 160 };
    const uint32_t kReceivesShadowsBit = 1u << 16;
    int ForwardShaderRenderLoopInstanceID(const Object* object) { return object != nullptr ? object->GetInstanceID() : 0; }

    // The keys both sorters share, in order: lightmaps, static batch (greater
    // first), shader, material, pass index. Negative when a goes first.
    int CompareStateKeys(const RenderPassData& ra, const RenderObjectData& a, const RenderPassData& rb, const RenderObjectData& b)
    {
        const uint32_t lightmapA = LightmapSortKey(a.lightmapIndices), lightmapB = LightmapSortKey(b.lightmapIndices);
        if (lightmapA != lightmapB)
            return lightmapA < lightmapB ? -1 : 1;
        if (a.staticBatchIndex != b.staticBatchIndex)
            return a.staticBatchIndex > b.staticBatchIndex ? -1 : 1;
        if (a.shader != b.shader)
            return ForwardShaderRenderLoopInstanceID(a.shader) < ForwardShaderRenderLoopInstanceID(b.shader) ? -1 : 1;
        if (a.material != b.material)
            return ForwardShaderRenderLoopInstanceID(a.material) < ForwardShaderRenderLoopInstanceID(b.material) ? -1 : 1;
        if (ra.GetPassIndex() != rb.GetPassIndex())
            return ra.GetPassIndex() < rb.GetPassIndex() ? -1 : 1;
        return 0;
    }
}

bool IsPassSuitable(uint32_t renderOptions, uint32_t requiredOptions, int passType, bool lightmapped, bool rgbm, bool vertexLit,
                    bool hasAdditionalLights)
{
    if ((requiredOptions & ~renderOptions) != 0)
        return false;
    if (vertexLit)
    {
        switch (passType)
        {
            case kForwardPassAlways: return true;
            case kForwardPassVertex: return !lightmapped;
            case kForwardPassVertexLM: return lightmapped && !rgbm;
            case kForwardPassVertexLMRGBM: return lightmapped && rgbm;
            default: return false;
        }
    }
    return passType == kForwardPassAlways || passType == kForwardPassForwardBase ||
           (passType == kForwardPassForwardAdd && hasAdditionalLights);
}

void GetNodeLightRange(const CullResults& results, size_t nodeIndex, const CulledLight*& lights, int& count)
{
    lights = nullptr;
    count = 0;
    const dynamic_array<uint32_t>& offsets = results.perNodeLightOffsets;
    if (offsets.size() != results.nodes.size() + 1 || nodeIndex + 1 >= offsets.size())
        return;
    const uint32_t begin = offsets[nodeIndex], end = offsets[nodeIndex + 1];
    if (begin > end || end > results.culledLights.size())
        return;
    lights = results.culledLights.data() + begin;
    count = (int)(end - begin);
}

void PutAdditionalShadowLight(const AABB& bounds, const ActiveLight& light, const Matrix4x4f& cameraMatrix, float shadowDistance,
                              ForwardShadowMaps& maps)
{
    for (ForwardShadowMap& map : maps)
        if (map.light == &light)
        {
            map.receiverBounds.Encapsulate(MinMaxAABB(bounds));
            return;
        }
    const SharedLightData& data = *light.light;
    if (data.GetType() != kLightDirectional)
    {
        const float* m = cameraMatrix.m_Data;
        const float* p = data.m_LocalToWorld.m_Data + 12;  // the light's position
        const float nearestDepth = -(m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]) - data.m_Range;
        if (nearestDepth > shadowDistance)
            return;
    }
    ForwardShadowMap* map = maps.push_back_construct();
    if (map == nullptr)
        return;
    map->light = &light;
    map->receiverBounds = MinMaxAABB(bounds);
}

template<>
bool RenderObjectSorter<true>::operator()(const RenderPassData& ra, const RenderPassData& rb) const
{
    const RenderObjectData& a = objects[ra.objectIndex];
    const RenderObjectData& b = objects[rb.objectIndex];
    if (a.globalLayeringData != b.globalLayeringData)
        return a.globalLayeringData < b.globalLayeringData;
    if (a.queueIndex != b.queueIndex)
        return a.queueIndex < b.queueIndex;
    const uint32_t firstA = ra.data & RenderPassData::kFirstPassBit, firstB = rb.data & RenderPassData::kFirstPassBit;
    if (firstA != firstB)
        return firstA > firstB;
    if (sortByDistance)
    {
        const uint32_t bucketA = DistanceSortBucket(a.distance), bucketB = DistanceSortBucket(b.distance);
        if (bucketA != bucketB)
            return bucketA < bucketB;
    }
    if (const int order = CompareStateKeys(ra, a, rb, b))
        return order < 0;
    if (a.distance != b.distance)
        return a.distance > b.distance;
    if (a.distanceSortPriority != b.distanceSortPriority)
        return a.distanceSortPriority > b.distanceSortPriority;
    return ra.objectIndex < rb.objectIndex;
}

template<>
bool RenderObjectSorter<false>::operator()(const RenderPassData& ra, const RenderPassData& rb) const
{
    const RenderObjectData& a = objects[ra.objectIndex];
    const RenderObjectData& b = objects[rb.objectIndex];
    if (a.globalLayeringData != b.globalLayeringData)
        return a.globalLayeringData < b.globalLayeringData;
    if (a.queueIndex != b.queueIndex)
        return a.queueIndex < b.queueIndex;
    if (a.distance != b.distance)
        return a.distance < b.distance;
    if (a.distanceSortPriority != b.distanceSortPriority)
        return a.distanceSortPriority < b.distanceSortPriority;
    if (a.sourceMaterialIndex != b.sourceMaterialIndex)
        return a.sourceMaterialIndex < b.sourceMaterialIndex;
    const uint32_t firstA = ra.data & RenderPassData::kFirstPassBit, firstB = rb.data & RenderPassData::kFirstPassBit;
    if (firstA != firstB)
        return firstA > firstB;
    if (const int order = CompareStateKeys(ra, a, rb, b))
        return order < 0;
    return ra.objectIndex < rb.objectIndex;
}

bool ForwardShaderRenderState::operator==(const ForwardShaderRenderState& other) const
{
    if (basic.IsDifferent(other.basic) || pass != other.pass || lights == nullptr || other.lights == nullptr)
        return false;
    const ForwardLightsBlock& a = *lights;
    const ForwardLightsBlock& b = *other.lights;
    if (a.mainLight != b.mainLight || a.addLightCount != b.addLightCount || a.vertexLightCount != b.vertexLightCount)
        return false;
    const int count = a.GetLightCount();
    for (int i = 0; i < count; ++i)
        if (a.GetLights()[i] != b.GetLights()[i])
            return false;
    return std::fabs(a.lastAddLightBlend - b.lastAddLightBlend) <= 1e-6F &&
           std::fabs(a.lastVertexLightBlend - b.lastVertexLightBlend) <= 1e-6F;
}

ForwardShaderRenderLoop::ForwardShaderRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects)
    : m_Context(context), m_Objects(objects), m_ObjectsCold(kMemTempAlloc), m_LightsData(kMemTempAlloc), m_PlainRenderPasses(kMemTempAlloc)
{
}

void ForwardShaderRenderLoop::BuildPasses(bool vertexLitPath, bool rgbm, int pixelLightCount, const ActiveLights& lights)
{
    const size_t count = m_Objects.size();
    m_ObjectsCold.reserve(count);
    m_LightsData.reserve(count * kLightsBytesPerObject);
    m_PlainRenderPasses.reserve(count);
    const uint32_t renderOptions = (uint32_t)GetCurrentRenderOptions();

    FindForwardLightsParams params;
    params.pixelLightCount = pixelLightCount;
    params.ambientProbe = GetCurrentAmbientProbe();
    const LightmapSettings& lightmaps = GetLightmapSettings();
    if (lightmaps.HasLightProbeTetrahedra())
        params.flags |= FindForwardLightsParams::kHasLightProbeTetrahedra;
    if (lightmaps.AreLightProbesBaked())
        params.flags |= FindForwardLightsParams::kLightProbesBaked;

    const CullResults* results = m_Context.m_CullResults;
    for (size_t k = 0; k < count; ++k)
    {
        RenderObjectData& object = m_Objects[k];
        m_ObjectsCold.push_back((uint32_t)m_LightsData.size());
        const bool lightmapped = object.lightmapIndices.staticIndex < 0xFFFE;
        params.flags = (uint8_t)((params.flags & ~(FindForwardLightsParams::kLightmapped | FindForwardLightsParams::kVertexLitFallback |
                                                   FindForwardLightsParams::kAllLightsInBasePass)) |
                                 (lightmapped ? FindForwardLightsParams::kLightmapped : 0));

        const DadedoRoz::IntShader* shader = object.shader != nullptr ? object.shader->GetShader() : nullptr;
        int subShaderIndex = object.subShaderIndex & kSubShaderIndexUnset;
        bool vertexLit = false;
        if (shader != nullptr && subShaderIndex == kSubShaderIndexUnset)
        {
            subShaderIndex = vertexLitPath ? -1 : shader->GetSubShaderIndexForRenderPath(kPathForward);
            if (subShaderIndex < 0)
            {
                subShaderIndex = shader->GetSubShaderIndexForRenderPath(lightmapped ? kPathVertexLitLightmapped : kPathVertexLit);
                vertexLit = true;
                params.flags |= FindForwardLightsParams::kVertexLitFallback;
            }
            if (subShaderIndex >= 0)
                object.subShaderIndex = (uint16_t)((object.subShaderIndex & kSubShaderOddNegativeScaleBit) | (subShaderIndex & kSubShaderIndexUnset));
        }

        const VisibleNode& node = *object.visibleNode;
        const CulledLight* nodeLights = nullptr;
        int nodeLightCount = 0;
        if (results != nullptr && &node >= results->nodes.begin() && &node < results->nodes.end())
            GetNodeLightRange(*results, (size_t)(&node - results->nodes.begin()), nodeLights, nodeLightCount);

        const bool usable = shader != nullptr && subShaderIndex >= 0 && subShaderIndex < shader->GetSubShaderCount();
        const DadedoRoz::SubShader* subShader = usable ? &shader->GetSubShader(subShaderIndex) : nullptr;
        if (subShader != nullptr && !vertexLit && !subShader->GetHasForwardAddPass())
            params.flags |= FindForwardLightsParams::kAllLightsInBasePass;
        // Every object has a block, so that its index finds it.
        FindForwardLightsForObject(m_LightsData, nodeLights, nodeLightCount, lights, node, params);
        if (subShader == nullptr)
            continue;

        const ForwardLightsBlock& block = GetLightsBlock((int)k);
        if (m_Shadows)
            CollectShadowLights(object, block, *subShader);
        const bool hasAdditionalLights = block.addLightCount > 0;
        const int passCount = subShader->GetPassCount();
        int suitable = 0;
        for (int i = 0; i < passCount && suitable < 2; ++i)
        {
            const DadedoRoz::Pass& pass = *subShader->GetPass(i);
            if (IsPassSuitable(renderOptions, (uint32_t)pass.m_RequireSoftVegetation, pass.GetState().m_LightMode, lightmapped, rgbm,
                               vertexLit, hasAdditionalLights))
                ++suitable;
        }
        bool first = true;
        for (int i = 0; i < passCount; ++i)
        {
            DadedoRoz::Pass* pass = subShader->GetPass(i);
            const int type = pass->GetState().m_LightMode;
            if (!IsPassSuitable(renderOptions, (uint32_t)pass->m_RequireSoftVegetation, type, lightmapped, rgbm, vertexLit, hasAdditionalLights))
                continue;
            uint32_t data = (uint32_t)i | ((uint32_t)type << RenderPassData::kPassTypeShift);
            if (first)
                data |= RenderPassData::kFirstPassBit;
            if (suitable == 2)
                data |= RenderPassData::kMultiPassBit;
            first = false;
            m_PlainRenderPasses.push_back(RenderPassData{ pass, (int32_t)k, data });
        }
    }
}

namespace
{
    bool CastsShadows(const ActiveLight* light)
    {
        return light != nullptr && light->light != nullptr && light->light->GetShadowType() != kShadowNone;
    }
}

void ForwardShaderRenderLoop::CollectShadowLights(const RenderObjectData& object, const ForwardLightsBlock& block,
                                                  const DadedoRoz::SubShader& subShader)
{
    const VisibleNode& node = *object.visibleNode;
    if (!node.renderer->GetReceiveShadows() || m_Context.m_ShadowCullData == nullptr ||
        !IsObjectWithinShadowRange(*m_Context.m_ShadowCullData, node.worldAABB))
        return;
    if (CastsShadows(block.mainLight))
    {
        if (m_MainShadowMap.light == nullptr)
            m_MainShadowMap.light = block.mainLight;
        if (block.mainLight == m_MainShadowMap.light)
            m_MainShadowMap.receiverBounds.Encapsulate(MinMaxAABB(node.worldAABB));
        else
            PutAdditionalShadowLight(node.worldAABB, *block.mainLight, m_Context.m_CurCameraMatrix, m_ShadowDistance, m_ShadowMaps);
    }
    if (!subShader.GetForwardAddSupportsShadows())
        return;
    for (int i = 0; i < block.addLightCount; ++i)
    {
        const ActiveLight* light = block.GetLights()[i];
        if (CastsShadows(light) && light->shadowedLight != nullptr && light != m_MainShadowMap.light)
            PutAdditionalShadowLight(node.worldAABB, *light, m_Context.m_CurCameraMatrix, m_ShadowDistance, m_ShadowMaps);
    }
}

void ForwardShaderRenderLoop::SetupLightContext(ForwardShadowMap& map, bool additional)
{
    map.cachedData = FindShadowMapInCache(m_Context.m_ShadowMapCache, map.light->light->m_LightInstanceID);
    if (map.cachedData != nullptr)
    {
        map.texture = map.cachedData->shadowMap;
        if (additional)
            map.matrix = map.cachedData->cascadeMatrices[0];
        return;
    }
    const Vector3f widen(0.01F, 0.01F, 0.01F);
    map.receiverBounds = MinMaxAABB(map.receiverBounds.GetMin() - widen, map.receiverBounds.GetMax() + widen);
    map.jobHeader = ::PrepareShadowMaps(m_Context.m_CullResults, *map.light, map.receiverBounds);
}

const ActiveLight* ForwardShaderRenderLoop::PrepareShadowMaps()
{
    for (ForwardShadowMap& map : m_ShadowMaps)
        SetupLightContext(map, true);
    if (m_MainShadowMap.light == nullptr)
        return nullptr;
    SetupLightContext(m_MainShadowMap, false);
    if (m_MainShadowMap.cachedData == nullptr && m_MainShadowMap.jobHeader == nullptr)
        m_MainShadowMap.light = nullptr;
    return m_MainShadowMap.light;
}

void ForwardShaderRenderLoop::RenderLightShadowMaps(ForwardShadowMap& map, bool soft, ShaderPassContext& context)
{
    const SharedLightData& light = *map.light->light;
    SetShadowsKeywords(context, light.GetType(), light.GetShadowType(), false, soft);
    GetGfxDevice().SetViewMatrix(m_Context.m_CurCameraMatrix);
    ShadowCachingData data;
    const bool cached = map.cachedData != nullptr;
    if (cached)
        data = *map.cachedData;
    else
    {
        data.shadowMap = RenderShadowMaps(map.jobHeader, context);
        data.cascadeCount = map.jobHeader->cascadeCount;
        for (int i = 0; i < 4; ++i)
        {
            data.cascadeMatrices[i] = map.jobHeader->worldToShadow[i];
            data.splitSpheres[i] = map.jobHeader->splitSpheres[i];
        }
        for (int i = 0; i < 5; ++i)
            data.splitDistances[i] = map.jobHeader->splitDistances[i];
    }
    map.texture = data.shadowMap;
    map.matrix = data.cascadeMatrices[0];
    map.releaseFlag = false;
    const bool screenSpace = UseScreenSpaceShadows();
    const bool stereo = m_Context.m_Camera != nullptr && m_Context.m_Camera->GetStereoEnabled();
    if (screenSpace && map.texture != nullptr && light.GetType() == kLightDirectional)
    {
        if (stereo || !cached)
        {
            SetShadowsKeywords(context, kLightDirectional, light.GetShadowType(), true, soft);
            map.texture = CollectShadows(light, data, context);
            if (stereo)
                map.releaseFlag = true;
            else
                data.shadowMap = map.texture;
        }
        // Without the collect pass the light draws unshadowed.
        if (map.texture == nullptr)
            SetNoShadowsKeywords(context);
    }
    else
        SetNoShadowsKeywords(context);
    if (!cached && data.shadowMap != nullptr)
        StoreShadowMapInCache(m_Context.m_ShadowMapCache, data, light.m_LightInstanceID);
}

RenderTexture* ForwardShaderRenderLoop::CollectShadows(const SharedLightData& light, const ShadowCachingData& data, ShaderPassContext& context)
{
    if (m_Context.m_Camera == nullptr)
        return nullptr;
    const RenderLoopCameraHooks& hooks = GetRenderLoopCameraHooks();
    if (hooks.setupRender != nullptr)
        hooks.setupRender(*m_Context.m_Camera, context, 0);
    SetLightShadowProps(light, data.shadowMap, data.cascadeMatrices[0], context);
    SetCascadedShadowShaderParams(data.cascadeMatrices, data.cascadeCount, data.splitDistances, data.splitSpheres, Vector2f(0.0F, 0.0F),
                                  context);
    SetupLightShaderProperties(light, 1.0F, context);
    return ComputeScreenSpaceShadowMap(*m_Context.m_Camera, light, data.shadowMap, light.GetShadowType(), context);
}

void ForwardShaderRenderLoop::SetLightShadowProps(const SharedLightData& light, RenderTexture* texture, const Matrix4x4f& matrix,
                                                  ShaderPassContext& context)
{
    static const DadedoRoz::FastPropertyName s_ShadowMapTexture("_ShadowMapTexture");
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    values.SetMatrixParam(kShaderMatWorldToShadow, matrix);
    context.m_GlobalProperties.SetTexture(s_ShadowMapTexture, texture);
    if (light.GetType() == kLightPoint)
    {
        const Vector3f position = light.m_LocalToWorld.GetPosition();
        values.SetVectorParam(kShaderVecLightPositionRange, Vector4f(position.x, position.y, position.z, 1.0F / light.m_Range));
    }
    if (m_Context.m_Camera != nullptr)
    {
        Vector4f fade;
        CalculateLightShadowFade(*m_Context.m_Camera, light.m_Shadows.m_Strength, m_ShadowFadeStart, m_ShadowFadeEnd, fade);
        values.SetVectorParam(kShaderVecLightShadowData, fade);
        values.SetVectorParam(kShaderVecLightmapFade, fade);
    }
    if (texture == nullptr)
        return;
    const float d = 0.5F / (float)texture->GetGLWidth();
    const float e = 0.5F / (float)texture->GetGLHeight();
    values.SetVectorParam(kShaderVecShadowOffsets0 + 0, Vector4f(-d, -e, 0.0F, 0.0F));
    values.SetVectorParam(kShaderVecShadowOffsets0 + 1, Vector4f(d, -e, 0.0F, 0.0F));
    values.SetVectorParam(kShaderVecShadowOffsets0 + 2, Vector4f(-d, e, 0.0F, 0.0F));
    values.SetVectorParam(kShaderVecShadowOffsets0 + 3, Vector4f(d, e, 0.0F, 0.0F));
}

void ForwardShaderRenderLoop::CleanupShadowJobHeaders()
{
    if (m_MainShadowMap.jobHeader != nullptr)
        m_MainShadowMap.jobHeader->Release();
    m_MainShadowMap.jobHeader = nullptr;
    for (ForwardShadowMap& map : m_ShadowMaps)
    {
        if (map.jobHeader != nullptr)
            map.jobHeader->Release();
        map.jobHeader = nullptr;
    }
}

void ForwardShaderRenderLoop::SortRenderPassData(JobFence& fence, bool opaque, bool sortByDistance)
{
    RenderPassData* begin = m_PlainRenderPasses.begin();
    RenderPassData* end = m_PlainRenderPasses.end();
    if (opaque)
        qsort_internal::QSortMT(begin, end, RenderObjectSorter<true>{ m_Objects.data(), sortByDistance }, fence);
    else
        qsort_internal::QSortMT(begin, end, RenderObjectSorter<false>{ m_Objects.data(), sortByDistance }, fence);
}

void ForwardShaderRenderLoop::DrawCameraRenderablesUpTo(int lastQueue, ShaderPassContext& context)
{
    const RenderLoopCameraHooks& hooks = GetRenderLoopCameraHooks();
    if (!m_Context.m_DontRenderRenderables && hooks.drawCameraRenderables != nullptr && m_Context.m_CullResults != nullptr &&
        lastQueue >= m_NextRenderableQueue)
        hooks.drawCameraRenderables(m_NextRenderableQueue, lastQueue, *m_Context.m_CullResults, context);
    if (lastQueue >= m_NextRenderableQueue)
        m_NextRenderableQueue = lastQueue + 1;
}

void ForwardShaderRenderLoop::PerformRendering(JobFence& fence, const ActiveLight* mainShadowLight, bool disableDynamicBatching,
                                               bool clearCamera, int renderFlags)
{
    ShaderPassContext& passContext = GetSharedPassContext();
    GfxDevice& device = GetGfxDevice();
    SetNoShadowsKeywords(passContext);
    const RectInt savedScissor = device.GetScissorRect();
    const bool scissorWasEnabled = device.IsScissorEnabled();
    const bool soft = GetSoftShadowsEnabled();
    const RenderLoopCameraHooks& hooks = GetRenderLoopCameraHooks();
    if (m_Context.m_Camera != nullptr)
    {
        Vector4f centerAndType;
        CalculateLightShadowCenterAndType(*m_Context.m_Camera, centerAndType, m_ShadowFadeStart, m_ShadowFadeEnd);
        device.GetBuiltinParamValues().SetVectorParam(kShaderVecShadowFadeCenterAndType, centerAndType);
    }

    if (mainShadowLight != nullptr && (m_MainShadowMap.cachedData != nullptr || m_MainShadowMap.jobHeader != nullptr))
        RenderLightShadowMaps(m_MainShadowMap, soft, passContext);
    for (ForwardShadowMap& map : m_ShadowMaps)
        if (map.cachedData != nullptr || map.jobHeader != nullptr)
            RenderLightShadowMaps(map, soft, passContext);
    const bool anyShadowMaps = mainShadowLight != nullptr || !m_ShadowMaps.empty();
    if (anyShadowMaps)
    {
        if (hooks.setupRender != nullptr && m_Context.m_Camera != nullptr)
            hooks.setupRender(*m_Context.m_Camera, passContext, renderFlags | Camera::kRenderFlagSetRenderTarget);
        SetNoShadowsKeywords(passContext);
    }

    const LightmapSettings& lightmaps = GetLightmapSettings();
    SetupLightmaps(lightmaps, passContext);
    int lastQueue = m_Context.m_RenderQueueStart;
    m_NextRenderableQueue = m_Context.m_RenderQueueStart;
    device.SetViewMatrix(m_Context.m_CurCameraMatrix);
    ForwardShaderRenderState previous;
    if (clearCamera)
    {
        if (hooks.clearNoSkybox != nullptr && m_Context.m_Camera != nullptr)
            hooks.clearNoSkybox(*m_Context.m_Camera);
    }
    else
        device.IgnoreNextUnresolveOnCurrentRenderTarget();
    if (const RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetupAmbient();

    SyncFence(fence);
    BatchRenderer batch;
    SHConstantCache shCache(batch, nullptr);
    ReflectionProbeCache reflectionCache(batch, nullptr);
    LightmapSTCache lightmapSTCache(batch, nullptr);
    const ReflectionSample& defaultSample = GetReflectionProbes().GetDefaultSample();
    ReflectionSample sample;
    SphericalHarmonicsL2 zeroSH;
    zeroSH.SetZero();

    const ChannelAssigns* channels = nullptr;
    for (const RenderPassData& record : m_PlainRenderPasses)
    {
        const RenderObjectData& object = m_Objects[(size_t)record.objectIndex];
        const ForwardLightsBlock& block = GetLightsBlock(record.objectIndex);
        BaseRenderer& renderer = *object.visibleNode->renderer;
        if (object.queueIndex > lastQueue)
        {
            batch.Flush();
            DrawCameraRenderablesUpTo(object.queueIndex, passContext);
            lastQueue = object.queueIndex;
        }

        ForwardShaderRenderState state;
        state.basic.Init(object);
        state.pass = record.pass;
        state.lights = &block;
        const bool receivesShadows = anyShadowMaps && renderer.GetReceiveShadows() && m_Context.m_ShadowCullData != nullptr &&
                                     IsObjectWithinShadowRange(*m_Context.m_ShadowCullData, object.visibleNode->worldAABB);
        if (receivesShadows)
            state.basic.subShaderWord |= kReceivesShadowsBit;

        const int passType = record.GetPassType();
        const bool mustFlush = object.staticBatchIndex == 0 && (disableDynamicBatching || (record.data & RenderPassData::kMultiPassBit) != 0);
        bool changed;
        if (passType != kForwardPassForwardAdd && state == previous)
        {
            if (mustFlush || (object.shader != nullptr && ShaderDisablesBatching(*object.shader, state.basic.lodFade)))
                batch.Flush();
            changed = false;
        }
        else
        {
            batch.Flush();
            previous = state;
            SetupLODFade(device, passContext, state.basic.lodFade);
            SetupOddNegativeScale(device, (object.subShaderIndex & kSubShaderOddNegativeScaleBit) != 0);
            changed = true;
        }

        lightmapSTCache.Apply(renderer, object.staticBatchIndex);
        shCache.SetSHConstants(passType == kForwardPassForwardBase ? block.sh : zeroSH);
        GetReflectionSample(renderer, object.visibleNode->worldAABB, defaultSample, sample);
        reflectionCache.SetReflections(sample);

        if (passType == kForwardPassForwardAdd)
        {
            for (int j = 0; j < block.addLightCount; ++j)
            {
                const ActiveLight& light = *block.GetLights()[j];
                const float fade = j == block.addLightCount - 1 ? block.lastAddLightBlend : 1.0F;
                SetupForwardAddLight(*light.light, fade, passContext);
                const bool directional = light.light != nullptr && light.light->GetType() == kLightDirectional;
                if (!directional)
                    SetLightScissorRect(light.screenRect, m_Context.m_CameraViewport, false, device);
                const ForwardShadowMap* map = receivesShadows && CastsShadows(&light) ? FindShadowMap(&light) : nullptr;
                const bool shadowKeywords = map != nullptr && map->texture != nullptr;
                if (shadowKeywords)
                {
                    SetLightShadowProps(*light.light, map->texture, map->matrix, passContext);
                    SetShadowsKeywords(passContext, light.light->GetType(), light.light->GetShadowType(), directional, soft);
                }
                const ChannelAssigns* addChannels =
                    object.material->SetPassFast(record.pass, passContext, object.shader, record.GetPassIndex());
                if (addChannels != nullptr)
                    batch.RenderSingle(&renderer, *object.visibleNode, object.subsetIndex, *addChannels);
                if (shadowKeywords)
                    SetNoShadowsKeywords(passContext);
                if (!directional)
                    ClearScissorRect(scissorWasEnabled, savedScissor, device);
            }
            channels = nullptr;
            continue;
        }

        if (changed)
        {
            if (passType >= kForwardPassVertex && passType <= kForwardPassVertexLMRGBM)
            {
                device.SetWorldMatrix(Matrix4x4f::identity);
                SetupObjectLightmaps(lightmaps, object.lightmapIndices, passContext);
                SetupVertexLights(block.vertexLightCount, block.GetLights() + block.addLightCount, passContext);
            }
            else if (passType == kForwardPassForwardBase)
            {
                SetupForwardBaseLights(block, passContext);
                SetupObjectLightmaps(lightmaps, object.lightmapIndices, passContext);
                const ForwardShadowMap* map = receivesShadows && CastsShadows(block.mainLight) ? FindShadowMap(block.mainLight) : nullptr;
                if (map != nullptr && map->texture != nullptr)
                {
                    const SharedLightData& light = *block.mainLight->light;
                    SetLightShadowProps(light, map->texture, map->matrix, passContext);
                    SetShadowsKeywords(passContext, light.GetType(), light.GetShadowType(), map == &m_MainShadowMap || light.GetType() == kLightDirectional,
                                       soft);
                }
            }
            else
            {
                SetupVertexLightShaderParams(0, nullptr, passContext);
                SetupObjectLightmaps(lightmaps, object.lightmapIndices, passContext);
            }
            channels = object.material->SetPassFast(record.pass, passContext, object.shader, record.GetPassIndex());
        }
        if (channels != nullptr)
            batch.Add(&renderer, *object.visibleNode, object.subsetIndex, *channels);
        if (passType == kForwardPassForwardBase)
            SetNoShadowsKeywords(passContext);
    }

    batch.Flush();
    SetNoShadowsKeywords(passContext);
    ClearScissorRect(scissorWasEnabled, savedScissor, device);
    DrawCameraRenderablesUpTo(m_Context.m_RenderQueueEnd - 1, passContext);
    device.SetViewMatrix(m_Context.m_CurCameraMatrix);
    CleanupShadowJobHeaders();
}

const ForwardShadowMap* ForwardShaderRenderLoop::FindShadowMap(const ActiveLight* light) const
{
    if (m_MainShadowMap.light == light)
        return &m_MainShadowMap;
    for (const ForwardShadowMap& map : m_ShadowMaps)
        if (map.light == light)
            return &map;
    return nullptr;
}

void DoForwardShaderRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, bool opaque, bool disableDynamicBatching,
                               const ActiveLights& lights, bool clearCamera, int renderFlags)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    int pixelLightCount = quality != nullptr ? quality->GetCurrent().pixelLightCount : 0;
    float shadowDistance = quality != nullptr ? QualitySettings::GetShadowDistanceForRendering() : 0.0F;
    bool shadows = opaque && ShouldUseShadows(true);
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool rgbm = caps.maxTexUnits >= 3 && caps.usesRGBMLightmaps;
    const CullResults* results = context.m_CullResults;
    const bool vertexLitPath = results != nullptr && results->sceneCullParameters.renderPath == 0;
    if (vertexLitPath)
    {
        pixelLightCount = 0;
        shadows = false;
        shadowDistance = 0.0F;
    }
    if (results != nullptr)
        SyncFence(const_cast<CullResults*>(results)->perObjectLightsFence);

    ForwardShaderRenderLoop loop(context, objects);
    if (shadows)
        loop.EnableShadows(shadowDistance);
    loop.BuildPasses(vertexLitPath, rgbm, pixelLightCount, lights);
    const ActiveLight* mainShadowLight = loop.PrepareShadowMaps();

    const int sortMode = context.m_Camera != nullptr ? context.m_Camera->GetOpaqueSortMode() : 0;
    const bool sortByDistance = sortMode == 1 || (sortMode == 0 && !caps.hasHiddenSurfaceRemoval);
    JobFence fence;
    loop.SortRenderPassData(fence, opaque, sortByDistance);
    loop.PerformRendering(fence, mainShadowLight, disableDynamicBatching, clearCamera, renderFlags);
}
