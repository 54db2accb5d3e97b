#pragma once
// The 3D physics manager (class 55, manager slot 9) and the kit's
// process-wide set-up under it: the engine's allocator, error and
// CPU-dispatcher callbacks for the kit (Platform/Physics3D), the foundation,
// physics object and main scene, and one fixed step of that scene. The
// manager holds the project's physics settings from "globalgamemanagers"
// and the layer collision matrix, and steps the scene every fixed step.
//
// Threads: main thread. The kit's step runs as a job of the engine's job
// system; the main thread helps with queued jobs until it is done.

#include <atomic>
#include <vector>

#include "Platform/Physics3D/PhysX.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsContacts.h"
#include "Runtime/Dynamics/PhysicsQuery.h"
#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"

class Rigidbody;
class SkinnedMeshRenderer;

// The pose an interpolated body had before the latest fixed step, owned by
// the body and linked into the manager's list while the body interpolates.
struct RigidbodyInterpolationInfo : public ListElement
{
    Vector3f position = Vector3f(0.0F, 0.0F, 0.0F);
    Quaternionf rotation = Quaternionf::identity();
    Rigidbody* body = nullptr;
    // Nonzero: not interpolated until the next fixed step records a pose.
    int disabled = 1;
};

class PhysicsManager : public GlobalGameManager, public physx::PxSimulationEventCallback
{
public:
    enum { kLayerCount = 32, kSortedBodyBuckets = 64 };
    typedef List<ListNode<Rigidbody> > RigidbodyList;
    typedef List<RigidbodyInterpolationInfo> InterpolationList;
    static constexpr int kDefaultSolverIterationCount = 6;
    static constexpr float kDefaultBounceThreshold = 2.0F;
    // Kit materials shared by the scene's users, owned by the physics object:
    // holes (friction 1 and 1, restitution 0.01) and wheels (no friction,
    // restitution 1); their values are set back whenever the scene is made.
    static physx::PxMaterial* s_HoleMaterial;
    static physx::PxMaterial* s_WheelMaterial;

    PhysicsManager(MemLabelIdentifier label, ObjectCreationMode mode);
    ~PhysicsManager() override;

    // True when the two layers do not collide (row a lacks bit b). Layers
    // outside 0..31 log "layer numbers must be between 0 and 31" and answer false.
    bool GetIgnoreCollision(int layerA, int layerB) const;
    // True when the first collider named by the filter words (1 and 3)
    // ignores the second; false when either is missing.
    static bool GetIgnoreCollision(const physx::PxFilterData& a, const physx::PxFilterData& b);
    // With the kit present: a value of 0 or less logs an error and changes nothing.
    void SetDefaultContactOffset(float offset);
    float GetDefaultContactOffset() const { return m_DefaultContactOffset; }
    float GetSleepThreshold() const { return m_SleepThreshold; }
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    float GetBounceThreshold() const { return m_BounceThreshold; }
    const Vector3f& GetGravity() const { return m_Gravity; }
    bool GetQueriesHitTriggers() const { return m_QueriesHitTriggers; }
    const std::vector<unsigned int>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }
    // The simulated time: the fixed steps taken, in seconds.
    double GetSimulatedTime() const { return m_SimulatedTime; }

    // The named physic material's values onto the kit's default material
    // (its first); without one, friction 0.6 and 0.6 and restitution 0.
    void SetupDefaultMaterial();
    // Null when none is named or it is gone.
    PhysicMaterial* GetDefaultMaterial() const;
    // One fixed step of the time manager's length, when the kit exists: the
    // interpolated bodies' poses recorded, the step, the awake bodies' poses
    // written to their transforms parent before child (constraints applied
    // first), then the step's reports dispatched.
    void FixedUpdate();
    // The cloth scene (the kit's default filter shader, the manager's
    // gravity), made on first use; null without the kit.
    physx::PxScene* GetClothingScene();
    // The cloth slot (5), once a rendered frame: the cloth renderers skinned,
    // the cloth scene stepped by the frame's delta time while the world plays
    // (released when it holds no cloth), every cloth read back; then the
    // renderers' uploads.
    void UpdateCloths();
    void FinishUpdatingCloths();
    // A failure about the object (a mesh collider that could not cook its
    // mesh), logged as an error with the object's scene path and mesh at the
    // start of the next fixed step, with or without the kit.
    void AddPendingMeshColliderError(const char* message, Object& object);
    // Once a frame after the fixed steps: interpolated bodies' transforms
    // between the last two steps (1) or ahead of the last one (2).
    void Update();
    // Before a frame's first fixed step: interpolated bodies' transforms back
    // at their bodies' poses, without notification.
    void ResetInterpolatedTransformPosition();

    // Files the body's node at the end of the bucket of its hierarchy depth;
    // 63 and deeper log an error and go to bucket 63.
    void AddBody(int depth, ListNode<Rigidbody>& node);
    InterpolationList& GetInterpolatedBodies() { return m_InterpolatedBodies; }
    // Switches kTransformChanged for every collider class (off while poses are written).
    void SetTransformMessageEnabled(bool enabled);
    bool IsTransformMessageEnabled() const { return m_TransformMessagesEnabled; }

    // The recorded reports and the trigger bookkeeping.
    PhysicsContacts& GetContacts() { return m_Contacts; }
    void AddToTriggerStayStatesIfRequired(const Rigidbody& body) { m_Contacts.AddToTriggerStayStatesIfRequired(body); }
    void RemoveFromTriggerEnterCacheIfRequired(const Rigidbody& body) { m_Contacts.RemoveFromTriggerEnterCacheIfRequired(body); }

    // The kit's events of the main scene, inside fetchResults.
    void onTrigger(physx::PxTriggerPair* pairs, physx::PxU32 count) override { m_Contacts.RecordTriggers(pairs, count); }
    void onContact(const physx::PxContactPairHeader& header, const physx::PxContactPair* pairs, physx::PxU32 count) override
    {
        m_Contacts.RecordContacts(header, pairs, count);
    }
    void onConstraintBreak(physx::PxConstraintInfo* constraints, physx::PxU32 count) override { m_Contacts.RecordJointBreaks(constraints, count); }
    void onWake(physx::PxActor**, physx::PxU32) override {}
    void onSleep(physx::PxActor**, physx::PxU32) override {}

    // The scene queries (PhysicsQuery.h), unchanged.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask, int queryTriggerInteraction)
    {
        return m_Query.Raycast(ray, maxDistance, hit, layerMask, queryTriggerInteraction);
    }
    const dynamic_array<RaycastHit>& RaycastAll(const Ray& ray, float maxDistance, int layerMask, int queryTriggerInteraction)
    {
        return m_Query.RaycastAll(ray, maxDistance, layerMask, queryTriggerInteraction);
    }
    const dynamic_array<Collider*>& OverlapSphere(const Vector3f& center, float radius, int layerMask, int queryTriggerInteraction)
    {
        return m_Query.OverlapSphere(center, radius, layerMask, queryTriggerInteraction);
    }
    const dynamic_array<RaycastHit>& CapsuleCastAll(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                                                    float maxDistance, int layerMask, int queryTriggerInteraction)
    {
        return m_Query.CapsuleCastAll(point1, point2, radius, direction, maxDistance, layerMask, queryTriggerInteraction);
    }

    // With the kit present: gravity, bounce threshold, matrix and solver
    // count back to their defaults; the other fields keep their values.
    void Reset() override;
    // With the kit present: gravity and bounce threshold to the scene, and the
    // default material when the manager is in its slot.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Unlinks every body and interpolation record, and leaves the scene's events.
    void MainThreadCleanup() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 55; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    // The field-name conversion, the kit, the fixed-step slot of the player
    // loop and the scene's re-creation after a world is destroyed.
    static void InitializeClass();
    static void CleanupClass();
    DECLARE_OBJECT_SERIALIZE()

    // Public for the tests, which set fields as stored data would.
    Vector3f m_Gravity;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    float m_BounceThreshold;
    float m_SleepThreshold;
    float m_DefaultContactOffset;
    int m_SolverIterationCount;
    bool m_QueriesHitTriggers;
    bool m_EnableAdaptiveForce;
    // Row i: the layers layer i collides with, bit j for layer j. Exactly 32
    // rows after a read: missing rows collide with every layer, extra rows are cut.
    std::vector<unsigned int> m_LayerCollisionMatrix;

private:
    template<class TransferFunction>
    void ApplyLoadedSolverValues(TransferFunction& transfer, float sleep, float offset, int solverCount);

    void WritePosesBack();
    void LogPendingMeshColliderErrors();

    struct PendingMeshColliderError
    {
        std::string message;
        PPtr<Object> object;
    };
    std::vector<PendingMeshColliderError> m_PendingMeshColliderErrors;

    PhysicsContacts m_Contacts;
    // The renderers whose cloth results the frame uploads.
    std::vector<SkinnedMeshRenderer*> m_ClothRenderers;
    double m_SimulatedTime = 0;
    RigidbodyList m_SortedBodies[kSortedBodyBuckets];
    InterpolationList m_InterpolatedBodies;
    // Collider (56) and every class derived from it.
    dynamic_array<int> m_ColliderClassIDs;
    bool m_TransformMessagesEnabled = true;
    bool m_RigidbodyClassPresent = false;
    Zuvev::PhysicsQuery m_Query;
};

// The manager in slot 9; null while the data folder has none.
PhysicsManager* GetPhysicsManagerPtr();
PhysicsManager& GetPhysicsManager();

// Blocks of the kit: 16-byte aligned, under the memory label "Physics".
class NovodexAllocator : public physx::PxAllocatorCallback
{
public:
    void* allocate(size_t size, const char* typeName, const char* filename, int line) override;
    void deallocate(void* ptr) override;
};

// The kit's messages in the engine's log: debug and performance warnings are
// dropped, debug info is a plain log message once, the rest are errors with
// the kit's file and line.
class ErrorStream : public physx::PxErrorCallback
{
public:
    void reportError(physx::PxErrorCode::Enum code, const char* message, const char* file, int line) override;
};

// Each kit task is one job of the engine's job system, whose body runs the
// task and then releases it; the job's fence is dropped at once. Without a
// job system the task runs at once on the calling thread.
class PhysxJobDispatcher : public physx::PxCpuDispatcher
{
public:
    void submitTask(physx::PxBaseTask& task) override;
    physx::PxU32 getWorkerCount() const override;
};

// The task the kit releases when a step is done: it only raises its flag.
class CompletionTask : public physx::PxLightCpuTask
{
public:
    void run() override { m_Done.store(true, std::memory_order_release); }
    const char* getName() const override { return "Completion Task"; }
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    // Arms the task for one step of the scene.
    void Arm(physx::PxScene& scene);

private:
    std::atomic<bool> m_Done{false};
};

extern physx::PxFoundation* gFoundation;
extern physx::PxPhysics* gPhysicsSDK;
extern physx::PxScene* gPhysicsScene;
// The cloth scene; null until a cloth needs it.
extern physx::PxScene* gClothingScene;
// Made with the physics object, for the ARM target (little-endian streams).
extern physx::PxCooking* gPhysicsCooking;

inline physx::PxPhysics* GetDynamicsSDK() { return gPhysicsSDK; }
inline physx::PxCooking* GetDynamicsCooking() { return gPhysicsCooking; }
inline physx::PxScene* GetDynamicsScene() { return gPhysicsScene; }

// Creates the foundation (its error mask without debug and performance
// warnings), the physics object and the main scene with the filter shader,
// gravity (0, -9.81, 0) and continuous collision detection, and the
// controller manager of that scene. A foundation or
// physics object that cannot be made logs "Couldn't load physics" and stops
// the set-up: every handle stays null and the callers that test the physics
// object do nothing. The second call while the kit exists does nothing.
bool InitializePhysicsKit(physx::PxSimulationFilterShader filterShader, physx::PxU32 version = physx::PX_PHYSICS_VERSION);
// Releases the main scene and creates it anew (the adaptive-force flag as
// asked), the controller manager with it; nothing without the physics object.
void RecreateDynamicsScene(physx::PxSimulationFilterShader filterShader, bool adaptiveForce);
// Releases the controller manager, the scene, the physics object and the
// foundation; handles become null.
void CleanupPhysicsKit();
// One step of dt of the main scene: simulate with the completion task, run
// job-queue jobs on this thread until it is done, then fetch the results
// (the kit's events arrive inside, on this thread). Nothing without a scene.
void StepDynamicsScene(float dt);
// The same for the cloth scene, with its own completion task.
void StepClothingScene(float dt);
// Fetches and releases the cloth scene (with the cloths still in it).
void ReleaseClothingScene();

template<class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(2);
    // A tolerant read leaves absent fields at these marks; the three values
    // below are applied only when read (and the kit exists).
    float sleep = m_SleepThreshold, offset = m_DefaultContactOffset;
    int solverCount = m_SolverIterationCount;
    if (transfer.IsSafeBinaryRead())
    {
        sleep = offset = -1.0F;
        solverCount = INT32_MIN;
    }
    transfer.Transfer(m_Gravity, "m_Gravity", 0x800);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", 0x800);
    transfer.Transfer(m_BounceThreshold, "m_BounceThreshold", 0x800);
    transfer.Transfer(sleep, "m_SleepThreshold");
    transfer.Transfer(offset, "m_DefaultContactOffset");
    transfer.Transfer(solverCount, "m_SolverIterationCount");
    if (transfer.IsVersionSmallerOrEqual(1))
        transfer.Transfer(m_QueriesHitTriggers, "m_RaycastsHitTriggers");
    else
        transfer.Transfer(m_QueriesHitTriggers, "m_QueriesHitTriggers");
    transfer.Transfer(m_EnableAdaptiveForce, "m_EnableAdaptiveForce");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", 1);
    if (transfer.IsReading())
    {
        m_LayerCollisionMatrix.resize(kLayerCount, 0xFFFFFFFFu);
        ApplyLoadedSolverValues(transfer, sleep, offset, solverCount);
    }
}

template<class TransferFunction>
void PhysicsManager::ApplyLoadedSolverValues(TransferFunction& transfer, float sleep, float offset, int solverCount)
{
    if (GetDynamicsSDK() == nullptr)
        return;
    const bool tolerant = transfer.IsSafeBinaryRead();
    if (!tolerant || sleep != -1.0F)
        m_SleepThreshold = sleep;
    if (!tolerant || offset != -1.0F)
        SetDefaultContactOffset(offset);
    if (!tolerant || solverCount != INT32_MIN)
        m_SolverIterationCount = solverCount < 1 ? 1 : solverCount > 100 ? 100 : solverCount;
}
