#pragma once
// The OpenGL ES device's depth and raster state objects (blend and stencil:
// TranslatedStatesGLES.h): each an engine description with its GL values
// translated once, interned in the device state so that its address is its
// identity.
//
// Threads: the device's thread.

#include <cstdint>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/TranslatedStatesGLES.h"

struct DeviceDepthStateGLES
{
    explicit DeviceDepthStateGLES(const GfxDepthState& state);

    GfxDepthState sourceState;
    uint16_t depthFunc;  // GL compare function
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
