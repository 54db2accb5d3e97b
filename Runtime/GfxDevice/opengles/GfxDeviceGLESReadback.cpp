// Copies out of the current render target: into CPU memory (ReadbackImage,
// for screenshots and texture reads) and into a render texture
// (GrabIntoRenderTexture, for grab passes). A multisampled source is first
// resolved into a temporary single-sampled texture. Both clip the region to
// the source and the destination: a script's region never writes outside
// the image or the texture, and a region with nothing left is refused.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    // The part of a region that lies inside both its source and its
    // destination, and where it lands. A size of 0 (or less) on either side
    // means unknown: that side does not clip (the back buffer's records may
    // not know their size).
    struct CopyRegion
    {
        int srcX, srcY, dstX, dstY, width, height;
    };

    bool ClipRegion(CopyRegion& r, int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight)
    {
        if (r.width <= 0 || r.height <= 0)
            return false;
        auto clipAxis = [](int& src, int& dst, int& size, int sourceSize, int destinationSize) {
            const int64_t shift = std::max<int64_t>({ 0, -(int64_t)src, -(int64_t)dst });
            int64_t s = (int64_t)src + shift, d = (int64_t)dst + shift, n = (int64_t)size - shift;
            if (sourceSize > 0)
                n = std::min(n, (int64_t)sourceSize - s);
            if (destinationSize > 0)
                n = std::min(n, (int64_t)destinationSize - d);
            if (n <= 0)
                return false;
            src = (int)s;
            dst = (int)d;
            size = (int)n;
            return true;
        };
        return clipAxis(r.srcX, r.dstX, r.width, sourceWidth, destinationWidth) &&
               clipAxis(r.srcY, r.dstY, r.height, sourceHeight, destinationHeight);
    }

    void ReportEmptyRegion(const char* what, int x, int y, int width, int height)
    {
        ErrorString(Format("%s: the region (%d, %d, %d x %d) is empty or lies outside the source or the destination; nothing is copied.", what, x,
                           y, width, height)
                        .c_str());
    }

    bool IsHalfFloatType(GLenum type) { return type == GL_HALF_FLOAT || type == GL_HALF_FLOAT_OES; }

    // Bytes per pixel of the destination formats the readback writes; 0 for any other.
    int ReadbackBytesPerPixel(TextureFormat format)
    {
        switch (format)
        {
            case kTexFormatAlpha8: return 1;
            case kTexFormatRGB24: return 3;
            case kTexFormatRGBA32: return 4;
            case kTexFormatARGB32: return 4;
            case kTexFormatARGBFloat: return 16;
            case kTexFormatRGB565: return 2;
            case kTexFormatRGBAHalf: return 8;
            case kTexFormatRGBAFloat: return 16;
            default: return 0;
        }
    }

    // Whether the driver's read format is the one the destination format's pixels come in.
    bool ReadFormatMatches(TextureFormat format, GLenum readFormat)
    {
        switch (format)
        {
            case kTexFormatAlpha8: return readFormat == GL_ALPHA;
            case kTexFormatRGB24: case kTexFormatRGB565: return readFormat == GL_RGB;
            case kTexFormatRGBA32: case kTexFormatRGBAHalf: case kTexFormatRGBAFloat: return readFormat == GL_RGBA;
            default: return readFormat != GL_ALPHA && readFormat != GL_RGB && readFormat != GL_RGBA && readFormat != GL_RGB565;
        }
    }

    // Colour channels and alpha by a GL format's base format; false when the
    // base format has no known count.
    bool ChannelCounts(gl::TexFormat format, int& channels, int& alpha)
    {
        channels = 0;
        alpha = 0;
        switch (gGL->translate.GetFormatDesc(format).externalFormat)
        {
            case GL_DEPTH_COMPONENT: case GL_DEPTH_STENCIL: return true;
            case GL_RED: case GL_RED_INTEGER: channels = 1; return true;
            case GL_RG: case GL_RG_INTEGER: channels = 2; return true;
            case GL_RGB: case GL_RGB_INTEGER: channels = 3; return true;
            case GL_RGBA: case GL_RGBA_INTEGER: channels = 3; alpha = 1; return true;
            case GL_ALPHA: alpha = 1; return true;
            default: return false;
        }
    }

    // The source has every channel and the alpha the destination holds.
    bool CoversChannels(gl::TexFormat source, gl::TexFormat destination)
    {
        int sourceChannels, sourceAlpha, destinationChannels, destinationAlpha;
        if (!ChannelCounts(source, sourceChannels, sourceAlpha) || !ChannelCounts(destination, destinationChannels, destinationAlpha))
            return false;
        return sourceChannels + sourceAlpha > 0 && destinationChannels + destinationAlpha > 0 && sourceChannels >= destinationChannels &&
               sourceAlpha >= destinationAlpha;
    }

    bool IsBackBuffer(GfxFramebufferGLES& framebuffer, const RenderSurfaceBase* source)
    {
        return source == nullptr || source->backBuffer || framebuffer.GetCurrentFramebufferName() == framebuffer.GetDefaultFBO();
    }

    // A single-sampled copy of a multisampled source, alive for one readback or grab.
    class ReadbackResolve
    {
    public:
        explicit ReadbackResolve(GfxDeviceGLES& device) : m_Device(device) {}
        ~ReadbackResolve() { Teardown(); }

        // Whether the source must be resolved before it is read, into the
        // destination when one is given.
        bool Needed(const RenderSurfaceGLES* source, const RenderSurfaceGLES* destination)
        {
            const GraphicsCaps& caps = GetGraphicsCaps();
            if (!caps.hasMultiSample || caps.hasMultiSampleAutoResolve)
                return false;
            if (destination != nullptr && source != nullptr && caps.gles.hasBlitFramebuffer &&
                gl::IsFormatIEEE754(source->format) != gl::IsFormatIEEE754(destination->format))
                return true;
            if (IsBackBuffer(m_Device.GetFramebuffer(), source))
            {
                GLint samples = 0;
                m_Device.GetApi().glGetIntegerv(GL_SAMPLES, &samples);
                return samples > 0;
            }
            return source->samples > 1;
        }

        // Resolves into a new texture of the source's size and format, and binds
        // it for reading.
        RenderSurfaceGLES* Prepare(RenderSurfaceGLES* source)
        {
            ApiGLES& api = m_Device.GetApi();
            std::memset(static_cast<void*>(&m_Surface), 0, sizeof(m_Surface));
            m_Surface.textureID = m_Device.CreateTextureID();
            m_Surface.width = source->width;
            m_Surface.height = source->height;
            m_Surface.depth = 1;
            m_Surface.samples = 1;
            m_Surface.dim = kTexDim2D;
            m_Surface.colorSurface = 1;
            gl::TexFormat format = source->format;
            if (IsBackBuffer(m_Device.GetFramebuffer(), source) || format == gl::kTexFormatNone)
                format = api.translate.GetFormat(m_Device.GetDefaultRTFormat(),
                                                 (source->flags & kSurfaceSRGB) != 0 ? kTexColorSpaceSRGB : kTexColorSpaceLinear);
            m_Draw = api.GetFramebufferBinding(gl::kDrawFramebuffer);
            m_Active = true;
            gles::CreateColorRenderSurface(api, &m_Surface, format);
            GfxFramebufferGLES& framebuffer = m_Device.GetFramebuffer();
            framebuffer.ReadbackResolveMSAA(&m_Surface, source);
            api.BindFramebuffer(gl::kReadFramebuffer, framebuffer.GetFramebufferNameFromColorAttachment(&m_Surface));
            return &m_Surface;
        }

        void Teardown()
        {
            if (!m_Active)
                return;
            m_Active = false;
            m_Device.GetApi().BindFramebuffer(gl::kDrawFramebuffer, m_Draw);
            m_Device.GetFramebuffer().ReleaseFramebuffer(&m_Surface, &m_Device.GetContext());
            m_Device.DeleteTexture(m_Surface.textureID);
        }

    private:
        GfxDeviceGLES& m_Device;
        RenderSurfaceGLES m_Surface;
        GLuint m_Draw = 0;
        bool m_Active = false;
    };
}

bool GfxDeviceGLES::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY)
{
    const TextureFormat format = image.GetFormat();
    const int bytesPerPixel = ReadbackBytesPerPixel(format);
    if (bytesPerPixel == 0 || !image.IsValid())
        return false;
    GfxFramebufferGLES& framebuffer = GetFramebuffer();
    framebuffer.Prepare();
    RenderSurfaceGLES* source = static_cast<RenderSurfaceGLES*>(framebuffer.GetSetup(GfxFramebufferGLES::kCurrent).color[0]);

    CopyRegion region = { left, bottom, destX, destY, width, height };
    if (!ClipRegion(region, source != nullptr ? source->width : 0, source != nullptr ? source->height : 0, image.GetWidth(), image.GetHeight()))
    {
        ReportEmptyRegion("ReadbackImage", left, bottom, width, height);
        return false;
    }

    const GLuint savedRead = m_Api.GetFramebufferBinding(gl::kReadFramebuffer);
    m_Api.BindFramebuffer(gl::kReadFramebuffer, m_Api.GetFramebufferBinding(gl::kDrawFramebuffer));
    if (source != nullptr && source->format == gl::kTexFormatNone)
        source->format = gl::kTexFormatRGBA8;
    ReadbackResolve resolve(*this);
    if (source != nullptr && resolve.Needed(source, nullptr))
        resolve.Prepare(source);

    const bool halfFloat = format == kTexFormatARGBFloat || format == kTexFormatRGBAHalf || format == kTexFormatRGBAFloat;
    GLint readFormat = GL_RGBA;
    GLint readType = halfFloat ? (IsGfxLevelES2(GetGraphicsCaps().gles.featureLevel) ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT) : GL_UNSIGNED_BYTE;
    if (GetGraphicsCaps().gles.hasImplementationColorReadFormat)
    {
        m_Api.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
        m_Api.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
    }

    // The pixels' own GL format; ARGB32 has none.
    gl::FormatDesc own = {};
    if (format != kTexFormatARGB32)
        own = m_Api.translate.GetFormatDesc(format, kTexColorSpaceLinear);
    const bool tightRows = image.GetRowBytes() == region.width * bytesPerPixel;
    const bool direct = tightRows &&
                        ((own.externalFormat == (GLenum)readFormat && own.type == (GLenum)readType && ReadFormatMatches(format, readFormat)) ||
                         (format == kTexFormatRGBAFloat && IsHalfFloatType(readType)) ||
                         (format == kTexFormatRGBAHalf && readType == GL_FLOAT && !IsGfxLevelES(GetGraphicsCaps().gles.featureLevel)));
    uint8_t* const target = image.GetRowPtr(region.dstY) + (int64_t)region.dstX * bytesPerPixel;
    if (direct)
        m_Api.glReadPixels(region.srcX, region.srcY, region.width, region.height, own.externalFormat, own.type, target);
    else
    {
        // Read in a format the driver always gives, then convert.
        const bool readsFloat = (readType == GL_FLOAT || IsHalfFloatType(readType)) && halfFloat;
        const TextureFormat readAs = readsFloat ? kTexFormatRGBAFloat : kTexFormatRGBA32;
        const gl::FormatDesc& desc = m_Api.translate.GetFormatDesc(readAs, kTexColorSpaceLinear);
        const int readBytes = ReadbackBytesPerPixel(readAs);
        const size_t size = (size_t)region.width * region.height * readBytes;
        void* pixels = ZUVEV_MALLOC_ALIGNED(kMemTempAlloc, size, 16);
        m_Api.glReadPixels(region.srcX, region.srcY, region.width, region.height, desc.externalFormat, desc.type, pixels);
        ImageReference read(region.width, region.height, region.width * readBytes, readAs, pixels);
        ImageReference written = image.ClipImage(region.dstX, region.dstY, region.width, region.height);
        written.BlitImage(read);
        ZUVEV_FREE(kMemTempAlloc, pixels);
    }

    resolve.Teardown();
    m_Api.BindFramebuffer(gl::kReadFramebuffer, savedRead);
    return true;
}

void GfxDeviceGLES::GrabIntoRenderTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle, int x, int y, int width, int height)
{
    RenderSurfaceGLES* destination = static_cast<RenderSurfaceGLES*>(colorHandle.object);
    if (destination == nullptr || destination->backBuffer)
        return;
    GfxFramebufferGLES& framebuffer = GetFramebuffer();
    framebuffer.Prepare();
    RenderSurfaceGLES* source = static_cast<RenderSurfaceGLES*>(framebuffer.GetSetup(GfxFramebufferGLES::kCurrent).color[0]);
    const TextureInfoGLES* record = reinterpret_cast<const TextureInfoGLES*>(TextureIdMap::QueryNativeTexture(destination->textureID));
    const GLuint texture = record != nullptr ? record->texture : 0;
    if (texture == 0)
    {
        ErrorString("GrabIntoRenderTexture: the destination has no texture; nothing is copied.");
        return;
    }
    CopyRegion region = { x, y, 0, 0, width, height };
    if (!ClipRegion(region, source != nullptr ? source->width : 0, source != nullptr ? source->height : 0, destination->width,
                                    destination->height))
    {
        ReportEmptyRegion("GrabIntoRenderTexture", x, y, width, height);
        return;
    }
    const bool wholeSource = source != nullptr && region.srcX == 0 && region.srcY == 0 && region.width == source->width &&
                             region.height == source->height;

    const GLuint savedDraw = m_Api.GetFramebufferBinding(gl::kDrawFramebuffer);
    const GLuint savedRead = m_Api.GetFramebufferBinding(gl::kReadFramebuffer);
    m_Api.BindFramebuffer(gl::kReadFramebuffer, savedDraw);
    const gl::TexFormat destinationFormat = (gl::TexFormat)destination->format;
    ReadbackResolve resolve(*this);
    RenderSurfaceGLES* from = source;
    if (source != nullptr && resolve.Needed(source, destination))
    {
        // A shader's writes to the destination land before the resolve writes it.
        MemoryBarrierImmediate(record->lastWriteSerial, MemoryBarrierTrackerGLES::kTypeFramebuffer);
        if (wholeSource && region.dstX == 0 && region.dstY == 0 &&
            ((gl::TexFormat)source->format == destinationFormat || CoversChannels(source->format, destinationFormat)))
        {
            framebuffer.ReadbackResolveMSAA(destination, source);
            m_Api.BindFramebuffer(gl::kDrawFramebuffer, savedDraw);
            m_Api.BindFramebuffer(gl::kReadFramebuffer, savedRead);
            return;
        }
        from = resolve.Prepare(source);
    }

    gles::SetTexture(m_State, texture, kTexDim2D, 0, kSamplerNone);
    MemoryBarrierImmediate(record->lastWriteSerial, MemoryBarrierTrackerGLES::kTypeTextureUpdate);
    const gl::TexFormat sourceFormat = from != nullptr && from->format != gl::kTexFormatNone ? (gl::TexFormat)from->format : gl::kTexFormatRGBA8;
    // The resolved copy is a texture even when the back buffer was resolved.
    const bool sourceTexture =
        from != nullptr && gles::GetGLTexture(from->textureID) != 0 && (from != source || !IsBackBuffer(framebuffer, source));
    const bool sameIntegerness = gl::IsFormatInteger(sourceFormat) == gl::IsFormatInteger(destinationFormat);
    const bool anyFloat = gl::IsFormatIEEE754(sourceFormat) || gl::IsFormatIEEE754(destinationFormat);
    const bool desktop = IsGfxLevelCore(GetGraphicsCaps().gles.featureLevel);
    if (sourceTexture && !gl::IsFormatInteger(sourceFormat))
    {
        // The textured quad: a draw into the destination's framebuffer.
        const GLuint to = framebuffer.GetFramebufferNameFromColorAttachment(destination);
        m_Api.BindFramebuffer(gl::kDrawFramebuffer, to);
        m_Api.BindFramebuffer(gl::kReadFramebuffer, to);
        gles::BlitFramebufferDrawQuad& quad = framebuffer.BlitQuad();
        gles::BlitFramebuffer(quad, m_State, *this, from->width, from->height, from->textureID, region.srcX, region.srcY, region.width,
                              region.height, region.dstX, region.dstY, region.width, region.height);
        m_Api.BindFramebuffer(gl::kDrawFramebuffer, savedDraw);
    }
    else if (sourceFormat == destinationFormat || (sameIntegerness && desktop) ||
             (sameIntegerness && !anyFloat && CoversChannels(sourceFormat, destinationFormat)))
        m_Api.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, region.dstX, region.dstY, region.srcX, region.srcY, region.width, region.height);
    else if (GetGraphicsCaps().gles.hasBlitFramebuffer && sameIntegerness)
    {
        const GLuint read = m_Api.GetFramebufferBinding(gl::kReadFramebuffer);
        m_Api.BlitFramebuffer(read, gl::kFramebufferReadColor0, framebuffer.GetFramebufferNameFromColorAttachment(destination), 0,
                              region.srcX, region.srcY, region.width, region.height, region.dstX, region.dstY, region.width, region.height,
                              gl::kFramebufferMaskColor);
        m_Api.BindFramebuffer(gl::kDrawFramebuffer, savedDraw);
    }
    else
    {
        // Read back and uploaded: the pixel-transfer path.
        MemoryBarrierImmediate(record->lastWriteSerial, MemoryBarrierTrackerGLES::kTypePixelBuffer);
        if (destinationFormat == gl::kTexFormatRGBA8)
        {
            const size_t size = (size_t)region.width * region.height * 4;
            void* pixels = ZUVEV_MALLOC_ALIGNED(kMemTempAlloc, size, 16);
            m_Api.glReadPixels(region.srcX, region.srcY, region.width, region.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            // In place, at the grab's position: the render texture keeps its
            // size and its storage, which may be immutable.
            m_Api.TextureSubImage(texture, kTexDim2D, gl::kTexFormatRGBA8, 0, region.dstX, region.dstY, 0, region.width, region.height, 1,
                                  (int)size, pixels);
            ZUVEV_FREE(kMemTempAlloc, pixels);
        }
        else
            ErrorString(Format("Unsupported render texture format :%d", (int)destinationFormat).c_str());
    }

    m_Api.BindFramebuffer(gl::kReadFramebuffer, savedRead);
    resolve.Teardown();
}
