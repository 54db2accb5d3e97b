#pragma once
// A flat, self-contained snapshot of renderers for passes that run as jobs:
// one Node per renderer with everything needed to draw it, plus a byte buffer
// of variable-size extra data (material entries, subset indices, renderer
// data) addressed by offsets, since the buffer may move as it grows. Cleanup
// releases the references the nodes hold.
//
// Threads: filled on the main thread, read and cleaned up by the pass's job;
// the references it holds are atomic.

#include <cstdint>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Containers/dynamic_array.h"

class SharedMaterialData;
struct RenderMultipleMeshData;

class RenderNodeQueue
{
public:
    typedef void DrawCallback(const RenderNodeQueue& queue, int nodeIndex, const ChannelAssigns& channels, int subShaderPass);
    typedef void DrawMultipleCallback(const RenderNodeQueue& queue, const RenderMultipleMeshData& data, const ChannelAssigns& channels, bool flag);
    typedef void CleanupCallback(RenderNodeQueue& queue, int nodeIndex);

    enum NodeFlags : uint8_t
    {
        kNodeAllowsBatching = 1 << 0,
        kNodeTwoSidedShadows = 1 << 1,
        kNodeReceiveShadows = 1 << 2,
    };

    // One material entry of a node's extra data (16 bytes).
    struct MaterialEntry
    {
        SharedMaterialData* sharedMaterialData;  // holds one reference
        int32_t overrideTagValue;                // -1 without a material
    };

    // Appended without clearing: whoever appends writes every field.
    struct Node
    {
        int32_t firstValue;
        int32_t secondValue;
        Matrix4x4f worldMatrix;
        int32_t transformType;
        int32_t materialCount;
        int32_t customPropertiesHash;
        int32_t meshValue;
        int32_t meshInstanceID;
        Vector4f lightmapST;
        Vector4f lightmapSTDynamic;
        LightmapIndices lightmapIndices;
        int32_t reflectionProbeUsage;
        int64_t reflectionProbe;
        int32_t reflectionProbeIndex;
        AABB worldAABB;
        uint32_t materialsOffset;
        uint32_t subsetIndicesOffset;
        int32_t rendererDataOffset;
        DrawCallback* drawCallback;
        DrawMultipleCallback* drawMultipleCallback;
        CleanupCallback* cleanupCallback;
        uint8_t flags;
        int32_t rendererType;
        int32_t reserved;
        BaseRenderer* renderer;
        ShaderPropertySheet* customProperties;  // holds one reference, or null
    };

    explicit RenderNodeQueue(MemLabelIdentifier label = kMemDynamicArray);
    ~RenderNodeQueue();
    RenderNodeQueue(const RenderNodeQueue&) = delete;
    RenderNodeQueue& operator=(const RenderNodeQueue&) = delete;

    int size() const { return (int)m_Nodes.size(); }
    bool empty() const { return m_Nodes.empty(); }
    Node& operator[](int index) { return m_Nodes[index]; }
    const Node& operator[](int index) const { return m_Nodes[index]; }
    // Appends a node without clearing it; null when the array cannot grow.
    Node* push_back() { return m_Nodes.push_back(); }
    void reserve(int count) { m_Nodes.reserve(count); }

    // Grows the extra data by byteCount (capacity doubles, or grows to what
    // is needed) and returns the offset of the new bytes, a multiple of
    // kAdditionalDataAlignment.
    static const size_t kAdditionalDataAlignment = alignof(void*);
    uint32_t ReserveAdditionalData(uint32_t byteCount);
    uint8_t* GetAdditionalData() { return m_AdditionalData.data(); }
    const uint8_t* GetAdditionalData() const { return m_AdditionalData.data(); }
    size_t GetAdditionalDataSize() const { return m_AdditionalData.size(); }
    const MaterialEntry* GetMaterials(const Node& node) const;
    const int32_t* GetSubsetIndices(const Node& node) const;

    // For every node: its cleanup callback, its sheet reference and its
    // material references are released; then both arrays are freed and left
    // empty with capacity 0. The queue stays usable.
    void Cleanup();

private:
    dynamic_array<Node> m_Nodes;
    dynamic_array<uint8_t, 16> m_AdditionalData;
};
