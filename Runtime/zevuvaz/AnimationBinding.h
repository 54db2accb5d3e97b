#pragma once
// The binding records shared by clips, the generic binding cache
// (Runtime/Animation) and the components animation writes into: the key of an
// animated value (GenericBinding), its resolved target (BoundCurve), the
// binding types, and the handler interface a module implements for values the
// built-in rules do not reach. A module registers a handler for a class
// (GenericAnimationBindingCache::RegisterIAnimationBinding); curves on objects
// of that class or a derived one are offered to it.
//
// Threads: whichever thread the animation module evaluates curves on; the
// bindings of this engine touch their targets, so that is the main thread.

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/ZuvevStr.h"

class Object;
class IAnimationBinding;

namespace ZuvevEngine
{
    namespace Animation
    {
        // The kinds of target a curve binds to: the bound curve's bindType,
        // a binding's customType (8 and 21 to 25) and the attribute of a
        // transform binding (class 4, types 1 to 4).
        enum BindType
        {
            kBindNone = 0,
            kBindPosition = 1,
            kBindRotation = 2,
            kBindScale = 3,
            kBindEulerAngles = 4,
            kBindFloatField = 5,
            kBindBoolField = 6,
            kBindActiveState = 7,
            kBindMuscleValue = 8,
            kBindObjectReference = 9,
            kBindRendererProperty = 21,
            kBindMaterialProperty = 22,
            kBindSpriteProperty = 23,
            kBindScriptProperty = 24,
            kBindLightProperty = 25,
            kBindTypeCount = 26
        };

        // What the bind operations answer besides a reference's class ID.
        enum
        {
            kBindFailed = -1,
            kBoolValueClass = 100001,
            kFloatValueClass = 100002,
        };

        // The key of an animated value: hashed path and attribute, the
        // target's class and, for scripts, the script. A clip stores it.
        struct GenericBinding
        {
            // CRC-32 of the transform path below the animated root; 0 for the root.
            uint32_t path = 0;
            // CRC-32 of the attribute; a muscle's row; for a handler binding, what its GenerateBinding wrote.
            uint32_t attribute = 0;
            PPtr<Object> script;
            uint16_t classID = 0;
            // 0: the built-in rules; 8: a muscle; 21 to 25: the handler that
            // accepted the curve; 10 + rotation order for a transform's Euler angles.
            uint8_t customType = 0;
            uint8_t isPPtrCurve = 0;

            static const char* GetTypeString() { return "GenericBinding"; }
            template<class TransferFunction>
            void Transfer(TransferFunction& transfer)
            {
                transfer.Transfer(path, "path");
                transfer.Transfer(attribute, "attribute");
                transfer.Transfer(script, "script");
                transfer.Transfer(classID, "classID");
                transfer.Transfer(customType, "customType");
                transfer.Transfer(isPPtrCurve, "isPPtrCurve");
            }
        };

        // A curve bound to its target; all zero is unbound.
        struct BoundCurve
        {
            // The bound float or byte field, or the managed reference slot;
            // null for active states and (unless the handler sets it) handlers.
            void* targetPtr = nullptr;
            uint32_t bindType = kBindNone;
            IAnimationBinding* customBinding = nullptr;
            // The bound component (the game object for active states).
            ::Object* targetObject = nullptr;
            // What a handler's BindValue stored; its meaning is the handler's.
            uint32_t customBindingValue = 0;
        };

        inline bool IsMuscleBinding(const GenericBinding& binding)
        {
            return binding.classID == 95 && binding.customType == kBindMuscleValue;
        }

        // The float curves one binding of the type takes.
        inline int GetCurveCountForBindingType(uint32_t bindType)
        {
            switch (bindType)
            {
                case kBindPosition:
                case kBindScale:
                case kBindEulerAngles: return 3;
                case kBindRotation: return 4;
                default: return 1;
            }
        }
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
