#pragma once
// Capability detection of the OpenGL ES device: fills the capability record
// (its general part and its GLES sub-record) from the GL version, the driver
// strings, limits, the extension list, the command-line switches
// "force-clamped" and "force-desktop-glcontext", and renderer rules.
//
// Threads: the device's thread, once per device creation, before anything
// reads the record.

#include "Runtime/GfxDevice/opengles/ApiConstantsGLES.h"

class ApiGLES;
struct GraphicsCaps;
struct GraphicsCapsGLES;

// The GLES sub-record of the record last detected (null before).
extern GraphicsCapsGLES* g_GraphicsCapsGLES;

namespace gles
{
    // Fills both records; a desktop level may be lowered to what the driver's
    // version allows. The final level is written back and to the record. A
    // capability is set only when the entry points it needs are loaded.
    void InitCaps(ApiGLES* api, GraphicsCaps* caps, GfxDeviceLevelGL& level);
    // Which render-texture formats the driver renders to; after the
    // translation tables exist.
    void InitRenderTextureFormatSupport(ApiGLES* api, GraphicsCaps* caps);
}
