#include <cstring>

#include "Runtime/zevuvaz/animation/Avatar.h"

namespace zevuvaz
{
namespace animation
{
using math::float4;

namespace
{
// The first of count curves at index, when all of them exist.
const float* Curves(const float* curves, uint32_t curveCount, int32_t index, uint32_t count)
{
    return index >= 0 && (uint32_t)index + count <= curveCount ? curves + index : nullptr;
}

float4 EulerDegreesToQuat(const float* v, int16_t order)
{
    const float k = 0.017453292F;
    const math::RotationOrder o = order >= 0 && order < math::kRotationOrderCount ? (math::RotationOrder)order : math::kOrderXYZ;
    return math::eulerToQuat(float4(v[0] * k, v[1] * k, v[2] * k, 0.0F), o);
}

bool Animated(const int16_t* indices, uint32_t i) { return indices != nullptr && indices[i] != -1; }

// Chain nodes from first up to stop (excluded), parents first.
template<typename Visit>
void VisitChain(const skeleton::Skeleton& skeleton, int32_t node, int32_t stop, Visit visit)
{
    if (node < 0 || (uint32_t)node >= skeleton.m_NodeCount || node == stop)
        return;
    VisitChain(skeleton, skeleton.m_Nodes[node].m_Parent, stop, visit);
    visit(node);
}

bool Has(int32_t index, uint32_t count) { return index >= 0 && (uint32_t)index < count; }
}

void ValuesFromClip(const ValueArray& defaults, const ClipMuscleConstant&, const float* curves, uint32_t curveCount,
                    const ClipBindings& b, int32_t mappingStride, ValueArray& values, ValueArrayMask& mask, bool maskValue)
{
    for (uint32_t i = 0; i < values.m_PositionCount; ++i)
    {
        const float* v = Animated(b.m_PositionIndex, i) ? Curves(curves, curveCount, b.m_PositionIndex[i], 3) : nullptr;
        values.m_PositionValues[i] = v != nullptr ? float4(v[0], v[1], v[2], 0.0F) : defaults.m_PositionValues[i];
        mask.m_PositionValues[i] = v != nullptr ? true : maskValue;
    }
    for (uint32_t i = 0; i < values.m_QuaternionCount; ++i)
    {
        bool fed = false;
        if (const float* q = Animated(b.m_QuaternionIndex, i) ? Curves(curves, curveCount, b.m_QuaternionIndex[i], 4) : nullptr)
        {
            values.m_QuaternionValues[i] = float4(q[0], q[1], q[2], q[3]);
            fed = true;
        }
        else if (const float* e = Animated(b.m_EulerIndex, i) ? Curves(curves, curveCount, b.m_EulerIndex[i], 3) : nullptr)
        {
            values.m_QuaternionValues[i] = EulerDegreesToQuat(e, b.m_EulerOrder != nullptr ? b.m_EulerOrder[i] : 0);
            fed = true;
        }
        if (!fed)
            values.m_QuaternionValues[i] = defaults.m_QuaternionValues[i];
        mask.m_QuaternionValues[i] = fed ? true : maskValue;
    }
    for (uint32_t i = 0; i < values.m_ScaleCount; ++i)
    {
        const float* v = Animated(b.m_ScaleIndex, i) ? Curves(curves, curveCount, b.m_ScaleIndex[i], 3) : nullptr;
        values.m_ScaleValues[i] = v != nullptr ? float4(v[0], v[1], v[2], 1.0F) : defaults.m_ScaleValues[i];
        mask.m_ScaleValues[i] = v != nullptr ? true : maskValue;
    }
    for (uint32_t i = 0; i < values.m_FloatCount; ++i)
    {
        const float* v = Animated(b.m_FloatIndex, i) ? Curves(curves, curveCount, b.m_FloatIndex[i], 1) : nullptr;
        values.m_FloatValues[i] = v != nullptr ? *v : defaults.m_FloatValues[i];
        mask.m_FloatValues[i] = v != nullptr ? true : maskValue;
    }
    for (uint32_t i = 0; i < values.m_IntCount; ++i)
    {
        const float* v = Animated(b.m_IntIndex, i) ? Curves(curves, curveCount, b.m_IntIndex[i], 1) : nullptr;
        // A curve value outside the mapping (negative, NaN or past its end) names no object.
        const bool inMapping = v != nullptr && b.m_PPtrCurveMapping != nullptr && *v >= 0.0F &&
                               *v < (float)b.m_PPtrCurveMappingCount;
        if (inMapping)
        {
            int32_t entry;
            std::memcpy(&entry, static_cast<const unsigned char*>(b.m_PPtrCurveMapping) + (size_t)mappingStride * (uint32_t)*v,
                        sizeof(entry));
            values.m_IntValues[i] = entry;
        }
        else
            values.m_IntValues[i] = defaults.m_IntValues[i];
        mask.m_IntValues[i] = inMapping ? true : maskValue;
    }
}

void DeltasFromClip(const ClipMuscleConstant& constant, const ClipBindings& b, const ValueArrayMask& mask, ValueArray& start,
                    ValueArray& stop, ValueArray& reference)
{
    const uint32_t count = constant.m_ValueArrayDeltaCount;
    const ValueDelta* deltas = constant.m_ValueArrayDelta.Get();
    const float* pose = constant.m_ValueArrayReferencePoseCount >= count ? constant.m_ValueArrayReferencePose.Get() : nullptr;
    // The n values of curves index..index+n: start, stop and reference.
    auto read = [&](int32_t index, uint32_t n, float* s, float* e, float* r) {
        if (index < 0 || (uint32_t)index + n > count)
            return false;
        for (uint32_t k = 0; k < n; ++k)
        {
            s[k] = deltas[index + k].m_Start;
            e[k] = deltas[index + k].m_Stop;
            r[k] = pose != nullptr ? pose[index + k] : s[k];
        }
        return true;
    };
    float s[4], e[4], r[4];
    for (uint32_t i = 0; i < start.m_PositionCount; ++i)
        if (mask.m_PositionValues[i] && Animated(b.m_PositionIndex, i) && read(b.m_PositionIndex[i], 3, s, e, r))
        {
            start.m_PositionValues[i] = float4(s[0], s[1], s[2], 0.0F);
            stop.m_PositionValues[i] = float4(e[0], e[1], e[2], 0.0F);
            reference.m_PositionValues[i] = float4(r[0], r[1], r[2], 0.0F);
        }
    for (uint32_t i = 0; i < start.m_QuaternionCount; ++i)
    {
        if (!mask.m_QuaternionValues[i])
            continue;
        if (Animated(b.m_QuaternionIndex, i) && read(b.m_QuaternionIndex[i], 4, s, e, r))
        {
            start.m_QuaternionValues[i] = float4(s[0], s[1], s[2], s[3]);
            stop.m_QuaternionValues[i] = float4(e[0], e[1], e[2], e[3]);
            reference.m_QuaternionValues[i] = float4(r[0], r[1], r[2], r[3]);
        }
        else if (Animated(b.m_EulerIndex, i) && read(b.m_EulerIndex[i], 3, s, e, r))
        {
            const int16_t order = b.m_EulerOrder != nullptr ? b.m_EulerOrder[i] : 0;
            start.m_QuaternionValues[i] = EulerDegreesToQuat(s, order);
            stop.m_QuaternionValues[i] = EulerDegreesToQuat(e, order);
            reference.m_QuaternionValues[i] = EulerDegreesToQuat(r, order);
        }
    }
    for (uint32_t i = 0; i < start.m_ScaleCount; ++i)
        if (mask.m_ScaleValues[i] && Animated(b.m_ScaleIndex, i) && read(b.m_ScaleIndex[i], 3, s, e, r))
        {
            start.m_ScaleValues[i] = float4(s[0], s[1], s[2], 1.0F);
            stop.m_ScaleValues[i] = float4(e[0], e[1], e[2], 1.0F);
            reference.m_ScaleValues[i] = float4(r[0], r[1], r[2], 1.0F);
        }
    for (uint32_t i = 0; i < start.m_FloatCount; ++i)
        if (mask.m_FloatValues[i] && Animated(b.m_FloatIndex, i) && read(b.m_FloatIndex[i], 1, s, e, r))
        {
            start.m_FloatValues[i] = s[0];
            stop.m_FloatValues[i] = e[0];
            reference.m_FloatValues[i] = r[0];
        }
}

namespace
{
void NodeToValues(const math::trsX& x, const SkeletonTQSMap& map, ValueArray& values)
{
    if (Has(map.m_TIndex, values.m_PositionCount))
        values.m_PositionValues[map.m_TIndex] = x.t;
    if (Has(map.m_QIndex, values.m_QuaternionCount))
        values.m_QuaternionValues[map.m_QIndex] = x.q;
    if (Has(map.m_SIndex, values.m_ScaleCount))
        values.m_ScaleValues[map.m_SIndex] = x.s;
}
}

void ValueFromSkeletonPose(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& pose, const SkeletonTQSMap* tqsMap,
                           ValueArray& values)
{
    for (uint32_t n = 0; n < skeleton.m_NodeCount && n < pose.m_NodeCount; ++n)
        NodeToValues(pose.m_Transforms[n], tqsMap[n], values);
}

void ValueFromSkeletonPose(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& pose, const SkeletonTQSMap* tqsMap,
                           const int32_t* nodeIndexMap, ValueArray& values, int32_t first, int32_t stop)
{
    VisitChain(skeleton, first, stop, [&](int32_t n) {
        const int32_t m = nodeIndexMap != nullptr ? nodeIndexMap[n] : n;
        if (m >= 0 && (uint32_t)n < pose.m_NodeCount)
            NodeToValues(pose.m_Transforms[n], tqsMap[m], values);
    });
}

void SkeletonPoseFromValue(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& defaultPose, const ValueArray& values,
                           const SkeletonTQSMap* tqsMap, const int32_t* nodeIndexMap, skeleton::SkeletonPose& pose,
                           int32_t first, int32_t stop)
{
    VisitChain(skeleton, first, stop, [&](int32_t n) {
        const int32_t m = nodeIndexMap != nullptr ? nodeIndexMap[n] : n;
        if (m < 0 || (uint32_t)m >= defaultPose.m_NodeCount || (uint32_t)n >= pose.m_NodeCount)
            return;
        const SkeletonTQSMap& map = tqsMap[m];
        const math::trsX& d = defaultPose.m_Transforms[m];
        math::trsX& x = pose.m_Transforms[n];
        x.t = Has(map.m_TIndex, values.m_PositionCount) ? values.m_PositionValues[map.m_TIndex] : d.t;
        x.q = Has(map.m_QIndex, values.m_QuaternionCount) ? values.m_QuaternionValues[map.m_QIndex] : d.q;
        x.s = Has(map.m_SIndex, values.m_ScaleCount) ? values.m_ScaleValues[map.m_SIndex] : d.s;
    });
}
}
}
