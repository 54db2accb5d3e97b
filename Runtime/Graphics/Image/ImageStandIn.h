#pragma once
// Stand-in for the PNG conversion of images until the texture code's PNG and
// JPEG conversion exists: writing an RGBA32 or RGB24 image as a PNG file.
//
// Threads: any; an image belongs to one thread at a time.

#include "Runtime/Graphics/Image/Image.h"

// Encodes the image as PNG (top row first) and writes it to the path,
// replacing a file there. False for an image without pixels or in another
// format, a failed encoding or a failed write; a partly written file is
// removed.
bool ConvertImageToPNGFile(const ImageReference& image, const char* path);
