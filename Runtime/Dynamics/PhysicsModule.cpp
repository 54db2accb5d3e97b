#include "Runtime/Dynamics/PhysicsModule.h"

#include "Platform/Physics3D/PhysX.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/Cloth.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicsContacts.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsMeshCooking.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Modules/ModuleManager.h"

#include <new>

namespace
{
PhysicsModule* s_Module = nullptr;

void RegisterModuleICalls_Physics() {}
void InitializeModule_Physics() { InitializePhysicsModule(); }
void CleanupModule_Physics() { CleanupPhysicsModule(); }

void ReleaseKitObject(PhysicsModuleMesh* mesh)
{
    if (mesh != nullptr && GetDynamicsSDK() != nullptr)
        PhysicsModuleMeshToPx(mesh)->release();
}
} // namespace

void PhysicsModule::SetRigidBodyState(Rigidbody& body, const RigidBodyState& state)
{
    body.SetPosition(state.position);
    body.SetRotation(state.rotation);
    body.SetVelocity(state.velocity);
    body.SetAngularVelocity(state.angularVelocity);
}

void PhysicsModule::GetRigidBodyState(Rigidbody& body, RigidBodyState& state)
{
    state.position = body.GetPosition();
    state.rotation = body.GetRotation();
    state.velocity = body.GetVelocity();
    state.angularVelocity = body.GetAngularVelocity();
}

Vector3f PhysicsModule::GetRigidBodyVelocity(Rigidbody& body) { return body.GetVelocity(); }

Vector3f PhysicsModule::GetGravity()
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr ? manager->GetGravity() : Vector3f(0.0F, -9.81F, 0.0F);
}

void PhysicsModule::CapsuleColliderSetHeight(CapsuleCollider& collider, float height) { collider.SetHeight(height); }

ScriptingObjectPtr PhysicsModule::ConvertContactToMono(void* collision) { return ::ConvertContactToMono(collision); }

int PhysicsModule::GetColliderMaterialInstanceID(Collider& collider) { return collider.GetMaterial(); }

int PhysicsModule::GetColliderSharedMeshInstanceID(MeshCollider& collider) { return collider.GetSharedMesh().GetInstanceID(); }

PhysicsModuleMesh* PhysicsModule::CreateNxMeshFromZuvevMesh(Mesh* mesh, bool convex, const Matrix4x4f& matrix, TransformType transformType)
{
    if (mesh == nullptr)
        return nullptr;
    return PxToPhysicsModuleMesh(CreatePxMeshFromZuvevMesh(*mesh, convex, matrix, transformType));
}

void PhysicsModule::BakeNxMeshStreamFromZuvevMesh(Mesh* mesh, bool convex, bool bigEndian, dynamic_array<uint8_t>& bytes)
{
    if (mesh == nullptr)
    {
        bytes.clear();
        bytes.shrink_to_fit();
        return;
    }
    BakePxMeshStreamFromZuvevMesh(*mesh, convex, bigEndian, bytes);
}

void PhysicsModule::SetUpSkinnedBuffersOnSkinnedCloth(Zuvev::ClothBase& cloth, void* vertices, void* normals, void* tangents, size_t stride,
                                                      bool readBack)
{
    // Every cloth base is the cloth component of this module.
    static_cast<Zuvev::Cloth&>(cloth).SetUpSkinnedBuffers(vertices, normals, tangents, stride, readBack);
}

void PhysicsModule::ReleaseHeightField(PhysicsModuleMesh* heightField) { ReleaseKitObject(heightField); }

PhysicsModuleMesh* PhysicsModule::CreateNxHeightField(const physx::PxHeightFieldDesc& desc)
{
    physx::PxPhysics* physics = GetDynamicsSDK();
    if (physics == nullptr)
        return nullptr;
    return PxToPhysicsModuleMesh(physics->createHeightField(desc));
}

void PhysicsModule::ReleaseNxTriangleMesh(PhysicsModuleMesh* mesh) { ReleaseKitObject(mesh); }

void PhysicsModule::ReleaseNxConvexMesh(PhysicsModuleMesh* mesh) { ReleaseKitObject(mesh); }

PhysicsModuleMesh* PhysicsModule::CreateNxMeshFromNxStream(bool convex, const uint8_t* data, uint32_t size)
{
    physx::PxPhysics* physics = GetDynamicsSDK();
    if (physics == nullptr || data == nullptr)
        return nullptr;
    // A borrowed stream only reads its buffer.
    MemoryStream stream(const_cast<uint8_t*>(data), size);
    if (convex)
        return PxToPhysicsModuleMesh(physics->createConvexMesh(stream));
    return PxToPhysicsModuleMesh(physics->createTriangleMesh(stream));
}

void PhysicsModule::DeleteMemoryStream(PhysicsModuleStream* stream)
{
    if (stream != nullptr)
        ZUVEV_FREE(kMemFile, stream);
}

void InitializePhysicsModule()
{
    if (s_Module != nullptr)
        return;
    s_Module = ZUVEV_NEW(PhysicsModule, kMemPhysics)();
    SetIPhysics(s_Module);
}

void CleanupPhysicsModule()
{
    if (s_Module == nullptr)
        return;
    SetIPhysics(nullptr);
    ZUVEV_DELETE(s_Module, kMemPhysics);
}

void RegisterModule_Physics()
{
    ModuleManager& modules = ModuleManager::Get();
    modules.GetInternalCallRegistrationCallbacks().Register(&RegisterModuleICalls_Physics);
    modules.GetSetupCallbacks().Register(&InitializeModule_Physics);
    modules.GetCleanupCallbacks().Register(&CleanupModule_Physics);
}
