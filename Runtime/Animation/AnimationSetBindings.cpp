#include "Runtime/Animation/AnimationSetBindings.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/zevuvaz/CRCKey.h"
#include "Runtime/zevuvaz/animation/MuscleClip.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;

namespace ZuvevEngine
{
namespace Animation
{
namespace
{
const uint32_t kTransformClassID = 4;
const uint32_t kAnimatorClassID = 95;

enum ConstantState
{
    kStateNew = 0,
    kStateConstant = 2,
    kStateAnimated = 3,
};

// A binding's slot while merging.
struct BoundIndex
{
    int32_t valueType = 10;
    int32_t valueIndex = -1;
    int32_t constantState = kStateNew;
    float values[4] = {};
};

// Quaternion and Euler rotations of one transform are one binding.
uint32_t MergedAttribute(uint32_t attribute)
{
    return attribute == kBindEulerAngles ? (uint32_t)kBindRotation : attribute;
}

uint32_t CurveCount(const GenericBinding& binding)
{
    return binding.classID == kTransformClassID ? (uint32_t)GetCurveCountForBindingType(binding.attribute) : 1u;
}

struct Less
{
    bool operator()(const GenericBinding& a, const GenericBinding& b) const { return GenericBindingLess(a, b); }
};

template<class T>
T* CopyArray(const std::vector<T>& values, size_t alignment, memory::Allocator& alloc, bool& failed)
{
    if (values.empty())
        return nullptr;
    void* p = alloc.Allocate(sizeof(T) * values.size(), alignment);
    if (p == nullptr)
    {
        failed = true;
        return nullptr;
    }
    T* out = static_cast<T*>(p);
    for (size_t i = 0; i < values.size(); ++i)
        new (&out[i]) T(values[i]);
    return out;
}

// Curve indices are stored in 16 bits; one past that reach feeds nothing.
int16_t CurveIndex(uint32_t curve)
{
    return curve <= 0x7FFF ? (int16_t)curve : (int16_t)-1;
}
}

bool GenericBindingLess(const GenericBinding& a, const GenericBinding& b)
{
    const bool aTransform = a.classID == kTransformClassID, bTransform = b.classID == kTransformClassID;
    if (aTransform != bTransform)
        return aTransform;
    if (aTransform)
    {
        if (MergedAttribute(a.attribute) != MergedAttribute(b.attribute))
            return MergedAttribute(a.attribute) < MergedAttribute(b.attribute);
        return a.path < b.path;
    }
    if (a.classID != b.classID)
        return (int32_t)a.classID < (int32_t)b.classID;
    if (a.isPPtrCurve != b.isPPtrCurve)
        return a.isPPtrCurve < b.isPPtrCurve;
    if (a.customType != b.customType)
        return a.customType < b.customType;
    if (a.path != b.path)
        return a.path < b.path;
    if (a.script.GetInstanceID() != b.script.GetInstanceID())
        return a.script.GetInstanceID() < b.script.GetInstanceID();
    return MergedAttribute(a.attribute) < MergedAttribute(b.attribute);
}

AnimationSetBindings* CreateAnimationSetBindings(AnimationClip* const* clips, size_t clipCount, memory::Allocator& alloc)
{
    return CreateAnimationSetBindings(clips, clipCount, 1, nullptr, alloc);
}

AnimationSetBindings* CreateAnimationSetBindings(AnimationClip* const* clips, size_t clipCount, uint32_t layerCount,
                                                 const ValueArrayConstant* controllerLayout, memory::Allocator& alloc)
{
    AnimationSetBindings* result = alloc.Construct<AnimationSetBindings>(8);
    if (result == nullptr)
        return nullptr;
    AnimationSet* set = CreateAnimationSet((uint32_t)clipCount, layerCount, controllerLayout != nullptr ? controllerLayout->m_Count : 0, alloc);
    result->animationSet = set;
    if (set == nullptr)
    {
        DestroyAnimationSetBindings(result, alloc);
        return nullptr;
    }
    set->m_IntegerRemapStride = (int32_t)sizeof(PPtr<Object>);

    // 1-2. Merge the bindings of the clips with a runtime clip.
    std::vector<const ClipMuscleConstant*> runtime(clipCount, nullptr);
    std::map<GenericBinding, BoundIndex, Less> merged;
    for (size_t c = 0; c < clipCount; ++c)
    {
        AnimationSetClip& entry = set->m_ClipConstArray[c];
        entry.m_Clip = clips[c];
        const ClipMuscleConstant* muscle = clips[c] != nullptr ? clips[c]->GetRuntimeAsset() : nullptr;
        if (muscle == nullptr || muscle->m_Clip.IsNull())
            continue;
        runtime[c] = muscle;
        set->m_HasMotionCurves |= HasMotionCurves(*muscle);
        const dynamic_array<PPtr<Object> >& mapping = clips[c]->m_ClipBindingConstant.pptrCurveMapping;
        entry.m_Bindings.m_PPtrCurveMapping = mapping.data();
        entry.m_Bindings.m_PPtrCurveMappingCount = (uint32_t)mapping.size();
        const Clip& clip = *muscle->m_Clip;
        const uint32_t animatedCurves = clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount;
        uint32_t curve = 0;
        for (const GenericBinding& binding : clips[c]->m_ClipBindingConstant.genericBindings)
        {
            const uint32_t n = CurveCount(binding);
            BoundIndex& bound = merged[binding];
            const uint32_t constantAt = curve - animatedCurves;
            const bool constant = binding.classID == kTransformClassID && curve >= animatedCurves &&
                                  constantAt + n <= clip.m_ConstantClip.curveCount && !clip.m_ConstantClip.data.IsNull();
            if (constant && bound.constantState != kStateAnimated)
            {
                const float* values = clip.m_ConstantClip.data.Get() + constantAt;
                if (bound.constantState == kStateNew)
                {
                    std::memcpy(bound.values, values, n * sizeof(float));
                    bound.constantState = kStateConstant;
                }
                else if (std::memcmp(bound.values, values, n * sizeof(float)) != 0)
                    bound.constantState = kStateAnimated;
            }
            else if (!constant)
                bound.constantState = kStateAnimated;
            curve += n;
        }
    }

    // 3-5. Animated bindings first, then the constant ones; slots per kind; the lists.
    std::vector<std::pair<const GenericBinding*, BoundIndex*> > collected;
    for (int pass : {(int)kStateAnimated, (int)kStateConstant})
        for (auto& item : merged)
            if (item.second.constantState == pass)
                collected.emplace_back(&item.first, &item.second);
    uint32_t positions = 0, quaternions = 0, scales = 0, ints = 0, floats = 0;
    std::vector<GenericBinding> floatBindings, pptrBindings;
    std::vector<TransformBinding> transforms;
    std::vector<float> constants;
    for (auto& [binding, bound] : collected)
    {
        if (binding->classID == kTransformClassID)
        {
            switch (binding->attribute)
            {
                case kBindPosition: bound->valueType = kValuePosition, bound->valueIndex = (int32_t)positions++; break;
                case kBindScale: bound->valueType = kValueScale, bound->valueIndex = (int32_t)scales++; break;
                case kBindRotation:
                case kBindEulerAngles: bound->valueType = kValueQuaternion, bound->valueIndex = (int32_t)quaternions++; break;
                default: break;
            }
            transforms.push_back({binding->path, binding->attribute});
            if (bound->constantState == kStateAnimated)
                result->firstConstantTransformBinding = transforms.size();
            else
                constants.insert(constants.end(), bound->values, bound->values + CurveCount(*binding));
        }
        else if (binding->isPPtrCurve)
        {
            bound->valueType = kValueInt;
            bound->valueIndex = (int32_t)ints++;
            pptrBindings.push_back(*binding);
        }
        else if (!IsMuscleBinding(*binding))
        {
            bound->valueType = kValueFloat;
            bound->valueIndex = (int32_t)floats++;
            floatBindings.push_back(*binding);
        }
    }

    // 6. Per clip, which curve feeds each slot.
    bool failed = false;
    for (size_t c = 0; c < clipCount && !failed; ++c)
    {
        if (runtime[c] == nullptr)
            continue;
        ClipBindings& b = set->m_ClipConstArray[c].m_Bindings;
        auto make = [&](uint32_t count, int16_t fill) {
            int16_t* array = count != 0 ? static_cast<int16_t*>(alloc.Allocate(sizeof(int16_t) * count, 2)) : nullptr;
            failed |= count != 0 && array == nullptr;
            if (array != nullptr)
                std::fill(array, array + count, fill);
            return array;
        };
        int16_t* position = make(positions, -1);
        int16_t* quaternion = make(quaternions, -1);
        int16_t* euler = make(quaternions, -1);
        int16_t* order = make(quaternions, 0);
        int16_t* scale = make(scales, -1);
        int16_t* floatIndex = make(floats, -1);
        int16_t* intIndex = make(ints, -1);
        b.m_PositionIndex = position;
        b.m_QuaternionIndex = quaternion;
        b.m_EulerIndex = euler;
        b.m_EulerOrder = order;
        b.m_ScaleIndex = scale;
        b.m_FloatIndex = floatIndex;
        b.m_IntIndex = intIndex;
        if (failed)
            break;
        uint32_t curve = 0, animatedEnd = 0;
        for (const GenericBinding& binding : clips[c]->m_ClipBindingConstant.genericBindings)
        {
            const uint32_t n = CurveCount(binding);
            const BoundIndex& bound = merged.find(binding)->second;
            const int32_t at = bound.valueIndex;
            switch (bound.valueType)
            {
                case kValueFloat: floatIndex[at] = CurveIndex(curve); break;
                case kValueInt: intIndex[at] = CurveIndex(curve); break;
                case kValuePosition: position[at] = CurveIndex(curve); break;
                case kValueScale: scale[at] = CurveIndex(curve); break;
                case kValueQuaternion:
                    if (binding.attribute == kBindEulerAngles)
                    {
                        euler[at] = CurveIndex(curve);
                        order[at] = (int16_t)(binding.customType - 10);
                    }
                    else if (binding.attribute == kBindRotation)
                        quaternion[at] = CurveIndex(curve);
                    break;
                default: break;
            }
            curve += n;
            if (bound.constantState == kStateAnimated)
                animatedEnd = curve;
        }
        int32_t lastRow = -1;
        for (int32_t index : runtime[c]->m_IndexArray)
            lastRow = std::max(lastRow, index);
        b.m_TotalUsedCurves = std::max<uint32_t>(animatedEnd, (uint32_t)(lastRow + 1));
    }

    // 7. The layout: floats, object references, then transforms (constant ones last).
    const uint32_t valueCount = (uint32_t)(floatBindings.size() + pptrBindings.size() + transforms.size());
    ValueArrayConstant* layout = failed ? nullptr : CreateValueArrayConstant(kValueFloat, valueCount, alloc);
    set->m_DynamicFullValuesConstant = layout;
    failed |= layout == nullptr || layout->m_Count != valueCount;
    if (!failed)
    {
        uint32_t v = 0;
        for (size_t i = 0; i < floatBindings.size(); ++i, ++v)
            layout->m_ValueArray[v] = {floatBindings[i].attribute, 0, kValueFloat, (uint32_t)i};
        for (size_t i = 0; i < pptrBindings.size(); ++i, ++v)
            layout->m_ValueArray[v] = {pptrBindings[i].attribute, 0, kValueInt, (uint32_t)i};
        uint32_t next[3] = {};
        for (const TransformBinding& t : transforms)
        {
            ValueConstant& value = layout->m_ValueArray[v++];
            value.m_ID = t.path;
            switch (t.bindType)
            {
                case kBindPosition: value.m_Type = kValuePosition, value.m_Index = next[0]++; break;
                case kBindScale: value.m_Type = kValueScale, value.m_Index = next[1]++; break;
                case kBindRotation:
                case kBindEulerAngles: value.m_Type = kValueQuaternion, value.m_Index = next[2]++; break;
                default: break;
            }
        }
        // 8-9. Animated controller parameters and the gravity weight.
        for (size_t i = 0; controllerLayout != nullptr && i < floatBindings.size(); ++i)
        {
            if (floatBindings[i].classID != kAnimatorClassID)
                continue;
            const int32_t parameter = FindValueIndex(controllerLayout, floatBindings[i].attribute);
            if (parameter >= 0)
                set->m_AdditionalIndexArray[parameter] = (int32_t)i;
        }
        const int32_t gravity = FindValueIndex(layout, CRCKey(eGravityWeight));
        set->m_GravityWeightIndex = gravity >= 0 ? (int32_t)layout->m_ValueArray[gravity].m_Index : -1;
    }

    // 10. The lists.
    result->genericBindingCount = floatBindings.size();
    result->genericBindings = CopyArray(floatBindings, 4, alloc, failed);
    result->genericPPtrBindingCount = pptrBindings.size();
    result->genericPPtrBindings = CopyArray(pptrBindings, 4, alloc, failed);
    result->transformBindingCount = transforms.size();
    result->transformBindings = CopyArray(transforms, 4, alloc, failed);
    result->constantValueCount = constants.size();
    result->constantValues = CopyArray(constants, 4, alloc, failed);
    if (failed)
    {
        DestroyAnimationSetBindings(result, alloc);
        return nullptr;
    }
    return result;
}

void DestroyAnimationSetBindings(AnimationSetBindings* bindings, memory::Allocator& alloc)
{
    if (bindings == nullptr)
        return;
    alloc.Deallocate(bindings->genericBindings);
    alloc.Deallocate(bindings->genericPPtrBindings);
    alloc.Deallocate(bindings->transformBindings);
    alloc.Deallocate(bindings->constantValues);
    DestroyAnimationSet(bindings->animationSet, alloc);
    alloc.Deallocate(bindings);
}
}
}
