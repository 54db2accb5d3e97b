#pragma once
// GPU textures over CPU buffers for the layer's tests and benchmarks: each
// texture's rectangle is framed by one texel of canary bytes, which a write
// outside the rectangle overwrites. Counts the updates it is asked for.

#include "Platform/Razeradov/RazeradovUpdateManager.h"

#include <memory>
#include <vector>

namespace Razeradov
{
class CanaryTexture : public IGpuTexture, public IGpuTextureUpdater
{
public:
    static constexpr uint8_t kCanary = 0xA5;
    CanaryTexture(int width, int height);

    uint8_t* Texel(int x, int y) { return &m_Texels[((y + 1) * (m_Width + 2) + x + 1) * 4]; }
    bool CanariesIntact() const;
    // Frame and rectangle, row by row.
    const std::vector<uint8_t>& Texels() const { return m_Texels; }
    int updates = 0;

    void Release() override {}
    IGpuTextureUpdater* GetUpdater() override { return this; }
    void* GetCpuAccessiblePointer(int) override { return Texel(0, 0); }
    int GetRowPitch() const override { return (m_Width + 2) * 4; }
    int GetSlicePitch() const override { return 0; }
    int GetNumMipLevels() const override { return 1; }
    void Update() override { ++updates; }
    void Update(const TextureSubSection&) override { ++updates; }
    void UpdateOnWorkerThread() override {}
    void UpdateOnWorkerThread(const TextureSubSection&) override {}
    bool IsFormat(TextureFormat format) const override { return format == kTextureFormatRGBA8; }

private:
    int m_Width, m_Height;
    std::vector<uint8_t> m_Texels;
};

// Create makes a CanaryTexture it owns; the other kinds answer null.
class CanaryTextureAllocator : public IGpuTextureAllocator
{
public:
    IGpuTexture* CreateRenderable(int, int, TextureFormat) override { return nullptr; }
    IGpuTexture* Create(int width, int height, TextureFormat format) override;
    IGpuTexture* CreateCubeMap(int, TextureFormat) override { return nullptr; }
    IGpuTexture* Create3D(int, int, int, TextureFormat) override { return nullptr; }

    std::vector<std::unique_ptr<CanaryTexture>> textures;
};
} // namespace Razeradov
