#pragma once
// Software decoding of the compressed texture formats a device cannot sample:
// PVRTC 2 and 4 bits per pixel, ETC1 and the ETC2 RGB, punch-through and RGBA8
// formats, and ASTC through the astc-encoder library. Every decoder writes
// RGBA32 texels (bytes R, G, B, A) into caller-provided memory.
//
// Reentrant: decoding may run on the render thread and the main thread at
// once. Only the ASTC set-up is shared state, made once under a lock.

#include "Runtime/Graphics/TextureFormat.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class Mutex;

// True only for the block-compressed formats (DXT, crunched, PVRTC, ETC, ATC,
// EAC, ETC2, ASTC) that the device's capability record does not support.
bool NeedToDecompressTextureFormat(TextureFormat format);

// Prints the console line of the format's family; the device calls it on
// every upload that decodes.
void PrintWarningAboutDecompressingTexture(TextureFormat format);

// Decodes one width x height image into destination, whose rows are destWidth
// texels apart and which has destHeight rows; nothing outside those is
// written. Answers true for PVRTC, ETC1, ETC2 and ASTC; false, with nothing
// written, for every other format (DXT, ATC, EAC R/RG, crunched, uncompressed).
// The source must hold the whole image in the format's block layout.
bool DecompressNativeTextureFormat(TextureFormat format, int width, int height, const uint8_t* source,
                                   int destWidth, int destHeight, uint8_t* destination);
// The same, also rejecting (with an error, nothing written) a source shorter
// than the image's blocks or sizes the format cannot hold.
bool DecompressNativeTextureFormat(TextureFormat format, int width, int height, const uint8_t* source, size_t sourceSize,
                                   int destWidth, int destHeight, uint8_t* destination);
// The mip level is not needed: the level's own size is given.
bool DecompressNativeTextureFormatWithMipLevel(TextureFormat format, int width, int height, int mipLevel, const uint8_t* source,
                                               int destWidth, int destHeight, uint8_t* destination);

// Position of PVRTC block (x, y) in a blocksX x blocksY grid's twiddled
// order (both powers of two), as the decoders read and encoders write it.
uint32_t TwiddlePVRTCBlockIndex(uint32_t blocksX, uint32_t blocksY, uint32_t x, uint32_t y);

// Bytes of source that DecompressNativeTextureFormat reads for an image of that
// size, or 0 for a format it has no decoder for or a size it cannot decode.
size_t GetDecompressionSourceSize(TextureFormat format, int width, int height);

// Prints the astc-encoder adapter's internal-error line.
void astc_codec_internal_error(const char* file, unsigned int line);

// One-time set-up of the ASTC decoder: the block-footprint configurations.
// Double-checked: the flag is read before and after taking the lock.
struct ASTCCodec
{
    static void EnsureInitialized();
    static std::atomic<bool> codec_initialized;
    static Mutex lock;
};
