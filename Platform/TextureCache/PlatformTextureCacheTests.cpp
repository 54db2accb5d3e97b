#include "Platform/TextureCache/PlatformTextureCache.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

namespace
{
class TextureCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context = egl::CreateContext(3, nullptr);
        ASSERT_NE(nullptr, context);
        ASSERT_EQ(texcache::kTextureCacheSuccess, texcache::TextureCache::Create(context, &cache));
    }
    void TearDown() override
    {
        texcache::SetTextureCacheCreationFailures(texcache::kTextureCacheSuccess, texcache::kTextureCacheSuccess);
        cache.reset();
        egl::MakeCurrent(nullptr);
        egl::DestroyContext(context);
    }

    egl::Context context = nullptr;
    texcache::TextureCacheRef cache;
};

// What a render into a readable texture leaves in its buffer: B, G, R, A.
TEST_F(TextureCacheTest, Flush_RenderedPixelsReachTheBuffer_InBGRAOrder)
{
    texcache::PixelBufferRef buffer = texcache::CreatePixelBuffer(32, 32);
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(texcache::kPixelFormatBGRA32, buffer->PixelFormat());
    EXPECT_EQ(128u, buffer->BytesPerRow());
    texcache::CacheTextureRef texture;
    ASSERT_EQ(texcache::kTextureCacheSuccess, cache->CreateTextureFromImage(buffer, 32, 32, &texture));
    ASSERT_NE(0u, texture->Name());
    EXPECT_EQ(nullptr, egl::GetCurrentContext()) << "the cache restores the caller's context";

    ASSERT_TRUE(egl::MakeCurrent(context));
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->Name(), 0);
    ASSERT_EQ(GLenum(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
    glClearColor(30 / 255.0F, 20 / 255.0F, 10 / 255.0F, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(0, buffer->Data()[0]) << "not before the flush";

    cache->Flush();
    for (size_t at : { size_t(0), size_t(32 * 32 - 1) })
    {
        const uint8_t* p = buffer->Data() + at * 4;
        EXPECT_EQ((std::vector<int>{ 10, 20, 30, 255 }), (std::vector<int>{ p[0], p[1], p[2], p[3] })) << at;
    }
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLint(framebuffer), bound);
    glDeleteFramebuffers(1, &framebuffer);
}

TEST_F(TextureCacheTest, CacheTexture_SamplesAsItsBuffersColours)
{
    texcache::PixelBufferRef buffer = texcache::CreatePixelBuffer(2, 1);
    const uint8_t bgra[] = { 1, 2, 3, 4, 200, 150, 100, 50 };
    std::copy(std::begin(bgra), std::end(bgra), buffer->Data());
    texcache::CacheTextureRef texture;
    ASSERT_EQ(texcache::kTextureCacheSuccess, cache->CreateTextureFromImage(buffer, 2, 1, &texture));
    ASSERT_TRUE(egl::MakeCurrent(context));
    uint8_t rgba[8] = {};
    ASSERT_TRUE(egl::ReadColorRGBA(egl::kReadTexture2D, texture->Name(), 2, 1, rgba));
    EXPECT_EQ((std::vector<int>{ 3, 2, 1, 4, 100, 150, 200, 50 }), std::vector<int>(std::begin(rgba), std::end(rgba)));

    const GLuint name = texture->Name();
    texture.reset();
    EXPECT_EQ(GL_FALSE, glIsTexture(name)) << "released with its cache texture";
}

TEST_F(TextureCacheTest, Failures_AnswerTheStatusAndNoObject)
{
    texcache::CacheTextureRef texture;
    texcache::PixelBufferRef buffer = texcache::CreatePixelBuffer(4, 4);
    EXPECT_EQ(nullptr, texcache::CreatePixelBuffer(0, 4));
    EXPECT_EQ(texcache::kTextureCacheInvalidArgument, cache->CreateTextureFromImage(buffer, 8, 4, &texture)) << "not the buffer's size";
    EXPECT_EQ(texcache::kTextureCacheInvalidArgument, cache->CreateTextureFromImage(nullptr, 4, 4, &texture));

    texcache::SetTextureCacheCreationFailures(texcache::kTextureCacheAllocationFailed, texcache::kTextureCacheError);
    texcache::TextureCacheRef second;
    EXPECT_EQ(texcache::kTextureCacheAllocationFailed, texcache::TextureCache::Create(context, &second));
    EXPECT_EQ(texcache::kTextureCacheError, cache->CreateTextureFromImage(buffer, 4, 4, &texture));
    EXPECT_EQ(nullptr, second);
    EXPECT_EQ(nullptr, texture);
}
}
