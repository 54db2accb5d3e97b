#include "Runtime/Graphics/Texture2D.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/AsyncUploadManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions/StoredEnum.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

bool Texture2D::s_ScreenReadAllowed = true;

namespace
{
    // What uploads in place of a texture too large for the device.
    const uint8_t kDummyTextureData[4] = {0xFF, 0x80, 0x80, 0xFF};

    bool IsPowerOfTwoEdge(int value) { return value > 0 && (value & (value - 1)) == 0; }

    void ReleaseBlock(SharedTextureData*& block)
    {
        if (block != nullptr)
            block->Release(kMemTexture);
        block = nullptr;
    }

    int LevelEdge(int edge, int level) { return std::max(edge >> level, 1); }

    // The bytes of a block level from its start to the end of the block's storage.
    size_t BytesFrom(const SharedTextureData& block, const uint8_t* pixels)
    {
        const uint8_t* end = block.GetData() + block.GetDataSize();
        return pixels != nullptr && pixels < end ? (size_t)(end - pixels) : 0;
    }

    // A compressed level as whole blocks: the size rules store some formats
    // (ETC, EAC) without rounding their edges up to blocks, so a level whose
    // edges are not block multiples is copied into a zero-padded buffer
    // before a decoder or a block copy reads its last row of blocks.
    const uint8_t* WholeBlocks(TextureFormat format, int width, int height, const uint8_t* pixels, size_t available, std::vector<uint8_t>& padded)
    {
        const int edge = std::max(GetTextureFormatBlockEdge(format), 1);
        const int roundedWidth = (width + edge - 1) / edge * edge;
        const int roundedHeight = (height + edge - 1) / edge * edge;
        const int64_t needed = CalculateImageSize(roundedWidth, roundedHeight, format);
        if (needed <= 0 || (uint64_t)needed <= available)
            return pixels;
        padded.assign((size_t)needed, 0);
        std::memcpy(padded.data(), pixels, available);
        return padded.data();
    }

    // A level of the source into the destination reference: scaled with a
    // blit mode, or copied to the top-left and padded with the edge pixels.
    bool ExtractImage(const SharedTextureData& source, ImageReference& destination, ImageReference::BlitMode mode, bool chooseLevel, int image)
    {
        int level = chooseLevel ? SourceMipLevelForBlit(source.GetWidth(), source.GetHeight(), destination.GetWidth(), destination.GetHeight()) : 0;
        level = std::clamp(level, 0, std::max(source.GetMipCount() - 1, 0));
        const int width = LevelEdge(source.GetWidth(), level);
        const int height = LevelEdge(source.GetHeight(), level);
        const TextureFormat format = source.GetFormat();
        Image decoded;
        ImageReference level0;
        if (IsCompressedTextureFormat(format))
        {
            const int roundedWidth = (width + 3) & ~3;
            const int roundedHeight = (height + 3) & ~3;
            decoded.SetImage(roundedWidth, roundedHeight, kTexFormatRGBA32, false);
            const uint8_t* pixels = source.GetImagePointer(image, level);
            std::vector<uint8_t> padded;
            if (pixels == nullptr)
                return false;
            pixels = WholeBlocks(format, width, height, pixels, BytesFrom(source, pixels), padded);
            if (!DecompressNativeTextureFormatWithMipLevel(format, roundedWidth, roundedHeight, level, pixels, roundedWidth, roundedHeight,
                                                           decoded.GetImageData()))
                return false;
            level0 = decoded.ClipImage(0, 0, width, height);
        }
        else if (!source.GetImageReference(&level0, image, level))
            return false;
        if (mode != ImageReference::kBlitCopy)
            destination.BlitImage(level0, mode);
        else
        {
            destination.BlitImage(0, 0, level0);
            PadImageBorder(destination, std::min(width, destination.GetWidth()), std::min(height, destination.GetHeight()));
        }
        return true;
    }

    void ExtractMipLevel(const SharedTextureData& source, SharedTextureData& destination, int image, int level, bool allowCompressedCopy, bool scale)
    {
        if (!source.HasStorage())
            return;
        const int width = LevelEdge(destination.GetWidth(), level);
        const int height = LevelEdge(destination.GetHeight(), level);
        if (allowCompressedCopy && IsCompressedTextureFormat(destination.GetFormat()))
        {
            int sourceLevel = SourceMipLevelForBlit(source.GetWidth(), source.GetHeight(), width, height);
            sourceLevel = std::clamp(sourceLevel, 0, std::max(source.GetMipCount() - 1, 0));
            const uint8_t* from = source.GetImagePointer(image, sourceLevel);
            uint8_t* to = destination.GetImagePointer(image, level);
            if (from != nullptr && to != nullptr)
            {
                const int sourceWidth = LevelEdge(source.GetWidth(), sourceLevel);
                const int sourceHeight = LevelEdge(source.GetHeight(), sourceLevel);
                std::vector<uint8_t> padded;
                from = WholeBlocks(source.GetFormat(), sourceWidth, sourceHeight, from, BytesFrom(source, from), padded);
                BlitCopyCompressedImage(destination.GetFormat(), from, sourceWidth, sourceHeight, to, width, height, false);
            }
            return;
        }
        ImageReference target;
        if (destination.GetImageReference(&target, image, level))
            ExtractImage(source, target, scale ? ImageReference::kBlitBilinearScale : ImageReference::kBlitCopy, true, image);
    }

    // Logs with the texture as context.
    void ErrorStringObject(const char* message, const Object* object)
    {
        DebugStringToFile(message, 0, __FILE__, __LINE__, kError, object != nullptr ? object->GetInstanceID() : 0);
    }
}

Texture2D::Texture2D(MemLabelIdentifier label, ObjectCreationMode mode) : Texture(label, mode), m_UnscaledTexID(CreateTextureID()) {}

Texture2D::~Texture2D()
{
    // 0 after the main-thread clean-up: the map is the main thread's.
    if (m_UnscaledTexID != 0)
        RemoveFromTextureIDMap(m_UnscaledTexID);
    ReleaseBlock(m_TexData);
    if (IsGfxDevice())
        DeleteGfxTexture();
}

Object* Texture2D::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<Texture2D>(label, mode); }

void Texture2D::RegisterClass()
{
    if (Object::ClassIDToRTTI(Texture::GetClassIDStatic()) == nullptr)
        Texture::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Texture::GetClassIDStatic(), "Texture2D", (int)sizeof(Texture2D), &Texture2D::PRODUCE, false, false);
}

MemLabelIdentifier Texture2D::GetTextureDataLabel() const
{
    return GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
}

void Texture2D::MainThreadCleanup()
{
    if (IsGfxDevice())
        DeleteGfxTexture();
    RemoveFromTextureIDMap(m_UnscaledTexID);
    if (m_UnscaledTexID != 0)
    {
        if (GfxDevice* device = GetUncheckedRealGfxDevice())
            device->FreeTextureID(m_UnscaledTexID);
        m_UnscaledTexID = 0;
    }
    Texture::MainThreadCleanup();
}

void Texture2D::Reset()
{
    Texture::Reset();
}

int Texture2D::GetRuntimeMemorySize() const
{
    return Texture::GetRuntimeMemorySize() + (m_TexData != nullptr ? (int)std::min<size_t>(m_TexData->GetDataSize(), INT_MAX / 2) : 0);
}

bool Texture2D::IsNPOTAllowed() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.npotTextures == kNPOTNone)
        return false;
    if (caps.npotTextures == kNPOTRestricted && caps.compressedTexturesNeedPOT && IsCompressedTextureFormat(GetDataFormat()))
        return false;
    return HasMipMap() ? caps.npotTextures == kNPOTFull : true;
}

void Texture2D::UpdatePOTStatus()
{
    m_IsPowerOfTwo = IsPowerOfTwoEdge(m_Width) && IsPowerOfTwoEdge(m_Height);
    if (!m_IsPowerOfTwo && !HasMipMap() && GetGraphicsCaps().npotTextures == kNPOTRestricted)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

int Texture2D::GetImageCount() const { return m_TexData != nullptr ? m_TexData->GetImageCount() : 0; }

bool Texture2D::HasImageData() const { return m_TexData != nullptr && m_TexData->HasStorage(); }

const uint8_t* Texture2D::GetRawImageData(int image) const
{
    return m_TexData != nullptr ? m_TexData->GetImagePointer(image, 0) : nullptr;
}

void Texture2D::UnshareTextureData()
{
    if (m_TexData == nullptr || m_TexData->GetRefCount() == 1)
        return;
    SharedTextureData* copy = NewSharedTextureData(GetTextureDataLabel(), *m_TexData);
    ReleaseBlock(m_TexData);
    m_TexData = copy;
}

bool Texture2D::GetWriteImageReference(ImageReference* image, int imageIndex, int mip)
{
    UnshareTextureData();
    return m_TexData != nullptr && m_TexData->GetImageReference(image, imageIndex, mip);
}

void Texture2D::ReleaseTextureData() { ReleaseBlock(m_TexData); }

void Texture2D::DeleteGfxTexture()
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (m_TextureUploaded && device != nullptr)
        device->DeleteTexture(m_TexID);
    if (m_UnscaledTextureUploaded && device != nullptr)
        device->DeleteTexture(m_UnscaledTexID);
    m_TextureUploaded = false;
    m_UnscaledTextureUploaded = false;
}

void Texture2D::DestroyTexture()
{
    ReleaseTextureData();
    DeleteGfxTexture();
}

bool Texture2D::InitTexture(int width, int height, int formatCode, int flags, int imageCount, int mipCount, intptr_t nativeTexture)
{
    if ((unsigned)width > (unsigned)kMaxSize || (unsigned)height > (unsigned)kMaxSize)
    {
        ErrorStringObject("Texture has out of range width / height", this);
        return false;
    }
    const TextureFormat format = (TextureFormat)formatCode;
    if (!IsValidTextureFormat(format))
    {
        ErrorStringObject("TextureFormat is invalid!", this);
        return false;
    }
    const bool mipmapped = (flags & kTextureCreateMipMap) != 0;
    int64_t imageSize;
    int count;
    if (mipCount != -1)
    {
        imageSize = mipmapped ? CalculateImageMipMapSize(width, height, format) : CalculateImageSize(width, height, format);
        count = mipCount;
    }
    else if (mipmapped)
    {
        count = CalculateMipMapCount3D(GetNextAllowedTextureSize(width, true, format), GetNextAllowedTextureSize(height, true, format), 1);
        imageSize = CalculateImageMipMapSize(width, height, format);
    }
    else
    {
        imageSize = CalculateImageSize(width, height, format);
        count = 1;
    }
    if (imageCount < 1)
        return false;
    const uint64_t total = (uint64_t)imageSize * (uint64_t)imageCount + (uint64_t)GetBytesForOnePixel(format);
    if (imageSize < 0 || total > (uint64_t)INT_MAX)
        return false;
    if (nativeTexture != 0 && IsGfxDevice())
    {
        GetGfxDevice().RegisterNativeTexture(m_TexID, nativeTexture, kTexDim2D);
        flags |= kTextureCreateNoStorage;
    }
    return InitTextureInternal(width, height, format, (int)imageSize, flags, imageCount, count);
}

bool Texture2D::InitTextureInternal(int width, int height, TextureFormat format, int imageSize, int flags, int imageCount, int mipCount)
{
    if ((flags & kTextureCreateKeepDevice) != 0)
        ReleaseTextureData();
    else
        DestroyTexture();
    m_CreationFlags = flags;
    m_TextureDimension = kTexDim2D;
    m_Width = width;
    m_Height = height;
    m_Format = format;
    const bool mipmapped = (flags & kTextureCreateMipMap) != 0;
    m_GLWidth = GetNextAllowedTextureSize(width, mipmapped, format);
    m_GLHeight = GetNextAllowedTextureSize(height, mipmapped, format);
    m_MipCount = 1;
    if (mipCount > 0 && mipCount <= CalculateMipMapCount3D(m_GLWidth, m_GLHeight, 1))
        m_MipCount = mipCount;
    if ((flags & kTextureCreateNoStorage) == 0)
        m_TexData = NewSharedTextureData(GetTextureDataLabel(), width, height, format, imageSize, imageCount, m_MipCount,
                                         (flags & kTextureCreateNoFill) == 0, true);
    SetTexelSize(1.0F / (float)std::max(m_GLWidth, 1), 1.0F / (float)std::max(m_GLHeight, 1));
    UpdatePOTStatus();
    return true;
}

SharedTextureData* Texture2D::AllocateScaledOrPaddedData(TextureFormat format) const
{
    const bool mipmapped = HasMipMap();
    const int width = GetNextAllowedTextureSize(m_Width, mipmapped, GetDataFormat());
    const int height = GetNextAllowedTextureSize(m_Height, mipmapped, GetDataFormat());
    const int mipCount = mipmapped ? CalculateMipMapCount3D(width, height, 1) : 1;
    const int64_t imageSize = mipmapped ? CalculateImageMipMapSize(width, height, format) : CalculateImageSize(width, height, format);
    return NewSharedTextureData(GetTextureDataLabel(), width, height, format, (int)imageSize, GetImageCount(), mipCount, true, true);
}

void Texture2D::CreateScaledAndPaddedData(SharedTextureData** scaled, SharedTextureData** padded)
{
    if (m_TextureDimension == 1)
        m_TextureDimension = kTexDim2D;
    const TextureFormat format = GetDataFormat();
    const int multiple = GetTextureSizeAllowedMultiple(format);
    if (m_Width % multiple == 0 && m_Height % multiple == 0 && (m_IsPowerOfTwo || IsNPOTAllowed()))
    {
        m_TexData->AddRef();
        m_TexData->AddRef();
        *scaled = m_TexData;
        *padded = m_TexData;
        SetTexelSize(1.0F / (float)std::max(m_Width, 1), 1.0F / (float)std::max(m_Height, 1));
        return;
    }
    const bool alwaysPadded = m_UsageMode == kTexUsageAlwaysPadded;
    SharedTextureData* main = nullptr;
    if (!alwaysPadded)
        main = AllocateScaledOrPaddedData(IsCompressedTextureFormat(format) ? kTexFormatRGBA32 : format);
    SharedTextureData* unscaled = AllocateScaledOrPaddedData(format);
    for (int image = 0; image < GetImageCount(); ++image)
    {
        for (int level = 0; level < m_MipCount; ++level)
        {
            if (main != nullptr && level < main->GetMipCount())
                ExtractMipLevel(*m_TexData, *main, image, level, false, true);
            if (level < unscaled->GetMipCount())
                ExtractMipLevel(*m_TexData, *unscaled, image, level, true, false);
        }
    }
    if (alwaysPadded)
    {
        m_TexData->AddRef();
        *scaled = unscaled;
        *padded = m_TexData;
    }
    else
    {
        *scaled = main;
        *padded = unscaled;
    }
}

bool UploadTexture2DData(TextureID texture, const uint8_t* data, size_t size, int width, int height, int mipCount, TextureFormat format,
                         unsigned uploadFlags, int usageMode, TextureColorSpace colorSpace, int masterTextureLimit, GfxDevice& device)
{
    if (data == nullptr || size == 0 || size > 0x7FFFFFFF || width <= 0 || height <= 0 || mipCount <= 0)
        return false;
    int skip = std::max(0, std::min(masterTextureLimit, mipCount - 1));
    while (skip >= 1 && ((width >> skip) < 8 || (height >> skip) < 8))
        --skip;
    const int maxSize = GetGraphicsCaps().maxTextureSize;
    while (skip < mipCount - 1 && (LevelEdge(width, skip) > maxSize || LevelEdge(height, skip) > maxSize))
        ++skip;
    const int levelWidth = LevelEdge(width, skip);
    const int levelHeight = LevelEdge(height, skip);
    if (levelWidth > maxSize || levelHeight > maxSize)
    {
        device.UploadTexture2D(texture, kTexDim2D, kDummyTextureData, (int)sizeof(kDummyTextureData), 1, 1, kTexFormatARGB32, 1, uploadFlags,
                               (TextureUsageMode)usageMode, colorSpace);
        return true;
    }
    const int64_t offset = CalculateMipMapOffset(width, height, format, skip);
    if (offset < 0 || (uint64_t)offset >= size)
        return false;
    device.UploadTexture2D(texture, kTexDim2D, data + offset, (int)(size - (size_t)offset), levelWidth, levelHeight, format, mipCount - skip,
                           uploadFlags, (TextureUsageMode)usageMode, colorSpace);
    return true;
}

void Texture2D::UploadTexture(bool forceRecreate)
{
    if (m_TexData == nullptr || !m_TexData->HasStorage())
    {
        ErrorStringObject("No texture data available to upload", this);
        return;
    }
    if (m_Width == 0 || m_Height == 0 || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    SharedTextureData* main = nullptr;
    SharedTextureData* unscaled = nullptr;
    CreateScaledAndPaddedData(&main, &unscaled);
    if (m_UsageMode == kTexUsageAlwaysPadded)
    {
        m_GLWidth = main->GetWidth();
        m_GLHeight = main->GetHeight();
        SetTexelSize(1.0F / (float)m_GLWidth, 1.0F / (float)m_GLHeight);
    }
    const int mipCount = HasMipMap() ? CalculateMipMapCount3D(m_GLWidth, m_GLHeight, 1) : 1;
    const unsigned flag4 = (m_CreationFlags & kTextureCreateUploadFlag4) != 0 ? kUploadTextureFlag4 : 0;
    unsigned flags = kUploadTextureDefault | flag4;
    if (forceRecreate || !m_TextureUploaded)
        flags |= kUploadTextureDontUseSubImage;
    if (m_IsReadable)
        flags |= kUploadTextureReadable;
    const TextureColorSpace colorSpace = GetActiveTextureColorSpace();
    UploadTexture2DData(m_TexID, main->GetData(), main->GetDataSize(), main->GetWidth(), main->GetHeight(), std::min(mipCount, main->GetMipCount()),
                        main->GetFormat(), flags, m_UsageMode, colorSpace, GetMasterTextureLimit(), device);
    InsertIntoTextureIDMap(m_TexID, this);
    m_TextureSettings.Apply(device, m_TexID, kTexDim2D, main->GetMipCount() > 1, colorSpace, GetShadowSamplingMode());
    m_TextureUploaded = true;
    device.ReleaseSharedTextureData(main);

    if (m_UsageMode == kTexUsageAlwaysPadded || (m_Width == m_GLWidth && m_Height == m_GLHeight))
        ReleaseBlock(unscaled);
    else
    {
        unsigned unscaledFlags = kUploadTextureDefault | flag4;
        if (forceRecreate || !m_UnscaledTextureUploaded)
            unscaledFlags |= kUploadTextureDontUseSubImage;
        UploadTexture2DData(m_UnscaledTexID, unscaled->GetData(), unscaled->GetDataSize(), unscaled->GetWidth(), unscaled->GetHeight(),
                            std::min(mipCount, unscaled->GetMipCount()), unscaled->GetFormat(), unscaledFlags, m_UsageMode, colorSpace,
                            GetMasterTextureLimit(), device);
        m_UnscaledTextureUploaded = true;
        InsertIntoTextureIDMap(m_UnscaledTexID, this);
        m_TextureSettings.Apply(device, m_UnscaledTexID, kTexDim2D, unscaled->GetMipCount() > 1, colorSpace, GetShadowSamplingMode());
        device.ReleaseSharedTextureData(unscaled);
    }
    device.SetTextureName(m_TexID, GetName());
    if (!m_IsReadable)
        ReleaseTextureData();
}

void Texture2D::ApplySettings()
{
    Texture::ApplySettings();
    if (m_UnscaledTextureUploaded)
        m_TextureSettings.Apply(m_UnscaledTexID, (TextureDimension)GetDimension(), HasMipMap(), GetActiveTextureColorSpace(), GetShadowSamplingMode());
}

void Texture2D::UnloadFromGfxDevice(bool forceUnloadAll)
{
    if (m_IsUnreloadable && !forceUnloadAll)
        return;
    DeleteGfxTexture();
}

void Texture2D::UploadToGfxDevice()
{
    if (m_IsUnreloadable)
        return;
    if (m_TexData != nullptr || m_IsReadable)
    {
        UploadTexture(true);
        return;
    }
    // The pixels live only in the file: load the object again, keeping the
    // sampler settings a script may have changed.
    const TextureSettings saved = m_TextureSettings;
    if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->ReloadFromDisk(*this);
    m_TextureSettings = saved;
    ApplySettings();
}

void Texture2D::UpdateImageData()
{
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::UpdateImageDataDontTouchMipmap() { UploadTexture(false); }

void Texture2D::RebuildMipMap()
{
    if (!HasMipMap() || m_TexData == nullptr || !m_TexData->HasStorage())
        return;
    if (IsCompressedTextureFormat(GetDataFormat()))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", this);
        return;
    }
    UnshareTextureData();
    for (int image = 0; image < m_TexData->GetImageCount(); ++image)
        CreateMipMap(m_TexData->GetImagePointer(image, 0), m_Width, m_Height, 1, GetDataFormat());
}

bool Texture2D::ExtractImageImpl(ImageReference* image, ImageReference::BlitMode mode, bool useMipMap, int imageIndex) const
{
    if (m_TexData == nullptr || !m_TexData->HasStorage())
    {
        ErrorStringObject("Texture is not accessible.", this);
        return false;
    }
    return ExtractImage(*m_TexData, *image, mode, useMipMap, imageIndex);
}

void Texture2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeFromLoad(mode);
    if ((mode & 0x20) != 0)
        return;
    if (!m_StreamData.path.empty() && m_AsyncFence.instruction != nullptr)
    {
        InsertIntoTextureIDMap(m_TexID, this);
        if (m_TexData != nullptr && (m_TexData->GetWidth() != m_GLWidth || m_TexData->GetHeight() != m_GLHeight) &&
            m_UsageMode != kTexUsageAlwaysPadded)
            InsertIntoTextureIDMap(m_UnscaledTexID, this);
        if (IsGfxDevice())
        {
            int timeSliceMs, bufferSizeMB;
            GetGfxAsyncUploadSettings(timeSliceMs, bufferSizeMB);
            GetGfxDevice().SyncAsyncResourceUpload(m_TexID, m_AsyncFence, bufferSizeMB);
        }
        m_AsyncFence = AsyncFence();
        ReleaseTextureData();
        return;
    }
    if (m_TexData != nullptr)
        UploadTexture(false);
}

void Texture2D::AwakeFromLoadThreaded()
{
    Texture::AwakeFromLoadThreaded();
    if (m_StreamData.path.empty() || m_TexData == nullptr)
        return;
    AsyncUploadManager& manager = GetAsyncUploadManager();
    FileTextureUploadInstruction* instruction = manager.CreateInstruction();
    if (instruction == nullptr)
        return;
    // A refused path, or a file gone or shorter than the range, leaves the
    // texture without an upload; the instruction goes back to the pool.
    if (!CreateFileTextureUploadInstruction(instruction))
    {
        manager.ReleaseInstruction(instruction);
        return;
    }
    m_AsyncFence = manager.UploadStreamingTexture(instruction);
    m_TextureUploaded = true;
}

bool Texture2D::CreateFileTextureUploadInstruction(FileTextureUploadInstruction* instruction)
{
    if (m_StreamData.path.empty() || m_TexData == nullptr)
        return false;
    const std::string path = ResolveStreamedTexturePath(m_StreamData);
    if (path.empty())
    {
        ErrorStringObject("Texture streaming data refused: the path leaves the data folder or the range exceeds the file", this);
        return false;
    }
    instruction->uploadFlags = m_TextureUploaded ? kUploadTextureDefault : (kUploadTextureDefault | kUploadTextureDontUseSubImage);
    if (GetClassID() == Texture2D::GetClassIDStatic() && (m_CreationFlags & kTextureCreateUploadFlag4) != 0)
        instruction->uploadFlags = m_TextureUploaded ? 0x5 : 0x7;
    instruction->scaled = TextureData();
    instruction->padded = TextureData();
    instruction->format = m_TexData->GetFormat();
    instruction->path = path;
    instruction->name = GetName();
    instruction->fileOffset = m_StreamData.offset;
    instruction->width = m_Width;
    instruction->height = m_Height;
    UploadSettings settings;
    settings.mipCount = m_TexData->GetMipCount();
    settings.usageMode = m_UsageMode;
    settings.colorSpace = GetActiveTextureColorSpace();
    settings.dimension = m_TextureDimension == 1 ? kTexDim2D : m_TextureDimension;
    settings.mipMap = m_TexData->GetMipCount() > 1;
    instruction->settings = PackUploadSettings(settings);
    instruction->userPointer = this;
    UpdateFileTextureUploadInstruction(instruction);
    return true;
}

void Texture2D::UpdateFileTextureUploadInstruction(FileTextureUploadInstruction* instruction)
{
    UploadSettings settings = UnpackUploadSettings(instruction->settings);
    instruction->imageSize = (size_t)m_TexData->GetImageSize();
    instruction->imageCount = m_TexData->GetImageCount();
    settings.wrap = m_TextureSettings.m_WrapMode;
    const TextureFormat format = m_TexData->GetFormat();
    const int multiple = GetTextureSizeAllowedMultiple(format);
    const bool mipmapped = m_TexData->GetMipCount() > 1;
    if (m_Width % multiple == 0 && m_Height % multiple == 0 && (m_IsPowerOfTwo || IsNPOTAllowed()))
    {
        settings.convertedCopies = false;
        SetTexelSize(1.0F / (float)std::max(m_Width, 1), 1.0F / (float)std::max(m_Height, 1));
    }
    else
    {
        settings.convertedCopies = true;
        const TextureFormat scaledFormat = IsCompressedTextureFormat(format) ? kTexFormatRGBA32 : format;
        auto setSize = [&](TextureData& record, TextureFormat recordFormat) {
            record.format = recordFormat;
            record.width = GetNextAllowedTextureSize(m_Width, mipmapped, format);
            record.height = GetNextAllowedTextureSize(m_Height, mipmapped, format);
            record.imageSize = (size_t)(mipmapped ? CalculateImageMipMapSize(record.width, record.height, recordFormat)
                                                  : CalculateImageSize(record.width, record.height, recordFormat));
            record.imageCount = m_TexData->GetImageCount();
        };
        setSize(instruction->scaled, scaledFormat);
        setSize(instruction->padded, format);
        if (m_UsageMode == kTexUsageAlwaysPadded)
        {
            m_GLWidth = instruction->padded.width;
            m_GLHeight = instruction->padded.height;
        }
    }
    const int mipCount = mipmapped ? CalculateMipMapCount3D(m_GLWidth, m_GLHeight, 1) : 1;
    instruction->scaled.mipCount = mipCount;
    instruction->padded.mipCount = mipCount;
    settings.mipCount = mipCount;
    if (m_TexData->GetWidth() == m_GLWidth && m_TexData->GetHeight() == m_GLHeight)
        settings.paddedToUnscaled = false;
    else if (m_UsageMode != kTexUsageAlwaysPadded)
    {
        settings.paddedToUnscaled = true;
        m_UnscaledTextureUploaded = true;
        instruction->unscaledTextureID = m_UnscaledTexID;
    }
    if (m_UsageMode == kTexUsageAlwaysPadded)
        SetTexelSize(1.0F / (float)std::max(m_GLWidth, 1), 1.0F / (float)std::max(m_GLHeight, 1));
    settings.filter = m_TextureSettings.m_FilterMode;
    settings.aniso = m_TextureSettings.GetAniso();
    instruction->mipBias = m_TextureSettings.m_MipBias;
    instruction->settings = PackUploadSettings(settings);
    instruction->textureID = m_TexID;
}

std::string ResolveStreamedTexturePath(const StreamingInfo& info)
{
    const std::string path(info.path.c_str());
    if (path.empty() || path.find('\\') != std::string::npos || !IsExternalPathConfined(path))
        return std::string();
    // Inside the data folder (relative paths) or a mounted archive, and the
    // range within the file.
    FileSystem* fileSystem = GetFileSystem();
    const std::string resolved = fileSystem != nullptr ? fileSystem->ToAbsolute(path.c_str()) : path;
    const uint64_t length = GetFileLength(resolved);
    if ((uint64_t)info.offset + (uint64_t)info.size > length)
        return std::string();
    return resolved;
}

void ConvertTextureEndianessRead(TextureFormat format, uint8_t* data, size_t size)
{
    if (format == kTexFormatARGB4444 || format == kTexFormatRGB565 || format == kTexFormatRGBA4444)
    {
        for (size_t i = 0; i + 1 < size; i += 2)
            std::swap(data[i], data[i + 1]);
    }
    else if (format == kTexFormatARGBFloat)
    {
        for (size_t i = 0; i + 3 < size; i += 4)
        {
            std::swap(data[i], data[i + 3]);
            std::swap(data[i + 1], data[i + 2]);
        }
    }
}

bool Texture2D::ValidateLoadedImage(int width, int height, int format, int completeImageSize, int imageCount, int mipCount, uint64_t storedBytes,
                                    bool) const
{
    if (format < 0 || format >= kTexFormatTotalCount || !IsValidTextureFormat((TextureFormat)format))
        return false;
    if (width < 0 || height < 0 || width > kMaxSize || height > kMaxSize)
        return false;
    if (imageCount != 1 && !(imageCount == 6 && GetClassID() != Texture2D::GetClassIDStatic()))
        return false;
    const TextureFormat textureFormat = (TextureFormat)format;
    const bool mipmapped = mipCount > 1;
    const int chain = CalculateMipMapCount3D(GetNextAllowedTextureSize(width, mipmapped, textureFormat),
                                             GetNextAllowedTextureSize(height, mipmapped, textureFormat), 1);
    if (mipCount < 1 || mipCount > std::max(chain, CalculateMipMapCount3D(width, height, 1)))
        return false;
    const int64_t expected = mipmapped ? CalculateImageMipMapSize(width, height, textureFormat) : CalculateImageSize(width, height, textureFormat);
    if (expected != (int64_t)completeImageSize)
        return false;
    const uint64_t total = (uint64_t)expected * (uint64_t)imageCount;
    if (total + (uint64_t)GetBytesForOnePixel(textureFormat) > (uint64_t)INT_MAX)
        return false;
    return storedBytes == total || storedBytes == 0;
}

template<class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    UnshareTextureData();
    Texture::Transfer(transfer);
    transfer.SetVersion(2);
    int width = m_Width;
    int height = m_Height;
    int completeImageSize = m_TexData != nullptr ? m_TexData->GetImageSize() : 0;
    int format = m_Format;
    int mipCount = m_MipCount;
    bool mipMap = m_MipCount > 1;
    int imageCount = m_TexData != nullptr ? m_TexData->GetImageCount() : 1;
    transfer.Transfer(width, "m_Width", 16);
    transfer.Transfer(height, "m_Height", 16);
    transfer.Transfer(completeImageSize, "m_CompleteImageSize", 16);
    transfer.Transfer(format, "m_TextureFormat", 1);
    if (transfer.IsOldVersion(1))
        transfer.Transfer(mipMap, "m_MipMap");
    else
        transfer.Transfer(mipCount, "m_MipCount", 16);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", 16);
    transfer.Align();
    transfer.Transfer(imageCount, "m_ImageCount", 16);
    TransferStoredEnum(transfer, m_TextureDimension, "m_TextureDimension", kTexDimUnknown, kTexDimAny, kTexDim2D, this, 1);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    if (transfer.IsReading())
        m_TextureSettings.CheckStoredValues(this);
    transfer.Transfer(m_UsageMode, "m_LightmapFormat");
    TransferStoredEnum(transfer, m_ColorSpace, "m_ColorSpace", kTexColorSpaceLinear, kTexColorSpaceSRGB, kTexColorSpaceLinear, this);

    if (!transfer.IsReading())
    {
        // Streamed pixels are not stored with the object.
        unsigned byteCount = m_StreamData.path.empty() && m_TexData != nullptr ? (unsigned)m_TexData->GetDataSize() : 0;
        transfer.TransferTypeless(&byteCount, "image data", 1);
        transfer.TransferTypelessData(byteCount, m_TexData != nullptr ? m_TexData->GetData() : nullptr);
        transfer.TransferResourceImage(kStreamingResourceImage, "m_StreamData", m_StreamData, nullptr, 0);
        return;
    }

    unsigned byteCount = 0;
    transfer.TransferTypeless(&byteCount, "image data", 1);
    if (transfer.IsOldVersion(1))
    {
        const bool mipmapped = mipMap;
        mipCount = mipmapped ? CalculateMipMapCount3D(GetNextAllowedTextureSize(width, true, (TextureFormat)std::max(format, 0)),
                                                      GetNextAllowedTextureSize(height, true, (TextureFormat)std::max(format, 0)), 1)
                             : 1;
    }
    if (!ValidateLoadedImage(width, height, format, completeImageSize, imageCount, mipCount, byteCount, false))
    {
        // The stored fields do not describe the stored bytes: refuse the
        // object rather than read past its pixel block.
        ErrorStringObject("Texture data is corrupt: the stored size, format or image count does not match its pixels; the texture is left empty", this);
        transfer.TransferTypelessData(byteCount, nullptr);
        StreamingInfo ignored;
        transfer.TransferResourceImage(kStreamingResourceImage, "m_StreamData", ignored, nullptr, 0);
        DestroyTexture();
        m_Width = m_Height = m_GLWidth = m_GLHeight = 0;
        m_Format = -1;
        m_MipCount = 1;
        m_StreamData = StreamingInfo();
        return;
    }
    m_Width = width;
    m_Height = height;
    m_Format = format;
    const bool mipmapped = mipCount > 1;
    m_GLWidth = GetNextAllowedTextureSize(width, mipmapped, (TextureFormat)format);
    m_GLHeight = GetNextAllowedTextureSize(height, mipmapped, (TextureFormat)format);
    m_MipCount = mipCount;
    DestroyTexture();
    const bool allocate = byteCount != 0 || m_IsReadable || (transfer.GetFlags() & kIsBuiltinResourcesFile) != 0;
    m_TexData = NewSharedTextureData(GetTextureDataLabel(), width, height, (TextureFormat)format, completeImageSize, imageCount, mipCount, true,
                                     allocate);
    SetTexelSize(1.0F / (float)std::max(m_GLWidth, 1), 1.0F / (float)std::max(m_GLHeight, 1));
    UpdatePOTStatus();
    transfer.TransferTypelessData(byteCount, byteCount != 0 ? m_TexData->GetData() : nullptr);
    if (byteCount != 0 && transfer.ConvertEndianess())
        ConvertTextureEndianessRead((TextureFormat)format, m_TexData->GetData(), byteCount);
    transfer.TransferResourceImage(kStreamingResourceImage, "m_StreamData", m_StreamData, nullptr, 0);
}

IMPLEMENT_OBJECT_SERIALIZE(Texture2D)

// The cube map writes and reads these fields first.
template void Texture2D::Transfer(StreamedBinaryWrite<false>&);
template void Texture2D::Transfer(StreamedBinaryRead<false>&);
template void Texture2D::Transfer(StreamedBinaryRead<true>&);
template void Texture2D::Transfer(RemapPPtrTransfer&);
template void Texture2D::Transfer(ProxyTransfer&);
template void Texture2D::Transfer(SafeBinaryRead&);

void RegisterClass_Texture2D()
{
    RegisterInitializeClassCallback(Texture2D::GetClassIDStatic(), &Texture2D::RegisterClass, nullptr, nullptr, nullptr);
}
