#include "Runtime/Dynamics/MeshCollider.h"

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsMeshCooking.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"

MeshCollider::MeshCollider(MemLabelIdentifier label, ObjectCreationMode mode) : Collider(label, mode) {}

void MeshCollider::Create(const Rigidbody* ignoreRigidbody)
{
    Mesh* mesh = m_Mesh;
    const Transform* transform = QueryComponentTransform();
    if (mesh == nullptr || transform == nullptr || GetDynamicsSDK() == nullptr)
    {
        Cleanup();
        return;
    }
    Matrix4x4f world;
    const TransformType transformType = transform->CalculateTransformMatrix(world);
    // Unscaled colliders share the mesh's cooked meshes; scaled ones cook
    // their own with the scale in the vertices, and the shape keeps it.
    physx::PxRefCounted* kitMesh = nullptr;
    bool own = false;
    if (transformType == kNoScaleTransform && GetIPhysics() != nullptr)
        kitMesh = PhysicsModuleMeshToPx(mesh->GetCollisionMesh().GetSharedMesh(*mesh, m_Convex));
    else
    {
        kitMesh = CreatePxMeshFromZuvevMesh(*mesh, m_Convex, Matrix4x4f(transform->GetWorldScale()), transformType);
        own = true;
    }
    if (kitMesh == nullptr)
    {
        Cleanup();
        // An empty mesh is no failure: extraction refuses it silently.
        if (mesh->GetVertexCount() != 0)
            if (PhysicsManager* manager = GetPhysicsManagerPtr())
                manager->AddPendingMeshColliderError(m_Convex ? "Couldn't cook the convex collision mesh." : "Couldn't cook the triangle collision mesh.",
                                                     *this);
        return;
    }
    if (m_Convex)
        FinalizeCreate(physx::PxConvexMeshGeometry(static_cast<physx::PxConvexMesh*>(kitMesh)), ignoreRigidbody);
    else
        FinalizeCreate(physx::PxTriangleMeshGeometry(static_cast<physx::PxTriangleMesh*>(kitMesh)), ignoreRigidbody);
    if (own)
        kitMesh->release();
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    RecreateCollider(nullptr);
}

void MeshCollider::SetConvex(bool convex)
{
    if (m_Convex == convex)
        return;
    m_Convex = convex;
    RecreateCollider(nullptr);
}

void MeshCollider::Reset()
{
    Collider::Reset();
    m_Convex = false;
    m_Mesh = PPtr<Mesh>();
}

Object* MeshCollider::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<MeshCollider>(label, mode); }

void MeshCollider::RegisterClass()
{
    if (Object::ClassIDToRTTI(Collider::GetClassIDStatic()) == nullptr)
        Collider::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Collider::GetClassIDStatic(), "MeshCollider", (int)sizeof(MeshCollider), &MeshCollider::PRODUCE, false, true);
}

IMPLEMENT_OBJECT_SERIALIZE(MeshCollider)

void RegisterClass_MeshCollider()
{
    RegisterInitializeClassCallback(MeshCollider::GetClassIDStatic(), &MeshCollider::RegisterClass, nullptr, nullptr, nullptr);
}
