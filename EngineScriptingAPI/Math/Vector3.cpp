#include "EngineScriptingAPI/Math/Vector3.h"

#include <cstddef>
#include <limits>

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Math/ValueTypeSupport.h"
#include "EngineScriptingAPI/Time.h"
#include "EngineScriptingAPI/ZuvevString.h"
#include "Runtime/Math/Vector3.h"

namespace ZuvevEngine
{
    namespace
    {
        [[noreturn]] void Vector3RaiseBadIndex() { Vu2Rid::RaiseException("System", "IndexOutOfRangeException", "Invalid Vector3 index!"); }
    }

    float Vector3::get_Item(int32_t index) const
    {
        switch (index)
        {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            default: Vector3RaiseBadIndex();
        }
    }

    void Vector3::set_Item(int32_t index, float value)
    {
        switch (index)
        {
            case 0: x = value; break;
            case 1: y = value; break;
            case 2: z = value; break;
            default: Vector3RaiseBadIndex();
        }
    }

    Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t)
    {
        Vector3 result;
        ZUVEV_INTERNAL_CALL(void (*)(const Vector3f*, const Vector3f*, float, Vector3f*),
                            "ZuvevEngine.Vector3::INTERNAL_CALL_Slerp(ZuvevEngine.Vector3&,ZuvevEngine.Vector3&,System.Single,ZuvevEngine.Vector3&)")(
            reinterpret_cast<const Vector3f*>(&a), reinterpret_cast<const Vector3f*>(&b), t, reinterpret_cast<Vector3f*>(&result));
        return result;
    }

    Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta)
    {
        Vector3 d = target - current;
        float m = d.get_magnitude();
        if (m <= maxDistanceDelta || m == 0.0F)
            return target;
        return Vector3(d.x / m * maxDistanceDelta + current.x, d.y / m * maxDistanceDelta + current.y,
                       d.z / m * maxDistanceDelta + current.z);
    }

    Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                                float maxSpeed, float deltaTime)
    {
        smoothTime = Mathf::Max(0.0001F, smoothTime);
        float omega = 2.0F / smoothTime;
        float x = omega * deltaTime;
        float exp = 1.0F / (x + 1.0F + x * (x * 0.48F) + x * (x * (x * 0.235F)));
        Vector3 change = current - target;
        Vector3 originalTarget = target;
        change = ClampMagnitude(change, maxSpeed * smoothTime);
        target = current - change;
        Vector3 temp((currentVelocity.x + omega * change.x) * deltaTime, (currentVelocity.y + omega * change.y) * deltaTime,
                     (currentVelocity.z + omega * change.z) * deltaTime);
        currentVelocity = (currentVelocity - omega * temp) * exp;
        Vector3 output = target + (change + temp) * exp;
        if (Dot(originalTarget - current, output - originalTarget) > 0.0F)
        {
            output = originalTarget;
            currentVelocity = (output - originalTarget) / deltaTime;
        }
        return output;
    }

    Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime)
    {
        return SmoothDamp(current, target, currentVelocity, smoothTime, std::numeric_limits<float>::infinity(), Time::get_deltaTime());
    }

    int32_t Vector3::GetHashCode() const
    {
        return Detail::CombineHashes(Detail::FloatBits(x), Detail::FloatBits(y), Detail::FloatBits(z));
    }

    bool Vector3::Equals(System::Object* other) const
    {
        Vector3 v;
        return Detail::UnboxIf(other, v) && Detail::SameFloat(x, v.x) && Detail::SameFloat(y, v.y) && Detail::SameFloat(z, v.z);
    }

    System::String* Vector3::ToString() const { return ZuvevString::Format("({0:F1}, {1:F1}, {2:F1})", x, y, z); }
}

// The engine takes the value by reference as its own Vector3f.
static_assert(sizeof(ZuvevEngine::Vector3) == sizeof(Vector3f));
static_assert(offsetof(ZuvevEngine::Vector3, x) == offsetof(Vector3f, x) && offsetof(ZuvevEngine::Vector3, y) == offsetof(Vector3f, y) &&
              offsetof(ZuvevEngine::Vector3, z) == offsetof(Vector3f, z));

VU2RID_DESCRIBE(ZuvevEngine::Vector3)
{
    VU2RID_FIELD(x);
    VU2RID_FIELD(y);
    VU2RID_FIELD(z);
    VU2RID_VIRTUAL(Equals);
    VU2RID_VIRTUAL(GetHashCode);
    VU2RID_VIRTUAL(ToString);
}
