#include "Runtime/Graphics/Image/Image.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/GfxImage/Blitter.h"
#include "Runtime/Graphics/Image/ImageResample.h"

bool ImageReference::IsImageFormat(TextureFormat format)
{
    return (format >= kTexFormatAlpha8 && format <= kTexFormatBGR24) || (format >= kTexFormatRGBA4444 && format <= kTexFormatReserved21) ||
           format == kTexFormatRGBFloat || format == kTexFormatABGR32;
}

namespace
{
    int BytesPerImagePixel(TextureFormat format)
    {
        return format == kTexFormatABGR32 ? 4 : GetBytesFromTextureFormat(format);
    }
}

ImageReference::ImageReference(int width, int height, int rowBytes, TextureFormat format, void* pixels)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes), m_Image((uint8_t*)pixels)
{
    if (pixels == nullptr || width < 1 || height < 1 || !IsImageFormat(format))
        m_Image = nullptr;
}

void ImageReference::BlitImage(const ImageReference& source, BlitMode mode)
{
    BlitImage(source, kColorSpaceLinear, mode);
}

void ImageReference::BlitImage(const ImageReference& source, ColorSpace colorSpace, BlitMode mode)
{
    if (!IsValid() || !source.IsValid())
        return;
    if (mode >= kBlitCopy && mode <= kBlitBilinearScale)
        prcore::BlitImage(source, *this, mode);
    else if (mode == kBlitHighQualityScale)
        ResampleImage(source, *this, colorSpace);
}

void ImageReference::BlitImage(int x, int y, const ImageReference& source)
{
    if (IsValid() && source.IsValid())
        prcore::BlitImage(source, *this, x, y);
}

ImageReference ImageReference::ClipImage(int x, int y, int width, int height) const
{
    ImageReference clipped;
    clipped.m_Format = m_Format;
    if (!IsValid())
        return clipped;
    x = x < 0 ? 0 : (x < m_Width ? x : m_Width);
    y = y < 0 ? 0 : (y < m_Height ? y : m_Height);
    const int64_t right = (int64_t)x + width < m_Width ? (int64_t)x + width : m_Width;
    const int64_t top = (int64_t)y + height < m_Height ? (int64_t)y + height : m_Height;
    clipped.m_Width = right - x > 0 ? (int)(right - x) : 0;
    clipped.m_Height = top - y > 0 ? (int)(top - y) : 0;
    clipped.m_RowBytes = m_RowBytes;
    clipped.m_Image = GetRowPtr(y) + (int64_t)x * BytesPerImagePixel(m_Format);
    return clipped;
}

void ImageReference::ClearImage(const ColorRGBA32& color, ClearMode mode)
{
    prcore::ClearImage(*this, color, mode);
}

void ImageReference::FlipImageY()
{
    prcore::FlipImageY(*this);
}

int64_t Image::BufferBytes(int width, int height, TextureFormat format)
{
    if (width < 1 || height < 1 || !IsImageFormat(format))
        return 0;
    const int64_t rowBytes = (int64_t)width * BytesPerImagePixel(format);
    if (rowBytes > INT32_MAX)
        return 0;
    return rowBytes * height + GetMaxBytesPerPixel(format);
}

uint8_t* Image::AllocateBuffer(int64_t bytes)
{
    if (bytes <= 0 || (uint64_t)bytes > SIZE_MAX / 2)
        return nullptr;
    return (uint8_t*)malloc_internal((size_t)bytes, 16, kMemTexture, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

void Image::Adopt(int width, int height, TextureFormat format, uint8_t* buffer)
{
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = buffer != nullptr ? width * BytesPerImagePixel(format) : 0;
    m_Image = buffer;
}

void Image::FreeBuffer()
{
    if (m_Image != nullptr)
        free_alloc_internal(m_Image, kMemTexture);
    m_Image = nullptr;
}

Image::Image(int width, int height, TextureFormat format)
{
    Adopt(width, height, format, AllocateBuffer(BufferBytes(width, height, format)));
}

Image::~Image()
{
    FreeBuffer();
}

Image::Image(Image&& other) noexcept : ImageReference(other)
{
    other.m_Image = nullptr;
    other.Adopt(0, 0, kTexFormatNone, nullptr);
}

Image& Image::operator=(Image&& other) noexcept
{
    if (this != &other)
    {
        FreeBuffer();
        static_cast<ImageReference&>(*this) = other;
        other.m_Image = nullptr;
        other.Adopt(0, 0, kTexFormatNone, nullptr);
    }
    return *this;
}

void Image::SetImage(int width, int height, TextureFormat format, bool shrink)
{
    const int64_t oldBytes = m_Image != nullptr ? (int64_t)m_Height * m_RowBytes + BytesPerImagePixel(m_Format) : 0;
    const int64_t newBytes = BufferBytes(width, height, format) == 0
                                 ? -1
                                 : (int64_t)height * width * BytesPerImagePixel(format) + BytesPerImagePixel(format);
    const bool keep = newBytes >= 0 && m_Image != nullptr && (shrink ? oldBytes == newBytes : oldBytes >= newBytes);
    if (keep)
    {
        uint8_t* buffer = m_Image;
        Adopt(width, height, format, buffer);
        return;
    }
    FreeBuffer();
    Adopt(width, height, format, AllocateBuffer(BufferBytes(width, height, format)));
}

void Image::SetImage(const ImageReference& source, bool shrink)
{
    if (source.GetImageData() == m_Image && source.GetWidth() == m_Width && source.GetHeight() == m_Height && source.GetFormat() == m_Format)
        return;
    SetImage(source.GetWidth(), source.GetHeight(), source.GetFormat(), shrink);
    BlitImage(source, kBlitCopy);
}

void Image::ReformatImage(const ImageReference& source, int width, int height, TextureFormat format, BlitMode mode)
{
    Image reformatted(width, height, format);
    reformatted.BlitImage(source, mode);
    FreeBuffer();
    Adopt(width, height, format, reformatted.m_Image);
    reformatted.m_Image = nullptr;
}

void Image::ReformatImage(int width, int height, TextureFormat format, BlitMode mode)
{
    if (width == m_Width && height == m_Height && format == m_Format)
        return;
    ReformatImage(*this, width, height, format, mode);
}

void CreateMipMap(uint8_t* pixels, int width, int height, int depth, TextureFormat format)
{
    const int bytesPerPixel = BytesPerImagePixel(format);
    if (pixels == nullptr || bytesPerPixel == 0)
        return;
    const int levels = CalculateMipMapCount3D(width, height, depth);
    uint8_t* scratch = nullptr;
    uint8_t* current = pixels;
    int w = width, h = height, d = depth;
    for (int level = 1; level < levels; ++level)
    {
        uint8_t* next = current + (int64_t)bytesPerPixel * w * h * d;
        const int nw = w / 2 > 1 ? w / 2 : 1;
        const int nh = h / 2 > 1 ? h / 2 : 1;
        const int nd = d / 2 > 1 ? d / 2 : 1;
        const int64_t sliceBytes = (int64_t)bytesPerPixel * w * h;
        const int64_t nextSliceBytes = (int64_t)bytesPerPixel * nw * nh;
        if (d < 2)
        {
            ImageReference source(w, h, w * bytesPerPixel, format, current);
            ImageReference destination(nw, nh, nw * bytesPerPixel, format, next);
            destination.BlitImage(source, ImageReference::kBlitBilinearScale);
        }
        else
        {
            if (scratch == nullptr)
                scratch = (uint8_t*)malloc_internal((size_t)(nextSliceBytes + bytesPerPixel), 16, kMemTempAlloc, kAllocateOptionNone, __FILE__,
                                                    __LINE__);
            for (int z = 0; z < nd; ++z)
            {
                uint8_t* slice = next + z * nextSliceBytes;
                ImageReference destination(nw, nh, nw * bytesPerPixel, format, slice);
                ImageReference extra(nw, nh, nw * bytesPerPixel, format, scratch);
                destination.BlitImage(ImageReference(w, h, w * bytesPerPixel, format, current + 2 * z * sliceBytes), ImageReference::kBlitBilinearScale);
                extra.BlitImage(ImageReference(w, h, w * bytesPerPixel, format, current + (2 * z + 1) * sliceBytes), ImageReference::kBlitBilinearScale);
                for (int64_t i = 0; i < nextSliceBytes; ++i)
                    slice[i] = (uint8_t)((scratch[i] + slice[i]) >> 1);
            }
        }
        current = next;
        w = nw;
        h = nh;
        d = nd;
    }
    if (scratch != nullptr)
        free_alloc_internal(scratch, kMemTempAlloc);
}

void BlitCopyCompressedImage(TextureFormat format, const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                             int destinationWidth, int destinationHeight, bool clearRest)
{
    if (source == nullptr || destination == nullptr)
        return;
    const bool eightByte = format == kTexFormatDXT1 || format == kTexFormatETC_RGB4 || format == kTexFormatATC_RGB4 || format == kTexFormatEAC_R ||
                           format == kTexFormatEAC_R_SIGNED || format == kTexFormatETC2_RGB || format == kTexFormatETC2_RGBA1;
    const int64_t blockBytes = eightByte ? 8 : 16;
    const int64_t sourceRowBytes = (sourceWidth + 3) / 4 * blockBytes;
    const int64_t destinationRowBytes = (destinationWidth + 3) / 4 * blockBytes;
    const int sourceRows = (sourceHeight + 3) / 4;
    const int destinationRows = (destinationHeight + 3) / 4;
    // A destination narrower or shorter than the source gets only what fits.
    const int64_t copyBytes = sourceRowBytes < destinationRowBytes ? sourceRowBytes : destinationRowBytes;
    const int rows = sourceRows < destinationRows ? sourceRows : destinationRows;
    for (int row = 0; row < rows; ++row)
    {
        uint8_t* target = destination + row * destinationRowBytes;
        std::memcpy(target, source + row * sourceRowBytes, (size_t)copyBytes);
        if (clearRest)
            std::memset(target + copyBytes, 0, (size_t)(destinationRowBytes - copyBytes));
    }
    if (clearRest && destinationRows > rows)
        std::memset(destination + rows * destinationRowBytes, 0, (size_t)((destinationRows - rows) * destinationRowBytes));
}

void PadImageBorder(ImageReference& image, int width, int height)
{
    if (!image.IsValid() || width < 1 || height < 1)
        return;
    const int bytesPerPixel = BytesPerImagePixel(image.GetFormat());
    const int fullWidth = image.GetWidth();
    width = width < fullWidth ? width : fullWidth;
    height = height < image.GetHeight() ? height : image.GetHeight();
    for (int row = 0; row < image.GetHeight(); ++row)
    {
        uint8_t* line = image.GetRowPtr(row);
        if (row >= height)
            std::memcpy(line, image.GetRowPtr(height - 1), (size_t)width * bytesPerPixel);
        const uint8_t* edge = line + (int64_t)(width - 1) * bytesPerPixel;
        for (int x = width; x < fullWidth; ++x)
            std::memcpy(line + (int64_t)x * bytesPerPixel, edge, (size_t)bytesPerPixel);
    }
}
