#include "Runtime/Graphics/Image/ImageResample.h"

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
    void* ResizeAlloc(size_t size, void*)
    {
        return malloc_internal(size, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    }
    void ResizeFree(void* pointer, void*)
    {
        free_alloc_internal(pointer, kMemTempAlloc);
    }
}

#define STBIR_MALLOC(size, context) ResizeAlloc((size), (context))
#define STBIR_FREE(pointer, context) ResizeFree((pointer), (context))
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image_resize.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace
{
    void (*s_Observer)(const ImageResampleCall&) = nullptr;

    struct Layout
    {
        stbir_datatype type;
        int channels;
        int alphaChannel;
    };

    bool GetLayout(TextureFormat format, Layout& layout)
    {
        switch (format)
        {
            case kTexFormatAlpha8: layout = {STBIR_TYPE_UINT8, 1, 0}; return true;
            case kTexFormatRGB24:
            case kTexFormatBGR24: layout = {STBIR_TYPE_UINT8, 3, STBIR_ALPHA_CHANNEL_NONE}; return true;
            case kTexFormatRGBA32:
            case kTexFormatBGRA32: layout = {STBIR_TYPE_UINT8, 4, 3}; return true;
            case kTexFormatARGB32: layout = {STBIR_TYPE_UINT8, 4, 0}; return true;
            case kTexFormatRGBFloat: layout = {STBIR_TYPE_FLOAT, 3, STBIR_ALPHA_CHANNEL_NONE}; return true;
            case kTexFormatARGBFloat: layout = {STBIR_TYPE_FLOAT, 4, 0}; return true;
            case kTexFormatRGBAFloat: layout = {STBIR_TYPE_FLOAT, 4, 3}; return true;
            default: return false;
        }
    }

    // Both references are valid and in the working format.
    void Resample(const ImageReference& source, ImageReference& destination, ImageReference::ColorSpace colorSpace)
    {
        Layout layout;
        if (!GetLayout(source.GetFormat(), layout) || source.GetFormat() != destination.GetFormat())
            return;
        const stbir_filter horizontal = destination.GetWidth() < source.GetWidth() ? STBIR_FILTER_MITCHELL : STBIR_FILTER_CUBICBSPLINE;
        const stbir_filter vertical = destination.GetHeight() < source.GetHeight() ? STBIR_FILTER_MITCHELL : STBIR_FILTER_CUBICBSPLINE;
        if (s_Observer != nullptr)
            s_Observer({source.GetFormat(), (int)horizontal, (int)vertical});
        stbir_resize(source.GetImageData(), source.GetWidth(), source.GetHeight(), source.GetRowBytes(), destination.GetImageData(),
                     destination.GetWidth(), destination.GetHeight(), destination.GetRowBytes(), layout.type, layout.channels,
                     layout.alphaChannel, 0, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, horizontal, vertical,
                     colorSpace == ImageReference::kColorSpaceSRGB ? STBIR_COLORSPACE_SRGB : STBIR_COLORSPACE_LINEAR, nullptr);
    }
}

TextureFormat GetHighQualityWorkingFormat(TextureFormat source, TextureFormat destination)
{
    static constexpr TextureFormat kWorkingFormats[] = {kTexFormatAlpha8, kTexFormatRGB24, kTexFormatBGR24, kTexFormatRGBA32, kTexFormatBGRA32,
                                                        kTexFormatARGB32, kTexFormatRGBFloat, kTexFormatARGBFloat, kTexFormatRGBAFloat};
    for (TextureFormat format : kWorkingFormats)
        if (format == source || format == destination)
            return format;
    const auto either = [&](TextureFormat f) { return source == f || destination == f; };
    if (either(kTexFormatARGB4444))
        return kTexFormatARGB32;
    if (either(kTexFormatRGBA4444))
        return kTexFormatRGBA32;
    if (either(kTexFormatRGB565))
        return kTexFormatRGB24;
    return kTexFormatNone;
}

void ResampleImage(const ImageReference& source, ImageReference& destination, ImageReference::ColorSpace colorSpace)
{
    if (!source.IsValid() || !destination.IsValid())
        return;
    const TextureFormat working = GetHighQualityWorkingFormat(source.GetFormat(), destination.GetFormat());
    const bool sourceWorking = source.GetFormat() == working;
    const bool destinationWorking = destination.GetFormat() == working;
    if (sourceWorking && destinationWorking)
    {
        Resample(source, destination, colorSpace);
    }
    else if (sourceWorking)
    {
        Image scaled(destination.GetWidth(), destination.GetHeight(), working);
        Resample(source, scaled, colorSpace);
        if (scaled.IsValid())
            destination.BlitImage(scaled, ImageReference::kBlitCopy);
    }
    else if (destinationWorking)
    {
        Image converted(source.GetWidth(), source.GetHeight(), working);
        converted.BlitImage(source, ImageReference::kBlitCopy);
        if (converted.IsValid())
            Resample(converted, destination, colorSpace);
    }
    else
    {
        Image converted(source.GetWidth(), source.GetHeight(), working);
        Image scaled(destination.GetWidth(), destination.GetHeight(), working);
        if (!converted.IsValid() || !scaled.IsValid())
            return;
        converted.BlitImage(source, ImageReference::kBlitCopy);
        Resample(converted, scaled, colorSpace);
        destination.BlitImage(scaled, ImageReference::kBlitCopy);
    }
}

int GetMitchellFilterCode() { return STBIR_FILTER_MITCHELL; }
int GetCubicBSplineFilterCode() { return STBIR_FILTER_CUBICBSPLINE; }

void SetImageResampleObserver(void (*observer)(const ImageResampleCall& call)) { s_Observer = observer; }
