#include "Runtime/Dynamics/CollisionMeshData.h"

void CollisionMeshData::AwakeFromLoadThreaded(Mesh& mesh)
{
}

void CollisionMeshData::VertexDataHasChanged()
{
    if (m_ConvexMesh != nullptr || m_TriangleMesh != nullptr)
        m_VertexDataChanged = true;
}

void CollisionMeshData::Cleanup()
{
    m_TriangleMesh = nullptr;
    m_ConvexMesh = nullptr;
}
