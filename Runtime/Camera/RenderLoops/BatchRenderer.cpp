#include "Runtime/Camera/RenderLoops/BatchRenderer.h"

#include <cstring>

#include "Runtime/Camera/RenderQueueFunctions.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
const int kReservedInstances = 128;

bool SameChannels(const ChannelAssigns& a, const ChannelAssigns& b)
{
    return a.targetMask == b.targetMask && a.sourceMask == b.sourceMask && std::memcmp(a.channels, b.channels, sizeof(a.channels)) == 0;
}

bool DynamicBatchingInBuild()
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings == nullptr || settings->enableDynamicBatching;
}
}

BatchRenderer::BatchRenderer(RenderLoopStats* stats)
    : ApplyBuiltinInstanceProperty(GetGfxDevice(), 0), m_Instances(kMemRenderer), m_Stats(stats)
{
    m_Instances.reserve(kReservedInstances);
}

BatchRenderer::~BatchRenderer() = default;

bool BatchRenderer::BeginAdd(bool batchable, int batchKey, bool isNode, const ChannelAssigns& channels)
{
    if (HasPendingProperties())
        PerformFlushProperties();
    // Draws by renderer and by node are never grouped together: a group is
    // drawn by one form.
    if (!m_HasActiveChannels || !SameChannels(channels, m_ActiveChannels) || batchKey != m_ActiveBatchKey || !batchable ||
        isNode != m_ActiveIsNode)
    {
        Flush();
        m_ActiveChannels = channels;
        m_HasActiveChannels = true;
        m_ActiveBatchKey = batchKey;
        m_ActiveIsNode = isNode;
    }
    return batchable;
}

void BatchRenderer::Add(BaseRenderer* renderer, const TransformInfo& xform, int subsetIndex, const ChannelAssigns& channels)
{
    const bool batchable = (channels.sourceMask & (1u << kShaderChannelVertex)) != 0 && renderer->AllowsBatching();
    if (!BeginAdd(batchable, renderer->GetRendererType(), false, channels))
    {
        SetupObjectMatrix(xform.worldMatrix, xform.transformType);
        renderer->Render(subsetIndex, channels);
        return;
    }
    BatchInstanceData* instance = m_Instances.push_back();
    if (instance == nullptr)
    {
        // No room for the group to grow: what it holds is drawn, this one alone.
        Flush();
        SetupObjectMatrix(xform.worldMatrix, xform.transformType);
        renderer->Render(subsetIndex, channels);
        return;
    }
    instance->xform = xform.worldMatrix;
    instance->renderer = renderer;
    instance->nodeIndex = BatchInstanceData::kNoNode;
    instance->subsetIndex = subsetIndex;
    instance->xformType = xform.transformType;
}

void BatchRenderer::Add(uint32_t nodeIndex, int subsetIndex, const ChannelAssigns& channels)
{
    if (m_RenderNodeQueue == nullptr || nodeIndex >= (uint32_t)m_RenderNodeQueue->size())
        return;
    const RenderNodeQueue::Node& node = (*m_RenderNodeQueue)[(int)nodeIndex];
    const bool batchable = (channels.sourceMask & (1u << kShaderChannelVertex)) != 0 &&
                           (node.flags & RenderNodeQueue::kNodeAllowsBatching) != 0;
    if (!BeginAdd(batchable, node.rendererType, true, channels))
    {
        DrawNodeAlone(nodeIndex, subsetIndex, channels);
        return;
    }
    BatchInstanceData* instance = m_Instances.push_back();
    if (instance == nullptr)
    {
        Flush();
        DrawNodeAlone(nodeIndex, subsetIndex, channels);
        return;
    }
    instance->xform = node.worldMatrix;
    instance->renderer = node.renderer;
    instance->nodeIndex = nodeIndex;
    instance->subsetIndex = subsetIndex;
    instance->xformType = node.transformType;
}

void BatchRenderer::RenderSingle(BaseRenderer* renderer, const TransformInfo& xform, int subsetIndex, const ChannelAssigns& channels)
{
    if (HasPendingProperties())
        PerformFlushProperties();
    SetupObjectMatrix(xform.worldMatrix, xform.transformType);
    renderer->Render(subsetIndex, channels);
}

void BatchRenderer::RenderSingle(uint32_t nodeIndex, int subsetIndex, const ChannelAssigns& channels)
{
    if (m_RenderNodeQueue == nullptr || nodeIndex >= (uint32_t)m_RenderNodeQueue->size())
        return;
    if (HasPendingProperties())
        PerformFlushProperties();
    DrawNodeAlone(nodeIndex, subsetIndex, channels);
}

void BatchRenderer::DrawNodeAlone(uint32_t nodeIndex, int subsetIndex, const ChannelAssigns& channels)
{
    const RenderNodeQueue::Node& node = (*m_RenderNodeQueue)[(int)nodeIndex];
    SetupObjectMatrix(node.worldMatrix, node.transformType);
    if (node.drawCallback != nullptr)
        node.drawCallback(*m_RenderNodeQueue, (int)nodeIndex, channels, subsetIndex);
    else if (node.renderer != nullptr)
        node.renderer->Render(subsetIndex, channels);
}

void BatchRenderer::Flush()
{
    const size_t count = m_Instances.size();
    if (count == 0)
        return;
    const BatchInstanceData& first = m_Instances[0];
    const bool isNode = m_RenderNodeQueue != nullptr && first.nodeIndex < (uint32_t)m_RenderNodeQueue->size();
    if (!isNode && first.renderer == nullptr)
    {
        // A node whose queue went away before the flush: nothing to draw it with.
        m_Instances.clear();
        return;
    }
    if (count == 1)
    {
        if (isNode)
        {
            DrawNodeAlone(first.nodeIndex, first.subsetIndex, m_ActiveChannels);
        }
        else
        {
            SetupObjectMatrix(first.xform, first.xformType);
            first.renderer->Render(first.subsetIndex, m_ActiveChannels);
        }
    }
    else
    {
        RenderMultipleMeshData data;
        data.instances = m_Instances.data();
        data.count = (uint32_t)count;
        data.allowDynamicBatching = m_DynamicBatchingAllowed && DynamicBatchingInBuild();
        const RenderNodeQueue::DrawMultipleCallback* drawMultiple =
            isNode ? (*m_RenderNodeQueue)[(int)first.nodeIndex].drawMultipleCallback : nullptr;
        if (drawMultiple != nullptr)
            drawMultiple(*m_RenderNodeQueue, data, m_ActiveChannels, true);
        else
            first.renderer->RenderMultiple(data, m_ActiveChannels);
    }
    m_Instances.clear();
}
