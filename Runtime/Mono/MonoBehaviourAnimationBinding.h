#pragma once
// The animation binding of a script component's enabled flag ("m_Enabled"):
// what the animation module uses to drive it from a curve. Registered with
// the animation module (class 114, custom binding type 24) when that module
// exists; the binding object itself works without it.
//
// Threads: main thread.

#include <cstdint>

class Object;

class MonoBehaviourPropertyBinding
{
public:
    enum { kBoolValueType = 100001, kCustomBindingType = 24 };

    // Accepts "m_Enabled" on non-reference curves only.
    bool GenerateBinding(const char* attribute, bool isReferenceCurve) const;
    // The bound value's type: bool.
    int BindValue() const { return kBoolValueType; }
    // 1 when enabled, else 0; 0 for anything that is not a behaviour.
    float GetFloatValue(Object& target) const;
    // Enables when the value is more than 0.001 away from zero, else disables.
    void SetFloatValue(Object& target, float value) const;
    // Reference curves do not apply to the flag.
    void SetPPtrValue(Object&, int32_t) const {}
    int32_t GetPPtrValue(Object&) const { return 0; }
};

// Called by the script component's class set-up and clean-up.
void InitializeMonoBehaviourAnimationBinding();
void CleanupMonoBehaviourAnimationBinding();
// Null before set-up and after clean-up.
const MonoBehaviourPropertyBinding* GetMonoBehaviourAnimationBinding();
