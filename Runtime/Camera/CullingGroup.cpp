#include "Runtime/Camera/CullingGroup.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Culling/CullingLoops.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace
{
    CullingGroupManager* s_Manager = nullptr;

    void InitializeCullingGroupManager(void*)
    {
        if (s_Manager == nullptr)
            s_Manager = ZUVEV_NEW(CullingGroupManager, kMemCulling)();
    }

    void CleanupCullingGroupManager(void*)
    {
        ZUVEV_DELETE(s_Manager, kMemCulling);
        s_Manager = nullptr;
    }

    RegisterRuntimeInitializeAndCleanup s_RegisterManager(InitializeCullingGroupManager, CleanupCullingGroupManager);
}

CullingGroupManager* GetCullingGroupManagerPtr() { return s_Manager; }

// ---- the group

CullingGroup::CullingGroup() : m_States(kMemCulling), m_PreviousStates(kMemCulling), m_Bands(kMemCulling)
{
    s_Alive.fetch_add(1, std::memory_order_relaxed);
    if (s_Manager != nullptr)
        s_Manager->AddCullingGroup(this);
}

CullingGroup::~CullingGroup()
{
    if (m_ManagerIndex >= 0 && s_Manager != nullptr)
        s_Manager->RemoveCullingGroup(this);
    SetScriptObject(nullptr);
    s_Alive.fetch_sub(1, std::memory_order_relaxed);
}

void CullingGroup::SetScriptObject(ScriptingObjectPtr object)
{
    if (m_ScriptObject != 0)
        scripting_gchandle_free(m_ScriptObject);
    m_ScriptObject = object != nullptr ? scripting_gchandle_weak_new(object) : 0;
}

ScriptingObjectPtr CullingGroup::GetScriptObject() const
{
    return m_ScriptObject != 0 ? scripting_gchandle_get_target(m_ScriptObject) : nullptr;
}

void CullingGroup::SetTargetCamera(const Camera* camera) { m_TargetCameraID = camera != nullptr ? camera->GetInstanceID() : 0; }

bool CullingGroup::IsBoundTo(const Camera& camera) const { return m_TargetCameraID != 0 && m_TargetCameraID == camera.GetInstanceID(); }

void CullingGroup::SetBoundingSpheres(const Vector4f* spheres, int count)
{
    m_SphereCount = spheres != nullptr ? std::max(count, 0) : 0;
    m_Spheres = m_SphereCount > 0 ? spheres : nullptr;
    m_States.resize_initialized((size_t)m_SphereCount, 0);
    std::fill(m_States.begin(), m_States.end(), (uint8_t)0);
    m_PreviousStates.resize_initialized((size_t)m_SphereCount, 0);
    std::fill(m_PreviousStates.begin(), m_PreviousStates.end(), (uint8_t)0);
}

void CullingGroup::SetDistanceBands(const float* distances, int count)
{
    // The band index shares the state byte with the visible bit.
    count = distances != nullptr ? std::clamp(count, 0, (int)kCullingStateBandMask) : 0;
    m_Bands.resize_uninitialized((size_t)count);
    for (int i = 0; i < count; ++i)
    {
        const float squared = distances[i] * distances[i];
        m_Bands[(size_t)i] = CullingGroupBand{ { squared, squared, squared, squared } };
    }
}

void CullingGroup::SetReferenceTransform(const Transform* transform)
{
    m_ReferenceTransformID = transform != nullptr ? transform->GetInstanceID() : 0;
}

CullingGroupUpdateType CullingGroup::GetUpdateType() const
{
    return m_Bands.empty() ? kCullingGroupUpdateVisibility : kCullingGroupUpdateVisibilityAndDistance;
}

Vector3f CullingGroup::GetEffectiveDistanceReferencePoint() const
{
    if (m_ReferenceTransformID != 0)
        if (Transform* transform = PPtr<Transform>(m_ReferenceTransformID))
            return transform->GetPosition();
    return m_ReferencePoint;
}

void CullingGroup::Notify(bool visible)
{
    // The batch is the caller's, not the group's: a listener may destroy the
    // group while the script side still reads the later records.
    dynamic_array<CullingGroupEvent> events(kMemTempAlloc);
    for (int i = 0; i < m_SphereCount; ++i)
    {
        const uint8_t current = m_States[(size_t)i];
        const uint8_t previous = m_PreviousStates[(size_t)i];
        if (current == previous || (visible && (current & kCullingStateVisible) == 0))
            continue;
        events.push_back(CullingGroupEvent{ (int32_t)i, previous, current, { 0, 0 } });
        m_PreviousStates[(size_t)i] = current;
    }
    SendEvents(events.data(), (int)events.size());
}

void CullingGroup::NotifyVisible() { Notify(true); }

void CullingGroup::NotifyInvisible() { Notify(false); }

void CullingGroup::SendEvents(const CullingGroupEvent* events, int count)
{
    ScriptingObjectPtr object = GetScriptObject();
    if (object == nullptr || GetMonoManagerPtr() == nullptr)
        return;
    const ScriptingMethodVu2Rid method = GetCoreScriptingClasses().cullingGroupSendEvents;
    if (method.IsNull())
        return;
    ScriptingInvocation invocation(method);
    invocation.Arguments().AddObject(object);
    invocation.Arguments().AddIntPtr(const_cast<CullingGroupEvent*>(events));
    invocation.Arguments().AddInt(count);
    invocation.Invoke();
}

// ---- culling jobs

namespace
{
    // What one job needs of one group.
    struct GroupCullRecord
    {
        const Vector4f* spheres;
        uint8_t* states;
        const CullingGroupBand* bands;
        int bandCount;
        int updateType;
        Vector3f referencePoint;
        bool clamp;
    };

    struct CullingGroupsJobData
    {
        CullingGroupsJobData()
            : groups(kMemTempJobAlloc), jobRanges(kMemTempJobAlloc), pieces(kMemTempJobAlloc), pieceGroups(kMemTempJobAlloc)
        {
        }
        CullingParameters parameters;
        dynamic_array<GroupCullRecord> groups;
        dynamic_array<BlockRange> jobRanges;  // per job: its first piece and piece count
        dynamic_array<BlockRange> pieces;     // a sphere range within a group
        dynamic_array<uint32_t> pieceGroups;
    };

    // Four spheres' band indices: how many thresholds lie below
    // |centre - reference|^2 - radius^2.
    inline void CalculateBands4(const Vector4f* spheres, const Vector3f& reference, const CullingGroupBand* bands, int bandCount,
                                uint8_t out[4])
    {
        float q[4];
        for (int k = 0; k < 4; ++k)
        {
            const float dx = spheres[k].x - reference.x, dy = spheres[k].y - reference.y, dz = spheres[k].z - reference.z;
            q[k] = dx * dx + dy * dy + dz * dz - spheres[k].w * spheres[k].w;
        }
        int count[4] = { 0, 0, 0, 0 };
        for (int b = 0; b < bandCount; ++b)
            for (int k = 0; k < 4; ++k)
                count[k] += bands[b].value[k] < q[k] ? 1 : 0;
        for (int k = 0; k < 4; ++k)
            out[k] = (uint8_t)count[k];
    }

    void CalculateDistanceBands(const GroupCullRecord& group, int begin, int end)
    {
        const Vector4f* spheres = group.spheres;
        uint8_t* out = group.states;
        const Vector3f reference = group.referencePoint;
        const CullingGroupBand* bands = group.bands;
        const int bandCount = group.bandCount;
        int i = begin;
        for (; i + 4 <= end; i += 4)
            CalculateBands4(spheres + i, reference, bands, bandCount, out + i);
        if (i == end)
            return;
        // One to three left: through a block of four, padded with the last.
        Vector4f block[4];
        uint8_t states[4];
        for (int k = 0; k < 4; ++k)
            block[k] = group.spheres[std::min(i + k, end - 1)];
        CalculateBands4(block, group.referencePoint, group.bands, group.bandCount, states);
        for (int k = 0; i + k < end; ++k)
            group.states[i + k] = states[k];
    }

    void CullGroupPiece(const CullingParameters& parameters, const GroupCullRecord& group, int begin, int end)
    {
        if (group.updateType == kCullingGroupUpdateNone)
        {
            for (int i = begin; i < end; ++i)
                group.states[i] &= (uint8_t)~kCullingStateVisible;
            return;
        }
        // The band pass writes whole bytes, so visibility comes after it.
        if (group.updateType & kCullingGroupUpdateDistance)
            CalculateDistanceBands(group, begin, end);
        if (group.updateType & kCullingGroupUpdateVisibility)
            CullBoundingSpheresWithoutUmbra(parameters, group.spheres, begin, end, group.states, kCullingStateVisible, true);
        if (group.clamp)
        {
            uint8_t* states = group.states;
            const int bandCount = group.bandCount;
            for (int i = begin; i < end; ++i)
            {
                const uint8_t beyond = (states[i] & kCullingStateBandMask) >= bandCount ? kCullingStateVisible : (uint8_t)0;
                states[i] &= (uint8_t)~beyond;
            }
        }
    }

    void CullGroupsJob(void* userData, unsigned jobIndex)
    {
        const CullingGroupsJobData& data = *static_cast<const CullingGroupsJobData*>(userData);
        const BlockRange& job = data.jobRanges[jobIndex];
        for (size_t p = job.startIndex; p < job.startIndex + job.rangeSize; ++p)
        {
            const BlockRange& piece = data.pieces[p];
            CullGroupPiece(data.parameters, data.groups[data.pieceGroups[p]], (int)piece.startIndex, (int)(piece.startIndex + piece.rangeSize));
        }
    }

    void FreeCullGroupsJobData(void* userData)
    {
        CullingGroupsJobData* data = static_cast<CullingGroupsJobData*>(userData);
        ZUVEV_DELETE(data, kMemTempJobAlloc);
    }
}

// ---- the manager

CullingGroupManager::CullingGroupManager() : m_Groups(kMemDynamicArray), m_ChangedDuringWalk(kMemDynamicArray) {}

CullingGroupManager::~CullingGroupManager()
{
    // The groups belong to their script objects; they outlive the list.
    for (CullingGroup* group : m_Groups)
        group->m_ManagerIndex = -1;
}

void CullingGroupManager::AddCullingGroup(CullingGroup* group)
{
    if (group->m_ManagerIndex >= 0)
        return;
    group->m_ManagerIndex = (int)m_Groups.size();
    m_Groups.push_back(group);
    if (m_WalkDepth > 0)
        m_ChangedDuringWalk.push_back(group);
}

void CullingGroupManager::RemoveCullingGroup(CullingGroup* group)
{
    const int index = group->m_ManagerIndex;
    if (index < 0 || index >= (int)m_Groups.size() || m_Groups[(size_t)index] != group)
        return;
    CullingGroup* last = m_Groups.back();
    m_Groups[(size_t)index] = last;
    last->m_ManagerIndex = index;
    m_Groups.pop_back();
    group->m_ManagerIndex = -1;
    if (m_WalkDepth > 0)
        m_ChangedDuringWalk.push_back(group);
}

void CullingGroupManager::ScheduleCullingAllGroups(const CullingParameters& parameters, const Camera& camera, const CullingOutput* /*output*/,
                                                   const JobFence& dependsOn, JobFence& fence)
{
    // No occlusion interface in this player answers sphere queries, so the
    // spheres are always tested against the culling planes.
    if (m_Groups.empty())
        return;
    CullingGroupsJobData* data = ZUVEV_NEW(CullingGroupsJobData, kMemTempJobAlloc)();
    data->parameters = parameters;
    data->groups.resize_uninitialized(m_Groups.size());
    size_t total = 0;
    for (size_t g = 0; g < m_Groups.size(); ++g)
    {
        CullingGroup& group = *m_Groups[g];
        GroupCullRecord& record = data->groups[g];
        int updateType = group.GetUpdateType();
        if ((updateType & kCullingGroupUpdateVisibility) && !group.IsBoundTo(camera))
            updateType &= ~kCullingGroupUpdateVisibility;
        record.spheres = group.m_Spheres;
        record.states = group.m_States.data();
        record.updateType = updateType;
        if (updateType & kCullingGroupUpdateDistance)
        {
            record.referencePoint = group.GetEffectiveDistanceReferencePoint();
            record.bands = group.m_Bands.data();
            record.bandCount = (int)group.m_Bands.size();
            record.clamp = !group.m_KeepBeyondLastBand;
        }
        else
        {
            record.referencePoint = Vector3f(0.0F, 0.0F, 0.0F);
            record.bands = nullptr;
            record.bandCount = 0;
            record.clamp = false;
        }
        total += (size_t)group.m_SphereCount;
    }
    if (total == 0)
    {
        FreeCullGroupsJobData(data);
        return;
    }

    const int jobCount = CalculateJobCountWithMinIndicesPerJob((int)total, 256);
    data->jobRanges.resize_uninitialized((size_t)jobCount);
    BlockRangeBalancedWorkload workload{ (size_t)-1, (size_t)-1, 0, data->jobRanges.data(), (total + (size_t)jobCount - 1) / (size_t)jobCount };
    for (CullingGroup* group : m_Groups)
        AddGroupToWorkload(workload, (size_t)group->m_SphereCount, data->pieces, data->pieceGroups);
    const int jobsUsed = (int)(workload.jobIndex + 1);

    JobFence cullFence;
    ScheduleJobForEachDependsInternal(cullFence, CullGroupsJob, data, jobsUsed, dependsOn, nullptr, kJobPriorityNormal);
    ScheduleJobDependsInternal(fence, FreeCullGroupsJobData, data, cullFence, kJobPriorityHigh);
    ClearFenceWithoutSync(cullFence);
}

bool CullingGroupManager::ChangedDuringWalk(const CullingGroup* group) const
{
    return std::find(m_ChangedDuringWalk.begin(), m_ChangedDuringWalk.end(), group) != m_ChangedDuringWalk.end();
}

void CullingGroupManager::CullAndSendEvents(const SceneCullingParameters& parameters, const Camera& camera, const CullingOutput* output,
                                            const JobFence& dependsOn)
{
    JobFence fence;
    ScheduleCullingAllGroups(parameters, camera, output, dependsOn, fence);
    SyncFence(fence);

    // Script code runs in the events: walk a copy, and before each step skip
    // the groups removed (or made, at a freed group's address) since the walk
    // began.
    dynamic_array<CullingGroup*> groups(m_Groups, kMemTempAlloc);
    ++m_WalkDepth;
    for (CullingGroup* group : groups)
    {
        if (ChangedDuringWalk(group) || !group->IsBoundTo(camera))
            continue;
        group->NotifyVisible();
        if (!ChangedDuringWalk(group))
            group->NotifyInvisible();
    }
    if (--m_WalkDepth == 0)
        m_ChangedDuringWalk.clear();
}
