#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLESStandIn.h"

GlslGpuProgramGLES::GlslGpuProgramGLES(ShaderGpuProgramType type, const dynamic_array<unsigned char>&, CreateGpuProgramOutput&)
    : m_Type(type)
{
    m_NotSupported = true;
}
