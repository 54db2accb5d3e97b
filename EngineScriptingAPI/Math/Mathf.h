#pragma once
// ZuvevEngine.Mathf: the float functions of script code, in single precision
// unless a function says otherwise, and MathfInternal, the platform's float
// limits behind Mathf.Epsilon. Pure computations: nothing allocates, and
// only Max of a null array raises (NullReferenceException).

#include <cmath>
#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class MathfInternal : public System::Object
    {
        VU2RID_CLASS(MathfInternal, System::Object)
    public:
        // The smallest normal float (bit pattern 0x00800000) and the smallest denormal (bit pattern 1).
        static float MinNormal;
        static float MinDenormal;
        // Denormals are flushed to zero on this platform.
        static bool FlushToZeroEnabled;
    };

    class Mathf : public System::Object
    {
        VU2RID_CLASS(Mathf, System::Object)
    public:
        // MinNormal where denormals flush to zero, else MinDenormal: 1.17549435e-38 here.
        static float Epsilon;

        // In double precision, converted back to float.
        static float Sin(float f) { return static_cast<float>(std::sin(static_cast<double>(f))); }
        static float Cos(float f) { return static_cast<float>(std::cos(static_cast<double>(f))); }
        static float Atan2(float y, float x) { return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x))); }
        static float Pow(float f, float p) { return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p))); }
        // ln f / ln p; a zero result is +0.
        static float Log(float f, float p);

        static float Sqrt(float f) { return std::sqrt(f); }
        static float Abs(float f) { return std::fabs(f); }
        static float Ceil(float f) { return std::ceil(f); }
        static float Floor(float f) { return std::floor(f); }
        // Truncated to a 32-bit integer, saturating at its limits; NaN gives 0.
        static int32_t CeilToInt(float f);
        static int32_t FloorToInt(float f);
        // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
        static float Round(float f);
        static int32_t RoundToInt(float f);
        // 1 for f >= 0 (0 included), else -1 (NaN included).
        static float Sign(float f) { return f >= 0.0F ? 1.0F : -1.0F; }

        static float Min(float a, float b) { return a < b ? a : b; }
        static int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
        static float Max(float a, float b) { return a > b ? a : b; }
        static int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
        // 0 for an empty array; NullReferenceException for null.
        static float Max(Vu2Rid::ArrayOf<float> values);

        // min is tested first: with min > max small values give min, large ones max.
        static float Clamp(float value, float min, float max) { return value < min ? min : value > max ? max : value; }
        static int32_t Clamp(int32_t value, int32_t min, int32_t max) { return value < min ? min : value > max ? max : value; }
        // NaN stays NaN.
        static float Clamp01(float value) { return value < 0.0F ? 0.0F : value > 1.0F ? 1.0F : value; }

        // t clamped to [0, 1].
        static float Lerp(float a, float b, float t) { return (b - a) * Clamp01(t) + a; }
        // 0 when a == b; else clamped to [0, 1].
        static float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0F; }
        static float MoveTowards(float current, float target, float maxDelta);
        static bool Approximately(float a, float b);
        static float Repeat(float t, float length) { return t - Floor(t / length) * length; }
        // In (-180, 180].
        static float DeltaAngle(float current, float target);
        // A critically damped spring towards target; velocity is read and written.
        static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                                float deltaTime);
        // The same with no speed limit, over this frame's Time.deltaTime.
        static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime);
        // The engine's 2-D Perlin noise n(x, y), as (n + 0.69) / 1.483.
        static float PerlinNoise(float x, float y);
    };

    namespace Detail
    {
        // Toward zero into 32 bits, saturating at the limits; NaN gives 0.
        int32_t TruncateToInt32(double value);
    }
}
