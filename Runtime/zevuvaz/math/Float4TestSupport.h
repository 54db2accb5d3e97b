#pragma once
// Test support: compares two float4 values component by component.

#include <gtest/gtest.h>

#include "Runtime/zevuvaz/math/Float4.h"

inline void ExpectNear4(math::float4 expected, math::float4 actual, float tolerance)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << "component " << i;
}
