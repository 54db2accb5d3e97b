#pragma once
// Stand-in for the device's dynamic vertex buffers: the headless device has
// none, so advancing to the next frame does nothing.
//
// Threads: main thread.

class DynamicVBO
{
public:
    static void NextFrame() {}
};
