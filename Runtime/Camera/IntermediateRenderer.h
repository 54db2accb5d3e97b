#pragma once
// One-frame renderers: draw requests issued by code (a canvas batch of the UI)
// that are culled, sorted and lit like component renderers without being game
// objects. They live in IntermediateRenderers containers (one in the renderer
// scene, drawn by every camera, one per camera) that are cleared every frame;
// the container owns its renderers. A renderer can be a user of an asset,
// which tells its users (IntermediateUsers) when it is deleted or its bounds
// change.
//
// Threads: created and cleared on the main thread; culling jobs read the
// containers' arrays, the drawing thread reads the renderers.

#include <cstdint>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/SceneNode.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"

class Camera;
class GfxBuffer;
class IntermediateRenderer;
class Mesh;
class ShaderPropertySheet;
class VertexDeclaration;

// A link of an asset's user list: an intrusive circular list. A lone link
// points at itself.
class IntermediateUserLink
{
public:
    explicit IntermediateUserLink(IntermediateRenderer* owner) : m_Owner(owner) {}
    ~IntermediateUserLink() { RemoveFromList(); }
    IntermediateUserLink(const IntermediateUserLink&) = delete;
    IntermediateUserLink& operator=(const IntermediateUserLink&) = delete;

    bool IsInList() const { return m_Next != this; }
    void RemoveFromList();
    IntermediateRenderer* GetOwner() const { return m_Owner; }

private:
    friend class IntermediateUsers;
    IntermediateUserLink* m_Prev = this;
    IntermediateUserLink* m_Next = this;
    IntermediateRenderer* m_Owner;
};

// The users of an asset (held by the asset).
class IntermediateUsers
{
public:
    enum NotifyKind
    {
        kAssetDeleted = 0,
        kAssetBoundsChanged = 1,
    };

    IntermediateUsers() : m_Root(nullptr) {}
    ~IntermediateUsers();
    IntermediateUsers(const IntermediateUsers&) = delete;
    IntermediateUsers& operator=(const IntermediateUsers&) = delete;

    void AddUser(IntermediateUserLink& link);
    bool HasUsers() const { return m_Root.IsInList(); }
    // Kind 0 calls OnAssetDeleted of every user, 1 OnAssetBoundsChanged;
    // other kinds do nothing.
    void Notify(int kind);
    // Notify, then unlink every user.
    void NotifyAndClear(int kind);

private:
    IntermediateUserLink m_Root;
};

class IntermediateRenderer : public BaseRenderer
{
public:
    IntermediateRenderer();
    ~IntermediateRenderer() override;

    // Stores the material, the layer (0 when outside 0..31), the shadow
    // settings and the fixed transform and bounds, then counts as visible.
    void Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Zuvev::Material> material, int layer,
                    ShadowCastingMode castShadows, bool receiveShadows);

    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Zuvev::Material> GetMaterial(int index) const override { return m_Material; }
    // Transform and bounds are fixed at initialisation.
    void UpdateTransformInfo() override {}

    virtual uint32_t GetLayerMask() const { return 1u << m_Layer; }
    virtual Mesh* GetMesh() const { return nullptr; }
    virtual void OnAssetDeleted() = 0;
    virtual void OnAssetBoundsChanged() {}
    virtual void UpdateAABB() {}

    IntermediateUserLink& GetUserLink() { return m_UserLink; }
    ShaderPropertySheet& GetProperties() { return *m_Properties; }

protected:
    IntermediateUserLink m_UserLink;
    PPtr<Zuvev::Material> m_Material;
    ShaderPropertySheet* m_Properties;  // created with the renderer, one reference
    int32_t m_Layer = 0;
};

// One UI canvas batch: a vertex and an index buffer drawn as sub-batches.
class CanvasBatchIntermediateRenderer : public IntermediateRenderer
{
public:
    struct SubBatch
    {
        DrawBuffersRange range;
        ShaderPropertySheet* properties;  // may be null; not owned
    };

    CanvasBatchIntermediateRenderer();
    ~CanvasBatchIntermediateRenderer() override;

    // Pool blocks: the deleting destructor returns the block to its pool.
    static void* operator new(size_t size);
    static void operator delete(void* pointer);

    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    int GetDistanceSortPriority() const override { return m_DistanceSortPriority; }
    // Frees the sub-batches: nothing is drawn afterwards.
    void OnAssetDeleted() override;

    void AddSubBatch(const DrawBuffersRange& range, ShaderPropertySheet* properties);
    const dynamic_array<SubBatch>& GetSubBatches() const { return m_SubBatches; }

    uint16_t m_DistanceSortPriority = 0;
    GfxBuffer* m_VertexBuffer = nullptr;
    GfxBuffer* m_IndexBuffer = nullptr;
    uint32_t m_VertexStride = 0;
    VertexDeclaration* m_VertexDeclaration = nullptr;

private:
    dynamic_array<SubBatch> m_SubBatches;
};

// The renderers of one container: scene nodes and world bounds, parallel.
class IntermediateRenderers
{
public:
    IntermediateRenderers();
    ~IntermediateRenderers();
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;

    // Takes ownership.
    void Add(IntermediateRenderer* renderer);
    // Destroys the renderers from first to the end; first must not exceed the count.
    void Clear(int first);
    int GetRendererCount() const { return (int)m_SceneNodes.size(); }
    const SceneNode* GetSceneNodes() const { return m_SceneNodes.data(); }
    const AABB* GetBoundingBoxes() const { return m_BoundingBoxes.data(); }

private:
    dynamic_array<SceneNode> m_SceneNodes;
    dynamic_array<AABB> m_BoundingBoxes;
};

// A canvas batch renderer from the pool, initialised and added to the
// camera's container, or to the renderer scene's without a camera. A camera's
// container is reached through the hook the camera code installs; without the
// hook the scene's container takes the renderer.
CanvasBatchIntermediateRenderer* AddCanvasIntermediateRenderer(GfxBuffer* vertexBuffer, VertexDeclaration* vertexDeclaration, uint32_t stride,
                                                               GfxBuffer* indexBuffer, const Matrix4x4f& matrix, int distanceSortPriority,
                                                               const AABB& localBounds, PPtr<Zuvev::Material> material, int layer,
                                                               ShadowCastingMode castShadows, bool receiveShadows, Camera* camera);

typedef IntermediateRenderers& CameraIntermediateRenderersFunction(Camera& camera);
void SetCameraIntermediateRenderersHook(CameraIntermediateRenderersFunction* function);

// The block pools of the one-frame renderers, created and destroyed with the runtime.
void InitializeIntermediateRendererPools();
void CleanupIntermediateRendererPools();
