#include "Runtime/Graphics/Substance/SubstanceSystem.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Substance/SubstanceData.h"
#include "Runtime/Modules/WorldPlaying.h"

namespace
{
    SubstanceSystem* g_SubstanceSystem = nullptr;
}

SubstanceSystem* GetSubstanceSystem()
{
    return g_SubstanceSystem;
}

void SetSubstanceSystem(SubstanceSystem* system)
{
    g_SubstanceSystem = system;
}

SubstanceSystem::SubstanceSystem(SubstanceContext* kitContext) : m_KitContext(kitContext), m_WorkerFrontQueue(kMemSubstance) {}

SubstanceSystem::~SubstanceSystem()
{
    for (SubstanceMessage& message : m_WorkerFrontQueue)
        FreeMessage(message);
}

// The copies queued for the worker belong to their message.
void SubstanceSystem::FreeMessage(SubstanceMessage& message)
{
    switch (message.kind)
    {
        case SubstanceMessage::kClearCache:
        case SubstanceMessage::kProcessTextures:
        case SubstanceMessage::kIntegrateMaterial:
        {
            ProceduralMaterialData* data = static_cast<ProceduralMaterialData*>(message.first.pointer);
            if (data != nullptr)
                ZUVEV_DELETE(data, kMemSubstance);
            break;
        }
        case SubstanceMessage::kReleaseHandle:
            substanceHandleRelease(static_cast<SubstanceHandle_*>(message.first.pointer));
            break;
        default:
            break;
    }
    message.kind = SubstanceMessage::kNothing;
}

bool SubstanceSystem::IsProcessing() const
{
    return m_MessagesInFlight.load() > 0 || m_PendingUploads.load() > 0 || m_PendingFences.load() > 0;
}

void SubstanceSystem::PostToWorker(const SubstanceMessage& message)
{
    m_MessagesInFlight.fetch_add(1);
    m_WorkerFrontQueue.push_back(message);
}

bool SubstanceSystem::FrontQueueHolds(uint32_t kind, int materialInstanceID) const
{
    for (const SubstanceMessage& message : m_WorkerFrontQueue)
        if (message.kind == kind && static_cast<const ProceduralMaterialData*>(message.first.pointer)->materialInstanceID == materialInstanceID)
            return true;
    return false;
}

void SubstanceSystem::QueueSubstance(ProceduralMaterial& material, bool release)
{
    if (material.IsFlagged(kProceduralBroken) || !material.ThrowOrWarnIfMaterialIsFrozen("QueueSubstance"))
        return;
    SubstanceHandle_* handle = material.GetSubstanceHandle();
    if (handle == nullptr)
    {
        if (IsWorldPlaying() && (material.GetLoadingBehavior() == kProceduralLoadingNothing || material.GetLoadingBehavior() == kProceduralLoadingCacheOnly))
            material.EnableFlag(kProceduralGenerationRequested);
        QueueLoading(material);
        return;
    }
    uint32_t kind;
    if (release)
    {
        ReleaseImageInputs(handle);
        for (const SubstanceMessage& message : m_WorkerFrontQueue)
            if (message.kind == SubstanceMessage::kClearCache &&
                static_cast<const ProceduralMaterialData*>(message.first.pointer)->substanceData == material.GetData().substanceData)
                return;
        kind = SubstanceMessage::kClearCache;
    }
    else
    {
        // Requests for a pass not yet handed over merge into it.
        if (FrontQueueHolds(SubstanceMessage::kProcessTextures, material.GetInstanceID()))
        {
            material.DecrementPendingRebuildCount();
            return;
        }
        kind = SubstanceMessage::kProcessTextures;
    }
    ProceduralMaterialData* copy = ZUVEV_NEW(ProceduralMaterialData, kMemSubstance)();
    copy->CopyFromMaterial(material);
    SubstanceMessage message;
    message.kind = kind;
    message.first.pointer = copy;
    PostToWorker(message);
}

void SubstanceSystem::QueueLoading(ProceduralMaterial& material)
{
    if (material.IsFlagged(kProceduralBroken) || material.GetSubstanceHandle() != nullptr ||
        FrontQueueHolds(SubstanceMessage::kIntegrateMaterial, material.GetInstanceID()))
        return;
    ProceduralMaterialData* copy = ZUVEV_NEW(ProceduralMaterialData, kMemSubstance)();
    copy->CopyFromMaterial(material);
    SubstanceMessage message;
    message.kind = SubstanceMessage::kIntegrateMaterial;
    message.first.pointer = copy;
    PostToWorker(message);
    m_PendingIntegrations.fetch_add(1);
}

void SubstanceSystem::QueueInput(ProceduralMaterial& material, SubstanceInput& input, const SubstanceValue& value)
{
    if (!material.IsFlagged(kProceduralBroken))
        material.Callback_SetSubstanceInput(input, value);
}

void SubstanceSystem::NotifySubstanceCreation(ProceduralMaterial& material)
{
    if (!material.IsFlagged(kProceduralAnimated))
        return;
    const int id = material.GetInstanceID();
    if (std::none_of(m_AnimatedMaterials.begin(), m_AnimatedMaterials.end(), [id](const PPtr<ProceduralMaterial>& entry) { return entry.GetInstanceID() == id; }))
        m_AnimatedMaterials.push_back(PPtr<ProceduralMaterial>(&material));
}

void SubstanceSystem::RemoveFromAnimatedSubstanceList(int materialInstanceID)
{
    auto it = std::find_if(m_AnimatedMaterials.begin(), m_AnimatedMaterials.end(),
                           [materialInstanceID](const PPtr<ProceduralMaterial>& entry) { return entry.GetInstanceID() == materialInstanceID; });
    if (it != m_AnimatedMaterials.end())
        m_AnimatedMaterials.erase(it);
}

void SubstanceSystem::RemoveMaterialWithImageInput(SubstanceHandle_* handle, int materialInstanceID)
{
    m_ImageInputMaterials[handle].erase(materialInstanceID);
}

bool SubstanceSystem::HasImageInputMaterials(SubstanceHandle_* handle) const
{
    auto it = m_ImageInputMaterials.find(handle);
    return it != m_ImageInputMaterials.end() && !it->second.empty();
}

void SubstanceSystem::ReleaseImageInputs(SubstanceHandle_* handle)
{
    auto it = m_ImageInputMaterials.find(handle);
    if (it == m_ImageInputMaterials.end())
        return;
    for (int id : it->second)
        if (ProceduralMaterial* material = dynamic_instanceID_cast_object<ProceduralMaterial>(InstanceIDToObject(id)))
            material->GetData().ReleaseTextureInputs();
}

ProceduralMaterial* SubstanceSystem::SyncMaterial(ProceduralMaterialData* data)
{
    ProceduralMaterial* material = dynamic_instanceID_cast_object<ProceduralMaterial>(InstanceIDToObject(data->materialInstanceID));
    if (material != nullptr)
        material->SetData(*data);
    ZUVEV_DELETE(data, kMemSubstance);
    return material;
}

void SubstanceSystem::NotifySubstanceDataDestroyed(SubstanceData* data)
{
    m_ImageInputMaterials.erase(data->handle);
    SubstanceData* expected = data;
    m_HighBudgetData.compare_exchange_strong(expected, nullptr);
}

void SubstanceSystem::ReleaseSubstanceHandle(SubstanceHandle_* handle)
{
    if (m_WorkerBusy.load() > 0)
    {
        SubstanceMessage message;
        message.kind = SubstanceMessage::kReleaseHandle;
        message.first.pointer = handle;
        PostToWorker(message);
        return;
    }
    substanceHandleRelease(handle);
}
