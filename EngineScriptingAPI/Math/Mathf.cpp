#include "EngineScriptingAPI/Math/Mathf.h"

#include <cmath>
#include <limits>

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Time.h"

namespace ZuvevEngine
{
    namespace
    {
        constexpr float kMinNormal = 1.17549435e-38F;
        constexpr float kMinDenormal = 1.40129846e-45F;
        constexpr bool kFlushToZeroEnabled = true;
    }

    constinit float MathfInternal::MinNormal = kMinNormal;
    constinit float MathfInternal::MinDenormal = kMinDenormal;
    constinit bool MathfInternal::FlushToZeroEnabled = kFlushToZeroEnabled;
    constinit float Mathf::Epsilon = kFlushToZeroEnabled ? kMinNormal : kMinDenormal;

    namespace Detail
    {
        int32_t TruncateToInt32(double value)
        {
            if (!(value == value))
                return 0;
            if (value >= 2147483647.0)
                return std::numeric_limits<int32_t>::max();
            if (value <= -2147483648.0)
                return std::numeric_limits<int32_t>::min();
            return static_cast<int32_t>(value);
        }
    }

    namespace
    {
        double RoundHalfToEven(double f)
        {
            double whole;
            double fraction = std::modf(f, &whole);
            bool wholeIsEven = std::fmod(whole, 2.0) == 0.0;
            if (f >= 0.0)
                return fraction != 0.5 ? std::floor(f + 0.5) : wholeIsEven ? whole : whole + 1.0;
            return fraction != -0.5 ? std::ceil(f - 0.5) : wholeIsEven ? whole : whole - 1.0;
        }
    }

    float Mathf::Log(float f, float p)
    {
        double result = std::log(static_cast<double>(f)) / std::log(static_cast<double>(p));
        return result == 0.0 ? 0.0F : static_cast<float>(result);
    }

    int32_t Mathf::CeilToInt(float f) { return Detail::TruncateToInt32(std::ceil(static_cast<double>(f))); }
    int32_t Mathf::FloorToInt(float f) { return Detail::TruncateToInt32(std::floor(static_cast<double>(f))); }
    float Mathf::Round(float f) { return static_cast<float>(RoundHalfToEven(f)); }
    int32_t Mathf::RoundToInt(float f) { return Detail::TruncateToInt32(RoundHalfToEven(f)); }

    float Mathf::Max(Vu2Rid::ArrayOf<float> values)
    {
        if (!values)
            Vu2Rid::RaiseNullReference();
        uintptr_t length = values.Length();
        if (length == 0)
            return 0.0F;
        const float* data = values.array->Data<float>();
        float result = data[0];
        for (uintptr_t i = 1; i < length; ++i)
            if (data[i] > result)
                result = data[i];
        return result;
    }

    float Mathf::MoveTowards(float current, float target, float maxDelta)
    {
        if (Abs(target - current) <= maxDelta)
            return target;
        return current + Sign(target - current) * maxDelta;
    }

    bool Mathf::Approximately(float a, float b)
    {
        return Abs(b - a) < Max(0.000001F * Max(Abs(a), Abs(b)), Epsilon * 8.0F);
    }

    float Mathf::DeltaAngle(float current, float target)
    {
        float delta = Repeat(target - current, 360.0F);
        return delta > 180.0F ? delta - 360.0F : delta;
    }

    float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime)
    {
        smoothTime = Max(0.0001F, smoothTime);
        float omega = 2.0F / smoothTime;
        float x = omega * deltaTime;
        float exp = 1.0F / (x + 1.0F + x * (x * 0.48F) + x * (x * (x * 0.235F)));
        float change = current - target;
        float originalTarget = target;
        float maxChange = maxSpeed * smoothTime;
        change = Clamp(change, -maxChange, maxChange);
        target = current - change;
        float temp = (currentVelocity + omega * change) * deltaTime;
        float output = target + (change + temp) * exp;
        if ((originalTarget - current > 0.0F) == (output > originalTarget))
        {
            output = originalTarget;
            currentVelocity = (output - originalTarget) / deltaTime;
        }
        else
            currentVelocity = (currentVelocity - omega * temp) * exp;
        return output;
    }

    float Mathf::PerlinNoise(float x, float y)
    {
        return ZUVEV_INTERNAL_CALL(float (*)(float, float), "ZuvevEngine.Mathf::PerlinNoise(System.Single,System.Single)")(x, y);
    }

    float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime)
    {
        return SmoothDamp(current, target, currentVelocity, smoothTime, std::numeric_limits<float>::infinity(), Time::get_deltaTime());
    }
}

VU2RID_DESCRIBE(ZuvevEngine::MathfInternal)
{
    VU2RID_STATIC_FIELD(MinNormal);
    VU2RID_STATIC_FIELD(MinDenormal);
    VU2RID_STATIC_FIELD(FlushToZeroEnabled);
}
VU2RID_DESCRIBE(ZuvevEngine::Mathf) { VU2RID_STATIC_FIELD(Epsilon); }
