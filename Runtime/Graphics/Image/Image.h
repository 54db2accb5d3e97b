#pragma once
// CPU-side pixels. ImageReference is a non-owning view of a rectangle of
// pixels in one format (rows bottom row first, row bytes apart); Image owns
// its buffer. The blits dispatch to the pixel blitters (GfxImage) or, for the
// high-quality mode, to a filtered resampler.
//
// Threads: any; an image belongs to one thread at a time. Reentrant.

#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Color.h"

class ImageReference
{
public:
    enum BlitMode
    {
        kBlitCopy = 0,
        kBlitScale = 1,
        kBlitBilinearScale = 2,
        kBlitHighQualityScale = 3,
    };
    // Bit set: bit 0 writes the colour channels, bit 1 the alpha channel.
    enum ClearMode
    {
        kClearColor = 1,
        kClearAlpha = 2,
        kClearColorAlpha = 3,
    };
    enum ColorSpace
    {
        kColorSpaceLinear = 0,
        kColorSpaceSRGB = 1,
    };

    ImageReference() = default;
    // The pointer is kept only when it is non-null, the size positive and the
    // format one an image can hold (see IsImageFormat).
    ImageReference(int width, int height, int rowBytes, TextureFormat format, void* pixels);

    // Alpha8 to BGR24, RGBA4444 to Reserved21, RGBFloat and ABGR32.
    static bool IsImageFormat(TextureFormat format);

    TextureFormat GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Image; }
    uint8_t* GetRowPtr(int row) const { return m_Image + (int64_t)row * m_RowBytes; }
    bool IsValid() const { return m_Image != nullptr; }

    // Writes the source into this reference. Modes 0-2 run the pixel
    // blitters, mode 3 the filtered resampler; nothing happens for other
    // modes or without pixels.
    void BlitImage(const ImageReference& source, BlitMode mode = kBlitCopy);
    void BlitImage(const ImageReference& source, ColorSpace colorSpace, BlitMode mode);
    // Copies the source with its top-left corner at (x, y) of this reference.
    void BlitImage(int x, int y, const ImageReference& source);

    // A view of the sub-rectangle, clamped to this reference; shares pixels.
    ImageReference ClipImage(int x, int y, int width, int height) const;
    void ClearImage(const ColorRGBA32& color, ClearMode mode = kClearColorAlpha);
    void FlipImageY();

protected:
    TextureFormat m_Format = kTexFormatNone;
    int m_Width = 0;
    int m_Height = 0;
    int m_RowBytes = 0;
    uint8_t* m_Image = nullptr;
};

class Image : public ImageReference
{
public:
    Image() = default;
    // An invalid size or format, or a buffer that cannot be had, gives an
    // image without pixels.
    Image(int width, int height, TextureFormat format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    // Takes the other's buffer; the other is left without pixels.
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;

    // New geometry; keeps the buffer where it is large enough (shrink false)
    // or exactly the size (shrink true). Contents are left as they are.
    void SetImage(int width, int height, TextureFormat format, bool shrink);
    // Takes the reference's geometry and copies its pixels.
    void SetImage(const ImageReference& source, bool shrink = false);

    // Blits the source into a new buffer of the new geometry and adopts it;
    // the source may be this image.
    void ReformatImage(const ImageReference& source, int width, int height, TextureFormat format, BlitMode mode = kBlitBilinearScale);
    // Nothing when the geometry is unchanged.
    void ReformatImage(int width, int height, TextureFormat format, BlitMode mode = kBlitBilinearScale);

private:
    // Bytes of the buffer a geometry needs (0 when invalid).
    static int64_t BufferBytes(int width, int height, TextureFormat format);
    static uint8_t* AllocateBuffer(int64_t bytes);
    void Adopt(int width, int height, TextureFormat format, uint8_t* buffer);
    void FreeBuffer();
};

// Fills levels 1 and below of a mip chain stored after level 0 (volumes
// average slice pairs).
void CreateMipMap(uint8_t* pixels, int width, int height, int depth, TextureFormat format);

// Copies 4x4 block rows between block-compressed images of different sizes;
// with clearRest the rest of the destination is zero-filled.
void BlitCopyCompressedImage(TextureFormat format, const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                             int destinationWidth, int destinationHeight, bool clearRest);

// Replicates the edge of the top-left width x height area to the rest of the
// image. width and height must be at least 1.
void PadImageBorder(ImageReference& image, int width, int height);
