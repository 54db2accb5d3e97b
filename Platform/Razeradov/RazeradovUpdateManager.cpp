#include "Platform/Razeradov/RazeradovUpdateManager.h"

#include "Platform/Razeradov/RazeradovSolverPrivate.h"
#include "Platform/Semaphore/PlatformSemaphore.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace Razeradov
{
namespace
{
const uint32_t kClustersPerTask = 256;
const uint32_t kRowsPerTask = 16;
const int kMaxFullSweeps = 256;
const float kConvergedChange = 1e-4F;

enum CommandKind
{
    kCommandAddSystem,
    kCommandAddProbeSet,
    kCommandRemoveSystem,
    kCommandRemoveProbeSet,
    kCommandUpdateLight,
    kCommandRemoveLight,
    kCommandWorkerProperties,
    kCommandUpdateCounters,
    kCommandUpdateEnvironment,
    kCommandRemoveEnvironment,
    kCommandFullSolve,
    kCommandSystemEnvironment,
    kCommandProbeSetEnvironment,
    kCommandAlbedoData,
    kCommandSolve,
    kCommandStop,
};

struct Command
{
    CommandKind kind;
    Geo::GeoGuid guid;
    Geo::GeoGuid value;
    CpuSystem* system = nullptr;
    BaseProbeSet* probeSet = nullptr;
    InputLight light;
    UpdateManagerWorkerProperties properties;
    int counter = 0;
    Geo::Array<float> floats; // environment face means, or albedo then emission
};

struct Environment
{
    Geo::GeoGuid guid;
    float faces[6][3];
};

struct Light
{
    Geo::GeoGuid guid;
    InputLight light;
};

// Shares out tasks 0..count-1 of a run.
template<class Body>
class RangeTasks : public TaskList
{
public:
    RangeTasks(uint32_t count, Body& body) : m_Count(count), m_Body(body) {}
    bool DoNextTask(int worker) override
    {
        const uint32_t task = m_Next.fetch_add(1, std::memory_order_relaxed);
        if (task >= m_Count)
            return false;
        m_Body(task, worker);
        return true;
    }

private:
    std::atomic<uint32_t> m_Next{0};
    uint32_t m_Count;
    Body& m_Body;
};

float Luminance(const float* c)
{
    return 0.2126F * c[0] + 0.7152F * c[1] + 0.0722F * c[2];
}
} // namespace

void TaskProcessor::operator()()
{
    if (tasks == nullptr)
        return;
    while (!(cancel && cancel(cancelContext)) && tasks->DoNextTask(workerIndex))
    {
    }
}

class UpdateManagerState
{
public:
    explicit UpdateManagerState(const UpdateManagerProperties& properties)
        : m_Properties(properties)
    {
        m_Wake.Create();
    }
    ~UpdateManagerState() { m_Wake.Destroy(); }

    void Enqueue(Command&& command)
    {
        {
            std::lock_guard<std::mutex> lock(m_QueueMutex);
            m_Queue.push_back(std::move(command));
            ++m_Outstanding;
        }
        m_Wake.Signal();
    }

    void StartThread()
    {
        std::lock_guard<std::mutex> lock(m_ThreadMutex);
        if (m_Running)
            return;
        m_Running = true;
        m_Thread = std::thread([this] { CommandLoop(); });
    }

    void Flush()
    {
        {
            std::lock_guard<std::mutex> lock(m_QueueMutex);
            if (m_Outstanding == 0)
                return;
        }
        StartThread();
        std::unique_lock<std::mutex> lock(m_QueueMutex);
        m_Idle.wait(lock, [this] { return m_Outstanding == 0; });
    }

    void Stop()
    {
        std::lock_guard<std::mutex> lock(m_ThreadMutex);
        if (!m_Running)
            return;
        Command stop;
        stop.kind = kCommandStop;
        Enqueue(std::move(stop));
        m_Thread.join();
        m_Running = false;
    }

    void CommandLoop()
    {
        if (m_Properties.m_ThreadGroup)
            m_Properties.m_ThreadGroup->Init();
        for (;;)
        {
            m_Wake.WaitForSignal();
            Command command;
            {
                std::lock_guard<std::mutex> lock(m_QueueMutex);
                if (m_Queue.empty())
                    continue;
                command = std::move(m_Queue.front());
                m_Queue.pop_front();
            }
            const bool stop = command.kind == kCommandStop;
            if (!stop)
                Run(command);
            {
                std::lock_guard<std::mutex> lock(m_QueueMutex);
                if (--m_Outstanding == 0)
                    m_Idle.notify_all();
            }
            if (stop)
                break;
        }
        if (m_Properties.m_ThreadGroup)
            m_Properties.m_ThreadGroup->Shutdown();
    }

    // Command thread.
    void Run(Command& command);
    void Solve();
    void SolveSystem(CpuSystem& system, bool fullSolve);
    void SolveProbeSet(BaseProbeSet& probeSet);
    template<class Body>
    void RunTasks(uint32_t count, Body body);
    const Environment* FindEnvironment(const Geo::GeoGuid& guid) const;
    // Removes the object of the GUID from the published list; null if none.
    template<class T>
    T* TakeOut(Geo::Array<T*>& objects, const Geo::GeoGuid& guid)
    {
        std::lock_guard<std::mutex> lock(m_PublishMutex);
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->GetGuid() == guid)
            {
                T* object = objects[i];
                objects.erase(objects.begin() + static_cast<ptrdiff_t>(i));
                return object;
            }
        return nullptr;
    }
    CpuSystem* FindSystem(const Geo::GeoGuid& guid) const;

    // Main thread.
    void Publish();
    // Copies three floats a cluster of one of the system's arrays, after the queued commands.
    bool CopyClusterValues(const Geo::GeoGuid& guid, Geo::Array<float> SolverState::*values, Colour* clusters, size_t count);

    void ReleaseAll();

    UpdateManagerProperties m_Properties;
    UpdateManagerWorkerProperties m_Worker;

    std::mutex m_QueueMutex;
    std::condition_variable m_Idle;
    std::deque<Command, Geo::StlAllocator<Command>> m_Queue;
    uint32_t m_Outstanding = 0;
    Geo::Array<Geo::GeoGuid> m_Claimed; // GUIDs added and not removed, sorted
    PlatformSemaphore m_Wake;

    std::mutex m_ThreadMutex;
    std::thread m_Thread;
    bool m_Running = false;
    std::atomic<bool> m_UpdateQueued{false};

    // Changed by the command thread under m_PublishMutex; read by Update.
    mutable std::mutex m_PublishMutex;
    Geo::Array<CpuSystem*> m_Systems;
    Geo::Array<BaseProbeSet*> m_ProbeSets;

    // Command thread only.
    Geo::Array<Environment> m_Environments;
    Geo::Array<Light> m_Lights;
    uint64_t m_LightVersion = 0;
    bool m_FullSolveNext = false;
};

template<class Body>
void UpdateManagerState::RunTasks(uint32_t count, Body body)
{
    if (count == 0)
        return;
    RangeTasks<Body> tasks(count, body);
    IThreadGroup* group = m_Properties.m_ThreadGroup;
    const int workers = group ? std::max(group->GetNumThreads(), 1) : 1;
    Geo::Array<TaskProcessor> processors(static_cast<size_t>(workers));
    for (int i = 0; i < workers; ++i)
    {
        processors[i].tasks = &tasks;
        processors[i].workerIndex = i;
    }
    if (group)
        group->Run(processors.data(), L"Radiosity");
    // Whatever a group left undone (none, or one that ran no worker) runs here.
    TaskProcessor rest;
    rest.tasks = &tasks;
    rest();
}

const Environment* UpdateManagerState::FindEnvironment(const Geo::GeoGuid& guid) const
{
    for (const Environment& environment : m_Environments)
        if (environment.guid == guid)
            return &environment;
    return nullptr;
}

CpuSystem* UpdateManagerState::FindSystem(const Geo::GeoGuid& guid) const
{
    for (CpuSystem* system : m_Systems)
        if (system->GetGuid() == guid)
            return system;
    return nullptr;
}

void UpdateManagerState::Run(Command& command)
{
    switch (command.kind)
    {
        case kCommandAddSystem:
        {
            std::lock_guard<std::mutex> lock(m_PublishMutex);
            m_Systems.push_back(command.system);
            break;
        }
        case kCommandAddProbeSet:
        {
            std::lock_guard<std::mutex> lock(m_PublishMutex);
            m_ProbeSets.push_back(command.probeSet);
            break;
        }
        case kCommandRemoveSystem:
            if (CpuSystem* removed = TakeOut(m_Systems, command.guid))
                removed->Release();
            break;
        case kCommandRemoveProbeSet:
            if (BaseProbeSet* removed = TakeOut(m_ProbeSets, command.guid))
                removed->Release();
            break;
        case kCommandUpdateLight:
        case kCommandRemoveLight:
        {
            for (size_t i = 0; i < m_Lights.size(); ++i)
                if (m_Lights[i].guid == command.guid)
                {
                    m_Lights.erase(m_Lights.begin() + static_cast<ptrdiff_t>(i));
                    break;
                }
            if (command.kind == kCommandUpdateLight)
                m_Lights.push_back({command.guid, command.light});
            ++m_LightVersion;
            break;
        }
        case kCommandWorkerProperties:
            m_Worker = command.properties;
            break;
        case kCommandUpdateCounters:
            for (CpuSystem* system : m_Systems)
                system->m_State->updateCounter = command.counter;
            break;
        case kCommandUpdateEnvironment:
        case kCommandRemoveEnvironment:
        {
            for (size_t i = 0; i < m_Environments.size(); ++i)
                if (m_Environments[i].guid == command.guid)
                {
                    m_Environments.erase(m_Environments.begin() + static_cast<ptrdiff_t>(i));
                    break;
                }
            if (command.kind == kCommandUpdateEnvironment)
            {
                Environment environment;
                environment.guid = command.guid;
                memcpy(environment.faces, command.floats.data(), sizeof(environment.faces));
                m_Environments.push_back(environment);
            }
            break;
        }
        case kCommandFullSolve:
            m_FullSolveNext = true;
            break;
        case kCommandSystemEnvironment:
            if (CpuSystem* system = FindSystem(command.guid))
                system->m_State->environmentGuid = command.value;
            break;
        case kCommandProbeSetEnvironment:
            for (BaseProbeSet* probeSet : m_ProbeSets)
                if (probeSet->GetGuid() == command.guid)
                    probeSet->m_State->environmentGuid = command.value;
            break;
        case kCommandAlbedoData:
            if (CpuSystem* system = FindSystem(command.guid))
            {
                SolverState& state = *system->m_State;
                const size_t n = static_cast<size_t>(state.clusterCount) * 3;
                if (command.floats.size() == 2 * n)
                {
                    std::copy(command.floats.begin(), command.floats.begin() + static_cast<ptrdiff_t>(n), state.albedo.begin());
                    std::copy(command.floats.begin() + static_cast<ptrdiff_t>(n), command.floats.end(), state.emission.begin());
                }
            }
            break;
        case kCommandSolve:
            Solve();
            m_UpdateQueued.store(false, std::memory_order_release);
            break;
        case kCommandStop:
            break;
    }
}

void UpdateManagerState::Solve()
{
    const bool fullSolve = m_FullSolveNext;
    m_FullSolveNext = false;
    for (CpuSystem* system : m_Systems)
        SolveSystem(*system, fullSolve);
    if (m_Worker.m_WriteProbes)
        for (BaseProbeSet* probeSet : m_ProbeSets)
            SolveProbeSet(*probeSet);
}

void UpdateManagerState::SolveSystem(CpuSystem& system, bool fullSolve)
{
    SolverState& s = *system.m_State;
    if (s.updateCounter == 0)
        return;
    if (s.updateCounter > 0)
        --s.updateCounter;
    const RadSystemCore& core = *system.GetCore();
    const InputWorkspace& workspace = *system.GetInputWorkspace();
    const uint32_t n = s.clusterCount;
    const uint32_t clusterTasks = (n + kClustersPerTask - 1) / kClustersPerTask;

    // Direct light, when the lights changed since it was gathered.
    if (s.litVersion != m_LightVersion)
    {
        const uint32_t points = static_cast<uint32_t>(workspace.points.size());
        RunTasks((points + kClustersPerTask - 1) / kClustersPerTask, [&](uint32_t task, int) {
            const uint32_t end = std::min(points, (task + 1) * kClustersPerTask);
            for (uint32_t p = task * kClustersPerTask; p < end; ++p)
            {
                float sum[3] = {0, 0, 0};
                for (const Light& light : m_Lights)
                {
                    float lit[3];
                    GatherLight(light.light, workspace.patches, workspace.points[p], lit);
                    for (int k = 0; k < 3; ++k)
                        sum[k] += lit[k];
                }
                for (int k = 0; k < 3; ++k)
                    s.pointLight[3 * p + k] = sum[k];
            }
        });
        Geo::Array<double> area(n, 0.0);
        Geo::Array<double> sum(static_cast<size_t>(n) * 3, 0.0);
        for (uint32_t p = 0; p < points; ++p)
        {
            const SamplePoint& point = workspace.points[p];
            area[point.cluster] += point.area;
            for (int k = 0; k < 3; ++k)
                sum[3 * point.cluster + k] += point.area * s.pointLight[3 * p + k];
        }
        for (uint32_t c = 0; c < n; ++c)
            for (int k = 0; k < 3; ++k)
                s.direct[3 * c + k] = area[c] > 0 ? static_cast<float>(sum[3 * c + k] / area[c]) : 0.0F;
        s.litVersion = m_LightVersion;
    }

    // The environment each cluster sees.
    const Environment* environment = FindEnvironment(s.environmentGuid);
    const float* weights = system.m_Visibility->Weights();
    for (uint32_t c = 0; c < n; ++c)
        for (int k = 0; k < 3; ++k)
        {
            float value = 0;
            if (environment)
                for (int f = 0; f < 6; ++f)
                    value += weights[6 * c + f] * environment->faces[f][k];
            s.environment[3 * c + k] = value;
        }

    const float bounce = m_Worker.m_BounceScale;
    const float emissive = m_Worker.m_EmissiveScale;
    const int sweeps = fullSolve ? kMaxFullSweeps : 1;
    for (int sweep = 0; sweep < sweeps; ++sweep)
    {
        RunTasks(clusterTasks, [&](uint32_t task, int) {
            const uint32_t end = std::min(n, (task + 1) * kClustersPerTask);
            float change = 0;
            for (uint32_t i = task * kClustersPerTask; i < end; ++i)
            {
                float h[3] = {s.environment[3 * i], s.environment[3 * i + 1], s.environment[3 * i + 2]};
                for (uint32_t f = core.rowStart[i]; f < core.rowStart[i + 1]; ++f)
                {
                    const FormFactor& ff = core.formFactors[f];
                    const float* b = &s.radiosity[3 * ff.cluster];
                    h[0] += ff.value * b[0];
                    h[1] += ff.value * b[1];
                    h[2] += ff.value * b[2];
                }
                for (int k = 0; k < 3; ++k)
                {
                    const float value = emissive * s.emission[3 * i + k] + bounce * s.albedo[3 * i + k] * (s.direct[3 * i + k] + h[k]);
                    change = std::max(change, std::fabs(value - s.radiosity[3 * i + k]));
                    s.irradiance[3 * i + k] = h[k];
                    s.nextRadiosity[3 * i + k] = value;
                }
            }
            s.sweepChange[task] = change;
        });
        s.radiosity.swap(s.nextRadiosity);
        float change = 0;
        for (uint32_t t = 0; t < clusterTasks; ++t)
            change = std::max(change, s.sweepChange[t]);
        if (change <= kConvergedChange)
            break;
    }

    // The outputs, into staging that Update publishes.
    std::lock_guard<std::mutex> lock(m_PublishMutex);
    const uint32_t width = static_cast<uint32_t>(core.outputWidth), height = static_cast<uint32_t>(core.outputHeight);
    const float scale = m_Worker.m_IndirectOutputScale;
    const bool directional = core.directional && system.m_GpuTextures[kOutputDirectional] != nullptr && m_Worker.m_WriteDirectional;
    const bool irradiance = system.m_GpuTextures[kOutputIrradiance] != nullptr && m_Worker.m_WriteIrradiance;
    // Each cluster's texels once, then spread over its texels.
    RunTasks(clusterTasks, [&](uint32_t task, int) {
        const uint32_t end = std::min(n, (task + 1) * kClustersPerTask);
        for (uint32_t c = task * kClustersPerTask; c < end; ++c)
        {
            if (irradiance)
            {
                const float h[3] = {scale * s.irradiance[3 * c], scale * s.irradiance[3 * c + 1], scale * s.irradiance[3 * c + 2]};
                EncodeRGBM5(h, &s.clusterTexels[0][4 * c]);
            }
            if (directional)
            {
                float d[3] = {0, 0, 0};
                for (uint32_t f = core.rowStart[c]; f < core.rowStart[c + 1]; ++f)
                {
                    const FormFactor& ff = core.formFactors[f];
                    const float flux = ff.value * Luminance(&s.radiosity[3 * ff.cluster]);
                    for (int k = 0; k < 3; ++k)
                        d[k] += flux * ff.direction[k];
                }
                const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                uint8_t* out = &s.clusterTexels[1][4 * c];
                for (int k = 0; k < 3; ++k)
                    out[k] = static_cast<uint8_t>(std::clamp((length > 0 ? d[k] / length : 0.0F) * 127.5F + 127.5F + 0.5F, 0.0F, 255.0F));
                out[3] = 255;
            }
        }
    });
    RunTasks((height + kRowsPerTask - 1) / kRowsPerTask, [&](uint32_t task, int) {
        const uint32_t end = std::min(height, (task + 1) * kRowsPerTask);
        for (uint32_t y = task * kRowsPerTask; y < end; ++y)
            for (uint32_t x = 0; x < width; ++x)
            {
                const size_t texel = static_cast<size_t>(y) * width + x;
                const uint32_t c = core.texelClusters[texel];
                if (c == kNoCluster)
                    continue;
                for (int type = 0; type < 2; ++type)
                    if (type == 0 ? irradiance : directional)
                        memcpy(&s.staging[type][texel * 4], &s.clusterTexels[type][4 * c], 4);
            }
    });
    s.stagingReady = irradiance || directional;
}

void UpdateManagerState::SolveProbeSet(BaseProbeSet& probeSet)
{
    const RadProbeSetCore& core = *probeSet.m_Core;
    ProbeState& state = *probeSet.m_State;
    const Environment* environment = FindEnvironment(state.environmentGuid);
    const CpuSystem* system = FindSystem(core.systemGuid);
    const SolverState* solved = system && system->m_State->clusterCount == core.clusterCount ? system->m_State : nullptr;
    std::lock_guard<std::mutex> lock(m_PublishMutex);
    for (uint32_t p = 0; p < core.probeCount; ++p)
    {
        float* out = &state.staging[static_cast<size_t>(p) * 12];
        for (int channel = 0; channel < 3; ++channel)
            for (int k = 0; k < 4; ++k)
            {
                float value = 0;
                if (environment)
                    for (int f = 0; f < 6; ++f)
                        value += environment->faces[f][channel] * core.environment[static_cast<size_t>(p) * 24 + f * 4 + k];
                if (solved)
                    for (uint32_t t = core.rowStart[p]; t < core.rowStart[p + 1]; ++t)
                        value += solved->radiosity[3 * core.transfers[t].cluster + channel] * core.transfers[t].coefficients[k];
                out[channel * 4 + k] = value;
            }
    }
    state.stagingReady = true;
}

void UpdateManagerState::Publish()
{
    std::lock_guard<std::mutex> lock(m_PublishMutex);
    for (CpuSystem* system : m_Systems)
    {
        SolverState& s = *system->m_State;
        if (s.stagingReady)
        {
            const RadSystemCore& core = *system->GetCore();
            const size_t rowBytes = static_cast<size_t>(core.outputWidth) * 4;
            for (int type = 0; type < 2; ++type)
            {
                uint8_t* target = static_cast<uint8_t*>(system->GetOutputPointer(static_cast<OutputTextureType>(type)));
                const int pitch = system->GetOutputPitchInBytes(static_cast<OutputTextureType>(type));
                if (target == nullptr || s.staging[type].empty() || pitch < static_cast<int>(rowBytes))
                    continue;
                // Only the cluster texels: the rest of the host's rectangle is not ours.
                for (int32_t y = 0; y < core.outputHeight; ++y)
                    for (int32_t x = 0; x < core.outputWidth; ++x)
                    {
                        const size_t texel = static_cast<size_t>(y) * core.outputWidth + x;
                        if (core.texelClusters[texel] != kNoCluster)
                            memcpy(target + static_cast<size_t>(y) * pitch + x * 4, &s.staging[type][texel * 4], 4);
                    }
                system->m_UpdatePending[type].store(true, std::memory_order_release);
            }
            s.stagingReady = false;
        }
        system->UpdateGpuTexture();
    }
    for (BaseProbeSet* probeSet : m_ProbeSets)
        if (probeSet->m_State->stagingReady && probeSet->m_Output)
        {
            memcpy(probeSet->m_Output, probeSet->m_State->staging.data(), probeSet->m_State->staging.size() * sizeof(float));
            probeSet->m_State->stagingReady = false;
        }
}

void UpdateManagerState::ReleaseAll()
{
    for (CpuSystem* system : m_Systems)
        system->Release();
    m_Systems.clear();
    for (BaseProbeSet* probeSet : m_ProbeSets)
        probeSet->Release();
    m_ProbeSets.clear();
    // Commands never run still own their objects.
    for (Command& command : m_Queue)
    {
        if (command.kind == kCommandAddSystem)
            command.system->Release();
        if (command.kind == kCommandAddProbeSet)
            command.probeSet->Release();
    }
    m_Queue.clear();
}

// Systems and probe sets.

const Geo::GeoGuid& BaseSystem::GetGuid() const
{
    return m_Core->header.guid;
}

void BaseSystem::SetEmissiveEnvironment(BaseSystem& system, const Geo::GeoGuid& environment)
{
    system.m_State->environmentGuid = environment;
}

void BaseSystem::SetAlbedoData(BaseSystem&, const SystemAlbedoData&)
{
    // A tag for EnqueueSetObjectParameter: the copy it makes is applied there.
}

CpuSystem::CpuSystem(int)
{
}

CpuSystem::~CpuSystem()
{
    for (IGpuTexture*& texture : m_GpuTextures)
    {
        if (texture)
            texture->Release();
        texture = nullptr;
    }
    Geo::GeoDelete(m_State);
}

void CpuSystem::Release()
{
    this->~CpuSystem();
    Geo::AlignedFree(this);
}

IGpuTexture* CpuSystem::AllocateSolutionSpace(IGpuTextureAllocator* allocator, OutputTextureType, TextureFormat format)
{
    const RadSystemCore* core = GetCore();
    return allocator && core ? allocator->Create(core->outputWidth, core->outputHeight, format) : nullptr;
}

void CpuSystem::UpdateGpuTexture()
{
    for (int type = 0; type < kOutputTypeCount; ++type)
        if (m_GpuTextures[type] && m_UpdatePending[type].exchange(false))
            m_GpuTextures[type]->GetUpdater()->Update();
}

void* CpuSystem::GetOutputPointer(OutputTextureType type) const
{
    IGpuTexture* texture = type >= 0 && type < kOutputTypeCount ? m_GpuTextures[type] : nullptr;
    return texture && texture->GetUpdater() ? texture->GetUpdater()->GetCpuAccessiblePointer(0) : nullptr;
}

int CpuSystem::GetOutputPitchInBytes(OutputTextureType type) const
{
    IGpuTexture* texture = type >= 0 && type < kOutputTypeCount ? m_GpuTextures[type] : nullptr;
    return texture && texture->GetUpdater() ? texture->GetUpdater()->GetRowPitch() : 0;
}

void BaseProbeSet::Release()
{
    Geo::GeoDelete(m_State);
    m_State = nullptr;
    Geo::AlignedFree(this);
}

const Geo::GeoGuid& BaseProbeSet::GetGuid() const
{
    return m_Core->header.guid;
}

void BaseProbeSet::SetEmissiveEnvironment(BaseProbeSet& probeSet, const Geo::GeoGuid& environment)
{
    probeSet.m_State->environmentGuid = environment;
}

// The manager.

MultithreadCpuUpdateManager::MultithreadCpuUpdateManager(const UpdateManagerProperties& properties, void*)
    : m_State(Geo::GeoNew<UpdateManagerState>(properties))
{
}

MultithreadCpuUpdateManager::~MultithreadCpuUpdateManager()
{
    m_State->Flush();
    m_State->Stop();
    m_State->ReleaseAll();
    if (m_State->m_Properties.m_ThreadGroup)
        m_State->m_Properties.m_ThreadGroup->Release();
    Geo::GeoDelete(m_State);
}

void MultithreadCpuUpdateManager::Release()
{
    this->~MultithreadCpuUpdateManager();
    Geo::AlignedFree(this);
}

void MultithreadCpuUpdateManager::Update()
{
    m_State->Publish();
    m_State->StartThread();
    if (!m_State->m_UpdateQueued.exchange(true, std::memory_order_acq_rel))
    {
        Command solve;
        solve.kind = kCommandSolve;
        m_State->Enqueue(std::move(solve));
    }
}

void MultithreadCpuUpdateManager::FlushCommands()
{
    m_State->Flush();
}

void MultithreadCpuUpdateManager::StopWorking()
{
    m_State->Stop();
}

bool MultithreadCpuUpdateManager::IsUpdateLimited() const
{
    return m_State->m_UpdateQueued.load(std::memory_order_acquire);
}

CpuSystem* MultithreadCpuUpdateManager::AllocateSystemInternal()
{
    void* memory = Geo::AlignedMalloc(sizeof(CpuSystem), 16);
    return memory ? new (memory) CpuSystem(0) : nullptr;
}

CpuSystem* MultithreadCpuUpdateManager::AllocateSystem(const RadSystemCore* core, const InputWorkspace* workspace,
                                                       const PrecomputedVisibilityData* visibility, int directionalOutput)
{
    if (core == nullptr || workspace == nullptr || visibility == nullptr || core->clusterCount != workspace->clusterCount
        || core->clusterCount != visibility->clusterCount || core->header.guid != workspace->header.guid || !core->header.guid.IsValid())
        return nullptr;
    SolverState* state = Geo::GeoNew<SolverState>();
    if (state == nullptr)
        return nullptr;
    const size_t n3 = static_cast<size_t>(core->clusterCount) * 3;
    state->clusterCount = core->clusterCount;
    for (Geo::Array<float>* values : {&state->radiosity, &state->nextRadiosity, &state->irradiance, &state->albedo, &state->emission,
                                      &state->direct, &state->environment})
        values->assign(n3, 0.0F);
    state->pointLight.assign(workspace->points.size() * 3, 0.0F);
    state->sweepChange.assign((core->clusterCount + kClustersPerTask - 1) / kClustersPerTask, 0.0F);
    const size_t texels = static_cast<size_t>(core->outputWidth) * static_cast<size_t>(core->outputHeight);
    CpuSystem* system = AllocateSystemInternal();
    if (system == nullptr)
    {
        Geo::GeoDelete(state);
        return nullptr;
    }
    system->m_Core = core;
    system->m_Workspace = workspace;
    system->m_Visibility = visibility;
    system->m_State = state;
    IGpuTextureAllocator* allocator = m_State->m_Properties.m_TextureAllocator;
    system->m_GpuTextures[kOutputIrradiance] = system->AllocateSolutionSpace(allocator, kOutputIrradiance, kTextureFormatRGBA8);
    state->staging[0].assign(texels * 4, 0);
    state->clusterTexels[0].assign(static_cast<size_t>(core->clusterCount) * 4, 0);
    if (directionalOutput != 0 && core->directional)
    {
        system->m_GpuTextures[kOutputDirectional] = system->AllocateSolutionSpace(allocator, kOutputDirectional, kTextureFormatRGBA8);
        state->staging[1].assign(texels * 4, 0);
        state->clusterTexels[1].assign(static_cast<size_t>(core->clusterCount) * 4, 0);
    }
    return system;
}

BaseProbeSet* MultithreadCpuUpdateManager::AllocateProbeSet(const RadProbeSetCore* core, bool, const void*, int, void* output)
{
    if (core == nullptr || output == nullptr || !core->header.guid.IsValid())
        return nullptr;
    void* memory = Geo::AlignedMalloc(sizeof(BaseProbeSet), 16);
    if (memory == nullptr)
        return nullptr;
    BaseProbeSet* probeSet = new (memory) BaseProbeSet();
    probeSet->m_Core = core;
    probeSet->m_Output = static_cast<float*>(output);
    probeSet->m_State = Geo::GeoNew<ProbeState>();
    if (probeSet->m_State == nullptr)
    {
        probeSet->Release();
        return nullptr;
    }
    probeSet->m_State->staging.assign(static_cast<size_t>(core->probeCount) * 12, 0.0F);
    return probeSet;
}

namespace
{
bool Claim(Geo::Array<Geo::GeoGuid>& claimed, const Geo::GeoGuid& guid)
{
    auto at = std::lower_bound(claimed.begin(), claimed.end(), guid);
    if (at != claimed.end() && *at == guid)
        return false;
    claimed.insert(at, guid);
    return true;
}

void Unclaim(Geo::Array<Geo::GeoGuid>& claimed, const Geo::GeoGuid& guid)
{
    auto at = std::lower_bound(claimed.begin(), claimed.end(), guid);
    if (at != claimed.end() && *at == guid)
        claimed.erase(at);
}
} // namespace

namespace
{
// Queues an addition unless the GUID is live; a removal frees the GUID at once.
bool EnqueueAddition(UpdateManagerState& state, const Geo::GeoGuid& guid, Command&& command)
{
    {
        std::lock_guard<std::mutex> lock(state.m_QueueMutex);
        if (!Claim(state.m_Claimed, guid))
            return false;
    }
    state.Enqueue(std::move(command));
    return true;
}

void EnqueueRemoval(UpdateManagerState& state, const Geo::GeoGuid& guid, CommandKind kind)
{
    {
        std::lock_guard<std::mutex> lock(state.m_QueueMutex);
        Unclaim(state.m_Claimed, guid);
    }
    Command command;
    command.kind = kind;
    command.guid = guid;
    state.Enqueue(std::move(command));
}
} // namespace

bool MultithreadCpuUpdateManager::EnqueueAddSystem(CpuSystem* system)
{
    if (system == nullptr)
        return false;
    Command command;
    command.kind = kCommandAddSystem;
    command.system = system;
    return EnqueueAddition(*m_State, system->GetGuid(), std::move(command));
}

bool MultithreadCpuUpdateManager::EnqueueAddProbeSet(BaseProbeSet* probeSet)
{
    if (probeSet == nullptr)
        return false;
    Command command;
    command.kind = kCommandAddProbeSet;
    command.probeSet = probeSet;
    return EnqueueAddition(*m_State, probeSet->GetGuid(), std::move(command));
}

void MultithreadCpuUpdateManager::EnqueueRemoveSystem(const Geo::GeoGuid& guid, int)
{
    EnqueueRemoval(*m_State, guid, kCommandRemoveSystem);
}

void MultithreadCpuUpdateManager::EnqueueRemoveProbeSet(const Geo::GeoGuid& guid, int)
{
    EnqueueRemoval(*m_State, guid, kCommandRemoveProbeSet);
}

void MultithreadCpuUpdateManager::EnqueueRemoveLight(const Geo::GeoGuid& guid)
{
    Command command;
    command.kind = kCommandRemoveLight;
    command.guid = guid;
    m_State->Enqueue(std::move(command));
}

void MultithreadCpuUpdateManager::EnqueueUpdateLight(const Geo::GeoGuid& guid, const InputLight& light)
{
    Command command;
    command.kind = kCommandUpdateLight;
    command.guid = guid;
    command.light = light;
    m_State->Enqueue(std::move(command));
}

void MultithreadCpuUpdateManager::EnqueueSetWorkerProperties(const UpdateManagerWorkerProperties& properties)
{
    Command command;
    command.kind = kCommandWorkerProperties;
    command.properties = properties;
    m_State->Enqueue(std::move(command));
}

void MultithreadCpuUpdateManager::EnqueueSetAllUpdateCounters(int counter)
{
    Command command;
    command.kind = kCommandUpdateCounters;
    command.counter = counter;
    m_State->Enqueue(std::move(command));
}

void MultithreadCpuUpdateManager::EnqueueUpdateEmissiveEnvironment(const Geo::GeoGuid& guid, int resolution, const float* texels)
{
    if (resolution <= 0 || resolution > 4096 || texels == nullptr)
        return;
    // Each face's mean: the solver lights a cluster with face means.
    Command command;
    command.kind = kCommandUpdateEnvironment;
    command.guid = guid;
    command.floats.assign(18, 0.0F);
    const size_t perFace = static_cast<size_t>(resolution) * resolution;
    for (int f = 0; f < 6; ++f)
    {
        double sum[3] = {0, 0, 0};
        for (size_t t = 0; t < perFace; ++t)
            for (int k = 0; k < 3; ++k)
                sum[k] += texels[(f * perFace + t) * 4 + k];
        for (int k = 0; k < 3; ++k)
            command.floats[f * 3 + k] = static_cast<float>(sum[k] / static_cast<double>(perFace));
    }
    m_State->Enqueue(std::move(command));
}

void MultithreadCpuUpdateManager::EnqueueRemoveEmissiveEnvironment(const Geo::GeoGuid& guid)
{
    Command command;
    command.kind = kCommandRemoveEnvironment;
    command.guid = guid;
    m_State->Enqueue(std::move(command));
}

void MultithreadCpuUpdateManager::EnqueueSetDoFullSolveNextFrame()
{
    Command command;
    command.kind = kCommandFullSolve;
    m_State->Enqueue(std::move(command));
}

void MultithreadCpuUpdateManager::EnqueueSetObjectParameter(const Geo::GeoGuid& guid, void (*)(BaseSystem&, const Geo::GeoGuid&),
                                                            const Geo::GeoGuid& value)
{
    Command command;
    command.kind = kCommandSystemEnvironment;
    command.guid = guid;
    command.value = value;
    m_State->Enqueue(std::move(command));
}

void MultithreadCpuUpdateManager::EnqueueSetObjectParameter(const Geo::GeoGuid& guid, void (*)(BaseProbeSet&, const Geo::GeoGuid&),
                                                            const Geo::GeoGuid& value)
{
    Command command;
    command.kind = kCommandProbeSetEnvironment;
    command.guid = guid;
    command.value = value;
    m_State->Enqueue(std::move(command));
}

void MultithreadCpuUpdateManager::EnqueueSetObjectParameter(const Geo::GeoGuid& guid, void (*)(BaseSystem&, const SystemAlbedoData&),
                                                            const SystemAlbedoData& value)
{
    if (value.m_AlbedoBuffer == nullptr || value.m_EmissiveBuffer == nullptr
        || value.m_AlbedoBuffer->clusterCount != value.m_EmissiveBuffer->clusterCount)
        return;
    Command command;
    command.kind = kCommandAlbedoData;
    command.guid = guid;
    const uint32_t n = value.m_AlbedoBuffer->clusterCount;
    command.floats.resize(static_cast<size_t>(n) * 6);
    for (uint32_t c = 0; c < n; ++c)
    {
        const Colour& albedo = value.m_AlbedoBuffer->Values()[c];
        const Colour& emission = value.m_EmissiveBuffer->Values()[c];
        float* a = &command.floats[3 * c];
        float* e = &command.floats[3 * (n + c)];
        a[0] = albedo.r, a[1] = albedo.g, a[2] = albedo.b;
        e[0] = emission.r, e[1] = emission.g, e[2] = emission.b;
    }
    m_State->Enqueue(std::move(command));
}

// Copies three floats a cluster of one of the system's arrays, after the queued commands.
bool UpdateManagerState::CopyClusterValues(const Geo::GeoGuid& guid, Geo::Array<float> SolverState::*values, Colour* clusters, size_t count)
{
    Flush();
    std::lock_guard<std::mutex> lock(m_PublishMutex);
    const CpuSystem* system = FindSystem(guid);
    if (system == nullptr || clusters == nullptr || count < system->m_State->clusterCount)
        return false;
    const SolverState& s = *system->m_State;
    const Geo::Array<float>& from = s.*values;
    for (uint32_t c = 0; c < s.clusterCount; ++c)
        clusters[c] = {from[3 * c], from[3 * c + 1], from[3 * c + 2], 1.0F};
    return true;
}

bool MultithreadCpuUpdateManager::CopyInputLightingBuffer(const Geo::GeoGuid& guid, Colour* clusters, size_t count) const
{
    return m_State->CopyClusterValues(guid, &SolverState::direct, clusters, count);
}

bool MultithreadCpuUpdateManager::CopyClusterRadiosity(const Geo::GeoGuid& guid, Colour* clusters, size_t count) const
{
    return m_State->CopyClusterValues(guid, &SolverState::radiosity, clusters, count);
}

bool MultithreadCpuUpdateManager::GetLitPoint(const Geo::GeoGuid& guid, uint32_t point, Colour& lit) const
{
    m_State->Flush();
    std::lock_guard<std::mutex> lock(m_State->m_PublishMutex);
    const CpuSystem* system = m_State->FindSystem(guid);
    if (system == nullptr || point >= system->GetInputWorkspace()->points.size())
        return false;
    const float* value = &system->m_State->pointLight[3 * static_cast<size_t>(point)];
    lit = {value[0], value[1], value[2], 1.0F};
    return true;
}

uint32_t GetNumberOfPointsInInputWorkspace(const InputWorkspace* workspace)
{
    return workspace ? static_cast<uint32_t>(workspace->points.size()) : 0;
}

bool GetInputWorkspaceDebugPoint(const InputWorkspace* workspace, uint32_t index, float position[3], float normal[3])
{
    if (workspace == nullptr || index >= workspace->points.size())
        return false;
    memcpy(position, workspace->points[index].position, sizeof(float) * 3);
    memcpy(normal, workspace->points[index].normal, sizeof(float) * 3);
    return true;
}

bool GetInputWorkspaceLitDebugPoint(const MultithreadCpuUpdateManager& manager, const InputWorkspace* workspace, uint32_t index,
                                    float position[3], Colour& lit)
{
    float normal[3];
    return GetInputWorkspaceDebugPoint(workspace, index, position, normal) && manager.GetLitPoint(workspace->header.guid, index, lit);
}

bool CopyInputLightingBuffer(const MultithreadCpuUpdateManager& manager, const Geo::GeoGuid& system, Colour* clusters, size_t count)
{
    return manager.CopyInputLightingBuffer(system, clusters, count);
}
} // namespace Razeradov
