// ApiGLES's framebuffer and renderbuffer wrappers and framebuffer blits.
#include <algorithm>
#include <string>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const GLuint kDeletedName = 0xFFFFFFFFu;
    // The scaled-resolve filter of the multisample blit extension.
    const GLenum kScaledResolveFastest = 0x90BB;

    const char* FramebufferStatusText(GLenum status)
    {
        switch (status)
        {
        case 0x8CD6: return "INCOMPLETE_ATTACHMENT";
        case 0x8CD7: return "INCOMPLETE_MISSING_ATTACHMENT";
        case 0x8CD9: return "INCOMPLETE_DIMENSIONS";
        case 0x8CDA: return "INCOMPLETE_FORMATS";
        case 0x8CDB: return "INCOMPLETE_DRAW_BUFFER";
        case 0x8CDC: return "INCOMPLETE_READ_BUFFER";
        case 0x8CDD: return "UNSUPPORTED";
        case 0x8D56: return "GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE";
        default: return "unknown error";
        }
    }

    const char* AttachmentTypeText(GLint type)
    {
        if (type == GL_RENDERBUFFER)
            return "GL_RENDERBUFFER";
        if (type == GL_TEXTURE)
            return "GL_TEXTURE";
        return "GL_NONE";
    }
}

GLuint ApiGLES::CreateFramebuffer()
{
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    return framebuffer;
}

void ApiGLES::DeleteFramebuffer(GLuint& framebuffer, GLuint fallback)
{
    if (framebuffer == 0 || framebuffer == kDeletedName)
        return;
    if (fallback == framebuffer)
        fallback = 0;
    if (m_FramebufferBindings[gl::kDrawFramebuffer] == framebuffer)
        BindFramebuffer(gl::kDrawFramebuffer, fallback);
    if (m_FramebufferBindings[gl::kReadFramebuffer] == framebuffer)
        BindFramebuffer(gl::kReadFramebuffer, fallback);
    glDeleteFramebuffers(1, &framebuffer);
    framebuffer = kDeletedName;
}

bool ApiGLES::CheckFramebuffer(GLuint framebuffer, bool report)
{
    const GLuint previous = m_FramebufferBindings[gl::kDrawFramebuffer];
    BindFramebuffer(gl::kDrawFramebuffer, framebuffer);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    const bool complete = status == GL_FRAMEBUFFER_COMPLETE;
    if (!complete && report)
    {
        std::string text = Format("OPENGL ERROR, framebuffer fail: %s\nDetailed description:\n", FramebufferStatusText(status));
        const int colorAttachments = std::clamp(GetGraphicsCaps().maxRenderTargets, 1, 8);
        for (int i = 0; i < colorAttachments; ++i)
        {
            GLint type = 0, name = 0;
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
            if (name != 0)
                text += Format("GL_COLOR_ATTACHMENT%d Type:%s Value:%d\n", i, AttachmentTypeText(type), name);
        }
        const struct { GLenum attachment; const char* format; } others[] = {
            { GL_DEPTH_ATTACHMENT, "GL_DEPTH_ATTACHMENT Type:%s Value:%d\n" },
            { GL_STENCIL_ATTACHMENT, "GL_STENCIL_ATTACHMENT Type:%s Value:%d\n" },
        };
        for (const auto& other : others)
        {
            GLint type = 0, name = 0;
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, other.attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, other.attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
            if (name != 0)
                text += Format(other.format, AttachmentTypeText(type), name);
        }
        ErrorString(text.c_str());
    }
    BindFramebuffer(gl::kDrawFramebuffer, previous);
    return complete;
}

void ApiGLES::BindFramebufferDrawBuffers(GLuint, int count, const GLenum* buffers)
{
    if (count > 1 || IsGfxLevelES(GetGraphicsCaps().gles.featureLevel) || glDrawBuffer == nullptr)
        glDrawBuffers(count, buffers);
    else
        glDrawBuffer(buffers[0]);
}

void ApiGLES::BlitFramebuffer(GLuint source, gl::FramebufferRead read, GLuint destination, GLuint intermediate, int srcX, int srcY,
                              int srcWidth, int srcHeight, int dstX, int dstY, int dstWidth, int dstHeight, gl::FramebufferMask mask)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    const bool scaled = srcWidth != dstWidth || srcHeight != dstHeight;

    const GLuint previousDraw = m_FramebufferBindings[gl::kDrawFramebuffer];
    const GLuint previousRead = m_FramebufferBindings[gl::kReadFramebuffer];
    BindFramebuffer(gl::kDrawFramebuffer, source);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    if (caps.bindFramebuffersBeforeBlit)
    {
        BindFramebuffer(gl::kReadFramebuffer, previousRead);
        BindFramebuffer(gl::kDrawFramebuffer, previousDraw);
    }

    const bool multisampledScaled = scaled && samples > 0;
    const GLenum filter = multisampledScaled ? kScaledResolveFastest : (scaled ? GL_LINEAR : GL_NEAREST);
    const bool twoPasses = multisampledScaled && !caps.hasBlitScaledResolve;
    const GLbitfield bits = translate.FramebufferMask(mask);

    const bool disableSRGB = caps.hasSRGBWriteControl && (bits & GL_COLOR_BUFFER_BIT) != 0 && IsEnabled(gl::kFramebufferSRGB);
    if (disableSRGB)
        Disable(gl::kFramebufferSRGB);

    GLint previousReadBuffer = 0;
    glGetIntegerv(GL_READ_BUFFER, &previousReadBuffer);
    BindFramebuffer(gl::kReadFramebuffer, source);
    if (read != gl::kFramebufferReadDefault)
        glReadBuffer(source == 0 ? translate.FramebufferRead(gl::kFramebufferReadBack) : translate.FramebufferRead(read));

    if (twoPasses)
    {
        BindFramebuffer(gl::kDrawFramebuffer, intermediate);
        glBlitFramebuffer(srcX, srcY, srcX + srcWidth, srcY + srcHeight, srcX, srcY, srcX + srcWidth, srcY + srcHeight, bits, GL_NEAREST);
        BindFramebuffer(gl::kReadFramebuffer, intermediate);
        BindFramebuffer(gl::kDrawFramebuffer, destination);
        glBlitFramebuffer(srcX, srcY, srcX + srcWidth, srcY + srcHeight, dstX, dstY, dstX + dstWidth, dstY + dstHeight, bits, GL_LINEAR);
    }
    else
    {
        BindFramebuffer(gl::kDrawFramebuffer, destination);
        glBlitFramebuffer(srcX, srcY, srcX + srcWidth, srcY + srcHeight, dstX, dstY, dstX + dstWidth, dstY + dstHeight, bits, filter);
    }

    BindFramebuffer(gl::kReadFramebuffer, previousRead);
    if (read != gl::kFramebufferReadDefault)
        glReadBuffer((GLenum)previousReadBuffer);
    BindFramebuffer(gl::kDrawFramebuffer, previousDraw);
    if (disableSRGB)
        Enable(gl::kFramebufferSRGB);
}

void ApiGLES::BlitFramebuffer(GLuint source, gl::FramebufferRead read, GLuint destination, int width, int height, gl::FramebufferMask mask)
{
    if (!GetGraphicsCaps().gles.hasBlitFramebuffer)
        return;
    BlitFramebuffer(source, read, destination, 0, 0, 0, width, height, 0, 0, width, height, mask);
}

ApiGLES::FramebufferInfo ApiGLES::GetFramebufferInfo() const
{
    const GraphicsCaps& allCaps = GetGraphicsCaps();
    const GraphicsCapsGLES& caps = allCaps.gles;
    FramebufferInfo info = {};
    glGetIntegerv(GL_RED_BITS, &info.redBits);
    glGetIntegerv(GL_GREEN_BITS, &info.greenBits);
    glGetIntegerv(GL_BLUE_BITS, &info.blueBits);
    glGetIntegerv(GL_ALPHA_BITS, &info.alphaBits);
    glGetIntegerv(GL_DEPTH_BITS, &info.depthBits);
    if (caps.hasPackedDepthStencil)
        glGetIntegerv(GL_STENCIL_BITS, &info.stencilBits);
    if (allCaps.hasMultiSample)
    {
        glGetIntegerv(GL_SAMPLES, &info.samples);
        glGetIntegerv(GL_SAMPLE_BUFFERS, &info.sampleBuffers);
    }
    if (caps.hasNVCoverageSample)
    {
        glGetIntegerv(0x8ED4, &info.coverageSamples);
        glGetIntegerv(0x8ED3, &info.coverageBuffers);
    }
    return info;
}

GLuint ApiGLES::CreateRenderbuffer(int samples, gl::TexFormat format, int width, int height)
{
    const GraphicsCaps& allCaps = GetGraphicsCaps();
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    // The storage calls of the table take the binding form, so the new
    // renderbuffer is bound whatever the driver offers.
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    const GLenum internalFormat = translate.GetFormatDesc(format).internalFormat;
    if (samples > 1 && allCaps.hasMultiSample && glRenderbufferStorageMultisample != nullptr)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internalFormat, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return renderbuffer;
}

void ApiGLES::DeleteRenderbuffer(GLuint& renderbuffer)
{
    if (renderbuffer == 0 || renderbuffer == kDeletedName)
        return;
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glDeleteRenderbuffers(1, &renderbuffer);
    renderbuffer = kDeletedName;
}
