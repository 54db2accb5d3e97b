#include "Runtime/Graphics/Mesh/MatrixKernels.h"

#include "Runtime/Graphics/Mesh/SIMDPrivate.h"

using namespace meshsimd;

namespace
{
struct Columns
{
    float4 c[4];
};

inline Columns LoadColumns(const float* m)
{
    return Columns{{Load4(m), Load4(m + 4), Load4(m + 8), Load4(m + 12)}};
}

// a · column: one multiply and three multiply-adds, in column order.
inline float4 MultiplyColumn(const Columns& a, const float* column)
{
    float4 r = Mul(a.c[0], Splat(column[0]));
    r = Add(r, Mul(a.c[1], Splat(column[1])));
    r = Add(r, Mul(a.c[2], Splat(column[2])));
    return Add(r, Mul(a.c[3], Splat(column[3])));
}

inline Columns Multiply(const Columns& a, const float* b)
{
    return Columns{{MultiplyColumn(a, b), MultiplyColumn(a, b + 4), MultiplyColumn(a, b + 8), MultiplyColumn(a, b + 12)}};
}

inline void StoreColumns(float* out, const Columns& m)
{
    for (int j = 0; j < 4; ++j)
        Store4(out + j * 4, m.c[j]);
}
}

void CopyMatrix_NEON(const float* source, float* destination)
{
    StoreColumns(destination, LoadColumns(source));
}

void TransposeMatrix4x4_NEON(const Matrix4x4f* source, Matrix4x4f* destination)
{
    const float* s = source->GetPtr();
    float* d = destination->GetPtr();
#if defined(__SSE2__)
    __m128 c0 = _mm_loadu_ps(s), c1 = _mm_loadu_ps(s + 4), c2 = _mm_loadu_ps(s + 8), c3 = _mm_loadu_ps(s + 12);
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    _mm_storeu_ps(d, c0);
    _mm_storeu_ps(d + 4, c1);
    _mm_storeu_ps(d + 8, c2);
    _mm_storeu_ps(d + 12, c3);
#else
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            d[j * 4 + i] = s[i * 4 + j];
#endif
}

void MultiplyMatrices4x4_NEON(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    // The whole product is formed before out is written, so out may alias a or b.
    StoreColumns(out->GetPtr(), Multiply(LoadColumns(a->GetPtr()), b->GetPtr()));
}

void MultiplyMatrixArray4x4_NEON(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        StoreColumns(out[i].GetPtr(), Multiply(LoadColumns(a[i].GetPtr()), b[i].GetPtr()));
    }
}

void MultiplyMatrixArrayWithBase4x4_NEON(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                         Matrix4x4f* out, size_t count)
{
    const Columns cbase = LoadColumns(base->GetPtr());
    for (size_t i = 0; i < count; ++i)
    {
        const Columns left = Multiply(cbase, a[i].GetPtr());
        StoreColumns(out[i].GetPtr(), Multiply(left, b[i].GetPtr()));
    }
}
