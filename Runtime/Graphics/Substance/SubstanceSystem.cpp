#include "Runtime/Graphics/Substance/SubstanceSystem.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Substance/SubstanceData.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Substance/ProceduralTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    SubstanceSystem* g_SubstanceSystem = nullptr;

    ProceduralMaterial* LiveMaterial(int instanceID)
    {
        return dynamic_instanceID_cast_object<ProceduralMaterial>(InstanceIDToObject(instanceID));
    }
}

SubstanceSystem* GetSubstanceSystem()
{
    return g_SubstanceSystem;
}

void SetSubstanceSystem(SubstanceSystem* system)
{
    g_SubstanceSystem = system;
}

SubstanceSystem::SubstanceSystem(SubstanceContext* kitContext)
    : m_KitContext(kitContext), m_WorkerFrontQueue(kMemSubstance), m_WorkerBackQueue(kMemSubstance), m_MainThreadQueue(kMemSubstance)
{
    if (m_KitContext == nullptr)
    {
        const SubstanceCallbacks callbacks = {&SubstanceSystem::OnOutputCompleted, &SubstanceSystem::OnMalloc, &SubstanceSystem::OnInputImage};
        m_OwnsKitContext = substanceContextInit(&m_KitContext, &callbacks) == 0;
    }
    m_WorkerWake.Create();
    m_MainThreadSignal.Create();
    m_ExtractDone.Create();
}

SubstanceSystem::~SubstanceSystem()
{
    if (m_Worker.IsRunning())
    {
        m_Quit.store(true);
        m_WorkerWake.Signal();
        m_MainThreadSignal.Signal();
        // A pending extraction is answered with nothing.
        int requested = 1;
        if (m_ExtractRequested.compare_exchange_strong(requested, 0))
            m_ExtractDone.Signal();
        m_Worker.WaitForExit();
    }
    for (dynamic_array<SubstanceMessage>* queue : {&m_WorkerFrontQueue, &m_WorkerBackQueue, &m_MainThreadQueue})
        for (SubstanceMessage& message : *queue)
            FreeMessage(message);
    for (ProceduralMaterialData* data : m_IntegrationList)
        ZUVEV_DELETE(data, kMemSubstance);
    for (auto& entry : m_CurrentResults)
        ZUVEV_FREE(kMemSubstance, entry.second.buffer);
    for (auto& material : m_WaitingUploads)
        for (auto& texture : material.second)
            ZUVEV_FREE(kMemSubstance, texture.second.buffer);
    m_WorkerWake.Destroy();
    m_MainThreadSignal.Destroy();
    m_ExtractDone.Destroy();
    if (m_OwnsKitContext)
        substanceContextRelease(m_KitContext);
}

void SubstanceSystem::StartWorker()
{
    if (m_Worker.IsRunning())
        return;
    SubstanceMessage enable;
    enable.kind = SubstanceMessage::kEnable;
    PostToWorker(enable);
    m_Worker.SetName("SubstanceWorker");
    m_Worker.Run(&SubstanceSystem::WorkerEntry, this);
}

void* SubstanceSystem::WorkerEntry(void* system)
{
    static_cast<SubstanceSystem*>(system)->WorkerLoop();
    return nullptr;
}

void SubstanceSystem::WorkerLoop()
{
    for (;;)
    {
        m_WorkerWake.WaitForSignal();
        if (m_WorkerBusy.load() == 1)
        {
            ProcessMessages(m_WorkerBackQueue);
            m_WorkerBusy.store(0);
            m_BatchDone.NotifyAll();
        }
        if (m_Quit.load())
            return;
    }
}

void* SubstanceSystem::OnMalloc(size_t size, size_t alignment)
{
    void* memory = malloc_internal(size, (int)std::max<size_t>(alignment, 16), kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (memory == nullptr)
        ErrorString(Format("Could not allocate %zu bytes in OnMalloc (SubstanceSystem)", size).c_str());
    return memory;
}

void SubstanceSystem::OnOutputCompleted(SubstanceHandle_*, unsigned uid, void*, SubstanceTexture_* texture)
{
    SubstanceSystem* system = GetSubstanceSystem();
    if (system != nullptr)
    {
        auto it = system->m_OutputLookup.find(uid);
        if (it != system->m_OutputLookup.end())
        {
            SubstanceTexture_& slot = system->m_CurrentResults[it->second.textureInstanceID];
            if (slot.buffer != nullptr && slot.buffer != texture->buffer)
                ZUVEV_FREE(kMemSubstance, slot.buffer);
            slot = *texture;
            return;
        }
    }
    // An output nobody asked for.
    ZUVEV_FREE(kMemSubstance, texture->buffer);
}

void SubstanceSystem::OnInputImage(SubstanceHandle_* handle, unsigned inputIndex, void*, SubstanceTextureInput* input)
{
    SubstanceSystem* system = GetSubstanceSystem();
    ProceduralMaterialData* data = system != nullptr ? system->m_CurrentData : nullptr;
    if (data == nullptr || input == nullptr)
        return;
    size_t image = 0;
    TextureInput* target = nullptr;
    for (const SubstanceInput& candidate : data->m_Inputs)
    {
        if (candidate.internalType != kSubstanceInputImage)
            continue;
        if (candidate.internalIndex == inputIndex && image < data->textureInputs.size())
            target = &data->textureInputs[image];
        ++image;
    }
    if (target == nullptr)
        return;
    if (target->image == nullptr)
    {
        target->image = ZUVEV_NEW(Image, kMemSubstance)();
        system->m_ExtractMaterialID = data->materialInstanceID;
        system->m_ExtractTextureID = target->textureInstanceID;
        system->m_ExtractDestination = target->image;
        system->m_ExtractRequested.store(1);
        if (system->m_Quit.load())
            system->m_ExtractRequested.store(0);
        else
            system->m_ExtractDone.WaitForSignal();
        // The material is known to have decoded pixels for this handle.
        SubstanceMessage message;
        message.kind = SubstanceMessage::kAddImageInputMaterial;
        message.first.pointer = handle;
        message.second = data->materialInstanceID;
        system->SubmitMainThreadMessage(message, true);
    }
    const Image& pixels = *target->image;
    SubstanceTextureInput record = {};
    if (pixels.IsValid())
    {
        record.buffer = pixels.GetImageData();
        record.level0Width = (unsigned short)pixels.GetWidth();
        record.level0Height = (unsigned short)pixels.GetHeight();
        record.mipmapCount = 1;
        record.bufferSize = (unsigned)((size_t)pixels.GetRowBytes() * (size_t)pixels.GetHeight());
    }
    *input = record;
    std::memcpy(target->inputDesc, &record, sizeof(record));
}

void SubstanceSystem::ProcessExtractTextures()
{
    int requested = 1;
    if (!m_ExtractRequested.compare_exchange_strong(requested, 0))
        return;
    Image& destination = *m_ExtractDestination;
    Texture2D* texture = dynamic_instanceID_cast_object<Texture2D>(InstanceIDToObject(m_ExtractTextureID));
    bool extracted = false;
    if (texture != nullptr && texture->GetDataWidth() > 0 && texture->GetDataHeight() > 0)
    {
        destination.SetImage(texture->GetDataWidth(), texture->GetDataHeight(), kTexFormatRGBA32, true);
        extracted = texture->ExtractImageImpl(&destination, ImageReference::kBlitBilinearScale, true, 0);
    }
    if (extracted)
        destination.FlipImageY();
    else
    {
        if (texture != nullptr)
        {
            ProceduralMaterial* material = LiveMaterial(m_ExtractMaterialID);
            const char* name = material != nullptr ? material->GetName() : "INVALID";
            const std::string text = !texture->HasImageData()
                                         ? Format("ProceduralMaterial(%s): Unexpected error (Texture input is not in RAM), try a reimport", name)
                                         : Format("ProceduralMaterial(%s): Texture input is compressed in undecompressable format, you should switch it to RAW, then reimport the material", name);
            DebugStringToFile(text.c_str(), 0, __FILE__, __LINE__, kError, texture->GetInstanceID());
        }
        if (!destination.IsValid())
            destination.SetImage(texture != nullptr && texture->GetDataWidth() > 0 ? texture->GetDataWidth() : 1,
                                 texture != nullptr && texture->GetDataHeight() > 0 ? texture->GetDataHeight() : 1, kTexFormatRGBA32, true);
        destination.ClearImage(ColorRGBA32(255, 0, 0, 255), ImageReference::kClearColorAlpha);
    }
    m_ExtractDone.Signal();
}

// ---------------------------------------------------------------- queues

void SubstanceSystem::SubmitMainThreadMessage(const SubstanceMessage& message, bool lock)
{
    if (lock)
        LockMainThreadMessages();
    m_MessagesInFlight.fetch_add(1);
    m_MainThreadQueue.push_back(message);
    if (lock)
        UnlockMainThreadMessages();
}

void SubstanceSystem::LockMainThreadMessages()
{
    for (;;)
    {
        int expected = 0;
        if (m_MainThreadQueueLock.compare_exchange_strong(expected, 1))
            return;
        m_WorkerWaitingForLock.store(1);
        m_MainThreadSignal.WaitForSignal();
    }
}

void SubstanceSystem::SubstanceThreadErrorMessage(const char* text, int materialInstanceID, unsigned code)
{
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(ZUVEV_MALLOC(kMemSubstance, length + 1));
    std::memcpy(copy, text, length + 1);
    SubstanceMessage message;
    message.kind = SubstanceMessage::kError;
    message.first.value = materialInstanceID;
    message.second = (int32_t)code;
    message.third.pointer = copy;
    SubmitMainThreadMessage(message, true);
}

void SubstanceSystem::ProcessMessages(dynamic_array<SubstanceMessage>& queue)
{
    for (size_t i = 0; i < queue.size(); ++i)
    {
        ProcessMessage(queue[i]);
        m_MessagesInFlight.fetch_sub(1);
    }
    const bool large = queue.size() > 32;
    queue.clear();
    if (large)
        queue.shrink_to_fit();
}


void SubstanceSystem::ProcessMessage(SubstanceMessage& message)
{
    typedef SubstanceMessage M;
    ProceduralMaterialData* data = static_cast<ProceduralMaterialData*>(message.first.pointer);
    switch (message.kind)
    {
        case M::kAddImageInputMaterial:
        {
            std::lock_guard<std::mutex> guard(m_ImageInputLock);
            m_ImageInputMaterials[static_cast<SubstanceHandle_*>(message.first.pointer)].insert(message.second);
            break;
        }
        case M::kClearCache: ClearCache(data); break;
        case M::kError:
        {
            char* text = static_cast<char*>(message.third.pointer);
            ProceduralMaterial* material = LiveMaterial(message.first.value);
            DebugStringToFile(Format("%s Material(%s) Error Code (%u)", text, material != nullptr ? material->GetName() : "INVALID",
                                     (unsigned)message.second).c_str(),
                              0, __FILE__, __LINE__, kError, material != nullptr ? material->GetInstanceID() : 0);
            ZUVEV_FREE(kMemSubstance, text);
            break;
        }
        case M::kIntegrate: Integrate(); break;
        case M::kEnable: m_Enabled.store(1); break;
        case M::kProcessTextures: ProcessTextures(data); break;
        case M::kQueueRelease:
            if (ProceduralMaterial* material = LiveMaterial(message.first.value))
                QueueSubstance(*material, true);
            break;
        case M::kIntegrateMaterial:
            m_IntegrationList.push_back(data);
            m_IntegrationCount.store((int)m_IntegrationList.size());
            break;
        case M::kSyncAndQueue:
        {
            const int id = data->materialInstanceID;
            SyncMaterial(data);
            if (ProceduralMaterial* material = LiveMaterial(id))
                QueueSubstance(*material, false);
            break;
        }
        case M::kReleaseHandle: substanceHandleRelease(static_cast<SubstanceHandle_*>(message.first.pointer)); break;
        case M::kSync: SyncMaterial(data); break;
        case M::kUploadTexture:
            m_WaitingUploads[message.first.value].push_back(std::make_pair(message.second, message.third.texture));
            m_PendingUploads.fetch_add(1);
            break;
        case M::kWaitOnFence:
            if (GfxDevice* device = GetUncheckedGfxDevice())
                device->WaitOnCPUFence((unsigned)message.first.value);
            m_PendingFences.fetch_sub(1);
            break;
        case M::kRebuildDone:
            if (ProceduralMaterial* material = LiveMaterial(message.first.value))
                material->DecrementPendingRebuildCount();
            break;
        default: break;
    }
    message.kind = M::kNothing;
}

// ---------------------------------------------------------------- worker

void SubstanceSystem::Integrate()
{
    if (m_IntegrationList.empty())
        return;
    ProceduralMaterial::PackSubstances(m_IntegrationList);
    bool queueRelease = false;
    const int lastID = m_IntegrationList.back()->materialInstanceID;
    for (ProceduralMaterialData* data : m_IntegrationList)
    {
        const bool lazy = data->m_LoadingBehavior == kProceduralLoadingNothing || data->m_LoadingBehavior == kProceduralLoadingCacheOnly;
        SubstanceMessage message;
        message.first.pointer = data;
        if (data->IsFlagged(kProceduralBroken) || (!data->IsFlagged(kProceduralGenerationRequested) && IsWorldPlaying() && lazy))
            message.kind = SubstanceMessage::kSync;
        else
        {
            message.kind = SubstanceMessage::kSyncAndQueue;
            queueRelease = queueRelease || !lazy;
        }
        SubmitMainThreadMessage(message, true);
    }
    if (queueRelease)
    {
        SubstanceMessage release;
        release.kind = SubstanceMessage::kQueueRelease;
        release.first.value = lastID;
        SubmitMainThreadMessage(release, true);
    }
    m_IntegrationList.clear();
    m_IntegrationCount.store(0);
}

void SubstanceSystem::ProcessTextures(ProceduralMaterialData* data)
{
    if (m_Enabled.load() < 1)
    {
        ZUVEV_DELETE(data, kMemSubstance);
        return;
    }
    m_CurrentData = data;
    m_CurrentResults.clear();
    const bool produced = data->ProcessTextures(m_CurrentResults);
    const int materialID = data->materialInstanceID;
    LockMainThreadMessages();
    SubstanceMessage sync;
    sync.kind = SubstanceMessage::kSync;
    sync.first.pointer = data;
    SubmitMainThreadMessage(sync, false);
    // A pass that delivered nothing (a failed start, a broken copy) ends its
    // rebuild like one that had nothing to do.
    if (produced && !m_CurrentResults.empty())
        for (const auto& result : m_CurrentResults)
        {
            SubstanceMessage upload;
            upload.kind = SubstanceMessage::kUploadTexture;
            upload.first.value = materialID;
            upload.second = result.first;
            upload.third.texture = result.second;
            SubmitMainThreadMessage(upload, false);
        }
    else
    {
        for (auto& result : m_CurrentResults)
            ZUVEV_FREE(kMemSubstance, result.second.buffer);
        SubstanceMessage done;
        done.kind = SubstanceMessage::kRebuildDone;
        done.first.value = materialID;
        SubmitMainThreadMessage(done, false);
    }
    UnlockMainThreadMessages();
    m_CurrentResults.clear();
    m_CurrentData = nullptr;
}

void SubstanceSystem::ForceSubstanceResults(std::map<int, SubstanceTexture_>& results)
{
    for (auto& result : results)
    {
        SubstanceTexture_& slot = m_CurrentResults[result.first];
        if (slot.buffer != nullptr && slot.buffer != result.second.buffer)
            ZUVEV_FREE(kMemSubstance, slot.buffer);
        slot = result.second;
    }
    results.clear();
}

void SubstanceSystem::ClearCache(ProceduralMaterialData* data)
{
    if (data->substanceData != nullptr && data->substanceData->handle != nullptr)
        ApplyMemoryBudget(data->substanceData, false, false);
    ZUVEV_DELETE(data, kMemSubstance);
}

uint64_t SubstanceSystem::GetProceduralMemoryBudget(int cacheSize)
{
    switch (cacheSize)
    {
        case 0: return 67108864ull;
        case 1: return 134217728ull;
        case 2: return 268435456ull;
        case 3: return 0;
        default: return 1;
    }
}

uint64_t SubstanceSystem::GetMemoryBudget(const SubstanceData& data, bool high)
{
    if (!high)
        return GetProceduralMemoryBudget(data.lowCacheSize);
    const uint64_t budget = GetProceduralMemoryBudget(data.highCacheSize);
    return budget == 1 ? 67108864ull : budget;
}

SubstanceHardResources SubstanceSystem::MakeHardResources(int processorUsage, int processorCount, uint64_t budget)
{
    SubstanceHardResources record;
    std::memset(record.bytes, 0, sizeof(record.bytes));
    const int half = processorCount < 1 ? 1 : std::max(1, processorCount / 2);
    for (int core = 0; core < 32; ++core)
    {
        bool allowed;
        if (processorUsage == 1)
            allowed = core == 0;
        else if (processorUsage == 2)
            allowed = core < half;
        else
            allowed = true;
        record.bytes[4 + core] = allowed ? 9 : 1;
    }
    std::memcpy(record.bytes + 72, &budget, sizeof(budget));
    return record;
}

void SubstanceSystem::ApplyMemoryBudget(SubstanceData* data, bool high, bool raise)
{
    if (raise)
        ++data->highCacheSize;
    const uint64_t budget = GetMemoryBudget(*data, high);
    const SubstanceHardResources record = MakeHardResources(m_ProcessorUsage, (int)std::thread::hardware_concurrency(), budget);
    if (substanceHandleSwitchHard(data->handle, 0, &record, nullptr, 0) != 0)
        ErrorString("Failed to set substance memory budget");
    if (!raise && substanceHandleStart(data->handle, 0) != 0)
        ErrorString("Failed to update substance memory budget");
}

void SubstanceSystem::UpdateMemoryBudget(SubstanceData* data)
{
    SubstanceData* previous = m_HighBudgetData.exchange(nullptr);
    if (previous != nullptr && previous->handle != data->handle)
        ApplyMemoryBudget(previous, false, false);
    ApplyMemoryBudget(data, true, false);
    SubstanceData* expected = nullptr;
    while (!m_HighBudgetData.compare_exchange_weak(expected, data))
        expected = nullptr;
}

// ---------------------------------------------------------------- main thread

void SubstanceSystem::Update(bool skipAnimation)
{
    if (m_PendingIntegrations.exchange(0) > 0)
    {
        SubstanceMessage integrate;
        integrate.kind = SubstanceMessage::kIntegrate;
        PostToWorker(integrate);
    }
    int unlocked = 0;
    if (m_MainThreadQueueLock.compare_exchange_strong(unlocked, 1))
    {
        ProcessMessages(m_MainThreadQueue);
        m_MainThreadQueueLock.store(0);
        int waiting = 1;
        if (m_WorkerWaitingForLock.compare_exchange_strong(waiting, 0))
            m_MainThreadSignal.Signal();
    }
    int idle = 0;
    if (!m_WorkerFrontQueue.empty() && m_Worker.IsRunning() && m_WorkerBusy.compare_exchange_strong(idle, 1))
    {
        m_WorkerFrontQueue.swap(m_WorkerBackQueue);
        m_WorkerWake.Signal();
    }
    ProcessExtractTextures();
    TimeManager* timeManager = GetTimeManagerPtr();
    if (!m_Waiting && !skipAnimation && IsWorldPlaying() && timeManager != nullptr)
    {
        const float time = (float)timeManager->GetCurTime();
        for (size_t i = 0; i < m_AnimatedMaterials.size();)
        {
            if (ProceduralMaterial* material = m_AnimatedMaterials[i])
            {
                material->UpdateAnimation(time);
                ++i;
            }
            else
                m_AnimatedMaterials.erase(m_AnimatedMaterials.begin() + (std::ptrdiff_t)i);
        }
    }
    UploadWaitingTextures();
}

void SubstanceSystem::UploadWaitingTextures()
{
    const size_t n = std::min(m_WaitingUploads.size(), (size_t)s_maximumSubstancePerFrame);
    for (size_t i = 0; i < n; ++i)
    {
        auto entry = m_WaitingUploads.begin();
        ProceduralMaterial* material = LiveMaterial(entry->first);
        for (auto& texture : entry->second)
        {
            if (material != nullptr)
                if (ProceduralTexture* target = dynamic_instanceID_cast_object<ProceduralTexture>(InstanceIDToObject(texture.first)))
                    target->UploadSubstanceTexture(texture.second);
            ZUVEV_FREE(kMemSubstance, texture.second.buffer);
            m_PendingUploads.fetch_sub(1);
        }
        if (material != nullptr)
        {
            if (material->IsFlagged(kProceduralLoading))
            {
                material->EnableFlag(kProceduralLoading, false);
                if (material->GetData().substanceData != nullptr)
                    material->GetData().substanceData->OnMaterialFinishedLoading();
            }
            material->DecrementPendingRebuildCount();
        }
        m_WaitingUploads.erase(entry);
    }
    if (n > 0 && m_PendingUploads.load() == 0)
    {
        m_PendingFences.fetch_add(1);
        GfxDevice* device = GetUncheckedGfxDevice();
        SubstanceMessage fence;
        fence.kind = SubstanceMessage::kWaitOnFence;
        fence.first.value = device != nullptr ? (int32_t)device->InsertCPUFence() : 0;
        PostToWorker(fence);
    }
}

void SubstanceSystem::WaitFinished(LoadProgress* progress)
{
    m_Waiting = true;
    int count = m_IntegrationCount.load();
    if (progress != nullptr)
        progress->totalItems += (float)count;
    // Without a worker nothing handed over would ever finish.
    while (IsProcessing() && m_Worker.IsRunning())
    {
        if (Thread::CurrentThreadIsMainThread())
            Update(false);
        if (progress != nullptr)
        {
            const int current = m_IntegrationCount.load();
            progress->processedItems = std::min(progress->processedItems + (float)(count - current), progress->totalItems);
            if (progress->progress != nullptr)
                *progress->progress = progress->totalItems == 0.0F ? 1.0F : progress->processedItems * progress->maxProgress / progress->totalItems;
            count = current;
        }
        // At most 1 ms; the worker's end of a batch ends it early.
        EventCount::Ticket ticket = m_BatchDone.PrepareWait();
        if (IsProcessing())
            m_BatchDone.WaitFor(ticket, 1000000);
        m_BatchDone.EndWait();
    }
    m_Waiting = false;
}

// What a message owns: the copies, error texts, pixel buffers, handles.
void SubstanceSystem::FreeMessage(SubstanceMessage& message)
{
    typedef SubstanceMessage M;
    switch (message.kind)
    {
        case M::kClearCache:
        case M::kProcessTextures:
        case M::kIntegrateMaterial:
        case M::kSyncAndQueue:
        case M::kSync:
        {
            ProceduralMaterialData* data = static_cast<ProceduralMaterialData*>(message.first.pointer);
            if (data != nullptr)
                ZUVEV_DELETE(data, kMemSubstance);
            break;
        }
        case M::kError: ZUVEV_FREE(kMemSubstance, message.third.pointer); break;
        case M::kUploadTexture: ZUVEV_FREE(kMemSubstance, message.third.texture.buffer); break;
        case M::kReleaseHandle: substanceHandleRelease(static_cast<SubstanceHandle_*>(message.first.pointer)); break;
        default: break;
    }
    message.kind = M::kNothing;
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
    std::lock_guard<std::mutex> guard(m_ImageInputLock);
    m_ImageInputMaterials[handle].erase(materialInstanceID);
}

bool SubstanceSystem::HasImageInputMaterials(SubstanceHandle_* handle) const
{
    std::lock_guard<std::mutex> guard(m_ImageInputLock);
    auto it = m_ImageInputMaterials.find(handle);
    return it != m_ImageInputMaterials.end() && !it->second.empty();
}

void SubstanceSystem::ReleaseImageInputs(SubstanceHandle_* handle)
{
    std::set<int> ids;
    {
        std::lock_guard<std::mutex> guard(m_ImageInputLock);
        auto it = m_ImageInputMaterials.find(handle);
        if (it == m_ImageInputMaterials.end())
            return;
        ids = it->second;
    }
    for (int id : ids)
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
    {
        std::lock_guard<std::mutex> guard(m_ImageInputLock);
        m_ImageInputMaterials.erase(data->handle);
    }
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
