#pragma once
// The cooked physics meshes a mesh carries: made from baked bytes in the
// file or cooked on the loading thread, marked stale when the mesh's
// positions or indices change, released with the mesh.

class Mesh;

class CollisionMeshData
{
public:
    CollisionMeshData() = default;
    CollisionMeshData(const CollisionMeshData&) = delete;
    CollisionMeshData& operator=(const CollisionMeshData&) = delete;

    // Loading thread: cooks the meshes the mesh's usage flags want and that
    // are not there yet.
    void AwakeFromLoadThreaded(Mesh& mesh);
    void AwakeFromLoad(int mode) {}
    // Marks existing meshes stale.
    void VertexDataHasChanged();
    // Releases both meshes.
    void Cleanup();

    void* GetConvexMesh() const { return m_ConvexMesh; }
    void* GetTriangleMesh() const { return m_TriangleMesh; }
    bool HasVertexDataChanged() const { return m_VertexDataChanged; }

private:
    void* m_ConvexMesh = nullptr;
    void* m_TriangleMesh = nullptr;
    bool m_VertexDataChanged = false;
};
