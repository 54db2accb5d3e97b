#pragma once
// One output texture of a procedural material (class 186): a 2D texture
// whose pixels come from its baked data or from the procedural-texture kit
// (UploadSubstanceTexture); a 1 x 1 placeholder until real pixels exist. Its
// description of the output (ProceduralTextureData) is also copied into the
// material's data for the worker.
//
// Threads: main thread.

#include <vector>

#include "Platform/Substance/Substance.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Substance/ProceduralMaterialData.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"

class ProceduralMaterial;

// Description of baked pixels.
struct TextureParameters
{
    int width = 0;
    int height = 0;
    int mipLevels = 0;
    int textureFormat = kTexFormatTotalCount; // none

    DECLARE_SERIALIZE(TextureParameters)
};

// SubstanceOutputFormat (0 to 3) to the generated texture format: 0 gives
// 4-bit PVRTC with alpha, 2 without, 1 and everything else RGBA32 (1 is the
// raw format pixel reads need).
int GetSubstanceTextureFormat(int outputFormat);

class ProceduralTexture : public Texture
{
public:
    ProceduralTexture(MemLabelIdentifier label, ObjectCreationMode mode);
    ~ProceduralTexture() override;
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return kProceduralTextureClassID; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;
    bool ShouldIgnoreInGarbageDependencyTracking() override { return false; }
    int GetDimension() const override { return kTexDim2D; }
    int GetDataWidth() const override { return m_UploadedWidth; }
    int GetDataHeight() const override { return m_UploadedHeight; }
    bool HasMipMap() const override { return m_UploadedMipCount != 1; }
    int CountMipmaps() const override { return m_UploadedMipCount; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override { RemoveTexture(); }
    void UploadToGfxDevice() override;
    bool ExtractImageImpl(ImageReference* image, ImageReference::BlitMode mode, bool useMipMap, int imageIndex) const override;

    // Uploads generated pixels described by record (its mip count 0 becomes
    // the full chain's and is stored back).
    void UploadSubstanceTexture(SubstanceTexture_& record);
    void UploadWaitingTexture();
    void UploadBakedTexture();
    void RemoveTexture();
    // Forgets the uploaded size, mips and format.
    void Invalidate();
    void OnSyncMaterial(const ProceduralTextureData& data);
    void SetOwner(ProceduralMaterial* material);
    // Null when there is none or it is gone.
    ProceduralMaterial* GetOwner() const { return m_Owner; }
    // A texture of material taking this one's output description.
    ProceduralTexture* Clone(ProceduralMaterial* material);
    // Binds the clone in its owner's own sheet where the source was bound.
    void AwakeClone();
    // The whole top level as RGBA32 (the rectangle is the whole texture);
    // false, with a warning, for a non-raw output or a non-readable material.
    bool GetPixels32(std::vector<ColorRGBA32>& colors) const;
    void FixNormalUsageAndFormatAtRuntime();

    ProceduralTextureData& GetData() { return m_Data; }
    const ProceduralTextureData& GetData() const { return m_Data; }
    PPtr<ProceduralMaterial> GetSubstanceMaterial() const { return m_SubstanceMaterial; }
    void SetSubstanceMaterial(ProceduralMaterial* material) { m_SubstanceMaterial = material; }
    std::vector<uint8_t>& GetBakedData() { return m_BakedData; }
    TextureParameters& GetBakedParameters() { return m_BakedParameters; }
    int GetUploadedFormat() const { return m_UploadedFormat; }
    TextureID GetSourceTextureID() const { return m_SourceTextureID; }

private:
    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    // By reference: a texture may outlive the material it was first set to.
    PPtr<ProceduralMaterial> m_Owner;
    int m_UploadedWidth = 0;
    int m_UploadedHeight = 0;
    int m_UploadedMipCount = 0;
    int m_UploadedFormat = kTexFormatTotalCount;
    std::vector<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;
    TextureID m_SourceTextureID;
    ProceduralTextureData m_Data;
};

template<class TransferFunction>
void TextureParameters::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(width, "width");
    transfer.Transfer(height, "height");
    transfer.Transfer(mipLevels, "mipLevels");
    transfer.Transfer(textureFormat, "textureFormat");
}

void RegisterClass_ProceduralTexture();
