#pragma once
// The 3D physics module: its registration with the module manager and the
// object behind IPhysics (Runtime/Interfaces/IPhysics.h), made at the
// module's initialisation and freed at its clean-up. The module keeps no
// state of its own: each operation forwards to the bodies, colliders,
// manager, cooking and kit of this library.
//
// Threads: registration, initialisation and clean-up on the main thread;
// the operations as IPhysics.h says.

#include "Runtime/Interfaces/IPhysics.h"

namespace physx
{
class PxRefCounted;
}

class PhysicsModule final : public IPhysics
{
public:
    void SetRigidBodyState(Rigidbody& body, const RigidBodyState& state) override;
    void GetRigidBodyState(Rigidbody& body, RigidBodyState& state) override;
    Vector3f GetRigidBodyVelocity(Rigidbody& body) override;
    Vector3f GetGravity() override;
    void CapsuleColliderSetHeight(CapsuleCollider& collider, float height) override;
    ScriptingObjectPtr ConvertContactToMono(void* collision) override;
    int GetColliderMaterialInstanceID(Collider& collider) override;
    int GetColliderSharedMeshInstanceID(MeshCollider& collider) override;
    PhysicsModuleMesh* CreateNxMeshFromZuvevMesh(Mesh* mesh, bool convex, const Matrix4x4f& matrix, TransformType transformType) override;
    void BakeNxMeshStreamFromZuvevMesh(Mesh* mesh, bool convex, bool bigEndian, dynamic_array<uint8_t>& bytes) override;
    void SetUpSkinnedBuffersOnSkinnedCloth(Zuvev::ClothBase& cloth, void* vertices, void* normals, void* tangents, size_t stride, bool readBack) override;
    void ReleaseHeightField(PhysicsModuleMesh* heightField) override;
    PhysicsModuleMesh* CreateNxHeightField(const physx::PxHeightFieldDesc& desc) override;
    void ReleaseNxTriangleMesh(PhysicsModuleMesh* mesh) override;
    void ReleaseNxConvexMesh(PhysicsModuleMesh* mesh) override;
    PhysicsModuleMesh* CreateNxMeshFromNxStream(bool convex, const uint8_t* data, uint32_t size) override;
    void DeleteMemoryStream(PhysicsModuleStream* stream) override;
};

// A module mesh handle is the kit object itself.
inline physx::PxRefCounted* PhysicsModuleMeshToPx(PhysicsModuleMesh* mesh) { return reinterpret_cast<physx::PxRefCounted*>(mesh); }
inline PhysicsModuleMesh* PxToPhysicsModuleMesh(physx::PxRefCounted* mesh) { return reinterpret_cast<PhysicsModuleMesh*>(mesh); }

// Makes the module object (the Physics label) and registers it with
// SetIPhysics; nothing when it exists.
void InitializePhysicsModule();
// Frees the registered object and registers null; nothing when there is none.
void CleanupPhysicsModule();
// Adds the module's internal-call registration (empty: the physics calls
// are registered with the engine's), initialisation and clean-up to the
// module manager.
void RegisterModule_Physics();
