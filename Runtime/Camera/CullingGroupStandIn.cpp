#include "Runtime/Camera/CullingGroupStandIn.h"

#include <algorithm>

#include "Runtime/Misc/ComponentStandIns.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"

namespace
{
    // Every group alive, in the order made.
    std::vector<CullingGroup*>& Groups()
    {
        static std::vector<CullingGroup*> s_Groups;
        return s_Groups;
    }
}

CullingGroup::CullingGroup()
{
    s_Alive.fetch_add(1, std::memory_order_relaxed);
    Groups().push_back(this);
}

CullingGroup::~CullingGroup()
{
    SetScriptObject(nullptr);
    std::vector<CullingGroup*>& groups = Groups();
    groups.erase(std::remove(groups.begin(), groups.end(), this), groups.end());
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

void CullingGroup::SetSphereCount(int count)
{
    const size_t size = (size_t)std::max(count, 0);
    m_CurrentStates.assign(size, 0);
    m_ReportedStates.assign(size, 0);
}

void CullingGroup::SetCurrentState(int index, uint8_t state)
{
    if (index >= 0 && index < GetSphereCount())
        m_CurrentStates[(size_t)index] = state;
}

void CullingGroup::NotifyChanged(bool visible)
{
    // The batch is the caller's, not the group's: a listener may dispose the
    // group while the script side still reads the later records.
    std::vector<CullingGroupEvent> events;
    for (size_t i = 0; i < m_CurrentStates.size(); ++i)
    {
        const uint8_t current = m_CurrentStates[i];
        if (current == m_ReportedStates[i] || ((current & kCullingStateVisible) != 0) != visible)
            continue;
        events.push_back(CullingGroupEvent{(int32_t)i, m_ReportedStates[i], current, {0, 0}});
        m_ReportedStates[i] = current;
    }
    SendEvents(events.data(), (int)events.size());
}

void CullingGroup::NotifyVisible() { NotifyChanged(true); }

void CullingGroup::NotifyInvisible() { NotifyChanged(false); }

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

namespace CullingGroupManager
{
    void CullAndSendEvents(const Camera& camera)
    {
        // A listener may make or dispose groups: walk a copy, and skip the
        // groups that are gone by their turn.
        const std::vector<CullingGroup*> groups = Groups();
        for (CullingGroup* group : groups)
        {
            const std::vector<CullingGroup*>& alive = Groups();
            if (std::find(alive.begin(), alive.end(), group) == alive.end() || !group->IsBoundTo(camera))
                continue;
            group->NotifyVisible();
            if (std::find(alive.begin(), alive.end(), group) != alive.end())
                group->NotifyInvisible();
        }
    }
}
