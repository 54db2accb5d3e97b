#pragma once
// The radiosity solver's update manager: systems and probe sets added and
// changed through a queue of commands that a command thread of its own runs
// in order, spreading each solve over the host's thread group. The host's
// main thread calls Update once a frame: it publishes the solves that
// finished into the host's textures and probe arrays (so the host reads them
// on its own thread), and queues the next solve.

#include "Platform/Razeradov/RazeradovData.h"
#include "Platform/Razeradov/RazeradovLights.h"
#include "Platform/Razeradov/RazeradovMaterials.h"

#include <atomic>

namespace Razeradov
{
class MultithreadCpuUpdateManager;
class UpdateManagerState;

// 0: irradiance (RGBM, range 5); 1: the flux-weighted incoming direction
// (xyz · 0.5 + 0.5, alpha 255); 2-4 are not produced.
enum OutputTextureType
{
    kOutputIrradiance = 0,
    kOutputDirectional = 1,
    kOutputTypeCount = 5,
};

enum TextureFormat
{
    kTextureFormatRGBA8 = 0,
    kTextureFormatRGBA32F = 1,
};

struct TextureSubSection
{
    int32_t x, y, width, height;
};

class IGpuTextureUpdater
{
public:
    virtual void Release() = 0;
    virtual ~IGpuTextureUpdater() = default;
    virtual void* GetCpuAccessiblePointer(int mipLevel) = 0;
    virtual int GetRowPitch() const = 0;
    virtual int GetSlicePitch() const = 0;
    virtual int GetNumMipLevels() const = 0;
    virtual void Update() = 0;
    virtual void Update(const TextureSubSection& section) = 0;
    virtual void UpdateOnWorkerThread() = 0;
    virtual void UpdateOnWorkerThread(const TextureSubSection& section) = 0;
    virtual bool IsFormat(TextureFormat format) const = 0;
};

class IGpuTexture
{
public:
    virtual void Release() = 0;
    virtual ~IGpuTexture() = default;
    virtual IGpuTextureUpdater* GetUpdater() = 0;
};

class IGpuTextureAllocator
{
public:
    virtual ~IGpuTextureAllocator() = default;
    virtual IGpuTexture* CreateRenderable(int width, int height, TextureFormat format) = 0;
    virtual IGpuTexture* Create(int width, int height, TextureFormat format) = 0;
    virtual IGpuTexture* CreateCubeMap(int size, TextureFormat format) = 0;
    virtual IGpuTexture* Create3D(int width, int height, int depth, TextureFormat format) = 0;
};

// A list of tasks the workers of one run share: each takes the next task
// until none is left.
class TaskList
{
public:
    virtual ~TaskList() = default;
    // Runs one task for the worker; false when none was left.
    virtual bool DoNextTask(int workerIndex) = 0;
};

// One worker's share of a run: the kit passes one record per worker.
struct TaskProcessor
{
    TaskList* tasks = nullptr;
    int workerIndex = 0;
    // Asked before each task; true stops the worker early.
    bool (*cancel)(void* context) = nullptr;
    void* cancelContext = nullptr;

    void operator()();
};

// The host's worker threads. Init and Shutdown run on the command thread as
// it starts and stops; Run returns after every worker ran its record.
class IThreadGroup
{
public:
    virtual void Release() = 0;
    virtual ~IThreadGroup() = default;
    virtual void Init() = 0;
    virtual void Shutdown() = 0;
    virtual int GetNumThreads() const = 0;
    virtual void Run(TaskProcessor* processors, const wchar_t* name) = 0;
};

// What the solver keeps about a system; the host's setters are its statics.
class BaseSystem
{
public:
    const Geo::GeoGuid& GetGuid() const;
    const RadSystemCore* GetCore() const { return m_Core; }
    const InputWorkspace* GetInputWorkspace() const { return m_Workspace; }

    static void SetEmissiveEnvironment(BaseSystem& system, const Geo::GeoGuid& environment);
    static void SetAlbedoData(BaseSystem& system, const struct SystemAlbedoData& data);

protected:
    BaseSystem() = default;
    virtual ~BaseSystem() = default;

    friend class MultithreadCpuUpdateManager;
    friend class UpdateManagerState;
    const RadSystemCore* m_Core = nullptr;
    const InputWorkspace* m_Workspace = nullptr;
    const PrecomputedVisibilityData* m_Visibility = nullptr;
    struct SolverState* m_State = nullptr;
};

// What SetAlbedoData sends: the buffers, copied when the command is queued.
struct SystemAlbedoData
{
    const void* m_AlbedoTexture = nullptr;
    const void* m_EmissiveTexture = nullptr;
    const AlbedoBuffer* m_AlbedoBuffer = nullptr;
    const EmissiveBuffer* m_EmissiveBuffer = nullptr;
    const void* m_Transparency = nullptr;
    bool m_UseBuffers = true;
};

// A system whose outputs go to GPU textures. The solver writes each output
// row by row at GetOutputPointer with GetOutputPitchInBytes, on the thread
// that calls Update; then it raises the type's pending flag and calls
// UpdateGpuTexture on that thread.
class CpuSystem : public BaseSystem
{
public:
    explicit CpuSystem(int precisionHint);
    virtual void Release();

    // Makes the GPU texture an output of the type is written to (null: none).
    virtual IGpuTexture* AllocateSolutionSpace(IGpuTextureAllocator* allocator, OutputTextureType type, TextureFormat format);
    // Hands the pending outputs to the GPU.
    virtual void UpdateGpuTexture();

    void* GetOutputPointer(OutputTextureType type) const;
    int GetOutputPitchInBytes(OutputTextureType type) const;

protected:
    ~CpuSystem() override;

    friend class MultithreadCpuUpdateManager;
    friend class UpdateManagerState;
    IGpuTexture* m_GpuTextures[kOutputTypeCount] = {};
    std::atomic<bool> m_UpdatePending[kOutputTypeCount] = {};
};

class BaseProbeSet
{
public:
    void Release();
    const Geo::GeoGuid& GetGuid() const;
    static void SetEmissiveEnvironment(BaseProbeSet& probeSet, const Geo::GeoGuid& environment);

private:
    friend class MultithreadCpuUpdateManager;
    friend class UpdateManagerState;
    BaseProbeSet() = default;
    ~BaseProbeSet() = default;
    const RadProbeSetCore* m_Core = nullptr;
    float* m_Output = nullptr; // probeCount × 12 floats (three channels: constant, x, y, z)
    struct ProbeState* m_State = nullptr;
};

// The solver's settings, sent as a whole.
struct UpdateManagerWorkerProperties
{
    int32_t m_UpdateMode = 1;
    float m_IndirectOutputScale = 1.0F;      // scale of the written irradiance
    float m_BounceScale = 0.9F;              // scale of the reflected light
    float m_TemporalCoherenceThreshold = 1.0F; // kept; every update writes
    float m_ConvergenceHint = 0.0625F;       // kept
    float m_EmissiveScale = 1.0F;            // scale of the emission
    int32_t m_Reserved7 = 0;
    bool m_Reserved8 = false;
    bool m_WriteIrradiance = true;
    bool m_WriteDirectional = true;
    bool m_WriteProbes = true;
    bool m_Reserved12 = false;
};

struct UpdateManagerProperties
{
    IGpuTextureAllocator* m_TextureAllocator = nullptr;
    int32_t m_HostSettings[5] = {}; // the host's values, kept
    IThreadGroup* m_ThreadGroup = nullptr; // taken over: released with the manager
    int64_t m_ThreadAffinity = -1;
};

// Allocated through Geo::AlignedMalloc (Geo::GeoNew); Release destroys and
// frees it.
class MultithreadCpuUpdateManager
{
public:
    MultithreadCpuUpdateManager(const UpdateManagerProperties& properties, void* logHandler);
    virtual ~MultithreadCpuUpdateManager();
    virtual void Release();

    // Main thread, once a frame: publishes the finished solve, calls each
    // system's UpdateGpuTexture, starts the command thread when needed and
    // queues one radiosity update (unless the last one has not run).
    virtual void Update();
    // Returns when every queued command has run.
    void FlushCommands();
    // Runs what is queued, then stops the command thread (the thread group's
    // Shutdown runs on it). Update starts it again.
    void StopWorking();
    // True while the queued radiosity update has not run.
    bool IsUpdateLimited() const;

    // Main thread. The data stays the host's and must outlive the system;
    // null when the data disagree (cluster counts, GUIDs) or are missing.
    // directionalOutput non-zero also allocates the directional output when
    // the core carries directions.
    CpuSystem* AllocateSystem(const RadSystemCore* core, const InputWorkspace* workspace, const PrecomputedVisibilityData* visibility,
                              int directionalOutput);
    // The solver writes probeCount L1 records (12 floats each) at output.
    // Positions are the host's and only checked for count. Null on failure.
    BaseProbeSet* AllocateProbeSet(const RadProbeSetCore* core, bool reserved, const void* positions, int shOrder, void* output);

    // False when refused (null, or the GUID is already live); the object is
    // then still the caller's.
    bool EnqueueAddSystem(CpuSystem* system);
    bool EnqueueAddProbeSet(BaseProbeSet* probeSet);
    // Removes and releases; an unknown GUID does nothing.
    void EnqueueRemoveSystem(const Geo::GeoGuid& guid, int mode);
    void EnqueueRemoveProbeSet(const Geo::GeoGuid& guid, int mode);
    void EnqueueRemoveLight(const Geo::GeoGuid& guid);
    void EnqueueUpdateLight(const Geo::GeoGuid& guid, const InputLight& light);

    void EnqueueSetWorkerProperties(const UpdateManagerWorkerProperties& properties);
    // counter -1: update every system every time; n: n more updates each.
    void EnqueueSetAllUpdateCounters(int counter);
    // R × R texels a face, faces +X, −X, +Y, −Y, +Z, −Z, four floats a texel;
    // copied when queued.
    void EnqueueUpdateEmissiveEnvironment(const Geo::GeoGuid& guid, int resolution, const float* texels);
    void EnqueueRemoveEmissiveEnvironment(const Geo::GeoGuid& guid);
    // The next update sweeps until it converges.
    void EnqueueSetDoFullSolveNextFrame();

    void EnqueueSetObjectParameter(const Geo::GeoGuid& guid, void (*setter)(BaseSystem&, const Geo::GeoGuid&), const Geo::GeoGuid& value);
    void EnqueueSetObjectParameter(const Geo::GeoGuid& guid, void (*setter)(BaseProbeSet&, const Geo::GeoGuid&), const Geo::GeoGuid& value);
    void EnqueueSetObjectParameter(const Geo::GeoGuid& guid, void (*setter)(BaseSystem&, const SystemAlbedoData&), const SystemAlbedoData& value);

    // For the host's debug views: the direct light gathered at each sample
    // point and each cluster (after FlushCommands; zero before the first solve).
    bool CopyInputLightingBuffer(const Geo::GeoGuid& system, Colour* clusters, size_t count) const;
    bool GetLitPoint(const Geo::GeoGuid& system, uint32_t point, Colour& lit) const;
    // Each cluster's exitance B after the last solve.
    bool CopyClusterRadiosity(const Geo::GeoGuid& system, Colour* clusters, size_t count) const;

protected:
    // The factory of systems a derived manager overrides.
    virtual CpuSystem* AllocateSystemInternal();

private:
    UpdateManagerState* m_State;
};

// Sends a light to the manager's command thread (applied in order with the
// other commands).
template<class Light>
bool UpdateLightCommandGeneric(MultithreadCpuUpdateManager& manager, const Geo::GeoGuid& guid, const Light& light, int, int, bool, bool)
{
    manager.EnqueueUpdateLight(guid, InputLight::From(light));
    return true;
}

uint32_t GetNumberOfPointsInInputWorkspace(const InputWorkspace* workspace);
// Position and normal of a sample point; false past the end.
bool GetInputWorkspaceDebugPoint(const InputWorkspace* workspace, uint32_t index, float position[3], float normal[3]);
bool GetInputWorkspaceLitDebugPoint(const MultithreadCpuUpdateManager& manager, const InputWorkspace* workspace, uint32_t index,
                                    float position[3], Colour& lit);
bool CopyInputLightingBuffer(const MultithreadCpuUpdateManager& manager, const Geo::GeoGuid& system, Colour* clusters, size_t count);
} // namespace Razeradov
