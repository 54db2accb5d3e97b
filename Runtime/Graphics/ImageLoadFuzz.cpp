// libFuzzer target of image loading: the fuzzed bytes go to
// LoadMemoryBufferIntoTexture, as LoadImage and downloads hand them over,
// into one texture kept between inputs and into a fresh one, on the null
// device. A crash, a sanitizer report, a leak, a hang or a false answer
// (only an uninitialisable error image may give one) is a fault.
// WriteImageFuzzSeeds writes the seeds.

#include <cstdint>
#include <cstdlib>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"

namespace
{
Texture2D* gKept = nullptr;

void Start()
{
    EnsureAllClassesRegistered();
    static GfxDeviceNull device;
    SetGfxDevice(&device);
    // Large headers meet the budget sooner, so that the fuzzer stays fast.
    SetImageDecodeBudget(16u << 20);
    gKept = CreateObjectFromCode<Texture2D>();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (Start(), true);
    (void)started;
    if (!LoadMemoryBufferIntoTexture(*gKept, data, size, kLoadImageUncompressed, false))
        std::abort();
    Texture2D* fresh = CreateObjectFromCode<Texture2D>();
    if (!LoadMemoryBufferIntoTexture(*fresh, data, size, kLoadImageCompressed, true))
        std::abort();
    DestroySingleObject(fresh);
    return 0;
}
