#pragma once
// Stand-in for the 2D texture (class 28) until the texture code exists: one
// image of RGBA32 pixels (rows from the bottom) under a recorded format, the
// readable and read-allowed flags, pixel access, PNG encoding and decoding,
// and reads of the back buffer, which yield zeros until a graphics device
// exists. RegisterTextureAndSpriteStandIns (TextureAndSpriteStandIns.h)
// gives the rows of textures and sprites their factories; without it the
// class table registers the row without a factory, so no texture is loaded.
// Beside it stand the uploads of streamed texture data through the device and
// the texture's pending streamed upload, which the texture service of the
// graphics device hands to its upload manager. The texture code replaces it
// here.
//
// Threads: main thread; s_ScreenReadAllowed is read on the main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"  // AsyncFence
#include "Runtime/Graphics/TextureStandIn.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

class Texture2D : public Texture
{
public:
    Texture2D(MemLabelIdentifier label, ObjectCreationMode mode) : Texture(label, mode) {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 28; }

    // Cleared when a texture is filled from a download that may not be read;
    // while false no script reads pixels from the screen. True at start.
    static bool s_ScreenReadAllowed;

    // Allocates the image: width and height 1 to kMaxSize, a format code of
    // 1 to 63, imageCount at least 1. False (nothing changed) otherwise. The
    // pixels start transparent black; nativeTexture is not used without a device.
    virtual bool InitTexture(int width, int height, int format, int mipmaps, int imageCount, int reserved, intptr_t nativeTexture);
    static const int kMaxSize = 16384;

    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasImageData() const { return !m_Pixels.empty(); }
    // The image's format; meaningful only with image data.
    int GetImageFormat() const { return m_ImageFormat; }
    // The format the texture was stored with; -1 when unset.
    int GetDataFormat() const { return m_StoredDataFormat; }
    bool HasMipMap() const override { return m_MipMap; }

    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsReadAllowed() const { return m_ReadAllowed; }
    void SetReadAllowed(bool allowed) { m_ReadAllowed = allowed; }

    // Pixels outside the image are ignored. Only image 0 exists.
    void SetPixel(int image, int x, int y, const ColorRGBAf& color);
    // Filtered between the four nearest pixels, repeating at the edges;
    // transparent black without image data.
    ColorRGBAf GetPixelBilinear(int image, float u, float v) const;
    // Uploads the pixels; makeNoLongerReadable drops the pixel copy and the readable flag.
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    int GetApplyCount() const { return m_ApplyCount; }

    // Copies the rectangle (x, y, width, height) of the current render target
    // (the active render texture; the back buffer, without a device, reads as
    // zeros, as does any part outside the source) to (destX, destY), clipped
    // to the image; flip reads it upside down.
    void ReadPixels(int image, int x, int y, int width, int height, int destX, int destY, bool flip, bool computeMipMap);
    // What the last ReadPixels asked of the render target, since no device
    // exists to show it otherwise.
    struct ReadPixelsRequest
    {
        int x = 0, y = 0, width = 0, height = 0, destX = 0, destY = 0;
        bool flip = false, computeMipMap = false;
    };
    const ReadPixelsRequest& GetLastReadPixels() const { return m_LastReadPixels; }

    // The pending streamed upload of the texture (null when none), set by
    // whoever queued it.
    AsyncFence GetAsyncFence() const { return m_AsyncFence; }
    void SetAsyncFence(const AsyncFence& fence) { m_AsyncFence = fence; }

    // The image as PNG bytes appended to encoded; false without image data.
    bool EncodeToPNG(std::vector<uint8_t>& encoded) const;

    // Image 0, RGBA32, rows from the bottom.
    // The size, format, mip count, access flags, usage mode, colour space,
    // sampler settings and pixels under the texture's own field names. Pixels
    // whose byte count does not match the size (4 bytes a pixel) are dropped.
    DECLARE_OBJECT_SERIALIZE()

    const std::vector<uint8_t>& GetImagePixels() const { return m_Pixels; }
    // Replaces the image with width x height RGBA32 pixels (rows from the bottom).
    void SetImage(int width, int height, int format, std::vector<uint8_t> pixels);

private:
    int m_Width = 0;
    int m_Height = 0;
    int m_ImageFormat = kTexFormatRGBA32;
    int m_StoredDataFormat = -1;
    bool m_MipMap = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    int m_ApplyCount = 0;
    std::vector<uint8_t> m_Pixels;
    ReadPixelsRequest m_LastReadPixels;
    AsyncFence m_AsyncFence;
};

class GfxDevice;
// Upload a 2D texture's mip chain (size bytes) through the device, skipping
// masterTextureLimit top levels while lower ones remain, and a cube map's six
// faces (faceDataSize bytes apart). False, with nothing uploaded, without
// data or for a size or a count the device cannot take.
bool UploadTexture2DData(TextureID texture, const uint8_t* data, size_t size, int width, int height, int mipCount, TextureFormat format,
                         unsigned uploadFlags, int usageMode, TextureColorSpace colorSpace, int masterTextureLimit, GfxDevice& device);
bool UploadCubemapData(TextureID texture, const uint8_t* data, size_t size, size_t faceDataSize, int width, int height, int mipCount,
                       TextureFormat format, unsigned uploadFlags, TextureColorSpace colorSpace, GfxDevice& device);

// What decoding into a texture does with its format.
enum LoadImageCompression
{
    kLoadImageUncompressed = 0,
    kLoadImageCompressed = 2,
};

// Decodes a PNG image into the texture (its new size; format RGBA32) and
// answers true. Empty or undecodable data gives the texture the 8 x 8
// placeholder image (opaque magenta) and answers false. markNonReadable
// clears the readable flag either way.
bool LoadMemoryBufferIntoTexture(Texture2D& texture, const void* data, size_t size, LoadImageCompression compression, bool markNonReadable);

namespace builtintex
{
    // A 4 x 4 opaque white texture, made on first use (again when destroyed).
    Texture2D* GetWhiteTexture();
}
