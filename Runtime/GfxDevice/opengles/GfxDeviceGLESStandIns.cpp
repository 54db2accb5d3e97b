// Neutral answers of the device operations whose paths are not built yet:
// no program becomes active, a draw only prepares the framebuffer, the
// dynamic VBO refuses every chunk, compute and skinning create nothing
// (GfxDevice's defaults). Each moves into its own file when its path is
// built, and this file goes.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

void GfxDeviceGLES::SetShaderPropertiesCopied(const ShaderPropertySheet&) {}
void GfxDeviceGLES::SetShadersThreadable(GpuProgram**, const GpuProgramParameters**, const unsigned char* const*) {}
bool GfxDeviceGLES::IsShaderActive(ShaderType) const { return false; }
void GfxDeviceGLES::DestroySubProgram(DadedoRoz::SubProgram* subprogram) { DeleteSubProgramOnDevice(subprogram); }

void GfxDeviceGLES::BeforeDrawCall()
{
    GetFramebuffer().Prepare();
}

DynamicVBO* GfxDeviceGLES::CreateDynamicVBO()
{
    // No buffers are ever made, so every chunk is refused.
    return ZUVEV_NEW(GenericDynamicVBO, kMemGfxDevice)(*this, kGfxBufferModeDynamic, 0, 0);
}
