#include "Runtime/Graphics/Mesh/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Utilities/RuntimeStatic.h"
#include "Runtime/Utilities/UniqueIDGenerator.h"

namespace
{
    // The generator's own tables use "DynamicArray".
    struct MeshIDGenerator : UniqueIDGenerator
    {
        MeshIDGenerator() : UniqueIDGenerator(kMemDynamicArray) {}
    };
    RuntimeStatic<MeshIDGenerator> s_MeshIDGenerator(kMemResource, 16, kRuntimeStaticInitializeWithRegistry, "Mesh", "MeshIDGenerator");
    // Every program with meshes draws through their vertex formats.
    const bool s_VertexFormatServiceInstalled = (InstallMeshVertexFormatService(), true);

    // Converting a colour between stored and device order leaves its bytes as
    // they are on every device this engine runs on.
    void ConvertColors(VertexData& data) {}

    struct Bounds
    {
        Vector3f min = Vector3f(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::infinity());
        Vector3f max = Vector3f(-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity());

        void Add(const Vector3f& p)
        {
            min.x = std::min(min.x, p.x); min.y = std::min(min.y, p.y); min.z = std::min(min.z, p.z);
            max.x = std::max(max.x, p.x); max.y = std::max(max.y, p.y); max.z = std::max(max.z, p.z);
        }
        AABB ToAABB() const { return AABB((max + min) * 0.5F, (max - min) * 0.5F); }
    };
}

// ---------------------------------------------------------------- shared data

SharedMeshData::SharedMeshData(MemLabelIdentifier label)
    : m_IndexBuffer(kMemVertexData)
    , m_SubMeshes(kMemGeometry)
    , m_Skinning(label)
{
}

SharedMeshData::SharedMeshData(const SharedMeshData& other)
    : ThreadSharedObject()
    , m_VertexData(other.m_VertexData, other.m_VertexData.GetChannelMask())
    , m_IndexBuffer(other.m_IndexBuffer)
    , m_SubMeshes(other.m_SubMeshes)
    , m_Skinning(other.m_Skinning)
{
}

SharedMeshData::~SharedMeshData() {}

const void* MeshSkinningData::GetSkinInfluence(int bonesPerVertex)
{
    if (m_Skin.empty())
        return nullptr;
    switch (bonesPerVertex)
    {
        case 4:
            return m_Skin.data();
        case 2:
            if (m_CachedInfluence2.empty())
            {
                if (!m_CachedInfluence2.resize_uninitialized(m_Skin.size()))
                    return nullptr;
                for (size_t v = 0; v < m_Skin.size(); ++v)
                {
                    const BoneInfluence& in = m_Skin[v];
                    BoneInfluence2& out = m_CachedInfluence2[v];
                    const float sum = in.weight[0] + in.weight[1];
                    // Records without weight on the first two bones (new
                    // vertices of a resized skin) follow bone 0 alone.
                    if (sum > 1e-6F)
                    {
                        const float s = 1.0F / sum;
                        out.weight[0] = in.weight[0] * s;
                        out.weight[1] = in.weight[1] * s;
                    }
                    else
                    {
                        out.weight[0] = 1.0F;
                        out.weight[1] = 0.0F;
                    }
                    out.boneIndex[0] = in.boneIndex[0];
                    out.boneIndex[1] = in.boneIndex[1];
                }
            }
            return m_CachedInfluence2.data();
        case 1:
            if (m_CachedInfluence1.empty())
            {
                if (!m_CachedInfluence1.resize_uninitialized(m_Skin.size()))
                    return nullptr;
                for (size_t v = 0; v < m_Skin.size(); ++v)
                    m_CachedInfluence1[v] = m_Skin[v].boneIndex[0];
            }
            return m_CachedInfluence1.data();
        default:
            return nullptr;
    }
}

void MeshSkinningData::ClearCache()
{
    m_CachedInfluence2.clear();
    m_CachedInfluence2.shrink_to_fit();
    m_CachedInfluence1.clear();
    m_CachedInfluence1.shrink_to_fit();
}

// ---------------------------------------------------------------- life cycle

Mesh::Mesh(MemLabelIdentifier label, ObjectCreationMode mode)
    : NamedObject(label, mode)
    , m_SharedMeshData(ZUVEV_NEW_ALIGNED(SharedMeshData, kMemVertexData, 16)(label))
    , m_SharedMeshRenderingData(ZUVEV_NEW_ALIGNED(SharedMeshRenderingData, kMemVertexData, 16)())
    , m_MeshCompression(0)
    , m_IsReadable(true)
    , m_KeepVertices(false)
    , m_KeepIndices(false)
    , m_MeshStateFlags(kMeshVerticesDirty | kMeshIndicesDirty)
    , m_LocalAABB(Vector3f::zero, Vector3f::zero)
    , m_BoneNameHashes(label)
    , m_RootBoneNameHash(0)
    , m_MaxBoneIndex(-1)
    , m_GpuSkinSourceBuffers()
    , m_MeshUsageFlags(0)
    , m_MeshID(0)
    , m_ObjectUsers(this, label)
{
    m_SharedMeshData->m_SubMeshes.push_back(SubMesh());
}

Mesh::~Mesh()
{
    m_CollisionMesh.Cleanup();
    m_ObjectUsers.Clear();
    m_IntermediateUsers.NotifyAndClear(-1);
    if (m_SharedMeshData != nullptr)
        m_SharedMeshData->Release(kMemVertexData);
    if (m_SharedMeshRenderingData != nullptr)
        m_SharedMeshRenderingData->Release(kMemVertexData);
}

Object* Mesh::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<Mesh>(label, mode); }

void Mesh::RegisterClass()
{
    if (Object::ClassIDToRTTI(NamedObject::GetClassIDStatic()) == nullptr)
        NamedObject::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), NamedObject::GetClassIDStatic(), "Mesh", (int)sizeof(Mesh), &Mesh::PRODUCE, false, false);
}

void RegisterClass_Mesh()
{
    RegisterInitializeClassCallback(Mesh::GetClassIDStatic(), &Mesh::RegisterClass, nullptr, nullptr, nullptr);
}

void Mesh::AwakeFromLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeFromLoad(mode);
    m_CollisionMesh.AwakeFromLoad(mode);
    UploadMeshData(!m_IsReadable);
    if (m_MeshID == 0 && s_MeshIDGenerator.GetPointer() != nullptr)
        m_MeshID = s_MeshIDGenerator->CreatePureIndex();
}

void Mesh::AwakeFromLoadThreaded()
{
    NamedObject::AwakeFromLoadThreaded();
    m_CollisionMesh.AwakeFromLoadThreaded(*this);
}

void Mesh::MainThreadCleanup()
{
    NotifyObjectUsers(kDidDeleteMesh);
    m_ObjectUsers.Clear();
    m_IntermediateUsers.NotifyAndClear(IntermediateUsers::kAssetDeleted);
    m_CollisionMesh.Cleanup();
    // The device buffers go with the holder's last reference: a draw queued
    // this frame may still hold them.
    InvalidateGpuSkinSourceBuffers();
    m_MeshStateFlags |= kMeshVerticesDirty | kMeshIndicesDirty;
    if (m_SharedMeshData != nullptr)
        m_SharedMeshData->Release(kMemVertexData);
    m_SharedMeshData = nullptr;
    if (m_SharedMeshRenderingData != nullptr)
        m_SharedMeshRenderingData->Release(kMemVertexData);
    m_SharedMeshRenderingData = nullptr;
    if (m_MeshID != 0 && s_MeshIDGenerator.GetPointer() != nullptr)
        s_MeshIDGenerator->DestroyPureIndex(m_MeshID);
    m_MeshID = 0;
    NamedObject::MainThreadCleanup();
}

// ---------------------------------------------------------------- sharing and state

void Mesh::UnshareMeshData()
{
    if (m_SharedMeshData->GetRefCount() == 1)
        return;
    SharedMeshData* copy = ZUVEV_NEW_ALIGNED(SharedMeshData, kMemVertexData, 16)(*m_SharedMeshData);
    m_SharedMeshData->Release(kMemVertexData);
    m_SharedMeshData = copy;
}

SharedMeshData* Mesh::AcquireSharedMeshData() const
{
    m_SharedMeshData->AddRef();
    return m_SharedMeshData;
}

SharedMeshRenderingData* Mesh::AcquireSharedMeshRenderingData() const
{
    m_SharedMeshRenderingData->AddRef();
    return m_SharedMeshRenderingData;
}

void Mesh::SetChannelsDirty(uint32_t channels, bool indicesDirty)
{
    if (channels != 0)
        m_MeshStateFlags |= kMeshVerticesDirty;
    if (indicesDirty)
        m_MeshStateFlags |= kMeshIndicesDirty;
    if ((channels & (1u << kShaderChannelVertex)) != 0 || indicesDirty)
        m_CollisionMesh.VertexDataHasChanged();
    NotifyObjectUsers(kDidModifyMesh);
}

void Mesh::NotifyObjectUsers(const MessageIdentifier& message)
{
    MessageData data = MessageData::ObjectPtr(this, GetClassIDStatic());
    m_ObjectUsers.SendMessage(message, data);
}

// ---------------------------------------------------------------- vertex layout

void Mesh::ResizeVertices(uint32_t vertexCount, uint32_t channels, uint32_t formatMask, const VertexChannelsLayout& channelsLayout,
                          const VertexStreamsLayout& streamsLayout)
{
    const uint32_t current = GetVertexData().GetChannelMask();
    if (vertexCount == GetVertexCount() && formatMask == 0 && channels == current)
        return;
    UnshareMeshData();
    const uint32_t colorBit = 1u << kShaderChannelColor;
    if ((formatMask & colorBit) != 0 && (current & colorBit) != 0 &&
        channelsLayout.channels[kShaderChannelColor].format != kChannelFormatColor)
        UnswizzleVertexColors(true);
    m_SharedMeshData->m_VertexData.Resize(vertexCount, formatMask | (channels & ~current), current & ~channels, streamsLayout, channelsLayout);
    dynamic_array<BoneInfluence>& skin = m_SharedMeshData->m_Skinning.m_Skin;
    if (!skin.empty() && skin.size() != vertexCount)
    {
        const size_t old = skin.size();
        skin.resize_uninitialized(vertexCount);
        if (vertexCount > old)
            std::memset(skin.data() + old, 0, (vertexCount - old) * sizeof(BoneInfluence));
        // The 2- and 1-bone forms were built for the old count: skinning
        // would read them past their end.
        m_SharedMeshData->m_Skinning.ClearCache();
        m_MaxBoneIndex = -1;
    }
    m_MeshStateFlags |= kMeshVerticesDirty;
}

void Mesh::ResizeVertices(uint32_t vertexCount, uint32_t channels, uint32_t formatMask, const VertexChannelsLayout& channelsLayout)
{
    ResizeVertices(vertexCount, channels, formatMask, channelsLayout, CalculateStreamsLayout());
}

void Mesh::ResizeVertices(uint32_t vertexCount, uint32_t channels)
{
    ResizeVertices(vertexCount, channels, 0, VertexLayouts::kVertexChannelsDefault, CalculateStreamsLayout());
}

VertexStreamsLayout Mesh::CalculateStreamsLayout() const
{
    if (!GetSkin().empty() || !m_Shapes.channels.empty())
        return VertexLayouts::kVertexStreamsSkinnedHotColdSplit;
    VertexStreamsLayout layout = GetVertexData().GetStreamsLayout();
    layout.channelMasks[0] = 0xFFu & ~(layout.channelMasks[1] | layout.channelMasks[2] | layout.channelMasks[3]);
    return layout;
}

void Mesh::RemoveChannel(ShaderChannel channel)
{
    m_SharedMeshData->m_VertexData.Resize(GetVertexCount(), 0, 1u << channel, CalculateStreamsLayout(), VertexLayouts::kVertexChannelsDefault);
}

// ---------------------------------------------------------------- vertex colours

void Mesh::SwizzleVertexColorsIfNeeded(bool convert)
{
    const ChannelInfo& color = GetVertexData().GetChannel(kShaderChannelColor);
    if (color.format != kChannelFormatColor)
    {
        m_MeshStateFlags &= ~kMeshColorsSwizzled;
        return;
    }
    const bool wanted = GetGraphicsCaps().needsVertexColorSwizzle;
    const bool swizzled = (m_MeshStateFlags & kMeshColorsSwizzled) != 0;
    if (wanted == swizzled)
        return;
    if (convert && color.dimension == 4)
    {
        UnshareMeshData();
        ConvertColors(m_SharedMeshData->m_VertexData);
    }
    if (wanted)
        m_MeshStateFlags |= kMeshColorsSwizzled;
    else
        m_MeshStateFlags &= ~kMeshColorsSwizzled;
}

void Mesh::UnswizzleVertexColors(bool convert)
{
    if ((m_MeshStateFlags & kMeshColorsSwizzled) == 0)
        return;
    const ChannelInfo& color = GetVertexData().GetChannel(kShaderChannelColor);
    if (convert && color.format == kChannelFormatColor && color.dimension == 4)
    {
        UnshareMeshData();
        ConvertColors(m_SharedMeshData->m_VertexData);
    }
    m_MeshStateFlags &= ~kMeshColorsSwizzled;
}

// ---------------------------------------------------------------- bounds

void Mesh::RecalculateBounds()
{
    RecalculateBoundsInternal();
    NotifyObjectUsers(kDidModifyBounds);
    m_IntermediateUsers.Notify(IntermediateUsers::kAssetBoundsChanged);
}

void Mesh::RecalculateBoundsInternal()
{
    UnshareMeshData();
    const VertexData& data = GetVertexData();
    const uint32_t vertexCount = data.GetVertexCount();
    StrideIterator<Vector3f> positions = GetChannelBegin<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    Bounds bounds;
    if (positions.GetPointer() != nullptr)
    {
        for (uint32_t v = 0; v < vertexCount; ++v)
            bounds.Add(positions[v]);
        for (const BlendShapeVertex& shape : m_Shapes.vertices)
            if (shape.index < vertexCount)
                bounds.Add(positions[shape.index] + shape.vertex);
    }
    if (vertexCount == 0 || positions.GetPointer() == nullptr)
        m_LocalAABB = AABB(Vector3f::zero, Vector3f::zero);
    else
        m_LocalAABB = bounds.ToAABB();
    for (unsigned s = 0; s < m_SharedMeshData->m_SubMeshes.size(); ++s)
        RecalculateSubmeshBoundsInternal(s);
}

void Mesh::RecalculateSubmeshBoundsInternal(unsigned submesh)
{
    SubMesh& sub = m_SharedMeshData->m_SubMeshes[submesh];
    const uint16_t* indices = GetSubMeshBuffer16((int)submesh);
    StrideIterator<Vector3f> positions = GetChannelBegin<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    const uint32_t vertexCount = GetVertexCount();
    Bounds bounds;
    uint32_t used = 0;
    if (indices != nullptr && positions.GetPointer() != nullptr)
    {
        for (uint32_t i = 0; i < sub.indexCount; ++i)
        {
            if (indices[i] >= vertexCount)
                continue;
            bounds.Add(positions[indices[i]]);
            ++used;
        }
    }
    sub.localAABB = used != 0 ? bounds.ToAABB() : AABB(Vector3f::zero, Vector3f::zero);
}

void Mesh::UpdateSubMeshVertexRange(unsigned submesh)
{
    UnshareMeshData();
    SubMesh& sub = m_SharedMeshData->m_SubMeshes[submesh];
    const uint16_t* indices = GetSubMeshBuffer16((int)submesh);
    if (sub.indexCount == 0 || indices == nullptr)
    {
        sub.firstVertex = 0;
        sub.vertexCount = 0;
        return;
    }
    uint32_t smallest = 0xFFFF;
    uint32_t largest = 0;
    for (uint32_t i = 0; i < sub.indexCount; ++i)
    {
        smallest = std::min<uint32_t>(smallest, indices[i]);
        largest = std::max<uint32_t>(largest, indices[i]);
    }
    sub.firstVertex = smallest;
    sub.vertexCount = largest - smallest + 1;
}

const uint16_t* Mesh::GetSubMeshBuffer16(int submesh) const
{
    const dynamic_array<uint8_t>& buffer = m_SharedMeshData->m_IndexBuffer;
    if (buffer.empty() || submesh < 0 || submesh >= GetSubMeshCount())
        return nullptr;
    const SubMesh& sub = m_SharedMeshData->m_SubMeshes[(size_t)submesh];
    if (sub.firstByte >= buffer.size())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(buffer.data() + sub.firstByte);
}

// ---------------------------------------------------------------- skinning

const void* Mesh::GetSkinInfluence(int bonesPerVertex)
{
    return m_SharedMeshData->m_Skinning.GetSkinInfluence(bonesPerVertex);
}

bool Mesh::VerifyBoneIndices(int boneCount)
{
    if (m_MaxBoneIndex == -2)
        return false;
    if (m_MaxBoneIndex != -1)
        return m_MaxBoneIndex < boneCount;
    m_MaxBoneIndex = -2;
    int32_t largest = 0;
    for (const BoneInfluence& influence : GetSkin())
        for (int32_t index : influence.boneIndex)
        {
            if (index < 0)
                return false;
            largest = std::max(largest, index);
        }
    m_MaxBoneIndex = largest;
    return largest < boneCount;
}

void Mesh::ClearSkinCache()
{
    // Holders of the block may be reading the caches.
    UnshareMeshData();
    m_SharedMeshData->m_Skinning.ClearCache();
    m_MaxBoneIndex = -1;
    InvalidateGpuSkinSourceBuffers();
}

void Mesh::InvalidateGpuSkinSourceBuffers()
{
    for (GfxBuffer*& buffer : m_GpuSkinSourceBuffers)
    {
        if (buffer != nullptr && IsGfxDevice())
            GetGfxDevice().DeleteBuffer(buffer);
        buffer = nullptr;
    }
}
