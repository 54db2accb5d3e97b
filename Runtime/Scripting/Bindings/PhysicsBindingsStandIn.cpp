#include "Runtime/Scripting/Bindings/PhysicsBindingsStandIn.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/ScriptModuleHooks.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

typedef ReadOnlyScriptingObjectOfType<Rigidbody> RigidbodyArgument;
typedef ReadOnlyScriptingObjectOfType<Collider> ColliderArgument;

namespace
{
    ScriptingClassPtr EngineClass(const char* name) { return scripting_class_from_fullname("ZuvevEngine.dll", "ZuvevEngine", name); }

    // The body on the collider's game object or the nearest parent that has
    // one; null when there is none.
    Rigidbody* AttachedRigidbody(const Collider& collider)
    {
        for (const Transform* transform = collider.QueryComponentTransform(); transform != nullptr; transform = transform->GetParent())
            if (Rigidbody* found = transform->QueryComponent<Rigidbody>())
                return found;
        return nullptr;
    }

    bool Accepts(const Collider& collider, int layerMask, int queryTriggerInteraction)
    {
        const Zuvev::GameObject* gameObject = collider.GetGameObjectPtr();
        if (gameObject == nullptr || (gameObject->GetLayerMask() & (unsigned)layerMask) == 0)
            return false;
        if (!collider.GetIsTrigger())
            return true;
        return queryTriggerInteraction == 2 || (queryTriggerInteraction == 0 && GetPhysicsStandIn().queriesHitTriggers);
    }

    void Record(const char* name, const Vector3f& origin, const Vector3f& point2, const Vector3f& direction, float radius, float maxDistance,
                int layerMask, int queryTriggerInteraction)
    {
        PhysicsStandIn& standIn = GetPhysicsStandIn();
        ++standIn.queryCount;
        standIn.lastQuery = PhysicsStandInQuery{name, origin, point2, direction, radius, maxDistance, layerMask, queryTriggerInteraction};
    }

    // The sweep's hits, nearest first; none for a direction not longer than 1e-5.
    std::vector<std::pair<const PhysicsStandInHit*, Collider*>> Sweep(const Vector3f& direction, float maxDistance, int layerMask,
                                                                     int queryTriggerInteraction)
    {
        std::vector<std::pair<const PhysicsStandInHit*, Collider*>> found;
        if (!(Magnitude(direction) > 1e-5F))
            return found;
        for (const PhysicsStandInHit& hit : GetPhysicsStandIn().hits)
        {
            Collider* collider = hit.collider;
            if (collider != nullptr && hit.distance <= maxDistance && Accepts(*collider, layerMask, queryTriggerInteraction))
                found.emplace_back(&hit, collider);
        }
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first->distance < b.first->distance; });
        return found;
    }

    void Write(const PhysicsStandInHit& hit, Collider* collider, ScriptingRaycastHit& record)
    {
        record.point = hit.point;
        record.normal = hit.normal;
        record.faceIndex = hit.faceIndex;
        record.distance = hit.distance;
        record.barycentric = hit.barycentric;
        record.collider = Scripting::ScriptingWrapperFor(collider);
    }

    ScriptingArrayPtr HitArray(const std::vector<std::pair<const PhysicsStandInHit*, Collider*>>& found)
    {
        ScriptingArrayPtr array = scripting_array_new(EngineClass("RaycastHit"), sizeof(ScriptingRaycastHit), found.size());
        for (size_t i = 0; i < found.size(); ++i)
            Write(*found[i].first, found[i].second,
                  *static_cast<ScriptingRaycastHit*>(scripting_array_element_ptr(array, i, sizeof(ScriptingRaycastHit))));
        return array;
    }
}

PhysicsStandIn& GetPhysicsStandIn()
{
    static PhysicsStandIn s_StandIn;
    return s_StandIn;
}

void RegisterPhysicsStandIn()
{
    GetPhysicsStandIn().Reset();
    SetCollisionToScriptingConverter(MessageIdentifier::kCollisionParameter, &ConvertContactToScripting);
}

ScriptingObjectPtr ConvertContactToScripting(void* collision)
{
    const CollisionReport* report = static_cast<const CollisionReport*>(collision);
    ScriptingClassPtr collisionClass = EngineClass("Collision");
    ScriptingClassPtr contactClass = EngineClass("ContactPoint");
    if (report == nullptr || collisionClass == nullptr || contactClass == nullptr)
        return nullptr;
    const bool first = report->receiverIsFirstBody;
    const int other = first ? 1 : 0;

    ScriptingObjectPtr object = scripting_object_new(collisionClass);
    ScriptingCollision& fields =
        *reinterpret_cast<ScriptingCollision*>(reinterpret_cast<char*>(object) + ScriptingArgumentsDetail::kFirstFieldOffset);
    fields.impulse = report->impulse;
    fields.relativeVelocity = first ? report->relativeVelocity : -report->relativeVelocity;
    fields.rigidbody = Scripting::ScriptingWrapperFor(report->rigidbodies[other]);
    fields.collider = Scripting::ScriptingWrapperFor(report->colliders[other]);
    fields.contacts = scripting_array_new(contactClass, sizeof(ScriptingContactPoint), report->contacts.size());
    for (size_t i = 0; i < report->contacts.size(); ++i)
    {
        const CollisionContact& stored = report->contacts[i];
        ScriptingContactPoint& contact =
            *static_cast<ScriptingContactPoint*>(scripting_array_element_ptr(fields.contacts, i, sizeof(ScriptingContactPoint)));
        contact.point = stored.point;
        contact.normal = first ? -stored.normal : stored.normal;
        contact.thisColliderInstanceID = first ? stored.otherColliderInstanceID : stored.thisColliderInstanceID;
        contact.otherColliderInstanceID = first ? stored.thisColliderInstanceID : stored.otherColliderInstanceID;
    }
    return object;
}

static bool Physics_CUSTOM_INTERNAL_CALL_Internal_Raycast(const Vector3f* origin, const Vector3f* direction, ScriptingRaycastHit* hit,
                                                         float maxDistance, int layerMask, int queryTriggerInteraction)
{
    Record("Raycast", *origin, Vector3f(0.0F, 0.0F, 0.0F), *direction, 0.0F, maxDistance, layerMask, queryTriggerInteraction);
    hit->collider = nullptr;
    const auto found = Sweep(*direction, maxDistance, layerMask, queryTriggerInteraction);
    if (found.empty())
        return false;
    Write(*found.front().first, found.front().second, *hit);
    return true;
}
static ScriptingArrayPtr Physics_CUSTOM_INTERNAL_CALL_RaycastAll(const Vector3f* origin, const Vector3f* direction, float maxDistance,
                                                                 int layerMask, int queryTriggerInteraction)
{
    Record("RaycastAll", *origin, Vector3f(0.0F, 0.0F, 0.0F), *direction, 0.0F, maxDistance, layerMask, queryTriggerInteraction);
    return HitArray(Sweep(*direction, maxDistance, layerMask, queryTriggerInteraction));
}
static ScriptingArrayPtr Physics_CUSTOM_INTERNAL_CALL_CapsuleCastAll(const Vector3f* point1, const Vector3f* point2, float radius,
                                                                     const Vector3f* direction, float maxDistance, int layerMask,
                                                                     int queryTriggerInteraction)
{
    Record("CapsuleCastAll", *point1, *point2, *direction, radius, maxDistance, layerMask, queryTriggerInteraction);
    return HitArray(Sweep(*direction, maxDistance, layerMask, queryTriggerInteraction));
}
static ScriptingArrayPtr Physics_CUSTOM_INTERNAL_CALL_OverlapSphere(const Vector3f* position, float radius, int layerMask,
                                                                    int queryTriggerInteraction)
{
    Record("OverlapSphere", *position, Vector3f(0.0F, 0.0F, 0.0F), Vector3f(0.0F, 0.0F, 0.0F), radius, 0.0F, layerMask, queryTriggerInteraction);
    std::vector<Collider*> found;
    for (const PPtr<Collider>& candidate : GetPhysicsStandIn().overlapping)
        if (Collider* collider = candidate; collider != nullptr && Accepts(*collider, layerMask, queryTriggerInteraction))
            found.push_back(collider);
    ScriptingArrayPtr array = scripting_array_new(EngineClass("Collider"), sizeof(ScriptingObjectPtr), found.size());
    for (size_t i = 0; i < found.size(); ++i)
        Scripting::SetScriptingArrayObjectElementImpl(array, i, Scripting::ScriptingWrapperFor(found[i]));
    return array;
}
static void Rigidbody_CUSTOM_INTERNAL_get_velocity(RigidbodyArgument self, Vector3f* result) { *result = self->GetVelocity(); }
static void Collider_Set_Custom_PropEnabled(ColliderArgument self, bool enabled) { self->SetEnabled(enabled); }
static ScriptingObjectPtr Collider_Get_Custom_PropAttachedRigidbody(ColliderArgument self)
{
    return Scripting::ScriptingWrapperFor(AttachedRigidbody(self.GetReference()));
}
static bool Collider_Get_Custom_PropIsTrigger(ColliderArgument self) { return self->GetIsTrigger(); }

ZUVEV_BINDING(ZuvevEngine_Physics_INTERNAL_CALL_Internal_Raycast, "ZuvevEngine.Physics::INTERNAL_CALL_Internal_Raycast",
              &Physics_CUSTOM_INTERNAL_CALL_Internal_Raycast)
ZUVEV_BINDING(ZuvevEngine_Physics_INTERNAL_CALL_RaycastAll, "ZuvevEngine.Physics::INTERNAL_CALL_RaycastAll", &Physics_CUSTOM_INTERNAL_CALL_RaycastAll)
ZUVEV_BINDING(ZuvevEngine_Physics_INTERNAL_CALL_CapsuleCastAll, "ZuvevEngine.Physics::INTERNAL_CALL_CapsuleCastAll",
              &Physics_CUSTOM_INTERNAL_CALL_CapsuleCastAll)
ZUVEV_BINDING(ZuvevEngine_Physics_INTERNAL_CALL_OverlapSphere, "ZuvevEngine.Physics::INTERNAL_CALL_OverlapSphere",
              &Physics_CUSTOM_INTERNAL_CALL_OverlapSphere)
ZUVEV_BINDING(ZuvevEngine_Rigidbody_INTERNAL_get_velocity, "ZuvevEngine.Rigidbody::INTERNAL_get_velocity", &Rigidbody_CUSTOM_INTERNAL_get_velocity)
ZUVEV_BINDING(ZuvevEngine_Collider_set_enabled, "ZuvevEngine.Collider::set_enabled", &Collider_Set_Custom_PropEnabled)
ZUVEV_BINDING(ZuvevEngine_Collider_get_attachedRigidbody, "ZuvevEngine.Collider::get_attachedRigidbody",
              &Collider_Get_Custom_PropAttachedRigidbody)
ZUVEV_BINDING(ZuvevEngine_Collider_get_isTrigger, "ZuvevEngine.Collider::get_isTrigger", &Collider_Get_Custom_PropIsTrigger)
