// The pixel operations of 2D textures that scripts call, over the texture's
// CPU copy. Every write goes through GetWriteImageReference, so a block the
// device still shares is never changed: the texture takes its own copy.
// Failures log with the texture's instance ID and leave the pixels alone.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImagePixels.h"
#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/LogRepeatingMessages.h"

namespace
{
    const char* const kUnsupportedFormat = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";
    const char* const kNoImageReference = "Unable to retrieve image reference";

    void LogError(const std::string& message, const Object& object)
    {
        DebugStringToFile(message.c_str(), 0, __FILE__, __LINE__, kError, object.GetInstanceID());
    }

    template<typename... Args>
    std::string Format(const char* format, Args... args)
    {
        char buffer[512];
        std::snprintf(buffer, sizeof(buffer), format, args...);
        return buffer;
    }

    // "... on an undefined image (valid values are 0 - N": the texts end there.
    void LogUndefinedImage(const char* operation, const Texture2D& texture)
    {
        LogError(Format("%s called on an undefined image (valid values are 0 - %d", operation, texture.GetImageCount() - 1), texture);
    }

    bool IsValidImage(const Texture2D& texture, int image) { return image >= 0 && image < texture.GetImageCount(); }

    // The failed write reference's text: compressed formats have no image reference.
    void LogNoImageReference(const Texture2D& texture)
    {
        LogError(IsCompressedTextureFormat(texture.GetDataFormat()) ? kUnsupportedFormat : kNoImageReference, texture);
    }

    // Copies the rectangle (left, bottom, width, height) of the active render
    // target (a render texture's surface or the back buffer) into the image at
    // (destX, destY) through the device's readback; without a device the
    // rectangle reads as transparent black.
    void ReadActiveRenderTarget(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY)
    {
        if (IsGfxDevice())
        {
            GetGfxDevice().ReadbackImage(image, left, bottom, width, height, destX, destY);
            return;
        }
        image.ClipImage(destX, destY, width, height).ClearImage(ColorRGBA32(0, 0, 0, 0));
    }
}

bool Texture2D::CheckHasPixelData() const
{
    if (m_TexData != nullptr && m_TexData->HasStorage() && m_Width != 0 && m_Height != 0)
        return true;
    std::string message;
    if (m_TexData != nullptr)
        message = Format("Texture '%s' is degenerate (dimensions %dx%d)", GetName(), m_Width, m_Height);
    else if (m_IsReadable)
        message = Format("Texture '%s' has no data", GetName());
    else
        message = Format("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can make the texture "
                         "readable in the Texture Import Settings.",
                         GetName());
    LogRepeatingStringWithFlags(message.c_str(), kError, GetInstanceID());
    return false;
}

void Texture2D::SetPixel(int image, int x, int y, const ColorRGBAf& color)
{
    if (!CheckHasPixelData())
        return;
    if (!IsValidImage(*this, image))
    {
        LogUndefinedImage("SetPixel", *this);
        return;
    }
    ImageReference level;
    if (!GetWriteImageReference(&level, image, 0))
    {
        LogNoImageReference(*this);
        return;
    }
    SetImagePixel(level, x, y, m_TextureSettings.m_WrapMode, color);
}

ColorRGBAf Texture2D::GetPixelBilinear(int image, float u, float v) const
{
    const ColorRGBAf opaqueWhite(1.0F, 1.0F, 1.0F, 1.0F);
    if (!CheckHasPixelData())
        return opaqueWhite;
    if (!IsValidImage(*this, image))
    {
        LogUndefinedImage("GetPixelBilinear", *this);
        return opaqueWhite;
    }
    ImageReference level;
    if (!m_TexData->GetImageReference(&level, image, 0))
    {
        // Compressed levels sample through the decoder.
        const uint8_t* pixels = m_TexData->GetImagePointer(image, 0);
        if (pixels == nullptr)
            return opaqueWhite;
        return GetImagePixelBilinear(pixels, m_Width, m_Height, GetDataFormat(), m_TextureSettings.m_WrapMode, u, v);
    }
    return GetImagePixelBilinear(level.GetImageData(), level.GetWidth(), level.GetHeight(), level.GetFormat(), m_TextureSettings.m_WrapMode, u, v);
}

bool Texture2D::GetPixels(int x, int y, int width, int height, int mip, ColorRGBA32* colors, int image) const
{
    if (width == 0 || height == 0)
        return true;
    if (!CheckHasPixelData())
        return false;
    if (mip < 0 || mip >= CountMipmaps())
    {
        LogError("Invalid mip level", *this);
        return false;
    }
    if (!IsValidImage(*this, image))
    {
        LogUndefinedImage("GetPixels", *this);
        return false;
    }
    const uint8_t* pixels = m_TexData->GetImagePointer(image, mip);
    if (pixels == nullptr)
        return false;
    return GetImagePixelBlock(pixels, std::max(m_Width >> mip, 1), std::max(m_Height >> mip, 1), GetDataFormat(), x, y, width, height, colors);
}

bool Texture2D::GetPixels32(int mip, ColorRGBA32* colors, int count) const
{
    if (m_TexData == nullptr || !m_TexData->HasStorage())
        return false;
    if (m_Width == 0 || m_Height == 0)
    {
        LogError(Format("GetPixels32 called on a degenerate image (dimensions %dx%d)", m_Width, m_Height), *this);
        return false;
    }
    if (mip < 0 || mip >= CountMipmaps() || colors == nullptr)
        return false;
    const TextureFormat format = GetDataFormat();
    int width = std::max(m_Width >> mip, 1);
    int height = std::max(m_Height >> mip, 1);
    const bool compressed = IsCompressedTextureFormat(format);
    const int levelWidth = width;
    const int levelHeight = height;
    if (compressed)
    {
        // A compressed level decodes whole blocks: at least the format's minimum size.
        const int minimum = GetMinimumTextureMipSizeForFormat(format);
        width = std::max(width, minimum);
        height = std::max(height, minimum);
    }
    if ((int64_t)count < (int64_t)width * height)
    {
        DebugStringToFile(Format("GetPixels32 failed: insufficent pixel buffer size (%d), must be at least %d x %d", count, width, height).c_str(), 0,
                          __FILE__, __LINE__, kError);
        return false;
    }
    const uint8_t* source = m_TexData->GetImagePointer(0, mip);
    if (source == nullptr)
        return false;
    if (!compressed)
    {
        ImageReference level;
        if (!m_TexData->GetImageReference(&level, 0, mip))
        {
            LogError(kNoImageReference, *this);
            return false;
        }
        ImageReference out(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTexFormatRGBA32, colors);
        out.BlitImage(level, ImageReference::kBlitCopy);
        return true;
    }
    const int multiple = GetTextureSizeAllowedMultiple(format);
    if (multiple <= 1 || (width % multiple == 0 && height % multiple == 0))
        return DecompressNativeTextureFormatWithMipLevel(format, width, height, mip, source, width, height, reinterpret_cast<uint8_t*>(colors));
    // Edges that are not whole blocks decode into a rounded-up image, then the level is copied out.
    const int roundedWidth = (width + multiple - 1) / multiple * multiple;
    const int roundedHeight = (height + multiple - 1) / multiple * multiple;
    Image decoded(roundedWidth, roundedHeight, kTexFormatRGBA32);
    if (!decoded.IsValid() ||
        !DecompressNativeTextureFormatWithMipLevel(format, levelWidth, levelHeight, mip, source, roundedWidth, roundedHeight, decoded.GetImageData()))
        return false;
    ImageReference out(width, height, width * 4, kTexFormatRGBA32, colors);
    out.BlitImage(decoded.ClipImage(0, 0, width, height), ImageReference::kBlitCopy);
    return true;
}

void Texture2D::SetPixels32(int mip, const ColorRGBA32* colors, int count)
{
    if (colors == nullptr || m_TexData == nullptr || mip < 0 || mip >= CountMipmaps())
        return;
    const int width = std::max(m_Width >> mip, 1);
    const int height = std::max(m_Height >> mip, 1);
    if ((int64_t)count != (int64_t)width * height)
        return;
    ImageReference level;
    if (!GetWriteImageReference(&level, 0, mip))
    {
        LogNoImageReference(*this);
        return;
    }
    ImageReference in(width, height, width * 4, kTexFormatRGBA32, const_cast<ColorRGBA32*>(colors));
    level.BlitImage(in, ImageReference::kBlitCopy);
}

void Texture2D::ReadPixels(int image, int x, int y, int width, int height, int destX, int destY, bool flipped, bool recomputeMipMaps)
{
    if (destX < 0 || destY < 0 || destX >= m_Width || destY >= m_Height)
    {
        LogError("Trying to read pixels out of bounds", *this);
        return;
    }
    if (width < 0 || height < 0)
    {
        LogError(width < 0 ? "Negative read pixels rectangle width" : "Negative read pixels rectangle height", *this);
        return;
    }
    GfxDevice* device = IsGfxDevice() ? &GetGfxDevice() : nullptr;
    if (RenderTexture::GetActive() == nullptr && device != nullptr && !device->IsInsideFrame())
        LogError("ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame.", *this);
    if (!IsValidImage(*this, image))
    {
        LogError(Format("ReadPixels called on undefined image %d (valid values are 0 - %d", image, GetImageCount() - 1), *this);
        return;
    }
    const TextureFormat format = GetDataFormat();
    const GfxDeviceRenderer renderer = device != nullptr ? device->GetRenderer() : kGfxRendererNone;
    const bool alphaAllowed = renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x || renderer == kGfxRendererMetal;
    if (format != kTexFormatRGB24 && format != kTexFormatARGB32 && format != kTexFormatARGBFloat && format != kTexFormatRGBAHalf &&
        format != kTexFormatRGBAFloat && !(format == kTexFormatAlpha8 && alphaAllowed))
    {
        LogError("Unsupported texture format for ReadPixels - needs to be ARGB32, RGB24, RGBAFloat or RGBAHalf", *this);
        return;
    }
    ImageReference level;
    if (!GetWriteImageReference(&level, image, 0))
    {
        LogError(kNoImageReference, *this);
        return;
    }
    ClipRectOriginToZero(x, y, width, height);
    width = std::min(width, m_Width - destX);
    height = std::min(height, m_Height - destY);
    if (width <= 0 || height <= 0)
        return;
    ReadActiveRenderTarget(level, x, y, width, height, destX, destY);
    if (flipped)
    {
        ImageReference written = level.ClipImage(destX, destY, width, height);
        written.FlipImageY();
    }
    if (recomputeMipMaps && HasMipMap())
        RebuildMipMap();
}

bool Texture2D_EncodeTo(Texture2D& texture, dynamic_array<uint8_t>& output, int kind, int quality)
{
    output.clear();
    if (IsCompressedTextureFormat(texture.GetDataFormat()))
    {
        LogError(kUnsupportedFormat, texture);
        return false;
    }
    ImageReference image;
    if (!texture.GetWriteImageReference(&image, 0, 0))
    {
        LogError(kNoImageReference, texture);
        return false;
    }
    const bool encoded = kind == 0 ? ConvertImageToPNGBuffer(image, output) : ConvertImageToJPGBuffer(image, output, quality);
    if (!encoded)
        DebugStringToFile(Format("Failed to encode to %s", kind == 0 ? "PNG" : "JPG").c_str(), 0, __FILE__, __LINE__, kError);
    return encoded;
}

bool Texture2D::EncodeToPNG(std::vector<uint8_t>& encoded)
{
    dynamic_array<uint8_t> output(kMemTempAlloc);
    if (!Texture2D_EncodeTo(*this, output, 0, 0))
        return false;
    encoded.insert(encoded.end(), output.begin(), output.end());
    return true;
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        m_IsUnreloadable = true;
    }
    // The upload drops the CPU copy of a texture that is no longer readable.
    if (updateMipmaps && !IsCompressedTextureFormat(GetDataFormat()))
        UpdateImageData();
    else
        UpdateImageDataDontTouchMipmap();
}
