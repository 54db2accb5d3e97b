#include "Runtime/Graphics/MeshRenderer.h"

#include <algorithm>
#include <limits>
#include <new>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshRenderingData.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
    void OnMeshChanged(void* receiver, int, MessageData&)
    {
        static_cast<MeshRenderer*>(receiver)->OnMeshChanged();
    }

    void OnMeshDeleted(void* receiver, int, MessageData&)
    {
        static_cast<MeshRenderer*>(receiver)->OnMeshDeleted();
    }

    // What the batch renderer draws of a renderer of a group: only mesh
    // renderers (type 1) have a mesh.
    Mesh* GetMeshOfMeshRenderer(BaseRenderer& renderer, Mesh*& additionalStreams)
    {
        additionalStreams = nullptr;
        if (renderer.GetRendererType() != kRendererMesh)
            return nullptr;
        const MeshRenderer& meshRenderer = static_cast<const MeshRenderer&>(*Renderer::FromBaseRenderer(&renderer));
        additionalStreams = meshRenderer.GetAdditionalVertexStreams();
        return meshRenderer.GetMeshUsedForRendering();
    }
}

MeshRenderer::MeshRenderer(MemLabelIdentifier label, ObjectCreationMode mode)
    : Renderer(kRendererMesh, label, mode)
    , m_MeshNode(this)
    , m_CachedMesh(nullptr)
{
}

MeshRenderer::~MeshRenderer() = default;

Object* MeshRenderer::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<MeshRenderer>(label, mode); }

void MeshRenderer::RegisterClass()
{
    if (Object::ClassIDToRTTI(Renderer::GetClassIDStatic()) == nullptr)
        Renderer::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Renderer::GetClassIDStatic(), "MeshRenderer", (int)sizeof(MeshRenderer), &MeshRenderer::PRODUCE, false, true);
}

void MeshRenderer::InitializeClass()
{
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kDidModifyBounds, &::OnMeshChanged, 0);
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kDidModifyMesh, &::OnMeshChanged, 0);
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kDidDeleteMesh, &::OnMeshDeleted, 0);
    SetGetMeshFromRenderer(&GetMeshOfMeshRenderer);
}

IMPLEMENT_OBJECT_SERIALIZE(MeshRenderer)

void RegisterClass_MeshRenderer()
{
    RegisterInitializeClassCallback(MeshRenderer::GetClassIDStatic(), &MeshRenderer::RegisterClass, &MeshRenderer::InitializeClass, nullptr, nullptr);
}

// --- life cycle -------------------------------------------------------------

void MeshRenderer::MainThreadCleanup()
{
    m_MeshNode.Clear();
    Renderer::MainThreadCleanup();
}

void MeshRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    UpdateCachedMesh();
}

// --- the mesh ---------------------------------------------------------------

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_SharedMesh = mesh;
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_SharedMesh;
    if (mesh == m_CachedMesh)
        return;
    // The first resolution (after loading) keeps the stored static-batch data.
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_CachedMesh = mesh;
    TransformChanged();
    m_MeshNode.Clear();
    if (mesh != nullptr)
        mesh->GetObjectUsers().AddUser(m_MeshNode);
}

Mesh* MeshRenderer::GetAdditionalVertexStreams() const
{
    return m_AdditionalVertexStreams;
}

void MeshRenderer::OnMeshChanged()
{
    TransformChanged();
}

int MeshRenderer::GetMeshStaticBatchIndex() const
{
    return m_CachedMesh != nullptr && !GetSubsetIndices().empty() ? m_CachedMesh->GetInstanceID() : 0;
}

uint32_t MeshRenderer::GetMeshIDSmall() const
{
    return m_CachedMesh != nullptr ? m_CachedMesh->GetMeshID() : 0;
}

// --- bounds -----------------------------------------------------------------

void MeshRenderer::UpdateLocalAABB()
{
    if (m_CachedMesh != nullptr)
        CalculateLocalAABB(m_TransformInfo.localAABB, *this, *m_CachedMesh);
    else
        m_TransformInfo.localAABB = AABB(Vector3f::zero, Vector3f::zero);
}

void MeshRenderer::CalculateLocalAABB(AABB& result, const MeshRenderer& renderer, const Mesh& mesh)
{
    if (renderer.GetSubsetIndices().empty())
    {
        result = mesh.GetBounds();
        return;
    }
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f minimum(inf, inf, inf);
    Vector3f maximum(-inf, -inf, -inf);
    bool any = false;
    const unsigned subMeshCount = (unsigned)mesh.GetSubMeshCount();
    const int slots = renderer.GetMaterialCount();
    for (int slot = 0; slot < slots; ++slot)
    {
        const unsigned subMesh = (unsigned)renderer.GetSubsetIndex(slot);
        if (subMesh >= subMeshCount)
            continue;
        const AABB& box = mesh.GetSubMesh(subMesh).localAABB;
        const Vector3f low = box.GetCenter() - box.GetExtent();
        const Vector3f high = box.GetCenter() + box.GetExtent();
        for (int axis = 0; axis < 3; ++axis)
        {
            minimum[axis] = std::min(minimum[axis], low[axis]);
            maximum[axis] = std::max(maximum[axis], high[axis]);
        }
        any = true;
    }
    if (!any)
    {
        result = mesh.GetBounds();
        return;
    }
    result = AABB((maximum + minimum) * 0.5F, (maximum - minimum) * 0.5F);
}

// --- drawing ----------------------------------------------------------------

void MeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    if (m_CachedMesh == nullptr)
        return;
    if (m_CustomProperties != nullptr)
        GetGfxDevice().SetShaderPropertiesShared(*m_CustomProperties);
    DrawUtil::DrawMeshRaw(channels, *m_CachedMesh, subsetIndex, GetInstanceID(), GetAdditionalVertexStreams());
}

void MeshRenderer::RenderMultiple(const RenderMultipleMeshData& data, const ChannelAssigns& channels)
{
    RenderMultipleMeshes(data, channels, true);
}

int MeshRenderer::AddAsRenderNode(RenderNodeQueue& queue, int firstValue, int secondValue, int tag)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return -1;
    if ((mesh->GetMeshStateFlags() & (Mesh::kMeshVerticesDirty | Mesh::kMeshIndicesDirty)) != 0)
        mesh->CreateMesh();
    const int nodeIndex = FlattenToRenderQueue(queue, *this, firstValue, secondValue, tag);
    if (nodeIndex < 0)
        return -1;
    const uint32_t offset = queue.ReserveAdditionalData(sizeof(MeshRenderingData));
    RenderNodeQueue::Node& node = queue[nodeIndex];
    node.rendererType = kRendererMesh;
    node.meshValue = (int32_t)mesh->GetMeshID();
    node.meshInstanceID = GetMeshStaticBatchIndex();
    node.rendererDataOffset = (int32_t)offset;
    MeshRenderingData* data = new (queue.GetAdditionalData() + offset) MeshRenderingData();
    data->Init(*mesh, GetAdditionalVertexStreams(), GetInstanceID(), nullptr);
    node.drawCallback = &DrawUtil::DrawMeshRawFromNodeQueue;
    node.drawMultipleCallback = static_cast<RenderNodeQueue::DrawMultipleCallback*>(&RenderMultipleMeshes);
    node.cleanupCallback = &DrawUtil::CleanupDrawMeshRawFromNodeQueue;
    return nodeIndex;
}
