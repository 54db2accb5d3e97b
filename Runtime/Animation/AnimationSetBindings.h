#pragma once
// The merged bindings of the clips a controller plays: every distinct curve
// binding of the clips gets one slot of the set's value layout (floats,
// object references, then transforms with the ones constant in every clip
// last), and each clip learns which of its curves feed which slot. Muscle
// curves get no slot. The animator's generic binding reads the lists to bind a
// hierarchy; the animation set carries the layout and the per-clip arrays.
//
// Main thread: made while an Animator binds its controller.

#include <cstddef>
#include <cstdint>

#include "Runtime/zevuvaz/AnimationBinding.h"
#include "Runtime/zevuvaz/ValueArray.h"
#include "Runtime/zevuvaz/animation/AnimationSet.h"
#include "Runtime/zevuvaz/memory/Allocator.h"

class AnimationClip;

namespace ZuvevEngine
{
namespace Animation
{
struct TransformBinding
{
    uint32_t path;
    uint32_t bindType;  // kBindPosition to kBindEulerAngles
};

struct AnimationSetBindings
{
    uint64_t genericBindingCount;
    GenericBinding* genericBindings;  // float bindings, muscles left out
    uint64_t genericPPtrBindingCount;
    GenericBinding* genericPPtrBindings;
    // Transform bindings before it are animated in some clip; from it on
    // each is the same constant in every clip.
    uint64_t firstConstantTransformBinding;
    uint64_t transformBindingCount;
    TransformBinding* transformBindings;
    // The constant transform bindings' values in binding order, as many
    // per binding as its type has curves.
    uint64_t constantValueCount;
    float* constantValues;
    zevuvaz::animation::AnimationSet* animationSet;
};

// Null when memory runs out. Clips without a built runtime clip keep empty
// entries. controllerLayout (may be null): the controller's parameters,
// which animated Animator float curves (class 95) drive.
AnimationSetBindings* CreateAnimationSetBindings(AnimationClip* const* clips, size_t clipCount, uint32_t layerCount,
                                                 const zevuvaz::ValueArrayConstant* controllerLayout,
                                                 zevuvaz::memory::Allocator& alloc);
AnimationSetBindings* CreateAnimationSetBindings(AnimationClip* const* clips, size_t clipCount, zevuvaz::memory::Allocator& alloc);
// Frees the lists and the animation set; accepts null.
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, zevuvaz::memory::Allocator& alloc);

// The merge order of bindings, which also decides which are the same.
bool GenericBindingLess(const GenericBinding& a, const GenericBinding& b);
}
}
