#include "Platform/Media/MediaTypes.h"

#include <cmath>

namespace media
{
    MediaTime MakeMediaTime(int64_t value, int32_t timescale) { return MediaTime{ value, timescale }; }

    MediaTime MakeMediaTimeWithSeconds(double seconds, int32_t timescale)
    {
        if (timescale <= 0 || !std::isfinite(seconds))
            return kMediaTimeInvalid;
        return MediaTime{ (int64_t)std::llround(seconds * timescale), timescale };
    }

    int CompareMediaTimes(const MediaTime& a, const MediaTime& b)
    {
        if (!a.IsValid() || !b.IsValid())
            return a.IsValid() == b.IsValid() ? 0 : (a.IsValid() ? 1 : -1);
        __int128 left = (__int128)a.value * b.timescale;
        __int128 right = (__int128)b.value * a.timescale;
        return left < right ? -1 : (left > right ? 1 : 0);
    }

    MediaErrorRef MakeMediaError(int64_t code, std::string description, std::string failureReason)
    {
        return std::make_shared<const MediaError>(MediaError{ code, std::move(description), std::move(failureReason) });
    }

    SampleBufferRef MakeSolidSampleBuffer(int width, int height, const uint8_t bgra[4], MediaTime presentationTime)
    {
        texcache::PixelBufferRef image = texcache::CreatePixelBuffer(width, height);
        if (image == nullptr)
            return nullptr;
        uint8_t* pixels = image->Data();
        for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i)
            for (int c = 0; c < 4; ++c)
                pixels[i * 4 + c] = bgra[c];
        return std::make_shared<const SampleBuffer>(std::move(image), presentationTime);
    }
}
