// ZuvevEngine.Vector3, ZuvevEngine.Quaternion and ZuvevEngine.Mathf: the
// arithmetic the script-side structs leave to the engine, so that script code
// sees the engine's numbers. Structs travel by pointer; Euler angles in radians.
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Terrain/PerlinNoise.h"

static void Vector3_CUSTOM_INTERNAL_CALL_Slerp(const Vector3f* a, const Vector3f* b, float t, Vector3f* value)
{
    *value = Slerp(*a, *b, Clamp01(t));
}

static void Quaternion_CUSTOM_INTERNAL_CALL_LookRotation(const Vector3f* forward, const Vector3f* up, Quaternionf* value)
{
    Quaternionf rotation = Quaternionf::identity();
    // Without a usable up the rotation still faces forward; only a zero
    // forward has no answer.
    if (!LookRotationToQuaternion(*forward, *up, &rotation) && !ZAxisToDirectionRotation(*forward, &rotation))
        DebugStringToFile("Look rotation viewing vector is zero", 0, "", __LINE__, kLog);
    *value = rotation;
}

static void Quaternion_CUSTOM_INTERNAL_CALL_Slerp(const Quaternionf* a, const Quaternionf* b, float t, Quaternionf* value)
{
    *value = Slerp(*a, *b, Clamp01(t));
}

// Normalized linear blend along the shorter arc. A blend of zero length is
// not guarded: it gives NaN, as the script side has always seen.
static void Quaternion_CUSTOM_INTERNAL_CALL_Lerp(const Quaternionf* a, const Quaternionf* b, float t, Quaternionf* value)
{
    t = Clamp01(t);
    const Quaternionf target = Dot(*a, *b) < 0.0F ? -*b : *b;
    *value = Normalize(*a + (target - *a) * t);
}

static void Quaternion_CUSTOM_INTERNAL_CALL_Inverse(const Quaternionf* rotation, Quaternionf* value) { *value = Inverse(*rotation); }

static void Quaternion_CUSTOM_INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf* rotation, Vector3f* value)
{
    const float length = Magnitude(*rotation);
    const Quaternionf unit = length < Vector3f::epsilon ? Quaternionf::identity() : *rotation / length;
    *value = QuaternionToEuler(unit, math::kOrderZXY);
}

static void Quaternion_CUSTOM_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f* euler, Quaternionf* value)
{
    *value = EulerToQuaternion(*euler, math::kOrderZXY);
}

static float Mathf_CUSTOM_PerlinNoise(float x, float y) { return PerlinNoise::NoiseNormalized(x, y); }

ZUVEV_BINDING(ZuvevEngine_Vector3_INTERNAL_CALL_Slerp, "ZuvevEngine.Vector3::INTERNAL_CALL_Slerp", &Vector3_CUSTOM_INTERNAL_CALL_Slerp)
ZUVEV_BINDING(ZuvevEngine_Quaternion_INTERNAL_CALL_LookRotation, "ZuvevEngine.Quaternion::INTERNAL_CALL_LookRotation", &Quaternion_CUSTOM_INTERNAL_CALL_LookRotation)
ZUVEV_BINDING(ZuvevEngine_Quaternion_INTERNAL_CALL_Slerp, "ZuvevEngine.Quaternion::INTERNAL_CALL_Slerp", &Quaternion_CUSTOM_INTERNAL_CALL_Slerp)
ZUVEV_BINDING(ZuvevEngine_Quaternion_INTERNAL_CALL_Lerp, "ZuvevEngine.Quaternion::INTERNAL_CALL_Lerp", &Quaternion_CUSTOM_INTERNAL_CALL_Lerp)
ZUVEV_BINDING(ZuvevEngine_Quaternion_INTERNAL_CALL_Inverse, "ZuvevEngine.Quaternion::INTERNAL_CALL_Inverse", &Quaternion_CUSTOM_INTERNAL_CALL_Inverse)
ZUVEV_BINDING(ZuvevEngine_Quaternion_INTERNAL_CALL_Internal_ToEulerRad, "ZuvevEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad", &Quaternion_CUSTOM_INTERNAL_CALL_Internal_ToEulerRad)
ZUVEV_BINDING(ZuvevEngine_Quaternion_INTERNAL_CALL_Internal_FromEulerRad, "ZuvevEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad", &Quaternion_CUSTOM_INTERNAL_CALL_Internal_FromEulerRad)
ZUVEV_BINDING(ZuvevEngine_Mathf_PerlinNoise, "ZuvevEngine.Mathf::PerlinNoise", &Mathf_CUSTOM_PerlinNoise)
