#pragma once
// The renderer's two animation bindings, registered with the animation module
// for class 25 and so offered every curve on a renderer:
// - material slots (custom type 21): reference curves on
//   "m_Materials.Array.data[N]" put a material into slot N;
// - material properties (custom type 22): float curves on
//   "material.<name>" (a float property) or "material.<name>.<letter>" (one
//   component of a vector or colour; r g b a or x y z w) write into the
//   renderer's own custom property sheet, so the shared materials and every
//   other renderer using them are left alone.
//
// A property binding's attribute word: bits 0-27 the property name (its
// 28-bit hash in the generic binding, the interned name's index once bound),
// bits 28-29 the component, bit 30 set for a colour letter, bit 31 set for a
// float property.
//
// Threads: main thread.

#include "Runtime/zevuvaz/AnimationBinding.h"

class RendererAnimationBinding : public IAnimationBinding
{
public:
    enum { kCustomBindingType = 21, kMaterialClassID = 21 };

    float GetFloatValue(const ZuvevEngine::Animation::BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const ZuvevEngine::Animation::BoundCurve&, float) const override {}
    // Slots outside the renderer's list are not written.
    void SetPPtrValue(const ZuvevEngine::Animation::BoundCurve& bound, int32_t instanceID) const override;
    // 0 for a slot outside the renderer's list.
    int32_t GetPPtrValue(const ZuvevEngine::Animation::BoundCurve& bound) const override;
    bool GenerateBinding(const ZuvevStr& attribute, bool isReferenceCurve, ZuvevEngine::Animation::GenericBinding& output) const override;
    // Keeps the slot; the bound value is a material reference.
    int BindValue(Object& target, const ZuvevEngine::Animation::GenericBinding& binding, ZuvevEngine::Animation::BoundCurve& bound) const override;
};

class RendererMaterialAnimationBinding : public IAnimationBinding
{
public:
    enum
    {
        kCustomBindingType = 22,
        kFloatValueType = 100002,
        kNameMask = 0x0FFFFFFF,
        kColorBit = 0x40000000,
        kFloatPropertyBit = 0x80000000u
    };

    // The renderer's own sheet first, then the first of its materials that
    // has the property; 0 when none has it.
    float GetFloatValue(const ZuvevEngine::Animation::BoundCurve& bound) const override;
    // Into the renderer's own sheet (copied first when shared). Writing the
    // blue channel of "_EmissionColor" on a renderer that takes part in
    // realtime GI passes the colour to the GI module.
    void SetFloatValue(const ZuvevEngine::Animation::BoundCurve& bound, float value) const override;
    void SetPPtrValue(const ZuvevEngine::Animation::BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const ZuvevEngine::Animation::BoundCurve&) const override { return 0; }
    bool GenerateBinding(const ZuvevStr& attribute, bool isReferenceCurve, ZuvevEngine::Animation::GenericBinding& output) const override;
    int BindValue(Object& target, const ZuvevEngine::Animation::GenericBinding& binding, ZuvevEngine::Animation::BoundCurve& bound) const override;
};

// The renderer class's set-up and clean-up call these. Without an animation
// module nothing is made; clean-up frees the objects without unregistering.
void InitializeRendererAnimationBindingInterface();
void CleanupRendererAnimationBindingInterface();
// Null unless an animation module was present at set-up.
extern RendererAnimationBinding* gRendererBinding;
extern RendererMaterialAnimationBinding* gMaterialBinding;
