#include "Runtime/Camera/Culling/CullResults.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Culling/CullingLoops.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"
#include "Runtime/Interfaces/IUmbra.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Jobs/BlockRange.h"

namespace
{
    const int kMinIndicesPerCullingJob = 256;
    const int kMinIndicesPerPrepareJob = 500;
    const int kMaxBlocks = 16;
    const int kMaxUmbraQueryJobs = 6;

    template<typename T>
    T* NewJobData()
    {
        return ZUVEV_NEW(T, kMemTempJobAlloc)();
    }

    // --- list culling ---------------------------------------------------------

    struct ListCullingJobData
    {
        const SceneCullingParameters* parameters;
        const Umbra::OcclusionBuffer* occlusionBuffer;
        RendererCullData list;
        const bool* useOcclusion;
        int listIndex;
        IndexList* output;
        BlockRange ranges[kMaxBlocks];
        int blockCounts[kMaxBlocks];
        int jobCount;
    };

    bool UsesOcclusionQuery(const ListCullingJobData& data)
    {
        return data.listIndex == kStaticRenderers && *data.useOcclusion;
    }

    void CullListBlockJob(void* userData, unsigned blockIndex)
    {
        ListCullingJobData& data = *static_cast<ListCullingJobData*>(userData);
        if (UsesOcclusionQuery(data))
            return;
        const BlockRange& range = data.ranges[blockIndex];
        const int start = (int)range.startIndex;
        // Each block writes its survivors at its own start.
        IndexList slice;
        slice.indices = data.output->indices + start;
        slice.reservedSize = (int)range.rangeSize;
        const SceneCullingParameters& parameters = *data.parameters;
        ProcessIndexListIsNodeVisibleStep1(parameters, data.list.nodes, start, start + (int)range.rangeSize, slice);
        if (*data.useOcclusion)
        {
            if (IUmbra* umbra = GetIUmbra())
                umbra->CullObjectsWithOcclusionBuffer(data.occlusionBuffer, data.list.bounds, slice);
        }
        else
            CullObjectsWithoutUmbra(parameters, data.list.bounds, slice);
        ProcessIndexListIsNodeVisibleStep2(parameters, data.list.nodes, data.list.bounds, slice);
        if (parameters.filterCallback != nullptr)
            parameters.filterCallback(data.list.nodes, data.list.bounds, slice, parameters.filterCallbackUserData);
        data.blockCounts[blockIndex] = slice.size;
    }

    void CombineListJob(void* userData)
    {
        ListCullingJobData* data = static_cast<ListCullingJobData*>(userData);
        IndexList& output = *data->output;
        if (UsesOcclusionQuery(*data))
            ProcessIndexListIsNodeVisibleInOut(*data->parameters, data->list.nodes, data->list.bounds, output);
        else
        {
            int total = data->blockCounts[0];
            for (int block = 1; block < data->jobCount; ++block)
            {
                const int count = data->blockCounts[block];
                const int* from = output.indices + data->ranges[block].startIndex;
                if (count > 0 && from != output.indices + total)
                    std::memmove(output.indices + total, from, sizeof(int) * count);
                total += count;
            }
            output.size = total;
        }
        ZUVEV_DELETE(data, kMemTempJobAlloc);
    }

    // --- static occlusion query ---------------------------------------------

    struct UmbraQueryJobData
    {
        const SceneCullingParameters* parameters;
        CullingOutput* output;
        Umbra::Query* queries[kMaxUmbraQueryJobs];
        bool failed[kMaxUmbraQueryJobs];
        int jobCount;
    };

    void UmbraQueryJob(void* userData, unsigned jobIndex)
    {
        UmbraQueryJobData& data = *static_cast<UmbraQueryJobData*>(userData);
        IUmbra* umbra = GetIUmbra();
        data.failed[jobIndex] = umbra == nullptr ||
            !umbra->QueryPortalVisibility(data.queries[jobIndex], *data.parameters, data.output->umbraVisibility,
                                          data.parameters->occlusionQueryValue, (int)jobIndex, data.jobCount);
    }

    void CombineUmbraQueryJob(void* userData)
    {
        UmbraQueryJobData* data = static_cast<UmbraQueryJobData*>(userData);
        IUmbra* umbra = GetIUmbra();
        for (int i = 0; i < data->jobCount; ++i)
        {
            if (data->failed[i])
                data->output->useUmbraOcclusion = false;
        }
        if (data->output->useUmbraOcclusion && umbra != nullptr)
            umbra->CombineQueryResults(data->output->umbraVisibility, data->jobCount);
        for (int i = 1; i < data->jobCount; ++i)
        {
            if (umbra != nullptr)
                umbra->ReleaseQuery(data->queries[i]);
        }
        ZUVEV_DELETE(data, kMemTempJobAlloc);
    }

    // --- visible nodes ----------------------------------------------------------

    struct PrepareBlock
    {
        int listIndex;
        int start;
        int count;
        dynamic_array<uint32_t> candidates;
    };

    // The lists that hold the renderer scene's own nodes: no slot of theirs
    // moves between the cull and the end of the camera's render.
    bool IsRendererSceneList(int listIndex) { return listIndex == kStaticRenderers || listIndex == kDynamicRenderers; }

    // Drops the visible nodes whose renderer scene node let go of its
    // renderer since the cull (a script removed it in a message): from the
    // visible lists, the nodes, and the callback lists, so that nothing after
    // reads a renderer that may be gone. The renderers' pointers are only
    // compared, never followed.
    void DropRemovedVisibleNodes(const SceneCullingParameters& parameters, CullResults& results)
    {
        dynamic_array<BaseRenderer*> dropped(kMemTempAlloc);
        VisibleNode* nodes = results.nodes.data();
        size_t read = 0;
        size_t written = 0;
        for (int k = 0; k < kVisibleListCount; ++k)
        {
            IndexList& list = results.sceneCullingOutput.visible[k];
            const SceneNode* sceneNodes = parameters.renderers[k].nodes;
            const bool sceneList = IsRendererSceneList(k);
            int kept = 0;
            for (int i = 0; i < list.size; ++i, ++read)
            {
                if (sceneList && sceneNodes[list.indices[i]].renderer == nullptr)
                {
                    dropped.push_back(nodes[read].renderer);
                    continue;
                }
                list.indices[kept++] = list.indices[i];
                nodes[written++] = nodes[read];
            }
            list.size = kept;
        }
        if (dropped.empty())
            return;
        results.nodes.resize_uninitialized(written);
        auto isDropped = [&dropped](BaseRenderer* renderer) { return std::find(dropped.begin(), dropped.end(), renderer) != dropped.end(); };
        for (dynamic_array<BaseRenderer*>& list : results.rendererCallbackLists)
            if (!list.empty())
                list.erase(std::remove_if(list.begin(), list.end(), isDropped), list.end());
        dynamic_array<BaseRenderer*>& willRender = results.renderersWithWillRenderObject;
        dynamic_array<const SceneNode*>& willRenderNodes = results.willRenderObjectNodes;
        size_t keptCallbacks = 0;
        for (size_t i = 0; i < willRender.size(); ++i)
        {
            if (isDropped(willRender[i]))
                continue;
            willRender[keptCallbacks] = willRender[i];
            willRenderNodes[keptCallbacks] = willRenderNodes[i];
            ++keptCallbacks;
        }
        willRender.resize_uninitialized(keptCallbacks);
        willRenderNodes.resize_uninitialized(keptCallbacks);
    }

    struct PrepareNodesJobData
    {
        const SceneCullingParameters* parameters;
        CullResults* results;
        bool typeHasCallbacks[kGlobalCallbackRendererTypeCount];
        int listStart[kVisibleListCount];
        PrepareBlock blocks[kVisibleListCount * kMaxBlocks];
        int blockCount;
    };

    void PrepareNodesBlockJob(void* userData, unsigned blockIndex)
    {
        PrepareNodesJobData& data = *static_cast<PrepareNodesJobData*>(userData);
        PrepareBlock& block = data.blocks[blockIndex];
        const int k = block.listIndex;
        const IndexList& visible = data.results->sceneCullingOutput.visible[k];
        const SceneNode* sceneNodes = data.parameters->renderers[k].nodes;
        const LODDataArray* lodData = data.parameters->lodDataArrays;
        VisibleNode* out = data.results->nodes.data() + data.listStart[k];
        for (int i = block.start; i < block.start + block.count; ++i)
        {
            const SceneNode& node = sceneNodes[visible.indices[i]];
            BaseRenderer* renderer = node.renderer;
            if (node.needsCullCallback != 0 || data.typeHasCallbacks[renderer->GetRendererType()])
                block.candidates.push_back((uint32_t)i);
            VisibleNode& visibleNode = out[i];
            visibleNode.renderer = renderer;
            visibleNode.hasOffScreenLights = false;
            if (node.lodIndexMask != 0 && lodData != nullptr)
            {
                const LODDataArray& lod = lodData[node.lodIndexIndex];
                visibleNode.lodFade = LODGroupManager::CalculateLODFade(node.lodGroup, node.lodIndexMask, lod.masks, lod.fades);
            }
            else
                visibleNode.lodFade = 0.0F;
        }
    }

    void PrepareSceneNodesJob(void* userData)
    {
        PrepareNodesJobData* data = static_cast<PrepareNodesJobData*>(userData);
        CullResults& results = *data->results;
        const IndexList* visible = results.sceneCullingOutput.visible;
        int total = 0;
        for (int k = 0; k < kVisibleListCount; ++k)
        {
            data->listStart[k] = total;
            total += visible[k].size;
        }
        results.nodes.resize_uninitialized(total);

        data->blockCount = 0;
        for (int k = 0; k < kVisibleListCount; ++k)
        {
            if (visible[k].size == 0)
                continue;
            BlockRange ranges[kMaxBlocks];
            const int count = ConfigureBlockRangesWithMinIndicesPerJob(ranges, visible[k].size, kMinIndicesPerPrepareJob);
            for (int r = 0; r < count; ++r)
            {
                PrepareBlock& block = data->blocks[data->blockCount++];
                block.listIndex = k;
                block.start = (int)ranges[r].startIndex;
                block.count = (int)ranges[r].rangeSize;
                block.candidates = dynamic_array<uint32_t>(kMemTempJobAlloc);
                block.candidates.reserve(block.count);
            }
        }
        if (data->blockCount > 0)
        {
            JobFence blocks;
            ScheduleJobForEachInternal(blocks, &PrepareNodesBlockJob, data, data->blockCount, nullptr, kJobPriorityNormal);
            SyncFence(blocks);
        }

        // Block by block, so both lists keep the visible-node order.
        for (int b = 0; b < data->blockCount; ++b)
        {
            const PrepareBlock& block = data->blocks[b];
            const SceneNode* sceneNodes = data->parameters->renderers[block.listIndex].nodes;
            const IndexList& list = visible[block.listIndex];
            for (uint32_t i : block.candidates)
            {
                const SceneNode& node = sceneNodes[list.indices[i]];
                if (node.needsCullCallback != 0)
                {
                    results.renderersWithWillRenderObject.push_back(node.renderer);
                    results.willRenderObjectNodes.push_back(IsRendererSceneList(block.listIndex) ? &node : nullptr);
                }
                const int type = node.renderer->GetRendererType();
                if (data->typeHasCallbacks[type])
                    results.rendererCallbackLists[type].push_back(node.renderer);
            }
        }
        ZUVEV_DELETE(data, kMemTempJobAlloc);
    }

    void ScheduleSceneNodePreparation(JobFence& fence, const JobFence& dependsOn, const SceneCullingParameters& parameters, CullResults& results)
    {
        PrepareNodesJobData* data = NewJobData<PrepareNodesJobData>();
        data->parameters = &parameters;
        data->results = &results;
        // Read here, on the main thread: callbacks may register while the job runs.
        for (int t = 0; t < kGlobalCallbackRendererTypeCount; ++t)
            data->typeHasCallbacks[t] = GlobalCallbacks::Get().cullingOutputReady[t].GetNumRegistered() != 0;
        ScheduleJobDependsInternal(fence, &PrepareSceneNodesJob, data, dependsOn, kJobPriorityNormal);
    }

    // --- lights -----------------------------------------------------------------

    // Gives each listed light that is on screen, may cast shadows and has a
    // shadow type a shadowed-light entry; the entries are reserved for every
    // light, so the pointers stay.
    void FindShadowCastingLights(ActiveLights& active, uint32_t begin, uint32_t end, dynamic_array<ShadowedLight>& shadowed)
    {
        for (uint32_t i = begin; i < end; ++i)
        {
            ActiveLight& light = active.lights[i];
            light.shadowedLight = nullptr;
            if (!light.mayCastShadows || !light.onScreen || light.light->m_Shadows.m_Type == kShadowNone)
                continue;
            ShadowedLight* entry = shadowed.push_back_construct();
            entry->activeLightIndex = (int)i;
            light.shadowedLight = entry;
        }
    }
}

void CullLights(const SceneCullingParameters& parameters, CullResults& results)
{
    ActiveLights& active = results.activeLights;
    ReleaseActiveLights(active);
    ReleaseShadowedLights(results.shadowedLights.data(), results.shadowedLights.size());
    results.shadowedLights.clear();
    active.hasMainLight = false;
    active.hasShadowedDirLight = false;
    LightManager::Lights& all = GetLightManager().GetAllLights();
    if (all.empty() || results.shadowCullData == nullptr)
        return;
    const ShadowCullData& cullData = *results.shadowCullData;
    size_t lightCount = 0;
    for (ListNode<Light>& node : all)
    {
        (void)node;
        ++lightCount;
    }

    dynamic_array<const SharedLightData*> directional(kMemTempAlloc);
    dynamic_array<const SharedLightData*> local(kMemTempJobAlloc);
    dynamic_array<uint8_t> localShadowed(kMemTempAlloc);
    directional.reserve(lightCount);
    local.reserve(lightCount);
    localShadowed.reserve(lightCount);
    active.localLightSpheres.reserve(lightCount);
    FindActiveLights(directional, local, active.localLightSpheres, localShadowed, parameters.cullingMask);

    active.lights.reserve(directional.size() + local.size());
    AddDirectionalLights(directional.data(), (int)directional.size(), active);

    results.shadowedLights.reserve(directional.size() + local.size());
    FindShadowCastingLights(active, 0, active.numDirLights, results.shadowedLights);

    LocalLightCullResults culled;
    JobFence localLightsCulled;
    CullLocalLights(localLightsCulled, results.occlusionBufferIsReady, parameters, local, active.localLightSpheres, cullData, culled);
    CullDirectionalShadowCasters((int)results.shadowedLights.size(), parameters, results);
    SyncFence(localLightsCulled);
    AddActiveLocalLights(cullData, local, active.localLightSpheres, culled, active);

    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool shadows = quality != nullptr && quality->HasCurrentLevel() && quality->GetCurrent().shadows != 0;
    if (shadows && parameters.shadows && parameters.renderPath != 0)
    {
        const int first = (int)results.shadowedLights.size();
        FindShadowCastingLights(active, active.numDirLights, (uint32_t)active.lights.size(), results.shadowedLights);
        const int end = (int)results.shadowedLights.size();
        if (end > first)
            CullLocalLightShadowCasters(first, end, parameters.umbraTome != nullptr, results);
    }
}


void InitIndexList(IndexList& list, int reserved)
{
    list.indices = reserved > 0 ? static_cast<int*>(ZUVEV_MALLOC_ALIGNED(kMemTempAlloc, sizeof(int) * (size_t)reserved, 16)) : nullptr;
    list.size = 0;
    list.reservedSize = list.indices != nullptr ? reserved : 0;
}

void DestroyIndexList(IndexList& list)
{
    ZUVEV_FREE(kMemTempAlloc, list.indices);
    list = IndexList();
}

void CreateCullingOutput(const RendererCullData* rendererLists, CullingOutput& output)
{
    for (int k = 0; k < kVisibleListCount; ++k)
    {
        DestroyIndexList(output.visible[k]);
        InitIndexList(output.visible[k], rendererLists[k].rendererCount);
    }
}

void DestroyCullingOutput(CullingOutput& output)
{
    for (IndexList& list : output.visible)
        DestroyIndexList(list);
}

CullResults::CullResults()
    : nodes(kMemTempJobAlloc)
    , renderersWithWillRenderObject(kMemTempJobAlloc)
    , willRenderObjectNodes(kMemTempJobAlloc)
    , culledLights(kMemTempJobAlloc)
    , perNodeLightOffsets(kMemTempJobAlloc)
    , shadowedLights(kMemTempAlloc)
    , lodDataArrays(kMemTempAlloc)
    , extraNodes(kMemTempAlloc)
    , extraBounds(kMemTempAlloc)
    , combinedDynamicVisibleList(kMemTempJobAlloc)
    , combinedDynamicVisiblePositions(kMemTempJobAlloc)
{
    for (dynamic_array<BaseRenderer*>& list : rendererCallbackLists)
        list = dynamic_array<BaseRenderer*>(kMemTempJobAlloc);
    activeLights.localLightSpheres = dynamic_array<Vector4f>(kMemTempAlloc);
}

CullResults::~CullResults()
{
    SyncFenceCullResults(*this);
    SyncFence(sceneCullingOutputIsReady);
    SyncFence(nodesHaveBeenPrepared);
    if (sceneCullingOutput.umbraVisibility != nullptr)
    {
        if (IUmbra* umbra = GetIUmbra())
            umbra->ReleaseCullVisibility(sceneCullingOutput.umbraVisibility);
        sceneCullingOutput.umbraVisibility = nullptr;
    }
    DestroyCullingOutput(sceneCullingOutput);
    ReleaseShadowedLights(shadowedLights.data(), shadowedLights.size());
    ReleaseActiveLights(activeLights);
}

void CullResults::Init(const Umbra::Tome* umbraTome)
{
    activeLights.ClearCounts();
    IUmbra* umbra = GetIUmbra();
    if (umbraTome != nullptr && umbra != nullptr)
    {
        DestroyIndexList(sceneCullingOutput.visible[kStaticRenderers]);
        InitIndexList(sceneCullingOutput.visible[kStaticRenderers], umbra->GetObjectCount(*umbraTome));
        sceneCullingOutput.umbraVisibility = umbra->CreateCullVisibility(*umbraTome, sceneCullingOutput.visible[kStaticRenderers]);
    }
    else
        sceneCullingOutput.umbraVisibility = nullptr;
    sceneCullingOutput.useUmbraOcclusion = sceneCullingOutput.umbraVisibility != nullptr;
}

void CullResults::InitDynamic(const RendererCullData* rendererLists)
{
    for (int k = kDynamicRenderers; k < kVisibleListCount; ++k)
    {
        DestroyIndexList(sceneCullingOutput.visible[k]);
        InitIndexList(sceneCullingOutput.visible[k], rendererLists[k].rendererCount);
    }
    if (sceneCullingOutput.visible[kStaticRenderers].indices == nullptr)
        InitIndexList(sceneCullingOutput.visible[kStaticRenderers], rendererLists[kStaticRenderers].rendererCount);
}

void SyncFenceCullResults(CullResults& results)
{
    SyncFence(results.occlusionBufferIsReady);
    SyncFence(results.perObjectLightsFence);
    SyncFence(results.combinedDynamicVisibleListFence);
}

void CullStaticSceneWithUmbra(JobFence& fence, const SceneCullingParameters& parameters, CullingOutput& output)
{
    IUmbra* umbra = GetIUmbra();
    if (umbra == nullptr || parameters.umbraTome == nullptr)
        return;
    UmbraQueryJobData* data = NewJobData<UmbraQueryJobData>();
    data->parameters = &parameters;
    data->output = &output;
    data->jobCount = GetJobQueueThreadCount() < 3 || parameters.customOcclusion != nullptr ? 1 : kMaxUmbraQueryJobs;
    data->queries[0] = nullptr;
    for (int i = 1; i < data->jobCount; ++i)
        data->queries[i] = umbra->CreateQuery(*parameters.umbraTome);
    ScheduleJobForEachInternal(fence, &UmbraQueryJob, data, data->jobCount, &CombineUmbraQueryJob, kJobPriorityNormal);
}

void CullDynamicScene(JobFence& fence, const JobFence& dependsOn, const SceneCullingParameters& parameters, CullingOutput& output)
{
    // Decided from the visibility data, which no job changes: the occlusion
    // flag itself may still be cleared by the query's combine step.
    const bool hasOcclusion = output.umbraVisibility != nullptr;
    const Umbra::OcclusionBuffer* buffer = nullptr;
    if (hasOcclusion)
    {
        if (IUmbra* umbra = GetIUmbra())
            buffer = umbra->GetOcclusionBuffer(output.umbraVisibility);
    }
    int listsWithRenderers = 0;
    for (const RendererCullData& list : parameters.renderers)
        listsWithRenderers += list.rendererCount != 0 ? 1 : 0;
    if (listsWithRenderers == 0)
        return;

    BeginJobSet(fence, listsWithRenderers);
    for (int k = 0; k < kVisibleListCount; ++k)
    {
        const RendererCullData& list = parameters.renderers[k];
        if (list.rendererCount == 0)
            continue;
        ListCullingJobData* data = NewJobData<ListCullingJobData>();
        data->parameters = &parameters;
        data->occlusionBuffer = buffer;
        data->list = list;
        data->useOcclusion = &output.useUmbraOcclusion;
        data->listIndex = k;
        data->output = &output.visible[k];
        if (k == kStaticRenderers && hasOcclusion)
        {
            data->ranges[0] = BlockRange{ 0, (size_t)list.rendererCount, 1 };
            data->jobCount = 1;
        }
        else
            data->jobCount = ConfigureBlockRangesWithMinIndicesPerJob(data->ranges, list.rendererCount, kMinIndicesPerCullingJob);
        for (int b = 0; b < data->jobCount; ++b)
            data->blockCounts[b] = 0;
        ScheduleJobForEachJobSetInternal(fence, &CullListBlockJob, data, data->jobCount, dependsOn, &CombineListJob, kJobPriorityNormal);
    }
    EndJobSet(fence, kJobPriorityNormal);
}

void InvokeOnWillRenderObject(const dynamic_array<BaseRenderer*>& renderers, const dynamic_array<const SceneNode*>& nodes)
{
    if (renderers.empty())
        return;
    Zuvev::RendererScene& scene = Zuvev::GetRendererScene();
    void (*send)(BaseRenderer&) = scene.GetHooks().sendWillRenderObject;
    scene.SetPreventAddRemoveRenderer(true);
    if (send != nullptr)
    {
        for (size_t i = 0; i < renderers.size(); ++i)
            if (i >= nodes.size() || nodes[i] == nullptr || nodes[i]->renderer == renderers[i])
                send(*renderers[i]);
    }
    scene.SetPreventAddRemoveRenderer(false);
}

void CullScene(SceneCullingParameters& parameters, Camera& camera, CullResults& results)
{
    CullingOutput& output = results.sceneCullingOutput;
    CullDynamicScene(results.sceneCullingOutputIsReady, results.occlusionBufferIsReady, parameters, output);
    ScheduleSceneNodePreparation(results.nodesHaveBeenPrepared, results.sceneCullingOutputIsReady, parameters, results);
    if (parameters.cullLights)
        CullLights(parameters, results);

    SyncFence(results.sceneCullingOutputIsReady);
    // The visibility pass sends script messages, which may change or remove
    // the nodes the preparation reads: it finishes first.
    SyncFence(results.nodesHaveBeenPrepared);
    const CallbackArray<IndexList&, RendererCullData*>& afterCulling = GlobalCallbacks::Get().sceneCulling;
    for (uint32_t i = 0; i < afterCulling.GetNumRegistered(); ++i)
        afterCulling[i](output.visible[0], parameters.renderers);
    Zuvev::RendererScene& scene = Zuvev::GetRendererScene();
    if (scene.HasPendingRemovals())
        DropRemovedVisibleNodes(parameters, results);

    for (int t = 0; t < kGlobalCallbackRendererTypeCount; ++t)
    {
        dynamic_array<BaseRenderer*>& list = results.rendererCallbackLists[t];
        const CallbackArray<BaseRenderer**, int, Camera&>& callbacks = GlobalCallbacks::Get().cullingOutputReady[t];
        if (list.empty())
            continue;
        for (uint32_t i = 0; i < callbacks.GetNumRegistered(); ++i)
            callbacks[i](list.data(), (int)list.size(), camera);
    }

    // The spot lights' caster jobs read the renderers' transform info, which
    // the scripts below may change and the refresh after them rewrites.
    for (ShadowedLight& shadowed : results.shadowedLights)
        SyncFence(shadowed.casterCullingFence);
    InvokeOnWillRenderObject(results.renderersWithWillRenderObject, results.willRenderObjectNodes);
    if (scene.HasPendingRemovals())
        DropRemovedVisibleNodes(parameters, results);

    // Scripts may have moved renderers.
    for (VisibleNode& node : results.nodes)
        static_cast<TransformInfo&>(node) = node.renderer->GetTransformInfo();

    if (parameters.cullLights)
        CullAllPerObjectLights(results.perObjectLightsFence, parameters.renderPath, results.nodes.data(), (int)results.nodes.size(),
                               results.activeLights,
                               results.culledLights, results.perNodeLightOffsets);
}
