#pragma once
// The JPEG encoder's destination: a fixed buffer handed whole to a flush
// function each time it fills; the bytes left at the end stay pending for
// the caller to pass on.
//
// Threads: those of the encoder.

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "Runtime/Graphics/ImageConversionCore.h"

struct JpegMemoryDestination
{
    jpeg_destination_mgr pub;
    JOCTET* buffer;
    size_t bufferSize;
    size_t* writtenBytes;  // may be null
    void* user;
    ImageWriteFunc flush;  // null: full buffers are counted in overflowCount and dropped
    size_t pendingBytes;   // in the buffer after termination
    size_t overflowCount;
};

// Installs the destination (allocated in libjpeg's permanent pool on first use).
void jpeg_memory_dest(j_compress_ptr cinfo, JOCTET* buffer, size_t bufferSize, size_t* writtenBytes, void* user, ImageWriteFunc flush);
