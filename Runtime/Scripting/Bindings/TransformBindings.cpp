// ZuvevEngine.Transform: vectors and quaternions travel by reference.
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

typedef ReadOnlyScriptingObjectOfType<Transform> TransformArgument;

static void Transform_CUSTOM_INTERNAL_get_position(TransformArgument self, Vector3f* value) { *value = self->GetPosition(); }
static void Transform_CUSTOM_INTERNAL_set_position(TransformArgument self, const Vector3f* value) { self->SetPosition(*value); }
static void Transform_CUSTOM_INTERNAL_get_localPosition(TransformArgument self, Vector3f* value) { *value = self->GetLocalPosition(); }
static void Transform_CUSTOM_INTERNAL_set_localPosition(TransformArgument self, const Vector3f* value) { self->SetLocalPosition(*value); }
static void Transform_CUSTOM_INTERNAL_set_localEulerAngles(TransformArgument self, const Vector3f* degrees)
{
    self->SetLocalEulerAngles(*degrees, (math::RotationOrder)4);
}
static void Transform_CUSTOM_INTERNAL_get_rotation(TransformArgument self, Quaternionf* value) { *value = self->GetRotation(); }
static void Transform_CUSTOM_INTERNAL_set_rotation(TransformArgument self, const Quaternionf* value) { self->SetRotationSafe(*value); }
static void Transform_CUSTOM_INTERNAL_get_localRotation(TransformArgument self, Quaternionf* value) { *value = self->GetLocalRotation(); }
static void Transform_CUSTOM_INTERNAL_set_localRotation(TransformArgument self, const Quaternionf* value)
{
    self->SetLocalRotationSafe(*value);
}
static void Transform_CUSTOM_INTERNAL_get_localScale(TransformArgument self, Vector3f* value) { *value = self->GetLocalScale(); }
static void Transform_CUSTOM_INTERNAL_set_localScale(TransformArgument self, const Vector3f* value) { self->SetLocalScale(*value); }
static ScriptingObjectPtr Transform_Get_Custom_PropParentInternal(TransformArgument self)
{
    return Scripting::ScriptingWrapperFor(self->GetParent());
}
static void Transform_Set_Custom_PropParentInternal(TransformArgument self, TransformArgument parent)
{
    self->SetParent(parent.GetPtr(), Transform::kKeepWorldPose);
}
static void Transform_CUSTOM_SetParent(TransformArgument self, TransformArgument parent, bool worldPositionStays)
{
    self->SetParent(parent.GetPtr(), worldPositionStays ? Transform::kKeepWorldPose : Transform::kKeepLocalValues);
}
static void Transform_CUSTOM_INTERNAL_get_worldToLocalMatrix(TransformArgument self, Matrix4x4f* value)
{
    *value = self->GetWorldToLocalMatrix();
}
static void Transform_CUSTOM_INTERNAL_CALL_LookAt(TransformArgument self, const Vector3f* target, const Vector3f* up)
{
    Transform& transform = self.GetReference();
    const Vector3f direction = *target - transform.GetPosition();
    Quaternionf rotation(0.0F, 0.0F, 0.0F, 1.0F);
    if (!LookRotationToQuaternion(direction, *up, &rotation) && !ZAxisToDirectionRotation(direction, &rotation))
        return;
    transform.SetRotationSafe(rotation);
}
static void Transform_CUSTOM_INTERNAL_CALL_TransformPoint(TransformArgument self, const Vector3f* point, Vector3f* value)
{
    *value = self->TransformPoint(*point);
}
static void Transform_CUSTOM_INTERNAL_CALL_InverseTransformPoint(TransformArgument self, const Vector3f* point, Vector3f* value)
{
    *value = self->InverseTransformPoint(*point);
}
static ScriptingObjectPtr Transform_Get_Custom_PropRoot(TransformArgument self) { return Scripting::ScriptingWrapperFor(&self->GetRoot()); }
static int Transform_Get_Custom_PropChildCount(TransformArgument self) { return self->GetChildrenCount(); }
static void Transform_CUSTOM_SetAsFirstSibling(TransformArgument self) { self->SetSiblingIndexInternal(0, true); }
static bool Transform_CUSTOM_IsChildOf(TransformArgument self, TransformArgument parent)
{
    return Transform::IsChildOrSameTransform(self.GetReference(), parent.GetReference());
}
static ScriptingObjectPtr Transform_CUSTOM_GetChild(TransformArgument self, int index)
{
    Transform& transform = self.GetReference();
    if (index < 0 || index >= transform.GetChildrenCount())
        Scripting::RaiseMonoException("Transform child out of bounds");
    return Scripting::ScriptingWrapperFor(&transform.GetChild(index));
}

ZUVEV_BINDING(ZuvevEngine_Transform_INTERNAL_get_position, "ZuvevEngine.Transform::INTERNAL_get_position", &Transform_CUSTOM_INTERNAL_get_position)
ZUVEV_BINDING(ZuvevEngine_Transform_INTERNAL_set_position, "ZuvevEngine.Transform::INTERNAL_set_position", &Transform_CUSTOM_INTERNAL_set_position)
ZUVEV_BINDING(ZuvevEngine_Transform_INTERNAL_get_localPosition, "ZuvevEngine.Transform::INTERNAL_get_localPosition", &Transform_CUSTOM_INTERNAL_get_localPosition)
ZUVEV_BINDING(ZuvevEngine_Transform_INTERNAL_set_localPosition, "ZuvevEngine.Transform::INTERNAL_set_localPosition", &Transform_CUSTOM_INTERNAL_set_localPosition)
ZUVEV_BINDING(ZuvevEngine_Transform_INTERNAL_set_localEulerAngles, "ZuvevEngine.Transform::INTERNAL_set_localEulerAngles", &Transform_CUSTOM_INTERNAL_set_localEulerAngles)
ZUVEV_BINDING(ZuvevEngine_Transform_INTERNAL_get_rotation, "ZuvevEngine.Transform::INTERNAL_get_rotation", &Transform_CUSTOM_INTERNAL_get_rotation)
ZUVEV_BINDING(ZuvevEngine_Transform_INTERNAL_set_rotation, "ZuvevEngine.Transform::INTERNAL_set_rotation", &Transform_CUSTOM_INTERNAL_set_rotation)
ZUVEV_BINDING(ZuvevEngine_Transform_INTERNAL_get_localRotation, "ZuvevEngine.Transform::INTERNAL_get_localRotation", &Transform_CUSTOM_INTERNAL_get_localRotation)
ZUVEV_BINDING(ZuvevEngine_Transform_INTERNAL_set_localRotation, "ZuvevEngine.Transform::INTERNAL_set_localRotation", &Transform_CUSTOM_INTERNAL_set_localRotation)
ZUVEV_BINDING(ZuvevEngine_Transform_INTERNAL_get_localScale, "ZuvevEngine.Transform::INTERNAL_get_localScale", &Transform_CUSTOM_INTERNAL_get_localScale)
ZUVEV_BINDING(ZuvevEngine_Transform_INTERNAL_set_localScale, "ZuvevEngine.Transform::INTERNAL_set_localScale", &Transform_CUSTOM_INTERNAL_set_localScale)
ZUVEV_BINDING(ZuvevEngine_Transform_get_parentInternal, "ZuvevEngine.Transform::get_parentInternal", &Transform_Get_Custom_PropParentInternal)
ZUVEV_BINDING(ZuvevEngine_Transform_set_parentInternal, "ZuvevEngine.Transform::set_parentInternal", &Transform_Set_Custom_PropParentInternal)
ZUVEV_BINDING(ZuvevEngine_Transform_SetParent, "ZuvevEngine.Transform::SetParent", &Transform_CUSTOM_SetParent)
ZUVEV_BINDING(ZuvevEngine_Transform_INTERNAL_get_worldToLocalMatrix, "ZuvevEngine.Transform::INTERNAL_get_worldToLocalMatrix", &Transform_CUSTOM_INTERNAL_get_worldToLocalMatrix)
ZUVEV_BINDING(ZuvevEngine_Transform_INTERNAL_CALL_LookAt, "ZuvevEngine.Transform::INTERNAL_CALL_LookAt", &Transform_CUSTOM_INTERNAL_CALL_LookAt)
ZUVEV_BINDING(ZuvevEngine_Transform_INTERNAL_CALL_TransformPoint, "ZuvevEngine.Transform::INTERNAL_CALL_TransformPoint", &Transform_CUSTOM_INTERNAL_CALL_TransformPoint)
ZUVEV_BINDING(ZuvevEngine_Transform_INTERNAL_CALL_InverseTransformPoint, "ZuvevEngine.Transform::INTERNAL_CALL_InverseTransformPoint", &Transform_CUSTOM_INTERNAL_CALL_InverseTransformPoint)
ZUVEV_BINDING(ZuvevEngine_Transform_get_root, "ZuvevEngine.Transform::get_root", &Transform_Get_Custom_PropRoot)
ZUVEV_BINDING(ZuvevEngine_Transform_get_childCount, "ZuvevEngine.Transform::get_childCount", &Transform_Get_Custom_PropChildCount)
ZUVEV_BINDING(ZuvevEngine_Transform_SetAsFirstSibling, "ZuvevEngine.Transform::SetAsFirstSibling", &Transform_CUSTOM_SetAsFirstSibling)
ZUVEV_BINDING(ZuvevEngine_Transform_IsChildOf, "ZuvevEngine.Transform::IsChildOf", &Transform_CUSTOM_IsChildOf)
ZUVEV_BINDING(ZuvevEngine_Transform_GetChild, "ZuvevEngine.Transform::GetChild", &Transform_CUSTOM_GetChild)
