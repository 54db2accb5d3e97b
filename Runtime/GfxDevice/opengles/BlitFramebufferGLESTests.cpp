// The shader blit, the device state functions and the context records on the
// machine's driver.
#include "Runtime/GfxDevice/opengles/BlitFramebufferGLES.h"

#include <cstddef>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/opengles/GLESLayerTestFixture.h"
#include "Runtime/GfxDevice/opengles/GfxContextGLES.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
using Counts = CountingTableGLES;

// The device's viewport and scissor reach the framebuffer manager, as the
// OpenGL ES device passes them on.
class ForwardingViewportDevice : public RecordingGfxDevice
{
public:
    ForwardingViewportDevice(ApiGLES& api, GfxFramebufferGLES& framebuffer) : m_Api(api), m_Framebuffer(framebuffer) {}
    void SetViewport(const RectT<int>& rect) override
    {
        RecordingGfxDevice::SetViewport(rect);
        m_Framebuffer.SetViewport(rect);
    }
    void SetScissorRect(const RectT<int>& rect) override
    {
        RecordingGfxDevice::SetScissorRect(rect);
        m_Api.Enable(gl::kScissorTest);
        m_Framebuffer.SetScissor(rect);
    }
    void DisableScissor() override
    {
        RecordingGfxDevice::DisableScissor();
        m_Api.Disable(gl::kScissorTest);
    }

private:
    ApiGLES& m_Api;
    GfxFramebufferGLES& m_Framebuffer;
};

GLfloat s_UvOffsetAndScale[4];
PFNGLUNIFORM4FVPROC s_Uniform4fv = nullptr;
void GL_APIENTRY RecordUniform4fv(GLint location, GLsizei count, const GLfloat* value)
{
    std::copy(value, value + 4, s_UvOffsetAndScale);
    s_Uniform4fv(location, count, value);
}

PFNGLSHADERSOURCEPROC s_ShaderSource = nullptr;
void GL_APIENTRY BreakShaderSource(GLuint shader, GLsizei, const GLchar* const*, const GLint*)
{
    const char* broken = "this is not GLSL";
    s_ShaderSource(shader, 1, &broken, nullptr);
}

class BlitFramebufferGLESTest : public GLESLayerTest
{
protected:
    void SetUp() override
    {
        GLESLayerTest::SetUp();
        instance = &contexts.MakeCurrent(api, GetTestContextGLES().context);
        instance->GetFramebuffer().SetupDefaultFramebuffer(nullptr, nullptr, DefaultFBO());
        gles::Invalidate(contexts, state, true);
    }
    void TearDown() override
    {
        gles::UninitializeBlitFramebuffer(quad);
        GLESLayerTest::TearDown();
    }

    // A 64x64 render texture, bound with its viewport.
    RenderSurfaceGLES& BindTarget()
    {
        RenderSurfaceGLES& target = MakeColorTexture(64, 64);
        GfxRenderTargetSetup setup;
        gles::FillRenderTargetSetup(&setup, &target, nullptr);
        instance->GetFramebuffer().Activate(setup);
        instance->GetFramebuffer().Prepare();
        return target;
    }

    // A 2x2 texture of red, green, blue and a half grey with alpha 0.
    RenderSurfaceGLES& MakeFourColorTexture()
    {
        RenderSurfaceGLES& source = MakeColorTexture(2, 2);
        const unsigned char texels[16] = { 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 128, 128, 128, 0 };
        const GLuint texture = gles::GetGLTexture(source.textureID);
        api.TextureSubImage(texture, kTexDim2D, gl::kTexFormatRGBA8, 0, 0, 0, 0, 2, 2, 1, 16, texels);
        return source;
    }

    GfxContextGLES contexts;
    GfxContextGLES::Instance* instance = nullptr;
    gles::BlitFramebufferDrawQuad quad;
};

TEST_F(BlitFramebufferGLESTest, FourTexels_FillTheQuadrantsWithAlphaWrittenAsOne)
{
    ASSERT_TRUE(gles::InitializeBlitFramebuffer(quad, gles::kBlitFramebufferAlphaOne, gles::kBlitFramebufferNoConversion));
    RenderSurfaceGLES& source = MakeFourColorTexture();
    BindTarget();
    gles::BlitFramebuffer(quad, state, source.textureID);
    const std::vector<unsigned char> pixels = ReadPixels(0, 0, 64, 64);
    ExpectPixel(pixels, 16 * 64 + 16, 255, 0, 0, 255);  // bottom left: texel (0, 0)
    ExpectPixel(pixels, 16 * 64 + 48, 0, 255, 0, 255);
    ExpectPixel(pixels, 48 * 64 + 16, 0, 0, 255, 255);
    ExpectPixel(pixels, 48 * 64 + 48, 128, 128, 128, 255);  // alpha 0 written as 255
}

TEST_F(BlitFramebufferGLESTest, LinearToSRGB_TurnsHalfGreyInto188)
{
    ASSERT_TRUE(gles::InitializeBlitFramebuffer(quad, gles::kBlitFramebufferAlphaKeep, gles::kBlitFramebufferLinearToSRGB));
    RenderSurfaceGLES& source = MakeFourColorTexture();
    BindTarget();
    gles::BlitFramebuffer(quad, state, source.textureID);
    ExpectPixel(ReadPixels(48, 48, 1, 1), 0, 188, 188, 188, 0);  // alpha kept
}

TEST_F(BlitFramebufferGLESTest, SecondInitialize_CreatesNothing)
{
    ASSERT_TRUE(gles::InitializeBlitFramebuffer(quad, gles::kBlitFramebufferAlphaOne, gles::kBlitFramebufferNoConversion));
    const uint32_t program = quad.program;
    Counts counts(api);
    counts.Count<&ApiGLES::glCreateProgram>();
    counts.Count<&ApiGLES::glGenBuffers>();
    EXPECT_TRUE(gles::InitializeBlitFramebuffer(quad, gles::kBlitFramebufferAlphaKeep, gles::kBlitFramebufferLinearToSRGB));
    EXPECT_EQ(0, Counts::Calls<&ApiGLES::glCreateProgram>());
    EXPECT_EQ(0, Counts::Calls<&ApiGLES::glGenBuffers>());
    EXPECT_EQ(program, quad.program);
}

TEST_F(BlitFramebufferGLESTest, ShadersThatDoNotCompile_LeaveTheQuadEmpty)
{
    s_ShaderSource = api.glShaderSource;
    api.glShaderSource = &BreakShaderSource;
    Counts counts(api);
    counts.Count<&ApiGLES::glGenBuffers>();
    EXPECT_FALSE(gles::InitializeBlitFramebuffer(quad, gles::kBlitFramebufferAlphaOne, gles::kBlitFramebufferNoConversion));
    api.glShaderSource = s_ShaderSource;
    EXPECT_EQ(0u, quad.program);
    EXPECT_EQ(0, Counts::Calls<&ApiGLES::glGenBuffers>());
    gles::BlitFramebuffer(quad, state, TextureID(1));  // draws nothing, harms nothing
}

TEST_F(BlitFramebufferGLESTest, PartialBlit_ScalesTheSourceRectangleAndRestoresViewportAndScissor)
{
    ASSERT_TRUE(gles::InitializeBlitFramebuffer(quad, gles::kBlitFramebufferAlphaOne, gles::kBlitFramebufferNoConversion));
    RenderSurfaceGLES& source = MakeColorTexture(64, 64);
    BindTarget();
    ForwardingViewportDevice device(api, instance->GetFramebuffer());
    device.SetViewport(RectT<int>(1, 2, 30, 40));
    device.SetScissorRect(RectT<int>(3, 4, 5, 6));

    s_Uniform4fv = api.glUniform4fv;
    api.glUniform4fv = &RecordUniform4fv;
    gles::BlitFramebuffer(quad, state, device, 64, 64, source.textureID, 16, 16, 32, 32, 0, 0, 64, 64);
    api.glUniform4fv = s_Uniform4fv;

    const GLfloat expected[4] = { 0.25F, 0.25F, 0.5F, 0.5F };
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(expected[i], s_UvOffsetAndScale[i]);
    GLint viewport[4] = {}, scissor[4] = {};
    api.glGetIntegerv(GL_VIEWPORT, viewport);
    api.glGetIntegerv(GL_SCISSOR_BOX, scissor);
    EXPECT_EQ((std::vector<GLint>{ 1, 2, 30, 40 }), std::vector<GLint>(viewport, viewport + 4));
    EXPECT_EQ((std::vector<GLint>{ 3, 4, 5, 6 }), std::vector<GLint>(scissor, scissor + 4));
    EXPECT_TRUE(device.IsScissorEnabled());
}

TEST(BlitFramebufferShaders, ES2SourcesUseTheOldKeywords)
{
    const std::string vertex = gles::GetBlitVertexShaderSource(kGfxLevelES2);
    const std::string fragment = gles::GetBlitFragmentShaderSource(kGfxLevelES2, gles::kBlitFramebufferAlphaOne, gles::kBlitFramebufferNoConversion);
    EXPECT_EQ('\n', vertex[0]);  // the version line is empty
    EXPECT_EQ('\n', fragment[0]);
    EXPECT_NE(std::string::npos, vertex.find("#define ATTRIBUTE_IN attribute"));
    EXPECT_NE(std::string::npos, vertex.find("#define VARYING_OUT varying"));
    EXPECT_NE(std::string::npos, fragment.find("#define SAMPLE_TEXTURE_2D texture2D"));
    EXPECT_NE(std::string::npos, fragment.find("#define FRAG_COLOR gl_FragColor"));
    EXPECT_NE(std::string::npos, fragment.find("FRAG_COLOR = vec4(c.rgb, 1.0);"));
    EXPECT_EQ(0u, gles::GetBlitVertexShaderSource(kGfxLevelES3).find("#version 300 es\n"));
    EXPECT_EQ(0u, gles::GetBlitVertexShaderSource(kGfxLevelCore41).find("#version 150\n"));
}

// ---------------------------------------------------------------- device state

// An optimised build may copy a description field by field, leaving its
// padding (here the bytes after a blend description's last field) as it was:
// objects whose fields are equal are one key of the interning set.
TEST_F(BlitFramebufferGLESTest, EqualFields_AreOneInternedKey_WhateverThePaddingBytesHold)
{
    const size_t fieldsEnd = offsetof(GfxBlendState, alphaToMask) + sizeof(bool);
    ASSERT_LT(fieldsEnd, sizeof(GfxBlendState)) << "the blend description has no padding left to vary";
    const DeviceBlendStateGLES zeroed(gles::MakeOpaqueBlendDesc());
    DeviceBlendStateGLES filled = zeroed;
    std::memset(reinterpret_cast<unsigned char*>(&filled.sourceState) + fieldsEnd, 0xA5, sizeof(GfxBlendState) - fieldsEnd);

    const decltype(state.blendStates)::key_compare less;
    EXPECT_FALSE(less(zeroed, filled));
    EXPECT_FALSE(less(filled, zeroed));
}

TEST_F(BlitFramebufferGLESTest, EqualDescriptions_InternToOneObject)
{
    GfxBlendState blend = gles::MakeOpaqueBlendDesc();
    const DeviceBlendStateGLES* first = gles::CreateBlendState(state, blend);
    EXPECT_EQ(first, gles::CreateBlendState(state, gles::MakeOpaqueBlendDesc()));
    blend.renderTargetWriteMask = 7;
    EXPECT_NE(first, gles::CreateBlendState(state, blend));
    EXPECT_EQ(first, gles::UpdateColorMask(state, first, 15));
    EXPECT_EQ(gles::CreateBlendState(state, blend), gles::UpdateColorMask(state, first, 7));

    GfxRasterState raster = {};
    raster.depthBias = 1;
    const DeviceRasterState* biased = gles::AddDepthBias(state, gles::CreateRasterState(state, raster), 1.5F, 0.25F);
    EXPECT_EQ(2, biased->sourceState.depthBias);  // 2.5 truncated
    EXPECT_FLOAT_EQ(0.25F, biased->sourceState.slopeScaledDepthBias);
    raster.depthBias = 2;
    raster.slopeScaledDepthBias = 0.25F;
    EXPECT_EQ(biased, gles::CreateRasterState(state, raster));
}

TEST_F(BlitFramebufferGLESTest, ClearingDepthAndStencil_TurnsTheirWritesOn)
{
    GfxDepthState noWrites = {};
    noWrites.depthFunc = 4;
    gles::ApplyDepthState(state, gles::CreateDepthState(state, noWrites));
    GfxStencilState stencil = gles::MakeStencilOffDesc();
    stencil.writeMask = 0;
    gles::ApplyStencilState(state, gles::CreateStencilState(state, stencil), 0);
    GLint depthWrites = 1;
    api.glGetIntegerv(GL_DEPTH_WRITEMASK, &depthWrites);
    ASSERT_EQ(0, depthWrites);

    gles::ClearCurrentFramebuffer(&api, false, true, true, ColorRGBAf(), 1.0F, 0);
    EXPECT_TRUE(state.depthState->sourceState.depthWrite);
    EXPECT_EQ(4, state.depthState->sourceState.depthFunc);
    EXPECT_EQ(255, state.stencilState->sourceState.writeMask);
    api.glGetIntegerv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(1, depthWrites);
    GLint stencilMask = 0;
    api.glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    EXPECT_EQ(255, stencilMask & 0xFF);
}

TEST_F(BlitFramebufferGLESTest, SetTexture_AboveTheUnitsInUseBindsEvenWhenTheRecordMatches)
{
    GLuint texture = api.CreateTexture(kTexDim2D, gl::kTexFormatRGBA8, 1, 4, 4, 1);
    gles::SetTexture(state, texture, kTexDim2D, 1, kSamplerNone);
    EXPECT_EQ(2, state.textureUnitsInUse);
    api.BindTexture(1, 0, kTexDim2D);  // behind the device state's back
    state.textures[6].texture = texture;
    Counts counts(api);
    counts.Count<&ApiGLES::glBindTexture>();
    gles::SetTexture(state, texture, kTexDim2D, 1, kSamplerNone);  // below: the record matches
    EXPECT_EQ(0, Counts::Calls<&ApiGLES::glBindTexture>());
    gles::SetTexture(state, texture, kTexDim2D, 6, kSamplerNone);  // above: binds
    EXPECT_EQ(1, Counts::Calls<&ApiGLES::glBindTexture>());
    EXPECT_EQ(7, state.textureUnitsInUse);
    EXPECT_EQ(texture, api.GetBoundTexture(6));
    api.DeleteTexture(texture);
}

TEST_F(BlitFramebufferGLESTest, Invalidate_ResetsTheRecordToTheDefaults)
{
    gles::SetTexture(state, 5, kTexDim2D, 3, kSamplerLinearRepeat);
    state.stencilRef = 4;
    gles::Invalidate(contexts, state, true);
    EXPECT_EQ(0xFFFFFFFFu, state.textures[3].texture);
    EXPECT_EQ((int)kSamplerNone, state.textures[3].samplerState);
    EXPECT_EQ(0, state.textureUnitsInUse);
    EXPECT_EQ(-1, state.activeTextureUnit);
    EXPECT_EQ(-1, state.stencilRef);
    EXPECT_EQ(state.defaultDepthState, state.depthState);
    EXPECT_EQ(gles::CreateBlendState(state, gles::MakeOpaqueBlendDesc()), state.blendState);
    EXPECT_EQ((int)kCullBack, state.rasterState->sourceState.cullMode);
    EXPECT_EQ(0u, api.GetBoundTexture(3));
}

// ---------------------------------------------------------------- contexts

TEST_F(BlitFramebufferGLESTest, MasterValueBeforeAnyContext_IsAnOrdinaryContext)
{
    GfxContextGLES fresh;
    void* const master = reinterpret_cast<void*>(1);
    GfxContextGLES::Instance& first = fresh.MakeCurrent(api, master);
    EXPECT_EQ(master, fresh.GetCurrentContext());
    EXPECT_EQ(&first, &fresh.MakeCurrent(api, master));
    GfxContextGLES::Instance& second = fresh.MakeCurrent(api, GetTestContextGLES().context);
    EXPECT_NE(&first, &second);
    EXPECT_EQ(&first, &fresh.MakeCurrent(api, master));  // 1 now names the first context
    fresh.Invalidate(api);
    EXPECT_FALSE(fresh.HasCurrent());
    contexts.MakeCurrent(api, GetTestContextGLES().context);
}
}
