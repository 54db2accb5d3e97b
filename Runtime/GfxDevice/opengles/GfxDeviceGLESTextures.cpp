// The device's textures: texture-ID records, unit binding, sampler
// parameters, deletion, native textures, and the upload code under them.

#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTextures.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    TextureInfoGLES* FindRecord(TextureID texture)
    {
        return reinterpret_cast<TextureInfoGLES*>(TextureIdMap::QueryNativeTexture(texture));
    }

    TextureInfoGLES* GetOrCreateRecord(TextureID texture)
    {
        TextureInfoGLES* record = FindRecord(texture);
        if (record == nullptr)
        {
            record = ZUVEV_NEW(TextureInfoGLES, kMemGfxDevice)();
            TextureIdMap::UpdateTexture(texture, reinterpret_cast<intptr_t>(record));
        }
        return record;
    }

    // The record with a GL texture, made of the dimension when it has none.
    TextureInfoGLES* EnsureGLTexture(ApiGLES& api, TextureID texture, TextureDimension dimension)
    {
        TextureInfoGLES* record = GetOrCreateRecord(texture);
        if (record->texture == 0)
        {
            record->texture = api.GenTexture(dimension);
            record->dimension = dimension;
        }
        return record;
    }

    int FaceCount(TextureDimension dimension) { return dimension == kTexDimCube ? 6 : 1; }

    struct SparseTextureInfoGLES
    {
        int width, height, tileWidth, tileHeight, committedLevels;
        gl::TexFormat format;
    };
    std::map<TextureID, SparseTextureInfoGLES>& SparseTextures()
    {
        static std::map<TextureID, SparseTextureInfoGLES> s_SparseTexturesGLES;
        return s_SparseTexturesGLES;
    }
}

// ---- upload code

TextureFormat gles::UploadFormat(TextureFormat format)
{
    if (NeedToDecompressTextureFormat(format))
        return kTexFormatRGBA32;
    const GraphicsCaps& caps = GetGraphicsCaps();
    switch (format)
    {
        case kTexFormatAlpha8:
            return caps.gles.bgraTextureMode != 2 && !caps.gles.isESContext ? kTexFormatRGBA32 : format;
        case kTexFormatARGB4444: return kTexFormatRGBA4444;
        case kTexFormatARGB32: return kTexFormatRGBA32;
        case kTexFormatBGR24: return kTexFormatRGB24;
        case kTexFormatARGBFloat:
        case kTexFormatBGRA32: return caps.supportsTextureFormat[format] ? format : kTexFormatRGBA32;
        default: return format;
    }
}

void ConvertUncompressedMipLevel(TextureFormat sourceFormat, TextureFormat targetFormat, int width, int height, int slices,
                                 const unsigned char* source, unsigned char* target)
{
    const size_t sourceSlice = (size_t)CalculateImageSize(width, height, sourceFormat);
    const size_t targetSlice = (size_t)CalculateImageSize(width, height, targetFormat);
    for (int slice = 0; slice < slices; ++slice)
    {
        const ImageReference from(width, height, GetRowBytesFromWidthAndFormat(width, sourceFormat), sourceFormat,
                                  const_cast<unsigned char*>(source + slice * sourceSlice));
        ImageReference to(width, height, GetRowBytesFromWidthAndFormat(width, targetFormat), targetFormat, target + slice * targetSlice);
        to.BlitImage(from);
    }
}

size_t gles::TextureSourceSize(TextureDimension dimension, TextureFormat format, int width, int height, int depth, int mipCount)
{
    size_t bytes = 0;
    for (int level = 0; level < std::max(mipCount, 1); ++level)
    {
        const int d = std::max(depth >> level, 1);
        bytes += (size_t)CalculateImageSize(std::max(width >> level, 1), std::max(height >> level, 1), format) * d;
    }
    return bytes * FaceCount(dimension);
}

size_t gles::UploadTexture(DeviceStateGLES& state, GLuint texture, TextureDimension dimension, TextureFormat format, const unsigned char* data,
                           int bytesPerFace, int width, int height, int depth, int mipCount, unsigned, TextureColorSpace colorSpace,
                           TextureUsageMode)
{
    ApiGLES& api = *state.api;
    const GraphicsCaps& caps = GetGraphicsCaps();
    gles::SetTexture(state, texture, dimension, 0, kSamplerNone);

    if (caps.gles.bgraTextureMode == 2 &&
        (format == kTexFormatAlpha8 || format == kTexFormatBGR24 || format == kTexFormatR16 || format == kTexFormatBGRA32))
        api.TextureSwizzle(texture, dimension, (gl::TextureSwizzleFunc)api.translate.GetFormatDesc(format, colorSpace).swizzle);

    const bool decompress = NeedToDecompressTextureFormat(format);
    const TextureFormat uploadFormat = gles::UploadFormat(format);
    const bool convert = !decompress && uploadFormat != format;
    const gl::TexFormat glFormat = api.translate.GetFormat(uploadFormat, colorSpace);
    if (decompress)
        PrintWarningAboutDecompressingTexture(format);

    if ((api.translate.GetFormatDesc(glFormat).flags & gl::kTexFormatFlagStorage) != 0)
        mipCount = api.CreateTexture(texture, dimension, glFormat, mipCount, width, height, depth);
    mipCount = std::max(mipCount, 1);

    unsigned char* scratch = nullptr;
    if (decompress || convert)
    {
        const int minimum = GetMinimumTextureMipSizeForFormat(format);
        const size_t size = (size_t)CalculateImageSize(std::max(width, minimum), std::max(height, minimum), uploadFormat) * std::max(depth, 1);
        scratch = static_cast<unsigned char*>(ZUVEV_MALLOC_ALIGNED(kMemTempAlloc, size, 16));
    }

    size_t uploaded = 0;
    for (int face = 0; face < FaceCount(dimension); ++face)
    {
        const unsigned char* source = data + (size_t)face * bytesPerFace;
        for (int level = 0; level < mipCount; ++level)
        {
            const int w = std::max(width >> level, 1), h = std::max(height >> level, 1), d = std::max(depth >> level, 1);
            const unsigned char* levelData = source;
            if (convert)
            {
                ConvertUncompressedMipLevel(format, uploadFormat, w, h, d, source, scratch);
                levelData = scratch;
            }
            else if (decompress)
            {
                if (!DecompressNativeTextureFormat(format, w, h, source, (size_t)CalculateImageSize(w, h, format), w, h, scratch))
                {
                    // No decoder for the format: the level is sent black
                    // rather than as uninitialised memory.
                    ErrorString("Texture upload: the texture format cannot be decoded; the level is left black.");
                    std::memset(scratch, 0, (size_t)w * h * 4);
                }
                else if (format == kTexFormatDXT3 || format == kTexFormatDXT5)
                {
                    for (int i = 0; i < w * h; ++i)
                        std::reverse(scratch + i * 4, scratch + i * 4 + 4);
                }
                levelData = scratch;
            }
            const size_t uploadSize = (size_t)CalculateImageSize(w, h, uploadFormat) * d;
            api.TextureImage(texture, dimension, dimension == kTexDimCube ? face : -1, glFormat, level, w, h, d, (int)uploadSize, levelData);
            source += (size_t)CalculateImageSize(w, h, format) * d;
            uploaded += uploadSize;
        }
    }
    if (scratch != nullptr)
        ZUVEV_FREE(kMemTempAlloc, scratch);
    return uploaded;
}

void gles::UploadTexture2DSubData(DeviceStateGLES& state, GLuint texture, TextureFormat format, const unsigned char* data, int mipLevel,
                                  int x, int y, int width, int height, TextureColorSpace colorSpace)
{
    ApiGLES& api = *state.api;
    gles::SetTexture(state, texture, kTexDim2D, 0, kSamplerNone);
    const TextureFormat uploadFormat = gles::UploadFormat(format);
    const gl::TexFormat glFormat = api.translate.GetFormat(uploadFormat, colorSpace);
    if (uploadFormat == format)
    {
        api.TextureSubImage(texture, kTexDim2D, glFormat, mipLevel, x, y, 0, width, height, 1, (int)CalculateImageSize(width, height, format),
                            data);
        return;
    }
    if (IsCompressedTextureFormat(format))
    {
        // A sub-rectangle of a format decoded in software cannot be placed
        // into the decoded texture block by block.
        ErrorString("Texture sub-rectangle upload: a compressed format the device decodes cannot be updated in part.");
        return;
    }
    const int minimum = GetMinimumTextureMipSizeForFormat(format);
    const size_t size = (size_t)CalculateImageSize(std::max(width, minimum), std::max(height, minimum), uploadFormat);
    unsigned char* scratch = static_cast<unsigned char*>(ZUVEV_MALLOC_ALIGNED(kMemTempAlloc, size, 16));
    ConvertUncompressedMipLevel(format, uploadFormat, width, height, 1, data, scratch);
    api.TextureSubImage(texture, kTexDim2D, glFormat, mipLevel, x, y, 0, width, height, 1, (int)CalculateImageSize(width, height, uploadFormat),
                        scratch);
    ZUVEV_FREE(kMemTempAlloc, scratch);
}

// ---- sparse textures

std::pair<int, int> CreateSparseTextureGLES(TextureID texture, int width, int height, gl::TexFormat format, int mipCount)
{
    SparseTextures().erase(texture);
    DeviceStateGLES& state = *g_DeviceStateGLES;
    ApiGLES& api = *state.api;
    TextureInfoGLES* record = EnsureGLTexture(api, texture, kTexDim2D);
    gles::SetTexture(state, record->texture, kTexDim2D, 0, kSamplerNone);
    int tileWidth = 0, tileHeight = 0, levels = 0;
    if (!api.CreateSparseTexture(record->texture, kTexDim2D, format, mipCount, width, height, &tileWidth, &tileHeight, &levels))
        return std::pair<int, int>(1, 1);
    SparseTextures()[texture] = SparseTextureInfoGLES{ width, height, tileWidth, tileHeight, levels, format };
    return std::pair<int, int>(tileWidth, tileHeight);
}

void UploadSparseTextureTileGLES(TextureID texture, int tileX, int tileY, int mipLevel, const unsigned char* data, int, int)
{
    const auto found = SparseTextures().find(texture);
    if (found == SparseTextures().end())
        return;
    const SparseTextureInfoGLES& info = found->second;
    DeviceStateGLES& state = *g_DeviceStateGLES;
    ApiGLES& api = *state.api;
    TextureInfoGLES* record = EnsureGLTexture(api, texture, kTexDim2D);
    gles::SetTexture(state, record->texture, kTexDim2D, 0, kSamplerNone);
    const int x = tileX * info.tileWidth, y = tileY * info.tileHeight;
    if (mipLevel < info.committedLevels)
        api.CommitSparseTexturePages(record->texture, kTexDim2D, mipLevel, x, y, 0, info.tileWidth, info.tileHeight, 1, data != nullptr);
    if (data != nullptr)
    {
        const int w = std::min(info.tileWidth, std::max(info.width >> mipLevel, 1));
        const int h = std::min(info.tileHeight, std::max(info.height >> mipLevel, 1));
        api.TextureSubImage(record->texture, kTexDim2D, info.format, mipLevel, x, y, 0, w, h, 1, 0, data);
    }
}

void DeleteSparseTextureGLES(TextureID texture)
{
    SparseTextures().erase(texture);
}

// ---- device operations

void GfxDeviceGLES::SetTextures(ShaderType, int count, const GfxTextureParam* textures)
{
    for (int i = 0; i < count; ++i)
    {
        const TextureInfoGLES* record = FindRecord(textures[i].textureID);
        if (record != nullptr)
        {
            // A shader's image-unit write must land before the texture is sampled.
            gles::AddBarrierIfNeeded(m_State, record->lastWriteSerial, MemoryBarrierTrackerGLES::kTypeTextureFetch);
            gles::SetTexture(m_State, record->texture, (TextureDimension)record->dimension, textures[i].unit, kSamplerNone);
        }
        else
            gles::SetTexture(m_State, 0, kTexDim2D, textures[i].unit, kSamplerNone);
    }
}

void GfxDeviceGLES::SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filter, TextureWrapMode wrap,
                                     int anisoLevel, float mipBias, bool hasMipMap, TextureColorSpace, ShadowSamplingMode shadowSamplingMode)
{
    TextureInfoGLES* record = EnsureGLTexture(m_Api, texture, dimension);
    gles::SetTexture(m_State, record->texture, (TextureDimension)record->dimension, 0, kSamplerNone);
    if (filter == kTexFilterTrilinear && !hasMipMap)
        filter = kTexFilterBilinear;
    m_Api.TextureSampler(record->texture, (TextureDimension)record->dimension, filter, wrap, anisoLevel, mipBias, hasMipMap,
                         shadowSamplingMode, 0);
}

void GfxDeviceGLES::UploadTexture2D(TextureID texture, TextureDimension dimension, const unsigned char* srcData, int srcSize, int width,
                                    int height, TextureFormat format, int mipCount, unsigned uploadFlags, TextureUsageMode usageMode,
                                    TextureColorSpace colorSpace)
{
    if (srcData == nullptr || width <= 0 || height <= 0 || !IsValidTextureFormat(format) ||
        (srcSize > 0 && (size_t)srcSize < gles::TextureSourceSize(kTexDim2D, format, width, height, 1, mipCount)))
    {
        ErrorString("UploadTexture2D: no data, an invalid size or format, or less data than the texture's levels need.");
        return;
    }
    const TextureInfoGLES* record = EnsureGLTexture(m_Api, texture, dimension);
    gles::AddBarrierIfNeeded(m_State, record->lastWriteSerial, MemoryBarrierTrackerGLES::kTypeTextureUpdate);
    gles::UploadTexture(m_State, record->texture, kTexDim2D, format, srcData, 0, width, height, 1, mipCount, uploadFlags, colorSpace, usageMode);
}

void GfxDeviceGLES::UploadTextureSubData2D(TextureID texture, const unsigned char* srcData, int srcSize, int mipLevel, int x, int y, int width,
                                           int height, TextureFormat format, TextureColorSpace colorSpace)
{
    if (srcData == nullptr || width <= 0 || height <= 0 || x < 0 || y < 0 || mipLevel < 0 || !IsValidTextureFormat(format) ||
        (srcSize > 0 && srcSize < CalculateImageSize(width, height, format)))
    {
        ErrorString("UploadTextureSubData2D: no data, an invalid rectangle or format, or less data than the rectangle needs.");
        return;
    }
    const TextureInfoGLES* record = EnsureGLTexture(m_Api, texture, kTexDim2D);
    gles::AddBarrierIfNeeded(m_State, record->lastWriteSerial, MemoryBarrierTrackerGLES::kTypeTextureUpdate);
    gles::UploadTexture2DSubData(m_State, record->texture, format, srcData, mipLevel, x, y, width, height, colorSpace);
}

void GfxDeviceGLES::UploadTextureCube(TextureID texture, const unsigned char* srcData, int srcSize, int faceDataSize, int size, TextureFormat format,
                                      int mipCount, unsigned uploadFlags, TextureColorSpace colorSpace)
{
    if (srcData == nullptr || size <= 0 || !IsValidTextureFormat(format) ||
        (size_t)faceDataSize < gles::TextureSourceSize(kTexDim2D, format, size, size, 1, mipCount) ||
        (srcSize > 0 && srcSize / 6 < faceDataSize))
    {
        ErrorString("UploadTextureCube: no data, an invalid size or format, or less data than the faces need.");
        return;
    }
    const TextureInfoGLES* record = EnsureGLTexture(m_Api, texture, kTexDimCube);
    gles::AddBarrierIfNeeded(m_State, record->lastWriteSerial, MemoryBarrierTrackerGLES::kTypeTextureUpdate);
    gles::UploadTexture(m_State, record->texture, kTexDimCube, format, srcData, faceDataSize, size, size, 1, mipCount, uploadFlags, colorSpace,
                        kTexUsageNone);
}

void GfxDeviceGLES::UploadTexture3D(TextureID texture, const unsigned char* srcData, int srcSize, int width, int height, int depth,
                                    TextureFormat format, int mipCount, unsigned uploadFlags)
{
    if (srcData == nullptr || width <= 0 || height <= 0 || depth <= 0 || !IsValidTextureFormat(format) ||
        (srcSize > 0 && (size_t)srcSize < gles::TextureSourceSize(kTexDim3D, format, width, height, depth, mipCount)))
    {
        ErrorString("UploadTexture3D: no data, an invalid size or format, or less data than the texture's levels need.");
        return;
    }
    const TextureInfoGLES* record = EnsureGLTexture(m_Api, texture, kTexDim3D);
    gles::AddBarrierIfNeeded(m_State, record->lastWriteSerial, MemoryBarrierTrackerGLES::kTypeTextureUpdate);
    gles::UploadTexture(m_State, record->texture, kTexDim3D, format, srcData, 0, width, height, depth, mipCount, uploadFlags,
                        kTexColorSpaceLinear, kTexUsageNone);
}

void GfxDeviceGLES::DeleteTexture(TextureID texture)
{
    TextureInfoGLES* record = FindRecord(texture);
    if (record == nullptr)
        return;
    DeleteSparseTextureGLES(texture);
    const int units = std::min(GetGraphicsCaps().maxTexImageUnits, (int)gl::kMaxTextureUnits);
    for (int unit = 0; unit < units; ++unit)
    {
        if (m_State.textures[unit].texture == record->texture)
            gles::Invalidate(m_State.textures[unit]);
    }
    TextureIdMap::RemoveTexture(texture);
    if (record->texture != 0)
        m_Api.DeleteTexture(record->texture);
    ZUVEV_DELETE(record, kMemGfxDevice);
}

std::pair<int, int> GfxDeviceGLES::CreateSparseTexture(TextureID texture, int width, int height, TextureFormat format, int mipCount,
                                                       TextureColorSpace colorSpace)
{
    return CreateSparseTextureGLES(texture, width, height, m_Api.translate.GetFormat(format, colorSpace), mipCount);
}

void GfxDeviceGLES::UploadSparseTextureTile(TextureID texture, int tileX, int tileY, int mip, const unsigned char* srcData, int srcSize,
                                            int srcPitch)
{
    UploadSparseTextureTileGLES(texture, tileX, tileY, mip, srcData, srcSize, srcPitch);
}

void GfxDeviceGLES::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture, TextureDimension dim)
{
    TextureInfoGLES* record = GetOrCreateRecord(texture);
    record->texture = (uint32_t)nativeTexture;
    record->dimension = dim;
}

void GfxDeviceGLES::UnregisterNativeTexture(TextureID texture)
{
    TextureInfoGLES* record = FindRecord(texture);
    if (record == nullptr)
        return;
    TextureIdMap::RemoveTexture(texture);
    ZUVEV_DELETE(record, kMemGfxDevice);
}

intptr_t GfxDeviceGLES::GetNativeTexturePointer(TextureID texture)
{
    const TextureInfoGLES* record = FindRecord(texture);
    return record != nullptr ? (intptr_t)record->texture : 0;
}

void GfxDeviceGLES::SetTextureName(TextureID texture, const char* name)
{
    const TextureInfoGLES* record = FindRecord(texture);
    if (record != nullptr && name != nullptr)
        m_Api.DebugLabel(gl::kTexture, record->texture, (GLsizei)std::strlen(name), name);  // the EXT entry point refuses a negative length
}
