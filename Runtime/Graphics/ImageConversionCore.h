#pragma once
// The PNG and JPEG codecs: decoders that pull bytes through a read function
// and write rows into caller memory, and encoders that stream a file through
// a write function. libpng and libjpeg state lives in each decoder or
// encoder call, and their error exits jump back to a point local to that
// call, so several threads decode and encode at once.
//
// Threads: any; a decoder belongs to one thread at a time.

#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"

// Forwards encoded bytes: (user pointer, bytes, count).
typedef void (*ImageWriteFunc)(void* user, const void* bytes, size_t count);

class ImageDecoder
{
public:
    // Pulls at most count bytes into destination and answers how many came.
    typedef size_t (*ReadFunc)(void* user, void* destination, size_t count);
    struct UserContext
    {
        ReadFunc read = nullptr;
        void* user = nullptr;
    };

    ImageDecoder() = default;
    virtual ~ImageDecoder() = default;
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // Stores the source and reads the header (width and height).
    void SetReadFunc(void* user, ReadFunc read);
    // Decodes from memory: the bytes must outlive the decoder. Null bytes
    // set the error flag.
    void SetData(const void* bytes, size_t length);
    static size_t MemoryReadFunc(void* context, void* destination, size_t count);

    // Writes height rows of rowBytes into pixels in the format (with flip,
    // the first stream row lands in the last row). False, with the error
    // flag set and the size zero, on any failure; nothing happens once the
    // flag is set.
    bool DecodePixels(void* pixels, int rowBytes, bool flipVertically, TextureFormat format);

    bool HasError() const { return m_Error; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

protected:
    virtual void InitDecoder() = 0;
    virtual void DecodePixelsImpl(void* pixels, int rowBytes, bool flipVertically, TextureFormat format) = 0;
    void Fail()
    {
        m_Error = true;
        m_Width = 0;
        m_Height = 0;
    }
    // Row i of the stream: bottom-up when flipping.
    static uint8_t* RowPointer(void* pixels, int rowBytes, int height, int row, bool flipVertically)
    {
        return static_cast<uint8_t*>(pixels) + (int64_t)(flipVertically ? height - 1 - row : row) * rowBytes;
    }

    bool m_Error = false;
    int m_Width = 0;
    int m_Height = 0;
    UserContext m_Context;
    const uint8_t* m_Next = nullptr;
    uint32_t m_Remaining = 0;
    // PNG: read and info structures; JPEG: decompression structure and error manager.
    void* m_Handle1 = nullptr;
    void* m_Handle2 = nullptr;
};

// Targets kTexFormatARGB32, kTexFormatRGBA32 and kTexFormatBGRA32; 16-bit
// samples are stripped, palettes and grey expanded, a gamma chunk corrected
// for a screen gamma of 2.0 and chunk checksums ignored.
class PngDecoder : public ImageDecoder
{
public:
    ~PngDecoder() override;

protected:
    void InitDecoder() override;
    void DecodePixelsImpl(void* pixels, int rowBytes, bool flipVertically, TextureFormat format) override;

private:
    void Destroy();
};

// Targets kTexFormatRGB24, RGBA32, ARGB32, BGR24 and BGRA32. A stream that
// ends early decodes as far as it goes.
class JpegDecoder : public ImageDecoder
{
public:
    ~JpegDecoder() override;

protected:
    void InitDecoder() override;
    void DecodePixelsImpl(void* pixels, int rowBytes, bool flipVertically, TextureFormat format) override;

private:
    void Cleanup();
};

// Streams a PNG of 8-bit samples: RGB for kTexFormatRGB24, RGBA (4 bytes a
// pixel) for any other format, compression level 1, rows from the last one
// up, so the file's top row is the image's last. False when libpng could not
// be set up or raised an error (part of a file may have been written).
bool ConvertBufferToPNGBuffer(const void* pixels, int width, int height, int rowBytes, TextureFormat format, void* user, ImageWriteFunc write);

// Streams a JPEG of RGB24 rows (last row first) at the quality (0-100), in
// pieces of 65,535 bytes and the remainder. False when libjpeg raised an
// error (part of a file may have been written).
bool ConvertBufferToJPGBuffer(const void* pixels, int width, int height, int rowBytes, int quality, void* user, ImageWriteFunc write);
