#include "Runtime/Dynamics/CollisionMeshData.h"

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"

CollisionMeshData::~CollisionMeshData()
{
    Cleanup();
}

void CollisionMeshData::AwakeFromLoadThreaded(Mesh& mesh)
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return;
    const Matrix4x4f& identity = Matrix4x4f::identity;
    const int usage = mesh.GetMeshUsageFlags();
    if ((usage & Mesh::kMeshUsageTriangleCollision) != 0 && m_TriangleMesh == nullptr)
        m_TriangleMesh = physics->CreateNxMeshFromZuvevMesh(&mesh, false, identity, kNoScaleTransform);
    if ((usage & Mesh::kMeshUsageConvexCollision) != 0 && m_ConvexMesh == nullptr)
        m_ConvexMesh = physics->CreateNxMeshFromZuvevMesh(&mesh, true, identity, kNoScaleTransform);
}

void CollisionMeshData::VertexDataHasChanged()
{
    if (m_TriangleMesh != nullptr || m_ConvexMesh != nullptr)
        m_VertexDataChanged = true;
}

PhysicsModuleMesh* CollisionMeshData::GetSharedMesh(Mesh& mesh, bool convex)
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return nullptr;
    if (m_VertexDataChanged)
    {
        Cleanup();
        m_VertexDataChanged = false;
    }
    PhysicsModuleMesh*& held = convex ? m_ConvexMesh : m_TriangleMesh;
    if (held == nullptr)
        held = physics->CreateNxMeshFromZuvevMesh(&mesh, convex, Matrix4x4f::identity, kNoScaleTransform);
    return held;
}

void CollisionMeshData::Cleanup()
{
    IPhysics* physics = GetIPhysics();
    if (m_TriangleMesh != nullptr)
    {
        if (physics != nullptr)
            physics->ReleaseNxTriangleMesh(m_TriangleMesh);
        m_TriangleMesh = nullptr;
    }
    if (m_ConvexMesh != nullptr)
    {
        if (physics != nullptr)
            physics->ReleaseNxConvexMesh(m_ConvexMesh);
        m_ConvexMesh = nullptr;
    }
}

void CollisionMeshData::CreateFromBakedBytes(const dynamic_array<uint8_t>& convex, const dynamic_array<uint8_t>& triangles)
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return;
    // A mesh read again replaces what it held.
    if (!convex.empty())
    {
        if (m_ConvexMesh != nullptr)
            physics->ReleaseNxConvexMesh(m_ConvexMesh);
        m_ConvexMesh = physics->CreateNxMeshFromNxStream(true, convex.data(), (uint32_t)convex.size());
    }
    if (!triangles.empty())
    {
        if (m_TriangleMesh != nullptr)
            physics->ReleaseNxTriangleMesh(m_TriangleMesh);
        m_TriangleMesh = physics->CreateNxMeshFromNxStream(false, triangles.data(), (uint32_t)triangles.size());
    }
}
