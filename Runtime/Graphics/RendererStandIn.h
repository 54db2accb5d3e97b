#pragma once
// Stand-in for the renderer base class until rendering exists: the bounds a
// renderer keeps for the bounding utilities. A renderer caches its world
// matrix, transform type and world bounds from its transform and refreshes
// them when marked dirty (the rendering subsystem's transform-changed handler
// marks it; until then callers do); its local bounds are set by whoever owns
// its geometry.
//
// Threads: main thread.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

class Renderer : public Zuvev::Component
{
public:
    Renderer(MemLabelIdentifier label, ObjectCreationMode mode);
    static int GetClassIDStatic() { return 25; }

    // Refreshes the cached transform information first when it is dirty.
    void GetWorldAABB(AABB& result);
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    void SetLocalAABB(const AABB& bounds) { m_LocalAABB = bounds; m_TransformDirty = true; }
    const Matrix4x4f& GetWorldMatrix() const { return m_WorldMatrix; }

    // The two dirty flags: the transform moved, the bounds changed.
    bool IsTransformInfoDirty() const { return m_TransformDirty || m_BoundsDirty; }
    void SetTransformInfoDirty() { m_TransformDirty = true; }
    // Cached world matrix, type and world bounds from the game object's transform.
    virtual void UpdateTransformInfo();

private:
    AABB m_LocalAABB;
    AABB m_WorldAABB;
    Matrix4x4f m_WorldMatrix;
    TransformType m_TransformType;
    bool m_TransformDirty;
    bool m_BoundsDirty;
};
