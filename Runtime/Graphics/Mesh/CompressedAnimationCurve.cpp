#include "Runtime/Graphics/Mesh/CompressedAnimationCurve.h"

#include <algorithm>

#include "Runtime/Logging/LogAssert.h"

namespace
{
    const int kSlopeBits = 6;

    bool SameSlopes(const Quaternionf& a, const Quaternionf& b)
    {
        // == is false for NaN, which therefore counts as different.
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
}

void CompressedAnimationCurve::CompressTimeKeys(const AnimationCurveQuat& curve)
{
    const int count = curve.GetKeyCount();
    float first = 0.0F;
    for (int k = 0; k < count; ++k)
        first = std::min(first, curve.GetKey(k).time);
    dynamic_array<uint32_t> deltas(kMemTempAlloc);
    deltas.resize_uninitialized(count);
    uint32_t previous = 0;
    for (int k = 0; k < count; ++k)
    {
        const uint32_t tick = (uint32_t)((curve.GetKey(k).time - first) * 100.0F);
        deltas[k] = tick - previous;
        previous = tick;
    }
    m_Times.PackInts(deltas.data(), count);
}

void CompressedAnimationCurve::DecompressTimeKeys(AnimationCurveQuat& curve) const
{
    dynamic_array<uint32_t> deltas(kMemTempAlloc);
    deltas.resize_uninitialized(m_Times.m_NumItems);
    m_Times.UnpackInts(deltas.data());
    uint64_t ticks = 0;
    for (uint32_t k = 0; k < m_Times.m_NumItems && k < (uint32_t)curve.GetKeyCount(); ++k)
    {
        ticks += deltas[k];
        curve.m_Curve[k].time = (float)((double)ticks * 0.01);
    }
}

void CompressedAnimationCurve::CompressQuatCurve(const AnimationClipQuaternionCurve& curve)
{
    const AnimationCurveQuat& keys = curve.curve;
    const int count = keys.GetKeyCount();
    CompressTimeKeys(keys);

    dynamic_array<Quaternionf> values(kMemTempAlloc);
    values.resize_uninitialized(count);
    bool sameSlopes = true;
    for (int k = 0; k < count; ++k)
    {
        values[k] = keys.GetKey(k).value;
        sameSlopes = sameSlopes && SameSlopes(keys.GetKey(k).inSlope, keys.GetKey(k).outSlope);
    }
    m_Values.PackQuats(values.data(), count);

    // The in-slopes of every key, then (unless they are the same) the out-slopes.
    dynamic_array<float> slopes(kMemTempAlloc);
    slopes.resize_uninitialized((size_t)count * (sameSlopes ? 4 : 8));
    for (int k = 0; k < count; ++k)
        for (int c = 0; c < 4; ++c)
        {
            slopes[4 * k + c] = keys.GetKey(k).inSlope[c];
            if (!sameSlopes)
                slopes[4 * (count + k) + c] = keys.GetKey(k).outSlope[c];
        }
    m_Slopes.PackFloats(slopes.data(), (int)slopes.size(), 0, 1, kSlopeBits, false);

    m_PreInfinity = keys.m_PreInfinity;
    m_PostInfinity = keys.m_PostInfinity;
    m_Path = curve.path;
}

bool CompressedAnimationCurve::DecompressQuatCurve(AnimationClipQuaternionCurve& curve) const
{
    AnimationCurveQuat& keys = curve.curve;
    const uint64_t count = m_Times.m_NumItems;
    // Values and slopes past the key count are ignored; too few of them cannot be decoded.
    const bool consistent = m_Times.IsConsistent() && m_Values.IsConsistent() && m_Slopes.IsConsistent() && m_Values.m_NumItems >= count &&
                            m_Slopes.m_NumItems >= 4 * count;
    if (!consistent)
    {
        ErrorString("Corrupt compressed mesh");
        keys.m_Curve.clear();
        keys.InvalidateCache();
        return false;
    }

    keys.m_Curve.resize_uninitialized(count);
    DecompressTimeKeys(keys);
    dynamic_array<Quaternionf> values(kMemTempAlloc);
    values.resize_uninitialized(m_Values.m_NumItems);
    m_Values.UnpackQuats(values.data());
    // Only the slopes the keys take are decoded: a stored count of items
    // without bits (bit size 0) is bounded by nothing.
    const bool separateOutSlopes = m_Slopes.m_NumItems == 8 * count && count != 0;
    const uint64_t used = (separateOutSlopes ? 8 : 4) * count;
    dynamic_array<float> slopes(kMemTempAlloc);
    slopes.resize_uninitialized(used);
    m_Slopes.UnpackFloats(slopes.data(), 1, sizeof(float), 0, (int)used);
    for (uint64_t k = 0; k < count; ++k)
    {
        AnimationCurveQuat::Keyframe& key = keys.m_Curve[k];
        key.value = values[k];
        const float* in = slopes.data() + 4 * k;
        const float* out = separateOutSlopes ? slopes.data() + 4 * (count + k) : in;
        key.inSlope = Quaternionf(in[0], in[1], in[2], in[3]);
        key.outSlope = Quaternionf(out[0], out[1], out[2], out[3]);
    }
    keys.m_PreInfinity = m_PreInfinity;
    keys.m_PostInfinity = m_PostInfinity;
    keys.InvalidateCache();
    curve.path = m_Path;
    return true;
}
