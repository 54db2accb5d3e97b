#pragma once
// The windowed player's splash: until the game's first frame the main
// window (Platform/Window) shows the launch picture, scaled to fill it and
// drawn again whenever the window is exposed. Nothing without a window.
//
// Threads: main thread.

#include <memory>

#include "Platform/Display/ImageView.h"

// Draws the image (none: nothing) and keeps it on screen; again replaces it.
void ShowSplashImageInWindow(std::shared_ptr<const display::Image> image);
// Stops redrawing it (the first frame covers it).
void StopSplashImageInWindow();
