// libFuzzer target of the text layout: the input's first bytes choose the
// script-side generator's settings (size, scale, best fit, overflows, anchor,
// extents, spacing, style, pivot), the rest is the UTF-16 text, laid out with
// rich text on over a dynamic DejaVu Sans font on the null device (fallback
// families through the table double of the platform's font lookup). A crash,
// a hang, a huge allocation, a non-finite vertex or a sanitizer report is a
// fault. TextLayoutFuzzSeeds.py writes the seeds.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/ScriptingTextGenerator.h"
#include "Runtime/TextRendering/Testing/FontFuzzStart.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"
#include "Runtime/Utilities/UTF8.h"

using TextRenderingPrivate::Font;

namespace
{
    const size_t kSettingsBytes = 16;
    const float kFactors[8] = {1.0F, 2.0F, 0.5F, 0.0F, -1.0F, 1.0e9F, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity()};

    Font* s_Font = nullptr;

    Font* Start()
    {
        FontTest::StartFontFuzzing();
        if (FontTest::FacePath("DejaVu Sans").empty())
            return nullptr;
        return &FontTest::MakeDynamicFont(16);
    }
}

// Start-up before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    s_Font = Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Font* const font = s_Font;
    if (font == nullptr || size < kSettingsBytes)
        return 0;
    const uint8_t* s = data;
    const int fontSize = (int)s[0] - 32;
    const float scaleFactor = kFactors[s[1] & 7];
    const uint8_t flags = s[2];
    const int anchor = s[3] % 12;
    const int minSize = (int)(int8_t)s[4], maxSize = (int)s[5];
    const float extentsX = (float)(int16_t)(s[6] | (s[7] << 8)), extentsY = (float)(int16_t)(s[8] | (s[9] << 8));
    const float lineSpacing = kFactors[s[10] & 7];
    const int fontStyle = s[11] & 3;
    const float pivotX = (float)s[12] / 255.0F, pivotY = (float)s[13] / 255.0F;

    UTF16String text;
    const size_t units = (size - kSettingsBytes) / 2;
    uint16_t* owned = static_cast<uint16_t*>(std::malloc(units * sizeof(uint16_t) + 2));
    for (size_t i = 0; i < units; ++i)
        owned[i] = (uint16_t)(data[kSettingsBytes + 2 * i] | (data[kSettingsBytes + 2 * i + 1] << 8));
    text.BorrowString(owned, (int)units);

    TextRenderingPrivate::ScriptingTextGenerator generator;
    generator.GetStringRenderInfo(text, font, ColorRGBA32(255, 255, 255, 255), fontSize, scaleFactor, lineSpacing, fontStyle, true,
                                  (flags & 1) != 0, minSize, maxSize, (flags >> 1) & 1, (flags >> 2) & 1, (flags & 8) != 0, anchor,
                                  Vector2f(extentsX, extentsY), Vector2f(pivotX, pivotY), (flags & 16) != 0, (flags & 32) != 0);
    // Finite inputs give finite vertices.
    if (std::isfinite(scaleFactor) && std::isfinite(lineSpacing) && std::fabs(scaleFactor) < 1.0e6F)
        for (const UI::UIVertex& vertex : generator.m_Vertices)
            if (!std::isfinite(vertex.position.x) || !std::isfinite(vertex.position.y))
                std::abort();
    std::free(owned);
    return 0;
}
