#include "Runtime/Camera/BaseRenderer.h"

#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

BaseRenderer::BaseRenderer(RendererType type)
    : m_LightmapST(1.0F, 1.0F, 0.0F, 0.0F)
    , m_LightmapSTDynamic(1.0F, 1.0F, 0.0F, 0.0F)
    , m_RendererType(type)
{
}

BaseRenderer::~BaseRenderer()
{
}

int BaseRenderer::AddAsRenderNode(RenderNodeQueue& queue, int firstValue, int secondValue, int tag)
{
    return FlattenToRenderQueue(queue, *this, firstValue, secondValue, tag);
}

void BaseRenderer::GetWorldAABB(AABB& result)
{
    RefreshTransformInfo();
    result = m_TransformInfo.worldAABB;
}

void BaseRenderer::GetLocalAABB(AABB& result)
{
    RefreshTransformInfo();
    result = m_TransformInfo.localAABB;
}

const TransformInfo& BaseRenderer::GetTransformInfo()
{
    RefreshTransformInfo();
    return m_TransformInfo;
}

void BaseRenderer::SetCustomProperties(ShaderPropertySheet* sheet)
{
    if (sheet == m_CustomProperties)
        return;
    if (sheet != nullptr)
        sheet->AddRef();
    if (m_CustomProperties != nullptr)
        m_CustomProperties->Release(kMemShader);
    m_CustomProperties = sheet;
}

int BaseRenderer::FlattenToRenderQueue(RenderNodeQueue& queue, BaseRenderer& renderer, int firstValue, int secondValue, int tag)
{
    const int nodeIndex = queue.size();
    if (queue.push_back() == nullptr)
        return -1;
    RenderNodeQueue::Node& node = queue[nodeIndex];

    const TransformInfo& info = renderer.GetTransformInfo();
    const int count = renderer.GetMaterialCount();

    node.firstValue = firstValue;
    node.secondValue = secondValue;
    node.worldMatrix = info.worldMatrix;
    node.transformType = info.transformType;
    node.materialCount = count;
    node.customPropertiesHash = renderer.m_CustomProperties != nullptr ? (int32_t)renderer.m_CustomProperties->GetHash() : 0;
    node.meshValue = 0;
    node.meshInstanceID = 0;
    node.lightmapST = renderer.m_LightmapST;
    node.lightmapSTDynamic = renderer.m_LightmapSTDynamic;
    node.lightmapIndices = renderer.m_LightmapIndices;
    node.reflectionProbeUsage = renderer.m_ReflectionProbeUsage;
    node.worldAABB = info.worldAABB;
    node.rendererType = renderer.m_RendererType;
    node.reserved = 0;
    node.renderer = &renderer;

    // An unset anchor needs no object lookup.
    Transform* anchor = renderer.m_ProbeAnchor.GetInstanceID() != 0 ? static_cast<Transform*>(renderer.m_ProbeAnchor) : nullptr;
    AABB anchorBounds = node.worldAABB;
    const ReflectionProbe* probe = FindProbeFromAnchor(anchor, anchorBounds);
    node.reflectionProbe = probe != nullptr ? probe->m_LookupIndex : -1;
    node.reflectionProbeIndex = probe != nullptr ? (int32_t)probe->m_LookupIndex : -1;

    uint8_t flags = 0;
    if (renderer.AllowsBatching())
        flags |= RenderNodeQueue::kNodeAllowsBatching;
    if (renderer.m_CastShadows == kShadowCastingTwoSided)
        flags |= RenderNodeQueue::kNodeTwoSidedShadows;
    if (renderer.m_ReceiveShadows)
        flags |= RenderNodeQueue::kNodeReceiveShadows;
    node.flags = flags;

    const uint32_t materialsOffset = queue.ReserveAdditionalData((uint32_t)count * sizeof(RenderNodeQueue::MaterialEntry));
    const uint32_t subsetsOffset = queue.ReserveAdditionalData((uint32_t)count * sizeof(int32_t));
    node.materialsOffset = materialsOffset;
    node.subsetIndicesOffset = subsetsOffset;
    uint8_t* data = queue.GetAdditionalData();
    RenderNodeQueue::MaterialEntry* materials = reinterpret_cast<RenderNodeQueue::MaterialEntry*>(data + materialsOffset);
    int32_t* subsets = reinterpret_cast<int32_t*>(data + subsetsOffset);
    for (int i = 0; i < count; ++i)
    {
        Zuvev::Material* material = renderer.GetMaterial(i);
        if (material != nullptr)
        {
            materials[i].sharedMaterialData = material->AcquireSharedMaterialData();
            materials[i].overrideTagValue = material->GetOverrideTag(tag);
        }
        else
        {
            materials[i].sharedMaterialData = Zuvev::Material::GetDefault()->AcquireSharedMaterialData();
            materials[i].overrideTagValue = -1;
        }
        subsets[i] = renderer.GetSubsetIndex(i);
    }

    node.rendererDataOffset = -1;
    node.drawCallback = nullptr;
    node.drawMultipleCallback = nullptr;
    node.cleanupCallback = nullptr;

    if (renderer.m_CustomProperties != nullptr)
    {
        renderer.m_CustomProperties->AddRef();
        node.customProperties = renderer.m_CustomProperties;
        node.customPropertiesHash = (int32_t)renderer.m_CustomProperties->GetHash();
    }
    else
    {
        node.customProperties = nullptr;
    }
    return nodeIndex;
}
