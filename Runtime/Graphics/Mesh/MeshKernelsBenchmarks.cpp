// Each kernel against a plain scalar loop doing the same work.

#include "Runtime/Graphics/Mesh/MatrixKernels.h"
#include "Runtime/Graphics/Mesh/SkinningKernels.h"
#include "Runtime/Graphics/Mesh/VertexTransformKernels.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
const size_t kVertexCount = 4096;
const size_t kMatrixCount = 256;
const int kStride = 64;   // position, normal, 5 copied words, tangent

std::vector<float> RandomFloats(size_t count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-2.0F, 2.0F);
    std::vector<float> v(count);
    for (float& f : v)
        f = dist(rng);
    return v;
}

std::vector<Matrix4x4f> RandomMatrices(size_t count, unsigned seed)
{
    const std::vector<float> floats = RandomFloats(count * 16, seed);
    std::vector<Matrix4x4f> m(count);
    for (size_t i = 0; i < count; ++i)
        std::memcpy(m[i].GetPtr(), &floats[i * 16], 64);
    return m;
}

inline void NaiveMultiply(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
        {
            float sum = 0.0F;
            for (int k = 0; k < 4; ++k)
                sum += a.Get(row, k) * b.Get(k, col);
            out.Get(row, col) = sum;
        }
}

inline void ScalarPoint(const float* m, const float* v, float* out)
{
    out[0] = m[12] + m[0] * v[0] + m[4] * v[1] + m[8] * v[2];
    out[1] = m[13] + m[1] * v[0] + m[5] * v[1] + m[9] * v[2];
    out[2] = m[14] + m[2] * v[0] + m[6] * v[1] + m[10] * v[2];
}

inline void ScalarDirection(const float* m, const float* v, float* out)
{
    out[0] = m[0] * v[0] + m[4] * v[1] + m[8] * v[2];
    out[1] = m[1] * v[0] + m[5] * v[1] + m[9] * v[2];
    out[2] = m[2] * v[0] + m[6] * v[1] + m[10] * v[2];
}

// ---- matrices

void BM_MultiplyMatrixArray4x4(benchmark::State& state)
{
    const std::vector<Matrix4x4f> a = RandomMatrices(kMatrixCount, 1), b = RandomMatrices(kMatrixCount, 2);
    std::vector<Matrix4x4f> out(kMatrixCount);
    for (auto _ : state)
    {
        MultiplyMatrixArray4x4_NEON(a.data(), b.data(), out.data(), kMatrixCount);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMatrixCount);
}
BENCHMARK(BM_MultiplyMatrixArray4x4);

void BM_MultiplyMatrixArray4x4_Baseline(benchmark::State& state)
{
    const std::vector<Matrix4x4f> a = RandomMatrices(kMatrixCount, 1), b = RandomMatrices(kMatrixCount, 2);
    std::vector<Matrix4x4f> out(kMatrixCount);
    for (auto _ : state)
    {
        for (size_t i = 0; i < kMatrixCount; ++i)
            NaiveMultiply(a[i], b[i], out[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMatrixCount);
}
BENCHMARK(BM_MultiplyMatrixArray4x4_Baseline);

void BM_MultiplyMatrixArrayWithBase4x4(benchmark::State& state)
{
    const std::vector<Matrix4x4f> a = RandomMatrices(kMatrixCount, 1), b = RandomMatrices(kMatrixCount, 2);
    const Matrix4x4f base = RandomMatrices(1, 3)[0];
    std::vector<Matrix4x4f> out(kMatrixCount);
    for (auto _ : state)
    {
        MultiplyMatrixArrayWithBase4x4_NEON(&base, a.data(), b.data(), out.data(), kMatrixCount);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMatrixCount);
}
BENCHMARK(BM_MultiplyMatrixArrayWithBase4x4);

void BM_MultiplyMatrixArrayWithBase4x4_Baseline(benchmark::State& state)
{
    const std::vector<Matrix4x4f> a = RandomMatrices(kMatrixCount, 1), b = RandomMatrices(kMatrixCount, 2);
    const Matrix4x4f base = RandomMatrices(1, 3)[0];
    std::vector<Matrix4x4f> out(kMatrixCount);
    for (auto _ : state)
    {
        for (size_t i = 0; i < kMatrixCount; ++i)
        {
            Matrix4x4f left;
            NaiveMultiply(base, a[i], left);
            NaiveMultiply(left, b[i], out[i]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMatrixCount);
}
BENCHMARK(BM_MultiplyMatrixArrayWithBase4x4_Baseline);

void BM_TransposeMatrix4x4(benchmark::State& state)
{
    const std::vector<Matrix4x4f> a = RandomMatrices(kMatrixCount, 1);
    std::vector<Matrix4x4f> out(kMatrixCount);
    for (auto _ : state)
    {
        for (size_t i = 0; i < kMatrixCount; ++i)
            TransposeMatrix4x4_NEON(&a[i], &out[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMatrixCount);
}
BENCHMARK(BM_TransposeMatrix4x4);

void BM_TransposeMatrix4x4_Baseline(benchmark::State& state)
{
    const std::vector<Matrix4x4f> a = RandomMatrices(kMatrixCount, 1);
    std::vector<Matrix4x4f> out(kMatrixCount);
    for (auto _ : state)
    {
        for (size_t m = 0; m < kMatrixCount; ++m)
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    out[m][j * 4 + i] = a[m][i * 4 + j];
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMatrixCount);
}
BENCHMARK(BM_TransposeMatrix4x4_Baseline);

// ---- strided vertex transforms: kind and copied words as arguments

size_t OutputSize(int kind, int k) { return 12 + (kind >= 1 ? 12 : 0) + 4 * k + (kind == 2 ? 16 : 0); }

void BM_TransformVerticesStrided(benchmark::State& state)
{
    const int kind = (int)state.range(0), k = (int)state.range(1);
    const std::vector<float> source = RandomFloats(kVertexCount * kStride / 4, 4);
    const Matrix4x4f m = RandomMatrices(1, 5)[0];
    std::vector<uint8_t> out(kVertexCount * OutputSize(kind, k));
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(source.data());
    const TransformVerticesStridedFunc func = s_TransformVerticesStridedTable[k + 6 * kind];
    for (auto _ : state)
    {
        func(begin, begin + kVertexCount * kStride, begin + 24, &m, out.data(), kStride, begin + 44);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
// The baseline has loops for exactly these three layouts.
BENCHMARK(BM_TransformVerticesStrided)->Args({0, 0})->Args({1, 2})->Args({2, 1});

// The plain loop, with the layout fixed at compile time like the kernels'.
template<int Kind, int K>
void ScalarTransformVertices(const uint8_t* begin, size_t count, const Matrix4x4f& m, uint8_t* o)
{
    const size_t outputSize = 12 + (Kind >= 1 ? 12 : 0) + 4 * K + (Kind == 2 ? 16 : 0);
    for (size_t v = 0; v < count; ++v, o += outputSize)
    {
        const uint8_t* in = begin + v * kStride;
        float vertex[10], result[10];
        std::memcpy(vertex, in, 24);
        std::memcpy(vertex + 6, in + 44, 16);
        ScalarPoint(m.GetPtr(), vertex, result);
        size_t at = 12;
        std::memcpy(o, result, 12);
        if (Kind >= 1)
        {
            ScalarDirection(m.GetPtr(), vertex + 3, result + 3);
            std::memcpy(o + at, result + 3, 12);
            at += 12;
        }
        std::memcpy(o + at, in + 24, 4 * K);
        at += 4 * K;
        if (Kind == 2)
        {
            ScalarDirection(m.GetPtr(), vertex + 6, result + 6);
            result[9] = vertex[9];
            std::memcpy(o + at, result + 6, 16);
        }
    }
}

void BM_TransformVerticesStrided_Baseline(benchmark::State& state)
{
    const int kind = (int)state.range(0), k = (int)state.range(1);
    const std::vector<float> source = RandomFloats(kVertexCount * kStride / 4, 4);
    const Matrix4x4f m = RandomMatrices(1, 5)[0];
    std::vector<uint8_t> out(kVertexCount * OutputSize(kind, k));
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(source.data());
    void (*scalar)(const uint8_t*, size_t, const Matrix4x4f&, uint8_t*) =
        kind == 0 ? ScalarTransformVertices<0, 0> : kind == 1 ? ScalarTransformVertices<1, 2> : ScalarTransformVertices<2, 1>;
    for (auto _ : state)
    {
        scalar(begin, kVertexCount, m, out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_TransformVerticesStrided_Baseline)->Args({0, 0})->Args({1, 2})->Args({2, 1});

void BM_TransformSpriteVerticesXYZNT(benchmark::State& state)
{
    const std::vector<float> source = RandomFloats(kVertexCount * 5, 6);
    const Matrix4x4f m = RandomMatrices(1, 7)[0];
    std::vector<uint8_t> out(kVertexCount * 52);
    for (auto _ : state)
    {
        s_TransformSpriteVertices_XYZNT_NEON(source.data(), source.data() + source.size(), &m, out.data(), 0xFF00FF00u);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_TransformSpriteVerticesXYZNT);

void BM_TransformSpriteVerticesXYZNT_Baseline(benchmark::State& state)
{
    const std::vector<float> source = RandomFloats(kVertexCount * 5, 6);
    const Matrix4x4f m = RandomMatrices(1, 7)[0];
    std::vector<uint8_t> out(kVertexCount * 52);
    const uint32_t color = 0xFF00FF00u;
    const float* c = m.GetPtr();
    for (auto _ : state)
    {
        uint8_t* o = out.data();
        for (size_t v = 0; v < kVertexCount; ++v, o += 52)
        {
            float record[13];
            ScalarPoint(c, &source[v * 5], record);
            record[3] = -c[8];
            record[4] = -c[9];
            record[5] = -c[10];
            std::memcpy(&record[6], &color, 4);
            record[7] = source[v * 5 + 3];
            record[8] = source[v * 5 + 4];
            record[9] = c[0];
            record[10] = c[1];
            record[11] = c[2];
            record[12] = -1.0F;
            std::memcpy(o, record, 52);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_TransformSpriteVerticesXYZNT_Baseline);

// ---- skinning: bones per vertex (1, 2, 4) with positions, normals and tangents

typedef void (*SkinFunc)(const Matrix4x4f*, const void*, const void*, const void*, void*);

struct SkinData
{
    explicit SkinData(int bones)
        : matrices(RandomMatrices(64, 8)), source(RandomFloats(kVertexCount * 10, 9)),
          influences(kVertexCount * (bones == 1 ? 4 : bones * 8)), out(kVertexCount * 10)
    {
        std::mt19937 rng(10);
        std::uniform_int_distribution<int> pick(0, 63);
        const size_t record = bones == 1 ? 4 : bones * 8;
        for (size_t v = 0; v < kVertexCount; ++v)
            for (int b = 0; b < bones; ++b)
            {
                const int32_t index = pick(rng);
                const float w = 1.0F / bones;
                if (bones == 1)
                    std::memcpy(&influences[v * record], &index, 4);
                else
                {
                    std::memcpy(&influences[v * record + b * 4], &w, 4);
                    std::memcpy(&influences[v * record + bones * 4 + b * 4], &index, 4);
                }
            }
    }
    std::vector<Matrix4x4f> matrices;
    std::vector<float> source;
    std::vector<uint8_t> influences;
    std::vector<float> out;
};

void BM_SkinVerticesTangents(benchmark::State& state)
{
    const int bones = (int)state.range(0);
    SkinData data(bones);
    const SkinFunc func = bones == 1 ? s_SkinVertices_Tangents_NEON
                        : bones == 2 ? s_SkinVertices2Bones_Tangents_NEON : s_SkinVertices4Bones_Tangents_NEON;
    for (auto _ : state)
    {
        func(data.matrices.data(), data.source.data(), data.source.data() + data.source.size(), data.influences.data(),
             data.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_SkinVerticesTangents)->Arg(1)->Arg(2)->Arg(4);

void BM_SkinVerticesTangents_Baseline(benchmark::State& state)
{
    const int bones = (int)state.range(0);
    SkinData data(bones);
    const size_t record = bones == 1 ? 4 : bones * 8;
    for (auto _ : state)
    {
        for (size_t v = 0; v < kVertexCount; ++v)
        {
            const uint8_t* influence = &data.influences[v * record];
            float blended[16] = {};
            for (int b = 0; b < bones; ++b)
            {
                int32_t index;
                float w = 1.0F;
                if (bones == 1)
                    std::memcpy(&index, influence, 4);
                else
                {
                    std::memcpy(&w, influence + b * 4, 4);
                    std::memcpy(&index, influence + bones * 4 + b * 4, 4);
                }
                const float* m = data.matrices[index].GetPtr();
                for (int i = 0; i < 16; ++i)
                    blended[i] += m[i] * w;
            }
            const float* in = &data.source[v * 10];
            float* o = &data.out[v * 10];
            ScalarPoint(blended, in, o);
            ScalarDirection(blended, in + 3, o + 3);
            ScalarDirection(blended, in + 6, o + 6);
            o[9] = in[9];
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_SkinVerticesTangents_Baseline)->Arg(1)->Arg(2)->Arg(4);

void BM_SkinVerticesNoNormals(benchmark::State& state)
{
    SkinData data(4);
    for (auto _ : state)
    {
        s_SkinVertices4Bones_NoNormals_NEON(data.matrices.data(), data.source.data(), data.source.data() + kVertexCount * 3,
                                            data.influences.data(), data.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_SkinVerticesNoNormals);

void BM_SkinVerticesNoNormals_Baseline(benchmark::State& state)
{
    SkinData data(4);
    for (auto _ : state)
    {
        for (size_t v = 0; v < kVertexCount; ++v)
        {
            const uint8_t* influence = &data.influences[v * 32];
            float blended[16] = {};
            for (int b = 0; b < 4; ++b)
            {
                int32_t index;
                float w;
                std::memcpy(&w, influence + b * 4, 4);
                std::memcpy(&index, influence + 16 + b * 4, 4);
                const float* m = data.matrices[index].GetPtr();
                for (int i = 0; i < 16; ++i)
                    blended[i] += m[i] * w;
            }
            ScalarPoint(blended, &data.source[v * 3], &data.out[v * 3]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_SkinVerticesNoNormals_Baseline);
}
