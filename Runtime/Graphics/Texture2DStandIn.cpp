#include "Runtime/Graphics/Texture2DStandIn.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImagePNG.h"
#include "Runtime/Graphics/RenderTextureStandIn.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

bool Texture2D::s_ScreenReadAllowed = true;

bool Texture2D::InitTexture(int width, int height, int format, int mipmaps, int imageCount, int, intptr_t)
{
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize || format < 1 || format > 63 || imageCount < 1)
        return false;
    SetImage(width, height, format, std::vector<uint8_t>((size_t)width * (size_t)height * 4, 0));
    m_MipMap = mipmaps != 0;
    return true;
}

namespace
{
    // The sampler settings the texture keeps.
    struct GLTextureSettings
    {
        int m_Aniso = 1;
        float m_MipBias = 0.0F;
        DECLARE_SERIALIZE(GLTextureSettings)
    };

    template<class TransferFunction>
    void GLTextureSettings::Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Aniso, "m_Aniso");
        transfer.Transfer(m_MipBias, "m_MipBias");
    }

    int FullMipCount(int width, int height)
    {
        int count = 1;
        for (int edge = std::max(width, height); edge > 1; edge /= 2)
            ++count;
        return count;
    }
}

template<class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Width, "m_Width", 16);
    transfer.Transfer(m_Height, "m_Height", 16);
    transfer.Transfer(m_ImageFormat, "m_TextureFormat", 1);
    int mipCount = m_MipMap ? FullMipCount(m_Width, m_Height) : 1;
    transfer.Transfer(mipCount, "m_MipCount", 16);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", 16);
    transfer.Align();
    GLTextureSettings settings;
    settings.m_Aniso = GetSettings().m_Aniso;
    settings.m_MipBias = GetSettings().m_MipBias;
    transfer.Transfer(settings, "m_TextureSettings");
    int usageMode = GetUsageMode();
    transfer.Transfer(usageMode, "m_LightmapFormat");
    int colorSpace = (int)GetStoredColorSpace();
    transfer.Transfer(colorSpace, "m_ColorSpace");
    unsigned byteCount = (unsigned)m_Pixels.size();
    transfer.TransferTypeless(&byteCount, "image data", 1);
    if (transfer.IsReading())
        m_Pixels.assign(byteCount, 0);
    transfer.TransferTypelessData(byteCount, m_Pixels.data());
    if (!transfer.IsReading())
        return;
    m_StoredDataFormat = m_ImageFormat;
    m_MipMap = mipCount > 1;
    GetSettings().m_Aniso = settings.m_Aniso;
    GetSettings().m_MipBias = settings.m_MipBias;
    SetUsageMode(usageMode);
    SetStoredColorSpace((TextureColorSpace)colorSpace);
    const bool sized = m_Width > 0 && m_Height > 0 && m_Width <= kMaxSize && m_Height <= kMaxSize;
    if (!sized || m_Pixels.size() != (size_t)m_Width * (size_t)m_Height * 4)
        m_Pixels.clear();
    if (sized)
        SetTexelSize(1.0F / (float)m_Width, 1.0F / (float)m_Height);
}

IMPLEMENT_OBJECT_SERIALIZE(Texture2D)

void Texture2D::SetImage(int width, int height, int format, std::vector<uint8_t> pixels)
{
    m_Width = width;
    m_Height = height;
    m_ImageFormat = format;
    m_StoredDataFormat = format;
    m_Pixels = std::move(pixels);
    if (width > 0 && height > 0)
        SetTexelSize(1.0F / (float)width, 1.0F / (float)height);
}

void Texture2D::SetPixel(int image, int x, int y, const ColorRGBAf& color)
{
    if (image != 0 || m_Pixels.empty() || x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return;
    const ColorRGBA32 c(color);
    uint8_t* p = &m_Pixels[((size_t)y * (size_t)m_Width + (size_t)x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

namespace
{
    // RGBA rows in the other order (the texture's run from the bottom, PNG's from the top).
    std::vector<uint8_t> FlippedRows(const std::vector<uint8_t>& pixels, int width, int height)
    {
        std::vector<uint8_t> flipped(pixels.size());
        const size_t rowBytes = (size_t)width * 4;
        for (int row = 0; row < height; ++row)
            std::memcpy(&flipped[(size_t)(height - 1 - row) * rowBytes], &pixels[(size_t)row * rowBytes], rowBytes);
        return flipped;
    }

    int Repeat(int i, int size)
    {
        const int r = i % size;
        return r < 0 ? r + size : r;
    }
}

ColorRGBAf Texture2D::GetPixelBilinear(int image, float u, float v) const
{
    if (image != 0 || m_Pixels.empty() || !std::isfinite(u) || !std::isfinite(v))
        return ColorRGBAf();
    // Pixel centres sit at half-pixel offsets.
    const float fx = u * (float)m_Width - 0.5F;
    const float fy = v * (float)m_Height - 0.5F;
    const float x0f = std::floor(fx);
    const float y0f = std::floor(fy);
    const float tx = fx - x0f;
    const float ty = fy - y0f;
    // Reduced before the conversion, so that huge coordinates stay in range.
    const int x0 = Repeat((int)std::fmod(x0f, (float)m_Width), m_Width);
    const int y0 = Repeat((int)std::fmod(y0f, (float)m_Height), m_Height);
    const int x1 = Repeat(x0 + 1, m_Width);
    const int y1 = Repeat(y0 + 1, m_Height);
    auto at = [&](int x, int y) {
        const uint8_t* p = &m_Pixels[((size_t)y * (size_t)m_Width + (size_t)x) * 4];
        return ColorRGBA32(p[0], p[1], p[2], p[3]).ToColorRGBAf();
    };
    const ColorRGBAf bottom = Lerp(at(x0, y0), at(x1, y0), tx);
    const ColorRGBAf top = Lerp(at(x0, y1), at(x1, y1), tx);
    return Lerp(bottom, top, ty);
}

void Texture2D::Apply(bool, bool makeNoLongerReadable)
{
    ++m_ApplyCount;
    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        std::vector<uint8_t>().swap(m_Pixels);
    }
}

void Texture2D::ReadPixels(int image, int x, int y, int width, int height, int destX, int destY, bool flip, bool computeMipMap)
{
    m_LastReadPixels = ReadPixelsRequest{x, y, width, height, destX, destY, flip, computeMipMap};
    if (image != 0 || m_Pixels.empty())
        return;
    // The active render texture's pixels; the back buffer reads as zeros
    // until a device exists, and so does any part outside the source.
    RenderTexture* source = RenderTexture::GetActive();
    const std::vector<uint8_t>* sourcePixels = source != nullptr ? &source->GetPixels() : nullptr;
    const long long sourceWidth = source != nullptr ? source->GetWidth() : 0;
    const long long sourceHeight = source != nullptr ? source->GetHeight() : 0;
    const int x0 = std::max(destX, 0);
    const int y0 = std::max(destY, 0);
    const int x1 = (int)std::min<long long>((long long)destX + std::max(width, 0), m_Width);
    const int y1 = (int)std::min<long long>((long long)destY + std::max(height, 0), m_Height);
    for (int row = y0; row < y1; ++row)
    {
        const long long offsetY = (long long)row - destY;
        const long long sourceY = (long long)y + (flip ? (long long)height - 1 - offsetY : offsetY);
        for (int column = x0; column < x1; ++column)
        {
            uint8_t* out = &m_Pixels[((size_t)row * (size_t)m_Width + (size_t)column) * 4];
            const long long sourceX = (long long)x + ((long long)column - destX);
            if (sourcePixels != nullptr && sourceX >= 0 && sourceY >= 0 && sourceX < sourceWidth && sourceY < sourceHeight)
                std::memcpy(out, &(*sourcePixels)[((size_t)sourceY * (size_t)sourceWidth + (size_t)sourceX) * 4], 4);
            else
                std::memset(out, 0, 4);
        }
    }
}

bool Texture2D::EncodeToPNG(std::vector<uint8_t>& encoded) const
{
    if (m_Pixels.empty())
        return false;
    // PNG rows run from the top.
    RGBAImage image;
    image.width = m_Width;
    image.height = m_Height;
    image.pixels = FlippedRows(m_Pixels, m_Width, m_Height);
    return EncodePNG(image, encoded);
}

bool LoadMemoryBufferIntoTexture(Texture2D& texture, const void* data, size_t size, LoadImageCompression, bool markNonReadable)
{
    RGBAImage image;
    const bool decoded = DecodePNG(data, size, image, (size_t)Texture2D::kMaxSize * Texture2D::kMaxSize) &&
                         image.width <= Texture2D::kMaxSize && image.height <= Texture2D::kMaxSize;
    if (decoded)
    {
        texture.SetImage(image.width, image.height, kTexFormatRGBA32, FlippedRows(image.pixels, image.width, image.height));
    }
    else
    {
        std::vector<uint8_t> placeholder;
        for (int i = 0; i < 8 * 8; ++i)
            placeholder.insert(placeholder.end(), {255, 0, 255, 255});
        texture.SetImage(8, 8, kTexFormatRGBA32, std::move(placeholder));
    }
    texture.SetIsReadable(!markNonReadable);
    return decoded;
}

namespace builtintex
{
    Texture2D* GetWhiteTexture()
    {
        static int s_InstanceID = 0;
        if (Object* existing = Object::IDToPointer(s_InstanceID))
            return static_cast<Texture2D*>(existing);
        Texture2D* texture = CreateObjectFromCode<Texture2D>();
        texture->SetName("White");
        texture->SetHideFlags(61);
        texture->SetImage(4, 4, kTexFormatRGBA32, std::vector<uint8_t>(4 * 4 * 4, 255));
        s_InstanceID = texture->GetInstanceID();
        return texture;
    }
}

bool UploadTexture2DData(TextureID texture, const uint8_t* data, size_t size, int width, int height, int mipCount, TextureFormat format,
                         unsigned uploadFlags, int usageMode, TextureColorSpace colorSpace, int masterTextureLimit, GfxDevice& device)
{
    if (data == nullptr || size == 0 || size > 0x7FFFFFFF || width <= 0 || height <= 0 || mipCount <= 0)
        return false;
    const int skip = std::max(0, std::min(masterTextureLimit, mipCount - 1));
    const int64_t offset = CalculateMipMapOffset(width, height, format, skip);
    if (offset < 0 || (uint64_t)offset >= size)
        return false;
    device.UploadTexture2D(texture, kTexDim2D, data + offset, (int)(size - (size_t)offset), std::max(width >> skip, 1),
                           std::max(height >> skip, 1), format, mipCount - skip, uploadFlags, (TextureUsageMode)usageMode, colorSpace);
    return true;
}

bool UploadCubemapData(TextureID texture, const uint8_t* data, size_t size, size_t faceDataSize, int width, int height, int mipCount,
                       TextureFormat format, unsigned uploadFlags, TextureColorSpace colorSpace, GfxDevice& device)
{
    if (data == nullptr || size == 0 || size > 0x7FFFFFFF || faceDataSize == 0 || faceDataSize * 6 > size || width <= 0 || mipCount <= 0)
        return false;
    device.UploadTextureCube(texture, data, (int)size, (int)faceDataSize, width, format, mipCount, uploadFlags, colorSpace);
    return true;
}
