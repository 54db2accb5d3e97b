#pragma once
// Scalar float helpers shared by the math types: comparisons with a tolerance,
// clamping, interpolation and float-to-int rounding. All inline, any thread.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

const float kPI = 3.14159265358979323846264338327950288419716939937510F;
const float kHalfPI = kPI * 0.5F;
const float kTwoPI = 6.2831855F;
const float kDeg2Rad = kPI / 180.0F;
const float kRad2Deg = 180.0F / kPI;

inline float Abs(float v) { return std::fabs(v); }
inline double Abs(double v) { return std::fabs(v); }
inline int Abs(int v) { return v < 0 ? -v : v; }

inline float Sqrt(float v) { return std::sqrt(v); }
inline float InvSqrt(float v) { return 1.0F / std::sqrt(v); }
inline float Sign(float v) { return v < 0.0F ? -1.0F : 1.0F; }
inline float Sqr(float v) { return v * v; }

template<typename T> inline T Clamp(T v, T lo, T hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0F, 1.0F); }
inline float Lerp(float from, float to, float t) { return to * t + from * (1.0F - t); }

inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsNAN(float v) { return std::isnan(v); }

// |a - b| <= epsilon (NaN never compares equal).
inline bool CompareApproximately(float a, float b, float epsilon = 0.000001F) { return std::fabs(a - b) <= epsilon; }

// Rounding to int; the caller keeps the value in int range.
inline int FloorfToInt(float f) { return (int)std::floor(f); }
inline int CeilfToInt(float f) { return (int)std::ceil(f); }
inline int RoundfToInt(float f) { return (int)std::floor(f + 0.5F); }

// Bit-exact reinterpretation of a float's storage.
inline uint32_t FloatAsUInt32(float f) { uint32_t u; std::memcpy(&u, &f, sizeof(u)); return u; }
inline float UInt32AsFloat(uint32_t u) { float f; std::memcpy(&f, &u, sizeof(f)); return f; }
