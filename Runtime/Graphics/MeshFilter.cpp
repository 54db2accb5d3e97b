#include "Runtime/Graphics/MeshFilter.h"

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Serialize/AllowNameConversions.h"

namespace
{
    void OnDidAddComponent(void* receiver, int, MessageData&)
    {
        static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
    }
}

MeshFilter::MeshFilter(MemLabelIdentifier label, ObjectCreationMode mode)
    : Zuvev::Component(label, mode)
{
}

MeshFilter::~MeshFilter() = default;

Object* MeshFilter::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<MeshFilter>(label, mode); }

void MeshFilter::RegisterClass()
{
    Zuvev::Component::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Zuvev::Component::GetClassIDStatic(), "MeshFilter", (int)sizeof(MeshFilter), &MeshFilter::PRODUCE, false, false);
}

void MeshFilter::InitializeClass()
{
    RegisterAllowNameConversion("MeshFilter", "m_LodMesh", "m_Mesh");
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kDidAddComponent, &OnDidAddComponent, 0);
}

IMPLEMENT_OBJECT_SERIALIZE(MeshFilter)

void RegisterClass_MeshFilter()
{
    RegisterInitializeClassCallback(MeshFilter::GetClassIDStatic(), &MeshFilter::RegisterClass, &MeshFilter::InitializeClass, nullptr, &MeshFilter::CleanupClass);
}

void MeshFilter::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Zuvev::Component::AwakeFromLoad(mode);
    AssignMeshToRenderer();
}

void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    AssignMeshToRenderer();
}

void MeshFilter::AssignMeshToRenderer()
{
    if (GetGameObjectPtr() == nullptr)
        return;
    MeshRenderer* renderer = GetGameObject().QueryComponentExactType<MeshRenderer>();
    if (renderer != nullptr && renderer->GetSharedMesh() != m_Mesh)
        renderer->SetSharedMesh(m_Mesh);
}
