// The pixel operations of 2D textures that scripts call, and PNG encoding
// and decoding, over the texture's CPU copy. Every write goes through
// GetWriteImageReference, so a block the device still shares is never
// changed. The pixel-access and image conversion code replaces this file.
#include "Runtime/Graphics/Texture2DPixelAccess.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Graphics/Image/ImagePNG.h"
#include "Runtime/Graphics/Image/ImagePixels.h"
#include "Runtime/Graphics/RenderTextureStandIn.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
    void ErrorStringObject(const char* message, const Object& object)
    {
        DebugStringToFile(message, object.GetInstanceID(), __FILE__, __LINE__, kError);
    }

    // Level 0 of image 0 as RGBA32, rows from the bottom.
    bool ReadLevelAsRGBA32(const Texture2D& texture, int mip, Image& out)
    {
        const SharedTextureData* data = texture.GetTextureData();
        ImageReference level;
        if (data == nullptr || !data->GetImageReference(&level, 0, mip))
            return false;
        out.SetImage(level.GetWidth(), level.GetHeight(), kTexFormatRGBA32, false);
        out.BlitImage(level, ImageReference::kBlitCopy);
        return true;
    }
}

bool Texture2D::CheckHasPixelData() const
{
    if (m_TexData != nullptr && m_TexData->HasStorage() && m_Width != 0 && m_Height != 0)
        return true;
    if (m_TexData != nullptr && (m_Width == 0 || m_Height == 0))
        ErrorStringObject("Texture is degenerate", *this);
    else if (m_IsReadable)
        ErrorStringObject("Texture has no data", *this);
    else
        ErrorStringObject("Texture is not readable, the texture memory can not be accessed from scripts.", *this);
    return false;
}

void Texture2D::SetPixel(int image, int x, int y, const ColorRGBAf& color)
{
    if (!HasImageData() || image < 0 || image >= GetImageCount() || x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return;
    ImageReference level;
    if (!GetWriteImageReference(&level, image, 0))
        return;
    SetImagePixel(level, x, y, m_TextureSettings.m_WrapMode, color);
}

ColorRGBAf Texture2D::GetPixelBilinear(int image, float u, float v) const
{
    ImageReference level;
    if (!HasImageData() || image < 0 || image >= GetImageCount() || !m_TexData->GetImageReference(&level, image, 0))
        return ColorRGBAf();
    return GetImagePixelBilinear(level.GetImageData(), level.GetWidth(), level.GetHeight(), level.GetFormat(), m_TextureSettings.m_WrapMode, u, v);
}

bool Texture2D::GetPixels(int x, int y, int width, int height, int mip, ColorRGBA32* colors, int image) const
{
    if (width == 0 || height == 0)
        return true;
    ImageReference level;
    if (!HasImageData() || image < 0 || image >= GetImageCount() || !m_TexData->GetImageReference(&level, image, mip))
        return false;
    return GetImagePixelBlock(level.GetImageData(), level.GetWidth(), level.GetHeight(), level.GetFormat(), x, y, width, height, colors);
}

bool Texture2D::GetPixels32(int mip, ColorRGBA32* colors, int count) const
{
    ImageReference level;
    if (!HasImageData() || !m_TexData->GetImageReference(&level, 0, mip))
        return false;
    if (count < level.GetWidth() * level.GetHeight())
        return false;
    ImageReference out(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTexFormatRGBA32, colors);
    out.BlitImage(level, ImageReference::kBlitCopy);
    return true;
}

void Texture2D::SetPixels32(int mip, const ColorRGBA32* colors, int count)
{
    ImageReference level;
    if (!HasImageData() || !GetWriteImageReference(&level, 0, mip) || count != level.GetWidth() * level.GetHeight())
        return;
    ImageReference in(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTexFormatRGBA32, const_cast<ColorRGBA32*>(colors));
    level.BlitImage(in, ImageReference::kBlitCopy);
}

void Texture2D::ReadPixels(int image, int x, int y, int width, int height, int destX, int destY, bool flip, bool)
{
    ImageReference level;
    if (!HasImageData() || image < 0 || image >= GetImageCount() || !GetWriteImageReference(&level, image, 0))
        return;
    // The active render texture's pixels; the back buffer reads as zeros,
    // and so does any part outside the source.
    RenderTexture* source = RenderTexture::GetActive();
    const std::vector<uint8_t>* sourcePixels = source != nullptr ? &source->GetPixels() : nullptr;
    const long long sourceWidth = source != nullptr ? source->GetWidth() : 0;
    const long long sourceHeight = source != nullptr ? source->GetHeight() : 0;
    const int x0 = std::max(destX, 0);
    const int y0 = std::max(destY, 0);
    const int x1 = (int)std::min<long long>((long long)destX + std::max(width, 0), m_Width);
    const int y1 = (int)std::min<long long>((long long)destY + std::max(height, 0), m_Height);
    const int bytesPerPixel = GetBytesFromTextureFormat(level.GetFormat());
    for (int row = y0; row < y1; ++row)
    {
        const long long offsetY = (long long)row - destY;
        const long long sourceY = (long long)y + (flip ? (long long)height - 1 - offsetY : offsetY);
        for (int column = x0; column < x1; ++column)
        {
            const long long sourceX = (long long)x + ((long long)column - destX);
            ColorRGBA32 color(0, 0, 0, 0);
            if (sourcePixels != nullptr && sourceX >= 0 && sourceY >= 0 && sourceX < sourceWidth && sourceY < sourceHeight)
                std::memcpy(&color, &(*sourcePixels)[((size_t)sourceY * (size_t)sourceWidth + (size_t)sourceX) * 4], 4);
            WritePixel(level.GetRowPtr(row) + (size_t)column * (size_t)bytesPerPixel, color, level.GetFormat());
        }
    }
}

bool Texture2D::EncodeToPNG(std::vector<uint8_t>& encoded)
{
    Image pixels;
    if (!ReadLevelAsRGBA32(*this, 0, pixels))
        return false;
    // PNG rows run from the top.
    pixels.FlipImageY();
    RGBAImage image;
    image.width = pixels.GetWidth();
    image.height = pixels.GetHeight();
    image.pixels.assign(pixels.GetImageData(), pixels.GetImageData() + (size_t)image.width * (size_t)image.height * 4);
    return EncodePNG(image, encoded);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        m_IsUnreloadable = true;
    }
    if (!HasImageData())
        return;
    if (updateMipmaps && !IsCompressedTextureFormat(GetDataFormat()))
        UpdateImageData();
    else
        UpdateImageDataDontTouchMipmap();
    if (!m_IsReadable)
        ReleaseTextureData();
}

bool LoadMemoryBufferIntoTexture(Texture2D& texture, const void* data, size_t size, LoadImageCompression, bool markNonReadable)
{
    RGBAImage image;
    const bool decoded = DecodePNG(data, size, image, (size_t)Texture2D::kMaxSize * Texture2D::kMaxSize) && image.width <= Texture2D::kMaxSize &&
                         image.height <= Texture2D::kMaxSize;
    const int width = decoded ? image.width : 8;
    const int height = decoded ? image.height : 8;
    if (!texture.InitTexture(width, height, kTexFormatRGBA32, 0, 1, -1, 0))
        return false;
    ImageReference level;
    if (texture.GetWriteImageReference(&level, 0, 0))
    {
        if (decoded)
        {
            // PNG rows run from the top, the texture's from the bottom.
            const size_t rowBytes = (size_t)width * 4;
            for (int row = 0; row < height; ++row)
                std::memcpy(level.GetRowPtr(height - 1 - row), &image.pixels[(size_t)row * rowBytes], rowBytes);
        }
        else
            level.ClearImage(ColorRGBA32(255, 0, 255, 255));
    }
    texture.SetIsReadable(!markNonReadable);
    texture.UpdateImageDataDontTouchMipmap();
    return decoded;
}
