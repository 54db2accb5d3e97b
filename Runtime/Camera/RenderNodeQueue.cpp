#include "Runtime/Camera/RenderNodeQueue.h"

#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

RenderNodeQueue::RenderNodeQueue(MemLabelIdentifier label)
    : m_Nodes(label)
    , m_AdditionalData(label)
{
}

RenderNodeQueue::~RenderNodeQueue()
{
    Cleanup();
}

uint32_t RenderNodeQueue::ReserveAdditionalData(uint32_t byteCount)
{
    // Starts are kept pointer-aligned: material entries hold pointers and
    // follow another node's subset indices.
    const size_t offset = (m_AdditionalData.size() + kAdditionalDataAlignment - 1) & ~(kAdditionalDataAlignment - 1);
    const size_t needed = offset + byteCount;
    if (needed > m_AdditionalData.capacity())
    {
        size_t capacity = m_AdditionalData.capacity() * 2;
        if (capacity < needed)
            capacity = needed;
        m_AdditionalData.reserve(capacity);
    }
    m_AdditionalData.resize_uninitialized(needed);
    return (uint32_t)offset;
}

const RenderNodeQueue::MaterialEntry* RenderNodeQueue::GetMaterials(const Node& node) const
{
    return reinterpret_cast<const MaterialEntry*>(m_AdditionalData.data() + node.materialsOffset);
}

const int32_t* RenderNodeQueue::GetSubsetIndices(const Node& node) const
{
    return reinterpret_cast<const int32_t*>(m_AdditionalData.data() + node.subsetIndicesOffset);
}

void RenderNodeQueue::Cleanup()
{
    for (int i = 0; i < size(); ++i)
    {
        Node& node = m_Nodes[i];
        if (node.cleanupCallback != nullptr)
            node.cleanupCallback(*this, i);
        if (node.customProperties != nullptr)
            node.customProperties->Release(kMemShader);
        const MaterialEntry* materials = GetMaterials(node);
        for (int m = 0; m < node.materialCount; ++m)
            materials[m].sharedMaterialData->Release(kMemMaterial);  // the label the material allocates it with
    }
    const MemLabelIdentifier nodesLabel = m_Nodes.get_memory_label();
    const MemLabelIdentifier dataLabel = m_AdditionalData.get_memory_label();
    m_Nodes = dynamic_array<Node>(nodesLabel);
    m_AdditionalData = dynamic_array<uint8_t, 16>(dataLabel);
}
