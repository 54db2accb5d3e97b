#include "Runtime/zevuvaz/skeleton/SkeletonDoF.h"

#include <algorithm>
#include <cmath>

namespace zevuvaz
{
namespace skeleton
{
namespace
{
using math::float4;

const float kPi = 3.14159265F;

// A muscle value to an angle on one side of the limits.
inline float ValueToAngle(float v, float minLimit, float maxLimit)
{
    if (v < 0.0F)
        return minLimit < 0.0F ? -(v * minLimit) : (minLimit > 0.0F ? v : 0.0F);
    return maxLimit > 0.0F ? v * maxLimit : (maxLimit < 0.0F ? v : 0.0F);
}

inline float AngleToValue(float a, float minLimit, float maxLimit)
{
    if (a < 0.0F)
        return minLimit < 0.0F ? -a / minLimit : (minLimit > 0.0F ? a : 0.0F);
    return maxLimit > 0.0F ? a / maxLimit : (maxLimit < 0.0F ? a : 0.0F);
}

// tan of half the angle wrapped into [-π, π], its sign reversed by sign.
inline float HalfTangent(float a, float sign)
{
    const float m = std::fabs(a) + kPi;
    const float wrapped = std::copysign(m - std::trunc(m / (2.0F * kPi)) * 2.0F * kPi - kPi, a);
    const float half = std::clamp(wrapped * 0.5F, -1.5707954F, 1.5707954F);
    const float t = math::tan(half);
    return std::signbit(sign) ? -t : t;
}

inline float4 MuscleRotation(const JointAxes& axes, float4 dof)
{
    if (axes.m_AxesType == kAxesEuler)
        return math::eulerToQuat(dof, math::kOrderXYZ);
    const float tx = HalfTangent(ValueToAngle(dof.v[0], axes.m_MinLimit.v[0], axes.m_MaxLimit.v[0]), axes.m_Sign.v[0]);
    const float ty = HalfTangent(ValueToAngle(dof.v[1], axes.m_MinLimit.v[1], axes.m_MaxLimit.v[1]), axes.m_Sign.v[1]);
    const float tz = HalfTangent(ValueToAngle(dof.v[2], axes.m_MinLimit.v[2], axes.m_MaxLimit.v[2]), axes.m_Sign.v[2]);
    switch (axes.m_AxesType)
    {
    case kAxesSwingTwist:
        return math::normalize(float4(tx, ty + tx * tz, tz - tx * ty, 1.0F));
    case kAxesTwistSwing:
        return math::normalize(float4(tx, ty - tx * tz, tz + tx * ty, 1.0F));
    default:
        return math::normalize(float4(tx, ty, tz, 1.0F));
    }
}

inline float NonZeroW(float w) { return w == 0.0F ? 1e-6F : w; }

inline float4 MuscleAngles(const JointAxes& axes, float4 d)
{
    if (axes.m_AxesType == kAxesEuler)
    {
        const float x = d.v[0], y = d.v[1], z = d.v[2], w = d.v[3];
        const float k = 2.0F * (x * z - w * y);
        if (k * k < 0.99999595F)
            return float4(math::atan2(2.0F * (y * z + w * x), w * w - x * x - y * y + z * z), math::asin(-k),
                          math::atan2(2.0F * (x * y + w * z), w * w + x * x - y * y - z * z), 0.0F);
        return float4(math::atan2(8.0F * x * w * (y * y + z * z), 4.0F * (w * w - x * x) * (y * y + z * z)),
                      -math::asin(std::clamp(k, -1.0F, 1.0F)), 0.0F, 0.0F);
    }
    const float w = NonZeroW(d.v[3]);
    float t[3] = {d.v[0] / w, d.v[1] / w, d.v[2] / w};
    if (axes.m_AxesType == kAxesSwingTwist || axes.m_AxesType == kAxesTwistSwing)
    {
        const float k = 1.0F / (1.0F + t[0] * t[0]);
        const float s = axes.m_AxesType == kAxesSwingTwist ? 1.0F : -1.0F;
        const float y = (t[1] - s * t[2] * t[0]) * k;
        const float z = (t[2] + s * t[1] * t[0]) * k;
        t[1] = y;
        t[2] = z;
    }
    float4 a;
    for (int i = 0; i < 3; ++i)
        a.v[i] = 2.0F * std::atan(std::signbit(axes.m_Sign.v[i]) ? -t[i] : t[i]);
    return a;
}

// The X axis of a quaternion's rotation.
inline float4 AxisX(float4 q)
{
    const float x = q.v[0], y = q.v[1], z = q.v[2], w = q.v[3];
    return float4(1.0F - 2.0F * (y * y + z * z), 2.0F * (x * y + w * z), 2.0F * (x * z - w * y), 0.0F);
}

// Normalised linear blend from a toward b by t, the shorter way.
inline float4 Nlerp(float4 a, float4 b, float t)
{
    if (math::dot(a, b) < 0.0F)
        b = -b;
    return math::normalize(a + (b - a) * float4(t));
}

inline bool UsableQuat(float4 q)
{
    const float n = math::dot(q, q);
    return std::isfinite(n) && n > 1e-12F;
}

inline float4 Position(const SkeletonPose& pose, int32_t index) { return pose.m_Transforms[index].t; }
}

void SkeletonSetDoF(const Skeleton& skeleton, SkeletonPose& pose, float4 dof, int32_t index)
{
    const int32_t axesIndex = skeleton.m_Nodes[index].m_AxesIndex;
    float4& q = pose.m_Transforms[index].q;
    if (axesIndex < 0)
    {
        q = math::normalize(float4(dof.v[0], dof.v[1], dof.v[2], 1.0F));
        return;
    }
    const JointAxes& axes = skeleton.m_Axes[axesIndex];
    const float4 d = MuscleRotation(axes, dof);
    q = math::normalize(math::quatMul(math::quatMul(axes.m_PreRotation, d), math::quatConj(axes.m_PostRotation)));
}

float4 SkeletonGetDoF(const Skeleton& skeleton, const SkeletonPose& pose, int32_t index)
{
    const int32_t axesIndex = skeleton.m_Nodes[index].m_AxesIndex;
    const float4 q = pose.m_Transforms[index].q;
    if (axesIndex < 0)
    {
        const float w = NonZeroW(q.v[3]);
        return float4(q.v[0] / w, q.v[1] / w, q.v[2] / w, 0.0F);
    }
    const JointAxes& axes = skeleton.m_Axes[axesIndex];
    const float4 d = math::normalize(math::quatMul(math::quatMul(math::quatConj(axes.m_PreRotation), q), axes.m_PostRotation));
    const float4 a = MuscleAngles(axes, d);
    return float4(AngleToValue(a.v[0], axes.m_MinLimit.v[0], axes.m_MaxLimit.v[0]),
                  AngleToValue(a.v[1], axes.m_MinLimit.v[1], axes.m_MaxLimit.v[1]),
                  AngleToValue(a.v[2], axes.m_MinLimit.v[2], axes.m_MaxLimit.v[2]), 0.0F);
}

void SkeletonAlign(const Skeleton& skeleton, float4 reference, float4& q, int32_t index)
{
    const int32_t axesIndex = skeleton.m_Nodes[index].m_AxesIndex;
    if (axesIndex < 0)
        return;
    const float4 post = skeleton.m_Axes[axesIndex].m_PostRotation;
    const float4 a = AxisX(math::normalize(math::quatMul(reference, post)));
    const float4 b = AxisX(math::normalize(math::quatMul(q, post)));
    const float4 s = math::quatArc(b, a);
    if (UsableQuat(s))
        q = math::normalize(math::quatMul(s, q));
}

void Skeleton2BoneAdjustLength(const Skeleton&, int32_t top, int32_t middle, int32_t end, float4 goal,
                               math::float1 threshold, SkeletonPose& local, const SkeletonPose& global)
{
    const float4 xyz(1.0F, 1.0F, 1.0F, 0.0F);
    const float4 a = Position(global, top) * xyz, b = Position(global, middle) * xyz, c = Position(global, end) * xyz;
    const float reach = math::length(b - a) + math::length(c - b);
    if (!(reach > 0.0F))
        return;
    const float h = threshold;
    const float r = math::length(goal * xyz - a) / reach;
    if (!(r > 1.0F - h))
        return;
    const float k = std::clamp((r - (1.0F - h)) / (2.0F * h), 0.0F, 1.0F);
    const float4 f(1.0F + h * k * k);
    local.m_Transforms[middle].t *= f;
    local.m_Transforms[end].t *= f;
}

void Skeleton2BoneIK(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, float4 goal, float weight,
                     SkeletonPose& local, SkeletonPose& global)
{
    weight = std::clamp(weight, 0.0F, 1.0F);
    const float4 xyz(1.0F, 1.0F, 1.0F, 0.0F);
    math::trsX* l = local.m_Transforms.Get();
    math::trsX* g = global.m_Transforms.Get();
    const float4 topQ = l[top].q, middleQ = l[middle].q;

    // Relax the middle joint: keep the twist, drop the side swing, soften the bend.
    SkeletonSetDoF(skeleton, local, SkeletonGetDoF(skeleton, local, middle) * float4(1.0F, 0.0F, 0.9F, 0.0F), middle);
    SkeletonPoseComputeGlobal(skeleton, local, global, end, middle);

    const float4 a = g[top].t * xyz, b = g[middle].t * xyz, c = g[end].t * xyz, target = goal * xyz;
    const float ab = math::length(b - a), bc = math::length(c - b), ac = math::length(c - a), ag = math::length(target - a);
    float4 axis = math::cross(b - a, c - b);
    const float axisLength = math::length(axis);
    if (axisLength > 1e-6F * ab * bc)
        axis = axis * float4(1.0F / axisLength);
    else
    {
        // Collinear segments: bend about the axis the middle's stretch muscle turns about.
        const int32_t axesIndex = skeleton.m_Nodes[middle].m_AxesIndex;
        axis = axesIndex >= 0 ? math::quatMulVec(math::quatMul(g[middle].q, skeleton.m_Axes[axesIndex].m_PostRotation),
                                                 float4(0.0F, 0.0F, 1.0F, 0.0F))
                              : math::float4_zero();
    }
    if (!(ab > 0.0F) || !(bc > 0.0F) || !UsableQuat(axis) || !std::isfinite(ag))
    {
        l[top].q = topQ;
        l[middle].q = middleQ;
        SkeletonPoseComputeGlobal(skeleton, local, global, end, middle);
        return;
    }
    const float current = math::acos(std::clamp((ab * ab + bc * bc - ac * ac) / (2.0F * ab * bc), -1.0F, 1.0F));
    const float wanted = math::acos(std::clamp((ab * ab + bc * bc - ag * ag) / (2.0F * ab * bc), -1.0F, 1.0F));
    const float half = (current - wanted) * 0.5F;
    const float sinHalf = math::sin(half);
    const float4 bend(axis.v[0] * sinHalf, axis.v[1] * sinHalf, axis.v[2] * sinHalf, math::cos(half));
    g[middle].q = math::normalize(math::quatMul(bend, g[middle].q));
    SkeletonPoseComputeLocal(skeleton, global, local, middle, middle);
    l[middle].q = Nlerp(middleQ, l[middle].q, weight);

    SkeletonPoseComputeGlobal(skeleton, local, global, end, middle);
    const float4 arc = math::quatArc(g[end].t * xyz - a, target - a);
    if (UsableQuat(arc))
    {
        g[top].q = math::normalize(math::quatMul(math::normalize(arc), g[top].q));
        SkeletonPoseComputeLocal(skeleton, global, local, top, top);
    }
    const float back = 1.0F - weight;
    l[top].q = Nlerp(l[top].q, topQ, back > 0.0F ? math::pow4(back) : 0.0F);
}

void Skeleton2BoneAdjustHint(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, float4 hint,
                             float weight, SkeletonPose& local, SkeletonPose& global, float minimumBendRatio)
{
    const float4 xyz(1.0F, 1.0F, 1.0F, 0.0F);
    const float4 a = Position(global, top) * xyz, b = Position(global, middle) * xyz, c = Position(global, end) * xyz;
    const float ac = math::length(c - a);
    if (!(ac > 0.0F))
        return;
    const float4 d = (c - a) * float4(1.0F / ac);
    const float4 ab = b - a, ah = hint * xyz - a;
    const float4 pb = ab - d * float4(math::dot3(d, ab));
    const float4 ph = ah - d * float4(math::dot3(d, ah));
    const float pbLength = math::length(pb), phLength = math::length(ph);
    if (!(pbLength > 0.0F) || !(phLength > 0.0F))
        return;
    const float threshold = minimumBendRatio * (math::length(ab) + math::length(c - b));
    if (pbLength <= threshold)
        return;
    const float k = threshold > 0.0F ? std::min(1.0F, (pbLength - threshold) / threshold) : 1.0F;
    float4 s = math::cross(pb, ph) * float4(k * weight);
    s.v[3] = math::dot3(pb, ph) + pbLength * phLength;
    if (!UsableQuat(s))
        return;
    math::trsX& topGlobal = global.m_Transforms[top];
    topGlobal.q = math::normalize(math::quatMul(math::normalize(s), topGlobal.q));
    SkeletonPoseComputeLocal(skeleton, global, local, top, top);
}
}
}
