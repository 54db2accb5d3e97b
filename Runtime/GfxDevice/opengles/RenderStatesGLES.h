#pragma once
// The OpenGL ES device's render-state objects: each an engine description
// with its GL values translated once, interned in the device state so that its
// address is its identity.
//
// Threads: the device's thread.

#include <cstdint>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"

struct DeviceBlendStateGLES
{
    explicit DeviceBlendStateGLES(const GfxBlendState& state);

    GfxBlendState sourceState;
    uint16_t srcBlend, dstBlend, srcBlendAlpha, dstBlendAlpha;  // GL factors
    uint16_t blendOp, blendOpAlpha;                              // GL equations
    uint16_t equationClass;  // bit 0: min or max; bit 1: an advanced equation
};

struct DeviceDepthStateGLES
{
    explicit DeviceDepthStateGLES(const GfxDepthState& state);

    GfxDepthState sourceState;
    uint16_t depthFunc;  // GL compare function
};

struct DeviceStencilStateGLES
{
    explicit DeviceStencilStateGLES(const GfxStencilState& state);

    GfxStencilState sourceState;
    uint16_t stencilFuncFront, stencilPassOpFront, stencilFailOpFront, stencilZFailOpFront;
    uint16_t stencilFuncBack, stencilPassOpBack, stencilFailOpBack, stencilZFailOpBack;
};

struct DeviceRasterState
{
    explicit DeviceRasterState(const GfxRasterState& state) : sourceState(state) {}

    GfxRasterState sourceState;
};

namespace gles
{
    // Blending off: write mask all, one and zero for colour and alpha, add.
    GfxBlendState MakeOpaqueBlendDesc();
    // Stencil off, masks 255, always, keep on both faces.
    GfxStencilState MakeStencilOffDesc();
}
