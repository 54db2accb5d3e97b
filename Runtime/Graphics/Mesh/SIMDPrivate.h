#pragma once
// Four-wide float helpers shared by the mesh kernels: SSE on x86-64 (its
// baseline), a plain struct of four floats elsewhere. Both give the same
// results: every operation is a separate IEEE multiply or add, never fused.

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace meshsimd
{
typedef __m128 float4;

inline float4 Load4(const float* p) { return _mm_loadu_ps(p); }
inline float4 Splat(float v) { return _mm_set1_ps(v); }
inline float4 Mul(float4 a, float4 b) { return _mm_mul_ps(a, b); }
inline float4 Add(float4 a, float4 b) { return _mm_add_ps(a, b); }
inline float4 Neg(float4 a) { return _mm_xor_ps(a, _mm_set1_ps(-0.0F)); }
template<int Lane> inline float4 SplatLane(float4 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(Lane, Lane, Lane, Lane)); }
inline float4 SetW(float4 v, float w)
{
    // (x, y, z, w): keep xyz, take w from a broadcast.
    const float4 ww = _mm_set1_ps(w);
    const float4 zw = _mm_unpackhi_ps(v, ww);          // z, w', w(v), w'
    return _mm_movelh_ps(v, _mm_shuffle_ps(zw, zw, _MM_SHUFFLE(3, 3, 1, 0)));
}
// Writes all 16 bytes.
inline void Store4(void* p, float4 v) { _mm_storeu_ps(static_cast<float*>(p), v); }
inline float4 float4FromFloats(float x, float y, float z) { return _mm_setr_ps(x, y, z, 0.0F); }
// Writes exactly the first three floats (12 bytes).
inline void Store3(void* p, float4 v)
{
    _mm_storel_pi(static_cast<__m64*>(p), v);
    _mm_store_ss(static_cast<float*>(p) + 2, _mm_movehl_ps(v, v));
}
}
#else
namespace meshsimd
{
struct float4 { float v[4]; };

inline float4 Load4(const float* p) { float4 r; std::memcpy(r.v, p, 16); return r; }
inline float4 Splat(float s) { return float4{{s, s, s, s}}; }
inline float4 Mul(float4 a, float4 b) { return float4{{a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}}; }
inline float4 Add(float4 a, float4 b) { return float4{{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}}; }
inline float4 Neg(float4 a) { return float4{{-a.v[0], -a.v[1], -a.v[2], -a.v[3]}}; }
template<int Lane> inline float4 SplatLane(float4 a) { return Splat(a.v[Lane]); }
inline float4 SetW(float4 a, float w) { a.v[3] = w; return a; }
inline void Store4(void* p, float4 a) { std::memcpy(p, a.v, 16); }
inline float4 float4FromFloats(float x, float y, float z) { return float4{{x, y, z, 0.0F}}; }
inline void Store3(void* p, float4 a) { std::memcpy(p, a.v, 12); }
}
#endif

namespace meshsimd
{
// The 32-bit float at p (which need not be aligned).
inline float LoadFloat(const void* p) { float f; std::memcpy(&f, p, 4); return f; }

// c0·x + c1·y + c2·z, then + c3 when translated: the product order of the kernels.
inline float4 TransformPoint(float4 c0, float4 c1, float4 c2, float4 c3, float x, float y, float z)
{
    float4 r = Add(c3, Mul(c0, Splat(x)));
    r = Add(r, Mul(c1, Splat(y)));
    return Add(r, Mul(c2, Splat(z)));
}

inline float4 TransformDirection(float4 c0, float4 c1, float4 c2, float x, float y, float z)
{
    float4 r = Mul(c0, Splat(x));
    r = Add(r, Mul(c1, Splat(y)));
    return Add(r, Mul(c2, Splat(z)));
}

// The same with x, y, z in the first three lanes of v (one load instead of three).
inline float4 TransformPoint(float4 c0, float4 c1, float4 c2, float4 c3, float4 v)
{
    float4 r = Add(c3, Mul(c0, SplatLane<0>(v)));
    r = Add(r, Mul(c1, SplatLane<1>(v)));
    return Add(r, Mul(c2, SplatLane<2>(v)));
}

inline float4 TransformDirection(float4 c0, float4 c1, float4 c2, float4 v)
{
    float4 r = Mul(c0, SplatLane<0>(v));
    r = Add(r, Mul(c1, SplatLane<1>(v)));
    return Add(r, Mul(c2, SplatLane<2>(v)));
}

// Three floats at p into the first lanes. Before the last vertex of a stream a
// 16-byte load is used: its extra four bytes still lie inside the stream (in
// the next vertex), since every vertex is at least 12 bytes. The last vertex
// reads exactly 12 bytes.
template<bool Last>
inline float4 Load3(const uint8_t* p)
{
    if (Last)
        return float4FromFloats(LoadFloat(p), LoadFloat(p + 4), LoadFloat(p + 8));
    return Load4(reinterpret_cast<const float*>(p));
}
}
