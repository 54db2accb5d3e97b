#pragma once
// The mesh collider (class 64): a shared mesh as a triangle mesh or, with
// m_Convex, its convex hull. Unscaled it uses the mesh's own cooked meshes
// (CollisionMeshData, cooked now when missing or stale); under a scale other
// than 1 it cooks the mesh with the transform's world scale (a flip under odd
// negative scale) into a kit mesh of its own, which its shape keeps. A mesh
// that cannot be cooked leaves the collider without a shape and queues the
// failure on the physics manager, which logs it at its next fixed step.
//
// Threads: main thread only.

#include "Runtime/Dynamics/Collider.h"

class Mesh;

class MeshCollider : public Collider
{
public:
    MeshCollider(MemLabelIdentifier label, ObjectCreationMode mode);

    void Create(const Rigidbody* ignoreRigidbody) override;
    // A new mesh or convex flag rebuilds the shape.
    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    void SetConvex(bool convex);
    bool GetConvex() const { return m_Convex; }

    void Reset() override;
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 64; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    bool m_Convex = false;
    PPtr<Mesh> m_Mesh;

protected:
    Vector3f GetLocalCenter() const override { return Vector3f(0.0F, 0.0F, 0.0F); }
};

template<class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.Transfer(m_Convex, "m_Convex");
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
}

void RegisterClass_MeshCollider();
