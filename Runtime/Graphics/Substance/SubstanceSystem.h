#pragma once
// The procedural-texture system: the engine-wide service that links and
// generates procedural materials on its worker thread ("SubstanceWorker")
// from copies of their state (ProceduralMaterialData), and uploads the
// results on the main thread, at most 40 materials a frame. The loading code
// and the player loop reach it through ISubstanceSystem (ModuleInterfaces.h);
// the procedural classes through GetSubstanceSystem.
//
// Threads: the queueing operations, Update and the uploads run on the main
// thread; linking and generation on the worker. The main thread appends to
// the worker's front queue, which Update hands over (swapping it with the
// back queue) only while the worker is idle; the worker sleeps on its wake
// semaphore until then. The worker posts back under a spin lock it sleeps on
// while the main thread holds it. The counters are atomic, so IsProcessing
// may be asked from any thread.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "Platform/Substance/Substance.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Platform/Semaphore/PlatformSemaphore.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/Substance/ProceduralMaterialData.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Threads/EventCount.h"
#include "Runtime/Threads/Thread.h"

class ProceduralMaterial;
class SubstanceData;

class SubstanceSystem : public ISubstanceSystem
{
public:
    // One queue entry between the main thread and the worker.
    struct SubstanceMessage
    {
        enum Kind : uint32_t
        {
            kAddImageInputMaterial = 0,
            kClearCache = 1,
            kError = 2,
            kIntegrate = 3,
            kNothing = 4,
            kEnable = 5,
            kProcessTextures = 6,
            kQueueRelease = 7,
            kIntegrateMaterial = 8,
            kSyncAndQueue = 9,
            kReleaseHandle = 10,
            kSync = 11,
            kUploadTexture = 12,
            kWaitOnFence = 13,
            kRebuildDone = 14,
        };
        uint32_t kind = kNothing;
        union
        {
            void* pointer;
            int32_t value;
        } first = {nullptr};
        int32_t second = 0;
        union
        {
            void* pointer;
            int32_t value;
            SubstanceTexture_ texture;
        } third = {nullptr};
    };

    // Handles are made in the kit context given (not owned; a test's), or
    // in one of the system's own whose outputs reach the current pass.
    explicit SubstanceSystem(SubstanceContext* kitContext = nullptr);
    // Stops the worker and frees everything still queued.
    ~SubstanceSystem() override;

    // Starts the worker and enables generation (message 5).
    void StartWorker();
    SubstanceContext* GetKitContext() const { return m_KitContext; }

    // ISubstanceSystem. IsProcessing: messages in flight, uploads or fences.
    bool IsProcessing() const override;
    void Update(bool skipAnimation) override;
    // Runs Update (on the main thread) until nothing is processing; each
    // wait lasts at most 1 ms and ends when the worker finishes a batch.
    void WaitFinished(LoadProgress* progress) override;
    void IncrementLoadCounter() override { m_LoadCounter.fetch_add(1); }
    int GetLoadCounter() const { return m_LoadCounter.load(); }

    // A generation pass (release false) or a cache release (true) for the
    // material; a material without a kit handle is queued for linking.
    void QueueSubstance(ProceduralMaterial& material, bool release);
    void QueueLoading(ProceduralMaterial& material);
    void QueueInput(ProceduralMaterial& material, SubstanceInput& input, const SubstanceValue& value);
    void NotifySubstanceCreation(ProceduralMaterial& material);
    void RemoveFromAnimatedSubstanceList(int materialInstanceID);
    void RemoveMaterialWithImageInput(SubstanceHandle_* handle, int materialInstanceID);
    void ReleaseImageInputs(SubstanceHandle_* handle);
    // Hands data to its live material (SetData), frees it; the material or null.
    ProceduralMaterial* SyncMaterial(ProceduralMaterialData* data);
    void NotifySubstanceDataDestroyed(SubstanceData* data);
    // At once, or on the worker while it is busy.
    void ReleaseSubstanceHandle(SubstanceHandle_* handle);

    // Worker side.
    void SubstanceThreadErrorMessage(const char* text, int materialInstanceID, unsigned code);
    // The outputs the running pass requests, by linked UID.
    std::map<uint32_t, ProceduralTextureData>& GetOutputLookup() { return m_OutputLookup; }
    std::map<int, SubstanceTexture_>& GetCurrentResults() { return m_CurrentResults; }
    // The outputs the cache supplied join the current results (their buffers move).
    void ForceSubstanceResults(std::map<int, SubstanceTexture_>& results);
    // The large memory budget for this data, the small one for the last holder.
    void UpdateMemoryBudget(SubstanceData* data);
    void ApplyMemoryBudget(SubstanceData* data, bool high, bool raise);
    // Pixel buffers of results: label "Substance"; null (logged) on failure.
    static void* OnMalloc(size_t size, size_t alignment);

    // ProceduralCacheSize to bytes: 0, 1, 2 give 64, 128, 256 MiB, 3 none
    // (0), anything else 1 byte.
    static uint64_t GetProceduralMemoryBudget(int cacheSize);
    // The kit's hard-resource record: cores by processor usage (1 one core,
    // 2 half, else all) of processorCount, then the budget.
    static SubstanceHardResources MakeHardResources(int processorUsage, int processorCount, uint64_t budget);
    // The budget of data's large (high) or small memory budget: the high one
    // is never 1 byte (64 MiB instead).
    static uint64_t GetMemoryBudget(const SubstanceData& data, bool high);
    void SetProcessorUsage(int usage) { m_ProcessorUsage = usage; }

    // For tests and the loop's checks.
    int GetAnimatedMaterialCount() const { return (int)m_AnimatedMaterials.size(); }
    const dynamic_array<SubstanceMessage>& GetWorkerFrontQueue() const { return m_WorkerFrontQueue; }
    int GetPendingIntegrations() const { return m_PendingIntegrations.load(); }
    bool HasImageInputMaterials(SubstanceHandle_* handle) const;

    bool IsWorkerBusy() const { return m_WorkerBusy.load() != 0; }
    int GetPendingUploads() const { return m_PendingUploads.load(); }
    int GetPendingFences() const { return m_PendingFences.load(); }

    static const int s_maximumSubstancePerFrame = 40;

private:
    static void* WorkerEntry(void* system);
    void WorkerLoop();
    void PostToWorker(const SubstanceMessage& message);
    void SubmitMainThreadMessage(const SubstanceMessage& message, bool lock);
    void LockMainThreadMessages();
    void UnlockMainThreadMessages() { m_MainThreadQueueLock.store(0); }
    void ProcessMessages(dynamic_array<SubstanceMessage>& queue);
    void ProcessMessage(SubstanceMessage& message);
    void Integrate();
    void ProcessTextures(ProceduralMaterialData* data);
    void ClearCache(ProceduralMaterialData* data);
    void UploadWaitingTextures();
    bool FrontQueueHolds(uint32_t kind, int materialInstanceID) const;
    void FreeMessage(SubstanceMessage& message);
    static void OnOutputCompleted(SubstanceHandle_* handle, unsigned uid, void* userData, SubstanceTexture_* texture);
    // The kit's image-input request (worker): the pixels of the input's
    // texture, read on the main thread by the next Update.
    static void OnInputImage(SubstanceHandle_* handle, unsigned inputIndex, void* userData, SubstanceTextureInput* input);
    void ProcessExtractTextures();

    SubstanceContext* m_KitContext = nullptr;
    bool m_OwnsKitContext = false;
    std::map<uint32_t, ProceduralTextureData> m_OutputLookup;
    PlatformSemaphore m_WorkerWake;
    PlatformSemaphore m_MainThreadSignal;
    // Signalled after each batch the worker finishes.
    EventCount m_BatchDone;
    // An image extraction: the worker fills the fields, raises the flag and
    // sleeps on its own semaphore, which only the served request signals.
    int m_ExtractMaterialID = 0;
    int m_ExtractTextureID = 0;
    Image* m_ExtractDestination = nullptr;
    std::atomic<int> m_ExtractRequested{0};
    PlatformSemaphore m_ExtractDone;
    std::atomic<int> m_LoadCounter{0};
    std::atomic<int> m_MessagesInFlight{0};
    std::atomic<int> m_WorkerBusy{0};
    std::atomic<int> m_PendingIntegrations{0};
    std::atomic<int> m_PendingUploads{0};
    std::atomic<int> m_PendingFences{0};
    std::atomic<SubstanceData*> m_HighBudgetData{nullptr};
    dynamic_array<SubstanceMessage> m_WorkerFrontQueue;
    dynamic_array<SubstanceMessage> m_WorkerBackQueue;
    dynamic_array<SubstanceMessage> m_MainThreadQueue;
    std::atomic<int> m_MainThreadQueueLock{0};
    std::atomic<int> m_WorkerWaitingForLock{0};
    std::atomic<int> m_Enabled{0};
    std::vector<ProceduralMaterialData*> m_IntegrationList;
    std::atomic<int> m_IntegrationCount{0};
    ProceduralMaterialData* m_CurrentData = nullptr;
    std::map<int, SubstanceTexture_> m_CurrentResults;
    std::map<int, std::vector<std::pair<int, SubstanceTexture_> > > m_WaitingUploads;
    int m_ProcessorUsage = 0;
    Thread m_Worker;
    std::atomic<bool> m_Quit{false};
    std::vector<PPtr<ProceduralMaterial> > m_AnimatedMaterials;
    // Also dropped on the worker when its last data goes (NotifySubstanceDataDestroyed).
    mutable std::mutex m_ImageInputLock;
    std::map<SubstanceHandle_*, std::set<int> > m_ImageInputMaterials;
    bool m_Waiting = false;
};

// The installed system; null while the procedural classes are not
// initialised (the player never initialises them).
SubstanceSystem* GetSubstanceSystem();
// Installs the system (null removes it); not owned.
void SetSubstanceSystem(SubstanceSystem* system);
