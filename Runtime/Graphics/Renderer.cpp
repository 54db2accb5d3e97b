#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"

#include <algorithm>
#include <string>

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/EventManager.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/RenderLoops/CameraCullingAndRendering.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/Graphics/LOD/LODGroup.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RendererAnimationBinding.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    typedef List<ListNode<Renderer> > RendererList;
    RendererList gRenderersToUpdate;
    RendererList gNextFrameUpdateRenderers;

    // Bit 4 of the supported-messages mask: a script wants "OnWillRenderObject".
    const unsigned kWillRenderObjectSupported = 1u << 4;

    void OnTransformChanged(void* receiver, int, MessageData&)
    {
        static_cast<Renderer*>(receiver)->TransformChanged();
    }

    void OnLayerChanged(void* receiver, int, MessageData&)
    {
        static_cast<Renderer*>(receiver)->LayerMaskChanged();
    }

    void NotifySceneHandleChange(BaseRenderer& renderer, int newHandle)
    {
        Renderer::FromBaseRenderer(&renderer)->SetSceneHandle(newHandle);
    }

    BaseRenderer* FindRenderer(int instanceID, int& sceneHandle)
    {
        Renderer* renderer = dynamic_instanceID_cast_object<Renderer>(InstanceIDToObject(instanceID));
        if (renderer == nullptr)
            return nullptr;
        sceneHandle = renderer->GetSceneHandle();
        return renderer;
    }

    void SendWillRenderObject(BaseRenderer& renderer)
    {
        if (renderer.GetRendererType() == kRendererIntermediate)
            return;
        MessageData data;
        Renderer::FromBaseRenderer(&renderer)->SendMessageAny(kOnWillRenderObject, data);
    }

    void UpdateAllRenderersEachFrame()
    {
        Renderer::UpdateAllRenderersInternal(true);
    }
    // Each camera's cull works off what changed since, without the next
    // frame's list.
    void UpdateAllRenderersForCull()
    {
        Renderer::UpdateAllRenderersInternal(false);
    }
}

Renderer::Renderer(RendererType type, MemLabelIdentifier label, ObjectCreationMode mode)
    : Zuvev::Component(label, mode)
    , BaseRenderer(type)
    , m_SceneHandle(-1)
    , m_Materials(label)
    , m_SubsetIndices(label)
    , m_LODGroup(nullptr)
    , m_UpdateNode(this)
    , m_Enabled(true)
    , m_Visible(true)
    , m_SortingLayerID(0)
    , m_SortingOrder(0)
    , m_SortingLayerValue(0)
{
    m_ReflectionProbeUsage = 1;
    m_LightProbeUsage = 1;
    m_TransformInfo.localAABB = AABB(Vector3f::zero, Vector3f::zero);
    m_TransformInfo.worldAABB = AABB(Vector3f::zero, Vector3f::zero);
}

Renderer::~Renderer()
{
    m_UpdateNode.RemoveFromList();
    ClearCustomProperties();
}

void Renderer::RegisterClass()
{
    Zuvev::Component::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Zuvev::Component::GetClassIDStatic(), "Renderer", (int)sizeof(Renderer), nullptr, true, false);
}

void Renderer::InitializeClass()
{
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kTransformChanged, &OnTransformChanged, MessageIdentifier::kIntParameter);
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kLayerChanged, &OnLayerChanged, 0);
    Zuvev::RendererSceneHooks hooks;
    hooks.notifySceneHandleChange = &NotifySceneHandleChange;
    hooks.findRenderer = &FindRenderer;
    hooks.sendWillRenderObject = &SendWillRenderObject;
    Zuvev::GetRendererScene().SetHooks(hooks);
    SetRenderManagerUpdateAllRenderersCallback(&UpdateAllRenderersEachFrame);
    CameraRendering::SetRendererUpdateCallback(&UpdateAllRenderersForCull);
    CameraRendering::InstallCameraFrameSteps();
    InitializeRendererAnimationBindingInterface();
}

void Renderer::CleanupClass()
{
    CleanupRendererAnimationBindingInterface();
    SetRenderManagerUpdateAllRenderersCallback(nullptr);
    CameraRendering::UninstallCameraFrameSteps();
    while (!gRenderersToUpdate.empty())
        RendererList::erase(*gRenderersToUpdate.begin());
    while (!gNextFrameUpdateRenderers.empty())
        RendererList::erase(*gNextFrameUpdateRenderers.begin());
}

IMPLEMENT_OBJECT_SERIALIZE(Renderer)

void RegisterClass_Renderer()
{
    RegisterInitializeClassCallback(Renderer::GetClassIDStatic(), &Renderer::RegisterClass, &Renderer::InitializeClass, nullptr, &Renderer::CleanupClass);
}

// --- life cycle -------------------------------------------------------------

void Renderer::MainThreadCleanup()
{
    m_UpdateNode.RemoveFromList();
    if (IsInScene())
        RemoveFromScene();
    if (m_LODGroup != nullptr)
        m_LODGroup->RemoveFromCachedRenderers(this);
    m_LODGroup = nullptr;
    Zuvev::Component::MainThreadCleanup();
}

void Renderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Zuvev::Component::AwakeFromLoad(mode);
    if ((mode & 1) == 0)
        SetVisible(m_Visible);
    if ((mode & (1 | kInstantiateOrCreateFromCodeAwakeFromLoad | kActivateAwakeFromLoad)) != 0)
    {
        // Without a tag manager (a program that installs none) every layer is the default's.
        const TagManager* tags = GetTagManagerPtr();
        m_SortingLayerValue = tags != nullptr ? (int16_t)tags->GetSortingLayerValueFromUniqueID((uint32_t)m_SortingLayerID) : 0;
    }
    UpdateManagerState(GetGameObjectPtr() != nullptr && IsActive());
    UpdateGlobalLayeringData();
}

void Renderer::CheckConsistency()
{
    Zuvev::Component::CheckConsistency();
    HealSubsetIndices();
}

void Renderer::SmartReset()
{
    Zuvev::Component::SmartReset();
    SetMaterialCount(1);
}

void Renderer::SupportedMessagesDidChange(int mask)
{
    if (IsInScene())
        Zuvev::GetRendererScene().GetRendererNode(m_SceneHandle).needsCullCallback = (mask & kWillRenderObjectSupported) != 0 ? 1 : 0;
}

void Renderer::Deactivate(Zuvev::DeactivateOperation operation)
{
    Zuvev::Component::Deactivate(operation);
    RemoveFromScene();
    m_UpdateNode.RemoveFromList();
}

// --- scene membership -------------------------------------------------------

bool Renderer::ShouldBeInScene() const
{
    return m_Enabled && m_Visible && GetGameObjectPtr() != nullptr && GetGameObjectPtr()->IsActive();
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    SetVisible(m_Visible);
}

void Renderer::SetVisible(bool visible)
{
    m_Visible = visible;
    const bool shouldBeInScene = ShouldBeInScene();
    if (shouldBeInScene == IsInScene())
        return;
    if (shouldBeInScene)
    {
        if (!m_UpdateNode.IsInList())
            gRenderersToUpdate.push_front(m_UpdateNode);
        return;
    }
    RemoveFromScene();
    m_UpdateNode.RemoveFromList();
    InvokeEvent(kBecameInvisible);
}

void Renderer::UpdateManagerState(bool needsUpdate)
{
    if (!needsUpdate)
        m_UpdateNode.RemoveFromList();
    else if (!m_UpdateNode.IsInList())
        gRenderersToUpdate.push_front(m_UpdateNode);
}

void Renderer::UpdateRenderer()
{
    const bool shouldBeInScene = ShouldBeInScene();
    if (shouldBeInScene && !IsInScene())
        AddToScene();
    else if (!shouldBeInScene && IsInScene())
        RemoveFromScene();
    else if (IsInScene())
        UpdateSceneHandle();
}

void Renderer::AddToScene()
{
    Zuvev::RendererScene& scene = Zuvev::GetRendererScene();
    m_SceneHandle = scene.AddRenderer(this);
    if (m_SceneHandle == -1)
    {
        // Refused while culling output is in use: try again next frame
        // rather than wait for an unrelated change to queue it.
        if (!m_UpdateNode.IsInList())
            gNextFrameUpdateRenderers.push_back(m_UpdateNode);
        return;
    }
    UpdateSceneHandle();
}

void Renderer::RemoveFromScene()
{
    if (!IsInScene())
        return;
    const int handle = m_SceneHandle;
    m_SceneHandle = -1;
    BaseRenderer* removed = Zuvev::GetRendererScene().RemoveRenderer(handle);
    if (removed != nullptr && IsVisibleInScene())
        RendererBecameInvisible();
}

void Renderer::UpdateAllRenderersInternal(bool takeNextFrameList)
{
    // Particle renderers read their system's particles: complete its jobs first.
    if (IParticleSystem* particles = GetIParticleSystem())
        particles->SyncJobs();
    if (takeNextFrameList)
        gRenderersToUpdate.splice_back(gNextFrameUpdateRenderers);
    // A private list for the walk: whatever is queued meanwhile lands in
    // gRenderersToUpdate and waits for the next frame.
    RendererList walking;
    walking.splice_back(gRenderersToUpdate);
    while (!walking.empty())
    {
        ListNode<Renderer>& node = *walking.begin();
        node.RemoveFromList();
        node.GetData()->UpdateRenderer();
    }
    gNextFrameUpdateRenderers.splice_back(gRenderersToUpdate);
}

bool Renderer::HasPendingUpdates()
{
    return !gRenderersToUpdate.empty() || !gNextFrameUpdateRenderers.empty();
}

// --- scene node upkeep ------------------------------------------------------

void Renderer::BoundsChanged()
{
    m_BoundsDirty = true;
    if (IsInScene())
        Zuvev::GetRendererScene().SetDirtyAABB(m_SceneHandle);
}

void Renderer::TransformChanged()
{
    m_TransformDirty = true;
    BoundsChanged();
}

void Renderer::LayerMaskChanged()
{
    if (IsInScene())
        Zuvev::GetRendererScene().GetRendererNode(m_SceneHandle).layer = GetLayer();
}

void Renderer::UpdateSceneHandle()
{
    if (!IsInScene())
        return;
    Zuvev::RendererScene& scene = Zuvev::GetRendererScene();
    AABB bounds;
    GetWorldAABB(bounds);
    scene.GetStaticBoundingBoxes()[m_SceneHandle] = bounds;
    SceneNode& node = scene.GetRendererNode(m_SceneHandle);
    node.dirtyBounds = 0;
    node.needsCullCallback = GetGameObjectPtr() != nullptr && (GetGameObjectPtr()->GetSupportedMessages() & kWillRenderObjectSupported) != 0 ? 1 : 0;
    node.layer = GetLayer();
    UpdateLODGroup();
}

void Renderer::UpdateLODGroup()
{
    if (!IsInScene())
        return;
    uint16_t index = 0;
    uint32_t mask = 0;
    if (m_LODGroup != nullptr)
        m_LODGroup->GetLODGroupIndexAndMask(GetInstanceID(), index, mask);
    SceneNode& node = Zuvev::GetRendererScene().GetRendererNode(m_SceneHandle);
    node.lodIndexIndex = 0;
    node.lodGroup = index;
    node.lodIndexMask = mask;
}

// --- visibility -------------------------------------------------------------

void Renderer::RendererBecameVisible()
{
    BaseRenderer::RendererBecameVisible();
    InvokeEvent(kBecameVisible);
    MessageData data;
    SendMessageAny(kBecameVisibleMessage, data);
}

void Renderer::RendererBecameInvisible()
{
    BaseRenderer::RendererBecameInvisible();
    MessageData data;
    SendMessageAny(kBecameInvisibleMessage, data);
    InvokeEvent(kBecameInvisible);
}

int Renderer::GetLayer() const
{
    return GetGameObjectPtr() != nullptr ? (int)GetGameObjectPtr()->GetLayer() : 0;
}

// --- transform info ---------------------------------------------------------

Transform* Renderer::GetTransform() const
{
    if (m_SubsetIndices.empty())
        return QueryComponentTransform();
    return m_StaticBatchRoot;
}

void Renderer::UpdateTransformInfo()
{
    if (m_TransformDirty)
    {
        Transform* transform = GetTransform();
        m_TransformInfo.worldMatrix = Matrix4x4f::identity;
        m_TransformInfo.transformType = transform != nullptr ? (int32_t)transform->CalculateTransformMatrix(m_TransformInfo.worldMatrix) : (int32_t)kNoScaleTransform;
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();
    TransformAABB(m_TransformInfo.localAABB, m_TransformInfo.worldMatrix, m_TransformInfo.worldAABB);
}

void Renderer::SetLocalAABB(const AABB& bounds)
{
    m_TransformInfo.localAABB = bounds;
    BoundsChanged();
}

void Renderer::UpdateGlobalLayeringData()
{
    m_GlobalLayeringData = (((uint32_t)(uint16_t)m_SortingLayerValue ^ 0x8000u) << 16) | (uint32_t)(uint16_t)((int)m_SortingOrder + 32768);
}

// --- materials and subset indices -------------------------------------------

void Renderer::SetMaterialCount(int count)
{
    count = std::max(count, 0);
    if (count == GetMaterialCount())
        return;
    m_Materials.resize_initialized((size_t)count, PPtr<Zuvev::Material>());
    HealSubsetIndices();
    BoundsChanged();
}

void Renderer::HealSubsetIndices()
{
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t oldSize = m_SubsetIndices.size();
    m_SubsetIndices.resize_initialized(m_Materials.size(), 0u);
    for (size_t i = oldSize; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = (uint32_t)i;
    BoundsChanged();
}

void Renderer::SetSubsetIndex(int materialIndex, int subsetIndex)
{
    if (m_SubsetIndices.empty())
    {
        m_SubsetIndices.resize_initialized(m_Materials.size(), 0u);
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = (uint32_t)i;
    }
    if (materialIndex >= 0 && materialIndex < (int)m_SubsetIndices.size())
        m_SubsetIndices[(size_t)materialIndex] = (uint32_t)subsetIndex;
    BoundsChanged();
}

int Renderer::GetSubsetIndex(int materialIndex) const
{
    if (m_SubsetIndices.empty() || materialIndex < 0 || materialIndex >= (int)m_SubsetIndices.size())
        return materialIndex;
    return (int)m_SubsetIndices[(size_t)materialIndex];
}

void Renderer::ClearSubsetIndices()
{
    m_SubsetIndices.clear();
    m_SubsetIndices.shrink_to_fit();
    BoundsChanged();
}

bool Renderer::CheckMaterialSlot(int index, const char* operation) const
{
    if (index >= 0 && index < GetMaterialCount())
        return true;
    ErrorString(Format("Renderer.%s: material slot %d is outside the renderer's %d slots.", operation, index, GetMaterialCount()).c_str());
    return false;
}

PPtr<Zuvev::Material> Renderer::GetMaterial(int index) const
{
    return CheckMaterialSlot(index, "GetMaterial") ? m_Materials[(size_t)index] : PPtr<Zuvev::Material>();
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
    // An empty slot, or one past the list, gets a copy of the default material.
    Zuvev::Material* material = index < GetMaterialCount() ? static_cast<Zuvev::Material*>(m_Materials[(size_t)index]) : nullptr;
    Zuvev::Material* instance = Zuvev::Material::GetInstantiatedMaterial(material, *this, allowFromEditMode);
    if (instance == material || instance == nullptr)
        return instance;
    SetMaterialCount(std::max(GetMaterialCount(), index + 1));
    m_Materials[(size_t)index] = PPtr<Zuvev::Material>(instance);
    return instance;
}

// --- custom properties ------------------------------------------------------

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

void Renderer::CullingOutputReadyForCurrentCamera()
{
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
    if (camera == nullptr)
        return;
    BaseRenderer* self = this;
    const CallbackArray<BaseRenderer**, int, Camera&>& callbacks = GlobalCallbacks::Get().cullingOutputReady[GetRendererType()];
    for (uint32_t i = 0; i < callbacks.GetNumRegistered(); ++i)
        callbacks[i](&self, 1, *camera);
}
