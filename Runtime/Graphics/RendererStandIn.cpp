#include "Runtime/Graphics/RendererStandIn.h"

#include <algorithm>
#include <string>

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    // Any change of the transform or a parent's (position, rotation, scale,
    // parent) moves the world bounds.
    void OnTransformChanged(void* receiver, int, MessageData&)
    {
        static_cast<Renderer*>(receiver)->SetTransformInfoDirty();
    }

    void InitializeRendererClass()
    {
        Zuvev::GameObject::RegisterMessageHandler(Renderer::GetClassIDStatic(), kTransformChanged, &OnTransformChanged,
                                                  MessageIdentifier::kIntParameter);
    }
}

void RegisterRendererStandIn()
{
    // The row is abstract: no factory, only the class initialiser.
    SetClassTableStandIn(Renderer::GetClassIDStatic(), nullptr, 0, &InitializeRendererClass);
}

Renderer::Renderer(MemLabelIdentifier label, ObjectCreationMode mode)
    : Zuvev::Component(label, mode)
    , m_CustomProperties(nullptr)
    , m_LightmapIndexDynamic(0xFFFF)
    , m_SortingLayerID(0)
    , m_SortingOrder(0)
    , m_Enabled(true)
    , m_LocalAABB(Vector3f::zero, Vector3f::zero)
    , m_WorldAABB(Vector3f::zero, Vector3f::zero)
    , m_TransformType(kNoScaleTransform)
    , m_TransformDirty(true)
    , m_BoundsDirty(true)
{
}

Renderer::~Renderer()
{
    ClearCustomProperties();
}

ShaderPropertySheet& Renderer::GetCustomPropertiesRememberToUpdateHash()
{
    if (m_CustomProperties == nullptr)
        m_CustomProperties = ZUVEV_NEW(ShaderPropertySheet, GetMemoryLabel())(GetMemoryLabel());
    else if (m_CustomProperties->GetRefCount() > 1)
    {
        ShaderPropertySheet* copy = ZUVEV_NEW(ShaderPropertySheet, GetMemoryLabel())(GetMemoryLabel(), *m_CustomProperties);
        m_CustomProperties->Release(GetMemoryLabel());
        m_CustomProperties = copy;
    }
    return *m_CustomProperties;
}

void Renderer::ClearCustomProperties()
{
    if (m_CustomProperties != nullptr)
        m_CustomProperties->Release(GetMemoryLabel());
    m_CustomProperties = nullptr;
}

void Renderer::GetWorldAABB(AABB& result)
{
    if (IsTransformInfoDirty())
        UpdateTransformInfo();
    result = m_WorldAABB;
}

void Renderer::UpdateTransformInfo()
{
    Transform* transform = QueryComponentTransform();
    m_WorldMatrix = Matrix4x4f::identity;
    m_TransformType = transform != nullptr ? transform->CalculateTransformMatrix(m_WorldMatrix) : kNoScaleTransform;
    TransformAABB(m_LocalAABB, m_WorldMatrix, m_WorldAABB);
    m_TransformDirty = false;
    m_BoundsDirty = false;
}

void Renderer::SetMaterialCount(int count)
{
    m_Materials.resize((size_t)std::max(count, 0));
}

bool Renderer::CheckMaterialSlot(int index, const char* operation) const
{
    if (index >= 0 && index < GetMaterialCount())
        return true;
    ErrorString(Format("Renderer.%s: material slot %d is outside the renderer's %d slots.", operation, index, GetMaterialCount()).c_str());
    return false;
}

Zuvev::Material* Renderer::GetMaterial(int index) const
{
    return CheckMaterialSlot(index, "GetMaterial") ? static_cast<Zuvev::Material*>(m_Materials[(size_t)index]) : nullptr;
}

void Renderer::SetMaterial(PPtr<Zuvev::Material> material, int index)
{
    if (CheckMaterialSlot(index, "SetMaterial"))
        m_Materials[(size_t)index] = material;
}

Zuvev::Material* Renderer::GetAndAssignInstantiatedMaterial(int index, bool allowFromEditMode)
{
    if (index < 0)
    {
        ErrorString(Format("Renderer.GetAndAssignInstantiatedMaterial: material slot %d is negative.", index).c_str());
        return nullptr;
    }
    if (index >= GetMaterialCount())
        return nullptr;
    Zuvev::Material* material = GetMaterial(index);
    if (material == nullptr)
        return nullptr;
    Zuvev::Material* instance = Zuvev::Material::GetInstantiatedMaterial(material, *this, allowFromEditMode);
    if (instance != material)
        SetMaterial(PPtr<Zuvev::Material>(instance), index);
    return instance;
}
