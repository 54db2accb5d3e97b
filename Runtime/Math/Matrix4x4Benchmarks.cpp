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

// this = this * b written the textbook way: row r, column c, summed over k, into
// a temporary that is then copied back (the product cannot be formed in place).
void NaiveMultiplyInPlace(Matrix4x4f& self, const Matrix4x4f& b)
{
    Matrix4x4f result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            float sum = 0.0F;
            for (int k = 0; k < 4; ++k)
                sum += self.Get(r, k) * b.Get(k, c);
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
