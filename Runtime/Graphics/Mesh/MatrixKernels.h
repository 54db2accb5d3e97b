#pragma once
// 4x4 matrix copy, transpose and products for the transform hierarchy,
// skinning matrices and graphics devices. Leaf routines with C linkage; any
// thread, disjoint outputs. A product a × b is column-major: b is applied first.

#include "Runtime/Math/Matrix4x4.h"

#include <cstddef>

extern "C"
{
void CopyMatrix_NEON(const float* source, float* destination);
// source and destination must not overlap.
void TransposeMatrix4x4_NEON(const Matrix4x4f* source, Matrix4x4f* destination);
// out may be a or b.
void MultiplyMatrices4x4_NEON(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out);
// out[i] = a[i] × b[i] for i < count; a count of 0 does nothing.
void MultiplyMatrixArray4x4_NEON(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, size_t count);
// out[i] = (base × a[i]) × b[i] for i < count (the skinning matrices: base is
// the inverse root world matrix, a the bone world matrices, b the bind poses).
void MultiplyMatrixArrayWithBase4x4_NEON(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                         Matrix4x4f* out, size_t count);
}
