#include "Runtime/zevuvaz/animation/AnimationSet.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/zevuvaz/animation/MuscleClip.h"

namespace zevuvaz
{
namespace animation
{
AnimationSet* CreateAnimationSet(uint32_t clipCount, uint32_t layerCount, uint32_t additionalCount,
                                 memory::Allocator& alloc)
{
    AnimationSet* set = static_cast<AnimationSet*>(alloc.Allocate(sizeof(AnimationSet), 8));
    if (set == nullptr)
        return nullptr;
    std::memset(static_cast<void*>(set), 0, sizeof(AnimationSet));
    set->m_LayerCount = layerCount;
    set->m_ClipCount = clipCount;
    set->m_AdditionalCount = additionalCount;
    set->m_GravityWeightIndex = -1;
    set->m_IntegerRemapStride = -1;
    bool failed = false;
    if (clipCount != 0)
    {
        set->m_ClipConstArray = static_cast<AnimationSetClip*>(alloc.Allocate(sizeof(AnimationSetClip) * clipCount, 8));
        if (set->m_ClipConstArray != nullptr)
            for (uint32_t i = 0; i < clipCount; ++i)
                new (&set->m_ClipConstArray[i]) AnimationSetClip{};
        failed |= set->m_ClipConstArray == nullptr;
    }
    if (additionalCount != 0)
    {
        set->m_AdditionalIndexArray = static_cast<int32_t*>(alloc.Allocate(sizeof(int32_t) * additionalCount, 4));
        if (set->m_AdditionalIndexArray != nullptr)
            for (uint32_t i = 0; i < additionalCount; ++i)
                set->m_AdditionalIndexArray[i] = -1;
        failed |= set->m_AdditionalIndexArray == nullptr;
    }
    if (layerCount != 0)
    {
        set->m_DynamicValuesMaskArray = static_cast<ValueArrayMask**>(alloc.Allocate(sizeof(ValueArrayMask*) * layerCount, 8));
        if (set->m_DynamicValuesMaskArray != nullptr)
            std::memset(static_cast<void*>(set->m_DynamicValuesMaskArray), 0, sizeof(ValueArrayMask*) * layerCount);
        failed |= set->m_DynamicValuesMaskArray == nullptr;
    }
    if (failed)
    {
        DestroyAnimationSet(set, alloc);
        return nullptr;
    }
    return set;
}

void DestroyAnimationSet(AnimationSet* set, memory::Allocator& alloc)
{
    if (set == nullptr)
        return;
    if (set->m_DynamicValuesMaskArray != nullptr)
        for (uint32_t i = 0; i < set->m_LayerCount; ++i)
            DestroyValueArrayMask(set->m_DynamicValuesMaskArray[i], alloc);
    if (set->m_ClipConstArray != nullptr)
        for (uint32_t i = 0; i < set->m_ClipCount; ++i)
        {
            const ClipBindings& b = set->m_ClipConstArray[i].m_Bindings;
            for (const int16_t* owned : {b.m_PositionIndex, b.m_QuaternionIndex, b.m_EulerIndex, b.m_EulerOrder, b.m_ScaleIndex,
                                         b.m_FloatIndex, b.m_IntIndex})
                alloc.Deallocate(const_cast<int16_t*>(owned));
        }
    alloc.Deallocate(set->m_ClipConstArray);
    alloc.Deallocate(set->m_AdditionalIndexArray);
    alloc.Deallocate(set->m_DynamicValuesMaskArray);
    DestroyValueArrayConstant(set->m_DynamicFullValuesConstant, alloc);
    alloc.Deallocate(set);
}

AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet& set, bool useSetCurveCounts, memory::Allocator& alloc)
{
    AnimationSetMemory* memory = alloc.Construct<AnimationSetMemory>(8);
    if (memory == nullptr)
        return nullptr;
    memory->m_ClipCount = set.m_ClipCount;
    memory->m_ClipMemory = alloc.ConstructArray<ClipMemory*>(set.m_ClipCount, 8);
    bool failed = set.m_ClipCount != 0 && memory->m_ClipMemory == nullptr;
    uint32_t largest = 0;
    for (uint32_t i = 0; i < set.m_ClipCount && !failed; ++i)
    {
        const AnimationSetClip& entry = set.m_ClipConstArray[i];
        const ClipMuscleConstant* clip = entry.m_Clip != nullptr ? entry.m_Clip->GetRuntimeAsset() : nullptr;
        if (clip == nullptr || clip->m_Clip.IsNull())
            continue;
        const uint32_t count = useSetCurveCounts ? entry.m_Bindings.m_TotalUsedCurves : GetClipCurveCount(*clip);
        memory->m_ClipMemory[i] = CreateClipMemory(clip->m_Clip.Get(), (int32_t)count, alloc);
        failed = memory->m_ClipMemory[i] == nullptr;
        largest = std::max(largest, count);
    }
    if (!failed)
    {
        memory->m_ClipOutput = CreateClipOutput(largest, alloc);
        failed = memory->m_ClipOutput == nullptr;
    }
    if (failed)
    {
        DestroyAnimationSetMemory(memory, alloc);
        return nullptr;
    }
    return memory;
}

void DestroyAnimationSetMemory(AnimationSetMemory* memory, memory::Allocator& alloc)
{
    if (memory == nullptr)
        return;
    for (uint32_t i = 0; memory->m_ClipMemory != nullptr && i < memory->m_ClipCount; ++i)
        DestroyClipMemory(memory->m_ClipMemory[i], alloc);
    DestroyClipOutput(memory->m_ClipOutput, alloc);
    alloc.Deallocate(memory->m_ClipMemory);
    alloc.Deallocate(memory);
}

float GetAnimationSetClipLength(const AnimationSet& set, int32_t entry)
{
    if (entry < 0 || (uint32_t)entry >= set.m_ClipCount || set.m_ClipConstArray[entry].m_Clip == nullptr)
        return 0.0F;
    const ClipMuscleConstant* clip = set.m_ClipConstArray[entry].m_Clip->GetRuntimeAsset();
    return clip != nullptr ? clip->m_StopTime - clip->m_StartTime : 0.0F;
}
}
}
