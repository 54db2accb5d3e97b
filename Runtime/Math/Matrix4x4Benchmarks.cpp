#include "Runtime/Math/Matrix4x4.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
enum { kMatrixCount = 256 };

// Accumulators multiplied in place by rotations, so their magnitude stays put
// however many iterations run (no overflow, no denormals).
struct alignas(64) MatrixSet
{
    Matrix4x4f acc[kMatrixCount], rotations[kMatrixCount];
    MatrixSet()
    {
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> unit(-1.0F, 1.0F);
        for (int i = 0; i < kMatrixCount; ++i)
        {
            rotations[i].SetTR(Vector3f::zero, Normalize(Quaternionf(unit(rng), unit(rng), unit(rng), unit(rng))));
            acc[i].SetTRS(Vector3f(unit(rng), unit(rng), unit(rng)), Normalize(Quaternionf(unit(rng), unit(rng), unit(rng), unit(rng))),
                          Vector3f(2, 3, 4));
        }
    }
};

// this = this * b written the textbook way (each entry a sum over k) on local
// copies of both operands: with no aliasing left between them and the result,
// the compiler keeps the operands in registers and vectorises the sums over the
// four rows of each (column-major) column. The sum starts at its first product:
// a 0.0F start is an add the compiler may not drop (it would change -0.0F).
void NaiveMultiplyInPlace(Matrix4x4f& self, const Matrix4x4f& b)
{
    const Matrix4x4f lhs = self;
    const Matrix4x4f rhs = b;
    Matrix4x4f result;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
        {
            float sum = lhs.Get(r, 0) * rhs.Get(0, c);
            for (int k = 1; k < 4; ++k)
                sum += lhs.Get(r, k) * rhs.Get(k, c);
            result.Get(r, c) = sum;
        }
    self = result;
}
}

static void BM_Matrix4x4fMultiply(benchmark::State& state)
{
    static MatrixSet set;
    for (auto _ : state)
    {
        for (int i = 0; i < kMatrixCount; ++i)
            set.acc[i] *= set.rotations[i];
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMatrixCount);
    state.SetLabel(Matrix4x4fUsesFusedMultiplyAdd() ? "fma" : "sse2");
}
BENCHMARK(BM_Matrix4x4fMultiply);

static void BM_Matrix4x4fMultiply_Baseline(benchmark::State& state)
{
    static MatrixSet set;
    for (auto _ : state)
    {
        for (int i = 0; i < kMatrixCount; ++i)
            NaiveMultiplyInPlace(set.acc[i], set.rotations[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMatrixCount);
}
BENCHMARK(BM_Matrix4x4fMultiply_Baseline);
