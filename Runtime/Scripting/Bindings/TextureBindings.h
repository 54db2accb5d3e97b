#pragma once
// What the texture bindings share with other bindings that decode images
// into textures (the web download's LoadImageIntoTexture).
//
// Threads: main thread.

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/ImageConversion.h"

// The compression a decode into the texture asks for: 2 when the texture's
// format (its image's, else its stored one, -1 read as 5) is 10, 11 or 12,
// otherwise 0.
LoadImageCompression GetLoadImageCompressionFor(const Texture2D& texture);
