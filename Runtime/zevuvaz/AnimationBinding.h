#pragma once
// What the animation module and the components it animates agree on for a
// custom binding: the attribute word a binding writes when it accepts a
// curve, the value word and target it keeps once the curve is bound, and the
// binding object's operations. A module registers a binding object for a
// class (IAnimation::RegisterIAnimationBinding); curves on objects of that
// class or a derived one are offered to it.
//
// Threads: whichever thread the animation module evaluates curves on; the
// bindings of this engine touch their targets, so that is the main thread.

#include <cstdint>

#include "Runtime/Containers/ZuvevStr.h"

class Object;

namespace ZuvevEngine
{
    namespace Animation
    {
        // The binding of one curve as the curve's generator produced it.
        struct GenericBinding
        {
            // What the accepting binding wrote; its meaning is the binding's.
            uint32_t attribute = 0;
            // The custom binding type of the binding that accepted the curve.
            int customType = 0;
        };

        // A curve bound to its object.
        struct BoundCurve
        {
            // What BindValue stored; its meaning is the binding's.
            uint32_t customBindingValue = 0;
            ::Object* targetObject = nullptr;
        };
    }
}

// The interface has no virtual destructor: binding objects are freed through
// their own type by the module that made them.
class IAnimationBinding
{
public:
    virtual float GetFloatValue(const ZuvevEngine::Animation::BoundCurve& bound) const = 0;
    virtual void SetFloatValue(const ZuvevEngine::Animation::BoundCurve& bound, float value) const = 0;
    virtual void SetPPtrValue(const ZuvevEngine::Animation::BoundCurve& bound, int32_t instanceID) const = 0;
    virtual int32_t GetPPtrValue(const ZuvevEngine::Animation::BoundCurve& bound) const = 0;
    // True when the binding takes the curve; it then fills the attribute.
    virtual bool GenerateBinding(const ZuvevStr& attribute, bool isReferenceCurve, ZuvevEngine::Animation::GenericBinding& output) const = 0;
    // Binds the curve to the target and answers the bound value's type ID.
    virtual int BindValue(Object& target, const ZuvevEngine::Animation::GenericBinding& binding, ZuvevEngine::Animation::BoundCurve& bound) const = 0;
    // An empty text unless a binding maps between the two.
    virtual ZuvevStr SerializedPropertyPathToCurveAttribute(Object& target, const char* propertyPath) const
    {
        (void)target;
        (void)propertyPath;
        return ZuvevStr();
    }
    virtual ZuvevStr CurveAttributeToSerializedPath(const ZuvevEngine::Animation::BoundCurve& bound) const
    {
        (void)bound;
        return ZuvevStr();
    }

protected:
    ~IAnimationBinding() = default;
};
