#include "Platform/Razeradov/Testing/CanaryTextureAllocator.h"

#include <cstring>

namespace Razeradov
{
CanaryTexture::CanaryTexture(int width, int height)
    : m_Width(width), m_Height(height), m_Texels(static_cast<size_t>(width + 2) * (height + 2) * 4, kCanary)
{
    for (int y = 0; y < height; ++y)
        memset(Texel(0, y), 0, static_cast<size_t>(width) * 4);
}

bool CanaryTexture::CanariesIntact() const
{
    for (int y = 0; y < m_Height + 2; ++y)
        for (int x = 0; x < m_Width + 2; ++x)
            if (x == 0 || y == 0 || x == m_Width + 1 || y == m_Height + 1)
                for (int k = 0; k < 4; ++k)
                    if (m_Texels[(static_cast<size_t>(y) * (m_Width + 2) + x) * 4 + k] != kCanary)
                        return false;
    return true;
}

IGpuTexture* CanaryTextureAllocator::Create(int width, int height, TextureFormat)
{
    if (width < 0 || height < 0)
        return nullptr;
    textures.push_back(std::make_unique<CanaryTexture>(width, height));
    return textures.back().get();
}
} // namespace Razeradov
