#pragma once
// The pixel block of a 2D texture or a cubemap: all images back to back, each
// with its mip chain, under a reference count shared with the device's upload
// path. A block whose count is above 1 is never written: a writer takes a
// private copy first (Texture2D::UnshareTextureData). The last Release frees
// it under kMemTexture. Header only, so that the device can release blocks
// without linking the texture code.
//
// Threads: any; the count is atomic, the bytes belong to whoever holds the
// only reference.

#include <cstdint>
#include <cstring>
#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/ThreadSharedObject.h"

// The byte new storage is filled with unless the creator asks otherwise.
const uint8_t kDefaultInitByte = 0xCD;

class SharedTextureData : public ThreadSharedObject
{
public:
    // Storage only with allocate: image size x image count bytes and one
    // spare pixel; filled with kDefaultInitByte with initialize.
    SharedTextureData(MemLabelIdentifier label, int width, int height, TextureFormat format, int imageSize, int imageCount, int mipCount,
                      bool initialize, bool allocate)
        : m_Data(label), m_Width(width), m_Height(height), m_Format(format), m_ImageSize(imageSize), m_ImageCount(imageCount), m_MipCount(mipCount)
    {
        if (allocate)
        {
            const size_t bytes = (size_t)imageSize * (size_t)imageCount + (size_t)GetBytesForOnePixel(format);
            if (initialize)
                m_Data.resize_initialized(bytes, kDefaultInitByte);
            else
                m_Data.resize_uninitialized(bytes);
        }
    }
    // A private copy of another block: same fields, copied bytes.
    SharedTextureData(MemLabelIdentifier label, const SharedTextureData& other)
        : m_Data(label), m_Width(other.m_Width), m_Height(other.m_Height), m_Format(other.m_Format), m_ImageSize(other.m_ImageSize),
          m_ImageCount(other.m_ImageCount), m_MipCount(other.m_MipCount)
    {
        m_Data.assign(other.m_Data.begin(), other.m_Data.end());
    }

    bool HasStorage() const { return m_Data.size() != 0; }
    uint8_t* GetData() { return m_Data.data(); }
    const uint8_t* GetData() const { return m_Data.data(); }
    // The images' bytes (without the spare pixel); 0 without storage.
    size_t GetDataSize() const { return HasStorage() ? (size_t)m_ImageSize * (size_t)m_ImageCount : 0; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    TextureFormat GetFormat() const { return m_Format; }
    int GetImageSize() const { return m_ImageSize; }
    int GetImageCount() const { return m_ImageCount; }
    int GetMipCount() const { return m_MipCount; }

    // The first byte of a mip level of an image; null without storage or out of range.
    uint8_t* GetImagePointer(int image, int mip)
    {
        if (!HasStorage() || image < 0 || image >= m_ImageCount || mip < 0 || mip >= m_MipCount)
            return nullptr;
        return m_Data.data() + (size_t)image * (size_t)m_ImageSize + (size_t)CalculateMipMapOffset(m_Width, m_Height, m_Format, mip);
    }
    const uint8_t* GetImagePointer(int image, int mip) const { return const_cast<SharedTextureData*>(this)->GetImagePointer(image, mip); }

    // A reference to a mip level of an image; false (reference unchanged)
    // without storage, out of range or for a format no image holds.
    bool GetImageReference(ImageReference* reference, int image, int mip) const
    {
        const uint8_t* pixels = GetImagePointer(image, mip);
        if (pixels == nullptr || !ImageReference::IsImageFormat(m_Format))
            return false;
        const int width = m_Width >> mip > 0 ? m_Width >> mip : 1;
        const int height = m_Height >> mip > 0 ? m_Height >> mip : 1;
        *reference = ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, m_Format), m_Format, const_cast<uint8_t*>(pixels));
        return reference->IsValid();
    }

private:
    dynamic_array<uint8_t> m_Data;
    int m_Width;
    int m_Height;
    TextureFormat m_Format;
    int m_ImageSize;
    int m_ImageCount;
    int m_MipCount;
};

// Creates a block under the label its last release frees it with.
template<typename... Args>
inline SharedTextureData* NewSharedTextureData(Args&&... args)
{
    return ZUVEV_NEW(SharedTextureData, kMemTexture)(std::forward<Args>(args)...);
}
