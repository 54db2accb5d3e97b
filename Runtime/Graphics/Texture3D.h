#pragma once
// The volume texture (class 117): its own plain pixel buffer holding every
// mip level, each level the slices of that level back to back, uploaded in
// one call where the device has volume textures. Power-of-two edges of at
// most 2048 and the uncompressed formats 1 to 9 only; the CPU buffer is
// always kept.
//
// Threads: main thread.

#include <cstdint>

#include "Runtime/Graphics/Texture.h"

class Texture3D : public Texture
{
public:
    Texture3D(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Texture3D() override;
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 117; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();

    static const int kMaxEdge = 2048;

    // ---- Object
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;
    void Reset() override;
    int GetRuntimeMemorySize() const override { return (int)m_DataSize; }
    DECLARE_OBJECT_SERIALIZE()

    // ---- Texture
    int GetDimension() const override { return kTexDim3D; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    // Deletes the device texture whatever the argument.
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override { UploadTexture(true); }
    // The first slice of level 0; false without pixels.
    bool ExtractImageImpl(ImageReference* image, ImageReference::BlitMode mode, bool useMipMap, int imageIndex) const override;

    // ---- volume texture
    // A new buffer for the size and format (the whole chain when mipmapped,
    // filled with 0xCD); false, logged, with the old buffer kept, for a size
    // or format the class cannot hold.
    bool InitTexture(int width, int height, int depth, TextureFormat format, bool mipmapped);
    // Optionally rebuilds the mip levels, then uploads.
    void UpdateImageData(bool rebuildMipMaps);
    void RebuildMipMap();
    // Nothing where the device has no volume textures.
    void UploadTexture(bool forceRecreate);

    int GetDepth() const { return m_Depth; }
    TextureFormat GetTextureFormat() const { return m_Format; }
    uint8_t* GetImageDataPointer() { return m_Data; }
    const uint8_t* GetImageDataPointer() const { return m_Data; }
    uint32_t GetDataSize() const { return m_DataSize; }
    bool IsUploaded() const { return m_Uploaded; }

    // The bytes of a volume's levels (64 bits); -1 when the edges are not
    // powers of two of at most kMaxEdge, the format is not 1 to 9, or the mip
    // count is outside 1 to the whole chain.
    static int64_t ExpectedDataSize(int width, int height, int depth, int format, int mipCount);

private:
    void FreeBuffer();
    void DeleteGfxTexture();
    void ErrorWithContext(const char* message) const;

    int m_Width = 0;
    int m_Height = 0;
    int m_Depth = 0;
    TextureFormat m_Format = kTexFormatARGB32;
    uint8_t* m_Data = nullptr;
    uint32_t m_DataSize = 0;
    bool m_Uploaded = false;
};

void RegisterClass_Texture3D();
