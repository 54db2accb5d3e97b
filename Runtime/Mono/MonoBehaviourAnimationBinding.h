#pragma once
// The animation binding of a script component's enabled flag ("m_Enabled"):
// what the animation module uses to drive it from a curve. Registered with
// the animation module (class 114, custom binding type 24) when that module
// exists; the binding object itself works without it.
//
// Threads: main thread.

#include <cstdint>

#include "Runtime/zevuvaz/AnimationBinding.h"

class MonoBehaviourPropertyBinding : public IAnimationBinding
{
public:
    enum { kBoolValueType = 100001, kCustomBindingType = 24 };

    // Accepts "m_Enabled" on non-reference curves only; the attribute is 0.
    bool GenerateBinding(const ZuvevStr& attribute, bool isReferenceCurve, ZuvevEngine::Animation::GenericBinding& output) const override;
    // The bound value's type: bool.
    int BindValue(Object&, const ZuvevEngine::Animation::GenericBinding&, ZuvevEngine::Animation::BoundCurve&) const override
    {
        return kBoolValueType;
    }
    // 1 when the target is enabled, else 0; 0 for anything that is not a behaviour.
    float GetFloatValue(const ZuvevEngine::Animation::BoundCurve& bound) const override;
    // Enables when the value is more than 0.001 away from zero, else disables.
    void SetFloatValue(const ZuvevEngine::Animation::BoundCurve& bound, float value) const override;
    // Reference curves do not apply to the flag.
    void SetPPtrValue(const ZuvevEngine::Animation::BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const ZuvevEngine::Animation::BoundCurve&) const override { return 0; }
};

// Called by the script component's class set-up and clean-up.
void InitializeMonoBehaviourAnimationBinding();
void CleanupMonoBehaviourAnimationBinding();
// Null before set-up and after clean-up.
const MonoBehaviourPropertyBinding* GetMonoBehaviourAnimationBinding();
