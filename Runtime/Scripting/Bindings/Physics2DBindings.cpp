// The 2D physics' internal calls: the two ray queries over the manager, and
// the rigid body, collider, constant force and point effector calls. A call
// on a null or destroyed component raises the null-reference exception
// before it does anything.

#include <cstring>

#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/ConstantForce2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DScriptingClasses.h"
#include "Runtime/Physics2D/PointEffector2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/Physics2DScriptingRecords.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

typedef ReadOnlyScriptingObjectOfType<Rigidbody2D> Rigidbody2DArgument;
typedef ReadOnlyScriptingObjectOfType<Collider2D> Collider2DArgument;
typedef ReadOnlyScriptingObjectOfType<ConstantForce2D> ConstantForce2DArgument;
typedef ReadOnlyScriptingObjectOfType<PointEffector2D> PointEffector2DArgument;

namespace
{
    // The native hit's first 32 bytes go across unchanged (the script side
    // checks its record against both layouts); the collider becomes its script object.
    const size_t kSharedHitBytes = offsetof(ScriptingRaycastHit2D, collider);

    void WriteScriptingHit(const RaycastHit2D& hit, ScriptingRaycastHit2D& record)
    {
        std::memcpy(&record, &hit, kSharedHitBytes);
        record.collider = Scripting::ScriptingWrapperFor(hit.collider);
    }

    ScriptingArrayPtr CreateManagedRaycastArrayFromNative(const RaycastHit2D* hits, size_t count)
    {
        ScriptingArrayPtr array = scripting_array_new(GetPhysics2DScriptingClasses().raycastHit2D, sizeof(ScriptingRaycastHit2D), count);
        for (size_t i = 0; i < count; ++i)
            WriteScriptingHit(hits[i], *static_cast<ScriptingRaycastHit2D*>(scripting_array_element_ptr(array, i, sizeof(ScriptingRaycastHit2D))));
        return array;
    }
}

static int Physics2D_CUSTOM_INTERNAL_CALL_Internal_Raycast(const Vector2f* origin, const Vector2f* direction, float distance, int layerMask,
                                                           float minDepth, float maxDepth, ScriptingRaycastHit2D* hit)
{
    Physics2DManager* manager = GetPhysicsManager2D();
    RaycastHit2D found;
    if (manager == nullptr || manager->Raycast(*origin, *direction, distance, layerMask, minDepth, maxDepth, false, &found, 1) == 0)
        return 0;
    WriteScriptingHit(found, *hit);
    return 1;
}

static ScriptingArrayPtr Physics2D_CUSTOM_INTERNAL_CALL_RaycastAll(const Vector2f* origin, const Vector2f* direction, float distance,
                                                                    int layerMask, float minDepth, float maxDepth)
{
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    if (Physics2DManager* manager = GetPhysicsManager2D())
        manager->RaycastAll(*origin, *direction, distance, layerMask, minDepth, maxDepth, false, hits);
    return CreateManagedRaycastArrayFromNative(hits.data(), hits.size());
}

static void Rigidbody2D_CUSTOM_INTERNAL_get_position(Rigidbody2DArgument self, Vector2f* result) { *result = self->GetPosition(); }
static void Rigidbody2D_CUSTOM_INTERNAL_CALL_MovePosition(Rigidbody2DArgument self, const Vector2f* position) { self->MovePosition(*position); }
static void Rigidbody2D_CUSTOM_INTERNAL_get_velocity(Rigidbody2DArgument self, Vector2f* result) { *result = self->GetVelocity(); }
static void Rigidbody2D_CUSTOM_INTERNAL_set_velocity(Rigidbody2DArgument self, const Vector2f* velocity) { self->SetVelocity(*velocity); }
static void Rigidbody2D_Set_Custom_PropAngularVelocity(Rigidbody2DArgument self, float velocity) { self->SetAngularVelocity(velocity); }
static float Rigidbody2D_Get_Custom_PropMass(Rigidbody2DArgument self) { return self->GetMass(); }
static void Rigidbody2D_Set_Custom_PropMass(Rigidbody2DArgument self, float mass) { self->SetMass(mass); }
static void Rigidbody2D_CUSTOM_INTERNAL_set_centerOfMass(Rigidbody2DArgument self, const Vector2f* center) { self->SetCenterOfMass(*center); }
static bool Rigidbody2D_Get_Custom_PropIsKinematic(Rigidbody2DArgument self) { return self->GetIsKinematic(); }
static void Rigidbody2D_Set_Custom_PropIsKinematic(Rigidbody2DArgument self, bool kinematic) { self->SetIsKinematic(kinematic); }
static void Rigidbody2D_CUSTOM_Sleep(Rigidbody2DArgument self) { self->SetSleeping(true); }
static void Rigidbody2D_CUSTOM_INTERNAL_CALL_AddRelativeForce(Rigidbody2DArgument self, const Vector2f* force, int mode)
{
    self->AddRelativeForce(*force, (ForceMode2D)mode);
}
static void Rigidbody2D_CUSTOM_AddTorque(Rigidbody2DArgument self, float torque, int mode) { self->AddTorque(torque, (ForceMode2D)mode); }
static void Collider2D_Set_Custom_PropIsTrigger(Collider2DArgument self, bool trigger) { self->SetIsTrigger(trigger); }
static ScriptingObjectPtr Collider2D_Get_Custom_PropAttachedRigidbody(Collider2DArgument self)
{
    return Scripting::ScriptingWrapperFor(self->GetAttachedRigidbody(true));
}
static void ConstantForce2D_CUSTOM_INTERNAL_set_force(ConstantForce2DArgument self, const Vector2f* force) { self->SetForce(*force); }
static void PointEffector2D_Set_Custom_PropForceMagnitude(PointEffector2DArgument self, float magnitude) { self->SetForceMagnitude(magnitude); }

ZUVEV_BINDING(ZuvevEngine_Physics2D_INTERNAL_CALL_Internal_Raycast, "ZuvevEngine.Physics2D::INTERNAL_CALL_Internal_Raycast",
              &Physics2D_CUSTOM_INTERNAL_CALL_Internal_Raycast)
ZUVEV_BINDING(ZuvevEngine_Physics2D_INTERNAL_CALL_RaycastAll, "ZuvevEngine.Physics2D::INTERNAL_CALL_RaycastAll",
              &Physics2D_CUSTOM_INTERNAL_CALL_RaycastAll)
ZUVEV_BINDING(ZuvevEngine_Rigidbody2D_INTERNAL_get_position, "ZuvevEngine.Rigidbody2D::INTERNAL_get_position", &Rigidbody2D_CUSTOM_INTERNAL_get_position)
ZUVEV_BINDING(ZuvevEngine_Rigidbody2D_INTERNAL_CALL_MovePosition, "ZuvevEngine.Rigidbody2D::INTERNAL_CALL_MovePosition",
              &Rigidbody2D_CUSTOM_INTERNAL_CALL_MovePosition)
ZUVEV_BINDING(ZuvevEngine_Rigidbody2D_INTERNAL_get_velocity, "ZuvevEngine.Rigidbody2D::INTERNAL_get_velocity", &Rigidbody2D_CUSTOM_INTERNAL_get_velocity)
ZUVEV_BINDING(ZuvevEngine_Rigidbody2D_INTERNAL_set_velocity, "ZuvevEngine.Rigidbody2D::INTERNAL_set_velocity", &Rigidbody2D_CUSTOM_INTERNAL_set_velocity)
ZUVEV_BINDING(ZuvevEngine_Rigidbody2D_set_angularVelocity, "ZuvevEngine.Rigidbody2D::set_angularVelocity", &Rigidbody2D_Set_Custom_PropAngularVelocity)
ZUVEV_BINDING(ZuvevEngine_Rigidbody2D_get_mass, "ZuvevEngine.Rigidbody2D::get_mass", &Rigidbody2D_Get_Custom_PropMass)
ZUVEV_BINDING(ZuvevEngine_Rigidbody2D_set_mass, "ZuvevEngine.Rigidbody2D::set_mass", &Rigidbody2D_Set_Custom_PropMass)
ZUVEV_BINDING(ZuvevEngine_Rigidbody2D_INTERNAL_set_centerOfMass, "ZuvevEngine.Rigidbody2D::INTERNAL_set_centerOfMass",
              &Rigidbody2D_CUSTOM_INTERNAL_set_centerOfMass)
ZUVEV_BINDING(ZuvevEngine_Rigidbody2D_get_isKinematic, "ZuvevEngine.Rigidbody2D::get_isKinematic", &Rigidbody2D_Get_Custom_PropIsKinematic)
ZUVEV_BINDING(ZuvevEngine_Rigidbody2D_set_isKinematic, "ZuvevEngine.Rigidbody2D::set_isKinematic", &Rigidbody2D_Set_Custom_PropIsKinematic)
ZUVEV_BINDING(ZuvevEngine_Rigidbody2D_Sleep, "ZuvevEngine.Rigidbody2D::Sleep", &Rigidbody2D_CUSTOM_Sleep)
ZUVEV_BINDING(ZuvevEngine_Rigidbody2D_INTERNAL_CALL_AddRelativeForce, "ZuvevEngine.Rigidbody2D::INTERNAL_CALL_AddRelativeForce",
              &Rigidbody2D_CUSTOM_INTERNAL_CALL_AddRelativeForce)
ZUVEV_BINDING(ZuvevEngine_Rigidbody2D_AddTorque, "ZuvevEngine.Rigidbody2D::AddTorque", &Rigidbody2D_CUSTOM_AddTorque)
ZUVEV_BINDING(ZuvevEngine_Collider2D_set_isTrigger, "ZuvevEngine.Collider2D::set_isTrigger", &Collider2D_Set_Custom_PropIsTrigger)
ZUVEV_BINDING(ZuvevEngine_Collider2D_get_attachedRigidbody, "ZuvevEngine.Collider2D::get_attachedRigidbody",
              &Collider2D_Get_Custom_PropAttachedRigidbody)
ZUVEV_BINDING(ZuvevEngine_ConstantForce2D_INTERNAL_set_force, "ZuvevEngine.ConstantForce2D::INTERNAL_set_force",
              &ConstantForce2D_CUSTOM_INTERNAL_set_force)
ZUVEV_BINDING(ZuvevEngine_PointEffector2D_set_forceMagnitude, "ZuvevEngine.PointEffector2D::set_forceMagnitude",
              &PointEffector2D_Set_Custom_PropForceMagnitude)
