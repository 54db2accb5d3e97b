#pragma once
// Stand-in for the renderer base class until rendering exists: the enabled
// switch, the material slots, the sorting layer and order, and the bounds a
// renderer keeps for the bounding utilities. A renderer caches its world
// matrix, transform type and world bounds from its transform and refreshes
// them when marked dirty: its kTransformChanged handler marks it whenever its
// transform or a parent's moves, turns or scales, and setting the local
// bounds marks it too; its local bounds are set by whoever owns its geometry.
// RegisterRendererStandIn gives the base row (25) the handler, which every
// renderer class inherits; the player's stand-in list calls it. A renderer
// may hold a custom property sheet of its own (what animated material values
// write into), shared by reference with whatever draws it, and keeps its
// realtime lightmap index (65535: none).
//
// Threads: main thread.

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

class ShaderPropertySheet;

namespace Zuvev
{
    class Material;
}

class Renderer : public Zuvev::Component
{
public:
    Renderer(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Renderer() override;
    static int GetClassIDStatic() { return 25; }

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    virtual int GetMaterialCount() const { return (int)m_Materials.size(); }
    // New slots are empty; a negative count is taken as 0.
    virtual void SetMaterialCount(int count);
    // Null for an empty slot or a missing material; an index outside the
    // slots logs an error and reads null.
    Zuvev::Material* GetMaterial(int index) const;
    // An index outside the slots logs an error and changes nothing.
    virtual void SetMaterial(PPtr<Zuvev::Material> material, int index);
    // The slot's material as an instance of this renderer's own: the first
    // call copies the material (named "<name> (Instance)") and assigns the
    // copy back to the slot; later calls return that copy. Null for an empty
    // slot or an index past the slots; a negative index logs an error. The
    // renderer does not own the copy's lifetime: it is an asset like any
    // other (destroyed with the unused assets).
    Zuvev::Material* GetAndAssignInstantiatedMaterial(int index, bool allowFromEditMode);

    int GetSortingLayerID() const { return m_SortingLayerID; }
    void SetSortingLayerID(int id) { m_SortingLayerID = id; }
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int16_t order) { m_SortingOrder = order; }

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

    // Null until something writes custom properties.
    const ShaderPropertySheet* GetCustomProperties() const { return m_CustomProperties; }
    // A sheet only this renderer holds: made empty when there is none, copied
    // first when others hold the current one. The caller writes into it and
    // then recomputes its hash.
    ShaderPropertySheet& GetCustomPropertiesRememberToUpdateHash();
    void ClearCustomProperties();

    uint16_t GetLightmapIndexDynamic() const { return m_LightmapIndexDynamic; }
    void SetLightmapIndexDynamic(uint16_t index) { m_LightmapIndexDynamic = index; }

private:
    // Logs the refused operation's error for an index outside the slots.
    bool CheckMaterialSlot(int index, const char* operation) const;

    std::vector<PPtr<Zuvev::Material> > m_Materials;
    ShaderPropertySheet* m_CustomProperties;
    uint16_t m_LightmapIndexDynamic;
    int m_SortingLayerID;
    int16_t m_SortingOrder;
    bool m_Enabled;
    AABB m_LocalAABB;
    AABB m_WorldAABB;
    Matrix4x4f m_WorldMatrix;
    TransformType m_TransformType;
    bool m_TransformDirty;
    bool m_BoundsDirty;
};

// The Renderer row's class initialiser, the kTransformChanged handler. Call
// before Object::CallInitializeClass.
void RegisterRendererStandIn();
