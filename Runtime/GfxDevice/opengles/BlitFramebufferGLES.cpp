#include "Runtime/GfxDevice/opengles/BlitFramebufferGLES.h"

#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const char* kDefinesES2 =
        "#define ATTRIBUTE_IN attribute\n#define VARYING_IN varying\n#define VARYING_OUT varying\n#define DECLARE_FRAG_COLOR\n"
        "#define FRAG_COLOR gl_FragColor\n#define SAMPLE_TEXTURE_2D texture2D\n";
    const char* kDefinesES3 =
        "#define ATTRIBUTE_IN in\n#define VARYING_IN in\n#define VARYING_OUT out\n#define DECLARE_FRAG_COLOR out vec4 fragColor;\n"
        "#define FRAG_COLOR fragColor\n#define SAMPLE_TEXTURE_2D texture\n";
    const char* kLinearToSRGB =
        "vec3 LinearToSRGB(vec3 c)\n{\n    return mix(c * 12.92, pow(c, vec3(0.41666)) * 1.055 - vec3(0.055), step(vec3(0.003130), c));\n}\n";

    // One triangle covering the viewport: (x, y, u, v) per vertex.
    const float kBlitVertices[12] = { -1.0F, 3.0F, 0.0F, 2.0F, -1.0F, -1.0F, 0.0F, 0.0F, 3.0F, -1.0F, 2.0F, 0.0F };
    const uint16_t kBlitIndices[3] = { 0, 1, 2 };

    const char* VersionLine(int level)
    {
        if (IsGfxLevelCore(level))
            return "#version 150";
        if (IsGfxLevelES3(level))
            return "#version 300 es";
        return "";
    }

    const char* Defines(int level)
    {
        return IsGfxLevelES2(level) ? kDefinesES2 : kDefinesES3;
    }

    // Saves the device's viewport and scissor; restores them on leaving.
    class ScopedViewport
    {
    public:
        explicit ScopedViewport(GfxDevice& device)
            : m_Device(device), m_Viewport(device.GetViewport()), m_ScissorEnabled(device.IsScissorEnabled()),
              m_Scissor(device.GetScissorRect())
        {
        }
        ~ScopedViewport()
        {
            m_Device.SetViewport(m_Viewport);
            if (m_ScissorEnabled)
                m_Device.SetScissorRect(m_Scissor);
        }

    private:
        GfxDevice& m_Device;
        RectT<int> m_Viewport;
        bool m_ScissorEnabled;
        RectT<int> m_Scissor;
    };

    void DrawBlit(gles::BlitFramebufferDrawQuad& quad, DeviceStateGLES& state, TextureID texture, const float offsetAndScale[4])
    {
        ApiGLES& api = *state.api;
        gles::UseGLSLProgram(state, quad.program, false, 0);
        api.EnableVertexArrayAttrib(0, quad.vertexBuffer, gl::kVertexArrayAttribFloat, 4, kChannelFormatFloat, 0, nullptr);
        api.BindElementArrayBuffer(quad.indexBuffer);
        gles::SetTexture(state, gles::GetGLTexture(texture), kTexDim2D, 0, kSamplerNone);
        api.glUniform1i(quad.texLocation, 0);
        api.glUniform4fv(quad.uvOffsetAndScaleLocation, 1, offsetAndScale);
        gles::ApplyBlendState(state, quad.blendState);
        gles::ApplyDepthState(state, quad.depthState);
        gles::ApplyStencilState(state, quad.stencilState, 0);
        gles::ApplyRasterState(state, quad.rasterState);
        api.DrawElements(kPrimitiveTriangles, nullptr, 3, 0, 1);
        api.BindElementArrayBuffer(0);
    }
}

namespace gles
{
    std::string GetBlitVertexShaderSource(int level)
    {
        return Format("%s\n%s\nprecision highp float;\nATTRIBUTE_IN vec4 vertex;\nuniform vec4 uvOffsetAndScale;\nVARYING_OUT vec2 texCoord;\n"
                      "void main()\n{\n    gl_Position = vec4(vertex.xy, 0.0, 1.0);\n"
                      "    texCoord = vertex.zw * uvOffsetAndScale.zw + uvOffsetAndScale.xy;\n}\n",
                      VersionLine(level), Defines(level));
    }

    std::string GetBlitFragmentShaderSource(int level, BlitFramebufferAlphaMode alpha, BlitFramebufferColorSpaceConversion conversion)
    {
        const bool toSRGB = conversion == kBlitFramebufferLinearToSRGB;
        const char* output;
        if (toSRGB)
            output = alpha == kBlitFramebufferAlphaOne ? "vec4(LinearToSRGB(c.rgb), 1.0)" : "vec4(LinearToSRGB(c.rgb), c.a)";
        else
            output = alpha == kBlitFramebufferAlphaOne ? "vec4(c.rgb, 1.0)" : "c";
        return Format("%s\n%s\nprecision mediump float;\nVARYING_IN vec2 texCoord;\nDECLARE_FRAG_COLOR\nuniform sampler2D tex;\n"
                      "%svoid main()\n{\n    vec4 c = SAMPLE_TEXTURE_2D(tex, texCoord);\n    FRAG_COLOR = %s;\n}\n",
                      VersionLine(level), Defines(level), toSRGB ? kLinearToSRGB : "", output);
    }

    bool InitializeBlitFramebuffer(BlitFramebufferDrawQuad& quad, BlitFramebufferAlphaMode alpha, BlitFramebufferColorSpaceConversion conversion)
    {
        if (quad.program != 0)
            return true;
        if (gGL == nullptr)
            return false;
        ApiGLES& api = *gGL;
        DeviceStateGLES* state = GetCurrentDeviceState();
        const int level = GetGraphicsCaps().gles.featureLevel;

        // A failed compile or link leaves the quad without a program, so that
        // nothing is drawn through a broken one.
        uint32_t vertexShader = api.CreateShader(gl::kVertexShaderStage, GetBlitVertexShaderSource(level).c_str());
        uint32_t fragmentShader = api.CreateShader(gl::kFragmentShaderStage, GetBlitFragmentShaderSource(level, alpha, conversion).c_str());
        const bool vertexCompiled = api.CheckShader(vertexShader, false);
        const bool fragmentCompiled = api.CheckShader(fragmentShader, false);
        if (!vertexCompiled || !fragmentCompiled)
        {
            api.DeleteShader(vertexShader);
            api.DeleteShader(fragmentShader);
            return false;
        }
        uint32_t program = api.CreateGraphicsProgram(vertexShader, 0, 0, 0, fragmentShader);
        api.glBindAttribLocation(program, 0, "vertex");
        api.LinkProgram(program);
        api.DeleteShader(vertexShader);
        api.DeleteShader(fragmentShader);
        if (!api.CheckProgram(program))
            return false;

        quad.program = program;
        quad.texLocation = api.glGetUniformLocation(program, "tex");
        quad.uvOffsetAndScaleLocation = api.glGetUniformLocation(program, "uvOffsetAndScale");
        quad.vertexBuffer = api.CreateBuffer(gl::kArrayBuffer, sizeof(kBlitVertices), kBlitVertices, GL_STATIC_DRAW);
        quad.indexBuffer = api.CreateBuffer(gl::kElementArrayBuffer, sizeof(kBlitIndices), kBlitIndices, GL_STATIC_DRAW);

        if (state != nullptr)
        {
            GfxDepthState depth;
            std::memset(&depth, 0, sizeof(depth));
            quad.depthState = CreateDepthState(*state, depth);
            quad.stencilState = CreateStencilState(*state, MakeStencilOffDesc());
            quad.blendState = CreateBlendState(*state, MakeOpaqueBlendDesc());
            GfxRasterState raster;
            std::memset(&raster, 0, sizeof(raster));
            quad.rasterState = CreateRasterState(*state, raster);
        }
        return true;
    }

    void UninitializeBlitFramebuffer(BlitFramebufferDrawQuad& quad)
    {
        if (gGL != nullptr)
        {
            gGL->DeleteProgram(quad.program);
            gGL->DeleteBuffer(quad.vertexBuffer);
            gGL->DeleteBuffer(quad.indexBuffer);
        }
        quad = BlitFramebufferDrawQuad();
    }

    void ComputeBlitOffsetAndScale(float out[4], int textureWidth, int textureHeight, int srcX, int srcY, int srcWidth, int srcHeight)
    {
        out[0] = (float)srcX / (float)textureWidth;
        out[1] = (float)srcY / (float)textureHeight;
        out[2] = (float)srcWidth / (float)textureWidth;
        out[3] = (float)srcHeight / (float)textureHeight;
    }

    void BlitFramebuffer(BlitFramebufferDrawQuad& quad, DeviceStateGLES& state, TextureID texture)
    {
        if (quad.program == 0)
            return;
        const float whole[4] = { 0.0F, 0.0F, 1.0F, 1.0F };
        DrawBlit(quad, state, texture, whole);
    }

    void BlitFramebuffer(BlitFramebufferDrawQuad& quad, DeviceStateGLES& state, GfxDevice& device, int textureWidth, int textureHeight,
                         TextureID texture, int srcX, int srcY, int srcWidth, int srcHeight, int dstX, int dstY, int dstWidth, int dstHeight)
    {
        if (quad.program == 0 || textureWidth <= 0 || textureHeight <= 0)
            return;
        float offsetAndScale[4];
        ComputeBlitOffsetAndScale(offsetAndScale, textureWidth, textureHeight, srcX, srcY, srcWidth, srcHeight);
        ScopedViewport scope(device);
        device.SetViewport(RectT<int>(dstX, dstY, dstWidth, dstHeight));
        device.DisableScissor();
        DrawBlit(quad, state, texture, offsetAndScale);
    }
}
