#pragma once
// What a render-target switch asks of the device: the colour surfaces, the
// depth surface, mip level, cube face and the load and store actions each
// surface had pending when the switch was built (load 2: the old contents are
// not needed; store 1: the contents are not needed afterwards).
//
// Threads: the device's thread.

#include <cstdint>

struct RenderSurfaceBase;

enum { kMaxSupportedRenderTargets = 8 };

struct GfxRenderTargetSetup
{
    RenderSurfaceBase* color[kMaxSupportedRenderTargets];
    RenderSurfaceBase* depth;
    int32_t colorCount;
    int32_t mipLevel;
    int32_t cubemapFace;  // -1 when none
    uint32_t flags;       // 0x10: apply even when unchanged
    uint8_t colorLoadAction[kMaxSupportedRenderTargets];
    uint8_t colorStoreAction[kMaxSupportedRenderTargets];
    uint8_t depthLoadAction;
    uint8_t depthStoreAction;
};
