// Four value arrays of 100 positions, 100 quaternions and 50 floats blended
// with defaults (weights adding to 0.75, so every value takes a quarter of
// its default), against plain loops over Vector4f and float arrays doing the
// same weighted sums, quaternion sign flips, default fill and normalisation.

#include "Runtime/zevuvaz/ValueArray.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "Runtime/Math/Vector4.h"

using namespace zevuvaz;

namespace
{
const uint32_t kPositions = 100, kQuaternions = 100, kFloats = 50;
const int kInputs = 4;
const float kWeights[kInputs] = {0.1F, 0.2F, 0.3F, 0.15F};

ValueArrayConstant* MakeLayout(memory::Allocator& alloc)
{
    ValueArrayConstant* c = CreateValueArrayConstant(kValuePosition, kPositions + kQuaternions + kFloats, alloc);
    for (uint32_t i = 0; i < kQuaternions; ++i)
        c->m_ValueArray[kPositions + i] = ValueConstant{0, 0, kValueQuaternion, i};
    for (uint32_t i = 0; i < kFloats; ++i)
        c->m_ValueArray[kPositions + kQuaternions + i] = ValueConstant{0, 0, kValueFloat, i};
    return c;
}

// The same random inputs for both sides.
struct Inputs
{
    std::vector<Vector4f> positions[kInputs + 1], quaternions[kInputs + 1];
    std::vector<float> floats[kInputs + 1];  // the last set: the defaults
    Inputs()
    {
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> value(-1.0F, 1.0F);
        for (int n = 0; n <= kInputs; ++n)
        {
            for (uint32_t i = 0; i < kPositions; ++i)
                positions[n].push_back(Vector4f(value(rng), value(rng), value(rng), 0.0F));
            for (uint32_t i = 0; i < kQuaternions; ++i)
            {
                Vector4f q(value(rng), value(rng), value(rng), value(rng));
                quaternions[n].push_back(q * (1.0F / std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w)));
            }
            for (uint32_t i = 0; i < kFloats; ++i)
                floats[n].push_back(value(rng));
        }
    }
    void Fill(ValueArray& values, int n) const
    {
        for (uint32_t i = 0; i < kPositions; ++i)
            values.m_PositionValues[i] = math::load(&positions[n][i].x);
        for (uint32_t i = 0; i < kQuaternions; ++i)
            values.m_QuaternionValues[i] = math::load(&quaternions[n][i].x);
        for (uint32_t i = 0; i < kFloats; ++i)
            values.m_FloatValues[i] = floats[n][i];
    }
};

void BM_ValueArrayBlend(benchmark::State& state)
{
    const Inputs inputs;
    memory::ZevuvazAllocator alloc(kMemAnimation);
    ValueArrayConstant* layout = MakeLayout(alloc);
    ValueArray* in[kInputs + 1];
    for (int n = 0; n <= kInputs; ++n)
    {
        in[n] = CreateValueArray(layout, alloc);
        inputs.Fill(*in[n], n);
    }
    ValueArrayMask* all = CreateValueArrayMask(layout, alloc);
    SetValueMask(all, true);
    ValueArrayMask* outMask = CreateValueArrayMask(layout, alloc);
    ValueArrayWeight* weights = CreateValueArrayWeight(layout, alloc);
    ValueArray* out = CreateValueArray(layout, alloc);
    for (auto _ : state)
    {
        ValueArrayBlendBegin(outMask);
        for (int n = 0; n < kInputs; ++n)
            ValueArrayBlendNode(out, weights, outMask, in[n], all, kWeights[n]);
        ValueArrayBlendEnd(out, outMask, weights, in[kInputs]);
        benchmark::DoNotOptimize(out->m_QuaternionValues.Get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (kPositions + kQuaternions + kFloats));
    DestroyValueArray(out, alloc);
    DestroyValueArrayWeight(weights, alloc);
    DestroyValueArrayMask(outMask, alloc);
    DestroyValueArrayMask(all, alloc);
    for (ValueArray* v : in)
        DestroyValueArray(v, alloc);
    DestroyValueArrayConstant(layout, alloc);
}
BENCHMARK(BM_ValueArrayBlend);

void BM_ValueArrayBlend_Baseline(benchmark::State& state)
{
    const Inputs inputs;
    std::vector<Vector4f> positions(kPositions), quaternions(kQuaternions);
    std::vector<float> floats(kFloats), positionWeights(kPositions), quaternionWeights(kQuaternions), floatWeights(kFloats);
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < kPositions; ++i)
        {
            positions[i] = Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
            positionWeights[i] = 0.0F;
        }
        for (uint32_t i = 0; i < kQuaternions; ++i)
        {
            quaternions[i] = Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
            quaternionWeights[i] = 0.0F;
        }
        for (uint32_t i = 0; i < kFloats; ++i)
            floats[i] = floatWeights[i] = 0.0F;
        for (int n = 0; n < kInputs; ++n)
        {
            const float w = kWeights[n];
            for (uint32_t i = 0; i < kPositions; ++i)
            {
                positionWeights[i] += w;
                positions[i] += w * inputs.positions[n][i];
            }
            for (uint32_t i = 0; i < kQuaternions; ++i)
            {
                const Vector4f& q = inputs.quaternions[n][i];
                quaternionWeights[i] += w;
                quaternions[i] += (Dot(quaternions[i], q) < 0.0F ? -w : w) * q;
            }
            for (uint32_t i = 0; i < kFloats; ++i)
            {
                floatWeights[i] += w;
                floats[i] += w * inputs.floats[n][i];
            }
        }
        for (uint32_t i = 0; i < kPositions; ++i)
            if (positionWeights[i] < 1.0F)
                positions[i] += (1.0F - positionWeights[i]) * inputs.positions[kInputs][i];
        for (uint32_t i = 0; i < kQuaternions; ++i)
        {
            if (quaternionWeights[i] < 1.0F)
            {
                const Vector4f& d = inputs.quaternions[kInputs][i];
                const float rest = 1.0F - quaternionWeights[i];
                quaternions[i] += (Dot(quaternions[i], d) < 0.0F ? -rest : rest) * d;
            }
            quaternions[i] *= 1.0F / std::sqrt(Dot(quaternions[i], quaternions[i]));
        }
        for (uint32_t i = 0; i < kFloats; ++i)
            if (floatWeights[i] < 1.0F)
                floats[i] += (1.0F - floatWeights[i]) * inputs.floats[kInputs][i];
        benchmark::DoNotOptimize(quaternions.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (kPositions + kQuaternions + kFloats));
}
BENCHMARK(BM_ValueArrayBlend_Baseline);
}
