#pragma once
// The clips a controller plays and the set's merged value layout: per clip
// its binding index arrays (which of its curves feed which value of the
// layout), per layer a value mask, and the controller-parameter-to-value map.
// Created empty here and filled by the animation set bindings.
//
// Main thread: created and destroyed while an Animator binds.

#include <cstdint>

#include "Runtime/zevuvaz/ValueArray.h"
#include "Runtime/zevuvaz/animation/Avatar.h"  // ClipBindings
#include "Runtime/zevuvaz/animation/Clip.h"
#include "Runtime/zevuvaz/memory/Allocator.h"

class AnimationClip;

namespace zevuvaz
{
namespace animation
{
// One clip of the set; its bindings' seven index arrays are the set's own,
// the object-reference mapping the clip's. m_Bindings.m_TotalUsedCurves is
// the entry's curve count.
struct AnimationSetClip
{
    AnimationClip* m_Clip;
    ClipBindings m_Bindings;
};

struct AnimationSet
{
    uint32_t m_LayerCount;
    uint32_t m_ClipCount;
    AnimationSetClip* m_ClipConstArray;
    uint32_t m_AdditionalCount;      // one per value of the controller's parameter layout
    int32_t* m_AdditionalIndexArray;  // the set's float value each parameter drives, -1 for none
    ValueArrayConstant* m_DynamicFullValuesConstant;
    ValueArrayMask** m_DynamicValuesMaskArray;  // per layer
    int32_t m_GravityWeightIndex;
    int32_t m_IntegerRemapStride;
    bool m_HasMotionCurves;
};

// Null when memory runs out.
AnimationSet* CreateAnimationSet(uint32_t clipCount, uint32_t layerCount, uint32_t additionalCount,
                                 memory::Allocator& alloc);
// Frees the layer masks, the entries' index arrays and the value layout too; accepts null.
void DestroyAnimationSet(AnimationSet* set, memory::Allocator& alloc);

// One clip memory per entry with a built runtime clip (null for the others)
// and one clip output sized for the largest curve count used.
struct AnimationSetMemory
{
    uint32_t m_ClipCount;
    ClipMemory** m_ClipMemory;
    ClipOutput* m_ClipOutput;
};

// useSetCurveCounts: each memory takes its entry's curve count, not its clip's own.
AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet& set, bool useSetCurveCounts, memory::Allocator& alloc);
void DestroyAnimationSetMemory(AnimationSetMemory* memory, memory::Allocator& alloc);

// The length (stop - start) of entry's built runtime clip; 0 without one or
// for an entry outside the set.
float GetAnimationSetClipLength(const AnimationSet& set, int32_t entry);
}
}
