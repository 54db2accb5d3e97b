#include "Runtime/Camera/Culling/PerObjectLightCulling.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"

namespace
{
    const int kMaxBlocks = 16;
    const int kPairsPerJob = 500;
    const int kReservedLightsPerRenderer = 5;
    // Render queues above this draw after the opaque geometry: forward lit
    // whatever the path.
    const int kGeometryQueueEnd = 2500;
    // Sub-shader table paths of the two deferred rendering paths.
    enum { kTablePathPrePass = 3, kTablePathDeferredShading = 4 };
    enum { kRenderingPathForward = 1, kRenderingPathDeferredLighting = 2 };
    const uint16_t kLightmapIndexNone = 0xFFFE;

    bool NeedsLightList(const BaseRenderer& renderer, int renderingPath)
    {
        if (renderingPath <= kRenderingPathForward)
            return true;
        const int tablePath = renderingPath == kRenderingPathDeferredLighting ? kTablePathPrePass : kTablePathDeferredShading;
        const int count = renderer.GetMaterialCount();
        for (int i = 0; i < std::max(count, 1); ++i)
        {
            Zuvev::Material* material = i < count ? (Zuvev::Material*)renderer.GetMaterial(i) : nullptr;
            if (material == nullptr)
                material = Zuvev::Material::GetDefaultDiffuseMaterial();
            if (material == nullptr)
                return true;
            if (material->GetActualRenderQueue() > kGeometryQueueEnd)
                return true;
            const Shader* shader = material->GetShader();
            const DadedoRoz::IntShader* runtime = shader != nullptr ? shader->GetShader() : nullptr;
            if (runtime == nullptr || runtime->GetSubShaderIndexForRenderPath(tablePath) < 0)
                return true;
        }
        return false;
    }

    struct PerObjectBlock
    {
        dynamic_array<CulledLight> lights;
    };

    struct PerObjectLightsJobData
    {
        dynamic_array<uint8_t> needsList;
        VisibleNode* nodes;
        const ActiveLights* lights;
        int renderingPath;
        bool probesWithTetrahedra;
        bool probesBaked;
        dynamic_array<CulledLight>* culledLights;
        dynamic_array<uint32_t>* offsets;
        // Block-local start offsets, one per renderer.
        dynamic_array<uint32_t> localOffsets;
        BlockRange ranges[kMaxBlocks];
        PerObjectBlock blocks[kMaxBlocks];
        int jobCount;

        PerObjectLightsJobData() : needsList(kMemTempJobAlloc), localOffsets(kMemTempJobAlloc)
        {
            for (PerObjectBlock& block : blocks)
                block.lights = dynamic_array<CulledLight>(kMemTempJobAlloc);
        }
    };

    bool TouchesSpotLight(const VisibleNode& node, const ActiveLight& active)
    {
        if (!IntersectAABBAABB(node.worldAABB, active.bounds))
            return false;
        const SharedLightData& light = *active.light;
        Matrix4x4f projection, flip;
        projection.SetPerspectiveCotan(light.m_CotanHalfSpotAngle, std::max(light.m_Range * 0.00001F, 0.0001F), light.m_Range);
        flip.SetScale(Vector3f(1.0F, 1.0F, -1.0F));
        const Matrix4x4f toSpotClip = projection * flip * light.m_WorldToLocal * node.worldMatrix;
        Plane planes[6];
        ExtractProjectionPlanes(toSpotClip, planes);
        return IntersectAABBFrustumFull(node.localAABB, planes);
    }

    bool TouchesPointLight(const VisibleNode& node, const ActiveLight& active)
    {
        const Sphere sphere(active.position, active.range);
        return IntersectAABBSphere(node.worldAABB, sphere) &&
               IntersectTransformedAABBSphere(node.localAABB, node.worldMatrix, (TransformType)node.transformType, sphere);
    }

    void CullAllPerObjectLightsJob(void* userData, unsigned blockIndex)
    {
        PerObjectLightsJobData& data = *static_cast<PerObjectLightsJobData*>(userData);
        const BlockRange& range = data.ranges[blockIndex];
        dynamic_array<CulledLight>& out = data.blocks[blockIndex].lights;
        const ActiveLights& active = *data.lights;
        const ActiveLight* lights = active.lights.data();
        const uint32_t directionalEnd = active.numDirLights;
        const uint32_t spotEnd = directionalEnd + active.numOnScreenSpotLights;
        const uint32_t pointEnd = spotEnd + active.numOnScreenPointLights;
        const uint32_t offSpotEnd = pointEnd + active.numOffScreenSpotLights;
        const uint32_t offPointEnd = offSpotEnd + active.numOffScreenPointLights;
        const size_t end = range.startIndex + range.rangeSize;
        for (size_t n = range.startIndex; n < end; ++n)
        {
            VisibleNode& node = data.nodes[n];
            const size_t first = out.size();
            data.localOffsets[n] = (uint32_t)first;
            if (data.needsList[n] == 0)
            {
                node.hasOffScreenLights = false;
                continue;
            }
            const BaseRenderer& renderer = *node.renderer;
            const uint32_t layerBit = 1u << (renderer.GetLayer() & 31);
            const bool baked = renderer.m_LightmapIndices.staticIndex < kLightmapIndexNone ||
                               (data.renderingPath != 0 &&
                                IsUsingLightProbesForRendering(renderer, data.probesWithTetrahedra, data.probesBaked));
            const Vector3f centre = node.worldAABB.GetCenter();
            size_t beforeOffScreen = first;
            for (uint32_t i = 0; i < offPointEnd; ++i)
            {
                if (i == pointEnd)
                    beforeOffScreen = out.size();
                const ActiveLight& light = lights[i];
                if ((baked && light.lightmapState == 1) || (light.cullingMask & layerBit) == 0)
                    continue;
                float key = light.luminance;
                if (i < directionalEnd)
                {
                    if (light.light->m_Shadows.m_Type != kShadowNone)
                        key *= 16.0F;
                }
                else
                {
                    const bool spot = i < spotEnd || (i >= pointEnd && i < offSpotEnd);
                    if (spot ? !TouchesSpotLight(node, light) : !TouchesPointLight(node, light))
                        continue;
                    key *= LightAttenuateApprox(SqrMagnitude(centre - light.position), light.range);
                }
                key += GetRenderModeSortBias(light.renderMode);
                out.push_back(CulledLight{ i, key });
            }
            if (pointEnd == offPointEnd)
                beforeOffScreen = out.size();
            std::sort(out.begin() + first, out.end(), [](const CulledLight& a, const CulledLight& b) { return a.key > b.key; });
            node.hasOffScreenLights = out.size() > beforeOffScreen;
        }
    }

    void CullAllPerObjectLightsCombineJob(void* userData)
    {
        PerObjectLightsJobData* data = static_cast<PerObjectLightsJobData*>(userData);
        size_t total = 0;
        for (int b = 0; b < data->jobCount; ++b)
            total += data->blocks[b].lights.size();
        dynamic_array<CulledLight>& culled = *data->culledLights;
        dynamic_array<uint32_t>& offsets = *data->offsets;
        culled.clear();
        culled.reserve(total);
        offsets.resize_uninitialized(data->localOffsets.size() + 1);
        for (int b = 0; b < data->jobCount; ++b)
        {
            const BlockRange& range = data->ranges[b];
            const uint32_t base = (uint32_t)culled.size();
            for (size_t n = range.startIndex; n < range.startIndex + range.rangeSize; ++n)
                offsets[n] = base + data->localOffsets[n];
            const dynamic_array<CulledLight>& lights = data->blocks[b].lights;
            culled.insert(culled.end(), lights.begin(), lights.end());
        }
        offsets[offsets.size() - 1] = (uint32_t)culled.size();
        ZUVEV_DELETE(data, kMemTempJobAlloc);
    }
}

int CalculatePerObjectLightsMinBlockSize(int lightCount, int rendererCount)
{
    const int64_t jobs = ((int64_t)lightCount * rendererCount + kPairsPerJob - 1) / kPairsPerJob;
    return std::max(1, jobs > 0 ? (int)(rendererCount / jobs) : rendererCount);
}

void CullAllPerObjectLights(JobFence& fence, int renderingPath, VisibleNode* nodes, int nodeCount, const ActiveLights& lights,
                            dynamic_array<CulledLight>& culledLights, dynamic_array<uint32_t>& offsets)
{
    culledLights.clear();
    offsets.clear();
    const int count = nodeCount;
    if (count == 0 || lights.lights.empty())
        return;
    PerObjectLightsJobData* data = ZUVEV_NEW(PerObjectLightsJobData, kMemTempJobAlloc)();
    data->needsList.resize_uninitialized((size_t)count);
    for (int n = 0; n < count; ++n)
        data->needsList[(size_t)n] = NeedsLightList(*nodes[n].renderer, renderingPath) ? 1 : 0;
    data->nodes = nodes;
    data->lights = &lights;
    data->renderingPath = renderingPath;
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    data->probesWithTetrahedra = lightmaps != nullptr && lightmaps->HasLightProbeTetrahedra();
    data->probesBaked = lightmaps != nullptr && lightmaps->AreLightProbesBaked();
    data->culledLights = &culledLights;
    data->offsets = &offsets;
    data->localOffsets.resize_uninitialized((size_t)count);
    data->jobCount = ConfigureBlockRangesWithMinIndicesPerJob(data->ranges, count,
                                                              CalculatePerObjectLightsMinBlockSize((int)lights.lights.size(), count));
    for (int b = 0; b < data->jobCount; ++b)
        data->blocks[b].lights.reserve(data->ranges[b].rangeSize * kReservedLightsPerRenderer);
    ScheduleJobForEachInternal(fence, &CullAllPerObjectLightsJob, data, data->jobCount, &CullAllPerObjectLightsCombineJob,
                               kJobPriorityNormal);
}
