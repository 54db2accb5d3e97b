#include "Classes/Zuvev/ShellTestFixture.h"

#include "Classes/Zuvev/TextureCache.h"
#include "Platform/TextureCache/PlatformTextureCache.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"

TEST_F(ShellTest, TextureCache_AReadableRenderTextureReachesItsPixelBufferAtFlush_ACacheTextureHoldsItsBuffersColours)
{
    ShellRecreateMainDisplaySurface(Params(0));
    ApiGLES& api = device->GetApi();
    ZuvevTextureCacheRef cache = CreateCVTextureCache();
    ASSERT_NE(nullptr, cache);
    ZuvevPixelBufferRef buffer = nullptr;
    ZuvevCacheTextureRef readable = CreateReadableRTFromCVTextureCache(cache, 32, 32, &buffer);
    ASSERT_NE(nullptr, readable);
    ASSERT_NE(nullptr, buffer);
    {
        TextureFramebuffer framebuffer(api, GetGLTextureFromCVTextureCache(readable));
        api.glViewport(0, 0, 32, 32);
        api.glClearColor(30 / 255.0F, 20 / 255.0F, 10 / 255.0F, 1.0F);
        api.glClear(GL_COLOR_BUFFER_BIT);
    }
    FlushCVTextureCache(cache);
    const uint8_t* pixels = PixelBufferOf(buffer)->Data();
    for (int i : { 0, 32 * 32 - 1 })
    {
        EXPECT_EQ(10, pixels[i * 4 + 0]) << i;
        EXPECT_EQ(20, pixels[i * 4 + 1]) << i;
        EXPECT_EQ(30, pixels[i * 4 + 2]) << i;
        EXPECT_EQ(255, pixels[i * 4 + 3]) << i;
    }

    ZuvevPixelBufferRef source = CreatePixelBufferForCVTextureCache(4, 2);
    uint8_t* bgra = PixelBufferOf(source)->Data();
    for (int i = 0; i < 8; ++i)
    {
        bgra[i * 4 + 0] = (uint8_t)(i * 10);  // B
        bgra[i * 4 + 1] = 100;
        bgra[i * 4 + 2] = 200;
        bgra[i * 4 + 3] = 255;
    }
    ZuvevCacheTextureRef texture = CreateTextureFromCVTextureCache(cache, source, 4, 2);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ((void*)(uintptr_t)GetGLTextureFromCVTextureCache(texture), GetTextureFromCVTextureCache(texture));
    {
        TextureFramebuffer framebuffer(api, GetGLTextureFromCVTextureCache(texture));
        uint8_t rgba[8 * 4] = {};
        api.glReadPixels(0, 0, 4, 2, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ(200, rgba[i * 4 + 0]) << i;
            EXPECT_EQ(i * 10, rgba[i * 4 + 2]) << i;
        }
    }
    ReleaseCVCacheTexture(texture);
    ReleasePixelBuffer(source);
    ReleaseCVCacheTexture(readable);
    ReleasePixelBuffer(buffer);
    ReleaseCVTextureCache(cache);
}

TEST_F(ShellTest, TextureCache_CreationFailuresPrintTheStatusAndAnswerNone)
{
    ShellRecreateMainDisplaySurface(Params(0));
    texcache::SetTextureCacheCreationFailures(texcache::kTextureCacheError, texcache::kTextureCacheSuccess);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, CreateCVTextureCache());
    EXPECT_EQ("Error at CVOpenGLESTextureCacheCreate: -6660\n", ::testing::internal::GetCapturedStdout());

    texcache::SetTextureCacheCreationFailures(texcache::kTextureCacheSuccess, texcache::kTextureCacheAllocationFailed);
    ZuvevTextureCacheRef cache = CreateCVTextureCache();
    ASSERT_NE(nullptr, cache);
    ZuvevPixelBufferRef buffer = nullptr;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, CreateReadableRTFromCVTextureCache(cache, 8, 8, &buffer));
    EXPECT_EQ("Error at CVOpenGLESTextureCacheCreateTextureFromImage: -6662\n", ::testing::internal::GetCapturedStdout());
    texcache::SetTextureCacheCreationFailures(texcache::kTextureCacheSuccess, texcache::kTextureCacheSuccess);
    ReleasePixelBuffer(buffer);
    ReleaseCVTextureCache(cache);
}

using TextureCacheDeathTest = ShellTest;

TEST_F(TextureCacheDeathTest, TheMetalGetterOnOpenGLESIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    app::SetAssertionHandler(nullptr);
    EXPECT_DEATH(GetMetalTextureFromCVTextureCache(nullptr), "ShellSelectedRenderingAPI\\(\\) == apiMetal");
}

TEST_F(ShellTest, TextureCache_ARenderDelegateAsksForIt_TheEngineRendersIntoTheReadableTexture_TheCPUReadsTheFrame)
{
    struct CacheDelegate : RenderPluginDelegate
    {
        unsigned AnsweredOperations() const override { return kOpOnBeforeMainDisplaySurfaceRecreate; }
        void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override { params->useTextureCache = 1; }
    } delegate;
    ShellSetRenderDelegate(&delegate);
    ShellRecreateMainDisplaySurface(Params(0));
    const ZuvevDisplaySurfaceGLES& s = Surface();
    ASSERT_NE(nullptr, s.readableTexture);
    EXPECT_EQ(GetGLTextureFromCVTextureCache(s.readableTexture), s.targetColorTexture);
    EXPECT_EQ(s.targetColorTexture, gles::GetGLTexture(reinterpret_cast<RenderSurfaceGLES*>(s.engineColorBuffer)->textureID));

    ClearEngineColor(Main(), Bytes(32, 64, 128, 255));
    DisplayManager::Instance().present();
    EXPECT_EQ(0, PixelsNotOf(view->Layer()->ShownImage(), 32, 64, 128, 255)) << "the screen gets the blit";
    FlushCVTextureCache(s.readableTextureCache);
    const uint8_t* pixels = PixelBufferOf(s.readablePixelBuffer)->Data();
    EXPECT_EQ(128, pixels[0]);
    EXPECT_EQ(64, pixels[1]);
    EXPECT_EQ(32, pixels[2]);
}
