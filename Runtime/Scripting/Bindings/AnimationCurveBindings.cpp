// ZuvevEngine.AnimationCurve: the script object owns its native float curve
// through its first field. Init makes it, Cleanup (the finalizer's call, on
// the finalizer thread) frees it; nothing else touches that memory, so the
// release needs no main-thread queue.
#include <algorithm>

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Scripting/Bindings/AnimationCurveBindings.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"

static_assert(sizeof(Keyframe) == 16, "script keyframes are copied as they are");

void AnimationCurve_CUSTOM_SetKeys(AnimationCurveArgument self, ScriptingArrayPtr keys)
{
    AnimationCurve& curve = self.GetReference();
    const int count = GetScriptingArraySize(keys);
    const Keyframe* first = count > 0 ? static_cast<const Keyframe*>(scripting_array_element_ptr(keys, 0, sizeof(Keyframe))) : nullptr;
    curve.m_Curve.assign(first, first + count);
    curve.StripInvalidKeys();
    std::sort(curve.m_Curve.begin(), curve.m_Curve.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    curve.InvalidateCache();
}

static void AnimationCurve_CUSTOM_Init(AnimationCurveArgument self, ScriptingArrayPtr keys)
{
    // A second Init replaces the curve rather than leaking the first one.
    delete self.GetPtr();
    AnimationCurve* curve = new AnimationCurve();
    curve->m_Curve = dynamic_array<Keyframe>(kMemDynamicArray);
    self.SetPtr(curve);
    if (keys != nullptr)
        AnimationCurve_CUSTOM_SetKeys(self, keys);
}

static void AnimationCurve_CUSTOM_Cleanup(AnimationCurveArgument self)
{
    AnimationCurve* curve = self.GetPtr();
    if (curve == nullptr)
        return;
    // Cleared, so that a second release finds nothing to free.
    self.SetPtr(nullptr);
    delete curve;
}

static float AnimationCurve_CUSTOM_Evaluate(AnimationCurveArgument self, float time) { return self->Evaluate(time); }

ZUVEV_BINDING(ZuvevEngine_AnimationCurve_Init, "ZuvevEngine.AnimationCurve::Init", &AnimationCurve_CUSTOM_Init)
ZUVEV_BINDING(ZuvevEngine_AnimationCurve_Cleanup, "ZuvevEngine.AnimationCurve::Cleanup", &AnimationCurve_CUSTOM_Cleanup)
ZUVEV_BINDING(ZuvevEngine_AnimationCurve_Evaluate, "ZuvevEngine.AnimationCurve::Evaluate", &AnimationCurve_CUSTOM_Evaluate)
