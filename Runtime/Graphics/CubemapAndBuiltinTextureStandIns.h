#pragma once
// Stand-ins until the cubemap and the built-in generated textures exist: the
// upload of a cube map's six faces through the device, the 4 x 4 white
// texture and the default texture of each dimension. The cubemap and
// built-in texture code replaces them here.
//
// Threads: main thread (UploadCubemapData: the device's).

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/TexEnv.h"

class GfxDevice;
class Texture2D;

// Uploads a cube map's six faces (faceDataSize bytes apart). False, with
// nothing uploaded, without data or for a size the device cannot take.
bool UploadCubemapData(TextureID texture, const uint8_t* data, size_t size, size_t faceDataSize, int width, int height, int mipCount,
                       TextureFormat format, unsigned uploadFlags, TextureColorSpace colorSpace, GfxDevice& device);

namespace builtintex
{
    // A 4 x 4 opaque white texture, made on first use (again when destroyed).
    Texture2D* GetWhiteTexture();
    // The ID of the default texture of a TextureDimension (0 to 5): one fixed
    // texture each for 2D (also answered for any), 3D and cube; 0 for the
    // others and out of range.
    TextureID GetDefaultTexture(int dimension);
    // The environment of that texture, bound as its dimension; the one of
    // "any" binds nothing, as does one out of range.
    const DadedoRoz::TexEnv& GetDefaultTexEnv(int dimension);
}
