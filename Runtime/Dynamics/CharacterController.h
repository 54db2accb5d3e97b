#pragma once
// The character controller (class 143, a collider): an upright capsule that
// scripts move by collide-and-slide (Move) instead of forces. Its shape is
// the kit controller's (Platform/Physics3D), made by the controller manager
// of the physics scene, whose user data is this component. A move slides
// along what it meets, climbs steps up to the step offset and slopes up to
// the slope limit, keeps the skin width from every surface and sends
// "OnControllerColliderHit" once per surface it met. Which shapes and other
// controllers block follows the layer collision matrix and the colliders'
// ignore lists; trigger shapes never block.
//
// The process-wide support: one controller manager for the physics scene
// (made by the physics manager's class initialisation, replaced when the
// scene is made anew, released by its clean-up), the filter of two
// controllers and the hit report that records a move's hits for the message.
//
// Threads: main thread only, outside the kit's step.

#include <vector>

#include "Platform/Physics3D/PhysX.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"

class CharacterController : public Collider
{
public:
    // The collision flags Move answers.
    enum { kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

    CharacterController(MemLabelIdentifier label, ObjectCreationMode mode);
    ~CharacterController() override;

    // Moves by motion (world units), the transform following the capsule;
    // answers the collision flags. Each surface met is sent to the game
    // object as "OnControllerColliderHit" after the move (when it handles
    // the message). Without a kit controller nothing moves and 0 is answered.
    int Move(const Vector3f& motion);
    // The kit controller; null without a scene or while disabled or inactive.
    physx::PxController* GetController() const { return m_Controller; }

    // Makes the kit controller anew at the transform (ignoreRigidbody is not
    // used: a controller sits on no body).
    void Create(const Rigidbody* ignoreRigidbody) override;
    void SetEnabled(bool enabled) override;
    // A position or rotation set from outside teleports the capsule; a scale
    // change makes it anew.
    void TransformChanged(int changeMask) override;

    // Each setter refuses values that are not finite; the shape follows.
    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetHeight(float height);
    float GetHeight() const { return m_Height; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    // Degrees: the steepest slope climbed.
    void SetSlopeLimit(float degrees);
    float GetSlopeLimit() const { return m_SlopeLimit; }
    void SetStepOffset(float offset);
    float GetStepOffset() const { return m_StepOffset; }
    float GetSkinWidth() const { return m_SkinWidth; }
    float GetMinMoveDistance() const { return m_MinMoveDistance; }

    void Deactivate(Zuvev::DeactivateOperation operation) override;
    void MainThreadCleanup() override;
    void Reset() override;
    // Values that are not finite go back to the defaults; the radius, height,
    // step offset and skin width are kept at least 0 (the skin above 0), the
    // slope limit within 0..180.
    void CheckConsistency() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 143; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // The controller manager of the physics scene: made (when the scene
    // exists), made anew for a new scene, released.
    static void CreateControllerManager();
    static void UpdateControllerManager();
    static void CleanupControllerManager();

    float m_Height = 2.0F;
    float m_Radius = 0.5F;
    float m_SlopeLimit = 45.0F;
    float m_StepOffset = 0.3F;
    float m_SkinWidth = 0.08F;
    float m_MinMoveDistance = 0.0F;
    Vector3f m_Center = Vector3f(0.0F, 0.0F, 0.0F);

protected:
    Vector3f GetLocalCenter() const override { return m_Center; }

private:
    void ReleaseController();
    // The kit capsule's radius and cylinder height from the lossy world scale.
    void GetGlobalExtents(float& radius, float& cylinderHeight) const;
    void UpdateShape();
    // The transform where the capsule's centre is, without echoing into the kit.
    void PlaceTransformAtController();
    // Sends this move's recorded hits and empties the record.
    void SendRecordedHits();

    physx::PxController* m_Controller = nullptr;
    bool m_PlacingTransform = false;
};

template<class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit");
    transfer.Transfer(m_StepOffset, "m_StepOffset");
    transfer.Transfer(m_SkinWidth, "m_SkinWidth");
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center");
}

// One surface a move met, for "OnControllerColliderHit".
struct RecordedControllerColliderHit
{
    Collider* collider = nullptr;
    Vector3f point = Vector3f(0.0F, 0.0F, 0.0F); // from the kit's double-precision position
    Vector3f normal = Vector3f(0.0F, 0.0F, 0.0F);
    Vector3f moveDirection = Vector3f(0.0F, 0.0F, 0.0F);
    float moveLength = 0.0F;
};

// Whether two controllers collide: their layers in the collision matrix,
// then their shapes' filter layers and ignore lists.
class ControllerFilterCallback : public physx::PxControllerFilterCallback
{
public:
    bool filter(const physx::PxController& a, const physx::PxController& b) override;
};

// Records a move's shape and controller hits of a controller whose game
// object handles "OnControllerColliderHit"; obstacle hits never.
class ControllerHitReport : public physx::PxUserControllerHitReport
{
public:
    void onShapeHit(const physx::PxControllerShapeHit& hit) override;
    void onControllerHit(const physx::PxControllersHit& hit) override;
    void onObstacleHit(const physx::PxControllerObstacleHit& hit) override;
    ~ControllerHitReport() override = default;

    // Process-wide and alive to the process's end: the standard allocator.
    std::vector<RecordedControllerColliderHit>& GetRecordedHits() { return m_Hits; }

private:
    void RecordHit(const physx::PxControllerHit& hit, Collider* collider);
    std::vector<RecordedControllerColliderHit> m_Hits;
};

extern physx::PxControllerManager* gControllerManager;
extern ControllerFilterCallback gControllerFilterCallback;
extern ControllerHitReport gControllerHitReport;

// The script ControllerColliderHit of one recorded hit of the controller;
// null when the engine assembly has no such class.
ScriptingObjectPtr ConvertControllerColliderHitToMono(CharacterController& controller, const RecordedControllerColliderHit& hit);

void RegisterClass_CharacterController();
