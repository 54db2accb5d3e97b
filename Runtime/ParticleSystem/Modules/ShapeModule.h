#pragma once
// Places new particles on or in an emitter shape and gives them their
// direction: the twelve primitive shapes (spheres, hemispheres, cones, box,
// circles, line). The mesh shapes (types 6, 13 and 14) keep their stored
// settings here; until their mesh sources exist they leave the particles as
// the initial module wrote them. Start runs in the system's update job and
// advances the module's generator; loading runs on the main thread.

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class Mesh;
class MeshRenderer;
class SkinnedMeshRenderer;
class ParticleSystemParticles;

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

class ShapeModule : public ParticleSystemModule
{
public:
    ShapeModule();

    // Moves particles [first, count) onto the shape and redirects them; matrix
    // as given to InitialModule::Start. The time is not used.
    void Start(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& particles,
               const Matrix4x4f& matrix, size_t first, float time, bool writeAxisOfRotation);
    // Grows bounds to hold every particle the shape can emit with a travel
    // distance in (travel.x, travel.y); scale: the state's shape scale.
    void CalculateProceduralBounds(MinMaxAABB& bounds, const Vector3f& scale, const Vector2f& travel) const;

    void CheckConsistency();
    void AwakeFromLoad(const ParticleSystemReadOnlyState& readOnly) { ResetSeed(readOnly); }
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

private:
    Rand m_Random;
};

// The common store step: the shape point p (scaled by shapeScale, turned by
// matrix) moves the particle, the direction d (or a random one) replaces its
// direction with its speed kept.
void EmitterStoreData(const Matrix4x4f& matrix, const Vector3f& shapeScale, ParticleSystemParticles& particles, size_t index,
                      const Vector3f& point, Vector3f direction, Rand& random, bool randomDirection, bool writeAxisOfRotation);
