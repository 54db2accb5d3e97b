#pragma once
// The 2D texture (class 28): a CPU copy of its pixels in a shared block
// (SharedTextureData, handed to the device by reference), the device texture
// made from it at the size the device accepts (scaled, or padded for usage
// mode 6), a second unscaled device texture where the sizes differ, and
// loading from embedded pixels or from a resource file streamed by the
// device's upload manager. The pixel operations scripts call are declared
// here and built in Texture2DPixelAccess.cpp.
//
// Threads: main thread; AwakeFromLoadThreaded on the loading thread. A block
// handed to the device is never written again: writers unshare it first.

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"  // AsyncFence
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/TransferFunctions/StreamingInfo.h"

class GfxDevice;
struct TextureData;

// Creation flags of InitTexture.
enum Texture2DCreationFlags
{
    kTextureCreateMipMap = 0x1,
    kTextureCreateUploadFlag4 = 0x8,      // passed to uploads as upload flag 0x4
    kTextureCreateNoFill = 0x10,          // new pixels are not filled
    kTextureCreateKeepDevice = 0x20,      // re-initialising keeps the device texture
    kTextureCreateNoStorage = 0x40,       // no CPU pixel storage (native textures)
};

// Upload flags handed to the device.
enum TextureUploadFlags
{
    kUploadTextureDefault = 0x1,
    kUploadTextureDontUseSubImage = 0x2,  // the device texture is (re)created
    kUploadTextureFlag4 = 0x4,
    kUploadTextureReadable = 0x10,
};

class Texture2D : public Texture
{
public:
    Texture2D(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Texture2D() override;
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 28; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();

    static const int kMaxSize = 16384;

    // Cleared when a texture is filled from a download that may not be read;
    // while false no script reads pixels from the screen. True at start.
    static bool s_ScreenReadAllowed;

    // ---- Object
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;
    void Reset() override;
    int GetRuntimeMemorySize() const override;
    DECLARE_OBJECT_SERIALIZE()

    // ---- Texture
    int GetDimension() const override { return m_TextureDimension; }
    // The unpadded copy's ID when one was uploaded (a padded texture); else
    // the texture's own, which holds the unpadded pixels.
    TextureID GetUnscaledTextureID() const override { return m_UnscaledTextureUploaded ? m_UnscaledTexID : m_TexID; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool IsNPOTAllowed() const override;
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    void ApplySettings() override;
    // Deletes both device textures, unless a script made the texture
    // non-readable (its pixels then exist only there) and force is not set.
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;
    bool ExtractImageImpl(ImageReference* image, ImageReference::BlitMode mode, bool useMipMap, int imageIndex) const override;

    // ---- 2D texture
    // Makes the device texture (and the unscaled one where the sizes differ)
    // from the CPU copy; a non-readable texture then drops its copy.
    virtual void UploadTexture(bool forceRecreate);
    // Fills the upload-side fields of a streamed upload.
    virtual void UpdateFileTextureUploadInstruction(FileTextureUploadInstruction* instruction);
    // The pending streamed upload (null when none).
    virtual AsyncFence GetAsyncFence() const { return m_AsyncFence; }
    void SetAsyncFence(const AsyncFence& fence) { m_AsyncFence = fence; }
    // The pixel format; ARGB32 without pixel data.
    virtual TextureFormat GetDataFormat() const { return m_Format < 0 ? kTexFormatARGB32 : (TextureFormat)m_Format; }
    // Creates an empty texture: edges 1 to kMaxSize, a valid format, the
    // creation flags above, imageCount images, mipCount levels (-1: the whole
    // chain with kTextureCreateMipMap, else 1). False with a message for a bad
    // size or format, without one when the sizes overflow 32 bits.
    virtual bool InitTexture(int width, int height, int format, int flags, int imageCount, int mipCount, intptr_t nativeTexture);
    // Rebuilds the mip maps, then uploads.
    virtual void UpdateImageData();
    // Uploads without touching the mip maps.
    virtual void UpdateImageDataDontTouchMipmap();
    // Rebuilds every image's chain from level 0 (uncompressed formats only).
    virtual void RebuildMipMap();

    // The CPU copy (null when there is none). Writers call UnshareTextureData
    // first, or go through GetWriteImageReference.
    const SharedTextureData* GetTextureData() const { return m_TexData; }
    const uint8_t* GetRawImageData(int image = 0) const;
    // A writable reference to a mip level of an image, unsharing the block first.
    bool GetWriteImageReference(ImageReference* image, int imageIndex, int mip);
    // Replaces a block that the device (or anyone) still shares by a private copy.
    void UnshareTextureData();
    int GetImageCount() const;
    // The pixels' format; meaningful only with image data.
    TextureFormat GetImageFormat() const { return GetDataFormat(); }
    bool HasImageData() const;

    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsReadAllowed() const { return m_ReadAllowed; }
    void SetReadAllowed(bool allowed) { m_ReadAllowed = allowed; }
    bool IsUnreloadable() const { return m_IsUnreloadable; }
    void SetIsUnreloadable(bool unreloadable) { m_IsUnreloadable = unreloadable; }
    bool IsPowerOfTwo() const { return m_IsPowerOfTwo; }
    bool IsTextureUploaded() const { return m_TextureUploaded; }
    bool IsUnscaledTextureUploaded() const { return m_UnscaledTextureUploaded; }
    int GetCreationFlags() const { return m_CreationFlags; }
    const StreamingInfo& GetStreamData() const { return m_StreamData; }
    void SetStreamData(const StreamingInfo& info) { m_StreamData = info; }

    void UpdatePOTStatus();
    // Releases the CPU copy and deletes both device textures.
    void DestroyTexture();
    void DeleteGfxTexture();
    // The block for the main device texture and the one for the unscaled
    // texture (each a reference the caller releases).
    void CreateScaledAndPaddedData(SharedTextureData** scaled, SharedTextureData** padded);
    // Fills a streamed upload (false when the texture is not streamed).
    bool CreateFileTextureUploadInstruction(FileTextureUploadInstruction* instruction);

    // ---- pixel access (Texture2DPixelAccess.cpp)
    bool CheckHasPixelData() const;
    void SetPixel(int image, int x, int y, const ColorRGBAf& color);
    ColorRGBAf GetPixelBilinear(int image, float u, float v) const;
    bool GetPixels(int x, int y, int width, int height, int mip, ColorRGBA32* colors, int image = 0) const;
    bool GetPixels32(int mip, ColorRGBA32* colors, int count) const;
    void SetPixels32(int mip, const ColorRGBA32* colors, int count);
    void ReadPixels(int image, int x, int y, int width, int height, int destX, int destY, bool flipped, bool recomputeMipMaps);
    bool EncodeToPNG(std::vector<uint8_t>& encoded);
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);

protected:
    // Releases the CPU copy; with keepDevice the device textures stay.
    void ReleaseTextureData();
    bool InitTextureInternal(int width, int height, TextureFormat format, int imageSize, int flags, int imageCount, int mipCount);
    SharedTextureData* AllocateScaledOrPaddedData(TextureFormat format) const;
    MemLabelIdentifier GetTextureDataLabel() const;

    int m_TextureDimension = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_Format = -1;
    int m_GLWidth = 0;
    int m_GLHeight = 0;
    int m_CreationFlags = 0;
    bool m_IsPowerOfTwo = true;
    bool m_TextureUploaded = false;
    bool m_UnscaledTextureUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_IsUnreloadable = false;
    TextureID m_UnscaledTexID;
    StreamingInfo m_StreamData;
    AsyncFence m_AsyncFence;

    // Transfer helpers (Texture2D.cpp).
    template<class TransferFunction>
    void TransferImageData(TransferFunction& transfer, int completeImageSize, int imageCount, int mipCount, bool mipMapVersion1);
    bool ValidateLoadedImage(int width, int height, int format, int completeImageSize, int imageCount, int mipCount, uint64_t storedBytes,
                             bool streamed) const;
};

// Uploads a 2D texture's mip chain (size bytes) through the device: skips
// the master limit's top levels (never below 8 texels), then levels the
// device cannot take; a chain still too large uploads the 1x1 placeholder.
// False, with nothing uploaded, without data.
bool UploadTexture2DData(TextureID texture, const uint8_t* data, size_t size, int width, int height, int mipCount, TextureFormat format,
                         unsigned uploadFlags, int usageMode, TextureColorSpace colorSpace, int masterTextureLimit, GfxDevice& device);

// Swaps the 16-bit words of formats 2, 7 and 13 and the 32-bit words of
// format 6 (data read from the other byte order); nothing else.
void ConvertTextureEndianessRead(TextureFormat format, uint8_t* data, size_t size);

// Where a streamed texture's pixels may be read from: its path resolved
// inside the data folder or a mounted archive, with offset + size inside
// the file. Empty when the path escapes or the range does not fit.
std::string ResolveStreamedTexturePath(const StreamingInfo& info);

void RegisterClass_Texture2D();
