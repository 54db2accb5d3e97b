#pragma once
// Test support: compares two float4 values component by component; axis-angle
// rotations, angles between directions and quaternion hemispheres.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/zevuvaz/math/Float4.h"

// The rotation by angle radians about axis (any length), in double precision.
inline math::float4 AxisAngleQuat(math::float4 axis, float angle)
{
    const double length = std::sqrt((double)axis[0] * axis[0] + (double)axis[1] * axis[1] + (double)axis[2] * axis[2]);
    const double s = std::sin(angle / 2.0) / length;
    return math::float4((float)(axis[0] * s), (float)(axis[1] * s), (float)(axis[2] * s), (float)std::cos(angle / 2.0));
}

// The angle in radians between the xyz parts of two directions.
inline float AngleBetween(math::float4 a, math::float4 b)
{
    const math::float4v m = {1.0F, 1.0F, 1.0F, 0.0F};
    const math::float4 am(a.v * m), bm(b.v * m);
    const float c = math::dot(am, bm) / (math::length(am) * math::length(bm));
    return std::acos(std::fmax(-1.0F, std::fmin(1.0F, c)));
}

// q, or -q when that lies nearer reference (the same rotation).
inline math::float4 SameHemisphere(math::float4 reference, math::float4 q) { return math::dot(reference, q) < 0.0F ? -q : q; }

inline void ExpectNear4(math::float4 expected, math::float4 actual, float tolerance)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << "component " << i;
}
