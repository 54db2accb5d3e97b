#pragma once
// The JPEG decoder's source: pulls the stream through the decoder's user
// context in 65,536-byte blocks and ends a stream that stops early with an
// end-of-image marker, so libjpeg finishes what it has.
//
// Threads: those of the decoder.

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "Runtime/Graphics/ImageConversionCore.h"

// Installs the source manager (in libjpeg's permanent pool) and fills its buffer once.
void jpeg_user_src(j_decompress_ptr cinfo, ImageDecoder::UserContext* context);
