#include "EngineScriptingAPI/Math/Quaternion.h"

#include <cstddef>

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Math/ValueTypeSupport.h"
#include "EngineScriptingAPI/ZuvevString.h"
#include "Runtime/Math/Quaternion.h"

namespace ZuvevEngine
{
    namespace
    {
        const Quaternionf* In(const Quaternion& q) { return reinterpret_cast<const Quaternionf*>(&q); }
        Quaternionf* Out(Quaternion& q) { return reinterpret_cast<Quaternionf*>(&q); }
        const Vector3f* In(const Vector3& v) { return reinterpret_cast<const Vector3f*>(&v); }
        Vector3f* Out(Vector3& v) { return reinterpret_cast<Vector3f*>(&v); }

        constexpr float kDegreesToRadians = 0.0174532924F;
        constexpr float kRadiansToDegrees = 57.29578F;

        Quaternion Internal_FromEulerRad(const Vector3& euler)
        {
            Quaternion result;
            ZUVEV_INTERNAL_CALL(void (*)(const Vector3f*, Quaternionf*),
                                "ZuvevEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(ZuvevEngine.Vector3&,ZuvevEngine.Quaternion&)")(
                In(euler), Out(result));
            return result;
        }

        Vector3 Internal_ToEulerRad(const Quaternion& rotation)
        {
            Vector3 result;
            ZUVEV_INTERNAL_CALL(void (*)(const Quaternionf*, Vector3f*),
                                "ZuvevEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(ZuvevEngine.Quaternion&,ZuvevEngine.Vector3&)")(
                In(rotation), Out(result));
            return result;
        }
    }

    Quaternion Quaternion::Euler(float x, float y, float z) { return Internal_FromEulerRad(Vector3(x, y, z) * kDegreesToRadians); }

    Vector3 Quaternion::get_eulerAngles() const { return Internal_ToEulerRad(*this) * kRadiansToDegrees; }

    Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards)
    {
        Quaternion result;
        ZUVEV_INTERNAL_CALL(void (*)(const Vector3f*, const Vector3f*, Quaternionf*),
                            "ZuvevEngine.Quaternion::INTERNAL_CALL_LookRotation(ZuvevEngine.Vector3&,ZuvevEngine.Vector3&,ZuvevEngine.Quaternion&)")(
            In(forward), In(upwards), Out(result));
        return result;
    }

    Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t)
    {
        Quaternion result;
        ZUVEV_INTERNAL_CALL(
            void (*)(const Quaternionf*, const Quaternionf*, float, Quaternionf*),
            "ZuvevEngine.Quaternion::INTERNAL_CALL_Slerp(ZuvevEngine.Quaternion&,ZuvevEngine.Quaternion&,System.Single,ZuvevEngine.Quaternion&)")(
            In(a), In(b), t, Out(result));
        return result;
    }

    Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t)
    {
        Quaternion result;
        ZUVEV_INTERNAL_CALL(
            void (*)(const Quaternionf*, const Quaternionf*, float, Quaternionf*),
            "ZuvevEngine.Quaternion::INTERNAL_CALL_Lerp(ZuvevEngine.Quaternion&,ZuvevEngine.Quaternion&,System.Single,ZuvevEngine.Quaternion&)")(
            In(a), In(b), t, Out(result));
        return result;
    }

    Quaternion Quaternion::Inverse(const Quaternion& rotation)
    {
        Quaternion result;
        ZUVEV_INTERNAL_CALL(void (*)(const Quaternionf*, Quaternionf*),
                            "ZuvevEngine.Quaternion::INTERNAL_CALL_Inverse(ZuvevEngine.Quaternion&,ZuvevEngine.Quaternion&)")(In(rotation),
                                                                                                                             Out(result));
        return result;
    }

    int32_t Quaternion::GetHashCode() const
    {
        return Detail::CombineHashes(Detail::FloatBits(x), Detail::FloatBits(y), Detail::FloatBits(z), Detail::FloatBits(w));
    }

    bool Quaternion::Equals(System::Object* other) const
    {
        Quaternion q;
        return Detail::UnboxIf(other, q) && Detail::SameFloat(x, q.x) && Detail::SameFloat(y, q.y) && Detail::SameFloat(z, q.z) &&
               Detail::SameFloat(w, q.w);
    }

    System::String* Quaternion::ToString() const { return ZuvevString::Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w); }
}

// The engine takes the value by reference as its own Quaternionf.
static_assert(sizeof(ZuvevEngine::Quaternion) == sizeof(Quaternionf));
static_assert(offsetof(ZuvevEngine::Quaternion, x) == offsetof(Quaternionf, x) && offsetof(ZuvevEngine::Quaternion, y) == offsetof(Quaternionf, y) &&
              offsetof(ZuvevEngine::Quaternion, z) == offsetof(Quaternionf, z) && offsetof(ZuvevEngine::Quaternion, w) == offsetof(Quaternionf, w));

VU2RID_DESCRIBE(ZuvevEngine::Quaternion)
{
    VU2RID_FIELD(x);
    VU2RID_FIELD(y);
    VU2RID_FIELD(z);
    VU2RID_FIELD(w);
    VU2RID_VIRTUAL(Equals);
    VU2RID_VIRTUAL(GetHashCode);
    VU2RID_VIRTUAL(ToString);
}
