#pragma once
// What tests of the OpenGL ES device share about programs (test code only):
// small GLSL texts in the form compiled shader data carries (stage blocks,
// the fixed attribute names), a program made from one through
// CreateGpuProgram with its creation output kept, and an engine buffer
// standing on a plain GL buffer. The device must be the current one
// (SetGfxDevice) and its context current.

#include <cstring>
#include <string>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace gles_program_testing
{
    // Position through "_Object2World" and the view-projection, one colour.
    inline const char kUniformColorProgram[] =
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\n"
        "uniform mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "uniform mediump vec4 _Color;\n"
        "void main() { gl_FragColor = _Color; }\n"
        "#endif\n";

    // Position as given, one texture sampled at the first coordinate set.
    inline const char kTexturedProgram[] =
        "varying mediump vec2 uv;\n"
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\n"
        "attribute vec4 _glesMultiTexCoord0;\n"
        "uniform mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "uniform sampler2D _MainTex;\n"
        "void main() { gl_FragColor = texture2D(_MainTex, uv); }\n"
        "#endif\n";

    inline dynamic_array<unsigned char> GlslSource(const std::string& text)
    {
        dynamic_array<unsigned char> source(kMemTempAlloc);
        source.resize_uninitialized(text.size());
        if (!text.empty())
            std::memcpy(source.data(), text.data(), text.size());
        return source;
    }

    // A program made by the current device from a GLSL text, with its
    // parameter table and channel assignments; destroyed with the device's
    // DestroyGpuProgram.
    struct TestProgramGLES
    {
        explicit TestProgramGLES(const std::string& text, const char* shaderName = nullptr,
                                 ShaderGpuProgramType type = kShaderGpuProgramGLES)
        {
            output.shaderName = shaderName;
            output.propertyNames = &names;
            program = static_cast<GlslGpuProgramGLES*>(GetRealGfxDevice().CreateGpuProgram(type, GlslSource(text), output));
        }
        ~TestProgramGLES() { GetRealGfxDevice().DestroyGpuProgram(program); }
        TestProgramGLES(const TestProgramGLES&) = delete;
        TestProgramGLES& operator=(const TestProgramGLES&) = delete;

        bool IsSupported() const { return program != nullptr && program->IsSupported(); }
        GLuint GLProgram() const { return program != nullptr ? program->GetGLProgram() : 0; }
        // The table's global value parameter of that name, or null.
        const GpuProgramParameters::ValueParameter* FindValue(const char* name) const
        {
            if (output.params == nullptr)
                return nullptr;
            const int id = DadedoRoz::FastPropertyName(name).index;
            for (const GpuProgramParameters::ValueParameter& param : output.params->GetValueParams())
                if (param.nameID == id)
                    return &param;
            return nullptr;
        }

        PropertyNamesSet names;
        CreateGpuProgramOutput output;
        GlslGpuProgramGLES* program = nullptr;
    };

    // An engine buffer on its own GL buffer (the device's buffers are not needed).
    class TestBufferGLES : public GfxBufferGLES
    {
    public:
        TestBufferGLES(const void* data, size_t size)
        {
            m_BufferSize = size;
            m_Name = gGL->CreateBuffer(gl::kArrayBuffer, (GLsizeiptr)size, data, GL_STATIC_DRAW);
        }
        ~TestBufferGLES() override { gGL->DeleteBuffer(m_Name); }
        void Upload(const void* data, size_t size)
        {
            m_BufferSize = size;
            gGL->RecreateBuffer(m_Name, gl::kArrayBuffer, (GLsizeiptr)size, data, GL_STATIC_DRAW);
        }
        GLuint GetGLName() const override { return m_Name; }

    private:
        GLuint m_Name = 0;
    };
}
