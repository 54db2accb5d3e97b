#pragma once
// The cloth component (class 183): simulates the mesh of the skinned mesh
// renderer on its game object as a kit cloth in the physics manager's cloth
// scene. Each frame the renderer hands its skinned vertices over
// (SetUpSkinnedBuffers): they become the particles' motion and separation
// constraints; after the cloth scene's step the simulated positions and
// recomputed normals go back into the renderer's buffers
// (ReadBackSkinnedBuffers). Particles live in the root bone's space.
//
// Threads: main thread; the renderer's buffers are its own for the frame's
// skinning and upload.

#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Interfaces/ClothBase.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"

class Mesh;
class SkinnedMeshRenderer;
class SphereCollider;
class CapsuleCollider;
class Transform;
namespace physx
{
class PxCloth;
class PxClothFabric;
class PxScene;
}

// How far a particle may leave its skinned position, and the backstop.
struct ClothConstrainCoefficients
{
    float maxDistance;
    float collisionSphereDistance;
    DECLARE_SERIALIZE(ClothConstrainCoefficients)
};

// One sphere when both name the same collider, a tapered capsule otherwise.
struct ClothSphereColliderPair
{
    PPtr<SphereCollider> first;
    PPtr<SphereCollider> second;
    DECLARE_SERIALIZE(ClothSphereColliderPair)
};

namespace Zuvev
{
class Cloth : public Component, public ClothBase
{
public:
    Cloth(MemLabelIdentifier label, ObjectCreationMode mode);

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 183; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    // Out-of-range settings take the value their setter would.
    void CheckConsistency() override;
    // Creates the cloth when the game object is active.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    void MainThreadCleanup() override;

    // The kit cloth from the renderer's mesh; logs and leaves none when the
    // renderer, its mesh's data or the fabric is missing, or every particle
    // is fixed.
    void Create();
    void Cleanup();

    // Each stores the value (out-of-range values logged and clamped), then
    // applies it to the kit cloth when there is one.
    void SetBendingStiffness(float value);
    void SetStretchingStiffness(float value);
    void SetUseTethers(bool value);
    void SetUseGravity(bool value);
    void SetDamping(float value);
    void SetInertiaScale(float value);
    void SetFriction(float value);
    void SetCollisionMassScale(float value);
    void SetUseContinuousCollision(bool value);
    void SetUseVirtualParticles(bool value);
    void SetSolverFrequency(unsigned value);
    void SetSleepThreshold(float value);
    float GetBendingStiffness() const { return m_BendingStiffness; }
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    float GetCollisionMassScale() const { return m_CollisionMassScale; }
    unsigned GetSolverFrequency() const { return m_SolverFrequency; }
    void SetBlendWeight(float weight) { m_BlendWeight = weight; }
    // The next hand-over puts the particles on the skinned pose.
    void ClearTransformMotion() { m_Teleport = true; }

    // One per particle (resized at Create); set before Create to keep them.
    std::vector<ClothConstrainCoefficients>& GetCoefficients() { return m_Coefficients; }
    void SetSphereColliders(const std::vector<ClothSphereColliderPair>& pairs);
    void SetCapsuleColliders(const std::vector<PPtr<CapsuleCollider> >& capsules);

    // Every setting onto the kit cloth, in the kit's order.
    void ApplyConfiguration();
    // Per particle, the normalised sum of its triangles' face normals.
    void UpdateNormals();
    // The unique spheres and capsules anew, handed to the kit cloth.
    void SetupColliders();
    // The collision spheres from the colliders' current poses.
    void UpdateColliders();
    // From the renderer: its skinned vertices (stride bytes apart) and
    // normals (may be null) of this frame; with updateInPlace the simulated
    // vertices are written back at once.
    void SetUpSkinnedBuffers(void* vertices, void* normals, void* tangents, size_t stride, bool updateInPlace);
    void SetUpSkinnedBuffers(void* vertices, void* normals, size_t stride);
    // After the cloth scene's step: the particles into the remembered buffers.
    void ReadBackSkinnedBuffers();
    AABB GetWorldBounds() const override;

    physx::PxCloth* GetActor() const { return m_Cloth; }
    unsigned GetParticleCount() const { return m_NumParticles; }
    const dynamic_array<Vector3f>& GetVertices() const { return m_Vertices; }
    const dynamic_array<Vector3f>& GetNormals() const { return m_Normals; }
    const dynamic_array<uint16_t>& GetIndices() const { return m_Indices; }
    const dynamic_array<Vector4f>& GetCollisionSpheres() const { return m_CollisionSpheres; }
    const std::vector<PPtr<SphereCollider> >& GetUniqueSpheres() const { return m_UniqueSpheres; }

    // Settings, serialized (defaults in README.md).
    float m_BendingStiffness;
    float m_StretchingStiffness;
    bool m_UseTethers;
    bool m_UseGravity;
    float m_Damping;
    float m_InertiaScale;
    float m_Friction;
    float m_CollisionMassScale;
    bool m_UseContinuousCollision;
    bool m_UseVirtualParticles;
    unsigned m_SolverFrequency;
    float m_SleepThreshold;
    float m_BlendWeight;
    std::vector<ClothConstrainCoefficients> m_Coefficients;
    std::vector<PPtr<CapsuleCollider> > m_CapsuleColliders;
    std::vector<ClothSphereColliderPair> m_SphereColliders;

private:
    SkinnedMeshRenderer* FindRenderer() const;
    Transform& RootBone() const;
    void RemoveDegenerateTriangles();
    float AverageRootScale() const;
    void RefreshBounds();

    Vector3f m_BoundsCenter = Vector3f(0.0F, 0.0F, 0.0F);
    Vector3f m_BoundsExtents = Vector3f(0.0F, 0.0F, 0.0F);
    std::vector<PPtr<SphereCollider> > m_UniqueSpheres;
    std::vector<std::pair<int, int> > m_Capsules; // sphere pairs as unique-list positions
    dynamic_array<Vector4f> m_CollisionSpheres;
    physx::PxCloth* m_Cloth = nullptr;
    physx::PxScene* m_Scene = nullptr;
    // By reference: the renderer may go first.
    PPtr<SkinnedMeshRenderer> m_Renderer;
    PPtr<Mesh> m_Mesh;
    unsigned m_NumParticles = 0;
    unsigned m_NumSourceVertices = 0;
    dynamic_array<uint16_t> m_VertexRemap;
    dynamic_array<uint16_t> m_Indices;
    dynamic_array<Vector3f> m_Vertices;
    dynamic_array<Vector3f> m_Normals;
    void* m_VertexBuffer = nullptr;
    void* m_NormalBuffer = nullptr;
    size_t m_Stride = 0;
    Vector3f m_RootPosition = Vector3f(0.0F, 0.0F, 0.0F);
    bool m_Teleport = false;
    bool m_HasFixedParticles = false;
};
}

template<class TransferFunction>
void ClothConstrainCoefficients::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(maxDistance, "maxDistance");
    transfer.Transfer(collisionSphereDistance, "collisionSphereDistance");
}

template<class TransferFunction>
void ClothSphereColliderPair::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(first, "first");
    transfer.Transfer(second, "second");
}

template<class TransferFunction>
void Zuvev::Cloth::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
    transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
    transfer.Transfer(m_UseTethers, "m_UseTethers");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_UseContinuousCollision, "m_UseContinuousCollision");
    transfer.Transfer(m_UseVirtualParticles, "m_UseVirtualParticles");
    transfer.Align();
    transfer.Transfer(m_Damping, "m_Damping");
    transfer.Transfer(m_InertiaScale, "m_InertiaScale");
    transfer.Transfer(m_Friction, "m_Friction");
    transfer.Transfer(m_CollisionMassScale, "m_CollisionMassScale");
    transfer.Transfer(m_SolverFrequency, "m_SolverFrequency");
    transfer.Transfer(m_SleepThreshold, "m_SleepThreshold");
    transfer.Transfer(m_BlendWeight, "m_BlendWeight");
    transfer.Transfer(m_Coefficients, "m_Coefficients");
    transfer.Transfer(m_CapsuleColliders, "m_CapsuleColliders");
    transfer.Transfer(m_SphereColliders, "m_SphereColliders");
}

void RegisterClass_Cloth();
