#pragma once
// The spine of the 2D physics: the one world with its static ground body
// (the 2D state, from the settings' class initialisation to its clean-up),
// and the module object Physics2DManager, which steps the world once per
// fixed step and writes the bodies' poses back into their transforms,
// parents before children, and once per frame moves interpolated and
// extrapolated bodies between steps. Rigid bodies join the step through the
// manager's depth lists, effectors and breakable joints through lists of
// their own; registering never allocates.
//
// The player loop reaches the manager only through its two slots,
// Physics2DFixedUpdate and Physics2DUpdate, which go through the 2D state
// and do nothing without one (nothing clears the slots).
//
// Threads: main thread only.

#include <utility>

#include <sparsehash/dense_hash_map>

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/ContactFilter2D.h"

class b2Body;
class b2World;
class Collider2D;
class Effector2D;
class Joint2D;
class Rigidbody2D;

// The interpolation and one-step move state of one rigid body, embedded in it.
struct RigidbodyMovementState2D
{
    struct Pose
    {
        Vector3f position;
        Quaternionf rotation;
    };

    explicit RigidbodyMovementState2D(Rigidbody2D* owner) : m_Node(owner) {}

    // Previous pose := target pose; interpolation valid.
    void SetInterpolationState();
    // Interpolation invalid; with resetPoses the target and the previous pose
    // become the written pose.
    void ResetInterpolationState(bool resetPoses);
    // For the next step only: the body's velocity takes it exactly to the
    // target, without damping; its own velocity is kept until the step ends.
    void SetLinearMoveState(const Vector2f& target);
    // The same for the angle (radians), along the shorter way round.
    void SetAngularMoveState(float targetAngle);
    // The end of a pending move: the body's own velocity, damping and (for
    // the linear move) gravity scale again.
    void ResetLinearMoveState();
    void ResetAngularMoveState();

    // The node of the manager's interpolation list; its data is the owner.
    ListNode<Rigidbody2D> m_Node;
    // Before the last fixed step.
    Pose m_PreviousPose;
    // The last pose the transform is known to have, whoever wrote it.
    Pose m_WrittenPose;
    // Produced by the last fixed step.
    Pose m_TargetPose;
    Vector2f m_SavedLinearVelocity = Vector2f(0.0F, 0.0F);
    float m_SavedAngularVelocity = 0.0F;  // radians per second
    // Set while the manager writes this body's transform.
    bool m_Writing = false;
    bool m_InterpolationValid = false;
    bool m_LinearMovePending = false;
    bool m_AngularMovePending = false;
};

class Physics2DManager : public IPhysics2D
{
public:
    enum { kDepthListCount = 64 };

    // The steps of FixedUpdate, in their order.
    enum FixedUpdateStep
    {
        kStepEffectorContactUpdates,
        kStepInterpolationSnapshot,
        kStepWorld,
        kStepDisableTransformMessages,
        kStepClearInterpolationList,
        kStepPoseWriteBack,
        kStepEnableTransformMessages,
        kStepJointBreaks,
        kStepCollisionReports,
    };
    // Told at the start of each step (tests record the order).
    typedef void FixedUpdateStepObserver(FixedUpdateStep step);

    typedef List<ListNode<Rigidbody2D> > RigidbodyList;

    Physics2DManager();
    // Every body, effector and joint still listed leaves the lists first:
    // the module may go before the scene does.
    ~Physics2DManager() override;
    // Lists the world's live bodies, their colliders' registered effectors
    // and its breakable joints, as each would have joined on its own (a
    // module object made while a scene is alive).
    void AdoptWorld(b2World& world);

    // One fixed step with the time manager's fixed delta time (nothing without a world).
    void FixedUpdate() override;
    // Interpolated and extrapolated bodies' transforms for the current frame time.
    void DynamicUpdate() override;
    // The script object of a contact record, for the side it is delivered to.
    ScriptingObjectPtr ConvertCollision2DToScripting(Collision2D& collision) override;
    // The 3D-ray query with one hit (GetRayIntersection).
    bool Raycast(const Ray& ray, float distance, int layerMask, RaycastHit2D& hit) override;
    // The collider's rigid body's game object, else the collider's; null without a collider.
    Zuvev::GameObject* GetGameObjectForRaycastHit(const RaycastHit2D& hit) override;
    int BatchIntersect(const dynamic_array<BatchedRaycast>& raycasts, dynamic_array<BatchedRaycastResult>& results, unsigned layerMask,
                       int limit) override;

    // Queries of the current world, between steps. Every query passes a
    // collider only on a layer of the mask, with the Z of its transform within
    // [minDepth, maxDepth] (infinite ends become the largest float, a range the
    // wrong way round is swapped), and a trigger only while the settings'
    // queries hit triggers. Each collider counts once, at its nearest fixture;
    // hits come nearest first. An infinite distance casts 100000 units and
    // reports fraction x 100000. All give 0 without a world.
    //
    // Colliders containing the origin come first, at fraction 0 with the
    // normal back along the ray, when startInColliders is set or the settings'
    // queries start in colliders. Raycast writes at most maxHits.
    int Raycast(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask, float minDepth, float maxDepth,
                bool startInColliders, RaycastHit2D* hits, int maxHits);
    // Appends; the number appended.
    int RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask, float minDepth, float maxDepth,
                   bool startInColliders, dynamic_array<RaycastHit2D>& hits);
    // A circle swept without rotation; nothing for a radius not above 0.0001.
    int CircleCast(const Vector2f& origin, float radius, const Vector2f& direction, float distance, int layerMask, float minDepth, float maxDepth,
                   RaycastHit2D* hits, int maxHits);
    // Replaces the content with the colliders containing the point, by depth ascending.
    int OverlapPointAll(const Vector2f& point, int layerMask, float minDepth, float maxDepth, dynamic_array<Collider2D*>& colliders);
    // The colliders a 3D ray crosses within the depth it travels, nearest in
    // depth first, each where the ray crosses its plane (fraction and
    // distance: that ray parameter over the distance). A ray parallel to the
    // XY plane meets nothing. Replaces the content.
    int GetRayIntersectionAll(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask, dynamic_array<RaycastHit2D>& hits);
    int GetRayIntersection(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask, RaycastHit2D* hits, int maxHits);

    // Moves the body to the end of the list of its transform's depth (63 for
    // anything deeper); constant time, no allocation.
    void AddRigidbodyUpdates(Rigidbody2D& rigidbody);
    void RemoveRigidbodyUpdates(Rigidbody2D& rigidbody);
    RigidbodyList& GetRigidbodyList(int depth) { return m_RigidbodyLists[depth]; }
    // The effectors asking for per-step contact updates, and the joints with
    // finite break limits: appended (leaving any list first) or unlinked.
    void AddEffectorUpdates(Effector2D& effector);
    void RemoveEffectorUpdates(Effector2D& effector);
    void AddJointBreakLimitUpdates(Joint2D& joint);
    void RemoveJointBreakLimitUpdates(Joint2D& joint);
    RigidbodyList& GetInterpolationList() { return m_InterpolationList; }

    // The contact listener's cancel calls: the listener is the 2D state's,
    // so they reach it with or without the module object (nothing without
    // the state).
    static void SetColliderCollisions(const Collider2D* collider, Collision2D::ContactMode mode);
    static void DestroyColliderCollisions(const Collider2D* collider);
    static void DestroyRigidbodyCollisions(const Rigidbody2D* rigidbody);

    // False for a null or identical pair; else whether the pair never collides.
    bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const;
    // Forgets every ignored pair the collider takes part in.
    void DestroyColliderIgnoreCollisions(const Collider2D* collider);

    // Switches kTransformChanged for every collider class.
    void SetTransformMessageEnabled(bool enabled);
    bool GetTransformMessageEnabled() const { return m_TransformMessageEnabled; }

    void SetFixedUpdateStepObserver(FixedUpdateStepObserver* observer) { m_StepObserver = observer; }

private:
    typedef std::pair<const Collider2D*, const Collider2D*> ColliderPair;
    struct ColliderPairHash
    {
        size_t operator()(const ColliderPair& pair) const;
    };
    typedef google::dense_hash_map<ColliderPair, uint32_t, ColliderPairHash> IgnoredPairs;

    void Observe(FixedUpdateStep step) const
    {
        if (m_StepObserver != nullptr)
            m_StepObserver(step);
    }
    void WriteBackPose(Rigidbody2D& rigidbody, bool rebuildInterpolation);
    // Sends "OnJointBreak2D" to, then destroys, each listed joint strained beyond its limits.
    void BreakJoints(float dt);

    IgnoredPairs m_IgnoredPairs;
    RigidbodyList m_RigidbodyLists[kDepthListCount];
    List<ListNode<Effector2D> > m_EffectorList;
    List<ListNode<Joint2D> > m_JointBreakList;
    // Movement states of the interpolating bodies, in depth order.
    RigidbodyList m_InterpolationList;
    dynamic_array<int> m_ColliderClasses;
    bool m_TransformMessageEnabled = true;
    bool m_InterpolationListDirty = true;
    FixedUpdateStepObserver* m_StepObserver = nullptr;
};

// The one world and its ground body.
struct Physics2DState
{
    // Installed in every world the state makes.
    CollisionListener2D m_CollisionListener;
    ContactFilter2D m_ContactFilter;
    // The module object registered when the state was made (null without the module).
    Physics2DManager* m_Manager = nullptr;
    b2World* m_World = nullptr;
    b2Body* m_GroundBody = nullptr;

    void CreateWorld(const Vector2f& gravity);
    void DestroyWorld();
    // Only an empty world (at most one body, no joint, a ground body without
    // fixtures or joints) is replaced, by one with the settings' gravity.
    void RecreateWorld();
};

// The state, the world with gravity (0, -9.81) and the two player-loop slots;
// nothing when the state exists already.
void InitializePhysicsManager2D();
void CleanupPhysicsManager2D();
// Registered in didDestroyWorld.
void RecreatePhysicsWorld2D();
// Null without the state.
b2World* GetPhysicsWorld2D();
b2Body* GetPhysicsGroundBody2D();
Physics2DManager* GetPhysicsManager2D();
// The state's contact listener; null without the state.
CollisionListener2D* GetCollisionListener2D();

// The module's registration and the two callbacks it registers.
void RegisterModule_Physics2D();
void InitializeModule_Physics2D();
void CleanupModule_Physics2D();
