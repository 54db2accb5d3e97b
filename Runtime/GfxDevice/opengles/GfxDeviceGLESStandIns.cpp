// Neutral answers of the device operations whose paths are not built yet:
// transform-feedback skinning makes nothing (a pose buffer keeps no bones and
// skinning writes nothing). Each moves into its own file when its path is
// built, and this file goes.

#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

// ---- transform-feedback skinning

// No skinning object is made yet, so there is nothing to free.
TransformFeedbackSkinPoseBuffer::~TransformFeedbackSkinPoseBuffer() = default;
void TransformFeedbackSkinPoseBuffer::Update(const Matrix4x4f*, int) {}

void GfxDeviceGLES::SkinOnGPU(const VertexStreamSource&, GfxBuffer*, GPUSkinPoseBuffer*, GfxBuffer*, int, int, unsigned, bool) {}
