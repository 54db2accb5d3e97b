#pragma once
// The service's pictures as textures for scripts. Main thread.

#include "External/GameKit/GameCenter.h"

namespace GameCenter
{
    // A texture of the picture's size (format ARGB32) with its PNG decoded
    // into it; a picture that does not decode leaves the texture as made.
    ScriptingObjectPtr GCImageToTexture2D(const Image& image);
    // The 76 x 76 placeholder (format ARGB32, pixels not set).
    ScriptingObjectPtr CreateEmptyUserImage();
    // The placeholder for no picture (a failed request), else the picture.
    ScriptingObjectPtr CreateUserImage(const Image* image);
}
