#pragma once
// The renderer that draws a mesh asset (class 23, renderer type 1) with the
// materials of its Renderer base. Its mesh filter (or a text mesh) hands it
// the mesh reference; the renderer resolves it once into its cached mesh and
// joins that mesh's user list, so the mesh's edits mark it dirty and its
// deletion drops the pointer. The local bounds come from the mesh, or from
// the sub-meshes a static batch gave the material slots.
//
// A render node carries a 48-byte MeshRenderingData snapshot holding four
// references to the mesh's CPU data and device buffers (and those of the
// additional vertex-streams mesh), so the render loops may draw the node on
// any thread after the mesh or the renderer has changed; the node's clean-up
// releases them.
//
// Threads: main thread, except the node callbacks.

#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Misc/UserList.h"

class Mesh;

class MeshRenderer : public Renderer
{
public:
    MeshRenderer(MemLabelIdentifier label, ObjectCreationMode mode);
    ~MeshRenderer() override;
    static int GetClassIDStatic() { return 23; }
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    // Registers the Renderer class first when it is not registered yet.
    static void RegisterClass();
    // The mesh users' messages: kDidModifyMesh, kDidModifyBounds, kDidDeleteMesh.
    static void InitializeClass();

    DECLARE_OBJECT_SERIALIZE()

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void UpdateLocalAABB() override;

    // BaseRenderer.
    bool AllowsBatching() const override { return true; }
    void RenderMultiple(const RenderMultipleMeshData& data, const ChannelAssigns& channels) override;
    // Draws one sub-mesh of the cached mesh; nothing without one.
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    // Appends the node with its mesh snapshot; -1 (nothing added) without a
    // cached mesh. A mesh with pending edits is uploaded first.
    int AddAsRenderNode(RenderNodeQueue& queue, int firstValue, int secondValue, int tag) override;
    // The cached mesh's instance ID while the renderer is part of a static
    // batch (it has subset indices), else 0.
    int GetStaticBatchIndex() const override { return GetMeshStaticBatchIndex(); }
    // The cached mesh's small mesh ID; 0 without a cached mesh.
    uint32_t GetMeshIDSmall() const override;

    int GetMeshStaticBatchIndex() const;

    // Stores the reference and resolves it (UpdateCachedMesh).
    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_SharedMesh; }
    // Resolves the shared mesh reference. A change of mesh (not the first
    // resolution after loading) drops the subset indices, which belong to the
    // old mesh's static batch; any change marks the bounds dirty and moves
    // the renderer to the new mesh's user list.
    void UpdateCachedMesh();
    // What is drawn, bounded and batched; null when the reference does not resolve.
    Mesh* GetMeshUsedForRendering() const { return m_CachedMesh; }
    // Null when unset or not loadable.
    Mesh* GetAdditionalVertexStreams() const;
    void SetAdditionalVertexStreams(PPtr<Mesh> mesh) { m_AdditionalVertexStreams = mesh; }

    // The mesh's bounds without subset indices; otherwise the union of the
    // bounds of the sub-meshes the slots draw. Subset indices come from files
    // and may name sub-meshes the mesh does not have: those are skipped, and
    // with none left the mesh's bounds are used.
    static void CalculateLocalAABB(AABB& result, const MeshRenderer& renderer, const Mesh& mesh);

    // The mesh-user link (for the mesh's messages).
    const UserListNode& GetMeshUserNode() const { return m_MeshNode; }
    // Called by the mesh's messages.
    void OnMeshChanged();
    void OnMeshDeleted() { m_CachedMesh = nullptr; }

private:
    UserListNode m_MeshNode;
    Mesh* m_CachedMesh;
    PPtr<Mesh> m_SharedMesh;
    PPtr<Mesh> m_AdditionalVertexStreams;
};

template<class TransferFunction>
void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    transfer.Transfer(m_AdditionalVertexStreams, "m_AdditionalVertexStreams", 1);
}

void RegisterClass_MeshRenderer();
