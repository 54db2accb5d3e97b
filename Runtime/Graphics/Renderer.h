#pragma once
// The abstract component base of every drawable on a game object (class 25):
// the object-model side (Zuvev::Component) joined with what culling and the
// render loops see (BaseRenderer, the second base). It owns the material
// slots, the slot-to-sub-mesh mapping of static batches, the stored lighting,
// probe and sorting settings, and the renderer's membership in the renderer
// scene.
//
// Changes are batched: a transform or bounds change marks the renderer dirty
// and queues its scene node once for a bounds refresh; a change of enabled,
// visible or active state links the renderer into a pending list that
// UpdateAllRenderersInternal works off once per frame (and again, without the
// next-frame list, in each camera's custom cull).
//
// A renderer may hold a custom property sheet of its own (what animated
// material values write into), shared by reference with the render nodes
// that draw it and copied before it is written while shared.
//
// Threads: main thread; the pending lists are main-thread globals.

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/StoredEnum.h"

class ShaderPropertySheet;
class LODGroup;

namespace Zuvev
{
    class Material;
}

class Renderer : public Zuvev::Component, public BaseRenderer
{
public:
    Renderer(RendererType type, MemLabelIdentifier label, ObjectCreationMode mode);
    ~Renderer() override;
    static int GetClassIDStatic() { return 25; }
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();

    DECLARE_OBJECT_SERIALIZE()

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void SmartReset() override;
    void SupportedMessagesDidChange(int mask) override;
    void Deactivate(Zuvev::DeactivateOperation operation) override;

    // BaseRenderer.
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    int GetLayer() const override;
    void UpdateTransformInfo() override;
    // Derived classes compute their local bounds here; the base keeps them.
    virtual void UpdateLocalAABB() {}
    int GetMaterialCount() const override { return (int)m_Materials.size(); }
    // The slot's reference; a slot outside the list logs an error and reads null.
    PPtr<Zuvev::Material> GetMaterial(int index) const override;
    int GetSubsetIndex(int materialIndex) const override;
    virtual void SetSubsetIndex(int materialIndex, int subsetIndex);
    // Re-evaluates the scene membership (the pending-list entry point).
    virtual void UpdateRenderer();
    virtual void AddToScene();
    virtual void RemoveFromScene();

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool GetVisible() const { return m_Visible; }
    void SetVisible(bool visible);
    bool ShouldBeInScene() const;
    bool IsInScene() const { return m_SceneHandle != -1; }
    int GetSceneHandle() const { return m_SceneHandle; }
    void SetSceneHandle(int handle) { m_SceneHandle = handle; }
    // True queues the renderer for the next pending update (added or removed
    // then) unless it is queued already; false takes it off the pending lists.
    void UpdateManagerState(bool needsUpdate);

    // Works off the pending lists: with true the next-frame list is taken in
    // first; renderers queued during the walk wait for the next frame's pass.
    static void UpdateAllRenderersInternal(bool takeNextFrameList);
    static bool HasPendingUpdates();

    // Scene node upkeep; nothing while out of the scene.
    void BoundsChanged();
    void TransformChanged();
    void LayerMaskChanged();
    void UpdateSceneHandle();
    // The LOD group index and level mask of the scene node, from the LOD group (0 and 0 without).
    void UpdateLODGroup();

    // Writes an existing slot; a slot outside the list logs an error and
    // changes nothing.
    void SetMaterial(PPtr<Zuvev::Material> material, int index);
    // New slots are empty; a negative count is taken as 0.
    virtual void SetMaterialCount(int count);
    // The slot's material as this renderer's own instance (copied once, then
    // reused), assigned back to the slot, which the list grows to hold; an
    // empty slot or one past the list gets a copy of the default material. A
    // negative slot logs an error and answers null.
    Zuvev::Material* GetAndAssignInstantiatedMaterial(int index, bool allowFromEditMode);
    void ClearSubsetIndices();
    void HealSubsetIndices();
    const dynamic_array<uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }
    PPtr<Transform> GetStaticBatchRoot() const { return m_StaticBatchRoot; }
    void SetStaticBatchRoot(PPtr<Transform> root) { m_StaticBatchRoot = root; }
    // The transform drawn with: the game object's, or for a statically
    // batched renderer the batch root (null: the identity).
    Transform* GetTransform() const;

    int GetSortingLayerID() const { return m_SortingLayerID; }
    void SetSortingLayerID(int id) { m_SortingLayerID = id; }
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int16_t order) { m_SortingOrder = order; }
    int16_t GetSortingLayerValue() const { return m_SortingLayerValue; }
    void SetSortingLayerValue(int16_t value) { m_SortingLayerValue = value; }
    void UpdateGlobalLayeringData();

    // For renderers whose owner sets the geometry's bounds (no mesh of their own).
    void SetLocalAABB(const AABB& bounds);
    const AABB& GetLocalAABB() const { return m_TransformInfo.localAABB; }
    const Matrix4x4f& GetWorldMatrix() const { return m_TransformInfo.worldMatrix; }
    bool IsTransformInfoDirty() const { return m_TransformDirty || m_BoundsDirty; }
    void SetTransformInfoDirty() { TransformChanged(); }

    // A sheet only this renderer holds: made empty when there is none, copied
    // first when others hold the current one. The caller writes into it and
    // then recomputes its hash.
    ShaderPropertySheet& GetCustomPropertiesRememberToUpdateHash();
    void ClearCustomProperties();

    uint16_t GetLightmapIndexDynamic() const { return m_LightmapIndices.realtimeIndex; }
    void SetLightmapIndexDynamic(uint16_t index) { m_LightmapIndices.realtimeIndex = index; }

    void SetLODGroup(LODGroup* group) { m_LODGroup = group; }
    bool IsInPendingList() const { return m_UpdateNode.IsInList(); }

    // The Renderer part of a BaseRenderer that the scene holds.
    static Renderer* FromBaseRenderer(BaseRenderer* renderer) { return static_cast<Renderer*>(renderer); }

protected:
    // For a renderer drawn alone (Render, outside batching) whose geometry is
    // built after culling: the culling-output callbacks of its type with this
    // renderer alone and the render manager's current camera (none: nothing).
    void CullingOutputReadyForCurrentCamera();

private:
    bool CheckMaterialSlot(int index, const char* operation) const;

    int m_SceneHandle;
    dynamic_array<PPtr<Zuvev::Material> > m_Materials;
    dynamic_array<uint32_t> m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    LODGroup* m_LODGroup;
    ListNode<Renderer> m_UpdateNode;
    bool m_Enabled;
    bool m_Visible;
    int m_SortingLayerID;
    int16_t m_SortingOrder;
    int16_t m_SortingLayerValue;
};

template<class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Zuvev::Component::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", 1);
    transfer.Align();
    uint8_t castShadows = (uint8_t)m_CastShadows;
    TransferStoredEnum(transfer, castShadows, "m_CastShadows", kShadowCastingOff, kShadowCastingShadowsOnly, kShadowCastingOn, this);
    m_CastShadows = (ShadowCastingMode)castShadows;
    transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
    transfer.Align();
    transfer.Transfer(m_LightmapIndices.staticIndex, "m_LightmapIndex", 0x800001);
    transfer.Transfer(m_LightmapIndices.realtimeIndex, "m_LightmapIndexDynamic", 0x800001);
    transfer.Transfer(m_LightmapST, "m_LightmapTilingOffset", 0x800001);
    transfer.Transfer(m_LightmapSTDynamic, "m_LightmapTilingOffsetDynamic", 0x800001);
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", 1);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", 1);
    // Stored as a bool: any usage but 1 reads back (and stays) 0.
    bool useLightProbes = m_LightProbeUsage == 1;
    transfer.Transfer(useLightProbes, "m_UseLightProbes");
    m_LightProbeUsage = useLightProbes ? 1 : 0;
    transfer.Align();
    transfer.Transfer(m_ReflectionProbeUsage, "m_ReflectionProbeUsage");
    transfer.Transfer(m_ProbeAnchor, "m_ProbeAnchor");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", 1);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", 1);
    transfer.Align();
}

void RegisterClass_Renderer();
