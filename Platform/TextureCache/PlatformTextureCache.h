#pragma once
// The platform's video texture caches, headless: a pixel buffer is 32-bit
// BGRA memory the CPU reads and writes; a texture cache belongs to a GL
// context and makes cache textures, each a GL texture (RGBA, 2D) of that
// context's share group over one pixel buffer. Making a cache texture fills
// it from its buffer; flushing the cache copies every live cache texture's
// pixels back into its buffer, so what was rendered into a readable render
// texture reaches the CPU. Buffer row 0 is texture row 0.
//
// Failures answer a status (kTextureCacheSuccess or a negative code) and no
// object; tests make creation fail with SetTextureCacheCreationFailures.
// Ownership: shared; a cache texture keeps its buffer and its cache alive.
// Threads: main thread; each call makes the cache's context current for its
// own duration and restores the caller's.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/EGL/PlatformEGL.h"

namespace texcache
{
    enum Status : int32_t
    {
        kTextureCacheSuccess = 0,
        kTextureCacheError = -6660,
        kTextureCacheInvalidArgument = -6661,
        kTextureCacheAllocationFailed = -6662,
    };

    // The four-character code of the only pixel format.
    inline constexpr uint32_t kPixelFormatBGRA32 = ('B' << 24) | ('G' << 16) | ('R' << 8) | 'A';

    class PixelBuffer
    {
    public:
        PixelBuffer(int width, int height);
        int Width() const { return m_Width; }
        int Height() const { return m_Height; }
        uint32_t PixelFormat() const { return kPixelFormatBGRA32; }
        size_t BytesPerRow() const { return size_t(m_Width) * 4; }
        // B, G, R, A per pixel, rows in order, no padding.
        uint8_t* Data() { return m_Pixels.data(); }
        const uint8_t* Data() const { return m_Pixels.data(); }

    private:
        int m_Width;
        int m_Height;
        std::vector<uint8_t> m_Pixels;
    };
    typedef std::shared_ptr<PixelBuffer> PixelBufferRef;

    // Null for a size below 1 or too large.
    PixelBufferRef CreatePixelBuffer(int width, int height);

    class TextureCache;
    typedef std::shared_ptr<TextureCache> TextureCacheRef;

    class CacheTexture
    {
    public:
        ~CacheTexture();  // deletes the GL texture in the cache's context
        CacheTexture(const CacheTexture&) = delete;
        CacheTexture& operator=(const CacheTexture&) = delete;

        uint32_t Name() const { return m_Name; }
        uint32_t Target() const;  // GL_TEXTURE_2D
        int Width() const { return m_Width; }
        int Height() const { return m_Height; }
        const PixelBufferRef& Buffer() const { return m_Buffer; }

    private:
        friend class TextureCache;
        CacheTexture(TextureCacheRef cache, PixelBufferRef buffer, uint32_t name, int width, int height);
        TextureCacheRef m_Cache;
        PixelBufferRef m_Buffer;
        uint32_t m_Name;
        int m_Width;
        int m_Height;
    };
    typedef std::shared_ptr<CacheTexture> CacheTextureRef;

    class TextureCache : public std::enable_shared_from_this<TextureCache>
    {
    public:
        // A cache for the context (not null); `out` is set only on success.
        static Status Create(egl::Context context, TextureCacheRef* out);

        egl::Context GetContext() const { return m_Context; }
        // A cache texture of the buffer's size, filled from it. Width and
        // height must be the buffer's; `out` is set only on success.
        Status CreateTextureFromImage(const PixelBufferRef& buffer, int width, int height, CacheTextureRef* out);
        // Copies each live cache texture's pixels into its buffer.
        void Flush();

    private:
        friend class CacheTexture;
        struct Token
        {
        };

    public:
        TextureCache(Token, egl::Context context) : m_Context(context) {}

    private:
        egl::Context m_Context;
        std::vector<CacheTexture*> m_Textures;  // live ones, not owned
        std::unique_ptr<uint8_t[]> m_Scratch;   // the RGBA copy of an uploaded image
        size_t m_ScratchSize = 0;
    };

    // Test hook: a non-zero status makes every later cache creation, or cache
    // texture creation, fail with it; 0 restores success.
    void SetTextureCacheCreationFailures(Status cacheStatus, Status textureStatus);
}
