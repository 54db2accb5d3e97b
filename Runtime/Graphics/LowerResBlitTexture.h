#pragma once
// A texture over the native surface of a lower-resolution rendering, so that
// the blit to the back buffer binds it like any texture. It is never loaded
// or stored and owns no pixels; the platform sets its size with the texel
// size. At clean-up its ID leaves the device's texture map and nothing else
// is released.
//
// Threads: main thread.

#include <cstdint>

#include "Runtime/Graphics/Texture.h"

class LowerResBlitTexture : public Texture
{
public:
    LowerResBlitTexture(MemLabelIdentifier label, ObjectCreationMode mode);
    ~LowerResBlitTexture() override;

    void MainThreadCleanup() override;
    int GetDimension() const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    void ApplySettings() override {}
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    bool ExtractImageImpl(ImageReference*, ImageReference::BlitMode, bool, int) const override { return false; }
    int64_t GetStorageMemorySize() const { return 0; }

    // The native surface's size; the texel size follows.
    void SetDataSize(int width, int height);

private:
    int m_Width = 0;
    int m_Height = 0;
};
