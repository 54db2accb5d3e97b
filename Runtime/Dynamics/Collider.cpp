#include "Runtime/Dynamics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"

using namespace physx;

namespace
{
// Word 2 bit 4: every pair with the shape is suppressed.
const PxU32 kColliderCollisionsOffBit = 0x10;
// How far a child collider's pose on its body may drift before the shape follows.
const float kPoseTolerance = 1e-5F;

PxVec3 ColliderToPx(const Vector3f& v) { return PxVec3(v.x, v.y, v.z); }
PxQuat ColliderToPx(const Quaternionf& q) { return PxQuat(q.x, q.y, q.z, q.w); }

bool PosesDiffer(const PxTransform& a, const PxTransform& b)
{
    const PxVec3 d = a.p - b.p;
    const float q = std::fabs(a.q.x * b.q.x + a.q.y * b.q.y + a.q.z * b.q.z + a.q.w * b.q.w);
    return d.magnitudeSquared() > kPoseTolerance * kPoseTolerance || q < 1.0F - kPoseTolerance;
}

void OnLayerChanged(void* receiver, int, MessageData&) { static_cast<Collider*>(receiver)->SetupLayer(); }
void OnForceRecreateCollider(void* receiver, int, MessageData&) { static_cast<Collider*>(receiver)->CreateWithoutIgnoreAttach(); }
void OnTransformChanged(void* receiver, int, MessageData& data) { static_cast<Collider*>(receiver)->TransformChanged(data.GetInt()); }
} // namespace

PxTransform TransformPose(const Transform& transform)
{
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    return PxTransform(ColliderToPx(position), ColliderToPx(rotation));
}

Collider::Collider(MemLabelIdentifier label, ObjectCreationMode mode) : Zuvev::Component(label, mode) {}

Collider::~Collider() { ReleaseShape(); }

void Collider::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    if (enabled)
        RecreateCollider(nullptr);
    else
        Cleanup();
}

void Collider::SetIsTrigger(bool trigger)
{
    if (trigger == m_IsTrigger)
        return;
    m_IsTrigger = trigger;
    if (m_Shape != nullptr)
        RecreateCollider(nullptr);
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    m_Material = material;
    if (m_Shape == nullptr)
        return;
    PxMaterial* kitMaterial = ResolveKitMaterial();
    if (kitMaterial != nullptr)
        m_Shape->setMaterials(&kitMaterial, 1);
}

Rigidbody* Collider::GetRigidbody() const
{
    if (m_Shape == nullptr || m_Shape->getActor() == nullptr || m_Shape->getActor()->getType() != PxActorType::eRIGID_DYNAMIC)
        return nullptr;
    return static_cast<Rigidbody*>(m_Shape->getActor()->userData);
}

Rigidbody* Collider::FindRigidbody(const Rigidbody* ignoreRigidbody) const
{
    for (const Transform* transform = QueryComponentTransform(); transform != nullptr; transform = transform->GetParent())
    {
        Rigidbody* body = transform->QueryComponent<Rigidbody>();
        if (body != nullptr && body != ignoreRigidbody && body->GetActor() != nullptr)
            return body;
    }
    return nullptr;
}

PxTransform Collider::ComputeLocalPose(const Rigidbody* body) const
{
    const Transform* transform = QueryComponentTransform();
    if (transform == nullptr)
        return PxTransform();
    Quaternionf rotation = transform->GetRotation();
    const PxTransform world(ColliderToPx(transform->TransformPoint(GetLocalCenter())), ColliderToPx(rotation * GetLocalRotation()));
    const Transform* actorTransform = body != nullptr ? body->QueryComponentTransform() : transform;
    if (actorTransform == nullptr)
        return world;
    return TransformPose(*actorTransform).getInverse() * world;
}

PxMaterial* Collider::ResolveKitMaterial() const
{
    if (const PhysicMaterial* material = m_Material; material != nullptr && material->GetPxMaterial() != nullptr)
        return material->GetPxMaterial();
    PxMaterial* kitDefault = nullptr;
    PxPhysics* physics = GetDynamicsSDK();
    if (physics != nullptr)
        physics->getMaterials(&kitDefault, 1);
    return kitDefault;
}

void Collider::FinalizeCreate(const PxGeometry& geometry, const Rigidbody* ignoreRigidbody)
{
    Cleanup();
    PxPhysics* physics = GetDynamicsSDK();
    const Transform* transform = QueryComponentTransform();
    PxMaterial* material = ResolveKitMaterial();
    if (physics == nullptr || transform == nullptr || material == nullptr)
        return;
    const PxShapeFlags flags = m_IsTrigger ? PxShapeFlags(PxShapeFlag::eTRIGGER_SHAPE) | PxShapeFlag::eSCENE_QUERY_SHAPE
                                           : PxShapeFlags(PxShapeFlag::eSIMULATION_SHAPE) | PxShapeFlag::eSCENE_QUERY_SHAPE;
    PxShape* shape = physics->createShape(geometry, *material, true, flags);
    if (shape == nullptr)
        return;
    shape->userData = this;
    if (const PhysicsManager* manager = GetPhysicsManagerPtr())
        shape->setContactOffset(manager->GetDefaultContactOffset());

    Rigidbody* body = FindRigidbody(ignoreRigidbody);
    shape->setLocalPose(ComputeLocalPose(body));
    m_Shape = shape;
    SetupLayer();
    if (body != nullptr)
    {
        body->GetActor()->attachShape(*shape);
        RefreshShapeFromRigidbody();
        if (const Zuvev::GameObject* bodyObject = body->GetGameObjectPtr())
            body->SupportedMessagesDidChange((int)bodyObject->GetSupportedMessages());
        body->UpdateMassDistribution();
        Rigidbody::WakeupPxActorIfPossible(body->GetActor());
        return;
    }
    PxRigidStatic* actor = physics->createRigidStatic(TransformPose(*transform));
    actor->attachShape(*shape);
    if (PxScene* scene = GetDynamicsScene())
        scene->addActor(*actor);
}

void Collider::UpdateGeometry(const PxGeometry& geometry)
{
    if (m_Shape == nullptr)
        return;
    Rigidbody* body = GetRigidbody();
    m_Shape->setGeometry(geometry);
    m_Shape->setLocalPose(ComputeLocalPose(body));
    if (body == nullptr)
    {
        if (const Transform* transform = QueryComponentTransform())
            m_Shape->getActor()->setGlobalPose(TransformPose(*transform));
        return;
    }
    RigidbodyMassDistributionChanged();
    Rigidbody::WakeupPxActorIfPossible(body->GetActor());
}

void Collider::ReleaseShape()
{
    if (m_Shape == nullptr)
        return;
    PxShape* shape = m_Shape;
    m_Shape = nullptr;
    // After the kit's shutdown only the handle is left to drop.
    if (GetDynamicsSDK() == nullptr)
        return;
    PxRigidActor* actor = shape->getActor();
    if (actor != nullptr && actor->getType() == PxActorType::eRIGID_STATIC)
    {
        actor->release(); // the static actor is the collider's own, and takes the shape along
        return;
    }
    shape->release();
}

void Collider::Cleanup()
{
    Rigidbody* body = GetRigidbody();
    ReleaseShape();
    if (body != nullptr)
    {
        body->UpdateMassDistribution();
        Rigidbody::WakeupPxActorIfPossible(body->GetActor());
    }
}

void Collider::RefreshShapeFromRigidbody()
{
    Rigidbody* body = GetRigidbody();
    if (m_Shape == nullptr || body == nullptr)
        return;
    PxFilterData simulation = m_Shape->getSimulationFilterData();
    PxFilterData query = m_Shape->getQueryFilterData();
    if (body->GetDetectCollisions())
    {
        simulation.word2 &= ~kColliderCollisionsOffBit;
        query.word2 &= ~kColliderCollisionsOffBit;
    }
    else
    {
        simulation.word2 |= kColliderCollisionsOffBit;
        query.word2 |= kColliderCollisionsOffBit;
    }
    m_Shape->setSimulationFilterData(simulation);
    m_Shape->setQueryFilterData(query);
    body->GetActor()->setRigidBodyFlag(PxRigidBodyFlag::eENABLE_CCD, body->GetCollisionDetectionMode() >= 1);
}

void Collider::TransformChanged(int changeMask)
{
    if (m_Shape == nullptr)
        return;
    Rigidbody* body = GetRigidbody();
    if ((changeMask & kParentChanged) != 0 && FindRigidbody(nullptr) != body)
    {
        RecreateCollider(nullptr);
        return;
    }
    if ((changeMask & kScaleChanged) != 0)
    {
        Create(nullptr);
        return;
    }
    if ((changeMask & (kPositionChanged | kRotationChanged)) == 0)
        return;
    const Transform* transform = QueryComponentTransform();
    if (body == nullptr)
    {
        // The static actor stands where the transform does; the shape's pose on it stays.
        if (transform != nullptr)
            m_Shape->getActor()->setGlobalPose(TransformPose(*transform));
        return;
    }
    // A body moved with its colliders; a collider moved on its body changes the shape's pose.
    const PxTransform local = ComputeLocalPose(body);
    if (!PosesDiffer(local, m_Shape->getLocalPose()))
        return;
    m_Shape->setLocalPose(local);
    RigidbodyMassDistributionChanged();
    Rigidbody::WakeupPxActorIfPossible(body->GetActor());
}

void Collider::SetupLayer()
{
    if (m_Shape == nullptr)
        return;
    const Zuvev::GameObject* gameObject = GetGameObjectPtr();
    const PxU32 layer = gameObject != nullptr ? PxU32(gameObject->GetLayer()) & 0xFF : 0;
    const uintptr_t address = reinterpret_cast<uintptr_t>(this);
    const PxU32 low = PxU32(uint64_t(address) & 0xFFFFFFFFu), high = PxU32(uint64_t(address) >> 32);
    PxFilterData simulation = m_Shape->getSimulationFilterData();
    PxFilterData query = m_Shape->getQueryFilterData();
    const PxU32 word0 = (simulation.word0 & ~PxU32(0xFF)) | layer;
    m_Shape->setSimulationFilterData(PxFilterData(word0, low, simulation.word2, high));
    m_Shape->setQueryFilterData(PxFilterData(word0, low, query.word2, high));
}

void Collider::RecreateCollider(const Rigidbody* ignoreRigidbody)
{
    const Zuvev::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive() && m_Enabled)
        Create(ignoreRigidbody);
}

void Collider::RigidbodyMassDistributionChanged()
{
    if (m_Shape == nullptr || m_Shape->getActor() == nullptr)
        return;
    if (Rigidbody* body = GetRigidbody())
        body->UpdateMassDistribution();
}

bool Collider::ShouldIgnoreCollision(const Collider& other) const
{
    return std::binary_search(m_IgnoredColliders.begin(), m_IgnoredColliders.end(), const_cast<Collider*>(&other));
}

void Collider::IgnoreCollision(Collider& other, bool ignore)
{
    std::vector<Collider*>::iterator at = std::lower_bound(m_IgnoredColliders.begin(), m_IgnoredColliders.end(), &other);
    const bool present = at != m_IgnoredColliders.end() && *at == &other;
    if (ignore && !present)
        m_IgnoredColliders.insert(at, &other);
    else if (!ignore && present)
        m_IgnoredColliders.erase(at);
}

Collider* Collider::WordsToPointer(PxU32 low, PxU32 high)
{
    return reinterpret_cast<Collider*>(uintptr_t((uint64_t(high) << 32) | uint64_t(low)));
}

AABB Collider::GetBounds() const
{
    const Transform* transform = QueryComponentTransform();
    if (m_Shape == nullptr || m_Shape->getActor() == nullptr)
        return AABB(transform != nullptr ? transform->GetPosition() : Vector3f(0.0F, 0.0F, 0.0F), Vector3f(0.0F, 0.0F, 0.0F));
    const PxTransform pose = m_Shape->getActor()->getGlobalPose() * m_Shape->getLocalPose();
    PxBounds3 bounds;
    PxBoxGeometry box;
    PxSphereGeometry sphere;
    PxCapsuleGeometry capsule;
    if (m_Shape->getBoxGeometry(box))
        bounds = PxGeometryQuery::getWorldBounds(box, pose, 1.0F);
    else if (m_Shape->getSphereGeometry(sphere))
        bounds = PxGeometryQuery::getWorldBounds(sphere, pose, 1.0F);
    else if (m_Shape->getCapsuleGeometry(capsule))
        bounds = PxGeometryQuery::getWorldBounds(capsule, pose, 1.0F);
    const Vector3f minimum(bounds.minimum.x, bounds.minimum.y, bounds.minimum.z), maximum(bounds.maximum.x, bounds.maximum.y, bounds.maximum.z);
    return AABB((minimum + maximum) * 0.5F, (maximum - minimum) * 0.5F);
}

void Collider::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Zuvev::Component::AwakeFromLoad(mode);
    RecreateCollider(nullptr);
}

void Collider::Deactivate(Zuvev::DeactivateOperation operation)
{
    Cleanup();
    Zuvev::Component::Deactivate(operation);
}

void Collider::MainThreadCleanup()
{
    Cleanup();
    m_IgnoredColliders.clear();
    Zuvev::Component::MainThreadCleanup();
}

void Collider::Reset()
{
    Zuvev::Component::Reset();
    m_Material = PPtr<PhysicMaterial>();
    m_IsTrigger = false;
    m_Enabled = true;
}

void Collider::RegisterClass()
{
    if (Object::ClassIDToRTTI(Zuvev::Component::GetClassIDStatic()) == nullptr)
        Zuvev::Component::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Zuvev::Component::GetClassIDStatic(), "Collider", (int)sizeof(Collider), nullptr, true, false);
}

void Collider::InitializeClass()
{
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kLayerChanged, &OnLayerChanged, 0);
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kForceRecreateCollider, &OnForceRecreateCollider, 0);
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kTransformChanged, &OnTransformChanged, MessageIdentifier::kIntParameter);
}

IMPLEMENT_OBJECT_SERIALIZE(Collider)

void RegisterClass_Collider()
{
    RegisterInitializeClassCallback(Collider::GetClassIDStatic(), &Collider::RegisterClass, &Collider::InitializeClass, nullptr, nullptr);
}
