#include "Runtime/GfxDevice/opengles/ApiGLES.h"

#include <cstring>

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/opengles/Testing/CountingTableGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"
#include "Runtime/GfxDevice/opengles/TranslatedStatesGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
// What the fake draw entry points last received.
struct DrawRecord
{
    const char* entry = nullptr;
    GLenum mode = 0;
    GLint baseVertex = 0;
};
DrawRecord s_Draw;

void GL_APIENTRY FakeDrawArrays(GLenum mode, GLint, GLsizei) { s_Draw = { "glDrawArrays", mode, 0 }; }
void GL_APIENTRY FakeDrawElements(GLenum mode, GLsizei, GLenum, const void*) { s_Draw = { "glDrawElements", mode, 0 }; }
void GL_APIENTRY FakeDrawElementsBaseVertex(GLenum mode, GLsizei, GLenum, const void*, GLint base) { s_Draw = { "glDrawElementsBaseVertex", mode, base }; }
void GL_APIENTRY FakeDrawArraysIndirect(GLenum mode, const void*) { s_Draw = { "glDrawArraysIndirect", mode, 0 }; }
GLenum s_CaptureMode = 0;
void GL_APIENTRY FakeBeginTransformFeedback(GLenum mode) { s_CaptureMode = mode; }
void GL_APIENTRY FakeEndTransformFeedback() {}

class ApiStateGLESTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GetTestContextGLES().valid);
        GfxDeviceLevelGL level = kGfxLevelES3;
        InitTestApiGLES(api, level);
    }
    void TearDown() override
    {
        api.Invalidate(GetTestContextGLES().framebuffer.framebuffer, 0);
        GetGraphicsCaps() = GraphicsCaps();
    }
    GLint Get(GLenum name)
    {
        GLint value = -1;
        api.glGetIntegerv(name, &value);
        return value;
    }

    ApiGLES api;
};

TEST_F(ApiStateGLESTest, Textures_ARepeatedBindIsElided_AnotherUnitSelectsItFirst)
{
    GLuint texture = 0;
    api.glGenTextures(1, &texture);
    CountingTableGLES counts(api);
    counts.Count<&ApiGLES::glBindTexture>();
    counts.Count<&ApiGLES::glActiveTexture>();
    api.BindTexture(0, texture, kTexDim2D);
    api.BindTexture(0, texture, kTexDim2D);
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glBindTexture>());
    EXPECT_EQ(0, CountingTableGLES::Calls<&ApiGLES::glActiveTexture>()) << "unit 0 was active";
    api.BindTexture(3, texture, kTexDim2D);
    EXPECT_EQ(2, CountingTableGLES::Calls<&ApiGLES::glBindTexture>());
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glActiveTexture>());
    EXPECT_EQ((GLint)texture, Get(GL_TEXTURE_BINDING_2D));
    api.BindTexture(0, 0, kTexDim2D);
    api.BindTexture(3, 0, kTexDim2D);
    api.glDeleteTextures(1, &texture);
}

TEST_F(ApiStateGLESTest, BeforeTheFirstInvalidation_EveryCallReachesGL)
{
    ApiGLES fresh;
    fresh.Load(kGfxLevelES3);
    EXPECT_FALSE(fresh.IsCacheValid());
    CountingTableGLES counts(fresh);
    counts.Count<&ApiGLES::glEnable>();
    counts.Count<&ApiGLES::glUseProgram>();
    counts.Count<&ApiGLES::glBindBuffer>();
    for (int i = 0; i < 2; ++i)
    {
        fresh.Enable(gl::kDither);
        fresh.BindProgram(0);
        fresh.BindElementArrayBuffer(0);
    }
    EXPECT_EQ(2, CountingTableGLES::Calls<&ApiGLES::glEnable>());
    EXPECT_EQ(2, CountingTableGLES::Calls<&ApiGLES::glUseProgram>());
    EXPECT_EQ(2, CountingTableGLES::Calls<&ApiGLES::glBindBuffer>());
    counts.ResetCounts();
    fresh.Invalidate(GetTestContextGLES().framebuffer.framebuffer, 0);
    counts.ResetCounts();
    fresh.Enable(gl::kDither);
    fresh.BindProgram(0);
    EXPECT_EQ(0, CountingTableGLES::Calls<&ApiGLES::glEnable>()) << "valid now: dither is on, program 0 bound";
    EXPECT_EQ(0, CountingTableGLES::Calls<&ApiGLES::glUseProgram>());
}

TEST_F(ApiStateGLESTest, Framebuffers_OneSharedTargetBindsBoth)
{
    GetGraphicsCaps().gles.hasReadDrawFramebuffers = false;
    api.translate.Init(GetGraphicsCaps(), kGfxLevelES3);
    const GLuint framebuffer = GetTestContextGLES().framebuffer.framebuffer;
    api.BindFramebuffer(gl::kDrawFramebuffer, 0);
    CountingTableGLES counts(api);
    counts.Count<&ApiGLES::glBindFramebuffer>();
    api.BindFramebuffer(gl::kDrawFramebuffer, framebuffer);
    EXPECT_EQ(framebuffer, api.GetFramebufferBinding(gl::kReadFramebuffer));
    api.BindFramebuffer(gl::kReadFramebuffer, framebuffer);
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glBindFramebuffer>());

    GetGraphicsCaps().gles.hasReadDrawFramebuffers = true;
    api.translate.Init(GetGraphicsCaps(), kGfxLevelES3);
    api.BindFramebuffer(gl::kReadFramebuffer, 0);
    EXPECT_EQ(framebuffer, api.GetFramebufferBinding(gl::kDrawFramebuffer)) << "separate targets: only read changes";
    EXPECT_EQ((GLint)framebuffer, Get(GL_DRAW_FRAMEBUFFER_BINDING));
}

TEST_F(ApiStateGLESTest, BuffersCullAndAttributes_ElideOnlyWhatTheCacheHolds)
{
    CountingTableGLES counts(api);
    counts.Count<&ApiGLES::glBindBuffer>();
    counts.Count<&ApiGLES::glCullFace>();
    counts.Count<&ApiGLES::glEnable>();
    counts.Count<&ApiGLES::glDisable>();
    counts.Count<&ApiGLES::glVertexAttribPointer>();
    counts.Count<&ApiGLES::glEnableVertexAttribArray>();

    api.UnbindMemoryBuffer(gl::kArrayBuffer);
    api.UnbindMemoryBuffer(gl::kArrayBuffer);
    EXPECT_EQ(2, CountingTableGLES::Calls<&ApiGLES::glBindBuffer>()) << "unbinding never elides";

    api.SetCullMode((CullMode)3);
    EXPECT_EQ(0, CountingTableGLES::Calls<&ApiGLES::glCullFace>() + CountingTableGLES::Calls<&ApiGLES::glEnable>()
                     + CountingTableGLES::Calls<&ApiGLES::glDisable>());
    api.SetCullMode(kCullBack);
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glCullFace>()) << "back after the stored 3 reaches GL";

    static const float vertices[8] = {};
    counts.ResetCounts();
    for (int i = 0; i < 2; ++i)
        api.EnableVertexArrayAttrib(0, 0, gl::kVertexArrayAttribFloat, 2, kChannelFormatFloat, 8, vertices);
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glVertexAttribPointer>()) << "an equal record issues no pointer call";
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glEnableVertexAttribArray>());
    api.EnableVertexArrayAttrib(0, 0, gl::kVertexArrayAttribFloat, 2, kChannelFormatFloat, 12, vertices);
    EXPECT_EQ(2, CountingTableGLES::Calls<&ApiGLES::glVertexAttribPointer>()) << "another stride";
    api.DisableVertexArrayAttrib(0);
}

TEST_F(ApiStateGLESTest, Draws_PatchesOnlyForPlainDraws_BaseVertexOnlyWhenNonZero)
{
    GetGraphicsCaps().gles.hasDrawBaseVertex = true;
    api.glDrawArrays = &FakeDrawArrays;
    api.glDrawElements = &FakeDrawElements;
    api.glDrawElementsBaseVertex = &FakeDrawElementsBaseVertex;
    api.glDrawArraysIndirect = &FakeDrawArraysIndirect;
    api.glBeginTransformFeedback = &FakeBeginTransformFeedback;
    api.glEndTransformFeedback = &FakeEndTransformFeedback;
    const GLuint program = api.glCreateProgram();
    api.BindProgram(program, 1);  // as if it had tessellation stages (the driver refuses an unlinked one)

    api.DrawArrays(kPrimitiveTriangles, 0, 3, 1);
    EXPECT_EQ((GLenum)GL_PATCHES, s_Draw.mode);
    api.DrawElements(kPrimitiveTriangles, nullptr, 3, 0, 1);
    EXPECT_EQ((GLenum)GL_PATCHES, s_Draw.mode);
    EXPECT_STREQ("glDrawElements", s_Draw.entry) << "base vertex 0";
    api.DrawCapture(kPrimitiveLines, 2);
    EXPECT_EQ((GLenum)GL_LINES, s_CaptureMode);
    api.DrawIndirect(kPrimitiveTriangleStrip, 0);
    EXPECT_EQ((GLenum)GL_TRIANGLE_STRIP, s_Draw.mode);

    api.BindProgram(0, 0);
    api.glDeleteProgram(program);
    api.DrawElements(kPrimitiveLines, nullptr, 2, 5, 1);
    EXPECT_STREQ("glDrawElementsBaseVertex", s_Draw.entry);
    EXPECT_EQ(5, s_Draw.baseVertex);
    EXPECT_EQ((GLenum)GL_LINES, s_Draw.mode);

    s_Draw = DrawRecord();
    LogCapture log(false);
    api.DrawArrays(kPrimitiveQuads, 0, 4, 1);
    EXPECT_EQ(nullptr, s_Draw.entry) << "the marker never reaches GL";
    EXPECT_TRUE(log.Contains("no GL value"));
}

TEST_F(ApiStateGLESTest, Invalidate_LeavesTheDriverInTheKnownState)
{
    // Disturb what the invalidation must put back, behind the cache's back.
    api.glDepthFunc(GL_LESS);
    api.glDepthMask(GL_TRUE);
    api.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
    api.glStencilFuncSeparate(GL_FRONT_AND_BACK, GL_LESS, 3, 0x0F);
    api.glFrontFace(GL_CCW);
    api.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    api.glActiveTexture(GL_TEXTURE5);
    GLuint texture = 0;
    api.glGenTextures(1, &texture);
    api.glBindTexture(GL_TEXTURE_2D, texture);

    const GLuint framebuffer = GetTestContextGLES().framebuffer.framebuffer;
    api.Invalidate(framebuffer, 0);
    EXPECT_TRUE(api.IsCacheValid());
    const struct { GLenum name; GLint value; } expected[] = {
        { GL_DEPTH_FUNC, GL_NEVER }, { GL_DEPTH_WRITEMASK, GL_FALSE }, { GL_BLEND_SRC_RGB, GL_ONE }, { GL_BLEND_DST_RGB, GL_ZERO },
        { GL_BLEND_SRC_ALPHA, GL_ONE }, { GL_BLEND_DST_ALPHA, GL_ZERO }, { GL_BLEND_EQUATION_RGB, GL_FUNC_ADD },
        { GL_STENCIL_FUNC, GL_ALWAYS }, { GL_STENCIL_REF, 0 }, { GL_STENCIL_VALUE_MASK, 0xFF }, { GL_STENCIL_BACK_FUNC, GL_ALWAYS },
        { GL_STENCIL_BACK_VALUE_MASK, 0xFF }, { GL_STENCIL_WRITEMASK, 0xFF }, { GL_STENCIL_FAIL, GL_KEEP }, { GL_CULL_FACE_MODE, GL_BACK },
        { GL_FRONT_FACE, GL_CW }, { GL_PACK_ALIGNMENT, 1 }, { GL_UNPACK_ALIGNMENT, 1 }, { GL_CURRENT_PROGRAM, 0 },
        { GL_ACTIVE_TEXTURE, GL_TEXTURE0 }, { GL_DRAW_FRAMEBUFFER_BINDING, (GLint)framebuffer }, { GL_READ_FRAMEBUFFER_BINDING, 0 },
    };
    for (const auto& e : expected)
        EXPECT_EQ(e.value, Get(e.name)) << std::hex << "0x" << e.name;
    EXPECT_EQ(GL_FALSE, api.glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(GL_TRUE, api.glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(GL_TRUE, api.glIsEnabled(GL_DITHER));
    const int units = GetGraphicsCaps().maxTexUnits;
    for (int unit = units - 1; unit >= 0; --unit)
    {
        api.glActiveTexture(GL_TEXTURE0 + unit);
        EXPECT_EQ(0, Get(GL_TEXTURE_BINDING_2D)) << "unit " << unit;
        EXPECT_EQ(0u, api.GetBoundTexture(unit));
    }
    EXPECT_EQ(0, api.GetActiveTextureUnit());
    api.glDeleteTextures(1, &texture);
}
}

namespace
{
TEST_F(ApiStateGLESTest, StencilState_AppliedOncePerRecordAndReference_UntranslatableSkipped)
{
    GfxStencilState stencil = {};
    stencil.stencilEnable = true;
    stencil.readMask = 0x0F;
    stencil.writeMask = 0xF0;
    stencil.stencilFuncFront = 3;    // equal
    stencil.stencilPassOpFront = 2;  // replace
    stencil.stencilFuncBack = 8;
    CountingTableGLES counts(api);
    counts.Count<&ApiGLES::glStencilFuncSeparate>();
    counts.Count<&ApiGLES::glStencilMask>();
    api.BindStencilState(&stencil, 7);
    api.BindStencilState(&stencil, 7);
    EXPECT_EQ(2, CountingTableGLES::Calls<&ApiGLES::glStencilFuncSeparate>()) << "front and back, once";
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glStencilMask>());
    EXPECT_EQ(GL_TRUE, api.glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(GL_EQUAL, Get(GL_STENCIL_FUNC));
    EXPECT_EQ(7, Get(GL_STENCIL_REF));
    EXPECT_EQ(0x0F, Get(GL_STENCIL_VALUE_MASK));
    EXPECT_EQ(GL_REPLACE, Get(GL_STENCIL_PASS_DEPTH_PASS));
    EXPECT_EQ(GL_ALWAYS, Get(GL_STENCIL_BACK_FUNC));
    api.BindStencilState(&stencil, 8);
    EXPECT_EQ(4, CountingTableGLES::Calls<&ApiGLES::glStencilFuncSeparate>()) << "another reference";

    GfxStencilState broken = stencil;
    broken.stencilFuncBack = 9;
    counts.ResetCounts();
    LogCapture log(false);
    api.BindStencilState(&broken, 8);
    EXPECT_EQ(0, CountingTableGLES::Calls<&ApiGLES::glStencilFuncSeparate>());
    EXPECT_TRUE(log.Contains("no GL value"));
}

TEST_F(ApiStateGLESTest, StateObjects_TranslateTheirDescription)
{
    struct Case { uint8_t op, opAlpha; uint16_t glOp; uint16_t flags; };
    const Case cases[] = {
        { 0, 0, GL_FUNC_ADD, 0 },
        { 3, 0, GL_MIN, DeviceBlendStateGLES::kEquationMinMax },
        { 0, 4, GL_FUNC_ADD, DeviceBlendStateGLES::kEquationMinMax },
        { 21, 0, GL_MULTIPLY_KHR, DeviceBlendStateGLES::kEquationAdvanced },
        { 35, 3, GL_HSL_LUMINOSITY_KHR, DeviceBlendStateGLES::kEquationAdvanced | DeviceBlendStateGLES::kEquationMinMax },
    };
    for (const Case& c : cases)
    {
        GfxBlendState blend = {};
        blend.renderTargetWriteMask = 15;
        blend.srcBlend = 5;
        blend.dstBlend = 10;
        blend.srcBlendAlpha = 1;
        blend.blendOp = c.op;
        blend.blendOpAlpha = c.opAlpha;
        const DeviceBlendStateGLES device(blend);
        EXPECT_EQ(0, std::memcmp(&blend, &device.sourceState, sizeof(blend)));
        EXPECT_EQ(GL_SRC_ALPHA, device.srcBlend);
        EXPECT_EQ(GL_ONE_MINUS_SRC_ALPHA, device.dstBlend);
        EXPECT_EQ(GL_ONE, device.srcBlendAlpha);
        EXPECT_EQ(GL_ZERO, device.dstBlendAlpha);
        EXPECT_EQ(c.glOp, device.blendOp) << (int)c.op;
        EXPECT_EQ(c.flags, device.equationFlags) << (int)c.op << " " << (int)c.opAlpha;
    }
    GfxStencilState stencil = {};
    stencil.stencilFuncFront = 1;
    stencil.stencilFailOpFront = 6;
    stencil.stencilZFailOpBack = 7;
    const DeviceStencilStateGLES device(stencil);
    EXPECT_EQ(GL_NEVER, device.stencilFuncFront);
    EXPECT_EQ(GL_INCR_WRAP, device.stencilFailOpFront);
    EXPECT_EQ(GL_ALWAYS, device.stencilFuncBack) << "disabled compares always";
    EXPECT_EQ(GL_DECR_WRAP, device.stencilZFailOpBack);
}
}
