#include "Runtime/Graphics/ObjectBounds.h"

#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Transform.h"

namespace
{
    Renderer* FindRenderer(Zuvev::GameObject& gameObject)
    {
        return static_cast<Renderer*>(gameObject.QueryComponentImplementation(Renderer::GetClassIDStatic()));
    }

    bool HasExtent(const AABB& box)
    {
        return box.GetExtent().x != 0.0F || box.GetExtent().y != 0.0F || box.GetExtent().z != 0.0F;
    }
}

bool CalculateWorldAABB(Zuvev::GameObject& gameObject, AABB& result)
{
    if (Renderer* renderer = FindRenderer(gameObject))
    {
        renderer->GetWorldAABB(result);
        if (HasExtent(result))
            return true;
    }
    result = AABB(Vector3f::zero, Vector3f::zero);
    return false;
}

AABB CalculateWorldAABB(Zuvev::GameObject& gameObject)
{
    AABB result;
    CalculateWorldAABB(gameObject, result);
    return result;
}

bool CalculateLocalAABB(Zuvev::GameObject& gameObject, AABB& result)
{
    Renderer* renderer = FindRenderer(gameObject);
    Transform* transform = gameObject.QueryComponentTransform();
    if (renderer != nullptr && transform != nullptr)
    {
        if (renderer->IsTransformInfoDirty())
            renderer->UpdateTransformInfo();
        const AABB& local = renderer->GetLocalAABB();
        if (HasExtent(local))
        {
            const Matrix4x4f matrix = transform->GetWorldToLocalMatrix() * renderer->GetWorldMatrix();
            TransformAABB(local, matrix, result);
            return true;
        }
    }
    result = AABB(Vector3f::zero, Vector3f::zero);
    return false;
}
