#include "Runtime/Dynamics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsScriptingClasses.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Bindings/PhysicsScriptingRecords.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

using namespace physx;

physx::PxControllerManager* gControllerManager = nullptr;
ControllerFilterCallback gControllerFilterCallback;
ControllerHitReport gControllerHitReport;

namespace
{
// Word 2 bit 4: the shape's body has its collisions off.
const PxU32 kCollisionsOffBit = 0x10;

PxVec3 ToPx(const Vector3f& v) { return PxVec3(v.x, v.y, v.z); }

int FilterLayer(const PxFilterData& data) { return int(data.word0 & 0xFF); }

// True when the pair of filter datas (a's view) must not meet.
bool FilterDataIgnore(const PxFilterData& a, const PxFilterData& b)
{
    if (const PhysicsManager* manager = GetPhysicsManagerPtr(); manager != nullptr && manager->GetIgnoreCollision(FilterLayer(a), FilterLayer(b)))
        return true;
    return PhysicsManager::GetIgnoreCollision(a, b);
}

PxFilterData FirstShapeQueryData(const PxController& controller)
{
    PxShape* shape = nullptr;
    if (controller.getActor() == nullptr || controller.getActor()->getShapes(&shape, 1) == 0)
        return PxFilterData();
    return shape->getQueryFilterData();
}

// What blocks a move: shapes on layers the controller's collides with,
// outside its ignore list, whose bodies have their collisions on.
class MoveQueryFilter final : public PxQueryFilterCallback
{
public:
    explicit MoveQueryFilter(const PxFilterData& self) : m_Self(self) {}
    PxQueryHitType::Enum preFilter(const PxFilterData&, const PxShape* shape, const PxRigidActor*, PxHitFlags&) override
    {
        const PxFilterData other = shape->getQueryFilterData();
        if ((other.word2 & kCollisionsOffBit) != 0 || FilterDataIgnore(m_Self, other))
            return PxQueryHitType::eNONE;
        return PxQueryHitType::eBLOCK;
    }
    PxQueryHitType::Enum postFilter(const PxFilterData&, const PxQueryHit&) override { return PxQueryHitType::eBLOCK; }

private:
    PxFilterData m_Self;
};
} // namespace

// --- The filter and the hit report ----------------------------------------------------

bool ControllerFilterCallback::filter(const PxController& a, const PxController& b)
{
    const CharacterController* first = static_cast<const CharacterController*>(a.getUserData());
    const CharacterController* second = static_cast<const CharacterController*>(b.getUserData());
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    if (first != nullptr && second != nullptr && manager != nullptr && first->GetGameObjectPtr() != nullptr && second->GetGameObjectPtr() != nullptr)
    {
        const unsigned layerA = first->GetGameObject().GetLayer(), layerB = second->GetGameObject().GetLayer();
        const std::vector<unsigned int>& matrix = manager->GetLayerCollisionMatrix();
        if (layerA < matrix.size() && layerB < 32 && (matrix[layerA] & (1u << layerB)) == 0)
            return false;
    }
    return !FilterDataIgnore(FirstShapeQueryData(a), FirstShapeQueryData(b));
}

void ControllerHitReport::onShapeHit(const PxControllerShapeHit& hit)
{
    RecordHit(hit, hit.shape != nullptr ? static_cast<Collider*>(hit.shape->userData) : nullptr);
}

void ControllerHitReport::onControllerHit(const PxControllersHit& hit)
{
    RecordHit(hit, hit.other != nullptr ? static_cast<CharacterController*>(hit.other->getUserData()) : nullptr);
}

void ControllerHitReport::onObstacleHit(const PxControllerObstacleHit&) {}

void ControllerHitReport::RecordHit(const PxControllerHit& hit, Collider* collider)
{
    CharacterController* moving = hit.controller != nullptr ? static_cast<CharacterController*>(hit.controller->getUserData()) : nullptr;
    Zuvev::GameObject* gameObject = moving != nullptr ? moving->GetGameObjectPtr() : nullptr;
    if (gameObject == nullptr || !gameObject->WillHandleMessage(kControllerColliderHit))
        return;
    RecordedControllerColliderHit record;
    record.collider = collider;
    record.point = Vector3f(float(hit.worldPos.x), float(hit.worldPos.y), float(hit.worldPos.z));
    record.normal = Vector3f(hit.worldNormal.x, hit.worldNormal.y, hit.worldNormal.z);
    record.moveDirection = Vector3f(hit.dir.x, hit.dir.y, hit.dir.z);
    record.moveLength = hit.length;
    m_Hits.push_back(record);
}

ScriptingObjectPtr ConvertControllerColliderHitToMono(CharacterController& controller, const RecordedControllerColliderHit& hit)
{
    ScriptingClassPtr hitClass = GetPhysicsScriptingClasses().controllerColliderHit;
    if (hitClass == nullptr)
        return nullptr;
    ScriptingObjectPtr object = scripting_object_new(hitClass);
    ScriptingControllerColliderHit& fields =
        *reinterpret_cast<ScriptingControllerColliderHit*>(reinterpret_cast<char*>(object) + ScriptingArgumentsDetail::kFirstFieldOffset);
    fields.controller = Scripting::ScriptingWrapperFor(&controller);
    fields.collider = Scripting::ScriptingWrapperFor(hit.collider);
    fields.point = hit.point;
    fields.normal = hit.normal;
    fields.moveDirection = hit.moveDirection;
    fields.moveLength = hit.moveLength;
    fields.push = 0;
    return object;
}

// --- The controller manager ---------------------------------------------------------

void CharacterController::CreateControllerManager()
{
    if (gControllerManager == nullptr && GetDynamicsScene() != nullptr)
        gControllerManager = PxCreateControllerManager(*GetDynamicsScene());
}

void CharacterController::UpdateControllerManager()
{
    if (gControllerManager == nullptr)
        return;
    gControllerManager->release();
    gControllerManager = nullptr;
    CreateControllerManager();
}

void CharacterController::CleanupControllerManager()
{
    if (gControllerManager != nullptr)
        gControllerManager->release();
    gControllerManager = nullptr;
    gControllerHitReport.GetRecordedHits().clear();
    gControllerHitReport.GetRecordedHits().shrink_to_fit();
}

// --- The component ---------------------------------------------------------------------

CharacterController::CharacterController(MemLabelIdentifier label, ObjectCreationMode mode) : Collider(label, mode) {}

CharacterController::~CharacterController() { ReleaseController(); }

void CharacterController::ReleaseController()
{
    ForgetShape();
    PxController* controller = m_Controller;
    m_Controller = nullptr;
    // The manager's release took its controllers along.
    if (controller == nullptr || gControllerManager == nullptr)
        return;
    for (PxU32 i = 0; i < gControllerManager->getNbControllers(); ++i)
        if (gControllerManager->getController(i) == controller)
        {
            controller->release();
            return;
        }
}

void CharacterController::GetGlobalExtents(float& radius, float& cylinderHeight) const
{
    const Transform* transform = QueryComponentTransform();
    const Vector3f s = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0F, 1.0F, 1.0F);
    radius = std::max(m_Radius * std::max(std::fabs(s.x), std::fabs(s.z)), kMinExtent);
    cylinderHeight = std::max(m_Height * std::fabs(s.y) - 2.0F * radius, 0.0F);
}

void CharacterController::Create(const Rigidbody*)
{
    ReleaseController();
    const Transform* transform = QueryComponentTransform();
    if (gControllerManager == nullptr || transform == nullptr)
        return;
    PxCapsuleControllerDesc desc;
    GetGlobalExtents(desc.radius, desc.height);
    const Vector3f center = transform->TransformPoint(m_Center);
    desc.position = PxExtendedVec3(center.x, center.y, center.z);
    desc.slopeLimit = std::max(std::cos(std::min(std::max(m_SlopeLimit, 0.0F), 180.0F) * kDeg2Rad), 0.0F);
    desc.stepOffset = std::max(m_StepOffset, 0.0F);
    desc.contactOffset = std::max(m_SkinWidth, kMinExtent);
    desc.reportCallback = &gControllerHitReport;
    desc.userData = this;
    m_Controller = gControllerManager->createController(desc);
    PxShape* shape = nullptr;
    if (m_Controller == nullptr || m_Controller->getActor()->getShapes(&shape, 1) == 0)
        return;
    shape->userData = this;
    AdoptShape(shape);
}

void CharacterController::SetEnabled(bool enabled)
{
    // The controller goes first: the collider then has no shape of its own to release.
    if (!enabled)
        ReleaseController();
    Collider::SetEnabled(enabled);
}

void CharacterController::TransformChanged(int changeMask)
{
    if (m_Controller == nullptr || m_PlacingTransform)
        return;
    if ((changeMask & kScaleChanged) != 0)
    {
        Create(nullptr);
        return;
    }
    if ((changeMask & (kPositionChanged | kRotationChanged)) == 0)
        return;
    if (const Transform* transform = QueryComponentTransform())
    {
        const Vector3f center = transform->TransformPoint(m_Center);
        m_Controller->setPosition(PxExtendedVec3(center.x, center.y, center.z));
    }
}

void CharacterController::UpdateShape()
{
    if (m_Controller != nullptr)
        Create(nullptr);
}

void CharacterController::PlaceTransformAtController()
{
    Transform* transform = QueryComponentTransform();
    if (transform == nullptr || m_Controller == nullptr)
        return;
    const PxExtendedVec3& p = m_Controller->getPosition();
    const Vector3f offset = transform->TransformPoint(m_Center) - transform->GetPosition();
    m_PlacingTransform = true;
    transform->SetPosition(Vector3f(float(p.x), float(p.y), float(p.z)) - offset);
    m_PlacingTransform = false;
}

int CharacterController::Move(const Vector3f& motion)
{
    if (m_Controller == nullptr)
        return 0;
    PxShape* shape = GetShape();
    MoveQueryFilter queryFilter(shape != nullptr ? shape->getQueryFilterData() : PxFilterData());
    const PxControllerFilters filters(nullptr, &queryFilter, &gControllerFilterCallback);
    const TimeManager* time = GetTimeManagerPtr();
    const PxControllerCollisionFlags flags =
        m_Controller->move(ToPx(motion), std::max(m_MinMoveDistance, 0.0F), time != nullptr ? time->GetDeltaTime() : 0.0F, filters);
    PlaceTransformAtController();
    SendRecordedHits();
    return int(PxU8(flags));
}

void CharacterController::SendRecordedHits()
{
    std::vector<RecordedControllerColliderHit>& recorded = gControllerHitReport.GetRecordedHits();
    if (recorded.empty())
        return;
    // A receiver may move a controller (this one too) or destroy objects:
    // this move's hits are taken out first, and every object is looked up
    // again by instance ID before it is used.
    struct Pending
    {
        RecordedControllerColliderHit hit;
        int colliderID;
    };
    dynamic_array<Pending> pending(kMemTempAlloc);
    pending.reserve(recorded.size());
    for (const RecordedControllerColliderHit& hit : recorded)
        pending.push_back(Pending{hit, hit.collider != nullptr ? hit.collider->GetInstanceID() : 0});
    recorded.clear();
    const int selfID = GetInstanceID();
    for (Pending& entry : pending)
    {
        CharacterController* self = static_cast<CharacterController*>(Object::IDToPointer(selfID));
        if (self == nullptr || self->GetGameObjectPtr() == nullptr)
            return;
        entry.hit.collider = static_cast<Collider*>(Object::IDToPointer(entry.colliderID));
        MessageData data;
        data.type = MessageIdentifier::kScriptObjectParameter;
        data.scriptObject = ConvertControllerColliderHitToMono(*self, entry.hit);
        self->GetGameObject().SendMessageAny(kControllerColliderHit, data);
    }
}

void CharacterController::SetRadius(float radius)
{
    if (!IsFinite(radius) || radius == m_Radius)
        return;
    m_Radius = radius;
    UpdateShape();
}

void CharacterController::SetHeight(float height)
{
    if (!IsFinite(height) || height == m_Height)
        return;
    m_Height = height;
    UpdateShape();
}

void CharacterController::SetCenter(const Vector3f& center)
{
    if (!IsFinite(center))
        return;
    m_Center = center;
    UpdateShape();
}

void CharacterController::SetSlopeLimit(float degrees)
{
    if (!IsFinite(degrees))
        return;
    m_SlopeLimit = std::min(std::max(degrees, 0.0F), 180.0F);
    if (m_Controller != nullptr)
        m_Controller->setSlopeLimit(std::max(std::cos(m_SlopeLimit * kDeg2Rad), 0.0F));
}

void CharacterController::SetStepOffset(float offset)
{
    if (!IsFinite(offset))
        return;
    m_StepOffset = std::max(offset, 0.0F);
    if (m_Controller != nullptr)
        m_Controller->setStepOffset(m_StepOffset);
}

void CharacterController::Deactivate(Zuvev::DeactivateOperation operation)
{
    ReleaseController();
    Collider::Deactivate(operation);
}

void CharacterController::MainThreadCleanup()
{
    ReleaseController();
    Collider::MainThreadCleanup();
}

void CharacterController::Reset()
{
    Collider::Reset();
    m_Height = 2.0F;
    m_Radius = 0.5F;
    m_SlopeLimit = 45.0F;
    m_StepOffset = 0.3F;
    m_SkinWidth = 0.08F;
    m_MinMoveDistance = 0.0F;
    m_Center = Vector3f(0.0F, 0.0F, 0.0F);
}

void CharacterController::CheckConsistency()
{
    Collider::CheckConsistency();
    m_Height = IsFinite(m_Height) ? std::max(m_Height, 0.0F) : 2.0F;
    m_Radius = IsFinite(m_Radius) ? std::max(m_Radius, 0.0F) : 0.5F;
    m_SlopeLimit = IsFinite(m_SlopeLimit) ? std::min(std::max(m_SlopeLimit, 0.0F), 180.0F) : 45.0F;
    m_StepOffset = IsFinite(m_StepOffset) ? std::max(m_StepOffset, 0.0F) : 0.3F;
    m_SkinWidth = IsFinite(m_SkinWidth) && m_SkinWidth > 0.0F ? m_SkinWidth : 0.08F;
    m_MinMoveDistance = IsFinite(m_MinMoveDistance) ? std::max(m_MinMoveDistance, 0.0F) : 0.0F;
    if (!IsFinite(m_Center))
        m_Center = Vector3f(0.0F, 0.0F, 0.0F);
}

Object* CharacterController::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<CharacterController>(label, mode); }

void CharacterController::RegisterClass()
{
    if (Object::ClassIDToRTTI(Collider::GetClassIDStatic()) == nullptr)
        Collider::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Collider::GetClassIDStatic(), "CharacterController", (int)sizeof(CharacterController),
                          &CharacterController::PRODUCE, false, true);
}

IMPLEMENT_OBJECT_SERIALIZE(CharacterController)

void RegisterClass_CharacterController()
{
    RegisterInitializeClassCallback(CharacterController::GetClassIDStatic(), &CharacterController::RegisterClass, nullptr, nullptr, nullptr);
}
