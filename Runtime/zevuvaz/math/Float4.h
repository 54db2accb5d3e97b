#pragma once
// The four-float vector of the animation runtime: positions, quaternions
// (x, y, z, w), scales and curve coefficients. SSE2 on x86-64 through the
// compiler's vector type, which maps to NEON on the phone; every operation
// is a separate IEEE multiply or add, never fused, so both give the same
// numbers (the one exception, the reciprocal square root estimate, is
// refined by two Newton steps to full precision on either).
//
// Pure values: any thread.

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace math
{
typedef float float4v __attribute__((vector_size(16)));
typedef int32_t int4v __attribute__((vector_size(16)));  // lane masks of comparisons

struct alignas(16) float4
{
    float4v v;

    float4() : v{0.0F, 0.0F, 0.0F, 0.0F} {}
    float4(float4v value) : v(value) {}
    float4(float x, float y, float z, float w) : v{x, y, z, w} {}
    explicit float4(float s) : v{s, s, s, s} {}

    float x() const { return v[0]; }
    float y() const { return v[1]; }
    float z() const { return v[2]; }
    float w() const { return v[3]; }
    float operator[](int i) const { return v[i]; }

    friend float4 operator+(float4 a, float4 b) { return float4(a.v + b.v); }
    friend float4 operator-(float4 a, float4 b) { return float4(a.v - b.v); }
    friend float4 operator*(float4 a, float4 b) { return float4(a.v * b.v); }
    friend float4 operator/(float4 a, float4 b) { return float4(a.v / b.v); }
    friend float4 operator-(float4 a) { return float4(-a.v); }
    float4& operator+=(float4 b) { v += b.v; return *this; }
    float4& operator-=(float4 b) { v -= b.v; return *this; }
    float4& operator*=(float4 b) { v *= b.v; return *this; }
};
static_assert(sizeof(float4) == 16, "a float4 is four floats");

// A scalar held in all four components.
struct float1 : float4
{
    float1() = default;
    explicit float1(float s) : float4(s) {}
    float1(float4 splat) : float4(splat) {}
    operator float() const { return v[0]; }
};

inline float4 load(const float* p) { float4 r; std::memcpy(&r.v, p, 16); return r; }
inline void store(float4 value, float* p) { std::memcpy(p, &value.v, 16); }

inline float4 float4_zero() { return float4(0.0F, 0.0F, 0.0F, 0.0F); }
inline float4 float4_one() { return float4(1.0F, 1.0F, 1.0F, 1.0F); }

inline float dot(float4 a, float4 b)
{
    const float4v p = a.v * b.v;
    return (p[0] + p[1]) + (p[2] + p[3]);
}
inline float dot3(float4 a, float4 b)
{
    const float4v p = a.v * b.v;
    return (p[0] + p[1]) + p[2];
}
// Lanes of a vector rearranged: swizzle<1, 2, 0, 3>(a) is (a.y, a.z, a.x, a.w).
template<int X, int Y, int Z, int W>
inline float4 swizzle(float4 a) { return float4(__builtin_shufflevector(a.v, a.v, X, Y, Z, W)); }

// The w component of the result is 0 (a.w b.w - a.w b.w).
inline float4 cross(float4 a, float4 b)
{
    return swizzle<1, 2, 0, 3>(a) * swizzle<2, 0, 1, 3>(b) - swizzle<2, 0, 1, 3>(a) * swizzle<1, 2, 0, 3>(b);
}
inline float4 abs(float4 a) { return float4(std::fabs(a.v[0]), std::fabs(a.v[1]), std::fabs(a.v[2]), std::fabs(a.v[3])); }
inline float4 min(float4 a, float4 b) { return float4(a.v < b.v ? a.v : b.v); }
inline float4 max(float4 a, float4 b) { return float4(a.v > b.v ? a.v : b.v); }

// Reciprocal square root: the processor's estimate (1/sqrt elsewhere) refined
// by two Newton steps, y' = y (1.5 - 0.5 x y²). A zero input keeps the raw
// estimate (infinity), as callers with a zero length expect no defined result.
inline float4 rsqrt(float4 x)
{
#if defined(__SSE2__)
    float4 y(reinterpret_cast<float4v>(_mm_rsqrt_ps(reinterpret_cast<__m128>(x.v))));
#else
    float4 y(1.0F / std::sqrt(x.v[0]), 1.0F / std::sqrt(x.v[1]), 1.0F / std::sqrt(x.v[2]), 1.0F / std::sqrt(x.v[3]));
#endif
    const float4 half(0.5F), threeHalves(1.5F);
    const int4v isZero = x.v == float4(0.0F).v;
    for (int step = 0; step < 2; ++step)
    {
        const float4 refined = y * (threeHalves - (half * x) * (y * y));
        y.v = isZero ? y.v : refined.v;
    }
    return y;
}
inline float rsqrt(float x) { return rsqrt(float4(x)).v[0]; }

inline float length(float4 a) { return std::sqrt(dot(a, a)); }

// dot(a, b) in every lane, summed in the same order, without leaving the vector unit.
inline float4 dotSplat(float4 a, float4 b)
{
    const float4 p = a * b;
    const float4 pairs = p + swizzle<1, 0, 3, 2>(p);
    return pairs + swizzle<2, 3, 0, 1>(pairs);
}

// The 4-component vector scaled to unit length by the reciprocal square root.
inline float4 normalize(float4 a) { return a * rsqrt(dotSplat(a, a)); }
}
