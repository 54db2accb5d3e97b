#pragma once
// The entry point the shell's camera capture calls for every captured frame,
// and the record of the camera texture it fills.
//
// Threads: the thread on which the capture controller receives frames; the
// record is written without a lock (its camera texture reads it on the main
// thread), and the device receives the registration as any other call.

#include <cstdint>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"

// Owned by the camera texture that started the capture.
struct VideoCaptureTarget
{
    intptr_t nativeTexture;   // the frame's texture (a GL name)
    TextureID textureID;      // the engine texture it shows as
    uint8_t frameReady;       // 1 once a frame arrived
    uint8_t secondFlag;       // cleared by every frame (the camera texture sets it)
};

// Stores the frame's texture in the record, marks the frame ready and
// registers the texture under the record's ID with the graphics device, as a 2D texture.
extern "C" void ZuvevDidCaptureVideoFrame(intptr_t nativeTexture, void* captureTarget);
