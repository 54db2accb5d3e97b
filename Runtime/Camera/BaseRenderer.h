#pragma once
// The render-side half of everything that can be drawn: what the renderer
// scene, culling, the render loops and the render node queue see of a
// drawable. Component renderers carry it as their second base, one-frame
// renderers derive from it directly. It caches the renderer's placement in
// the world (TransformInfo), recomputed lazily behind two dirty flags, and the
// lighting inputs a draw needs.
//
// Threads: main thread. A flattened node is a self-contained copy, so render
// jobs touch the renderer only through its pointer for draws.

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class RenderNodeQueue;
class ShaderPropertySheet;
class Transform;
struct ChannelAssigns;
struct RenderMultipleMeshData;

namespace Zuvev
{
    class Material;
}

// Values given by the derived classes.
enum RendererType : uint8_t
{
    kRendererUnknown = 0,
    kRendererMesh = 1,
    kRendererSprite = 4,
    kRendererLegacyParticle = 5,
    kRendererTrail = 6,
    kRendererParticleSystem = 8,
    kRendererIntermediate = 10,
};

enum ShadowCastingMode : uint8_t
{
    kShadowCastingOff = 0,
    kShadowCastingOn = 1,
    kShadowCastingTwoSided = 2,
    kShadowCastingShadowsOnly = 3,
};

// Static lightmap index then realtime lightmap index; 0xFFFF means none,
// 0xFFFE is reserved.
struct LightmapIndices
{
    uint16_t staticIndex = 0xFFFF;
    uint16_t realtimeIndex = 0xFFFF;
};

// The cached world placement. After an update the world box is the local box
// transformed by the world matrix.
struct TransformInfo
{
    Matrix4x4f worldMatrix;
    AABB worldAABB;
    AABB localAABB;
    int32_t transformType = 0;
};

class BaseRenderer
{
public:
    explicit BaseRenderer(RendererType type);
    virtual ~BaseRenderer();
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    // Draws one sub-mesh with the bound material pass.
    virtual void Render(int subsetIndex, const ChannelAssigns& channels) = 0;
    // FlattenToRenderQueue of this renderer; returns the node index.
    virtual int AddAsRenderNode(RenderNodeQueue& queue, int firstValue, int secondValue, int tag);
    virtual bool AllowsBatching() const { return false; }
    virtual void RenderMultiple(const RenderMultipleMeshData& data, const ChannelAssigns& channels) {}
    virtual void RendererBecameVisible() { m_IsVisible = true; }
    virtual void RendererBecameInvisible() { m_IsVisible = false; }
    // The game-object layer, 0 to 31.
    virtual int GetLayer() const = 0;
    virtual float GetSortingFudge() const { return 0.0F; }
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Zuvev::Material> GetMaterial(int index) const = 0;
    virtual int GetSubsetIndex(int materialIndex) const { return materialIndex; }
    virtual int GetStaticBatchIndex() const { return 0; }
    virtual uint32_t GetMeshIDSmall() const { return 0; }
    virtual int GetDistanceSortPriority() const { return 0; }
    // Recomputes the transform info from the dirty flags; never clears them
    // (the base does, after calling it).
    virtual void UpdateTransformInfo() = 0;

    // Refresh the transform info when either dirty flag is set, then copy out.
    void GetWorldAABB(AABB& result);
    void GetLocalAABB(AABB& result);
    // The transform info after the same refresh.
    const TransformInfo& GetTransformInfo();

    // Appends one node for the renderer; returns its index (the node count
    // before the append). Derived renderers call it from AddAsRenderNode and
    // then fill in their additions.
    static int FlattenToRenderQueue(RenderNodeQueue& queue, BaseRenderer& renderer, int firstValue, int secondValue, int tag);

    RendererType GetRendererType() const { return m_RendererType; }
    bool IsVisibleInScene() const { return m_IsVisible; }
    bool IsTransformDirty() const { return m_TransformDirty; }
    bool IsBoundsDirty() const { return m_BoundsDirty; }

    ShadowCastingMode GetShadowCastingMode() const { return m_CastShadows; }
    void SetShadowCastingMode(ShadowCastingMode mode) { m_CastShadows = mode; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }

    // The renderer keeps one reference to its sheet; setting takes one more
    // of the new sheet and releases the old (null clears).
    ShaderPropertySheet* GetCustomProperties() const { return m_CustomProperties; }
    void SetCustomProperties(ShaderPropertySheet* sheet);

protected:
    void ClearDirtyFlags() { m_TransformDirty = false; m_BoundsDirty = false; }
    void RefreshTransformInfo()
    {
        if (m_TransformDirty || m_BoundsDirty)
        {
            UpdateTransformInfo();
            ClearDirtyFlags();
        }
    }

public:
    Vector4f m_LightmapST;          // scale (x, y) and offset (z, w) in the baked lightmap
    Vector4f m_LightmapSTDynamic;   // the same for the realtime lightmap
    LightmapIndices m_LightmapIndices;
    RendererType m_RendererType;
    ShadowCastingMode m_CastShadows = kShadowCastingOn;
    bool m_ReceiveShadows = true;
    bool m_IsVisible = false;
    int32_t m_ReflectionProbeUsage = 0;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;
    TransformInfo m_TransformInfo;
    ShaderPropertySheet* m_CustomProperties = nullptr;
    // Sorting layer value (upper 16 bits) and order (lower), each biased by 0x8000.
    uint32_t m_GlobalLayeringData = 0x80008000u;
    // 0 off, 1 interpolate at the anchor (or the bounds centre), 2 one fixed probe.
    int32_t m_LightProbeUsage = 0;
    // With usage 1 the search hint of the probe lookup (rewritten by each
    // lookup, hence mutable), with usage 2 the fixed probe.
    mutable int32_t m_LightProbeIndex = -1;
    PPtr<Transform> m_ProbeAnchor;
};
