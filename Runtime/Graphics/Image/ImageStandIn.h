#pragma once
// Stand-in for the engine's image record until the image code exists: a
// width x height block of RGBA32 or RGB24 pixels (rows from the bottom, as
// the back buffer reads), the conversion between the two, and writing one as
// a PNG file. The image code replaces it here.
//
// Threads: any; an image belongs to one thread at a time.

#include <cstddef>
#include <cstdint>
#include <vector>

// The pixel formats an image holds here (the texture format codes).
enum ImageFormat
{
    kImageFormatRGB24 = 3,
    kImageFormatRGBA32 = 4,
};

class Image
{
public:
    Image() = default;

    // Allocates width x height zeroed pixels of the format. False (the image
    // left empty) for a size that is not positive, a format other than the
    // two, a byte count that overflows, or memory that cannot be had.
    bool Create(int width, int height, int format);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetFormat() const { return m_Format; }
    bool IsEmpty() const { return m_Pixels.empty(); }
    static int BytesPerPixel(int format) { return format == kImageFormatRGBA32 ? 4 : format == kImageFormatRGB24 ? 3 : 0; }
    int GetRowBytes() const { return m_Width * BytesPerPixel(m_Format); }
    uint8_t* GetImageData() { return m_Pixels.data(); }
    const uint8_t* GetImageData() const { return m_Pixels.data(); }

    // Converts the pixels to the format in place (RGBA32 to RGB24 drops the
    // alpha; the other way makes it opaque). False for an unknown format.
    bool ReformatImage(int format);

private:
    int m_Width = 0;
    int m_Height = 0;
    int m_Format = kImageFormatRGBA32;
    std::vector<uint8_t> m_Pixels;
};

// Encodes the image as PNG (top row first) and writes it to the path,
// replacing a file there. False for an empty image, a failed encoding or a
// failed write; a partly written file is removed.
bool ConvertImageToPNGFile(const Image& image, const char* path);
