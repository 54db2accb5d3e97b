#pragma once
// The particle-system renderer (class 199, renderer type 8): draws the
// particles of the ParticleSystem on its game object. It holds the render
// settings (render mode, sort mode, on-screen size limits, stretch factors,
// normal direction, alignment, pivot and up to four particle meshes), keeps
// the world bounds the particle system reports after each update, and sorts
// a system's particles in place for the geometry jobs
// (ParticleSystemGeometryJob.h), which write its quads, or in mesh mode its
// particles' mesh copies, into the device's dynamic vertex buffer for one
// view at a time.
//
// Without a ParticleSystem on its game object the renderer stays out of the
// renderer scene. Render modes outside 0 to 4 draw nothing; sort modes
// outside 0 to 3 sort as None.
//
// Threads: main thread, except Sort, which runs in a geometry job on the
// job's own particle storage.

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Misc/UserList.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"

class Mesh;
class MeshVertexFormat;
class SharedMeshData;
class ParticleSystem;
class ParticleSystemParticles;
class Camera;
struct ParticleSystemTempData;
struct ParticleSystemParticlesTempData;
struct ParticleSystemSharedData;

enum ParticleSystemRenderMode
{
    kParticleSystemRenderModeBillboard = 0,
    kParticleSystemRenderModeStretch = 1,
    kParticleSystemRenderModeHorizontalBillboard = 2,
    kParticleSystemRenderModeVerticalBillboard = 3,
    kParticleSystemRenderModeMesh = 4,
};

enum ParticleSystemSortMode
{
    kParticleSystemSortModeNone = 0,
    kParticleSystemSortModeDistance = 1,          // farthest first
    kParticleSystemSortModeOldestInFront = 2,     // youngest drawn first, oldest last
    kParticleSystemSortModeYoungestInFront = 3,   // oldest drawn first, youngest last
};

enum ParticleSystemRenderSpace
{
    kParticleSystemRenderSpaceView = 0,
    kParticleSystemRenderSpaceWorld = 1,
    kParticleSystemRenderSpaceLocal = 2,
};

enum { kParticleSystemMaxMeshes = 4 };

// The render settings a geometry job copies: the stored values from the
// render mode to the pivot, then the cached mesh radius and mesh list.
struct ParticleSystemRendererData
{
    uint16_t renderMode = 0;
    uint16_t sortMode = 0;
    float minParticleSize = 0.0F;
    float maxParticleSize = 0.5F;
    float cameraVelocityScale = 0.0F;
    float velocityScale = 0.0F;
    float lengthScale = 2.0F;
    float sortingFudge = 0.0F;
    float normalDirection = 1.0F;
    int renderAlignment = 0;
    Vector3f pivot = Vector3f(0.0F, 0.0F, 0.0F);
    float cachedMeshRadius = 0.0F;
    Mesh* cachedMesh[kParticleSystemMaxMeshes] = {nullptr, nullptr, nullptr, nullptr};
};

enum
{
    kParticleMeshMaxChunks = 8,
    kParticleMeshChunkVertices = 32768,   // every chunk's indices stay below this, counted from its first vertex
};

// One mesh a mesh-mode job copies: its texture coordinate dimensions (0:
// absent), its vertex and index counts, the renderer's triangle list for it
// and the mesh's shared data, referenced for the job.
struct ParticleMeshData
{
    uint8_t texCoordDimensions[4] = {0, 0, 0, 0};
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    const uint16_t* indices = nullptr;
    SharedMeshData* sharedData = nullptr;
};

// The mesh-mode geometry of one renderer: the output vertex layout (one
// stream) and the draw chunks of fewer than 32,768 vertices each.
struct ParticleSystemTempMeshData
{
    uint16_t meshCount = 0;              // leading cached meshes with vertex data, 0 to 4
    uint16_t vertexStride = 0;
    uint16_t texCoordChannelCount = 0;   // 1 + the highest texture coordinate set of any used mesh
    uint16_t chunkCount = 0;             // 1 to 8
    int32_t normalTangentMask = 0;       // 130 with tangents, 2 with normals, else 0 (from the first mesh)
    uint32_t channelMask = 0;
    MeshVertexFormat* vertexFormat = nullptr;
    // At each chunk's end: the particle index, the total vertex and index counts.
    uint32_t chunkEnds[3][kParticleMeshMaxChunks] = {};
    ChannelInfo layout[kShaderChannelCount] = {};
    ParticleMeshData meshes[kParticleSystemMaxMeshes];

    uint32_t GetVertexCount() const { return chunkCount > 0 ? chunkEnds[1][chunkCount - 1] : 0; }
    uint32_t GetIndexCount() const { return chunkCount > 0 ? chunkEnds[2][chunkCount - 1] : 0; }
};

// The mesh of a particle among count meshes: from its seed, never stored.
int ChooseParticleMesh(uint32_t randomSeed, int count);

// Splits n particles (their seeds) into chunks in order; stops at the eighth
// chunk or where the next particle would pass maxVertices or maxIndices.
// Returns false when particles were left out.
bool SplitParticleMeshChunks(const uint32_t* seeds, size_t n, const ParticleMeshData* meshes, int meshCount, uint32_t maxVertices,
                             uint32_t maxIndices, ParticleSystemTempMeshData& out);

// One record of the sort: the particle index and its key, compared by the
// key's bit pattern as an unsigned integer, largest first.
struct ParticleSort
{
    uint32_t index;
    union
    {
        float key;
        uint32_t keyBits;
    };
    static bool CompareValue(const ParticleSort& a, const ParticleSort& b) { return a.keyBits > b.keyBits; }
};

class ParticleSystemRenderer : public Renderer
{
public:
    ParticleSystemRenderer(MemLabelIdentifier label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;
    static int GetClassIDStatic() { return 199; }
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    // The kDidDeleteMesh handler.
    static void InitializeClass();

    DECLARE_OBJECT_SERIALIZE()

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Size limits of at least 0 (the larger wins), the normal direction in [0, 1].
    void CheckConsistency() override;
    // The stored defaults, radius 0 and empty bounds; the base is not reset.
    void Reset() override;

    // BaseRenderer.
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    bool AllowsBatching() const override { return true; }
    void RenderMultiple(const RenderMultipleMeshData& data, const ChannelAssigns& channels) override;
    float GetSortingFudge() const override { return m_Data.sortingFudge; }
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    void UpdateRenderer() override;

    // The bounds the particle system last reported (world space).
    const AABB& GetStoredBounds() const { return m_Bounds; }

    // Rebuilds the cached mesh list (usable one-sub-mesh meshes, no gaps),
    // their triangle lists, the mesh-user links and the mesh radius.
    void UpdateCachedMesh();
    void OnDidDeleteMesh(Mesh* mesh);
    // Stores the particle system's world bounds and queues the renderer for the scene.
    void Update(const AABB& worldBounds);
    // The system's bounds in world space.
    static AABB CalculateLocalBounds(const ParticleSystem& system);

    // Main-thread render data of one geometry job: matrices, size limits,
    // camera velocity, render scale and tiles.
    void PrepareForRender(ParticleSystem& system, const Camera& camera, float farPlaneWidth, ParticleSystemTempData& out);
    // In the job: the camera-space terms, the sort, the module output, the
    // sheet tiles, spans, normal terms and the all-same-rotation test.
    static void PrepareForRenderThreaded(const ParticleSystemSharedData& modules, ParticleSystemParticlesTempData& moduleOutput,
                                         ParticleSystemParticles& ps, ParticleSystemTempData& renderData, const ParticleSystemRendererData& settings);
    // Reorders the storage by the sort mode; one particle or None changes nothing.
    static void Sort(const Matrix4x4f& particleToView, const Matrix4x4f& cameraToWorld, ParticleSystemParticles& particles, int sortMode);
    // Main thread, mesh mode: the used meshes (their shared data acquired for
    // the job), the output layout and the chunks of the particles in storage
    // order, whose last end is what the job may write. Too many vertices logs
    // "Mesh particle system has too many vertices - some particles will be ignored".
    void PrepareForMeshRender(ParticleSystemTempMeshData& out, const ParticleSystem& system) const;

    const ParticleSystemRendererData& GetData() const { return m_Data; }
    ParticleSystemRendererData& GetDataForWriting() { return m_Data; }
    int GetRenderMode() const { return m_Data.renderMode; }
    void SetRenderMode(int mode) { m_Data.renderMode = (uint16_t)mode; }
    int GetSortMode() const { return m_Data.sortMode; }
    void SetSortMode(int mode) { m_Data.sortMode = (uint16_t)mode; }
    PPtr<Mesh> GetMesh(int index) const { return m_Mesh[index]; }
    void SetMesh(int index, PPtr<Mesh> mesh) { m_Mesh[index] = mesh; }
    const dynamic_array<uint16_t>& GetCachedIndices(int index) const { return m_CachedIndexBuffer[index]; }

    // The geometry record of the last scheduling (ParticleSystemGeometryJob).
    struct GeometryRecord
    {
        DynamicVBOChunkHandle chunk;
        uint32_t vertexOffset = 0;
        uint32_t indexOffset = 0;
        uint32_t particleCount = 0;
        Matrix4x4f particleToWorld = Matrix4x4f::identity;
        Matrix4x4f viewMatrix = Matrix4x4f::identity;
        bool hasView = false;
        // Mesh mode: the layout and, once the job has run, its chunks (the job
        // writes them after its sort; the draw reads them behind its fence).
        ParticleSystemTempMeshData meshData;
    };
    GeometryRecord& GetGeometryRecord() { return m_Geometry; }

private:
    ParticleSystem* GetParticleSystem() const;
    void UnlinkMeshUsers();
    void DrawQuads(const ChannelAssigns& channels);
    void DrawMeshes(const ChannelAssigns& channels);

    ParticleSystemRendererData m_Data;
    PPtr<Mesh> m_Mesh[kParticleSystemMaxMeshes];
    dynamic_array<uint16_t> m_CachedIndexBuffer[kParticleSystemMaxMeshes];
    UserListNode m_MeshUsers[kParticleSystemMaxMeshes];
    AABB m_Bounds;
    GeometryRecord m_Geometry;
};

template<class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    transfer.Transfer(m_Data.renderMode, "m_RenderMode");
    transfer.Transfer(m_Data.sortMode, "m_SortMode");
    transfer.Transfer(m_Data.minParticleSize, "m_MinParticleSize");
    transfer.Transfer(m_Data.maxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_Data.cameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_Data.velocityScale, "m_VelocityScale");
    transfer.Transfer(m_Data.lengthScale, "m_LengthScale");
    transfer.Transfer(m_Data.sortingFudge, "m_SortingFudge");
    transfer.Transfer(m_Data.normalDirection, "m_NormalDirection");
    transfer.Transfer(m_Data.renderAlignment, "m_RenderAlignment");
    transfer.Transfer(m_Data.pivot, "m_Pivot", 0x200000);
    transfer.Transfer(m_Mesh[0], "m_Mesh");
    transfer.Transfer(m_Mesh[1], "m_Mesh1");
    transfer.Transfer(m_Mesh[2], "m_Mesh2");
    transfer.Transfer(m_Mesh[3], "m_Mesh3");
}

void RegisterClass_ParticleSystemRenderer();
