#include "Runtime/Graphics/ImageConversionCore.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <png.h>

#include "Runtime/File/FileUtilities.h"
#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Graphics/ImageConversionJpegDst.h"
#include "Runtime/Graphics/ImageConversionJpegSrc.h"

// libpng and libjpeg leave through longjmp: every function below that sets a
// jump point keeps its C++ objects declared before it and leaves them alone
// until the jump can no longer happen.

void ImageDecoder::SetReadFunc(void* user, ReadFunc read)
{
    m_Context.user = user;
    m_Context.read = read;
    InitDecoder();
}

void ImageDecoder::SetData(const void* bytes, size_t length)
{
    if (bytes == nullptr)
    {
        Fail();
        return;
    }
    m_Next = static_cast<const uint8_t*>(bytes);
    m_Remaining = length > UINT32_MAX ? UINT32_MAX : (uint32_t)length;
    SetReadFunc(this, &ImageDecoder::MemoryReadFunc);
}

size_t ImageDecoder::MemoryReadFunc(void* context, void* destination, size_t count)
{
    ImageDecoder* decoder = static_cast<ImageDecoder*>(context);
    size_t copied = count < decoder->m_Remaining ? count : decoder->m_Remaining;
    std::memcpy(destination, decoder->m_Next, copied);
    decoder->m_Next += copied;
    decoder->m_Remaining -= (uint32_t)copied;
    return copied;
}

bool ImageDecoder::DecodePixels(void* pixels, int rowBytes, bool flipVertically, TextureFormat format)
{
    if (m_Error)
        return false;
    if (pixels == nullptr || rowBytes <= 0)
    {
        Fail();
        return false;
    }
    DecodePixelsImpl(pixels, rowBytes, flipVertically, format);
    return !m_Error;
}

// ---------------------------------------------------------------- PNG

namespace
{
    void PngIgnoreWarning(png_structp, png_const_charp) {}

    void PngReadExactly(png_structp png, png_bytep destination, png_size_t count)
    {
        ImageDecoder::UserContext* context = static_cast<ImageDecoder::UserContext*>(png_get_io_ptr(png));
        if (context->read(context->user, destination, count) != count)
            png_error(png, "Read Error");
    }
}

PngDecoder::~PngDecoder()
{
    Destroy();
}

void PngDecoder::Destroy()
{
    png_structp png = static_cast<png_structp>(m_Handle1);
    png_infop info = static_cast<png_infop>(m_Handle2);
    if (png != nullptr)
        png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    m_Handle1 = nullptr;
    m_Handle2 = nullptr;
}

void PngDecoder::InitDecoder()
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PngIgnoreWarning);
    if (png == nullptr)
    {
        Fail();
        return;
    }
    m_Handle1 = png;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        Fail();
        Destroy();
        return;
    }
    m_Handle2 = info;
    if (setjmp(png_jmpbuf(png)))
    {
        Fail();
        Destroy();
        return;
    }
    png_set_read_fn(png, &m_Context, PngReadExactly);
    // A damaged checksum before the pixels must not refuse the file either.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_read_info(png, info);
    m_Width = (int)png_get_image_width(png, info);
    m_Height = (int)png_get_image_height(png, info);
    if (m_Width <= 0 || m_Height <= 0)
    {
        Fail();
        Destroy();
    }
}

void PngDecoder::DecodePixelsImpl(void* pixels, int rowBytes, bool flipVertically, TextureFormat format)
{
    png_structp png = static_cast<png_structp>(m_Handle1);
    png_infop info = static_cast<png_infop>(m_Handle2);
    if (png == nullptr || (format != kTexFormatBGRA32 && format != kTexFormatARGB32 && format != kTexFormatRGBA32))
    {
        Fail();
        Destroy();
        return;
    }
    const int height = m_Height;
    std::vector<png_bytep> rows((size_t)height);
    for (int i = 0; i < height; ++i)
        rows[(size_t)i] = RowPointer(pixels, rowBytes, height, i, flipVertically);

    if (setjmp(png_jmpbuf(png)))
    {
        Fail();
        Destroy();
        return;
    }
    const png_byte colorType = png_get_color_type(png, info);
    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0;
    if (format == kTexFormatBGRA32)
    {
        png_set_bgr(png);
        if (!hasAlpha)
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    else if (format == kTexFormatARGB32)
    {
        if (!hasAlpha)
            png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
        png_set_swap_alpha(png);
    }
    else if (!hasAlpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);

    png_set_strip_16(png);
    png_set_packing(png);
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, 2.0, fileGamma);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Every target is four bytes a pixel.
    if (png_get_rowbytes(png, info) > (png_size_t)rowBytes)
        png_error(png, "Row does not fit");
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    Destroy();
}

namespace
{
    struct PngWriteTarget
    {
        void* user;
        ImageWriteFunc write;
    };

    void PngForwardWrite(png_structp png, png_bytep bytes, png_size_t count)
    {
        PngWriteTarget* target = static_cast<PngWriteTarget*>(png_get_io_ptr(png));
        target->write(target->user, bytes, count);
    }

    void PngFlushNothing(png_structp) {}

    // Writes the header and the rows; false when libpng raised an error.
    bool WritePng(png_structp png, png_infop info, PngWriteTarget* target, const uint8_t* pixels, int width, int height, int rowBytes,
                  TextureFormat format)
    {
        if (setjmp(png_jmpbuf(png)))
            return false;
        png_set_write_fn(png, target, PngForwardWrite, PngFlushNothing);
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, format == kTexFormatRGB24 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int row = height - 1; row >= 0; --row)
            png_write_row(png, const_cast<png_bytep>(pixels + (int64_t)row * rowBytes));
        png_write_end(png, info);
        return true;
    }
}

bool ConvertBufferToPNGBuffer(const void* pixels, int width, int height, int rowBytes, TextureFormat format, void* user, ImageWriteFunc write)
{
    if (pixels == nullptr || write == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PngIgnoreWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    PngWriteTarget target{user, write};
    const bool written = WritePng(png, info, &target, static_cast<const uint8_t*>(pixels), width, height, rowBytes, format);
    png_destroy_write_struct(&png, &info);
    return written;
}

// ---------------------------------------------------------------- JPEG

namespace
{
    struct JpegErrorManager
    {
        jpeg_error_mgr pub;
        jmp_buf jump;
    };

    // Prints libjpeg's message and jumps back to the call that set the point.
    void JpegErrorExit(j_common_ptr cinfo)
    {
        (*cinfo->err->output_message)(cinfo);
        longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
    }

    J_COLOR_SPACE JpegColorSpaceFor(TextureFormat format)
    {
        switch (format)
        {
            case kTexFormatRGB24: return JCS_RGB;
            case kTexFormatRGBA32: return JCS_EXT_RGBA;
            case kTexFormatARGB32: return JCS_EXT_ARGB;
            case kTexFormatBGR24: return JCS_EXT_BGR;
            case kTexFormatBGRA32: return JCS_EXT_BGRA;
            default: return JCS_UNKNOWN;
        }
    }
}

JpegDecoder::~JpegDecoder()
{
    Cleanup();
}

void JpegDecoder::Cleanup()
{
    jpeg_decompress_struct* cinfo = static_cast<jpeg_decompress_struct*>(m_Handle1);
    if (cinfo != nullptr)
    {
        jpeg_destroy_decompress(cinfo);
        std::free(cinfo);
    }
    std::free(m_Handle2);
    m_Handle1 = nullptr;
    m_Handle2 = nullptr;
}

void JpegDecoder::InitDecoder()
{
    jpeg_decompress_struct* cinfo = static_cast<jpeg_decompress_struct*>(std::calloc(1, sizeof(jpeg_decompress_struct)));
    JpegErrorManager* error = static_cast<JpegErrorManager*>(std::calloc(1, sizeof(JpegErrorManager)));
    m_Handle1 = cinfo;
    m_Handle2 = error;
    if (cinfo == nullptr || error == nullptr)
    {
        Fail();
        Cleanup();
        return;
    }
    cinfo->err = jpeg_std_error(&error->pub);
    error->pub.error_exit = JpegErrorExit;
    if (setjmp(error->jump))
    {
        Fail();
        Cleanup();
        return;
    }
    jpeg_create_decompress(cinfo);
    jpeg_user_src(cinfo, &m_Context);
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK || cinfo->image_height == 0)
    {
        Fail();
        Cleanup();
        return;
    }
    m_Width = (int)cinfo->image_width;
    m_Height = (int)cinfo->image_height;
}

void JpegDecoder::DecodePixelsImpl(void* pixels, int rowBytes, bool flipVertically, TextureFormat format)
{
    jpeg_decompress_struct* cinfo = static_cast<jpeg_decompress_struct*>(m_Handle1);
    JpegErrorManager* error = static_cast<JpegErrorManager*>(m_Handle2);
    const J_COLOR_SPACE colorSpace = JpegColorSpaceFor(format);
    if (cinfo == nullptr || colorSpace == JCS_UNKNOWN)
    {
        Fail();
        Cleanup();
        return;
    }
    const int height = m_Height;
    if (setjmp(error->jump))
    {
        Fail();
        Cleanup();
        return;
    }
    cinfo->out_color_space = colorSpace;
    jpeg_start_decompress(cinfo);
    if ((int64_t)cinfo->output_width * cinfo->output_components > rowBytes || (int)cinfo->output_height != height)
    {
        Fail();
        Cleanup();
        return;
    }
    while (cinfo->output_scanline < cinfo->output_height)
    {
        JSAMPROW row = RowPointer(pixels, rowBytes, height, (int)cinfo->output_scanline, flipVertically);
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    Cleanup();
}

namespace
{
    const size_t kJpegOutputBufferSize = 65535;

    // Compresses the rows; false when libjpeg raised an error.
    bool WriteJpeg(jpeg_compress_struct* cinfo, JpegErrorManager* error, JOCTET* buffer, void* user, ImageWriteFunc write, const uint8_t* pixels,
                   int width, int height, int rowBytes, int quality)
    {
        if (setjmp(error->jump))
            return false;
        jpeg_create_compress(cinfo);
        jpeg_memory_dest(cinfo, buffer, kJpegOutputBufferSize, nullptr, user, write);
        cinfo->image_width = (JDIMENSION)width;
        cinfo->image_height = (JDIMENSION)height;
        cinfo->input_components = 3;
        cinfo->in_color_space = JCS_RGB;
        jpeg_set_defaults(cinfo);
        jpeg_set_quality(cinfo, quality, FALSE);
        jpeg_start_compress(cinfo, TRUE);
        while (cinfo->next_scanline < cinfo->image_height)
        {
            JSAMPROW row = const_cast<JSAMPROW>(pixels + (int64_t)(height - 1 - (int)cinfo->next_scanline) * rowBytes);
            jpeg_write_scanlines(cinfo, &row, 1);
        }
        jpeg_finish_compress(cinfo);
        JpegMemoryDestination* destination = reinterpret_cast<JpegMemoryDestination*>(cinfo->dest);
        if (destination->pendingBytes != 0)
            write(user, buffer, destination->pendingBytes);
        return true;
    }
}

bool ConvertBufferToJPGBuffer(const void* pixels, int width, int height, int rowBytes, int quality, void* user, ImageWriteFunc write)
{
    if (pixels == nullptr || write == nullptr || width < 0 || height < 0)
        return false;
    jpeg_compress_struct cinfo;
    std::memset(&cinfo, 0, sizeof(cinfo));
    JpegErrorManager error;
    std::memset(&error, 0, sizeof(error));
    cinfo.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = JpegErrorExit;
    JOCTET* buffer = static_cast<JOCTET*>(std::malloc(kJpegOutputBufferSize));
    if (buffer == nullptr)
        return false;
    const bool written = WriteJpeg(&cinfo, &error, buffer, user, write, static_cast<const uint8_t*>(pixels), width, height, rowBytes, quality);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return written;
}

// ---------------------------------------------------------------- Images

void WriteToBufferFunc(void* user, const void* bytes, size_t count)
{
    dynamic_array<uint8_t>& output = *static_cast<dynamic_array<uint8_t>*>(user);
    const size_t size = output.size();
    if (size + count > output.capacity())
    {
        const size_t grown = output.capacity() + output.capacity() / 2;
        if (!output.reserve(size + count > grown ? size + count : grown))
            return;
    }
    output.resize_uninitialized(size + count);
    std::memcpy(output.data() + size, bytes, count);
}

namespace
{
    // The image itself when it already has the format, else a converted copy in scratch.
    const ImageReference& InFormat(const ImageReference& image, TextureFormat format, Image& scratch)
    {
        if (image.GetFormat() == format)
            return image;
        scratch.SetImage(image.GetWidth(), image.GetHeight(), format, true);
        if (scratch.IsValid())
            scratch.BlitImage(image, ImageReference::kBlitCopy);
        return scratch;
    }
}

bool ConvertImageToPNGBuffer(const ImageReference& image, dynamic_array<uint8_t>& output)
{
    output.clear();
    if (!image.IsValid())
        return false;
    Image scratch;
    const ImageReference& source = InFormat(image, HasAlphaTextureFormat(image.GetFormat()) ? kTexFormatRGBA32 : kTexFormatRGB24, scratch);
    if (!source.IsValid())
        return false;
    output.reserve(4096);
    if (!ConvertBufferToPNGBuffer(source.GetImageData(), source.GetWidth(), source.GetHeight(), source.GetRowBytes(), source.GetFormat(), &output,
                                  WriteToBufferFunc))
        output.clear();
    return !output.empty();
}

bool ConvertImageToJPGBuffer(const ImageReference& image, dynamic_array<uint8_t>& output, int quality)
{
    output.clear();
    if (!image.IsValid())
        return false;
    Image scratch;
    const ImageReference& source = InFormat(image, kTexFormatRGB24, scratch);
    if (!source.IsValid())
        return false;
    if (!ConvertBufferToJPGBuffer(source.GetImageData(), source.GetWidth(), source.GetHeight(), source.GetRowBytes(), quality, &output,
                                  WriteToBufferFunc))
        output.clear();
    return !output.empty();
}

bool ConvertImageToPNGFile(const ImageReference& image, const std::string& path)
{
    dynamic_array<uint8_t> encoded(kMemTempAlloc);
    if (!ConvertImageToPNGBuffer(image, encoded))
        return false;
    return WriteBytesToFile(encoded.data(), encoded.size(), path);
}
