#include "Runtime/Animation/AnimatorGenericBindings.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/BaseClasses/EventManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/CRC32.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;

namespace ZuvevEngine
{
namespace Animation
{
namespace
{
const int kRectTransformClassID = 224;
const float kConstantTolerance = 0.00001F;

bool IsRectTransform(const Object* object)
{
    return object != nullptr && Object::IsDerivedFromClassID(object->GetClassID(), kRectTransformClassID);
}

Vector3f ToVector3(const math::float4& v) { return Vector3f(v.x(), v.y(), v.z()); }
math::float4 ToFloat4(const Vector3f& v, float w) { return math::float4(v.x, v.y, v.z, w); }
Quaternionf ToQuaternion(const math::float4& v) { return Quaternionf(v.x(), v.y(), v.z(), v.w()); }
math::float4 ToFloat4(const Quaternionf& q) { return math::float4(q.x, q.y, q.z, q.w); }

Quaternionf NormalizeSafe(const Quaternionf& q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return length > 0.0F ? Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length) : Quaternionf(0, 0, 0, 1);
}

uint32_t AppendPath(uint32_t parent, const char* name)
{
    if (parent != CRCBegin())
        parent = CRCFeed(parent, "/", 1);
    return CRCFeed(parent, name, std::strlen(name));
}

void GenerateTransformBindingMapRecursive(Transform& transform, uint32_t state, const skeleton::Skeleton* skeleton,
                                          std::vector<BoundTransform>& map)
{
    const uint32_t path = CRCDone(state);
    const int32_t node = skeleton != nullptr ? skeleton::SkeletonFindNode(*skeleton, path) : -1;
    map.push_back(BoundTransform{path, &transform, node});
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform& child = transform.GetChild(i);
        const char* name = child.GetGameObjectPtr() != nullptr ? child.GetGameObjectPtr()->GetName() : "";
        GenerateTransformBindingMapRecursive(child, AppendPath(state, name), skeleton, map);
    }
}

const BoundTransform* FindBoundTransform(const std::vector<BoundTransform>& map, uint32_t path)
{
    for (const BoundTransform& entry : map)
        if (entry.path == path)
            return &entry;
    return nullptr;
}

const skeleton::Skeleton* AvatarSkeleton(const AvatarConstant* avatar)
{
    return avatar != nullptr && !avatar->m_AvatarSkeleton.IsNull() ? avatar->m_AvatarSkeleton.Get() : nullptr;
}

bool IsHumanBone(const AvatarConstant* avatar, int32_t node)
{
    if (avatar == nullptr || !avatar->isHuman() || node < 0 || (uint32_t)node >= avatar->m_HumanSkeletonReverseIndexCount)
        return false;
    return avatar->m_HumanSkeletonReverseIndexArray[node] != -1;
}

void GenericBindingCallback(void* userData, void* sender, int event)
{
    if (event != kWillDestroyEvent)
        return;
    AnimatorGenericBindingConstant& constant = *static_cast<AnimatorGenericBindingConstant*>(userData);
    Object* object = static_cast<Object*>(sender);
    BoundCurve* const lists[] = {constant.transformBindings, constant.genericBindings, constant.genericPPtrBindings};
    const uint64_t counts[] = {constant.transformBindingCount, constant.genericBindingCount, constant.genericPPtrBindingCount};
    for (int l = 0; l < 3; ++l)
        for (uint64_t i = 0; i < counts[l]; ++i)
            if (lists[l][i].targetObject == object)
                lists[l][i] = BoundCurve();
}

void AvatarBindingCallback(void* userData, void* sender, int event)
{
    if (event != kWillDestroyEvent)
        return;
    AvatarBindingConstant& constant = *static_cast<AvatarBindingConstant*>(userData);
    for (uint32_t i = 0; i < constant.skeletonNodeCount; ++i)
        if (constant.skeletonTransforms[i] == static_cast<Object*>(sender))
            constant.skeletonTransforms[i] = nullptr;
}

template<class Visit>
void ForEachBoundObject(const AnimatorGenericBindingConstant& constant, Visit visit)
{
    const BoundCurve* const lists[] = {constant.transformBindings, constant.genericBindings, constant.genericPPtrBindings};
    const uint64_t counts[] = {constant.transformBindingCount, constant.genericBindingCount, constant.genericPPtrBindingCount};
    for (int l = 0; l < 3; ++l)
        for (uint64_t i = 0; i < counts[l]; ++i)
            if (lists[l][i].targetObject != nullptr)
                visit(*lists[l][i].targetObject);
}

void AddListener(Object& object, EventCallback callback, void* userData)
{
    if (!object.HasEvent(callback, userData))
        object.AddEvent(callback, userData);
}

// Which list a transform binding's value lives in: 0 positions, 1 rotations, 2 scales.
int ChannelOf(uint32_t bindType)
{
    return bindType == kBindPosition ? 0 : bindType == kBindScale ? 2 : 1;
}

void BindControllerTQSMap(const AnimationSetBindings& bindings, const skeleton::Skeleton* skeleton, uint64_t count,
                          const std::vector<const BoundTransform*>& mapped, ControllerBindingConstant& binding)
{
    if (binding.skeletonTQSMap == nullptr || count == 0)
        return;
    int32_t next[3] = {0, 0, 0};
    for (uint64_t i = 0; i < count; ++i)
    {
        const int channel = ChannelOf(bindings.transformBindings[i].bindType);
        const int32_t index = next[channel]++;
        const int32_t node = mapped[i] != nullptr ? mapped[i]->skeletonNode : -1;
        if (node < 0 || skeleton == nullptr || (uint32_t)node >= skeleton->m_NodeCount)
            continue;
        SkeletonTQSMap& entry = binding.skeletonTQSMap[node];
        (channel == 0 ? entry.m_TIndex : channel == 1 ? entry.m_QIndex : entry.m_SIndex) = index;
    }
}

void InitializeDefaultValues(AnimatorGenericBindingConstant& constant, const AnimationSetBindings& bindings)
{
    ValueArray& defaults = *constant.controllerBindingConstant->defaultValues;
    int32_t next[3] = {0, 0, 0};
    for (uint64_t i = 0; i < constant.transformBindingCount; ++i)
    {
        const BoundCurve& bound = constant.transformBindings[i];
        const int channel = ChannelOf(bound.bindType);
        const int32_t index = next[channel]++;
        const Transform* transform = static_cast<const Transform*>(bound.targetObject);
        if (transform == nullptr)
            continue;
        if (channel == 0 && (uint32_t)index < defaults.m_PositionCount)
            defaults.m_PositionValues[index] = ToFloat4(transform->GetLocalPosition(), 0.0F);
        else if (channel == 1 && (uint32_t)index < defaults.m_QuaternionCount)
            defaults.m_QuaternionValues[index] = ToFloat4(transform->GetLocalRotation());
        else if (channel == 2 && (uint32_t)index < defaults.m_ScaleCount)
            defaults.m_ScaleValues[index] = ToFloat4(transform->GetLocalScale(), 1.0F);
    }
    for (uint64_t i = 0; i < constant.genericBindingCount && i < defaults.m_FloatCount; ++i)
        if (constant.genericBindings[i].bindType != kBindNone)
            defaults.m_FloatValues[i] = GetBoundCurveFloatValue(constant.genericBindings[i]);
    for (uint64_t i = 0; i < constant.genericPPtrBindingCount && i < defaults.m_IntCount; ++i)
        if (constant.genericPPtrBindings[i].bindType != kBindNone)
            defaults.m_IntValues[i] = GetBoundCurveIntValue(constant.genericPPtrBindings[i]);
    const ControllerConstant* controller = constant.controllerBindingConstant->controller;
    const AnimationSet* set = bindings.animationSet;
    if (controller != nullptr && set != nullptr && set->m_AdditionalIndexArray != nullptr && !controller->m_DefaultValues.IsNull())
        ValueArrayReverseCopy(controller->m_Values.Get(), controller->m_DefaultValues.Get(),
                              constant.controllerBindingConstant->valueConstant, &defaults, set->m_AdditionalIndexArray);
}

void WritePosition(Transform& transform, const math::float4& value, bool compare)
{
    if (compare)
        transform.SetLocalPositionOnCompareWithoutNotification(ToVector3(value));
    else
        transform.SetLocalPositionWithoutNotification(ToVector3(value));
}

void WriteRotation(Transform& transform, const math::float4& value, bool compare)
{
    const Quaternionf q = NormalizeSafe(ToQuaternion(value));
    if (compare)
        transform.SetLocalRotationOnCompareWithoutNotification(q);
    else
        transform.SetLocalRotationWithoutNotification(q);
}

void WriteScale(Transform& transform, const math::float4& value, bool compare)
{
    if (compare)
        transform.SetLocalScaleOnCompareWithoutNotification(ToVector3(value));
    else
        transform.SetLocalScaleWithoutNotification(ToVector3(value));
}
}

uint64_t CalculateTransformBindingSizeBasedOnConstantOptimization(const AnimationSetBindings& bindings, Transform* const* targets)
{
    uint64_t kept = bindings.firstConstantTransformBinding;
    uint64_t valueIndex = 0;
    for (uint64_t i = bindings.firstConstantTransformBinding; i < bindings.transformBindingCount; ++i)
    {
        const uint32_t bindType = bindings.transformBindings[i].bindType;
        const int count = GetCurveCountForBindingType(bindType);
        const float* constants = bindings.constantValues + valueIndex;
        valueIndex += (uint64_t)count;
        const Transform* target = targets[i];
        if (target == nullptr || valueIndex > bindings.constantValueCount)
            continue;
        float current[4] = {0, 0, 0, 0};
        if (bindType == kBindPosition)
        {
            const Vector3f& p = target->GetLocalPosition();
            current[0] = p.x, current[1] = p.y, current[2] = p.z;
        }
        else if (bindType == kBindRotation)
        {
            const Quaternionf& q = target->GetLocalRotation();
            current[0] = q.x, current[1] = q.y, current[2] = q.z, current[3] = q.w;
        }
        else if (bindType == kBindScale)
        {
            const Vector3f& s = target->GetLocalScale();
            current[0] = s.x, current[1] = s.y, current[2] = s.z;
        }
        else
        {
            const Vector3f e = QuaternionToEuler(target->GetLocalRotation(), math::kOrderZXY) * 57.2957795F;
            current[0] = e.x, current[1] = e.y, current[2] = e.z;
        }
        for (int c = 0; c < count; ++c)
            if (std::fabs(constants[c] - current[c]) > kConstantTolerance)
            {
                kept = i + 1;
                break;
            }
    }
    return kept;
}

ControllerBindingConstant* CreateControllerBindingConstant(const ControllerConstant* controller, const AnimationSet* set,
                                                           const ValueArrayConstant* layout, uint32_t valueCount,
                                                           const AvatarConstant* avatar, memory::Allocator& alloc)
{
    ControllerBindingConstant* binding = alloc.Construct<ControllerBindingConstant>();
    if (binding == nullptr)
        return nullptr;
    *binding = ControllerBindingConstant();
    const skeleton::Skeleton* skeleton = AvatarSkeleton(avatar);
    if (skeleton != nullptr && skeleton->m_NodeCount > 0)
    {
        binding->skeletonTQSMap = alloc.ConstructArray<SkeletonTQSMap>(skeleton->m_NodeCount);
        for (uint32_t i = 0; i < skeleton->m_NodeCount; ++i)
            binding->skeletonTQSMap[i] = SkeletonTQSMap{-1, -1, -1};
    }
    binding->valueConstant = CreateValueArrayConstantCopy(layout, valueCount, alloc);
    binding->defaultValues = CreateValueArray(binding->valueConstant, alloc);
    if (controller != nullptr && controller->m_LayerCount > 0)
    {
        // Layers carry no skeleton mask here: every layer moves the root.
        binding->layerRootMotion = alloc.ConstructArray<bool>(controller->m_LayerCount);
        for (uint32_t i = 0; i < controller->m_LayerCount; ++i)
            binding->layerRootMotion[i] = true;
    }
    binding->avatar = avatar;
    binding->controller = controller;
    binding->animationSet = set;
    return binding;
}

void DestroyControllerBindingConstant(ControllerBindingConstant* constant, memory::Allocator& alloc)
{
    if (constant == nullptr)
        return;
    DestroyValueArray(constant->defaultValues, alloc);
    DestroyValueArrayConstant(constant->valueConstant, alloc);
    alloc.Deallocate(constant->skeletonTQSMap);
    alloc.Deallocate(constant->layerRootMotion);
    alloc.Deallocate(constant);
}

AnimatorGenericBindingConstant* CreateAnimatorGenericBindings(const AnimationSetBindings& bindings, Transform& root,
                                                              const AvatarConstant* avatar, const ControllerConstant* controller,
                                                              bool allowConstantOptimization, memory::Allocator& alloc, Animator*)
{
    const skeleton::Skeleton* skeleton = AvatarSkeleton(avatar);
    std::vector<BoundTransform> map;
    GenerateTransformBindingMapRecursive(root, CRCBegin(), skeleton, map);

    const uint64_t transformCount = bindings.transformBindingCount;
    std::vector<const BoundTransform*> mapped(transformCount, nullptr);
    std::vector<Transform*> targets(transformCount, nullptr);
    for (uint64_t i = 0; i < transformCount; ++i)
    {
        const BoundTransform* entry = FindBoundTransform(map, bindings.transformBindings[i].path);
        if (entry != nullptr && IsHumanBone(avatar, entry->skeletonNode))
            entry = nullptr;  // the humanoid pipeline writes human bones
        mapped[i] = entry;
        targets[i] = entry != nullptr ? entry->transform : nullptr;
    }
    const uint64_t kept = allowConstantOptimization ? CalculateTransformBindingSizeBasedOnConstantOptimization(bindings, targets.data())
                                                    : transformCount;

    AnimatorGenericBindingConstant* constant = alloc.Construct<AnimatorGenericBindingConstant>();
    if (constant == nullptr)
        return nullptr;
    *constant = AnimatorGenericBindingConstant();
    constant->constantTransformsAtDefault = allowConstantOptimization && kept == bindings.firstConstantTransformBinding;
    constant->transformBindingCount = kept;
    constant->genericBindingCount = bindings.genericBindingCount;
    constant->genericPPtrBindingCount = bindings.genericPPtrBindingCount;
    if (kept > 0)
        constant->transformBindings = alloc.ConstructArray<BoundCurve>(kept);
    if (bindings.genericBindingCount > 0)
        constant->genericBindings = alloc.ConstructArray<BoundCurve>(bindings.genericBindingCount);
    if (bindings.genericPPtrBindingCount > 0)
        constant->genericPPtrBindings = alloc.ConstructArray<BoundCurve>(bindings.genericPPtrBindingCount);
    for (uint64_t i = 0; i < kept; ++i)
        constant->transformBindings[i] = BoundCurve();
    for (uint64_t i = 0; i < constant->genericBindingCount; ++i)
        constant->genericBindings[i] = BoundCurve();
    for (uint64_t i = 0; i < constant->genericPPtrBindingCount; ++i)
        constant->genericPPtrBindings[i] = BoundCurve();

    constant->hasRectTransform = IsRectTransform(&root);
    int32_t next[3] = {0, 0, 0};
    for (uint64_t i = 0; i < kept; ++i)
    {
        const uint32_t bindType = bindings.transformBindings[i].bindType;
        const int channel = ChannelOf(bindType);
        const int32_t index = next[channel]++;
        BoundCurve& bound = constant->transformBindings[i];
        bound.bindType = bindType;
        bound.targetObject = targets[i];
        if (targets[i] == nullptr)
            continue;
        if (IsRectTransform(targets[i]))
            constant->hasRectTransform = 1;
        constant->transformChangeMask |= bindType == kBindScale ? 11u : 3u;
        if (targets[i] == &root)
            (channel == 0 ? constant->rootPositionIndex : channel == 1 ? constant->rootRotationIndex : constant->rootScaleIndex) = index;
    }

    GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache();
    for (uint64_t i = 0; i < constant->genericBindingCount && cache != nullptr; ++i)
        if (const BoundTransform* entry = FindBoundTransform(map, bindings.genericBindings[i].path))
            cache->BindGeneric(bindings.genericBindings[i], *entry->transform, constant->genericBindings[i]);
    for (uint64_t i = 0; i < constant->genericPPtrBindingCount && cache != nullptr; ++i)
        if (const BoundTransform* entry = FindBoundTransform(map, bindings.genericPPtrBindings[i].path))
            cache->BindPPtrGeneric(bindings.genericPPtrBindings[i], *entry->transform, constant->genericPPtrBindings[i]);

    const ValueArrayConstant* layout = bindings.animationSet != nullptr ? bindings.animationSet->m_DynamicFullValuesConstant : nullptr;
    const uint32_t fullCount = layout != nullptr ? layout->m_Count : 0;
    const uint32_t valueCount = fullCount - (uint32_t)(transformCount - kept);
    constant->controllerBindingConstant = CreateControllerBindingConstant(controller, bindings.animationSet, layout, valueCount, avatar, alloc);
    if (constant->controllerBindingConstant == nullptr)
    {
        DestroyAnimatorGenericBindings(constant, alloc);
        return nullptr;
    }
    BindControllerTQSMap(bindings, skeleton, kept, mapped, *constant->controllerBindingConstant);
    ForEachBoundObject(*constant, [&](Object& object) { AddListener(object, &GenericBindingCallback, constant); });
    InitializeDefaultValues(*constant, bindings);
    return constant;
}

void DestroyAnimatorGenericBindings(AnimatorGenericBindingConstant* constant, memory::Allocator& alloc)
{
    if (constant == nullptr)
        return;
    ForEachBoundObject(*constant, [&](Object& object) { object.RemoveEvent(&GenericBindingCallback, constant); });
    DestroyControllerBindingConstant(constant->controllerBindingConstant, alloc);
    alloc.Deallocate(constant->transformBindings);
    alloc.Deallocate(constant->genericBindings);
    alloc.Deallocate(constant->genericPPtrBindings);
    alloc.Deallocate(constant);
}

AvatarBindingConstant* CreateAvatarBindingConstant(Transform& root, const AvatarConstant& avatar, memory::Allocator& alloc)
{
    AvatarBindingConstant* constant = alloc.Construct<AvatarBindingConstant>();
    if (constant == nullptr)
        return nullptr;
    *constant = AvatarBindingConstant();
    if (Zuvev::GameObject* gameObject = root.GetGameObjectPtr())
        constant->rootGameObjectID = gameObject->GetInstanceID();
    const skeleton::Skeleton* skeleton = AvatarSkeleton(&avatar);
    if (skeleton == nullptr || skeleton->m_NodeCount == 0)
        return constant;
    std::vector<BoundTransform> map;
    GenerateTransformBindingMapRecursive(root, CRCBegin(), skeleton, map);
    const uint32_t nodeCount = skeleton->m_NodeCount;
    std::vector<bool> marked(nodeCount, false);
    if (avatar.m_HumanSkeletonIndexCount > 0)
    {
        for (int32_t node = avatar.m_HumanSkeletonIndexArray[0]; node >= 0 && (uint32_t)node < nodeCount;
             node = skeleton->m_Nodes[node].m_Parent)
            marked[node] = true;
        for (uint32_t i = 0; i < avatar.m_HumanSkeletonIndexCount; ++i)
        {
            const int32_t node = avatar.m_HumanSkeletonIndexArray[i];
            if (node >= 0 && (uint32_t)node < nodeCount)
                marked[node] = true;
        }
    }
    constant->skeletonNodeCount = nodeCount;
    constant->skeletonTransforms = alloc.ConstructArray<Transform*>(nodeCount);
    for (uint32_t n = 0; n < nodeCount; ++n)
    {
        constant->skeletonTransforms[n] = nullptr;
        if (!marked[n])
            continue;
        for (const BoundTransform& entry : map)
            if (entry.skeletonNode == (int32_t)n)
            {
                constant->skeletonTransforms[n] = entry.transform;
                constant->transformChangeMask |= 3;
                break;
            }
    }
    constant->defaultPose = skeleton::CreateSkeletonPose<math::trsX>(*skeleton, alloc);
    if (constant->defaultPose != nullptr)
        GetHumanTransformPropertyValues(*constant, *constant->defaultPose);
    for (uint32_t n = 0; n < nodeCount; ++n)
        if (constant->skeletonTransforms[n] != nullptr)
            AddListener(*constant->skeletonTransforms[n], &AvatarBindingCallback, constant);
    return constant;
}

void DestroyAvatarBindingConstant(AvatarBindingConstant* constant, memory::Allocator& alloc)
{
    if (constant == nullptr)
        return;
    for (uint32_t n = 0; n < constant->skeletonNodeCount; ++n)
        if (constant->skeletonTransforms[n] != nullptr)
            constant->skeletonTransforms[n]->RemoveEvent(&AvatarBindingCallback, constant);
    skeleton::DestroySkeletonPose(constant->defaultPose, alloc);
    alloc.Deallocate(constant->skeletonTransforms);
    alloc.Deallocate(constant);
}

void SetGenericFloatPropertyValues(const AnimatorGenericBindingConstant& constant, const ValueArray& values)
{
    Object* pending = nullptr;
    for (uint64_t i = 0; i < constant.genericBindingCount && i < values.m_FloatCount; ++i)
    {
        const BoundCurve& bound = constant.genericBindings[i];
        if (bound.bindType == kBindNone)
            continue;
        if (!SetBoundCurveFloatValue(bound, values.m_FloatValues[i]))
            continue;
        if (IsRectTransform(bound.targetObject))
            static_cast<Transform*>(bound.targetObject)->AddPendingChanges(kPositionChanged);
        if (pending != nullptr && pending != bound.targetObject)
            BoundCurveValueAwakeGeneric(*pending);
        pending = bound.targetObject;
    }
    if (pending != nullptr)
        BoundCurveValueAwakeGeneric(*pending);
}

void SetGenericPPtrPropertyValues(const AnimatorGenericBindingConstant& constant, const ValueArray& values)
{
    Object* pending = nullptr;
    for (uint64_t i = 0; i < constant.genericPPtrBindingCount && i < values.m_IntCount; ++i)
    {
        const BoundCurve& bound = constant.genericPPtrBindings[i];
        if (bound.bindType == kBindNone)
            continue;
        if (!SetBoundCurveIntValue(bound, values.m_IntValues[i]))
            continue;
        if (pending != nullptr && pending != bound.targetObject)
            BoundCurveValueAwakeGeneric(*pending);
        pending = bound.targetObject;
    }
    if (pending != nullptr)
        BoundCurveValueAwakeGeneric(*pending);
}

void SetGenericTransformPropertyValues(const AnimatorGenericBindingConstant& constant, const ValueArray& values, Transform* skip)
{
    const bool compare = constant.hasRectTransform != 0;
    uint32_t next[3] = {0, 0, 0};
    for (uint64_t i = 0; i < constant.transformBindingCount; ++i)
    {
        const BoundCurve& bound = constant.transformBindings[i];
        const uint32_t bindType = bound.bindType;
        if (bindType < kBindPosition || bindType > kBindEulerAngles)
            continue;
        const int channel = ChannelOf(bindType);
        const uint32_t index = next[channel]++;
        Transform* transform = static_cast<Transform*>(bound.targetObject);
        if (transform == nullptr || transform == skip)
            continue;
        if (channel == 0 && index < values.m_PositionCount)
            WritePosition(*transform, values.m_PositionValues[index], compare);
        else if (channel == 1 && index < values.m_QuaternionCount)
            WriteRotation(*transform, values.m_QuaternionValues[index], compare);
        else if (channel == 2 && index < values.m_ScaleCount)
            WriteScale(*transform, values.m_ScaleValues[index], compare);
    }
}

bool HasGenericRootTransformPropertyValues(const AnimatorGenericBindingConstant& constant, bool skipPositionAndRotation)
{
    if (skipPositionAndRotation || (constant.rootPositionIndex == -1 && constant.rootRotationIndex == -1))
        return constant.rootScaleIndex != -1;
    return true;
}

void SetGenericRootTransformPropertyValues(const AnimatorGenericBindingConstant& constant, const ValueArray& values, Transform& root,
                                           bool skipPositionAndRotation)
{
    const bool compare = constant.hasRectTransform != 0;
    if (!skipPositionAndRotation)
    {
        if (constant.rootPositionIndex != -1 && (uint32_t)constant.rootPositionIndex < values.m_PositionCount)
            WritePosition(root, values.m_PositionValues[constant.rootPositionIndex], compare);
        if (constant.rootRotationIndex != -1 && (uint32_t)constant.rootRotationIndex < values.m_QuaternionCount)
            WriteRotation(root, values.m_QuaternionValues[constant.rootRotationIndex], compare);
    }
    if (constant.rootScaleIndex != -1 && (uint32_t)constant.rootScaleIndex < values.m_ScaleCount)
        WriteScale(root, values.m_ScaleValues[constant.rootScaleIndex], compare);
    root.SendTransformChangedToModifiedTransforms();
}

void SetHumanTransformPropertyValues(const AvatarBindingConstant& constant, const skeleton::SkeletonPose& pose, bool skipTopNode)
{
    const uint32_t count = constant.skeletonNodeCount < pose.m_NodeCount ? constant.skeletonNodeCount : pose.m_NodeCount;
    for (uint32_t n = skipTopNode ? 1 : 0; n < count; ++n)
    {
        Transform* transform = constant.skeletonTransforms[n];
        if (transform == nullptr)
            continue;
        const math::trsX& x = pose.m_Transforms[n];
        WritePosition(*transform, x.t, false);
        WriteRotation(*transform, x.q, false);
    }
}

void GetHumanTransformPropertyValues(const AvatarBindingConstant& constant, skeleton::SkeletonPose& pose)
{
    const uint32_t count = constant.skeletonNodeCount < pose.m_NodeCount ? constant.skeletonNodeCount : pose.m_NodeCount;
    for (uint32_t n = 0; n < count; ++n)
        if (const Transform* transform = constant.skeletonTransforms[n])
        {
            pose.m_Transforms[n].t = ToFloat4(transform->GetLocalPosition(), 0.0F);
            pose.m_Transforms[n].q = ToFloat4(transform->GetLocalRotation());
        }
}

void SetTransformPropertyApplyMainThread(Transform& root)
{
    root.SendTransformChangedToModifiedTransforms();
}
}
}
