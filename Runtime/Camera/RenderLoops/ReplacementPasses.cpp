#include "Runtime/Camera/RenderLoops/ReplacementPasses.h"

#include <cmath>
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/BuiltinInstanceProperties.h"
#include "Runtime/Camera/RenderLoops/QSortMT.h"
#include "Runtime/Camera/RenderQueueFunctions.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/Pass.h"
#include "Runtime/Shaders/ShaderImpl/SubShader.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
    float ViewDepth(const Matrix4x4f& m, const Vector3f& c)
    {
        const float* d = m.m_Data;
        return d[2] * c.x + d[6] * c.y + d[10] * c.z + d[14];
    }

    int InstanceIDOf(const Object* object) { return object != nullptr ? object->GetInstanceID() : 0; }

    Matrix4x4f CurrentCameraMatrix(const Camera* camera)
    {
        return camera != nullptr ? camera->GetWorldToCameraMatrix() : Matrix4x4f::identity;
    }

    Camera* CurrentCamera()
    {
        RenderManager* manager = GetRenderManagerPtr();
        return manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
    }

    // The renderer's node, added on first use with the visible node's
    // placement; -1 when the renderer adds none.
    int FindOrAddNode(RenderNodeQueue& queue, const VisibleNode& visible, int tagID, RendererNodeMap& nodeMap)
    {
        auto found = nodeMap.find(visible.renderer);
        if (found != nodeMap.end())
            return (int)found->second;
        const int index = visible.renderer->AddAsRenderNode(queue, -1, -1, tagID);
        if (index < 0)
            return -1;
        queue[index].worldMatrix = visible.worldMatrix;
        queue[index].transformType = visible.transformType;
        nodeMap.emplace(visible.renderer, (uint32_t)index);
        return index;
    }

    // Applies one pass with the material's values, its keywords added to the
    // context's for the call.
    const ChannelAssigns* ApplyMaterialPass(DadedoRoz::Pass& pass, SharedMaterialData& material, ShaderPassContext& context, Shader* shader,
                                            int passIndex)
    {
        const ShaderKeywordSet saved = context.m_Keywords;
        context.m_Keywords.Add(material.m_KeywordSet);
        const ChannelAssigns* channels = pass.ApplyPass(material.m_StateKeyHash, &material.m_Properties, context, shader, passIndex);
        context.m_Keywords = saved;
        return channels;
    }

    int LODFadeSign(float fade) { return fade > 0.0F ? 1 : (fade < 0.0F ? -1 : 0); }
}

uint32_t PackReplacementSortKey(int subShaderIndex, int staticBatchIndex, float depth, int materialInstanceID)
{
    uint32_t depthBits;
    std::memcpy(&depthBits, &depth, sizeof(depthBits));
    return ((uint32_t)subShaderIndex & 0x1Fu) << 27 | ((uint32_t)staticBatchIndex & 0xFFu) << 19 | (depthBits >> 22) << 9 |
           (((uint32_t)materialInstanceID >> 1) & 0x1Fu) << 4;
}

bool ROSorterReplacement::operator()(const RODataReplacement& a, const RODataReplacement& b) const
{
    if (a.globalLayeringData != b.globalLayeringData)
        return a.globalLayeringData < b.globalLayeringData;
    if (a.sortKey != b.sortKey)
        return a.sortKey < b.sortKey;
    return a.distanceSortPriority > b.distanceSortPriority;
}

bool DepthPassRenderState::operator==(const DepthPassRenderState& other) const
{
    if (material != other.material || shader != other.shader || subShaderIndex != other.subShaderIndex || reserved != other.reserved ||
        propertiesKey != other.propertiesKey)
        return false;
    const int sign = LODFadeSign(lodFade);
    if (sign != LODFadeSign(other.lodFade))
        return false;
    if (sign < 0)
        return std::fabs(lodFade - other.lodFade) <= 1e-6F;
    return (int)(lodFade * 16.0F) == (int)(other.lodFade * 16.0F);
}

// ---------------------------------------------------------------- both passes

template<class Pass, class Record>
void SceneReplacementPassBase<Pass, Record>::Prepare(const Camera* camera, const dynamic_array<VisibleNode>& nodes, const ShaderReplaceData& data)
{
    m_CameraMatrix = CurrentCameraMatrix(camera);
    m_Records.reserve(nodes.size() / Pass::kReserveDivisor);
    RendererNodeMap nodeMap;
    for (const VisibleNode& node : nodes)
    {
        if (Pass::kSkipsShadowsOnly && node.renderer->GetShadowCastingMode() == kShadowCastingShadowsOnly)
            continue;
        const float depth = ViewDepth(m_CameraMatrix, node.worldAABB.GetCenter());
        const int count = node.renderer->GetMaterialCount();
        for (int slot = 0; slot < count; ++slot)
        {
            Zuvev::Material* material = node.renderer->GetMaterial(slot);
            if (material != nullptr || !Pass::kSkipsEmptySlots)
                static_cast<Pass*>(this)->PrepareSubset(material, slot, node, depth, data, nodeMap);
        }
    }
}

template<class Pass, class Record>
void SceneReplacementPassBase<Pass, Record>::Prepare(const Camera* camera, const RenderObjectDataContainer& objects, const ShaderReplaceData& data)
{
    m_CameraMatrix = CurrentCameraMatrix(camera);
    m_Records.reserve(objects.size() / Pass::kReserveDivisor);
    RendererNodeMap nodeMap;
    for (const RenderObjectData& object : objects)
        if (object.material != nullptr || !Pass::kSkipsEmptySlots)
            static_cast<Pass*>(this)->PrepareSubset(object.material, object.sourceMaterialIndex, *object.visibleNode, object.distance, data,
                                                    nodeMap);
}

template<class Pass, class Record>
void SceneReplacementPassBase<Pass, Record>::PerformRendering(const ShaderPassContext& passContext)
{
    m_PassContext.CopyFrom(passContext);
    m_PassContext.m_AllowStencilState = passContext.m_AllowStencilState;
    qsort_internal::QSortMT(m_Records.begin(), m_Records.end(), typename Pass::Sorter(), m_SortFence);
    // The device completes the sort's fence before it runs the job.
    GfxDevice& device = GetGfxDevice();
    device.ExecuteAsync(&Pass::Job, this, m_SortFence);
    device.ReleaseAsyncCommandHeader(this);
}

template class SceneReplacementPassBase<ReplacementPass, RODataReplacement>;
template class SceneReplacementPassBase<DepthPass, RODataDepthPass>;

// ---------------------------------------------------------------- replacement pass

void ReplacementPass::PrepareSubset(Zuvev::Material* material, int slot, const VisibleNode& node, float depth, const ShaderReplaceData& data,
                                    RendererNodeMap& nodeMap)
{
    if (material == nullptr)
        material = Zuvev::Material::GetDefault();
    if (material == nullptr)
        return;
    const int overrideTag = material == Zuvev::Material::GetDefault() ? -1 : material->GetOverrideTag(data.replacementTagID);
    // Without a shader of its own (no default shader loaded) an object has
    // no tag value: only the replacement's first sub-shader or the
    // material's override can pick one.
    Shader* shader = material->GetShader();
    if (shader == nullptr && (data.replacementShader == nullptr || (data.replacementTagID >= 0 && overrideTag < 0)))
        return;
    const int subShader = CalculateSubShaderIndexToUse(shader, data.replacementShader, data.replacementTagID, overrideTag);
    if (subShader < 0)
        return;
    const int nodeIndex = FindOrAddNode(m_Queue, node, data.replacementTagID, nodeMap);
    if (nodeIndex < 0)
        return;
    RODataReplacement* record = m_Records.push_back();
    if (record == nullptr)
        return;
    BaseRenderer& renderer = *node.renderer;
    record->sortKey = PackReplacementSortKey(subShader, renderer.GetStaticBatchIndex(), depth, InstanceIDOf(material));
    record->nodeIndex = (uint32_t)nodeIndex;
    record->materialIndex = slot;
    record->shader = data.replacementShader != nullptr ? data.replacementShader : shader;
    record->subShaderIndex = subShader;
    record->globalLayeringData = renderer.m_GlobalLayeringData;
    record->distanceSortPriority = (uint16_t)renderer.GetDistanceSortPriority();
    record->lodFade = node.lodFade;
}

void ReplacementPass::Job(void* argument)
{
    ReplacementPass& pass = *static_cast<ReplacementPass*>(argument);
    GfxDevice& device = GetGfxDevice();
    BatchRenderer batch;
    batch.SetRenderNodeQueue(&pass.m_Queue);
    device.SetViewMatrix(pass.m_CameraMatrix);
    for (const RODataReplacement& record : pass.m_Records)
    {
        const RenderNodeQueue::Node& node = pass.m_Queue[(int)record.nodeIndex];
        SharedMaterialData* material = pass.m_Queue.GetMaterials(node)[record.materialIndex].sharedMaterialData;
        const int subset = pass.m_Queue.GetSubsetIndices(node)[record.materialIndex];
        const DadedoRoz::IntShader* runtime = record.shader->GetShader();
        if (runtime == nullptr || record.subShaderIndex >= runtime->GetSubShaderCount())
            continue;
        SetupLODFade(device, pass.m_PassContext, record.lodFade);
        SetupOddNegativeScale(device, (node.transformType & kOddNegativeScaleTransform) != 0);
        const DadedoRoz::SubShader& subShader = runtime->GetSubShader(record.subShaderIndex);
        for (int p = 0; p < subShader.GetPassCount(); ++p)
        {
            const ChannelAssigns* channels = ApplyMaterialPass(*subShader.GetPass(p), *material, pass.m_PassContext, record.shader, p);
            if (channels != nullptr)
                batch.RenderSingle(record.nodeIndex, subset, *channels);
        }
    }
    pass.m_Queue.Cleanup();
}

// ---------------------------------------------------------------- depth pass

void DepthPass::PrepareSubset(Zuvev::Material* material, int slot, const VisibleNode& node, float depth, const ShaderReplaceData& data,
                              RendererNodeMap& nodeMap)
{
    if (material->GetActualRenderQueue() > kQueueIndexMaxOpaque)
        return;
    Shader* own = material->GetShader();
    if (own == nullptr)
        return;
    const int subShader = CalculateSubShaderIndexToUse(own, data.replacementShader, data.replacementTagID,
                                                       material->GetOverrideTag(data.replacementTagID));
    if (subShader < 0)
        return;
    Shader* shader = data.replacementShader != nullptr ? data.replacementShader : own;
    int casterPass = 0;
    if (shader->GetShadowCasterPassToUse(subShader, casterPass) == nullptr)
        return;
    const int nodeIndex = FindOrAddNode(m_Queue, node, data.replacementTagID, nodeMap);
    if (nodeIndex < 0)
        return;
    RODataDepthPass* record = m_Records.push_back();
    if (record == nullptr)
        return;
    record->sortKey = PackReplacementSortKey(subShader, node.renderer->GetStaticBatchIndex(), depth, InstanceIDOf(material));
    record->nodeIndex = (uint32_t)nodeIndex;
    record->subShaderIndex = subShader;
    record->shader = shader;
    record->materialIndex = slot;
    record->lodFade = node.lodFade;
}

void DepthPass::Job(void* argument)
{
    DepthPass& pass = *static_cast<DepthPass*>(argument);
    GfxDevice& device = GetGfxDevice();
    BatchRenderer batch;
    batch.SetRenderNodeQueue(&pass.m_Queue);
    device.SetViewMatrix(pass.m_CameraMatrix);
    device.GetBuiltinParamValues().SetVectorParam(kShaderVecLightShadowBias, Vector4f(0.0F, 0.0F, 0.0F, 0.0F));
    SetShadowsKeywords(pass.m_PassContext, kLightDirectional, kShadowHard, false, true);

    DepthPassRenderState previous;
    const ChannelAssigns* channels = nullptr;
    for (const RODataDepthPass& record : pass.m_Records)
    {
        const RenderNodeQueue::Node& node = pass.m_Queue[(int)record.nodeIndex];
        SharedMaterialData* material = pass.m_Queue.GetMaterials(node)[record.materialIndex].sharedMaterialData;
        DepthPassRenderState state;
        state.lodFade = record.lodFade;
        state.material = material;
        state.shader = record.shader;
        state.subShaderIndex = record.subShaderIndex;
        state.reserved = 0;
        state.propertiesKey = node.customPropertiesHash;
        if (state != previous)
        {
            batch.Flush();
            previous = state;
            SetupLODFade(device, pass.m_PassContext, record.lodFade);
            SetupOddNegativeScale(device, (node.transformType & kOddNegativeScaleTransform) != 0);
            int passIndex = 0;
            DadedoRoz::Pass* caster = record.shader->GetShadowCasterPassToUse(record.subShaderIndex, passIndex);
            channels = caster != nullptr ? ApplyMaterialPass(*caster, *material, pass.m_PassContext, record.shader, passIndex) : nullptr;
        }
        else if (pass.m_DisableDynamicBatching && node.renderer->GetStaticBatchIndex() == 0)
            batch.Flush();
        if (channels != nullptr)
            batch.Add(record.nodeIndex, pass.m_Queue.GetSubsetIndices(node)[record.materialIndex], *channels);
    }
    batch.Flush();
    pass.m_Queue.Cleanup();
}

// ---------------------------------------------------------------- entry points

namespace
{
    int TagID(const std::string& tag) { return tag.empty() ? -1 : shadertag::GetShaderTagID(tag.c_str()); }

    template<class Pass, class Input>
    void Perform(Pass* pass, const Input& input, const ShaderReplaceData& data, ShaderPassContext& passContext)
    {
        pass->Prepare(CurrentCamera(), input, data);
        pass->PerformRendering(passContext);
    }
}

void RenderSceneShaderReplacement(const dynamic_array<VisibleNode>& nodes, Shader* shader, const std::string& tag, ShaderPassContext& passContext)
{
    RenderSceneShaderReplacement(nodes, ShaderReplaceData{ shader, TagID(tag) }, passContext);
}

void RenderSceneShaderReplacement(const RenderObjectDataContainer& objects, Shader* shader, const std::string& tag,
                                  ShaderPassContext& passContext)
{
    RenderSceneShaderReplacement(objects, ShaderReplaceData{ shader, TagID(tag) }, passContext);
}

void RenderSceneShaderReplacement(const dynamic_array<VisibleNode>& nodes, const ShaderReplaceData& data, ShaderPassContext& passContext)
{
    Perform(ZUVEV_NEW(ReplacementPass, kMemTempJobAlloc)(), nodes, data, passContext);
}

void RenderSceneShaderReplacement(const RenderObjectDataContainer& objects, const ShaderReplaceData& data, ShaderPassContext& passContext)
{
    Perform(ZUVEV_NEW(ReplacementPass, kMemTempJobAlloc)(), objects, data, passContext);
}

void RenderSceneDepthPass(const dynamic_array<VisibleNode>& nodes, const ShaderReplaceData& data, bool disableDynamicBatching,
                          ShaderPassContext& passContext)
{
    Perform(ZUVEV_NEW(DepthPass, kMemTempJobAlloc)(disableDynamicBatching), nodes, data, passContext);
}

void RenderSceneDepthPass(const RenderObjectDataContainer& objects, const ShaderReplaceData& data, bool disableDynamicBatching,
                          ShaderPassContext& passContext)
{
    Perform(ZUVEV_NEW(DepthPass, kMemTempJobAlloc)(disableDynamicBatching), objects, data, passContext);
}
