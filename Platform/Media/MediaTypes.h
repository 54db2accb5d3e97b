#pragma once
// The platform's media records, headless: rational media times, errors with
// a localised description, and sample buffers (a presentation time over one
// 32-bit BGRA image buffer of Platform/TextureCache).
//
// Ownership: shared. Threads: any; a record is not changed once made.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/TextureCache/PlatformTextureCache.h"

namespace media
{
    // value / timescale seconds; a time scale of 0 or below is an invalid time.
    struct MediaTime
    {
        int64_t value = 0;
        int32_t timescale = 0;

        bool IsValid() const { return timescale > 0; }
        double Seconds() const { return IsValid() ? double(value) / double(timescale) : 0.0; }
    };
    inline constexpr MediaTime kMediaTimeZero = { 0, 1 };
    inline constexpr MediaTime kMediaTimeInvalid = { 0, 0 };
    MediaTime MakeMediaTime(int64_t value, int32_t timescale);
    // Seconds at a time scale, rounded to the nearest value.
    MediaTime MakeMediaTimeWithSeconds(double seconds, int32_t timescale);
    // -1, 0 or 1 by the exact rational values; an invalid time is earlier
    // than every valid one and equal to another invalid one.
    int CompareMediaTimes(const MediaTime& a, const MediaTime& b);
    inline bool operator==(const MediaTime& a, const MediaTime& b) { return CompareMediaTimes(a, b) == 0; }

    struct MediaError
    {
        int64_t code = 0;
        std::string localizedDescription;
        std::string localizedFailureReason;  // may be empty
    };
    typedef std::shared_ptr<const MediaError> MediaErrorRef;
    MediaErrorRef MakeMediaError(int64_t code, std::string description, std::string failureReason = std::string());

    enum MediaType
    {
        kMediaTypeVideo = 1,
        kMediaTypeAudio = 2,
    };

    // One decoded frame: its image buffer (B, G, R, A per pixel, row 0
    // first) and its presentation time.
    class SampleBuffer
    {
    public:
        SampleBuffer(texcache::PixelBufferRef imageBuffer, MediaTime presentationTime)
            : m_ImageBuffer(std::move(imageBuffer)), m_PresentationTime(presentationTime) {}

        const texcache::PixelBufferRef& ImageBuffer() const { return m_ImageBuffer; }
        MediaTime PresentationTime() const { return m_PresentationTime; }
        int Width() const { return m_ImageBuffer != nullptr ? m_ImageBuffer->Width() : 0; }
        int Height() const { return m_ImageBuffer != nullptr ? m_ImageBuffer->Height() : 0; }

    private:
        texcache::PixelBufferRef m_ImageBuffer;
        MediaTime m_PresentationTime;
    };
    typedef std::shared_ptr<const SampleBuffer> SampleBufferRef;

    // A frame of that size with every pixel the given B, G, R, A bytes; null
    // for a size the pixel buffers refuse.
    SampleBufferRef MakeSolidSampleBuffer(int width, int height, const uint8_t bgra[4], MediaTime presentationTime);
}
