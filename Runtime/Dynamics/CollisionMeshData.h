#pragma once
// The cooked physics meshes a mesh carries: a triangle mesh and a convex mesh
// of the 3D physics module (IPhysics), made after loading for the collision
// kinds the mesh's usage flags ask for, marked stale when the positions or
// indices change, and released with the mesh. Without a physics module
// nothing is made.
//
// Threads: AwakeFromLoadThreaded on the loading thread, before the mesh is
// handed to the main thread; everything else on the main thread.

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

class Mesh;
class PhysicsModuleMesh;

class CollisionMeshData
{
public:
    CollisionMeshData() = default;
    // Releases what is still held (Cleanup).
    ~CollisionMeshData();
    CollisionMeshData(const CollisionMeshData&) = delete;
    CollisionMeshData& operator=(const CollisionMeshData&) = delete;

    // Cooks the meshes the usage flags want (4 triangle, 2 convex) that are
    // not there yet; meshes made from baked bytes are kept.
    void AwakeFromLoadThreaded(Mesh& mesh);
    void AwakeFromLoad(AwakeFromLoadMode mode) {}
    // The positions or indices changed: the physics side's meshes are stale.
    void VertexDataHasChanged();
    // The convex (true) or triangle (false) mesh for colliders: stale meshes
    // are released first, a missing one is cooked now (identity, no scale).
    // Null without a physics module or when the mesh cannot be cooked.
    PhysicsModuleMesh* GetSharedMesh(Mesh& mesh, bool convex);
    // Releases the triangle mesh, then the convex mesh; a second call does nothing.
    void Cleanup();

    // The baked physics meshes, "m_BakedConvexCollisionMesh" and
    // "m_BakedTriangleCollisionMesh": written empty (nothing is baked); read
    // bytes become meshes when a physics module is there.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer, Mesh& mesh);
    // A mesh from each non-empty array, through IPhysics when present.
    void CreateFromBakedBytes(const dynamic_array<uint8_t>& convex, const dynamic_array<uint8_t>& triangles);

    PhysicsModuleMesh* GetTriangleMesh() const { return m_TriangleMesh; }
    PhysicsModuleMesh* GetConvexMesh() const { return m_ConvexMesh; }
    bool HasVertexDataChanged() const { return m_VertexDataChanged; }

private:
    PhysicsModuleMesh* m_ConvexMesh = nullptr;
    PhysicsModuleMesh* m_TriangleMesh = nullptr;
    bool m_VertexDataChanged = false;
};

template<class TransferFunction>
void CollisionMeshData::Transfer(TransferFunction& transfer, Mesh&)
{
    dynamic_array<uint8_t> convex(kMemTempAlloc), triangles(kMemTempAlloc);
    transfer.Transfer(convex, "m_BakedConvexCollisionMesh", kHideInEditorMask);
    transfer.Align();
    transfer.Transfer(triangles, "m_BakedTriangleCollisionMesh", kHideInEditorMask);
    transfer.Align();
    if (transfer.IsReading())
        CreateFromBakedBytes(convex, triangles);
}
