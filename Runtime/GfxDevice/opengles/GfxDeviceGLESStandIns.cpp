// Neutral answers of the device operations whose paths are not built yet:
// no program becomes active, a draw only prepares the framebuffer, image readback and grabs do nothing, and transform-feedback skinning makes
// nothing (a pose buffer keeps no bones and skinning writes nothing). Each
// moves into its own file when its path is built, and this file goes.

#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

void GfxDeviceGLES::SetShaderPropertiesCopied(const ShaderPropertySheet&) {}
void GfxDeviceGLES::SetShadersThreadable(GpuProgram**, const GpuProgramParameters**, const unsigned char* const*) {}
bool GfxDeviceGLES::IsShaderActive(ShaderType) const { return false; }
void GfxDeviceGLES::DestroySubProgram(DadedoRoz::SubProgram* subprogram) { DeleteSubProgramOnDevice(subprogram); }
void GfxDeviceGLES::DestroyGpuProgram(const GpuProgram* program) { GfxDevice::DestroyGpuProgram(program); }
void GfxDeviceGLES::SetGpuProgramName(GpuProgram*, const char*) {}
void GfxDeviceGLES::UploadUniformMatrix4(const BuiltinMatrixParamIndex&, const Matrix4x4f&) {}
void GfxDeviceGLES::DrawBuffers(GfxBuffer*, const VertexStreamSource*, int, const DrawBuffersRange*, int, VertexDeclaration*, const ChannelAssigns&) {}
void GfxDeviceGLES::DrawNullGeometry(GfxPrimitiveType, int, int) {}

void GfxDeviceGLES::BeforeDrawCall()
{
    GetFramebuffer().Prepare();
}

bool GfxDeviceGLES::ReadbackImage(ImageReference&, int, int, int, int, int, int) { return false; }
void GfxDeviceGLES::GrabIntoRenderTexture(RenderSurfaceHandle, RenderSurfaceHandle, int, int, int, int) {}

// ---- transform-feedback skinning

// No skinning object is made yet, so there is nothing to free.
TransformFeedbackSkinPoseBuffer::~TransformFeedbackSkinPoseBuffer() = default;
void TransformFeedbackSkinPoseBuffer::Update(const Matrix4x4f*, int) {}

void GfxDeviceGLES::SkinOnGPU(const VertexStreamSource&, GfxBuffer*, GPUSkinPoseBuffer*, GfxBuffer*, int, int, unsigned, bool) {}
