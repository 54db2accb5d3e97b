// The 3D physics' internal calls: the scene queries of the physics manager
// with their results as script records, a body's velocity, and a collider's
// enabled switch, attached body and trigger flag.
#include <cstddef>
#include <cstring>

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsScriptingClasses.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/PhysicsScriptingRecords.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/Backend/ScriptingManagerSeam.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

static_assert(sizeof(ScriptingRaycastHit) == sizeof(RaycastHit) && offsetof(ScriptingRaycastHit, collider) == offsetof(RaycastHit, collider) &&
                  offsetof(ScriptingRaycastHit, faceIndex) == offsetof(RaycastHit, faceID) &&
                  offsetof(ScriptingRaycastHit, distance) == offsetof(RaycastHit, distance) &&
                  offsetof(ScriptingRaycastHit, barycentric) == offsetof(RaycastHit, barycentricCoordinate),
              "the script hit is the native one but for the collider's slot");

typedef ReadOnlyScriptingObjectOfType<Rigidbody> RigidbodyArgument;
typedef ReadOnlyScriptingObjectOfType<Collider> ColliderArgument;

namespace
{
    // The unit direction, or false for one not longer than 1e-5 (no query then).
    bool NormalizeDirection(const Vector3f& direction, Vector3f& unit)
    {
        const float length = Magnitude(direction);
        if (!(length > 1e-5F))
            return false;
        unit = direction / length;
        return true;
    }

    ScriptingArrayPtr NoHits()
    {
        return scripting_array_new(GetPhysicsScriptingClasses().raycastHit, sizeof(ScriptingRaycastHit), 0);
    }
}

static bool Physics_CUSTOM_INTERNAL_CALL_Internal_Raycast(const Vector3f* origin, const Vector3f* direction, ScriptingRaycastHit* hit,
                                                         float maxDistance, int layerMask, int queryTriggerInteraction)
{
    hit->collider = nullptr;
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    RaycastHit found;
    if (!NormalizeDirection(*direction, unit) || manager == nullptr ||
        !manager->Raycast(Ray(*origin, unit), maxDistance, found, layerMask, queryTriggerInteraction))
        return false;
    std::memcpy(hit, &found, offsetof(RaycastHit, collider));
    hit->collider = Scripting::ScriptingWrapperFor(found.collider);
    return true;
}

static ScriptingArrayPtr Physics_CUSTOM_INTERNAL_CALL_RaycastAll(const Vector3f* origin, const Vector3f* direction, float maxDistance,
                                                                 int layerMask, int queryTriggerInteraction)
{
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (!NormalizeDirection(*direction, unit) || manager == nullptr)
        return NoHits();
    return ConvertNativeRaycastHitsToManaged(manager->RaycastAll(Ray(*origin, unit), maxDistance, layerMask, queryTriggerInteraction));
}

static ScriptingArrayPtr Physics_CUSTOM_INTERNAL_CALL_CapsuleCastAll(const Vector3f* point1, const Vector3f* point2, float radius,
                                                                     const Vector3f* direction, float maxDistance, int layerMask,
                                                                     int queryTriggerInteraction)
{
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (!NormalizeDirection(*direction, unit) || manager == nullptr)
        return NoHits();
    return ConvertNativeRaycastHitsToManaged(
        manager->CapsuleCastAll(*point1, *point2, radius, unit, maxDistance, layerMask, queryTriggerInteraction));
}

static ScriptingArrayPtr Physics_CUSTOM_INTERNAL_CALL_OverlapSphere(const Vector3f* position, float radius, int layerMask,
                                                                    int queryTriggerInteraction)
{
    // A copy: wrapping a collider may make its script object, which is no
    // place to rely on the manager's vector staying as it is.
    dynamic_array<Collider*> found(kMemTempAlloc);
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
    {
        const dynamic_array<Collider*>& overlapping = manager->OverlapSphere(*position, radius, layerMask, queryTriggerInteraction);
        found.assign(overlapping.begin(), overlapping.end());
    }
    ScriptingManagerInterface* classes = GetScriptingManagerInterface();
    ScriptingClassPtr colliderClass = classes != nullptr ? classes->ClassIDToScriptingClass(Collider::GetClassIDStatic()) : nullptr;
    ScriptingArrayPtr array = scripting_array_new(colliderClass, sizeof(ScriptingObjectPtr), found.size());
    for (size_t i = 0; i < found.size(); ++i)
        Scripting::SetScriptingArrayObjectElementImpl(array, i, Scripting::ScriptingWrapperFor(found[i]));
    return array;
}

static void Rigidbody_CUSTOM_INTERNAL_get_velocity(RigidbodyArgument self, Vector3f* result) { *result = self->GetVelocity(); }
static void Collider_Set_Custom_PropEnabled(ColliderArgument self, bool enabled) { self->SetEnabled(enabled); }
static ScriptingObjectPtr Collider_Get_Custom_PropAttachedRigidbody(ColliderArgument self)
{
    return Scripting::ScriptingWrapperFor(self->GetRigidbody());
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
