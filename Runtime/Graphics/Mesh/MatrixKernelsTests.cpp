#include "Runtime/Graphics/Mesh/MatrixKernels.h"

#include "Runtime/Graphics/Mesh/KernelTestSupport.h"

using namespace kerneltest;

namespace
{
Matrix4x4f NaiveMultiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
        {
            float sum = 0.0F;
            for (int k = 0; k < 4; ++k)
                sum += a.Get(row, k) * b.Get(k, col);
            r.Get(row, col) = sum;
        }
    return r;
}

void ExpectMatrixNear(const Matrix4x4f& expected, const float* actual, size_t index)
{
    for (int i = 0; i < 16; ++i)
        ExpectNearFloat(expected[i], actual[i], "matrix element", index * 16 + i);
}
}

TEST(MatrixKernels, MultiplyMatrices_TranslationTimesScale_ScalesFirst)
{
    Matrix4x4f translation, scale, out;
    translation.SetTranslate(Vector3f(1, 0, 0));
    scale.SetScale(Vector3f(2, 2, 2));
    MultiplyMatrices4x4_NEON(&translation, &scale, &out);
    const float expected[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(expected[i], out[i]) << i;

    // The output may be one of the inputs.
    MultiplyMatrices4x4_NEON(&translation, &scale, &scale);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(expected[i], scale[i]) << i;
}

TEST(MatrixKernels, CopyAndTranspose_MoveEveryElement)
{
    Matrix4x4f source, copy, transposed;
    for (int i = 0; i < 16; ++i)
        source[i] = (float)i;
    CopyMatrix_NEON(source.GetPtr(), copy.GetPtr());
    TransposeMatrix4x4_NEON(&source, &transposed);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            EXPECT_EQ(source[i * 4 + j], copy[i * 4 + j]);
            EXPECT_EQ((float)(i * 4 + j), transposed[j * 4 + i]);
        }
}

TEST(MatrixKernels, ArrayProducts_MatchNaiveReferenceAndStopAtCount)
{
    std::mt19937 rng(1234);
    const size_t counts[] = {1, 2, 3, 17};
    for (size_t count : counts)
    {
        std::vector<Matrix4x4f> a(count), b(count);
        for (size_t i = 0; i < count; ++i)
        {
            a[i] = RandomMatrix(rng);
            b[i] = RandomMatrix(rng);
        }
        const Matrix4x4f base = RandomMatrix(rng);

        GuardedOutput plain(count * sizeof(Matrix4x4f));
        MultiplyMatrixArray4x4_NEON(a.data(), b.data(), reinterpret_cast<Matrix4x4f*>(plain.data()), count);
        GuardedOutput withBase(count * sizeof(Matrix4x4f));
        MultiplyMatrixArrayWithBase4x4_NEON(&base, a.data(), b.data(), reinterpret_cast<Matrix4x4f*>(withBase.data()), count);

        for (size_t i = 0; i < count; ++i)
        {
            ExpectMatrixNear(NaiveMultiply(a[i], b[i]), reinterpret_cast<const float*>(plain.data()) + i * 16, i);
            ExpectMatrixNear(NaiveMultiply(NaiveMultiply(base, a[i]), b[i]),
                             reinterpret_cast<const float*>(withBase.data()) + i * 16, i);
        }
        EXPECT_TRUE(plain.GuardIntact()) << count;
        EXPECT_TRUE(withBase.GuardIntact()) << count;
    }

    Matrix4x4f single = RandomMatrix(rng), other = RandomMatrix(rng), out;
    MultiplyMatrices4x4_NEON(&single, &other, &out);
    ExpectMatrixNear(NaiveMultiply(single, other), out.GetPtr(), 0);
}
