#pragma once
// Texture uploads of the OpenGL ES device: whole textures (2D, cube, 3D with
// every face and level) and sub-rectangles of one level, decoding in
// software the compressed formats the driver cannot sample and converting
// the uncompressed ones it has no format for; sparse textures and their
// tile table.
//
// Threads: the thread that owns the device's GL context.

#include <cstddef>
#include <utility>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Graphics/TextureFormat.h"

struct DeviceStateGLES;

namespace gles
{
    // The format a texture of the given format is sent to GL in.
    TextureFormat UploadFormat(TextureFormat format);

    // Creates the texture's storage and fills every face and level; answers
    // the bytes sent to GL (in the upload format). The texture is bound on
    // unit 0 of the device state.
    size_t UploadTexture(DeviceStateGLES& state, GLuint texture, TextureDimension dimension, TextureFormat format, const unsigned char* data,
                         int bytesPerFace, int width, int height, int depth, int mipCount, unsigned uploadFlags,
                         TextureColorSpace colorSpace, TextureUsageMode usageMode);
    // Replaces a rectangle of one level of a 2D texture.
    void UploadTexture2DSubData(DeviceStateGLES& state, GLuint texture, TextureFormat format, const unsigned char* data, int mipLevel,
                                int x, int y, int width, int height, TextureColorSpace colorSpace);
    // Bytes of source data UploadTexture reads (every face and level).
    size_t TextureSourceSize(TextureDimension dimension, TextureFormat format, int width, int height, int depth, int mipCount);
}

// Converts depth slices of one level between two uncompressed formats.
void ConvertUncompressedMipLevel(TextureFormat sourceFormat, TextureFormat targetFormat, int width, int height, int slices,
                                 const unsigned char* source, unsigned char* target);

// Sparse textures: the tile size of a new one ((1, 1) when the driver cannot
// make it: nothing is recorded then), a tile's upload (null data releases
// its pages) and forgetting a texture's record.
std::pair<int, int> CreateSparseTextureGLES(TextureID texture, int width, int height, gl::TexFormat format, int mipCount);
void UploadSparseTextureTileGLES(TextureID texture, int tileX, int tileY, int mipLevel, const unsigned char* data, int dataSize, int pitch);
void DeleteSparseTextureGLES(TextureID texture);
