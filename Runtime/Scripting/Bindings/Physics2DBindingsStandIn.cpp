#include "Runtime/Scripting/Bindings/Physics2DBindingsStandIn.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/Word.h"

typedef ReadOnlyScriptingObjectOfType<Rigidbody2D> Rigidbody2DArgument;
typedef ReadOnlyScriptingObjectOfType<Collider2D> Collider2DArgument;
typedef ReadOnlyScriptingObjectOfType<ConstantForce2D> ConstantForce2DArgument;
typedef ReadOnlyScriptingObjectOfType<PointEffector2D> PointEffector2DArgument;

namespace
{
    const float kInfiniteRayDistance = 100000.0F;

    ScriptingClassPtr EngineClass(const char* name) { return scripting_class_from_fullname("ZuvevEngine.dll", "ZuvevEngine", name); }

    void Record(const std::string& call) { GetPhysics2DStandIn().calls.push_back(call); }

    struct Found
    {
        const Physics2DStandInHit* hit;
        Collider2D* collider;
        float fraction;
    };

    bool Passes(const Collider2D& collider, int layerMask, float minDepth, float maxDepth)
    {
        const Zuvev::GameObject* gameObject = collider.GetGameObjectPtr();
        if (gameObject == nullptr || (gameObject->GetLayerMask() & (unsigned)layerMask) == 0)
            return false;
        if (collider.GetIsTrigger() && !GetPhysics2DStandIn().queriesHitTriggers)
            return false;
        const Transform* transform = collider.QueryComponentTransform();
        const float z = transform != nullptr ? transform->GetPosition().z : 0.0F;
        return z >= minDepth && z <= maxDepth;
    }

    // The query as the 2D physics runs it: the hits sorted by fraction of the
    // (finite) cast length, which is returned in length.
    std::vector<Found> Query(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask, float minDepth,
                             float maxDepth, float& length)
    {
        Physics2DStandIn& standIn = GetPhysics2DStandIn();
        ++standIn.queryCount;
        standIn.lastQuery = Physics2DStandInQuery{origin, direction, distance, layerMask, minDepth, maxDepth};

        length = std::isinf(distance) && distance > 0.0F ? kInfiniteRayDistance : distance;
        if (std::isinf(minDepth) && minDepth < 0.0F)
            minDepth = -FLT_MAX;
        if (minDepth >= maxDepth)
            std::swap(minDepth, maxDepth);
        std::vector<Found> found;
        const float magnitude = std::sqrt(direction.x * direction.x + direction.y * direction.y);
        if (!(magnitude > 0.0F) || !(length >= 0.0F))
            return found;
        for (const Physics2DStandInHit& hit : standIn.hits)
        {
            Collider2D* collider = hit.collider;
            if (collider == nullptr || hit.distance > length || !Passes(*collider, layerMask, minDepth, maxDepth))
                continue;
            found.push_back(Found{&hit, collider, length > 0.0F ? hit.distance / length : 0.0F});
        }
        std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.fraction < b.fraction; });
        return found;
    }

    void Write(const Found& found, float fractionScale, ScriptingRaycastHit2D& record)
    {
        record.centroid = found.hit->centroid;
        record.point = found.hit->point;
        record.normal = found.hit->normal;
        record.distance = found.hit->distance;
        record.fraction = found.fraction * fractionScale;
        record.collider = Scripting::ScriptingWrapperFor(found.collider);
    }
}

Physics2DStandIn& GetPhysics2DStandIn()
{
    static Physics2DStandIn s_StandIn;
    return s_StandIn;
}

void RegisterPhysics2DStandIn()
{
    GetPhysics2DStandIn().Reset();
}

static int Physics2D_CUSTOM_INTERNAL_CALL_Internal_Raycast(const Vector2f* origin, const Vector2f* direction, float distance, int layerMask,
                                                           float minDepth, float maxDepth, ScriptingRaycastHit2D* hit)
{
    float length = 0.0F;
    const std::vector<Found> found = Query(*origin, *direction, distance, layerMask, minDepth, maxDepth, length);
    if (found.empty())
        return 0;
    Write(found.front(), std::isinf(distance) && distance > 0.0F ? kInfiniteRayDistance : 1.0F, *hit);
    return 1;
}

static ScriptingArrayPtr Physics2D_CUSTOM_INTERNAL_CALL_RaycastAll(const Vector2f* origin, const Vector2f* direction, float distance,
                                                                    int layerMask, float minDepth, float maxDepth)
{
    float length = 0.0F;
    const std::vector<Found> found = Query(*origin, *direction, distance, layerMask, minDepth, maxDepth, length);
    ScriptingArrayPtr array = scripting_array_new(EngineClass("RaycastHit2D"), sizeof(ScriptingRaycastHit2D), found.size());
    for (size_t i = 0; i < found.size(); ++i)
        Write(found[i], 1.0F, *static_cast<ScriptingRaycastHit2D*>(scripting_array_element_ptr(array, i, sizeof(ScriptingRaycastHit2D))));
    return array;
}

static void Rigidbody2D_CUSTOM_INTERNAL_get_position(Rigidbody2DArgument self, Vector2f* result)
{
    *result = self->GetPosition();
    Record("Rigidbody2D.get_position()");
}
static void Rigidbody2D_CUSTOM_INTERNAL_CALL_MovePosition(Rigidbody2DArgument self, const Vector2f* position)
{
    self->MovePosition(*position);
    Record(Format("Rigidbody2D.MovePosition(%g, %g)", position->x, position->y));
}
static void Rigidbody2D_CUSTOM_INTERNAL_get_velocity(Rigidbody2DArgument self, Vector2f* result)
{
    *result = self->GetVelocity();
    Record("Rigidbody2D.get_velocity()");
}
static void Rigidbody2D_CUSTOM_INTERNAL_set_velocity(Rigidbody2DArgument self, const Vector2f* velocity)
{
    self->SetVelocity(*velocity);
    Record(Format("Rigidbody2D.set_velocity(%g, %g)", velocity->x, velocity->y));
}
static void Rigidbody2D_Set_Custom_PropAngularVelocity(Rigidbody2DArgument self, float velocity)
{
    self->SetAngularVelocity(velocity);
    Record(Format("Rigidbody2D.set_angularVelocity(%g)", velocity));
}
static float Rigidbody2D_Get_Custom_PropMass(Rigidbody2DArgument self)
{
    Record("Rigidbody2D.get_mass()");
    return self->GetMass();
}
static void Rigidbody2D_Set_Custom_PropMass(Rigidbody2DArgument self, float mass)
{
    self->SetMass(mass);
    Record(Format("Rigidbody2D.set_mass(%g)", mass));
}
static void Rigidbody2D_CUSTOM_INTERNAL_set_centerOfMass(Rigidbody2DArgument self, const Vector2f* center)
{
    self->SetCenterOfMass(*center);
    Record(Format("Rigidbody2D.set_centerOfMass(%g, %g)", center->x, center->y));
}
static bool Rigidbody2D_Get_Custom_PropIsKinematic(Rigidbody2DArgument self)
{
    Record("Rigidbody2D.get_isKinematic()");
    return self->GetIsKinematic();
}
static void Rigidbody2D_Set_Custom_PropIsKinematic(Rigidbody2DArgument self, bool kinematic)
{
    self->SetIsKinematic(kinematic);
    Record(Format("Rigidbody2D.set_isKinematic(%d)", kinematic ? 1 : 0));
}
static void Rigidbody2D_CUSTOM_Sleep(Rigidbody2DArgument self)
{
    self->SetSleeping(true);
    Record("Rigidbody2D.Sleep()");
}
static void Rigidbody2D_CUSTOM_INTERNAL_CALL_AddRelativeForce(Rigidbody2DArgument self, const Vector2f* force, int mode)
{
    self->AddRelativeForce(*force, (ForceMode2D)mode);
    Record(Format("Rigidbody2D.AddRelativeForce(%g, %g, %d)", force->x, force->y, mode));
}
static void Rigidbody2D_CUSTOM_AddTorque(Rigidbody2DArgument self, float torque, int mode)
{
    self->AddTorque(torque, (ForceMode2D)mode);
    Record(Format("Rigidbody2D.AddTorque(%g, %d)", torque, mode));
}
static void Collider2D_Set_Custom_PropIsTrigger(Collider2DArgument self, bool trigger)
{
    self->SetIsTrigger(trigger);
    Record(Format("Collider2D.set_isTrigger(%d)", trigger ? 1 : 0));
}
static ScriptingObjectPtr Collider2D_Get_Custom_PropAttachedRigidbody(Collider2DArgument self)
{
    Record("Collider2D.get_attachedRigidbody()");
    return Scripting::ScriptingWrapperFor(self->GetAttachedRigidbody(true));
}
static void ConstantForce2D_CUSTOM_INTERNAL_set_force(ConstantForce2DArgument self, const Vector2f* force)
{
    self->SetForce(*force);
    Record(Format("ConstantForce2D.set_force(%g, %g)", force->x, force->y));
}
static void PointEffector2D_Set_Custom_PropForceMagnitude(PointEffector2DArgument self, float magnitude)
{
    self->SetForceMagnitude(magnitude);
    Record(Format("PointEffector2D.set_forceMagnitude(%g)", magnitude));
}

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
