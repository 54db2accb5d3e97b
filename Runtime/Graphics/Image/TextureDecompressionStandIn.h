#pragma once
// Stand-in for the software texture decoders until they exist: the entry
// point the pixel reads decode compressed blocks through. It decodes no
// format: it answers false and writes nothing. The decoders replace it here.

#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"

// Decodes one width x height image into RGBA32 texels, rows destWidth texels
// apart, destHeight rows; false, with nothing written, when the format has no
// decoder.
bool DecompressNativeTextureFormat(TextureFormat format, int width, int height, const uint8_t* source, int destWidth, int destHeight,
                                   uint8_t* destination);
