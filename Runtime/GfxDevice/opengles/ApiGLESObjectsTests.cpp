// GL object wrappers of ApiGLES: buffers, shaders and programs, textures,
// framebuffers, renderbuffers and framebuffer blits, on the machine's driver.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GLESLayerTestFixture.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
using Counts = CountingTableGLES;

// Arguments of chosen calls, with the draw framebuffer bound at the time.
struct BlitCall { GLuint draw; GLuint read; GLenum filter; GLint dst[4]; };
std::vector<BlitCall> s_Blits;
PFNGLBLITFRAMEBUFFERPROC s_BlitFramebuffer = nullptr;
void GL_APIENTRY RecordBlit(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1, GLbitfield mask, GLenum filter)
{
    s_Blits.push_back({ gGL->GetFramebufferBinding(gl::kDrawFramebuffer), gGL->GetFramebufferBinding(gl::kReadFramebuffer), filter, { dx0, dy0, dx1, dy1 } });
    s_BlitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter == 0x90BB ? GL_LINEAR : filter);
}

std::vector<GLint> s_TexImageInternalFormats;
PFNGLTEXIMAGE2DPROC s_TexImage2D = nullptr;
void GL_APIENTRY RecordTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, GLenum format, GLenum type, const void* data)
{
    s_TexImageInternalFormats.push_back(internal);
    s_TexImage2D(target, level, internal, w, h, border, format, type, data);
}

std::vector<std::string> s_Order;
PFNGLUSEPROGRAMPROC s_UseProgram = nullptr;
PFNGLDELETEPROGRAMPROC s_DeleteProgram = nullptr;
void GL_APIENTRY RecordUseProgram(GLuint program) { s_Order.push_back("use " + std::to_string(program)); s_UseProgram(program); }
void GL_APIENTRY RecordDeleteProgram(GLuint program) { s_Order.push_back("delete"); s_DeleteProgram(program); }

class ApiGLESObjectsTest : public GLESLayerTest {};

// ---------------------------------------------------------------- buffers

TEST_F(ApiGLESObjectsTest, WholeUploadBeforeStorage_IsOneBufferDataWithoutAnUpdateStamp)
{
    BufferManagerGLES manager;
    for (int i = 0; i < 3; ++i)
        manager.AdvanceFrame();
    DataBufferGLES* buffer = manager.AcquireBuffer(64, DataBufferGLES::kDynamicVertex, false);
    Counts counts(api);
    counts.Count<&ApiGLES::glBufferData>();
    counts.Count<&ApiGLES::glBufferSubData>();
    const std::vector<unsigned char> data(64, 7);
    buffer->Upload(0, 64, data.data());
    EXPECT_EQ(1, Counts::Calls<&ApiGLES::glBufferData>());
    EXPECT_EQ(0, Counts::Calls<&ApiGLES::glBufferSubData>());
    EXPECT_EQ(0u, buffer->GetLastUpdateFrame());
    EXPECT_EQ(3u, buffer->GetStorageFrame());
    buffer->Upload(0, 64, data.data());  // with storage: an update
    EXPECT_EQ(1, Counts::Calls<&ApiGLES::glBufferSubData>());
    EXPECT_EQ(3u, buffer->GetLastUpdateFrame());
    delete buffer;
}

TEST_F(ApiGLESObjectsTest, ClearBufferSubData_ZeroesTheRangeAndKeepsTheRest)
{
    // Each route the device may take: a ranged mapping, else an upload of zeros.
    for (bool mapping : { true, false })
    {
        GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
        const bool savedMapping = caps.hasMapBufferRange;
        const bool savedClear = caps.hasClearBufferObject;
        caps.hasMapBufferRange = mapping;
        caps.hasClearBufferObject = false;
        const std::vector<unsigned char> ones(16, 0xFF);
        GLuint buffer = api.CreateBuffer(gl::kCopyWriteBuffer, 16, ones.data(), GL_DYNAMIC_DRAW);
        api.ClearBufferSubData(buffer, gl::kCopyWriteBuffer, 4, 8);
        const GLenum target = api.BindMemoryBuffer(buffer, gl::kCopyWriteBuffer);
        const unsigned char* bytes = static_cast<const unsigned char*>(api.glMapBufferRange(target, 0, 16, GL_MAP_READ_BIT));
        ASSERT_NE(nullptr, bytes);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ((i >= 4 && i < 12) ? 0 : 0xFF, bytes[i]) << "byte " << i << (mapping ? " (mapped)" : " (uploaded)");
        api.glUnmapBuffer(target);
        api.DeleteBuffer(buffer);
        EXPECT_EQ(0xFFFFFFFFu, buffer);
        caps.hasMapBufferRange = savedMapping;
        caps.hasClearBufferObject = savedClear;
    }
}

TEST_F(ApiGLESObjectsTest, DeleteBuffer_UnbindsItsUniformBindingSoThatANewNameBindsAgain)
{
    GLuint buffer = api.CreateBuffer(gl::kUniformBuffer, 64, nullptr, GL_DYNAMIC_DRAW);
    api.BindUniformBuffer(3, buffer);
    Counts counts(api);
    counts.Count<&ApiGLES::glBindBufferBase>();
    api.DeleteBuffer(buffer);
    EXPECT_EQ(1, Counts::Calls<&ApiGLES::glBindBufferBase>());
    GLuint next = api.CreateBuffer(gl::kUniformBuffer, 64, nullptr, GL_DYNAMIC_DRAW);  // the driver may reuse the name
    api.BindUniformBuffer(3, next);
    EXPECT_EQ(2, Counts::Calls<&ApiGLES::glBindBufferBase>());
    api.DeleteBuffer(next);
}

TEST_F(ApiGLESObjectsTest, ConstantBuffers_UploadOnlyChangedBlocksAndBindEveryBindingPoint)
{
    ConstantBuffersGLES buffers;
    buffers.SetCBInfo(5, 32);
    buffers.SetCBInfo(6, 16);
    ASSERT_EQ(0, buffers.FindAndBindCB(5, 3, 32));
    ASSERT_EQ(1, buffers.FindAndBindCB(6, 40, 16));  // above the 16-entry table
    EXPECT_EQ(-1, buffers.FindAndBindCB(7, 0, 32));
    Counts counts(api);
    counts.Count<&ApiGLES::glBufferSubData>();
    counts.Count<&ApiGLES::glBindBufferBase>();
    buffers.UpdateBuffers();
    EXPECT_EQ(2, Counts::Calls<&ApiGLES::glBufferSubData>());
    EXPECT_EQ(2, Counts::Calls<&ApiGLES::glBindBufferBase>());
    counts.ResetCounts();

    const float value = 0.0F;  // what the zeroed copy already holds
    buffers.SetCBConstant(0, 8, &value, 4);
    const unsigned char same[8] = {};
    buffers.SetCBConstant(1, 0, same, 8);
    EXPECT_FALSE(buffers.IsDirty(0));
    EXPECT_FALSE(buffers.IsDirty(1));
    buffers.UpdateBuffers();
    EXPECT_EQ(0, Counts::Calls<&ApiGLES::glBufferSubData>());
    EXPECT_EQ(0, Counts::Calls<&ApiGLES::glBindBufferBase>());  // the GL cache holds both bindings

    const float other = 2.5F;
    buffers.SetCBConstant(0, 8, &other, 4);
    EXPECT_TRUE(buffers.IsDirty(0));
    buffers.UpdateBuffers();
    EXPECT_EQ(1, Counts::Calls<&ApiGLES::glBufferSubData>());
    buffers.Clear();
    EXPECT_EQ(0u, buffers.GetBlockCount());
}

// ---------------------------------------------------------------- shaders and programs

TEST_F(ApiGLESObjectsTest, CheckProgram_OfAFailedCurrentProgram_StopsUsingItBeforeDeletingAndLogs)
{
    GLuint vertex = api.CreateShader(gl::kVertexShaderStage, "#version 300 es\nin vec4 p;\nout vec4 v;\nvoid main() { v = p; gl_Position = p; }\n");
    GLuint fragment = api.CreateShader(gl::kFragmentShaderStage, "#version 300 es\nprecision mediump float;\nin vec3 v;\nout vec4 c;\nvoid main() { c = vec4(v, 1.0); }\n");
    ASSERT_TRUE(api.CheckShader(vertex, false));
    ASSERT_TRUE(api.CheckShader(fragment, false));
    GLuint program = api.CreateGraphicsProgram(vertex, 0, 0, 0, fragment);
    api.LinkProgram(program);  // the varying's types differ: the link fails
    api.BindProgram(program);

    s_Order.clear();
    s_UseProgram = api.glUseProgram;
    s_DeleteProgram = api.glDeleteProgram;
    api.glUseProgram = &RecordUseProgram;
    api.glDeleteProgram = &RecordDeleteProgram;
    LogCapture log;
    EXPECT_FALSE(api.CheckProgram(program));
    api.glUseProgram = s_UseProgram;
    api.glDeleteProgram = s_DeleteProgram;

    EXPECT_EQ((std::vector<std::string>{ "use 0", "delete" }), s_Order);
    EXPECT_EQ(0xFFFFFFFFu, program);
    EXPECT_EQ(0u, api.GetCurrentProgram());
    EXPECT_TRUE(log.Contains("-------- GLSL link error: ")) << log.Text();
    api.DeleteShader(vertex);
    api.DeleteShader(fragment);
    EXPECT_EQ(0xFFFFFFFFu, vertex);
}

TEST_F(ApiGLESObjectsTest, CheckShader_OfABrokenShader_PrintsSourceStageAndDriverLog)
{
    GLuint shader = api.CreateShader(gl::kFragmentShaderStage, "#version 300 es\nvoid main() { undeclared = 1; }\n");
    LogCapture log;
    EXPECT_FALSE(api.CheckShader(shader, false));
    EXPECT_EQ(0xFFFFFFFFu, shader);
    EXPECT_TRUE(log.Contains("-------- Shader compilation failed"));
    EXPECT_TRUE(log.Contains("undeclared = 1"));
    EXPECT_TRUE(log.Contains("fragment evaluation shader"));
    EXPECT_TRUE(log.Contains("undeclared")) << "the driver's log names the fault";
}

// ---------------------------------------------------------------- textures

TEST_F(ApiGLESObjectsTest, CreateTexture_DropsLevelsSmallerThanOneBlock)
{
    struct Case { gl::TexFormat format; TextureDimension dimension; int requested; int expected; };
    const Case cases[] = {
        { 41, kTexDim2D, 10, 7 },   // PVRTC 4 bpp: an 8x8 block, 4 levels of its own
        { 39, kTexDim2D, 10, 6 },   // PVRTC 2 bpp: 16x16
        { 51, kTexDim2D, 10, 8 },   // ETC2: 4x4
        { 51, kTexDim2D, 1, 1 },    // one level skips the arithmetic
        { gl::kTexFormatRGBA8, kTexDim2D, 7, 7 },
        { 41, kTexDim2D, 3, 1 },    // fewer levels than one block has
    };
    for (const Case& c : cases)
    {
        GLuint texture = api.GenTexture(c.dimension);
        EXPECT_EQ(c.expected, api.CreateTexture(texture, c.dimension, c.format, c.requested, 256, 256, 1)) << "row " << c.format;
        api.DeleteTexture(texture);
    }
}

TEST_F(ApiGLESObjectsTest, CreateTexture_AtES2_DefinesRGBA8WithTheExternalFormat)
{
    TearDown();
    Bring(kGfxLevelES2);
    GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    const bool savedStorage = caps.hasTextureStorage;
    caps.hasTextureStorage = false;
    api.translate.Init(GetGraphicsCaps(), level);
    s_TexImageInternalFormats.clear();
    s_TexImage2D = api.glTexImage2D;
    api.glTexImage2D = &RecordTexImage2D;
    GLuint texture = api.CreateTexture(kTexDim2D, gl::kTexFormatRGBA8, 1, 4, 4, 1);
    api.glTexImage2D = s_TexImage2D;
    EXPECT_EQ(std::vector<GLint>{ GL_RGBA }, s_TexImageInternalFormats);
    api.DeleteTexture(texture);
    caps.hasTextureStorage = savedStorage;
}

TEST_F(ApiGLESObjectsTest, DeleteTexture_UnbindsItFromEveryUnitAndKeepsTheActiveUnit)
{
    GLuint texture = api.CreateTexture(kTexDim2D, gl::kTexFormatRGBA8, 1, 4, 4, 1);
    GLuint other = api.CreateTexture(kTexDim2D, gl::kTexFormatRGBA8, 1, 4, 4, 1);
    api.BindTexture(0, texture, kTexDim2D);
    api.BindTexture(3, texture, kTexDim2D);
    api.BindTexture(5, other, kTexDim2D);
    const GLuint name = texture;
    api.DeleteTexture(texture);
    EXPECT_EQ(0u, api.GetBoundTexture(0));
    EXPECT_EQ(0u, api.GetBoundTexture(3));
    EXPECT_EQ(other, api.GetBoundTexture(5));
    EXPECT_EQ(5, api.GetActiveTextureUnit());
    GLint active = 0;
    api.glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(GL_TEXTURE0 + 5, active);
    EXPECT_NE(name, texture);
    api.DeleteTexture(other);
}

TEST_F(ApiGLESObjectsTest, TextureWrappers_PutTheActiveUnitsBindingBack)
{
    GLuint bound = api.CreateTexture(kTexDim2D, gl::kTexFormatRGBA8, 1, 4, 4, 1);
    api.BindTexture(2, bound, kTexDim2D);
    GLuint texture = api.CreateTexture(kTexDim2D, gl::kTexFormatRGBA8, 3, 4, 4, 1);
    const std::vector<unsigned char> texels(4 * 4 * 4, 9);
    api.TextureSubImage(texture, kTexDim2D, gl::kTexFormatRGBA8, 0, 0, 0, 0, 4, 4, 1, (int)texels.size(), texels.data());
    api.GenerateMipmap(texture, kTexDim2D);
    EXPECT_EQ(bound, api.GetBoundTexture(2));
    GLint driverBinding = 0;
    api.glGetIntegerv(GL_TEXTURE_BINDING_2D, &driverBinding);
    EXPECT_EQ((GLint)bound, driverBinding);
    api.DeleteTexture(texture);
    api.DeleteTexture(bound);
}

TEST_F(ApiGLESObjectsTest, TrilinearMinificationWithoutMipmaps_NeverReachesTheDriver)
{
    GLuint texture = api.CreateTexture(kTexDim2D, gl::kTexFormatRGBA8, 1, 4, 4, 1);
    api.BindTexture(0, texture, kTexDim2D);
    while (api.glGetError() != GL_NO_ERROR) {}  // errors of earlier calls
    LogCapture log;
    api.TextureSampler(texture, kTexDim2D, kTexFilterTrilinear, kTexWrapClamp, 0, 0.0F, false, 2, 2);
    EXPECT_TRUE(log.Contains("minification filter"));
    GLint minFilter = 0;
    api.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(GL_NEAREST, minFilter);  // as CreateTexture left it
    EXPECT_EQ((GLenum)GL_NO_ERROR, api.glGetError());
    api.DeleteTexture(texture);
}

// ---------------------------------------------------------------- framebuffers

TEST_F(ApiGLESObjectsTest, CheckFramebuffer_QueriesOnlyTheStatusWhenCompleteAndReportsAnIncompleteOne)
{
    const GLuint previous = api.GetFramebufferBinding(gl::kDrawFramebuffer);
    Counts counts(api);
    counts.Count<&ApiGLES::glCheckFramebufferStatus>();
    counts.Count<&ApiGLES::glGetFramebufferAttachmentParameteriv>();
    counts.Count<&ApiGLES::glGetIntegerv>();
    {
        LogCapture log;
        EXPECT_TRUE(api.CheckFramebuffer(DefaultFBO(), true));
        EXPECT_EQ(1, Counts::Calls<&ApiGLES::glCheckFramebufferStatus>());
        EXPECT_EQ(0, Counts::Calls<&ApiGLES::glGetFramebufferAttachmentParameteriv>());
        EXPECT_EQ(0, Counts::Calls<&ApiGLES::glGetIntegerv>());
        EXPECT_EQ(previous, api.GetFramebufferBinding(gl::kDrawFramebuffer));
        EXPECT_EQ(0u, log.Entries().size());
    }
    GLuint empty = api.CreateFramebuffer();
    LogCapture log;
    EXPECT_FALSE(api.CheckFramebuffer(empty, true));
    EXPECT_TRUE(log.Contains("OPENGL ERROR, framebuffer fail: INCOMPLETE_MISSING_ATTACHMENT\nDetailed description:\n")) << log.Text();
    EXPECT_EQ(previous, api.GetFramebufferBinding(gl::kDrawFramebuffer));
    log.Clear();
    EXPECT_FALSE(api.CheckFramebuffer(empty, false));
    EXPECT_EQ(0u, log.Entries().size());
    api.DeleteFramebuffer(empty, 0);
}

TEST_F(ApiGLESObjectsTest, DeleteFramebuffer_OfTheBoundOneWithItselfAsFallback_BindsZero)
{
    GLuint framebuffer = api.CreateFramebuffer();
    api.BindFramebuffer(gl::kDrawFramebuffer, framebuffer);
    api.BindFramebuffer(gl::kReadFramebuffer, framebuffer);
    api.DeleteFramebuffer(framebuffer, framebuffer);
    EXPECT_EQ(0u, api.GetFramebufferBinding(gl::kDrawFramebuffer));
    EXPECT_EQ(0u, api.GetFramebufferBinding(gl::kReadFramebuffer));
    EXPECT_EQ(0xFFFFFFFFu, framebuffer);
}

TEST_F(ApiGLESObjectsTest, BlitFromAMultisampledSource_ResolvesInOneOrTwoPasses)
{
    GLuint samples4 = api.CreateRenderbuffer(4, gl::kTexFormatRGBA8, 32, 32);
    GLuint source = api.CreateFramebuffer();
    api.BindFramebuffer(gl::kDrawFramebuffer, source);
    api.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, samples4);
    RenderSurfaceGLES& intermediateTexture = MakeColorTexture(32, 32);
    RenderSurfaceGLES& destinationTexture = MakeColorTexture(64, 64);
    GLuint intermediate = api.CreateFramebuffer();
    api.BindFramebuffer(gl::kDrawFramebuffer, intermediate);
    api.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gles::GetGLTexture(intermediateTexture.textureID), 0);
    GLuint destination = api.CreateFramebuffer();
    api.BindFramebuffer(gl::kDrawFramebuffer, destination);
    api.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gles::GetGLTexture(destinationTexture.textureID), 0);
    api.BindFramebuffer(gl::kDrawFramebuffer, DefaultFBO());

    GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    const bool savedScaled = caps.hasBlitScaledResolve;
    caps.hasBlitScaledResolve = false;
    s_BlitFramebuffer = api.glBlitFramebuffer;
    api.glBlitFramebuffer = &RecordBlit;

    s_Blits.clear();
    api.BlitFramebuffer(source, gl::kFramebufferReadColor0, destination, intermediate, 0, 0, 32, 32, 0, 0, 32, 32, gl::kFramebufferMaskColor);
    ASSERT_EQ(1u, s_Blits.size());
    EXPECT_EQ((GLenum)GL_NEAREST, s_Blits[0].filter);
    EXPECT_EQ(destination, s_Blits[0].draw);

    s_Blits.clear();
    api.BlitFramebuffer(source, gl::kFramebufferReadColor0, destination, intermediate, 0, 0, 32, 32, 0, 0, 64, 64, gl::kFramebufferMaskColor);
    ASSERT_EQ(2u, s_Blits.size());
    EXPECT_EQ((GLenum)GL_NEAREST, s_Blits[0].filter);
    EXPECT_EQ(intermediate, s_Blits[0].draw);
    EXPECT_EQ(source, s_Blits[0].read);
    EXPECT_EQ((GLenum)GL_LINEAR, s_Blits[1].filter);
    EXPECT_EQ(destination, s_Blits[1].draw);
    EXPECT_EQ(intermediate, s_Blits[1].read);
    EXPECT_EQ(64, s_Blits[1].dst[2]);

    api.glBlitFramebuffer = s_BlitFramebuffer;
    caps.hasBlitScaledResolve = savedScaled;
    EXPECT_EQ(DefaultFBO(), api.GetFramebufferBinding(gl::kDrawFramebuffer));
    api.DeleteFramebuffer(source, DefaultFBO());
    api.DeleteFramebuffer(intermediate, DefaultFBO());
    api.DeleteFramebuffer(destination, DefaultFBO());
    api.DeleteRenderbuffer(samples4);
    EXPECT_EQ(0xFFFFFFFFu, samples4);
}

TEST_F(ApiGLESObjectsTest, GetFramebufferInfo_DescribesTheBoundFramebuffer)
{
    api.BindFramebuffer(gl::kDrawFramebuffer, DefaultFBO());
    const ApiGLES::FramebufferInfo info = api.GetFramebufferInfo();
    EXPECT_EQ(8, info.redBits);
    EXPECT_EQ(8, info.alphaBits);
    EXPECT_EQ(24, info.depthBits);
    EXPECT_EQ(8, info.stencilBits);
    EXPECT_EQ(0, info.coverageSamples);
}
}
