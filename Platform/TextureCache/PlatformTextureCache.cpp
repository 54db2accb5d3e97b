#include "Platform/TextureCache/PlatformTextureCache.h"

#include <algorithm>
#include <cstring>

#include <GLES3/gl3.h>

namespace texcache
{
    namespace
    {
        Status s_CacheFailure = kTextureCacheSuccess;
        Status s_TextureFailure = kTextureCacheSuccess;
        constexpr int kMaxSide = 16384;

        // Makes the context current for a scope and restores the caller's.
        class ContextScope
        {
        public:
            explicit ContextScope(egl::Context context) : m_Previous(egl::GetCurrentContext())
            {
                m_Switched = m_Previous != context && egl::MakeCurrent(context);
            }
            ~ContextScope()
            {
                if (m_Switched)
                    egl::MakeCurrent(m_Previous);
            }
            ContextScope(const ContextScope&) = delete;
            ContextScope& operator=(const ContextScope&) = delete;

        private:
            egl::Context m_Previous;
            bool m_Switched = false;
        };

        // BGRA and RGBA differ by swapping bytes 0 and 2 of each pixel: done on
        // whole pixels, which the compiler vectorises.
        void SwapRedBlue(const uint8_t* __restrict from, uint8_t* __restrict to, size_t pixels)
        {
            for (size_t i = 0; i < pixels; ++i)
            {
                uint32_t p;
                std::memcpy(&p, from + i * 4, 4);
                p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
                std::memcpy(to + i * 4, &p, 4);
            }
        }
    }

    PixelBuffer::PixelBuffer(int width, int height) : m_Width(width), m_Height(height), m_Pixels(size_t(width) * size_t(height) * 4) {}

    PixelBufferRef CreatePixelBuffer(int width, int height)
    {
        if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
            return nullptr;
        return std::make_shared<PixelBuffer>(width, height);
    }

    CacheTexture::CacheTexture(TextureCacheRef cache, PixelBufferRef buffer, uint32_t name, int width, int height)
        : m_Cache(std::move(cache)), m_Buffer(std::move(buffer)), m_Name(name), m_Width(width), m_Height(height)
    {
        m_Cache->m_Textures.push_back(this);
    }

    CacheTexture::~CacheTexture()
    {
        std::erase(m_Cache->m_Textures, this);
        ContextScope scope(m_Cache->m_Context);
        glDeleteTextures(1, &m_Name);
    }

    uint32_t CacheTexture::Target() const { return GL_TEXTURE_2D; }

    Status TextureCache::Create(egl::Context context, TextureCacheRef* out)
    {
        if (s_CacheFailure != kTextureCacheSuccess)
            return s_CacheFailure;
        if (context == nullptr || out == nullptr)
            return kTextureCacheInvalidArgument;
        *out = std::make_shared<TextureCache>(Token(), context);
        return kTextureCacheSuccess;
    }

    Status TextureCache::CreateTextureFromImage(const PixelBufferRef& buffer, int width, int height, CacheTextureRef* out)
    {
        if (s_TextureFailure != kTextureCacheSuccess)
            return s_TextureFailure;
        if (buffer == nullptr || out == nullptr || width != buffer->Width() || height != buffer->Height())
            return kTextureCacheInvalidArgument;
        ContextScope scope(m_Context);
        if (egl::GetCurrentContext() != m_Context)
            return kTextureCacheError;

        // The RGBA copy goes to scratch memory the cache keeps (not cleared:
        // every byte is written).
        const size_t bytes = size_t(width) * size_t(height) * 4;
        if (m_ScratchSize < bytes)
        {
            m_Scratch.reset(new uint8_t[bytes]);
            m_ScratchSize = bytes;
        }
        uint8_t* rgba = m_Scratch.get();
        SwapRedBlue(buffer->Data(), rgba, size_t(width) * size_t(height));
        GLint previous = 0, unpackAlignment = 4, unpackBuffer = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
        const bool es3 = egl::GetContextMajorVersion(m_Context) >= 3;
        if (es3)
        {
            glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer);
            glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        const GLenum error = glGetError();
        glBindTexture(GL_TEXTURE_2D, GLuint(previous));
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
        if (es3)
            glBindBuffer(GL_PIXEL_UNPACK_BUFFER, GLuint(unpackBuffer));
        if (error != GL_NO_ERROR)
        {
            glDeleteTextures(1, &name);
            return kTextureCacheAllocationFailed;
        }
        out->reset(new CacheTexture(shared_from_this(), buffer, name, width, height));
        return kTextureCacheSuccess;
    }

    void TextureCache::Flush()
    {
        if (m_Textures.empty())
            return;
        ContextScope scope(m_Context);
        if (egl::GetCurrentContext() != m_Context)
            return;
        std::vector<uint8_t> rgba;
        for (CacheTexture* texture : m_Textures)
        {
            const size_t pixels = size_t(texture->m_Width) * size_t(texture->m_Height);
            rgba.resize(pixels * 4);
            if (egl::ReadColorRGBA(egl::kReadTexture2D, texture->m_Name, texture->m_Width, texture->m_Height, rgba.data()))
                SwapRedBlue(rgba.data(), texture->m_Buffer->Data(), pixels);
        }
    }

    void SetTextureCacheCreationFailures(Status cacheStatus, Status textureStatus)
    {
        s_CacheFailure = cacheStatus;
        s_TextureFailure = textureStatus;
    }
}
