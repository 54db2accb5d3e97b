#pragma once
// The procedural-texture system: the engine-wide service that takes copies
// of procedural materials (ProceduralMaterialData) to be linked and
// generated, keeps the animated materials and the materials whose image
// inputs hold decoded pixels, and releases kit handles. The loading code and
// the player loop reach it through ISubstanceSystem (ModuleInterfaces.h);
// the procedural classes through GetSubstanceSystem.
//
// Threads: the queueing operations run on the main thread; the counters are
// atomic, so IsProcessing may be asked from any thread.

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "Platform/Substance/Substance.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"

class ProceduralMaterial;
class ProceduralMaterialData;
class SubstanceData;
struct SubstanceInput;
struct SubstanceValue;

class SubstanceSystem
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

    // Handles are made in the kit context (not owned).
    explicit SubstanceSystem(SubstanceContext* kitContext = nullptr);
    ~SubstanceSystem();

    SubstanceContext* GetKitContext() const { return m_KitContext; }

    // True while messages are in flight or results wait for upload.
    bool IsProcessing() const;
    void IncrementLoadCounter() { m_LoadCounter.fetch_add(1); }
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

    // For tests and the loop's checks.
    int GetAnimatedMaterialCount() const { return (int)m_AnimatedMaterials.size(); }
    const dynamic_array<SubstanceMessage>& GetWorkerFrontQueue() const { return m_WorkerFrontQueue; }
    int GetPendingIntegrations() const { return m_PendingIntegrations.load(); }
    bool HasImageInputMaterials(SubstanceHandle_* handle) const;

private:
    void PostToWorker(const SubstanceMessage& message);
    bool FrontQueueHolds(uint32_t kind, int materialInstanceID) const;
    void FreeMessage(SubstanceMessage& message);

    SubstanceContext* m_KitContext = nullptr;
    std::atomic<int> m_LoadCounter{0};
    std::atomic<int> m_MessagesInFlight{0};
    std::atomic<int> m_WorkerBusy{0};
    std::atomic<int> m_PendingIntegrations{0};
    std::atomic<int> m_PendingUploads{0};
    std::atomic<int> m_PendingFences{0};
    std::atomic<SubstanceData*> m_HighBudgetData{nullptr};
    dynamic_array<SubstanceMessage> m_WorkerFrontQueue;
    std::vector<PPtr<ProceduralMaterial> > m_AnimatedMaterials;
    std::map<SubstanceHandle_*, std::set<int> > m_ImageInputMaterials;
    bool m_Waiting = false;
};

// The installed system; null while the procedural classes are not
// initialised (the player never initialises them).
SubstanceSystem* GetSubstanceSystem();
// Installs the system (null removes it); not owned.
void SetSubstanceSystem(SubstanceSystem* system);
