#pragma once
// Small functions the render loops share: loading an object matrix and
// choosing the sub-shader of a replacement shader.
//
// Threads: the thread that draws.

class Matrix4x4f;
class Shader;

// GfxDevice::SetWorldMatrixAndType with both.
void SetupObjectMatrix(const Matrix4x4f& matrix, int transformType);

// The sub-shader of the replacement shader to draw an object of shader with:
// without a replacement its own active sub-shader; with a negative tag ID 0;
// otherwise the replacement's first sub-shader whose tag has the object's
// value (shaderTagValue, or the shader's own when negative); -1 when the
// object has no value or no sub-shader matches.
int CalculateSubShaderIndexToUse(const Shader* shader, const Shader* replacementShader, int replacementTagID, int shaderTagValue);
