#pragma once
// Culling groups: bounding spheres that script code has culled by a camera
// as if they were renderers, told when each sphere becomes visible or
// invisible or moves into another distance band from a reference point.
// Each group keeps one state byte per sphere (bit 7 visible, bits 0-6 the
// number of band thresholds the sphere is beyond). During a camera's cull the
// bytes are recomputed by jobs; afterwards the groups whose target camera is
// that camera send their changes to the script side, one call per group and
// notify step.
//
// A group is allocated under "Culling" (kMemCulling) by its creator, which
// owns it; it registers with the manager when made and unregisters when
// destroyed.
//
// Threads: main thread, but for the culling jobs, which write the state bytes
// of disjoint sphere ranges while the main thread waits for them.

#include <atomic>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class Camera;
class Transform;
struct CullingOutput;
struct CullingParameters;
struct JobFence;
struct SceneCullingParameters;

// One state change of one sphere, as the script side reads it (8 bytes, no gaps).
struct CullingGroupEvent
{
    int32_t index;
    uint8_t prevState;
    uint8_t thisState;
    uint8_t reserved[2];
};
static_assert(sizeof(CullingGroupEvent) == 8, "the script side reads 8-byte records");

const uint8_t kCullingStateVisible = 0x80;
const uint8_t kCullingStateBandMask = 0x7F;

enum CullingGroupUpdateType
{
    kCullingGroupUpdateNone = 0,
    kCullingGroupUpdateVisibility = 1,
    kCullingGroupUpdateDistance = 2,
    kCullingGroupUpdateVisibilityAndDistance = 3,
};

// A band threshold replicated four times, for four spheres at a time.
struct alignas(16) CullingGroupBand
{
    float value[4];
};

class CullingGroup
{
public:
    CullingGroup();
    virtual ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    // The groups constructed and not yet destroyed.
    static int GetAliveCount() { return s_Alive.load(std::memory_order_relaxed); }

    // The script object the events go to (null: none). Held through a weak
    // GC handle: the script object owns the group, so a script that forgets
    // it lets the collector finalize it (which releases the group).
    void SetScriptObject(ScriptingObjectPtr object);
    ScriptingObjectPtr GetScriptObject() const;

    // Events are sent only after culls by this camera (null: none).
    void SetTargetCamera(const Camera* camera);
    bool IsBoundTo(const Camera& camera) const;

    // The spheres (centre x, y, z and radius), owned by the caller and left
    // unchanged during a cull. Every state, current and reported, starts at 0.
    void SetBoundingSpheres(const Vector4f* spheres, int count);
    int GetSphereCount() const { return m_SphereCount; }
    const Vector4f* GetBoundingSpheres() const { return m_Spheres; }

    // Band thresholds are distances (compared squared with the squared
    // distance minus the squared radius); none: visibility only.
    void SetDistanceBands(const float* distances, int count);
    int GetBandCount() const { return (int)m_Bands.size(); }
    const CullingGroupBand* GetBands() const { return m_Bands.data(); }
    // false: spheres beyond the last band count as invisible.
    void SetKeepBeyondLastBand(bool keep) { m_KeepBeyondLastBand = keep; }
    bool GetKeepBeyondLastBand() const { return m_KeepBeyondLastBand; }
    void SetReferencePoint(const Vector3f& point) { m_ReferencePoint = point; }
    void SetReferenceTransform(const Transform* transform);

    CullingGroupUpdateType GetUpdateType() const;
    // The reference transform's position when it resolves, else the point.
    Vector3f GetEffectiveDistanceReferencePoint() const;

    uint8_t GetState(int index) const { return m_States[index]; }
    uint8_t GetPreviousState(int index) const { return m_PreviousStates[index]; }
    uint8_t* GetStates() { return m_States.data(); }

    // One event for every visible sphere whose state differs from the one
    // last reported; those become the reported states; the batch (possibly
    // empty) goes to SendEvents. The batch lives on the caller's stack and
    // SendEvents is the last thing done: the listener may destroy the group.
    void NotifyVisible();
    // The same for every other sphere whose state changed.
    void NotifyInvisible();
    // Calls the script entry point CullingGroup.SendEvents with the script
    // object, the records' address and their count; nothing without a script
    // object. Script exceptions are caught by the invocation. Virtual so that
    // tests can record the batches without a script runtime.
    virtual void SendEvents(const CullingGroupEvent* events, int count);

    int GetManagerIndex() const { return m_ManagerIndex; }

private:
    friend class CullingGroupManager;
    void Notify(bool visible);

    ScriptingGCHandle m_ScriptObject = 0;
    int m_ManagerIndex = -1;
    int m_TargetCameraID = 0;
    const Vector4f* m_Spheres = nullptr;
    int m_SphereCount = 0;
    dynamic_array<uint8_t> m_States;
    dynamic_array<uint8_t> m_PreviousStates;
    Vector3f m_ReferencePoint = Vector3f(0.0F, 0.0F, 0.0F);
    int m_ReferenceTransformID = 0;
    dynamic_array<CullingGroupBand> m_Bands;
    bool m_KeepBeyondLastBand = false;
    static inline std::atomic<int> s_Alive{ 0 };
};

// Every registered group, in one list. Made at start-up under "Culling" and
// destroyed at shutdown.
class CullingGroupManager
{
public:
    CullingGroupManager();
    ~CullingGroupManager();

    void AddCullingGroup(CullingGroup* group);
    // Moves the last group into the removed one's slot.
    void RemoveCullingGroup(CullingGroup* group);
    int GetCullingGroupCount() const { return (int)m_Groups.size(); }
    CullingGroup* GetCullingGroup(int index) const { return m_Groups[index]; }

    // Schedules the culling of every group's spheres into fence, after
    // dependsOn. Groups not targeting the culling camera lose their visible
    // bits (their bands are still computed).
    void ScheduleCullingAllGroups(const CullingParameters& parameters, const Camera& camera, const CullingOutput* output,
                                  const JobFence& dependsOn, JobFence& fence);
    // During the camera's cull (output may be null: no occlusion data):
    // culls every group, waits, then for each group
    // (in list order) targeting the camera NotifyVisible and NotifyInvisible.
    // A listener may make or destroy groups: the walk goes over a copy of the
    // list, skips the groups gone by their turn, and groups made meanwhile
    // report from the next cull on.
    void CullAndSendEvents(const SceneCullingParameters& parameters, const Camera& camera, const CullingOutput* output,
                           const JobFence& dependsOn);

private:
    bool ChangedDuringWalk(const CullingGroup* group) const;

    dynamic_array<CullingGroup*> m_Groups;
    // While events are sent: the groups added or removed since the walk began.
    int m_WalkDepth = 0;
    dynamic_array<const CullingGroup*> m_ChangedDuringWalk;
};

// Null before start-up and after shutdown.
CullingGroupManager* GetCullingGroupManagerPtr();
