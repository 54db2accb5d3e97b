#pragma once
// Draws views in software, for the rendering view whose subviews the system
// would composite over the GL layer: each shown subview in order, its
// background colour (rounded corners when it has a radius), the picture of
// an image view or button scaled into its frame (nearest pixel), a button's
// title in the bold system font (FreeType over the face Platform/Fonts
// finds), then its own subviews, clipped to its bounds when it clips. Alphas
// multiply down the tree; an alpha animation paints as it shows now.
//
// Library PlatformDisplayPainter (PlatformDisplay itself draws nothing).
// Threads: main thread.

#include <cstdint>

#include "Platform/Display/PlatformDisplay.h"

namespace display
{
    // Paints the view's subviews (not the view) over RGBA8 pixels, rows top
    // first, that show the view's bounds at `scale` pixels per point.
    void PaintSubviews(const View& view, uint8_t* pixels, int width, int height, double scale);
    // The layer overlay painter: the subviews over the image, at the image's
    // width over the view's bounds width.
    void PaintSubviewsOverLayer(const View& view, LayerImage& image);
    // Installs PaintSubviewsOverLayer for every layer.
    void InstallViewPainter();
}
