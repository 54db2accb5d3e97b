#pragma once
// Stands in for the engine's video-texture code (the web-camera texture of
// the audio and video subsystem) until that code is built here, which
// replaces this file in place: the camera capture hands each frame's texture
// to it. It records the native texture and the engine object it was given
// and registers nothing with the graphics device.
//
// Threads: main thread.

#include <cstdint>
#include <vector>

// The frame's native texture (a GL name, pointer-sized) for the engine's
// video-texture object (opaque here).
void ZuvevDidCaptureVideoFrame(intptr_t tex, void* textureObj);

struct CapturedVideoFrame
{
    intptr_t texture;
    void* textureObject;
};
// What was handed over so far, oldest first, and a reset (tests).
const std::vector<CapturedVideoFrame>& CapturedVideoFrames();
void ClearCapturedVideoFrames();
