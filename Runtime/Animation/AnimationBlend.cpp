// Blending of a legacy animation's states into its bound values: the layer
// sort, the layered weights, the optimised path over at most 32 states with
// per-curve state masks, the generic path for any number and the additive pass.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
    const float kAnimationBlendBlendThreshold = 0.0001F;
    const float kDegreesToRadians = 0.017453292F;

    // Scratch memory of a blend: on the stack while small, else temporary, 16-aligned.
    template<class T, size_t kStackBytes = 1999>
    class ScratchArray
    {
    public:
        explicit ScratchArray(size_t count)
        {
            if (count * sizeof(T) + 15 <= kStackBytes)
                m_Data = reinterpret_cast<T*>((reinterpret_cast<uintptr_t>(m_Stack) + 15) & ~(uintptr_t)15);
            else
                m_Data = m_Heap = static_cast<T*>(ZUVEV_MALLOC_ALIGNED(kMemTempAlloc, count * sizeof(T), 16));
        }
        ~ScratchArray()
        {
            if (m_Heap != nullptr)
                ZUVEV_FREE(kMemTempAlloc, m_Heap);
        }
        ScratchArray(const ScratchArray&) = delete;
        ScratchArray& operator=(const ScratchArray&) = delete;
        T& operator[](size_t i) { return m_Data[i]; }
        T* data() { return m_Data; }

    private:
        alignas(16) unsigned char m_Stack[kStackBytes];
        T* m_Data = nullptr;
        T* m_Heap = nullptr;
    };

    bool IsBlending(const AnimationState& state)
    {
        return state.GetClip() != nullptr && state.GetEnabled() && state.GetWeight() > kAnimationBlendBlendThreshold &&
               state.GetBlendMode() == AnimationState::kBlend;
    }
    bool IsAdditive(const AnimationState& state)
    {
        return state.GetClip() != nullptr && state.GetEnabled() && state.GetWeight() > kAnimationBlendBlendThreshold &&
               state.GetBlendMode() == AnimationState::kAdditive;
    }

    Quaternionf NormalizeOrIdentity(const Quaternionf& q)
    {
        const float length = std::sqrt(SqrMagnitude(q));
        if (length < 0.00001F)
            return Quaternionf::identity();
        return q / length;
    }

    Quaternionf SampleRotation(int kind, void* curve, float time)
    {
        if (kind == kBindTransformRotation)
            return static_cast<AnimationCurveQuat*>(curve)->EvaluateClamp(time);
        const Vector3f euler = static_cast<AnimationCurveVec3*>(curve)->EvaluateClamp(time);
        return EulerToQuaternion(euler * kDegreesToRadians, math::kOrderZXY);
    }

    Quaternionf FirstKeyRotation(int kind, void* curve)
    {
        if (kind == kBindTransformRotation)
            return static_cast<AnimationCurveQuat*>(curve)->GetKey(0).value;
        return EulerToQuaternion(static_cast<AnimationCurveVec3*>(curve)->GetKey(0).value * kDegreesToRadians, math::kOrderZXY);
    }

    // Wakes a written object once per run of consecutive bound curves that write into it.
    struct AwakeTracker
    {
        Object* current = nullptr;
        void Wrote(Object* target)
        {
            if (target == current)
                return;
            if (current != nullptr)
                current->AwakeFromLoad(kDefaultAwakeFromLoad);
            current = target;
        }
        void Finish()
        {
            if (current != nullptr)
                current->AwakeFromLoad(kDefaultAwakeFromLoad);
            current = nullptr;
        }
    };

    // The state's clip curve for bound curve j, or null.
    void* CurveOf(const AnimationState& state, size_t j) { return state.GetCurves() != nullptr ? state.GetCurves()[j] : nullptr; }

    bool WakesTarget(int kind) { return kind == kBindFloat || kind == kBindFloatToBool || kind == kBindGeneric; }
}

bool AnimationStateGreaterLayer(const AnimationState* a, const AnimationState* b)
{
    if (a->GetLayer() != b->GetLayer())
        return a->GetLayer() > b->GetLayer();
    return a->GetName().compare(b->GetName()) > 0;
}

template<bool kUseMask>
void CalculateWeights(AnimationState* const* states, int count, int curveIndex, float* weights, uint32_t mask)
{
    if (count <= 0)
        return;
    ScratchArray<int> groups((size_t)count);
    ScratchArray<float> sums((size_t)count + 1);
    int group = 0;
    int lastGroup = 0;
    int previousLayer = states[0]->GetLayer();
    sums[0] = 0.0F;
    for (int i = 0; i < count; ++i)
    {
        const AnimationState& state = *states[i];
        bool included;
        if (kUseMask)
            included = (mask & (1u << i)) != 0;
        else
            included = IsBlending(state) && CurveOf(state, (size_t)curveIndex) != nullptr;
        if (included)
        {
            if (state.GetLayer() != previousLayer)
            {
                ++group;
                sums[group] = 0.0F;
            }
            lastGroup = group;
            groups[i] = group;
            weights[i] = state.GetWeight();
            sums[group] += weights[i];
        }
        else
        {
            weights[i] = 0.0F;
            groups[i] = 0;
        }
        previousLayer = state.GetLayer();
    }
    ScratchArray<float> scales((size_t)count + 1);
    float remaining = 1.0F;
    for (int g = 0; g <= lastGroup; ++g)
    {
        const float sum = g <= group ? sums[g] : 0.0F;
        scales[g] = remaining / std::max(sum, 1.0F);
        remaining = remaining - sum * remaining;
        if (remaining <= 0.0F)
            remaining = 0.0F;
    }
    float total = 0.0F;
    for (int i = 0; i < count; ++i)
    {
        weights[i] *= scales[groups[i]];
        total += weights[i];
    }
    const float normalise = total > kAnimationBlendBlendThreshold ? 1.0F / total : 0.0F;
    for (int i = 0; i < count; ++i)
        weights[i] *= normalise;
}

template void CalculateWeights<true>(AnimationState* const*, int, int, float*, uint32_t);
template void CalculateWeights<false>(AnimationState* const*, int, int, float*, uint32_t);

bool Animation::RebuildBoundStateMask()
{
    AnimationState* collected[kMaxActiveStates];
    int count = 0;
    for (size_t i = 0; i < m_AnimationStates.size(); ++i)
    {
        AnimationState* state = m_AnimationStates[i];
        if (!IsBlending(*state))
            continue;
        if (count == kMaxActiveStates)
            return false;
        collected[count++] = state;
    }
    bool changed = count != m_ActiveAnimationStatesSize;
    for (int k = 0; k < count && !changed; ++k)
        changed = collected[k] != m_ActiveAnimationStates[k];
    if (!changed)
        return true;
    std::copy(collected, collected + count, m_ActiveAnimationStates);
    m_ActiveAnimationStatesSize = count;
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        uint32_t mask = 0;
        for (int k = 0; k < count; ++k)
            if (CurveOf(*collected[k], j) != nullptr)
                mask |= 1u << k;
        m_BoundCurves[j].stateMask = mask;
    }
    return true;
}

template<bool kMask>
void Animation::BlendCurves(AnimationState** states, int count)
{
    ScratchArray<float> weights((size_t)std::max(count, 1));
    AwakeTracker awake;
    uint32_t previousMask = 0;
    bool haveWeights = false;
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        BoundCurveDeprecated& bound = m_BoundCurves[j];
        const int kind = bound.Kind();
        if (kind == kUnbound)
            continue;
        if (kMask)
        {
            if (bound.stateMask == 0)
                continue;
            if (!haveWeights || bound.stateMask != previousMask)
            {
                CalculateWeights<true>(states, count, (int)j, weights.data(), bound.stateMask);
                previousMask = bound.stateMask;
                haveWeights = true;
            }
        }
        else
            CalculateWeights<false>(states, count, (int)j, weights.data(), 0);

        // Contributors: a curve for j and (generic path) a weight above the threshold.
        auto contributes = [&](int k) -> bool {
            if (kMask)
                return (bound.stateMask & (1u << k)) != 0;
            return weights[(size_t)k] > kAnimationBlendBlendThreshold && CurveOf(*states[k], j) != nullptr;
        };
        bool any = false;
        switch (kind)
        {
            case kBindTransformPosition:
            case kBindTransformScale:
            {
                Vector3f sum(0.0F, 0.0F, 0.0F);
                for (int k = 0; k < count; ++k)
                    if (contributes(k))
                    {
                        sum += static_cast<AnimationCurveVec3*>(states[k]->GetCurves()[j])->EvaluateClamp(states[k]->GetWrappedTime()) *
                               weights[(size_t)k];
                        any = true;
                    }
                if (!any)
                    break;
                *static_cast<Vector3f*>(bound.targetPtr) = sum;
                if (kind == kBindTransformScale)
                    static_cast<Transform*>(bound.targetObject)->RecalculateTransformType();
                break;
            }
            case kBindTransformRotation:
            case kBindTransformEuler:
            {
                Quaternionf sum(0.0F, 0.0F, 0.0F, 0.0F);
                for (int k = 0; k < count; ++k)
                    if (contributes(k))
                    {
                        const Quaternionf q = SampleRotation(kind, states[k]->GetCurves()[j], states[k]->GetWrappedTime());
                        const float w = weights[(size_t)k];
                        sum += Dot(sum, q) < 0.0F ? q * -w : q * w;
                        any = true;
                    }
                if (any)
                    *static_cast<Quaternionf*>(bound.targetPtr) = NormalizeOrIdentity(sum);
                break;
            }
            default:
            {
                float sum = 0.0F;
                for (int k = 0; k < count; ++k)
                    if (contributes(k))
                    {
                        sum += static_cast<AnimationCurve*>(states[k]->GetCurves()[j])->EvaluateClamp(states[k]->GetWrappedTime()) *
                               weights[(size_t)k];
                        any = true;
                    }
                if (!any)
                    break;
                AnimationBinder::SetFloatValue(bound, sum);
                if (WakesTarget(kind))
                    awake.Wrote(bound.targetObject);
                break;
            }
        }
    }
    awake.Finish();
}

void Animation::BlendOptimized() { BlendCurves<true>(m_ActiveAnimationStates, m_ActiveAnimationStatesSize); }

void Animation::BlendGeneric() { BlendCurves<false>(m_AnimationStates.data(), (int)m_AnimationStates.size()); }

void Animation::BlendAdditive()
{
    ScratchArray<AnimationState*> additive(m_AnimationStates.size() + 1);
    int count = 0;
    for (AnimationState* state : m_AnimationStates)
        if (IsAdditive(*state))
            additive[(size_t)count++] = state;
    if (count == 0)
        return;
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        BoundCurveDeprecated& bound = m_BoundCurves[j];
        const int kind = bound.Kind();
        if (kind < kBindTransformPosition || kind > kBindTransformEuler)
            continue;
        bool any = false;
        if (kind == kBindTransformPosition || kind == kBindTransformScale)
        {
            Vector3f value = *static_cast<Vector3f*>(bound.targetPtr);
            for (int k = 0; k < count; ++k)
            {
                void* curve = CurveOf(*additive[(size_t)k], j);
                if (curve == nullptr)
                    continue;
                const AnimationCurveVec3& vectors = *static_cast<AnimationCurveVec3*>(curve);
                const float a = std::min(std::max(additive[(size_t)k]->GetWeight(), 0.0F), 1.0F);
                value += (vectors.EvaluateClamp(additive[(size_t)k]->GetWrappedTime()) - vectors.GetKey(0).value) * a;
                any = true;
            }
            if (!any)
                continue;
            *static_cast<Vector3f*>(bound.targetPtr) = value;
            if (kind == kBindTransformScale)
                static_cast<Transform*>(bound.targetObject)->RecalculateTransformType();
            continue;
        }
        Quaternionf q = *static_cast<Quaternionf*>(bound.targetPtr);
        for (int k = 0; k < count; ++k)
        {
            void* curve = CurveOf(*additive[(size_t)k], j);
            if (curve == nullptr)
                continue;
            const float a = std::min(std::max(additive[(size_t)k]->GetWeight(), 0.0F), 1.0F);
            const Quaternionf sampled = SampleRotation(kind, curve, additive[(size_t)k]->GetWrappedTime());
            const Quaternionf first = FirstKeyRotation(kind, curve);
            Quaternionf delta = Quaternionf(-first.x, -first.y, -first.z, first.w) * sampled;
            if (delta.w < 0.0F)
                delta = -delta;
            const Quaternionf blended(a * delta.x, a * delta.y, a * delta.z, a * (delta.w - 1.0F) + 1.0F);
            q = q * NormalizeOrIdentity(blended);
            any = true;
        }
        if (any)
            *static_cast<Quaternionf*>(bound.targetPtr) = NormalizeOrIdentity(q);
    }
}
