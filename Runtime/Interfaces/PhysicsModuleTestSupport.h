#pragma once
// Shared by the tests and benchmarks whose 3D physics double answers only a
// few operations: every other one does nothing, answers zero or null, and an
// empty bake.

#include "Runtime/Interfaces/IPhysics.h"

class InertPhysics : public IPhysics
{
public:
    void SetRigidBodyState(Rigidbody&, const RigidBodyState&) override {}
    void GetRigidBodyState(Rigidbody&, RigidBodyState&) override {}
    Vector3f GetRigidBodyVelocity(Rigidbody&) override { return Vector3f(0.0F, 0.0F, 0.0F); }
    Vector3f GetGravity() override { return Vector3f(0.0F, 0.0F, 0.0F); }
    void CapsuleColliderSetHeight(CapsuleCollider&, float) override {}
    ScriptingObjectPtr ConvertContactToMono(void*) override { return nullptr; }
    int GetColliderMaterialInstanceID(Collider&) override { return 0; }
    int GetColliderSharedMeshInstanceID(MeshCollider&) override { return 0; }
    PhysicsModuleMesh* CreateNxMeshFromZuvevMesh(Mesh*, bool, const Matrix4x4f&, TransformType) override { return nullptr; }
    void BakeNxMeshStreamFromZuvevMesh(Mesh*, bool, bool, dynamic_array<uint8_t>& bytes) override { bytes.clear(); }
    void SetUpSkinnedBuffersOnSkinnedCloth(Zuvev::ClothBase&, void*, void*, void*, size_t, bool) override {}
    void ReleaseHeightField(PhysicsModuleMesh*) override {}
    PhysicsModuleMesh* CreateNxHeightField(const physx::PxHeightFieldDesc&) override { return nullptr; }
    void ReleaseNxTriangleMesh(PhysicsModuleMesh*) override {}
    void ReleaseNxConvexMesh(PhysicsModuleMesh*) override {}
    PhysicsModuleMesh* CreateNxMeshFromNxStream(bool, const uint8_t*, uint32_t) override { return nullptr; }
    void DeleteMemoryStream(PhysicsModuleStream*) override {}
};
