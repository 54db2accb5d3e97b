#pragma once
// The device's blend and stencil state objects: the engine's description
// (first, so the object reads as it), followed by its GL translation, made
// once when the device interns the description. A value without a GL
// translation is stored as 0xBEEF (the low half of gl::kInvalidEnum); the
// code applying the object skips such a state.
//
// Threads: the device's thread (they translate through gGL).

#include <cstdint>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"

struct DeviceBlendStateGLES
{
    enum EquationFlags : uint16_t
    {
        kEquationMinMax = 1,    // either operation is min or max
        kEquationAdvanced = 2,  // either operation is an advanced equation (21 to 35)
    };

    GfxBlendState sourceState;
    uint16_t srcBlend, dstBlend, srcBlendAlpha, dstBlendAlpha;  // GL factors
    uint16_t blendOp, blendOpAlpha;                             // GL equations
    uint16_t equationFlags;

    explicit DeviceBlendStateGLES(const GfxBlendState& state);
};

struct DeviceStencilStateGLES
{
    GfxStencilState sourceState;
    uint16_t stencilFuncFront, stencilPassOpFront, stencilFailOpFront, stencilZFailOpFront;
    uint16_t stencilFuncBack, stencilPassOpBack, stencilFailOpBack, stencilZFailOpBack;

    explicit DeviceStencilStateGLES(const GfxStencilState& state);
};
