#pragma once
// Test support: a muscle clip built in code. Each animated row gets a curve
// of its own, sampled densely from a function of the clip time, with its
// start and stop values taken from the function itself; the clip memory
// comes from a counting allocator that must be empty when the clip goes.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Runtime/zevuvaz/animation/ClipMuscleConstant.h"
#include "Runtime/zevuvaz/animation/TestClip.h"
#include "Runtime/zevuvaz/memory/CountingAllocator.h"

namespace zevuvaz
{
namespace animation
{
typedef std::function<float(float)> RowCurveFunction;

class TestMuscleClip
{
public:
    // rows: (muscle-clip row, value at a clip time); sampleRate frames per second.
    TestMuscleClip(std::vector<std::pair<int32_t, RowCurveFunction> > rows, float startTime = 0.0F, float stopTime = 1.0F,
                   float sampleRate = 200.0F)
        : constant(new ClipMuscleConstant())
    {
        const uint32_t curves = (uint32_t)rows.size();
        const int32_t frames = (int32_t)((stopTime - startTime) * sampleRate + 1.5F);
        m_Clip.SetCounts(0, curves == 0 ? 0 : frames, curves, sampleRate, startTime);
        for (int32_t frame = 0; curves != 0 && frame < frames; ++frame)
            for (const auto& row : rows)
                m_Clip.samples.push_back(row.second(startTime + (float)frame / sampleRate));
        for (uint32_t curve = 0; curve < curves; ++curve)
        {
            constant->m_IndexArray[rows[curve].first] = (int32_t)curve;
            m_Deltas.push_back(ValueDelta{rows[curve].second(startTime), rows[curve].second(stopTime)});
        }
        m_Clip.Bind();
        constant->m_Clip.Set(&m_Clip.clip());
        constant->m_ValueArrayDeltaCount = curves;
        constant->m_ValueArrayDelta.Set(m_Deltas.empty() ? nullptr : m_Deltas.data());
        constant->m_StartTime = startTime;
        constant->m_StopTime = stopTime;
        constant->m_LoopTime = true;
        memory = CreateClipMemory(&m_Clip.clip(), (int32_t)curves, m_Alloc);
    }
    ~TestMuscleClip() { DestroyClipMemory(memory, m_Alloc); }
    TestMuscleClip(const TestMuscleClip&) = delete;
    TestMuscleClip& operator=(const TestMuscleClip&) = delete;

    // Every curve's value at a clip time, in curve order.
    std::vector<float> Sample(float clipTime)
    {
        std::vector<float> values(m_Deltas.size());
        for (uint32_t curve = 0; curve < values.size(); ++curve)
            values[curve] = EvaluateClipAtIndex(m_Clip.clip(), ClipInput{clipTime}, *memory, curve);
        return values;
    }

    // Rows first..first+6 (T.x to Q.w) from one transform-valued function.
    template<typename X>
    static void AddTransformRows(std::vector<std::pair<int32_t, RowCurveFunction> >& rows, int32_t first, X x)
    {
        for (int32_t i = 0; i < 7; ++i)
            rows.emplace_back(first + i, [x, i](float t) {
                const math::trsX v = x(t);
                return i < 3 ? v.t[i] : v.q[i - 3];
            });
    }

    std::unique_ptr<ClipMuscleConstant> constant;
    ClipMemory* memory = nullptr;

private:
    memory::CountingAllocator m_Alloc;
    TestClip m_Clip;
    std::vector<ValueDelta> m_Deltas;
};
}
}
