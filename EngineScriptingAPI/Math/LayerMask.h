#pragma once
// ZuvevEngine.LayerMask: one bit per layer in a 32-bit integer, passed to
// the engine as a plain int; converts from and to int implicitly.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"

namespace ZuvevEngine
{
    struct LayerMask
    {
        VU2RID_STRUCT(LayerMask);
        int32_t value;

        LayerMask() = default;
        constexpr LayerMask(int32_t mask) : value(mask) {}
        constexpr operator int32_t() const { return value; }
    };
}
