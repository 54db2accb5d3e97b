#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    // Render-texture formats by their engine values.
    enum { kRTARGB32 = 0, kRTRGHalf = 13, kRTR8 = 16 };

    // An image inside guard bytes, so that a write outside it shows.
    struct GuardedImage
    {
        static const int kGuard = 64;
        std::vector<uint8_t> bytes;
        ImageReference image;

        GuardedImage(int width, int height, TextureFormat format)
        {
            const int rowBytes = width * ImageReference::GetBytesPerPixel(format);
            bytes.assign((size_t)kGuard * 2 + (size_t)rowBytes * height, 0xCD);
            std::memset(bytes.data() + kGuard, 0, (size_t)rowBytes * height);
            image = ImageReference(width, height, rowBytes, format, bytes.data() + kGuard);
        }
        bool GuardsIntact() const
        {
            for (int i = 0; i < kGuard; ++i)
                if (bytes[i] != 0xCD || bytes[bytes.size() - 1 - i] != 0xCD)
                    return false;
            return true;
        }
        std::vector<uint8_t> Pixel(int x, int y) const
        {
            const int size = ImageReference::GetBytesPerPixel(image.GetFormat());
            const uint8_t* p = image.GetRowPtr(y) + x * size;
            return std::vector<uint8_t>(p, p + size);
        }
    };

    std::vector<uint8_t> Bytes(const void* data, size_t size)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        return std::vector<uint8_t>(p, p + size);
    }

    // glReadPixels and the implementation read format, watched and scripted.
    struct ReadHooks
    {
        static inline PFNGLREADPIXELSPROC realReadPixels = nullptr;
        static inline PFNGLGETINTEGERVPROC realGetIntegerv = nullptr;
        static inline std::vector<GLenum> readFormats;
        static inline GLint scriptedFormat = 0;
        static inline GLint scriptedType = 0;

        static void GL_APIENTRY ReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* data)
        {
            readFormats.push_back(format);
            realReadPixels(x, y, w, h, format, type, data);
        }
        static void GL_APIENTRY GetIntegerv(GLenum name, GLint* value)
        {
            if (name == GL_IMPLEMENTATION_COLOR_READ_FORMAT && scriptedFormat != 0)
                *value = scriptedFormat;
            else if (name == GL_IMPLEMENTATION_COLOR_READ_TYPE && scriptedType != 0)
                *value = scriptedType;
            else
                realGetIntegerv(name, value);
        }

        explicit ReadHooks(ApiGLES& api) : m_Api(api)
        {
            realReadPixels = api.glReadPixels;
            realGetIntegerv = api.glGetIntegerv;
            readFormats.clear();
            scriptedFormat = scriptedType = 0;
            api.glReadPixels = &ReadPixels;
            api.glGetIntegerv = &GetIntegerv;
        }
        ~ReadHooks()
        {
            m_Api.glReadPixels = realReadPixels;
            m_Api.glGetIntegerv = realGetIntegerv;
        }

    private:
        ApiGLES& m_Api;
    };
}

class GfxDeviceGLESReadbackTest : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        GfxDeviceGLESTest::SetUp();
        TextureIdMap::Initialize();
    }

    void TearDown() override
    {
        for (RenderSurfaceHandle& handle : m_Surfaces)
        {
            const TextureID id = handle.object->textureID;
            device->DestroyRenderSurface(handle);
            if (id != TextureID(0))
                device->DeleteTexture(id);
        }
        m_Surfaces.clear();
        GfxDeviceGLESTest::TearDown();
    }

    // A colour surface over a texture, or over a renderbuffer.
    RenderSurfaceGLES& Surface(int size, bool texture, int format = kRTARGB32, int samples = 1)
    {
        const TextureID id = texture ? device->CreateTextureID() : TextureID(0);
        RenderSurfaceHandle handle = device->CreateRenderColorSurface(id, size, size, samples, 1, kTexDim2D, (RenderTextureFormat)format, 0);
        EXPECT_EQ(0u, handle.object->flags & kSurfaceCreateFailed);
        m_Surfaces.push_back(handle);
        return *static_cast<RenderSurfaceGLES*>(handle.object);
    }

    void Target(RenderSurfaceBase* color)
    {
        GfxRenderTargetSetup setup;
        gles::FillRenderTargetSetup(&setup, color, nullptr);
        device->SetRenderTargets(setup);
        device->SetViewport(RectT<int>(0, 0, color->width, color->height));
    }

    void ClearRect(int x, int y, int width, int height, const ColorRGBAf& color)
    {
        device->SetScissorRect(RectT<int>(x, y, width, height));
        device->Clear(1, color, 1.0F, 0);
        device->DisableScissor();
    }

    // The surface's pixels as RGBA32, read through the device.
    GuardedImage Read(RenderSurfaceBase* surface)
    {
        Target(surface);
        GuardedImage read(surface->width, surface->height, kTexFormatRGBA32);
        EXPECT_TRUE(device->ReadbackImage(read.image, 0, 0, surface->width, surface->height, 0, 0));
        return read;
    }

    void ClearGLErrors()
    {
        while (device->GetApi().glGetError() != GL_NO_ERROR)
        {
            // errors of earlier calls are not the ones checked
        }
    }

private:
    std::vector<RenderSurfaceHandle> m_Surfaces;
};

const std::vector<uint8_t> kRed = { 255, 0, 0, 255 };
const std::vector<uint8_t> kGreen = { 0, 255, 0, 255 };
const std::vector<uint8_t> kBlue = { 0, 0, 255, 255 };
const std::vector<uint8_t> kNothing = { 0, 0, 0, 0 };

TEST_F(GfxDeviceGLESReadbackTest, ReadbackImage_OfAClearedTarget_WritesEveryHandledFormat_AnotherReadsNothing)
{
    RenderSurfaceGLES& target = Surface(16, true);
    Target(&target);
    device->Clear(1, ColorRGBAf(1, 0, 0, 1), 1.0F, 0);
    const float argbFloat[4] = { 1, 1, 0, 0 };
    const float rgbaFloat[4] = { 1, 0, 0, 1 };
    const uint16_t rgbaHalf[4] = { 0x3C00, 0, 0, 0x3C00 };
    const uint16_t rgb565 = 0xF800;
    struct Case
    {
        TextureFormat format;
        std::vector<uint8_t> pixel;
    };
    const Case cases[] = {
        { kTexFormatAlpha8, { 255 } },
        { kTexFormatRGB24, { 255, 0, 0 } },
        { kTexFormatRGBA32, { 255, 0, 0, 255 } },
        { kTexFormatARGB32, { 255, 255, 0, 0 } },
        { kTexFormatARGBFloat, Bytes(argbFloat, sizeof(argbFloat)) },
        { kTexFormatRGB565, Bytes(&rgb565, sizeof(rgb565)) },
        { kTexFormatRGBAHalf, Bytes(rgbaHalf, sizeof(rgbaHalf)) },
        { kTexFormatRGBAFloat, Bytes(rgbaFloat, sizeof(rgbaFloat)) },
    };
    for (const Case& c : cases)
    {
        GuardedImage read(4, 4, c.format);
        ASSERT_TRUE(device->ReadbackImage(read.image, 2, 2, 2, 2, 1, 1)) << c.format;
        EXPECT_EQ(c.pixel, read.Pixel(1, 1)) << c.format;
        EXPECT_EQ(c.pixel, read.Pixel(2, 2)) << c.format;
        EXPECT_EQ(std::vector<uint8_t>(c.pixel.size(), 0), read.Pixel(0, 0)) << c.format << ": only the destination rectangle";
        EXPECT_EQ(std::vector<uint8_t>(c.pixel.size(), 0), read.Pixel(3, 3)) << c.format;
        EXPECT_TRUE(read.GuardsIntact()) << c.format;
    }

    ReadHooks hooks(device->GetApi());
    GuardedImage other(4, 4, kTexFormatARGB4444);
    EXPECT_FALSE(device->ReadbackImage(other.image, 0, 0, 4, 4, 0, 0));
    EXPECT_TRUE(ReadHooks::readFormats.empty()) << "nothing is read";
    EXPECT_EQ(std::vector<uint8_t>(2, 0), other.Pixel(0, 0));
}

TEST_F(GfxDeviceGLESReadbackTest, ReadbackImage_RGB24_ReadsDirectlyOnlyWhenTheRowsAreTheReadWidth)
{
    RenderSurfaceGLES& target = Surface(16, true);
    Target(&target);
    device->Clear(1, ColorRGBAf(0, 1, 0, 1), 1.0F, 0);
    GetGraphicsCaps().gles.hasImplementationColorReadFormat = true;
    struct Case
    {
        int imageWidth;
        GLenum read;  // the format glReadPixels is called with
    };
    const Case cases[] = { { 4, GL_RGB }, { 6, GL_RGBA } };
    for (const Case& c : cases)
    {
        ReadHooks hooks(device->GetApi());
        ReadHooks::scriptedFormat = GL_RGB;
        ReadHooks::scriptedType = GL_UNSIGNED_BYTE;
        GuardedImage read(c.imageWidth, 4, kTexFormatRGB24);
        ASSERT_TRUE(device->ReadbackImage(read.image, 0, 0, 4, 4, 0, 0));
        ASSERT_EQ(1u, ReadHooks::readFormats.size()) << c.imageWidth;
        EXPECT_EQ(c.read, ReadHooks::readFormats[0]) << c.imageWidth;
        EXPECT_TRUE(read.GuardsIntact()) << c.imageWidth;
        if (c.read == GL_RGBA)
        {
            EXPECT_EQ(std::vector<uint8_t>({ 0, 255, 0 }), read.Pixel(3, 3)) << "converted";
            EXPECT_EQ(std::vector<uint8_t>(3, 0), read.Pixel(4, 0)) << "beyond the read width";
        }
    }
}

TEST_F(GfxDeviceGLESReadbackTest, ReadbackImage_ClipsToTheSourceAndTheImage_RefusesAnEmptyRegion)
{
    RenderSurfaceGLES& target = Surface(16, true);
    Target(&target);
    ClearRect(0, 0, 8, 16, ColorRGBAf(1, 0, 0, 1));
    ClearRect(8, 0, 8, 16, ColorRGBAf(0, 1, 0, 1));
    struct Case
    {
        const char* what;
        int left, bottom, width, height, destX, destY;
        // Image pixels and what they hold afterwards.
        int x, y;
        std::vector<uint8_t> pixel;
    };
    const Case cases[] = {
        { "past the source's right edge", 14, 0, 8, 1, 0, 0, 1, 0, kGreen },
        { "past the source's right edge", 14, 0, 8, 1, 0, 0, 2, 0, kNothing },
        { "past the image's corner", 6, 0, 8, 8, 2, 2, 2, 2, kRed },
        { "past the image's corner", 6, 0, 8, 8, 2, 2, 3, 3, kRed },
        { "past the image's corner", 6, 0, 8, 8, 2, 2, 1, 1, kNothing },
        { "before the image's origin", 8, 0, 4, 4, -3, -3, 0, 0, kGreen },
        { "before the image's origin", 8, 0, 4, 4, -3, -3, 1, 0, kNothing },
    };
    for (const Case& c : cases)
    {
        GuardedImage read(4, 4, kTexFormatRGBA32);
        LogCapture log;
        EXPECT_TRUE(device->ReadbackImage(read.image, c.left, c.bottom, c.width, c.height, c.destX, c.destY)) << c.what;
        EXPECT_EQ(c.pixel, read.Pixel(c.x, c.y)) << c.what << " at " << c.x << "," << c.y;
        EXPECT_TRUE(read.GuardsIntact()) << c.what;
        EXPECT_EQ(0u, log.Count("ReadbackImage")) << c.what;
    }
    // Before the source's origin: its corner (0, 0) lands at (6, 6).
    GuardedImage shifted(8, 8, kTexFormatRGBA32);
    ASSERT_TRUE(device->ReadbackImage(shifted.image, -6, -6, 8, 8, 0, 0));
    EXPECT_EQ(kRed, shifted.Pixel(6, 6));
    EXPECT_EQ(kRed, shifted.Pixel(7, 7));
    EXPECT_EQ(kNothing, shifted.Pixel(5, 5));

    struct Refused
    {
        int left, bottom, width, height, destX, destY;
    };
    const Refused refused[] = {
        { 0, 0, 0, 4, 0, 0 }, { 0, 0, 4, -1, 0, 0 }, { 0, 0, 4, 4, 4, 0 }, { 0, 0, 4, 4, 0, -4 }, { 16, 0, 4, 4, 0, 0 }, { 0, -20, 4, 4, 0, 0 },
        { -6, -6, 8, 8, 0, 0 },  // lands past a 4x4 image
    };
    for (const Refused& r : refused)
    {
        GuardedImage read(4, 4, kTexFormatRGBA32);
        ReadHooks hooks(device->GetApi());
        LogCapture log;
        EXPECT_FALSE(device->ReadbackImage(read.image, r.left, r.bottom, r.width, r.height, r.destX, r.destY));
        EXPECT_EQ(1u, log.Count("ReadbackImage: the region")) << r.left << "," << r.bottom << " " << r.width << "x" << r.height;
        EXPECT_TRUE(ReadHooks::readFormats.empty());
        EXPECT_TRUE(read.GuardsIntact());
    }
}

TEST_F(GfxDeviceGLESReadbackTest, ReadbackImage_OfAMultisampledTarget_ReadsItResolved)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    ASSERT_TRUE(caps.hasMultiSample);
    caps.hasMultiSampleAutoResolve = false;
    RenderSurfaceGLES& multisampled = Surface(16, false, kRTARGB32, 4);
    ASSERT_GT(multisampled.samples, 1);
    Target(&multisampled);
    device->Clear(1, ColorRGBAf(0, 0, 1, 1), 1.0F, 0);
    ClearGLErrors();
    const GLuint draw = device->GetApi().GetFramebufferBinding(gl::kDrawFramebuffer);
    GuardedImage read(4, 4, kTexFormatRGBA32);
    ASSERT_TRUE(device->ReadbackImage(read.image, 4, 4, 4, 4, 0, 0));
    EXPECT_EQ(kBlue, read.Pixel(0, 0));
    EXPECT_EQ(kBlue, read.Pixel(3, 3));
    EXPECT_EQ((GLenum)GL_NO_ERROR, device->GetApi().glGetError());
    EXPECT_EQ(draw, device->GetApi().GetFramebufferBinding(gl::kDrawFramebuffer)) << "the target is bound again";
}

TEST_F(GfxDeviceGLESReadbackTest, Grab_An8x8RegionIntoARenderTexture_CopiesThatRegion)
{
    struct Case
    {
        const char* what;
        bool textureSource;
        int quads, copies;
    };
    const Case cases[] = { { "texture source: the textured quad", true, 1, 0 }, { "renderbuffer source: a copy", false, 0, 1 } };
    for (const Case& c : cases)
    {
        RenderSurfaceGLES& source = Surface(16, c.textureSource);
        RenderSurfaceGLES& destination = Surface(8, true);
        Target(&source);
        device->Clear(1, ColorRGBAf(0, 0, 1, 1), 1.0F, 0);
        ClearRect(8, 0, 8, 8, ColorRGBAf(0, 1, 0, 1));
        ClearRect(8, 8, 8, 8, ColorRGBAf(1, 0, 0, 1));

        CountingTableGLES counts(device->GetApi());
        counts.Count<&ApiGLES::glDrawElements>();
        counts.Count<&ApiGLES::glCopyTexSubImage2D>();
        device->GrabIntoRenderTexture(RenderSurfaceHandle(&destination), RenderSurfaceHandle(), 8, 8, 8, 8);
        EXPECT_EQ(c.quads, CountingTableGLES::Calls<&ApiGLES::glDrawElements>()) << c.what;
        EXPECT_EQ(c.copies, CountingTableGLES::Calls<&ApiGLES::glCopyTexSubImage2D>()) << c.what;

        const GuardedImage read = Read(&destination);
        for (int p : { 0, 7 })
            EXPECT_EQ(kRed, read.Pixel(p, p)) << c.what << " at " << p;
    }
}

TEST_F(GfxDeviceGLESReadbackTest, Grab_ByFormats_CopiesOnlyWhatTheDestinationCanTakeWhole)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasMultiSampleAutoResolve = true;  // no resolve surface: the paths below see the source itself
    struct Case
    {
        const char* what;
        int destinationFormat;
        bool blits;
        int copies;
        const char* message;
    };
    const Case cases[] = {
        { "red into red", kRTR8, true, 1, nullptr },
        { "red into red-green: fewer channels", kRTRGHalf, true, 0, nullptr },
        { "red into RGBA without framebuffer blits: read and uploaded", kRTARGB32, false, 0, nullptr },
        { "red into red-green without framebuffer blits", kRTRGHalf, false, 0, "Unsupported render texture format :20" },
    };
    for (const Case& c : cases)
    {
        caps.gles.hasBlitFramebuffer = c.blits;
        RenderSurfaceGLES& source = Surface(8, false, kRTR8);
        RenderSurfaceGLES& destination = Surface(8, true, c.destinationFormat);
        Target(&source);
        device->Clear(1, ColorRGBAf(1, 0, 0, 1), 1.0F, 0);
        CountingTableGLES counts(device->GetApi());
        counts.Count<&ApiGLES::glCopyTexSubImage2D>();
        counts.Count<&ApiGLES::glBlitFramebuffer>();
        counts.Count<&ApiGLES::glReadPixels>();
        LogCapture log;
        device->GrabIntoRenderTexture(RenderSurfaceHandle(&destination), RenderSurfaceHandle(), 0, 0, 8, 8);
        EXPECT_EQ(c.copies, CountingTableGLES::Calls<&ApiGLES::glCopyTexSubImage2D>()) << c.what;
        const int blits = CountingTableGLES::Calls<&ApiGLES::glBlitFramebuffer>();
        const int reads = CountingTableGLES::Calls<&ApiGLES::glReadPixels>();
        if (c.copies == 0 && c.message == nullptr)
        {
            EXPECT_EQ(1, blits + reads) << c.what << ": another way than a plain copy";
        }
        if (c.message != nullptr)
        {
            EXPECT_EQ(1u, log.Count(c.message)) << c.what;
        }
        if (!c.blits && c.message == nullptr)
        {
            caps.gles.hasBlitFramebuffer = true;
            EXPECT_EQ(std::vector<uint8_t>({ 255, 0, 0, 255 }), Read(&destination).Pixel(3, 3)) << c.what;
        }
    }
}

TEST_F(GfxDeviceGLESReadbackTest, Grab_FromTheBackBuffer_NeverDrawsTheTexturedQuad)
{
    RenderSurfaceGLES& destination = Surface(8, true);
    device->BeginFrame();
    device->Clear(1, ColorRGBAf(0, 1, 0, 1), 1.0F, 0);
    CountingTableGLES counts(device->GetApi());
    counts.Count<&ApiGLES::glDrawElements>();
    counts.Count<&ApiGLES::glDrawArrays>();
    device->GrabIntoRenderTexture(RenderSurfaceHandle(&destination), RenderSurfaceHandle(), 0, 0, 8, 8);
    EXPECT_EQ(0, CountingTableGLES::Calls<&ApiGLES::glDrawElements>() + CountingTableGLES::Calls<&ApiGLES::glDrawArrays>());
    EXPECT_EQ(kGreen, Read(&destination).Pixel(4, 4));
}

TEST_F(GfxDeviceGLESReadbackTest, Grab_ClipsToTheSourceAndTheTexture_RefusesAnEmptyRegion)
{
    RenderSurfaceGLES& source = Surface(16, false);
    RenderSurfaceGLES& destination = Surface(8, true);
    Target(&destination);
    device->Clear(1, ColorRGBAf(0, 0, 1, 1), 1.0F, 0);
    Target(&source);
    device->Clear(1, ColorRGBAf(1, 0, 0, 1), 1.0F, 0);
    ClearGLErrors();

    // 4 columns remain of the source; 8 rows of the texture.
    device->GrabIntoRenderTexture(RenderSurfaceHandle(&destination), RenderSurfaceHandle(), 12, 0, 8, 32);
    EXPECT_EQ((GLenum)GL_NO_ERROR, device->GetApi().glGetError());
    {
        const GuardedImage read = Read(&destination);
        EXPECT_EQ(kRed, read.Pixel(3, 7));
        EXPECT_EQ(kBlue, read.Pixel(4, 0));
    }

    Target(&source);
    const int refused[][4] = { { 0, 0, 0, 8 }, { 0, 0, 8, -2 }, { 16, 0, 4, 4 }, { -8, 0, 8, 8 } };
    for (const int* r : refused)
    {
        LogCapture log;
        CountingTableGLES counts(device->GetApi());
        counts.Count<&ApiGLES::glCopyTexSubImage2D>();
        device->GrabIntoRenderTexture(RenderSurfaceHandle(&destination), RenderSurfaceHandle(), r[0], r[1], r[2], r[3]);
        EXPECT_EQ(1u, log.Count("GrabIntoRenderTexture: the region")) << r[0] << "," << r[1] << " " << r[2] << "x" << r[3];
        EXPECT_EQ(0, CountingTableGLES::Calls<&ApiGLES::glCopyTexSubImage2D>());
    }
    EXPECT_EQ(kBlue, Read(&destination).Pixel(4, 0)) << "unchanged";
}

TEST_F(GfxDeviceGLESReadbackTest, Grab_FromAMultisampledTarget_ResolvesWholeIntoTheTexture_OrAPartFromAResolvedCopy)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    ASSERT_TRUE(caps.hasMultiSample);
    caps.hasMultiSampleAutoResolve = false;
    struct Case
    {
        const char* what;
        int x, y, size;
        int blits, quads;
    };
    const Case cases[] = {
        { "the whole source: resolved straight into the texture", 0, 0, 16, 1, 0 },
        { "a part: resolved, then drawn from the resolved texture", 8, 8, 8, 1, 1 },
    };
    for (const Case& c : cases)
    {
        RenderSurfaceGLES& multisampled = Surface(16, false, kRTARGB32, 4);
        RenderSurfaceGLES& destination = Surface(c.size, true);
        Target(&multisampled);
        device->Clear(1, ColorRGBAf(0, 0, 1, 1), 1.0F, 0);
        ClearRect(8, 8, 8, 8, ColorRGBAf(1, 0, 0, 1));
        ClearGLErrors();
        CountingTableGLES counts(device->GetApi());
        counts.Count<&ApiGLES::glBlitFramebuffer>();
        counts.Count<&ApiGLES::glDrawElements>();
        device->GrabIntoRenderTexture(RenderSurfaceHandle(&destination), RenderSurfaceHandle(), c.x, c.y, c.size, c.size);
        EXPECT_EQ(c.blits, CountingTableGLES::Calls<&ApiGLES::glBlitFramebuffer>()) << c.what;
        EXPECT_EQ(c.quads, CountingTableGLES::Calls<&ApiGLES::glDrawElements>()) << c.what;
        EXPECT_EQ((GLenum)GL_NO_ERROR, device->GetApi().glGetError()) << c.what;
        const GuardedImage read = Read(&destination);
        EXPECT_EQ(kRed, read.Pixel(c.size - 1, c.size - 1)) << c.what;
        EXPECT_EQ(c.size == 16 ? kBlue : kRed, read.Pixel(0, 0)) << c.what;
    }
}

TEST_F(GfxDeviceGLESReadbackTest, Grab_IntoATextureAShaderWrote_IssuesTheBarriersOfItsPathInOrder_OnlyOnce)
{
    Create(4, kGfxLevelES31AEP);  // ES 3.1: shader writes, so copies order them
    GraphicsCaps& caps = GetGraphicsCaps();
    ASSERT_TRUE(caps.hasMultiSample);
    enum { kFramebuffer = MemoryBarrierTrackerGLES::kTypeFramebuffer, kUpdate = MemoryBarrierTrackerGLES::kTypeTextureUpdate,
           kPixels = MemoryBarrierTrackerGLES::kTypePixelBuffer };
    struct Case
    {
        const char* what;
        int samples, sourceFormat, destinationFormat;
        bool blits;
        int x, size;
        std::vector<int> types;  // issued, in this order
    };
    const Case cases[] = {
        { "the whole multisampled source, resolved straight in", 4, kRTARGB32, kRTARGB32, true, 0, 16, { kFramebuffer } },
        { "a part, from a resolved copy", 4, kRTARGB32, kRTARGB32, true, 8, 8, { kFramebuffer, kUpdate } },
        { "a plain copy", 1, kRTARGB32, kRTARGB32, true, 0, 8, { kUpdate } },
        { "red into RGBA, read and uploaded", 1, kRTR8, kRTARGB32, false, 0, 8, { kUpdate, kPixels } },
        { "red into red-green, no way to copy", 1, kRTR8, kRTRGHalf, false, 0, 8, { kUpdate, kPixels } },
    };
    for (const Case& c : cases)
    {
        caps.hasMultiSampleAutoResolve = c.samples == 1;
        caps.gles.hasBlitFramebuffer = c.blits;
        RenderSurfaceGLES& source = Surface(16, false, c.sourceFormat, c.samples);
        RenderSurfaceGLES& destination = Surface(c.size, true, c.destinationFormat);
        Target(&source);
        device->Clear(1, ColorRGBAf(1, 0, 0, 1), 1.0F, 0);
        MemoryBarrierTrackerGLES& barriers = device->GetState().barriers;
        barriers = MemoryBarrierTrackerGLES();
        barriers.serial = 10;
        reinterpret_cast<TextureInfoGLES*>(TextureIdMap::QueryNativeTexture(destination.textureID))->lastWriteSerial = 5;

        CountingTableGLES counts(device->GetApi());
        counts.Count<&ApiGLES::glMemoryBarrier>();
        LogCapture log;
        for (int grab = 0; grab < 2; ++grab)  // the second finds the write covered
            device->GrabIntoRenderTexture(RenderSurfaceHandle(&destination), RenderSurfaceHandle(), c.x, c.x, c.size, c.size);
        EXPECT_EQ((int)c.types.size(), CountingTableGLES::Calls<&ApiGLES::glMemoryBarrier>()) << c.what;
        uint64_t expected[MemoryBarrierTrackerGLES::kTypeCount] = {};
        for (size_t i = 0; i < c.types.size(); ++i)
            expected[c.types[i]] = 10 + i;
        for (int type = 0; type < MemoryBarrierTrackerGLES::kTypeCount; ++type)
            EXPECT_EQ(expected[type], barriers.times[type]) << c.what << ": type " << type;
    }
    caps.gles.hasBlitFramebuffer = true;
}
