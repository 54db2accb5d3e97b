#pragma once
// Stand-in for the engine culling group (the native side of a script's
// CullingGroup) and for the culling-group manager, until the culling code
// exists. Nothing is culled: a test sets each sphere's current state byte,
// and CullAndSendEvents reports what changed to the script object, as the
// culling code does after culling a camera. Allocated under "Culling"
// (kMemCulling) by its creator, destroyed with ZUVEV_DELETE under that label.
// The culling code replaces both here.
//
// Threads: main thread (the alive count may be read anywhere).

#include <atomic>
#include <cstdint>
#include <vector>

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class Camera;

// One state change of one sphere, as the script side reads it (8 bytes, no gaps).
struct CullingGroupEvent
{
    int32_t index;
    // Bit 7 (kCullingStateVisible): visible to the camera; bits 0-6: the distance band.
    uint8_t prevState;
    uint8_t thisState;
    uint8_t reserved[2];
};
static_assert(sizeof(CullingGroupEvent) == 8, "the script side reads 8-byte records");

const uint8_t kCullingStateVisible = 0x80;

class CullingGroup
{
public:
    CullingGroup();
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    // The groups constructed and not yet destroyed.
    static int GetAliveCount() { return s_Alive.load(std::memory_order_relaxed); }

    // The script object the events go to (null: none). Held through a weak
    // GC handle until the group is destroyed or another one is set: the
    // script object owns the group, so a script that forgets it lets the
    // collector finalize it (which releases the group), and the group answers
    // null from then on.
    void SetScriptObject(ScriptingObjectPtr object);
    ScriptingObjectPtr GetScriptObject() const;
    // The camera whose culling reports to this group (null: none).
    void SetTargetCamera(const Camera* camera);
    bool IsBoundTo(const Camera& camera) const;

    // Stand-in control: the spheres, each starting at state 0 (invisible,
    // nearest band) both current and last reported.
    void SetSphereCount(int count);
    int GetSphereCount() const { return (int)m_CurrentStates.size(); }
    void SetCurrentState(int index, uint8_t state);
    uint8_t GetLastReportedState(int index) const { return m_ReportedStates[index]; }

    // One event for every sphere now visible whose state differs from the
    // last reported one; those states become the reported ones. The batch,
    // possibly empty, goes to SendEvents.
    void NotifyVisible();
    // The same for every other sphere whose state changed.
    void NotifyInvisible();
    // Calls the script entry point CullingGroup.SendEvents with the script
    // object, the records' address and their count; nothing without a script object.
    void SendEvents(const CullingGroupEvent* events, int count);

private:
    void NotifyChanged(bool visible);

    ScriptingGCHandle m_ScriptObject = 0;
    int m_TargetCameraID = 0;
    std::vector<uint8_t> m_CurrentStates;
    std::vector<uint8_t> m_ReportedStates;
    static inline std::atomic<int> s_Alive{0};
};

namespace CullingGroupManager
{
    // After a camera was culled: for every group bound to it, NotifyVisible
    // then NotifyInvisible. Groups made or destroyed by a listener are
    // reported from the next call on.
    void CullAndSendEvents(const Camera& camera);
}
