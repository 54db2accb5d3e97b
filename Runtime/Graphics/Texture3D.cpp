#include "Runtime/Graphics/Texture3D.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"  // upload flags
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    const int kBufferAlignment = 32;
    const int64_t kMaxDataSize = int64_t(1) << 31;

    bool Texture3DIsPowerOfTwoEdge(int value) { return value > 0 && (value & (value - 1)) == 0; }
    bool IsVolumeFormat(int format) { return format >= 1 && format <= 9 && IsValidTextureFormat((TextureFormat)format); }

    // Levels' bytes, each level the product of its edges (at least 1).
    int64_t LevelsSize(int width, int height, int depth, TextureFormat format, int mipCount)
    {
        const int64_t bytesPerPixel = GetBytesForOnePixel(format);
        int64_t size = 0;
        for (int level = 0; level < mipCount; ++level)
            size += bytesPerPixel * std::max(width >> level, 1) * std::max(height >> level, 1) * std::max(depth >> level, 1);
        return size;
    }

    // The buffer with one spare pixel, or null when it cannot be had.
    uint8_t* AllocateBuffer(int64_t dataSize, TextureFormat format)
    {
        const size_t bytes = (size_t)dataSize + (size_t)GetBytesForOnePixel(format);
        return (uint8_t*)malloc_internal(bytes, kBufferAlignment, kMemTexture, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    }
}

Texture3D::Texture3D(MemLabelIdentifier label, ObjectCreationMode mode) : Texture(label, mode) {}

Texture3D::~Texture3D()
{
    FreeBuffer();
    if (IsGfxDevice())
        DeleteGfxTexture();
}

Object* Texture3D::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<Texture3D>(label, mode); }

void Texture3D::RegisterClass()
{
    if (Object::ClassIDToRTTI(Texture::GetClassIDStatic()) == nullptr)
        Texture::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Texture::GetClassIDStatic(), "Texture3D", (int)sizeof(Texture3D), &Texture3D::PRODUCE, false, false);
}

void Texture3D::ErrorWithContext(const char* message) const { DebugStringToFile(message, 0, __FILE__, __LINE__, kError, GetInstanceID()); }

void Texture3D::FreeBuffer()
{
    if (m_Data != nullptr)
        ZUVEV_FREE(kMemTexture, m_Data);
    m_Data = nullptr;
}

void Texture3D::DeleteGfxTexture()
{
    if (m_Uploaded)
        if (GfxDevice* device = GetUncheckedGfxDevice())
            device->DeleteTexture(m_TexID);
    m_Uploaded = false;
}

void Texture3D::Reset()
{
    Texture::Reset();
    m_TextureSettings.Reset();
}

void Texture3D::MainThreadCleanup()
{
    DeleteGfxTexture();
    Texture::MainThreadCleanup();
}

void Texture3D::UnloadFromGfxDevice(bool) { DeleteGfxTexture(); }

int64_t Texture3D::ExpectedDataSize(int width, int height, int depth, int format, int mipCount)
{
    if (!Texture3DIsPowerOfTwoEdge(width) || !Texture3DIsPowerOfTwoEdge(height) || !Texture3DIsPowerOfTwoEdge(depth) || !IsVolumeFormat(format))
        return -1;
    if (width > kMaxEdge || height > kMaxEdge || depth > kMaxEdge)
        return -1;
    if (mipCount < 1 || mipCount > CalculateMipMapCount3D(width, height, depth))
        return -1;
    return LevelsSize(width, height, depth, (TextureFormat)format, mipCount);
}

bool Texture3D::InitTexture(int width, int height, int depth, TextureFormat format, bool mipmapped)
{
    if (!Texture3DIsPowerOfTwoEdge(width) || !Texture3DIsPowerOfTwoEdge(height) || !Texture3DIsPowerOfTwoEdge(depth))
    {
        ErrorWithContext("Texture3D has non-power of two size");
        return false;
    }
    if (!IsVolumeFormat(format))
    {
        ErrorWithContext("Invalid texture format for Texture3D");
        return false;
    }
    if (width > kMaxEdge || height > kMaxEdge || depth > kMaxEdge)
    {
        ErrorWithContext("Texture3D has out of range width / height / depth");
        return false;
    }
    const int mipCount = mipmapped ? CalculateMipMapCount3D(width, height, depth) : 1;
    const int64_t dataSize = LevelsSize(width, height, depth, format, mipCount);
    if (dataSize >= kMaxDataSize)
    {
        ErrorWithContext("Texture3D is too large");
        return false;
    }
    uint8_t* buffer = AllocateBuffer(dataSize, format);
    if (buffer == nullptr)
        return false;
    std::memset(buffer, 0xCD, (size_t)dataSize + (size_t)GetBytesForOnePixel(format));
    FreeBuffer();
    DeleteGfxTexture();
    m_Data = buffer;
    m_DataSize = (uint32_t)dataSize;
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    m_MipCount = mipCount;
    SetTexelSize(1.0F / (float)width, 1.0F / (float)height);
    return true;
}

void Texture3D::UploadTexture(bool forceRecreate)
{
    if (m_Data == nullptr || !IsGfxDevice() || !GetGraphicsCaps().has3DTextures)
        return;
    GfxDevice& device = GetGfxDevice();
    const unsigned flags = forceRecreate || !m_Uploaded ? kUploadTextureDontUseSubImage : 0;
    device.UploadTexture3D(m_TexID, m_Data, (int)m_DataSize, m_Width, m_Height, m_Depth, m_Format, m_MipCount, flags);
    InsertIntoTextureIDMap(m_TexID, this);
    ApplySettings();
    device.SetTextureName(m_TexID, GetName());
    m_Uploaded = true;
}

void Texture3D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeFromLoad(mode);
    if ((mode & ~kInstantiateOrCreateFromCodeAwakeFromLoad) == 0 && m_Data == nullptr)
        return;
    UploadTexture(false);
}

void Texture3D::RebuildMipMap()
{
    if (m_MipCount <= 1 || m_Data == nullptr)
        return;
    if (IsCompressedTextureFormat(m_Format))
    {
        ErrorWithContext("Rebuilding mipmaps of compressed textures is not supported");
        return;
    }
    CreateMipMap(m_Data, m_Width, m_Height, m_Depth, m_Format);
}

void Texture3D::UpdateImageData(bool rebuildMipMaps)
{
    if (rebuildMipMaps)
        RebuildMipMap();
    UploadTexture(false);
}

bool Texture3D::ExtractImageImpl(ImageReference* image, ImageReference::BlitMode mode, bool, int) const
{
    if (m_Data == nullptr)
        return false;
    const ImageReference slice(m_Width, m_Height, m_Width * GetBytesForOnePixel(m_Format), m_Format, m_Data);
    image->BlitImage(slice, mode);
    return true;
}

template<class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
    Texture::Transfer(transfer);
    transfer.SetVersion(2);
    int width = m_Width;
    int height = m_Height;
    int depth = m_Depth;
    int format = m_Format;
    int mipCount = m_MipCount;
    bool mipMap = m_MipCount > 1;
    unsigned dataSize = m_DataSize;
    transfer.Transfer(width, "m_Width", 16);
    transfer.Transfer(height, "m_Height", 16);
    transfer.Transfer(depth, "m_Depth", 16);
    transfer.Transfer(format, "m_Format");
    if (transfer.IsOldVersion(1))
        transfer.Transfer(mipMap, "m_MipMap");
    else
        transfer.Transfer(mipCount, "m_MipCount", 16);
    transfer.Align();
    transfer.Transfer(dataSize, "m_DataSize", 16);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    if (transfer.IsReading())
        m_TextureSettings.CheckStoredValues(this);

    if (!transfer.IsReading())
    {
        unsigned byteCount = m_DataSize;
        transfer.TransferTypeless(&byteCount, "image data", 0);
        transfer.TransferTypelessData(byteCount, m_Data);
        return;
    }

    unsigned byteCount = 0;
    transfer.TransferTypeless(&byteCount, "image data", 0);
    if (transfer.IsOldVersion(1))
    {
        const bool validEdges = Texture3DIsPowerOfTwoEdge(width) && Texture3DIsPowerOfTwoEdge(height) && Texture3DIsPowerOfTwoEdge(depth);
        mipCount = mipMap && validEdges ? CalculateMipMapCount3D(width, height, depth) : 1;
    }
    FreeBuffer();
    DeleteGfxTexture();
    // The upload and the slice extraction read the whole chain the fields
    // describe: refuse stored bytes that do not hold exactly that.
    const int64_t expected = ExpectedDataSize(width, height, depth, format, mipCount);
    if (expected < 0 || expected >= kMaxDataSize || (uint64_t)expected != byteCount)
    {
        ErrorWithContext("Texture3D data is corrupt: the stored size, format or mip count does not match its pixels; the texture is left empty");
        transfer.TransferTypelessData(byteCount, nullptr);
        m_Width = m_Height = m_Depth = 0;
        m_Format = kTexFormatARGB32;
        m_MipCount = 1;
        m_DataSize = 0;
        return;
    }
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = (TextureFormat)format;
    m_MipCount = mipCount;
    m_Data = AllocateBuffer(expected, m_Format);
    if (m_Data == nullptr)
    {
        transfer.TransferTypelessData(byteCount, nullptr);
        m_DataSize = 0;
        return;
    }
    m_DataSize = byteCount;
    transfer.TransferTypelessData(byteCount, m_Data);
    SetTexelSize(1.0F / (float)width, 1.0F / (float)height);
}

IMPLEMENT_OBJECT_SERIALIZE(Texture3D)

void RegisterClass_Texture3D()
{
    RegisterInitializeClassCallback(Texture3D::GetClassIDStatic(), &Texture3D::RegisterClass, nullptr, nullptr, nullptr);
}
