#pragma once
// Places new particles on or in an emitter shape and gives them their
// direction: the twelve primitive shapes (spheres, hemispheres, cones, box,
// circles, line) and the three mesh shapes (a mesh, a mesh renderer's mesh,
// a skinned mesh renderer's current pose) by vertex, edge or area-weighted
// triangle, tinted by vertex or material colours.
//
// Threads: Start runs in the system's update job and advances the module's
// generator; it reads only the mesh data the main thread acquired before the
// job (AcquireMeshData) and releases after it (ReleaseMeshData). Loading,
// the mesh cache and the mesh messages run on the main thread.

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Misc/UserList.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class Mesh;
class MeshRenderer;
class SkinnedMeshRenderer;
class ParticleSystemParticles;
class SharedMeshData;
struct SkinMeshInfo;

enum ParticleSystemShapeType
{
    kShapeSphere = 0,
    kShapeSphereShell = 1,
    kShapeHemiSphere = 2,
    kShapeHemiSphereShell = 3,
    kShapeCone = 4,
    kShapeBox = 5,
    kShapeMesh = 6,
    kShapeConeShell = 7,
    kShapeConeVolume = 8,
    kShapeConeVolumeShell = 9,
    kShapeCircle = 10,
    kShapeCircleEdge = 11,
    kShapeSingleSidedEdge = 12,
    kShapeMeshRenderer = 13,
    kShapeSkinnedMeshRenderer = 14,
    kShapeMax = 14,
};

// One emitting triangle of a mesh shape.
struct MeshTriangleData
{
    ColorRGBA32 color;
    float area;
    uint16_t indices[3];
};

// Fills one entry per triangle of a 16-bit triangle list (indices below the
// positions' vertex count) and returns the summed area.
float BuildMeshAreaTable(MeshTriangleData* out, StrideIterator<Vector3f> positions, const uint16_t* indices, int triangleCount, ColorRGBA32 color);
// Larger area first.
inline bool CompareMeshTriangleData(const MeshTriangleData& a, const MeshTriangleData& b) { return a.area > b.area; }

class ShapeModule : public ParticleSystemModule
{
public:
    // owner: the object the mesh's kDidModifyMesh and kDidDeleteMesh reach
    // (the particle system, which forwards them here); null in tests that
    // drive the module alone.
    explicit ShapeModule(Object* owner = nullptr);
    ~ShapeModule();
    // Settings, mesh cache and triangle table; neither the mesh link nor the
    // acquired data.
    ShapeModule(const ShapeModule& other);
    ShapeModule& operator=(const ShapeModule& other);

    // Moves particles [first, count) onto the shape and redirects them; matrix
    // as given to InitialModule::Start. The time is not used.
    void Start(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& particles,
               const Matrix4x4f& matrix, size_t first, float time, bool writeAxisOfRotation);
    // Grows bounds to hold every particle the shape can emit with a travel
    // distance in (travel.x, travel.y); scale: the state's shape scale.
    void CalculateProceduralBounds(MinMaxAABB& bounds, const Vector3f& scale, const Vector2f& travel) const;

    void CheckConsistency();
    // Reseeds and resolves the mesh source again.
    void AwakeFromLoad(const ParticleSystemReadOnlyState& readOnly);
    // Releases the mesh data and leaves the mesh's user list.
    void MainThreadCleanup();
    void ResetSeed(const ParticleSystemReadOnlyState& readOnly) { m_Random.Seed(GetModuleSeed(readOnly)); }
    Rand& GetRandom() { return m_Random; }

    DECLARE_SERIALIZE(ShapeModule)

    int type;              // a ParticleSystemShapeType, [0, 14] after a read
    float radius;
    float angle;           // cone half angle, degrees
    float length;          // cone volume length
    float boxX, boxY, boxZ;
    float arc;             // circle arc, degrees
    int placementMode;     // mesh shapes: 0 vertex, 1 edge, 2 triangle
    PPtr<Mesh> m_Mesh;
    PPtr<MeshRenderer> m_MeshRenderer;
    PPtr<SkinnedMeshRenderer> m_SkinnedMeshRenderer;
    int m_MeshMaterialIndex;
    float m_MeshNormalOffset;
    bool m_UseMeshMaterialIndex;
    bool m_UseMeshColors;
    bool randomDirection;

    // ---- mesh sources (main thread)
    bool IsMeshShape() const { return type == kShapeMesh || type == kShapeMeshRenderer || type == kShapeSkinnedMeshRenderer; }
    // Resolves the source mesh (by type), joins its user list, clamps the
    // material index and rebuilds the triangle table.
    void UpdateCachedMesh();
    // Rebuilds the triangle table from the cached mesh; data held from an
    // earlier acquire is taken again, so that it matches the table.
    void DidModifyMeshData();
    // Forgets the cached mesh (and its data) when it is this one.
    void DidDeleteMesh(Mesh* mesh);
    // Before an update: a reference on the cached mesh's vertex data and, for
    // a skinned renderer with bones, its pose under worldToLocal. Nothing when
    // data is held already.
    void AcquireMeshData(const Matrix4x4f& worldToLocal);
    void ReleaseMeshData();

    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    const AABB& GetCachedLocalBounds() const { return m_CachedLocalBounds; }
    const dynamic_array<MeshTriangleData>& GetTriangleTable() const { return m_Triangles; }
    float GetTotalArea() const { return m_TotalArea; }
    bool HoldsMeshData() const { return m_VertexData != nullptr; }
    const SkinMeshInfo* GetSkinInfo() const { return m_SkinInfo; }

private:
    void StartMesh(const ParticleSystemState& state, ParticleSystemParticles& ps, const Matrix4x4f& matrix, size_t first, bool writeAxisOfRotation);
    ColorRGBA32 SubMeshColor(int subMesh) const;
    void ClearMeshCache();

    Rand m_Random;
    Mesh* m_CachedMesh;
    AABB m_CachedLocalBounds;
    float m_TotalArea;
    SharedMeshData* m_VertexData;
    SkinMeshInfo* m_SkinInfo;
    dynamic_array<MeshTriangleData> m_Triangles;
    UserListNode m_MeshUser;
};

// The common store step: the shape point p (scaled by shapeScale, turned by
// matrix) moves the particle, the direction d (or a random one) replaces its
// direction with its speed kept.
void EmitterStoreData(const Matrix4x4f& matrix, const Vector3f& shapeScale, ParticleSystemParticles& particles, size_t index,
                      const Vector3f& point, Vector3f direction, Rand& random, bool randomDirection, bool writeAxisOfRotation);
