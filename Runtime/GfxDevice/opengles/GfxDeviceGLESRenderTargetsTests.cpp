#include <memory>

#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    // A colour surface over GL storage the test owns: a texture registered
    // under its texture ID, or a multisampled renderbuffer.
    struct TestSurface
    {
        RenderSurfaceGLES surface;
        TextureInfoGLES info;
    };

    RenderSurfaceGLES BlankSurface(int size, bool color)
    {
        RenderSurfaceGLES surface;
        std::memset(static_cast<void*>(&surface), 0, sizeof(surface));
        surface.width = surface.height = size;
        surface.depth = 1;
        surface.samples = 1;
        surface.dim = kTexDim2D;
        surface.colorSurface = color ? 1 : 0;
        surface.format = gl::kTexFormatRGBA8;
        return surface;
    }
}

class GfxDeviceGLESTargetsTest : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        GfxDeviceGLESTest::SetUp();
        TextureIdMap::Initialize();
    }

    void TearDown() override
    {
        for (std::unique_ptr<TestSurface>& s : m_Surfaces)
        {
            device->DestroyRenderSurfacePlatform(&s->surface);
            if (s->surface.textureID != TextureID(0))
                TextureIdMap::RemoveTexture(s->surface.textureID);
            device->GetApi().DeleteTexture(s->info.texture);
            device->GetApi().DeleteRenderbuffer(s->surface.buffer);
        }
        m_Surfaces.clear();
        GfxDeviceGLESTest::TearDown();
    }

    RenderSurfaceGLES& Texture(int size)
    {
        std::unique_ptr<TestSurface> s(new TestSurface());
        s->surface = BlankSurface(size, true);
        s->surface.textureID = TextureID(2000 + (int)m_Surfaces.size());
        s->info.texture = device->GetApi().CreateTexture(kTexDim2D, gl::kTexFormatRGBA8, 1, size, size, 1);
        TextureIdMap::UpdateTexture(s->surface.textureID, reinterpret_cast<intptr_t>(&s->info));
        m_Surfaces.push_back(std::move(s));
        return m_Surfaces.back()->surface;
    }

    RenderSurfaceGLES& Renderbuffer(int size, int samples, bool color = true)
    {
        std::unique_ptr<TestSurface> s(new TestSurface());
        s->surface = BlankSurface(size, color);
        s->surface.samples = samples;
        s->surface.buffer = device->GetApi().CreateRenderbuffer(samples, gl::kTexFormatRGBA8, size, size);
        m_Surfaces.push_back(std::move(s));
        return m_Surfaces.back()->surface;
    }

    void Target(RenderSurfaceBase* color, uint32_t flags = 0)
    {
        GfxRenderTargetSetup setup;
        gles::FillRenderTargetSetup(&setup, color, nullptr);
        setup.colorCount = 1;
        setup.flags = flags;
        device->SetRenderTargets(setup);
    }

    int Changes() const { return device->GetFrameStats().m_StateChanges[0]; }

private:
    std::vector<std::unique_ptr<TestSurface>> m_Surfaces;
};

TEST_F(GfxDeviceGLESTargetsTest, SetRenderTargets_TheSameTargetsCountNoChange_TheForceFlagCountsOne)
{
    RenderSurfaceGLES& target = Texture(16);
    const int before = Changes();
    Target(&target);
    EXPECT_EQ(before + 1, Changes());
    device->BeforeDrawCall();  // bound as well as active
    Target(&target);
    EXPECT_EQ(before + 1, Changes()) << "unchanged";
    Target(&target, 0x10);
    EXPECT_EQ(before + 2, Changes());
    EXPECT_EQ(&target, device->GetActiveRenderColorSurface(0).object);
    EXPECT_EQ(1, device->GetActiveRenderTargetCount());
    EXPECT_FALSE(device->GetActiveRenderColorSurface(kMaxSupportedRenderTargets).IsValid());
}

TEST_F(GfxDeviceGLESTargetsTest, Resolve_RefusesNonColourAndMissingStorage_WithTheirMessages)
{
    RenderSurfaceGLES& depth = Renderbuffer(16, 1, false);
    RenderSurfaceGLES& color = Renderbuffer(16, 1);
    RenderSurfaceGLES noTexture = BlankSurface(16, true);
    noTexture.textureID = TextureID(2999);
    struct Case
    {
        RenderSurfaceBase* source;
        RenderSurfaceBase* destination;
        const char* message;
    };
    const Case cases[] = {
        { &depth, &Texture(16), "RenderTexture: Resolving non-color surfaces." },
        { &color, &noTexture, "RenderTexture: Resolving NULL buffers." },
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        device->ResolveColorSurface(RenderSurfaceHandle(c.source), RenderSurfaceHandle(c.destination));
        EXPECT_EQ(1u, log.Count(c.message)) << c.message;
    }
}

TEST_F(GfxDeviceGLESTargetsTest, Resolve_FourSampleRenderbufferClearedGreen_TextureReadsGreen)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    ASSERT_TRUE(caps.hasMultiSample);
    caps.hasMultiSampleAutoResolve = false;
    RenderSurfaceGLES& multisampled = Renderbuffer(32, 4);
    RenderSurfaceGLES& texture = Texture(32);
    Target(&multisampled);
    device->Clear(1, ColorRGBAf(0, 1, 0, 1), 1.0F, 0);
    // A shader wrote the destination: its write lands before the resolve, once.
    reinterpret_cast<TextureInfoGLES*>(TextureIdMap::QueryNativeTexture(texture.textureID))->lastWriteSerial = 1;
    CountingTableGLES counts(device->GetApi());
    counts.Count<&ApiGLES::glMemoryBarrier>();
    device->ResolveColorSurface(RenderSurfaceHandle(&multisampled), RenderSurfaceHandle(&texture));
    device->ResolveColorSurface(RenderSurfaceHandle(&multisampled), RenderSurfaceHandle(&texture));
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glMemoryBarrier>());

    Target(&texture);
    device->BeforeDrawCall();
    std::vector<unsigned char> pixels(32 * 32 * 4, 0);
    ASSERT_TRUE(device->CaptureScreenshot(0, 0, 32, 32, pixels.data()));
    for (size_t i : { (size_t)0, (size_t)31 * 32 + 31 })
    {
        EXPECT_EQ(0, pixels[i * 4 + 0]) << i;
        EXPECT_EQ(255, pixels[i * 4 + 1]) << i;
        EXPECT_EQ(0, pixels[i * 4 + 2]) << i;
    }
}

TEST_F(GfxDeviceGLESTargetsTest, CaptureScreenshot_ReadsTheBoundFramebufferWithoutPreparing)
{
    device->BeginFrame();
    device->Clear(1, ColorRGBAf(1, 0, 0, 1), 1.0F, 0);
    RenderSurfaceGLES& pending = Texture(16);
    Target(&pending);
    unsigned char pixel[4] = {};
    ASSERT_TRUE(device->CaptureScreenshot(3, 3, 1, 1, pixel));
    EXPECT_EQ(255, pixel[0]) << "the default framebuffer is still bound";
    EXPECT_FALSE(device->GetFramebuffer().IsPrepared());
    EXPECT_FALSE(device->CaptureScreenshot(0, 0, 0, 4, pixel));
    EXPECT_FALSE(device->CaptureScreenshot(0, 0, 1, 1, nullptr));
}

TEST_F(GfxDeviceGLESTargetsTest, RenderTargetBarrier_OnlyForIncoherentAdvancedBlending)
{
    if (device->GetApi().glBlendBarrier == nullptr)
        GTEST_SKIP() << "the driver has no blend barrier";
    GraphicsCaps& caps = GetGraphicsCaps();
    struct Case
    {
        bool advanced, coherent;
        int barriers;
    };
    const Case cases[] = { { true, true, 0 }, { false, false, 0 }, { true, false, 1 } };
    for (const Case& c : cases)
    {
        caps.hasBlendAdvanced = c.advanced;
        caps.hasBlendAdvancedCoherent = c.coherent;
        CountingTableGLES counts(device->GetApi());
        counts.Count<&ApiGLES::glBlendBarrier>();
        device->RenderTargetBarrier();
        EXPECT_EQ(c.barriers, CountingTableGLES::Calls<&ApiGLES::glBlendBarrier>()) << c.advanced << c.coherent;
    }
}

namespace
{
    void GL_APIENTRY GenNoRenderbuffers(GLsizei count, GLuint* names)
    {
        for (GLsizei i = 0; i < count; ++i)
            names[i] = 0;
    }

    GLint TextureParameter(ApiGLES& api, GLuint texture, GLenum name)
    {
        GLint value = -1;
        api.glBindTexture(GL_TEXTURE_2D, texture);
        api.glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        api.glBindTexture(GL_TEXTURE_2D, 0);
        return value;
    }
}

class GfxDeviceGLESSurfacesTest : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        GfxDeviceGLESTest::SetUp();
        TextureIdMap::Initialize();
    }

    // Destroys the surface and its texture (when this device is not the
    // engine's, the surface release does not reach its texture deletion).
    void DestroySurface(RenderSurfaceHandle& handle)
    {
        const TextureID id = handle.object->textureID;
        device->DestroyRenderSurface(handle);
        device->DeleteTexture(id);
    }
};

TEST_F(GfxDeviceGLESSurfacesTest, CreateColourSurface_StorageOrMarkedFailed)
{
    struct Case
    {
        const char* what;
        int textureID;
        int samples;
        bool refuseRenderbuffers;
        bool failed;
    };
    const Case cases[] = {
        { "renderbuffer, 4 samples", 0, 4, false, false },
        { "texture", 3001, 1, false, false },
        { "driver gives no renderbuffer", 0, 1, true, true },
    };
    for (const Case& c : cases)
    {
        ApiGLES& api = device->GetApi();
        const PFNGLGENRENDERBUFFERSPROC gen = api.glGenRenderbuffers;
        if (c.refuseRenderbuffers)
            api.glGenRenderbuffers = &GenNoRenderbuffers;
        RenderSurfaceHandle surface =
            device->CreateRenderColorSurface(TextureID(c.textureID), 32, 32, c.samples, 1, kTexDim2D, (RenderTextureFormat)0, 0);
        api.glGenRenderbuffers = gen;
        ASSERT_TRUE(surface.IsValid());
        RenderSurfaceGLES* gles = static_cast<RenderSurfaceGLES*>(surface.object);
        EXPECT_EQ(c.failed, (gles->flags & kSurfaceCreateFailed) != 0) << c.what;
        EXPECT_EQ(!c.failed, gles::HasStorage(gles)) << c.what;
        EXPECT_LE(gles->samples, std::max(1, GetGraphicsCaps().gles.maxSamples)) << c.what;
        if (c.textureID != 0)
            EXPECT_NE(0u, gles::GetGLTexture(TextureID(c.textureID))) << c.what;
        DestroySurface(surface);
    }
}

TEST_F(GfxDeviceGLESSurfacesTest, ShadowCompareDepthTexture_CompareModeOnlyWhereItCanBeSampled)
{
    Create(3, kGfxLevelES3);
    ASSERT_FALSE(GetGraphicsCaps().gles.hasTextureMultisample);
    struct Case
    {
        int samples;
        GLint mode;
    };
    const Case cases[] = { { 1, GL_COMPARE_REF_TO_TEXTURE }, { 4, GL_NONE } };
    for (const Case& c : cases)
    {
        const TextureID id(3100 + c.samples);
        RenderSurfaceHandle depth = device->CreateRenderDepthSurface(id, 16, 16, c.samples, kTexDim2D, (DepthBufferFormat)2, kSurfaceShadowCompare);
        const GLuint texture = gles::GetGLTexture(id);
        ASSERT_NE(0u, texture);
        EXPECT_EQ(c.mode, TextureParameter(device->GetApi(), texture, GL_TEXTURE_COMPARE_MODE)) << c.samples << " samples";
        DestroySurface(depth);
    }
}

TEST_F(GfxDeviceGLESTargetsTest, SetRenderSurfaceName_LabelsTheRenderbufferOrTheTexture_NeverADummy)
{
    ASSERT_TRUE(GetGraphicsCaps().gles.hasDebugLabel);
    ApiGLES& api = device->GetApi();
    RenderSurfaceGLES& buffer = Renderbuffer(8, 1);
    RenderSurfaceGLES& texture = Texture(8);
    device->SetRenderSurfaceName(&buffer, "Shadow buffer");
    device->SetRenderSurfaceName(&texture, "Camera target");
    char label[64] = {};
    GLsizei length = 0;
    api.GetDebugLabel(gl::kRenderbuffer, buffer.buffer, sizeof(label), &length, label);
    EXPECT_STREQ("Shadow buffer", label);
    api.GetDebugLabel(gl::kTexture, gles::GetGLTexture(texture.textureID), sizeof(label), &length, label);
    EXPECT_STREQ("Camera target", label);

    RenderSurfaceGLES dummy = BlankSurface(8, true);
    dummy.buffer = buffer.buffer;
    dummy.flags = kSurfaceDummy;
    device->SetRenderSurfaceName(&dummy, "Never");
    api.GetDebugLabel(gl::kRenderbuffer, buffer.buffer, sizeof(label), &length, label);
    EXPECT_STREQ("Shadow buffer", label);
}

TEST_F(GfxDeviceGLESSurfacesTest, ResolveDepthIntoTexture_CopiesTheBoundDepth)
{
    ASSERT_TRUE(GetGraphicsCaps().gles.hasBlitFramebuffer);
    const TextureID colorID(3201), depthID(3202);
    RenderSurfaceHandle color = device->CreateRenderColorSurface(colorID, 16, 16, 1, 1, kTexDim2D, (RenderTextureFormat)0, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(TextureID(0), 16, 16, 1, kTexDim2D, (DepthBufferFormat)2, 0);
    RenderSurfaceHandle copy = device->CreateRenderDepthSurface(depthID, 16, 16, 1, kTexDim2D, (DepthBufferFormat)2, 0);
    GfxRenderTargetSetup setup;
    gles::FillRenderTargetSetup(&setup, color.object, depth.object);
    device->SetRenderTargets(setup);
    device->Clear(2, ColorRGBAf(0, 0, 0, 0), 0.25F, 0);

    ApiGLES& api = device->GetApi();
    CountingTableGLES counts(api);
    counts.Count<&ApiGLES::glBlitFramebuffer>();
    const GLuint bound = api.GetFramebufferBinding(gl::kDrawFramebuffer);
    while (api.glGetError() != GL_NO_ERROR)
    {
        // errors of earlier calls are not this copy's
    }
    device->ResolveDepthIntoTexture(RenderSurfaceHandle(), copy);
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glBlitFramebuffer>());
    EXPECT_EQ(bound, api.GetFramebufferBinding(gl::kDrawFramebuffer)) << "the device's framebuffer is current again";
    EXPECT_EQ((GLenum)GL_NO_ERROR, api.glGetError());

    DestroySurface(copy);
    DestroySurface(depth);
    DestroySurface(color);
}
