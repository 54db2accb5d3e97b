#include "Runtime/Graphics/RendererStandIn.h"

#include "Runtime/Graphics/Transform.h"

Renderer::Renderer(MemLabelIdentifier label, ObjectCreationMode mode)
    : Zuvev::Component(label, mode)
    , m_LocalAABB(Vector3f::zero, Vector3f::zero)
    , m_WorldAABB(Vector3f::zero, Vector3f::zero)
    , m_TransformType(kNoScaleTransform)
    , m_TransformDirty(true)
    , m_BoundsDirty(true)
{
}

void Renderer::GetWorldAABB(AABB& result)
{
    if (IsTransformInfoDirty())
        UpdateTransformInfo();
    result = m_WorldAABB;
}

void Renderer::UpdateTransformInfo()
{
    Transform* transform = QueryComponentTransform();
    m_WorldMatrix = Matrix4x4f::identity;
    m_TransformType = transform != nullptr ? transform->CalculateTransformMatrix(m_WorldMatrix) : kNoScaleTransform;
    TransformAABB(m_LocalAABB, m_WorldMatrix, m_WorldAABB);
    m_TransformDirty = false;
    m_BoundsDirty = false;
}
