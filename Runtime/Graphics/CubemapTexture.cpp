#include "Runtime/Graphics/CubemapTexture.h"

#include "Runtime/GfxDevice/AsyncUploadManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

namespace
{
    const int kCubeFaceCount = 6;

    bool IsPowerOfTwoEdge(int value) { return value > 0 && (value & (value - 1)) == 0; }

    void ErrorStringObject(const char* message, const Object* object)
    {
        DebugStringToFile(message, 0, __FILE__, __LINE__, kError, object != nullptr ? object->GetInstanceID() : 0);
    }
}

Cubemap::Cubemap(MemLabelIdentifier label, ObjectCreationMode mode) : Texture2D(label, mode), m_SourceTextures(kCubeFaceCount) {}

Object* Cubemap::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<Cubemap>(label, mode); }

void Cubemap::RegisterClass()
{
    if (Object::ClassIDToRTTI(Texture2D::GetClassIDStatic()) == nullptr)
        Texture2D::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Texture2D::GetClassIDStatic(), "Cubemap", (int)sizeof(Cubemap), &Cubemap::PRODUCE, false, false);
}

bool Cubemap::InitTexture(int width, int height, int format, int flags, int, int mipCount, intptr_t nativeTexture)
{
    if (!IsPowerOfTwoEdge(width) || !IsPowerOfTwoEdge(height))
    {
        ErrorStringObject("Texture has non-power of two size", this);
        return false;
    }
    if (width != height)
    {
        ErrorStringObject("Cubemap faces must be square", this);
        return false;
    }
    return Texture2D::InitTexture(width, width, format, flags, kCubeFaceCount, mipCount, nativeTexture);
}

void Cubemap::UploadTexture(bool forceRecreate)
{
    if (GetGLWidth() != GetGLHeight() || m_TexData == nullptr || m_TexData->GetImageCount() != kCubeFaceCount)
    {
        ErrorStringObject("GetGLWidth() != GetGLHeight() || GetImageCount() != 6", this);
        if (m_TexData == nullptr)
            return;
    }
    if (!m_TexData->HasStorage() || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    UnshareTextureData();
    SharedTextureData* block = m_TexData;
    block->AddRef();
    const unsigned flags = forceRecreate || !m_TextureUploaded ? (kUploadTextureDefault | kUploadTextureDontUseSubImage) : kUploadTextureDefault;
    const size_t imageSize = (size_t)block->GetImageSize();
    UploadCubemapData(m_TexID, block->GetData(), imageSize * kCubeFaceCount, imageSize, GetGLWidth(), GetGLHeight(), m_MipCount,
                      block->GetFormat(), flags, GetActiveTextureColorSpace(), device);
    device.ReleaseSharedTextureData(block);
    InsertIntoTextureIDMap(m_TexID, this);
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    ApplySettings();
    m_TextureUploaded = true;
    device.SetTextureName(m_TexID, GetName());
    if (!m_IsReadable)
        ReleaseTextureData();
}

void Cubemap::UpdateFileTextureUploadInstruction(FileTextureUploadInstruction* instruction)
{
    instruction->faceDataSize = (size_t)m_TexData->GetImageSize();
    instruction->imageSize = instruction->faceDataSize * (size_t)m_TexData->GetImageCount();
    instruction->imageCount = 1;
    instruction->width = m_GLWidth;
    instruction->height = m_GLHeight;
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    UploadSettings settings = UnpackUploadSettings(instruction->settings);
    settings.wrap = kTexWrapClamp;
    settings.convertedCopies = false;
    settings.paddedToUnscaled = false;
    instruction->settings = PackUploadSettings(settings);
    instruction->textureID = m_TexID;
}

void Cubemap::RebuildMipMap()
{
    if (!HasMipMap())
        return;
    if (IsCompressedTextureFormat(GetDataFormat()))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", this);
        return;
    }
    if (m_TexData == nullptr || !m_TexData->HasStorage() || m_TexData->GetImageCount() != kCubeFaceCount)
    {
        ErrorStringObject("Cubemap must have 6 faces", this);
        return;
    }
    UnshareTextureData();
    for (int face = 0; face < kCubeFaceCount; ++face)
        CreateMipMap(m_TexData->GetImagePointer(face, 0), m_Width, m_Width, 1, GetDataFormat());
}

template<class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
    Texture2D::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(Cubemap)

bool UploadCubemapData(TextureID texture, const uint8_t* data, size_t size, size_t faceDataSize, int width, int, int mipCount,
                       TextureFormat format, unsigned uploadFlags, TextureColorSpace colorSpace, GfxDevice& device)
{
    if (data == nullptr || size == 0 || size > 0x7FFFFFFF || faceDataSize == 0 || faceDataSize * kCubeFaceCount > size || width <= 0 || mipCount <= 0)
        return false;
    device.UploadTextureCube(texture, data, (int)size, (int)faceDataSize, width, format, mipCount, uploadFlags, colorSpace);
    return true;
}

void RegisterClass_Cubemap()
{
    RegisterInitializeClassCallback(Cubemap::GetClassIDStatic(), &Cubemap::RegisterClass, nullptr, nullptr, nullptr);
}
