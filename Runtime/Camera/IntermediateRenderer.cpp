#include "Runtime/Camera/IntermediateRenderer.h"

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace
{
    const int kPoolChunkSize = 65536;
    MemoryPool* s_CanvasBatchPool = nullptr;
    MemoryPool* s_MeshIntermediatePool = nullptr;
    CameraIntermediateRenderersFunction* s_CameraIntermediateRenderers = nullptr;
}

void IntermediateUserLink::RemoveFromList()
{
    m_Prev->m_Next = m_Next;
    m_Next->m_Prev = m_Prev;
    m_Prev = this;
    m_Next = this;
}

IntermediateUsers::~IntermediateUsers()
{
    while (m_Root.IsInList())
        m_Root.m_Next->RemoveFromList();
}

void IntermediateUsers::AddUser(IntermediateUserLink& link)
{
    link.RemoveFromList();
    link.m_Prev = m_Root.m_Prev;
    link.m_Next = &m_Root;
    m_Root.m_Prev->m_Next = &link;
    m_Root.m_Prev = &link;
}

void IntermediateUsers::Notify(int kind)
{
    if (kind != kAssetDeleted && kind != kAssetBoundsChanged)
        return;
    // A user may unlink itself from its handler: take the next link first.
    for (IntermediateUserLink* link = m_Root.m_Next; link != &m_Root;)
    {
        IntermediateUserLink* next = link->m_Next;
        if (kind == kAssetDeleted)
            link->m_Owner->OnAssetDeleted();
        else
            link->m_Owner->OnAssetBoundsChanged();
        link = next;
    }
}

void IntermediateUsers::NotifyAndClear(int kind)
{
    Notify(kind);
    while (m_Root.IsInList())
        m_Root.m_Next->RemoveFromList();
}

IntermediateRenderer::IntermediateRenderer()
    : BaseRenderer(kRendererIntermediate)
    , m_UserLink(this)
    , m_Properties(ZUVEV_NEW(ShaderPropertySheet, kMemRenderer)(kMemRenderer))
{
}

IntermediateRenderer::~IntermediateRenderer()
{
    m_Properties->Release(kMemRenderer);
}

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Zuvev::Material> material, int layer,
                                      ShadowCastingMode castShadows, bool receiveShadows)
{
    m_Material = material;
    m_Layer = layer >= 0 && layer <= 31 ? layer : 0;
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows;
    m_TransformInfo.worldMatrix = matrix;
    m_TransformInfo.transformType = ComputeTransformType(matrix, 0.00001F);
    m_TransformInfo.localAABB = localBounds;
    TransformAABB(localBounds, matrix, m_TransformInfo.worldAABB);
    RendererBecameVisible();
    ClearDirtyFlags();
}

CanvasBatchIntermediateRenderer::CanvasBatchIntermediateRenderer()
    : m_SubBatches(kMemDynamicArray)
{
}

CanvasBatchIntermediateRenderer::~CanvasBatchIntermediateRenderer()
{
    if (m_UserLink.IsInList())
        m_UserLink.RemoveFromList();
}

void* CanvasBatchIntermediateRenderer::operator new(size_t size)
{
    Assert(size <= sizeof(CanvasBatchIntermediateRenderer));
    // Code that runs before the runtime initialisation (tests) gets the pools on first use.
    if (s_CanvasBatchPool == nullptr)
        InitializeIntermediateRendererPools();
    return s_CanvasBatchPool->Allocate();
}

void CanvasBatchIntermediateRenderer::operator delete(void* pointer)
{
    s_CanvasBatchPool->Deallocate(pointer);
}

void CanvasBatchIntermediateRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    GfxDevice& device = GetGfxDevice();
    VertexStreamSource stream;
    stream.buffer = m_VertexBuffer;
    stream.stride = m_VertexStride;
    for (const SubBatch& batch : m_SubBatches)
    {
        if (batch.properties != nullptr)
            device.SetShaderPropertiesCopied(*batch.properties);
        device.DrawBuffers(m_IndexBuffer, &stream, 1, &batch.range, 1, m_VertexDeclaration, channels);
    }
}

void CanvasBatchIntermediateRenderer::OnAssetDeleted()
{
    m_SubBatches = dynamic_array<SubBatch>(kMemDynamicArray);
}

void CanvasBatchIntermediateRenderer::AddSubBatch(const DrawBuffersRange& range, ShaderPropertySheet* properties)
{
    m_SubBatches.push_back(SubBatch{range, properties});
}

IntermediateRenderers::IntermediateRenderers()
    : m_SceneNodes(kMemDynamicArray)
    , m_BoundingBoxes(kMemDynamicArray)
{
}

IntermediateRenderers::~IntermediateRenderers()
{
    Clear(0);
}

void IntermediateRenderers::Add(IntermediateRenderer* renderer)
{
    SceneNode node;
    node.renderer = renderer;
    node.layer = renderer->GetLayer();
    AABB bounds;
    renderer->GetWorldAABB(bounds);
    m_SceneNodes.push_back(node);
    m_BoundingBoxes.push_back(bounds);
}

void IntermediateRenderers::Clear(int first)
{
    Assert(first >= 0 && first <= GetRendererCount());
    for (int i = first; i < GetRendererCount(); ++i)
        delete m_SceneNodes[i].renderer;
    m_SceneNodes.resize_uninitialized(first);
    m_BoundingBoxes.resize_uninitialized(first);
}

void SetCameraIntermediateRenderersHook(CameraIntermediateRenderersFunction* function)
{
    s_CameraIntermediateRenderers = function;
}

CanvasBatchIntermediateRenderer* AddCanvasIntermediateRenderer(GfxBuffer* vertexBuffer, VertexDeclaration* vertexDeclaration, uint32_t stride,
                                                               GfxBuffer* indexBuffer, const Matrix4x4f& matrix, int distanceSortPriority,
                                                               const AABB& localBounds, PPtr<Zuvev::Material> material, int layer,
                                                               ShadowCastingMode castShadows, bool receiveShadows, Camera* camera)
{
    CanvasBatchIntermediateRenderer* renderer = new CanvasBatchIntermediateRenderer();
    renderer->m_VertexBuffer = vertexBuffer;
    renderer->m_IndexBuffer = indexBuffer;
    renderer->m_VertexStride = stride;
    renderer->m_VertexDeclaration = vertexDeclaration;
    renderer->m_DistanceSortPriority = (uint16_t)distanceSortPriority;
    renderer->Initialize(matrix, localBounds, material, layer, castShadows, receiveShadows);
    if (camera != nullptr && s_CameraIntermediateRenderers != nullptr)
        s_CameraIntermediateRenderers(*camera).Add(renderer);
    else
        Zuvev::GetRendererScene().GetIntermediateRenderers().Add(renderer);
    return renderer;
}

void InitializeIntermediateRendererPools()
{
    if (s_CanvasBatchPool != nullptr)
        return;
    s_CanvasBatchPool = ZUVEV_NEW(MemoryPool, kMemPoolAlloc)(true, "CanvasBatchIntermediateRenderer",
                                                           (int)sizeof(CanvasBatchIntermediateRenderer), kPoolChunkSize, kMemPoolAlloc);
    // The mesh one-frame renderer is not built: its pool holds blocks of the canvas renderer's size.
    s_MeshIntermediatePool = ZUVEV_NEW(MemoryPool, kMemPoolAlloc)(true, "MeshIntermediateRenderer",
                                                                (int)sizeof(CanvasBatchIntermediateRenderer), kPoolChunkSize, kMemPoolAlloc);
}

static RegisterRuntimeInitializeAndCleanup s_RegisterPools([](void*) { InitializeIntermediateRendererPools(); },
                                                            [](void*) { CleanupIntermediateRendererPools(); });

void CleanupIntermediateRendererPools()
{
    if (s_CanvasBatchPool == nullptr)
        return;
    Zuvev::GetRendererScene().ClearIntermediateRenderers();
    ZUVEV_DELETE(s_CanvasBatchPool, kMemPoolAlloc);
    ZUVEV_DELETE(s_MeshIntermediatePool, kMemPoolAlloc);
}
