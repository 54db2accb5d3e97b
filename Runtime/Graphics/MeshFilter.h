#pragma once
// The component that names the mesh a game object draws (class 33). It pushes
// its mesh reference into the mesh renderer of the same game object when it
// is loaded and whenever a component is added, so the order in which the two
// awake or are added does not matter.
//
// Threads: main thread.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

class Mesh;

class MeshFilter : public Zuvev::Component
{
public:
    MeshFilter(MemLabelIdentifier label, ObjectCreationMode mode);
    ~MeshFilter() override;
    static int GetClassIDStatic() { return 33; }
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    // The older field name of m_Mesh and the add-component handler.
    static void InitializeClass();
    static void CleanupClass() {}

    DECLARE_OBJECT_SERIALIZE()

    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // Stores the reference and hands it to the renderer.
    void SetSharedMesh(PPtr<Mesh> mesh);
    // Gives the game object's mesh renderer (exactly that class, not one
    // derived from it) this filter's mesh when its reference differs.
    void AssignMeshToRenderer();

private:
    PPtr<Mesh> m_Mesh;
};

template<class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Zuvev::Component::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", 0x800);
}

void RegisterClass_MeshFilter();
