#pragma once
// Stand-in for the graphics device's invert-projection flag (whether the
// device renders upside down, so reads of the render target are flipped)
// until the null device holds it. False at start.
//
// Threads: main thread.

bool GetGfxDeviceInvertProjection();
void SetGfxDeviceInvertProjection(bool invert);
