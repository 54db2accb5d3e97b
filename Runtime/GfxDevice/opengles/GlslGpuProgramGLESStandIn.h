#pragma once
// Stand-in for the OpenGL ES device's GLSL program until that device exists:
// made for the GLSL formats, it compiles nothing, fills nothing of the
// creation output and is not supported.
//
// Threads: the device's thread.

#include "Runtime/GfxDevice/GpuProgram.h"

class GlslGpuProgramGLES : public GpuProgram
{
public:
    GlslGpuProgramGLES(ShaderGpuProgramType type, const dynamic_array<unsigned char>& source, CreateGpuProgramOutput& output);
    void ApplyGpuProgram(const GpuProgramParameters&, const unsigned char*) override {}
    ShaderGpuProgramType GetType() const { return m_Type; }

private:
    ShaderGpuProgramType m_Type;
};
