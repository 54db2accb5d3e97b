#pragma once
// The cube map (class 89): a 2D texture whose pixel block holds six square
// faces (each with its mip chain) in the device's face order, uploaded in one
// call and always sampled with clamp. It keeps the 2D textures its faces were
// made from. UploadCubemapData is what the device's upload manager calls for
// a streamed cube map.
//
// Threads: main thread (UploadCubemapData: the device's).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture2D.h"

class Cubemap : public Texture2D
{
public:
    Cubemap(MemLabelIdentifier label, ObjectCreationMode mode);
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 89; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    int GetDimension() const override { return kTexDimCube; }
    // One upload of the six faces; the wrap mode is forced to clamp.
    void UploadTexture(bool forceRecreate) override;
    void UpdateFileTextureUploadInstruction(FileTextureUploadInstruction* instruction) override;
    // Power-of-two square edges only; always six images (imageCount is ignored).
    bool InitTexture(int width, int height, int format, int flags, int imageCount, int mipCount, intptr_t nativeTexture) override;
    void RebuildMipMap() override;

    std::vector<PPtr<Texture2D>>& GetSourceTextures() { return m_SourceTextures; }

private:
    std::vector<PPtr<Texture2D>> m_SourceTextures;
};

// Uploads a cube map's six faces (faceDataSize bytes apart) through the
// device; the height is not used. False, with nothing uploaded, without data
// or for a size the device cannot take.
bool UploadCubemapData(TextureID texture, const uint8_t* data, size_t size, size_t faceDataSize, int width, int height, int mipCount,
                       TextureFormat format, unsigned uploadFlags, TextureColorSpace colorSpace, GfxDevice& device);

void RegisterClass_Cubemap();
