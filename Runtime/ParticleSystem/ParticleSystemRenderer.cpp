#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/TriangleStrips.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

namespace
{
    void ParticleSystemRendererOnMeshDeleted(void* receiver, int, MessageData& data)
    {
        static_cast<ParticleSystemRenderer*>(receiver)->OnDidDeleteMesh(data.GetObjectPtr<Mesh>());
    }

    // Scratch up to 1999 bytes (alignment slack included) on the caller's
    // stack, beyond that from the temporary allocator.
    const size_t kStackScratchBytes = 1999;
}

ParticleSystemRenderer::ParticleSystemRenderer(MemLabelIdentifier label, ObjectCreationMode mode)
    : Renderer(kRendererParticleSystem, label, mode)
    , m_CachedIndexBuffer{dynamic_array<uint16_t>(kMemDynamicArray), dynamic_array<uint16_t>(kMemDynamicArray),
                          dynamic_array<uint16_t>(kMemDynamicArray), dynamic_array<uint16_t>(kMemDynamicArray)}
    , m_MeshUsers{UserListNode(this), UserListNode(this), UserListNode(this), UserListNode(this)}
    , m_Bounds(Vector3f::zero, Vector3f::zero)
{
    // Invisible until the particle system reports its first bounds.
    SetVisible(false);
}

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

Object* ParticleSystemRenderer::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<ParticleSystemRenderer>(label, mode);
}

void ParticleSystemRenderer::RegisterClass()
{
    if (Object::ClassIDToRTTI(Renderer::GetClassIDStatic()) == nullptr)
        Renderer::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Renderer::GetClassIDStatic(), "ParticleSystemRenderer", (int)sizeof(ParticleSystemRenderer),
                          &ParticleSystemRenderer::PRODUCE, false, true);
}

void ParticleSystemRenderer::InitializeClass()
{
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kDidDeleteMesh, &ParticleSystemRendererOnMeshDeleted, 0);
}

IMPLEMENT_OBJECT_SERIALIZE(ParticleSystemRenderer)

void RegisterClass_ParticleSystemRenderer()
{
    RegisterInitializeClassCallback(ParticleSystemRenderer::GetClassIDStatic(), &ParticleSystemRenderer::RegisterClass,
                                    &ParticleSystemRenderer::InitializeClass, nullptr, nullptr);
}

// ------------------------------------------------------------------ life cycle

void ParticleSystemRenderer::MainThreadCleanup()
{
    // A mesh job writes its chunks into this renderer.
    ParticleSystem::SyncRenderJobs();
    UnlinkMeshUsers();
    Renderer::MainThreadCleanup();
}

void ParticleSystemRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    UpdateCachedMesh();
}

void ParticleSystemRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    // Written so that NaN becomes 0 too.
    m_Data.minParticleSize = m_Data.minParticleSize > 0.0F ? m_Data.minParticleSize : 0.0F;
    m_Data.maxParticleSize = std::max(m_Data.minParticleSize, m_Data.maxParticleSize);
    m_Data.normalDirection = std::min(std::max(m_Data.normalDirection, 0.0F), 1.0F);
}

void ParticleSystemRenderer::Reset()
{
    Mesh* cached[kParticleSystemMaxMeshes];
    std::copy(m_Data.cachedMesh, m_Data.cachedMesh + kParticleSystemMaxMeshes, cached);
    m_Data = ParticleSystemRendererData();
    std::copy(cached, cached + kParticleSystemMaxMeshes, m_Data.cachedMesh);
    for (PPtr<Mesh>& mesh : m_Mesh)
        mesh = PPtr<Mesh>();
    m_Bounds = AABB(Vector3f::zero, Vector3f::zero);
}

void ParticleSystemRenderer::UnlinkMeshUsers()
{
    for (UserListNode& node : m_MeshUsers)
        node.Clear();
}

// ------------------------------------------------------------------ meshes

void ParticleSystemRenderer::UpdateCachedMesh()
{
    // Mesh jobs read the triangle lists.
    ParticleSystem::SyncRenderJobs();
    m_Data.cachedMeshRadius = 0.0F;
    int accepted = 0;
    for (int j = 0; j < kParticleSystemMaxMeshes; ++j)
    {
        m_Data.cachedMesh[j] = nullptr;
        m_MeshUsers[j].Clear();
    }
    for (int j = 0; j < kParticleSystemMaxMeshes; ++j)
    {
        Mesh* mesh = m_Mesh[j];
        if (mesh == nullptr)
            continue;
        if (mesh->GetSubMeshCount() != 1)
        {
            m_CachedIndexBuffer[j].clear();
            continue;
        }
        const int i = accepted++;
        m_Data.cachedMesh[i] = mesh;
        dynamic_array<uint16_t>& indices = m_CachedIndexBuffer[i];
        indices.clear();
        const SubMesh& sub = mesh->GetSubMesh(0);
        const uint16_t* source = mesh->GetSubMeshBuffer16(0);
        if (source != nullptr && sub.topology == kPrimitiveTriangles)
            indices.assign(source, source + sub.indexCount);
        else if (source != nullptr && sub.topology == kPrimitiveTriangleStrip)
        {
            const int triangles = CountTrianglesInStrip(source, (int)sub.indexCount);
            indices.resize_uninitialized((size_t)triangles * 3);
            Destripify(source, (int)sub.indexCount, indices.data(), triangles * 3);
        }
        // One link per renderer in a mesh's user list.
        bool linked = false;
        for (int k = 0; k < i; ++k)
            linked = linked || m_Data.cachedMesh[k] == mesh;
        if (!linked)
            mesh->GetObjectUsers().AddUser(m_MeshUsers[i]);
        // The reach of the mesh from its origin, which the particle sits on: an
        // off-centre mesh reaches past its extent.
        const AABB& bounds = mesh->GetBounds();
        m_Data.cachedMeshRadius = std::max(m_Data.cachedMeshRadius, Magnitude(bounds.GetCenter()) + Magnitude(bounds.GetExtent()));
    }
}

void ParticleSystemRenderer::OnDidDeleteMesh(Mesh* mesh)
{
    for (int j = 0; j < kParticleSystemMaxMeshes; ++j)
        if (m_Data.cachedMesh[j] == mesh)
        {
            m_Data.cachedMesh[j] = nullptr;
            m_MeshUsers[j].Clear();
        }
}

// ------------------------------------------------------------------ bounds and scene

ParticleSystem* ParticleSystemRenderer::GetParticleSystem() const
{
    Zuvev::GameObject* go = GetGameObjectPtr();
    if (go == nullptr)
        return nullptr;
    return static_cast<ParticleSystem*>(go->QueryComponentExactTypeImplementation(ParticleSystem::GetClassIDStatic()));
}

void ParticleSystemRenderer::Update(const AABB& worldBounds)
{
    m_Bounds = worldBounds;
    BoundsChanged();
    UpdateManagerState(true);
}

AABB ParticleSystemRenderer::CalculateLocalBounds(const ParticleSystem& system)
{
    const MinMaxAABB& box = system.GetState().minMaxAABB;
    AABB result(box.GetCenter(), box.GetExtent());
    if (system.GetReadOnlyState().moveWithTransform)
    {
        AABB local = result;
        TransformAABB(local, system.GetState().localToWorld, result);
    }
    return result;
}

void ParticleSystemRenderer::UpdateLocalAABB()
{
    Transform* transform = QueryComponentTransform();
    if (transform == nullptr)
    {
        m_TransformInfo.localAABB = m_Bounds;
        return;
    }
    TransformAABBSlow(m_Bounds, transform->GetWorldToLocalMatrix(), m_TransformInfo.localAABB);
}

void ParticleSystemRenderer::UpdateTransformInfo()
{
    if (m_TransformDirty)
    {
        Transform* transform = QueryComponentTransform();
        m_TransformInfo.worldMatrix = Matrix4x4f::identity;
        m_TransformInfo.transformType =
            transform != nullptr ? (int32_t)transform->CalculateTransformMatrix(m_TransformInfo.worldMatrix) : (int32_t)kNoScaleTransform;
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();
    m_TransformInfo.worldAABB = m_Bounds;
}

void ParticleSystemRenderer::UpdateRenderer()
{
    if (GetParticleSystem() != nullptr)
    {
        SetVisible(true);
        BoundsChanged();
    }
    else
        UpdateManagerState(false);
    Renderer::UpdateRenderer();
}

void ParticleSystemRenderer::RendererBecameVisible()
{
    Renderer::RendererBecameVisible();
    if (ParticleSystem* system = GetParticleSystem())
        system->RendererBecameVisible();
}

void ParticleSystemRenderer::RendererBecameInvisible()
{
    Renderer::RendererBecameInvisible();
    if (ParticleSystem* system = GetParticleSystem())
        system->RendererBecameInvisible();
}

// ------------------------------------------------------------------ sorting

namespace
{
    void GenerateSortIndices(ParticleSort* records, const ParticleSystemParticles& ps, size_t n, int sortMode, const Vector3f& normal,
                             float distance)
    {
        switch (sortMode)
        {
            case kParticleSystemSortModeDistance:
                for (size_t i = 0; i < n; ++i)
                {
                    records[i].index = (uint32_t)i;
                    // Negative keys: the bit pattern grows with the distance.
                    records[i].key = std::min(Dot(normal, ps.position[i]) + distance, -1.1920929e-7F);
                }
                break;
            case kParticleSystemSortModeOldestInFront:
                for (size_t i = 0; i < n; ++i)
                {
                    records[i].index = (uint32_t)i;
                    records[i].key = 100.0F - ps.lifetime[i];
                }
                break;
            default:
                for (size_t i = 0; i < n; ++i)
                {
                    records[i].index = (uint32_t)i;
                    records[i].key = ps.lifetime[i];
                }
                break;
        }
    }

    void ApplySortRemap(ParticleSort* records, ParticleSystemParticles& ps, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
        {
            while (records[i].keyBits != (uint32_t)i)
            {
                const uint32_t d = records[i].keyBits;
                std::swap(records[i], records[d]);
                ps.element_swap(i, d);
            }
        }
    }
}

void ParticleSystemRenderer::Sort(const Matrix4x4f& particleToView, const Matrix4x4f& cameraToWorld, ParticleSystemParticles& ps, int sortMode)
{
    const size_t n = ps.array_size();
    if (n < 2 || sortMode < kParticleSystemSortModeDistance || sortMode > kParticleSystemSortModeYoungestInFront)
        return;
    Vector3f normal(particleToView.Get(2, 0), particleToView.Get(2, 1), particleToView.Get(2, 2));
    const float length = Magnitude(normal);
    normal = length > 0.0F ? normal / length : Vector3f(0.0F, 0.0F, 1.0F);
    const float distance = -Dot(normal, cameraToWorld.GetPosition());

    alignas(16) uint8_t stack[kStackScratchBytes - 15];
    const size_t bytes = n * sizeof(ParticleSort);
    ParticleSort* records =
        bytes + 15 <= kStackScratchBytes ? reinterpret_cast<ParticleSort*>(stack) : static_cast<ParticleSort*>(ZUVEV_MALLOC(kMemTempAlloc, bytes));
    GenerateSortIndices(records, ps, n, sortMode, normal, distance);
    std::sort(records, records + n, [](const ParticleSort& a, const ParticleSort& b) { return ParticleSort::CompareValue(a, b); });
    // Record j now holds the destination of particle j.
    for (size_t i = 0; i < n; ++i)
        records[records[i].index].keyBits = (uint32_t)i;
    ApplySortRemap(records, ps, n);
    if (records != reinterpret_cast<ParticleSort*>(stack))
        ZUVEV_FREE(kMemTempAlloc, records);
}
