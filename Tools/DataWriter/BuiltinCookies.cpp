#include "Tools/DataWriter/BuiltinCookies.h"

#include <cmath>

#include "Runtime/Graphics/Texture2D.h"
#include "Tools/DataWriter/MadeObjects.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

uint8_t BuiltinCookies::SoftCookieAlpha(int x, int y)
{
    const float radius = kSoftCookieSize * 0.5F;
    const float dx = ((float)x + 0.5F - radius) / radius;
    const float dy = ((float)y + 0.5F - radius) / radius;
    const float r2 = dx * dx + dy * dy;
    if (r2 >= 1.0F)
        return 0;
    const float falloff = (1.0F - r2) * (1.0F - r2);
    return (uint8_t)std::lround(255.0F * falloff);
}

bool BuiltinCookies::AddTo(SerializedFileWriter& writer, std::vector<Object*>& made)
{
    Texture2D* texture = ProduceMadeObject<Texture2D>(made);
    if (texture == nullptr || !texture->InitTexture(kSoftCookieSize, kSoftCookieSize, kTexFormatAlpha8, 0, 1, 1, 0))
        return false;
    std::vector<ColorRGBA32> pixels((size_t)kSoftCookieSize * kSoftCookieSize);
    for (int y = 0; y < kSoftCookieSize; ++y)
        for (int x = 0; x < kSoftCookieSize; ++x)
            pixels[(size_t)y * kSoftCookieSize + x] = ColorRGBA32(255, 255, 255, SoftCookieAlpha(x, y));
    texture->SetPixels32(0, pixels.data(), (int)pixels.size());
    texture->Apply(false, false);
    texture->SetName("Soft.psd");
    writer.AddObject(*texture, kSoftCookieID);
    return true;
}
