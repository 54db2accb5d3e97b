#pragma once
// The avatar of an animated character and its per-step evaluation: the
// constant (skeleton, poses, human, root-motion node), the input, the memory
// kept between frames, the workspace and the output, and the steps that
// accumulate root motion, place the feet pivot, retarget the human pose,
// stabilise the feet, solve IK and write the final skeleton pose.
//
// Steps allocate nothing and report nothing; every step but EvaluateAvatarX
// does nothing for an avatar without a human skeleton. An avatar's records
// belong to one Animator's evaluation at a time.

#include <cstdint>

#include "Runtime/Serialize/Blobification/BlobWrite.h"
#include "Runtime/zevuvaz/ValueArray.h"
#include "Runtime/zevuvaz/animation/ClipMuscleConstant.h"  // the stored form of trsX
#include "Runtime/zevuvaz/animation/MotionOutput.h"
#include "Runtime/zevuvaz/human/Human.h"
#include "Runtime/zevuvaz/memory/Allocator.h"
#include "Runtime/zevuvaz/skeleton/Skeleton.h"

// The stored forms of what an avatar constant points to: offset-pointer
// arrays as a count and its elements, fixed arrays as static vectors.
template<>
struct SerializeTraits<zevuvaz::skeleton::SkeletonNode>
{
    static const char* GetTypeString() { return "Node"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 8;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(zevuvaz::skeleton::SkeletonNode& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Parent, "m_Parent");
        transfer.Transfer(data.m_AxesIndex, "m_AxesIndex");
    }
};

template<>
struct SerializeTraits<zevuvaz::skeleton::JointAxes>
{
    static const char* GetTypeString() { return "Axes"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 88;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(zevuvaz::skeleton::JointAxes& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_PreRotation, "m_PreRotation");
        transfer.Transfer(data.m_PostRotation, "m_PostRotation");
        transfer.Transfer(data.m_Sign, "m_Sign");
        transfer.Transfer(data.m_MinLimit, "m_MinLimit");
        transfer.Transfer(data.m_MaxLimit, "m_MaxLimit");
        transfer.Transfer(data.m_BoneLength, "m_BoneLength");
        transfer.Transfer(data.m_AxesType, "m_AxesType");
    }
};

template<>
struct SerializeTraits<zevuvaz::skeleton::Skeleton>
{
    static const char* GetTypeString() { return "Skeleton"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 8;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(zevuvaz::skeleton::Skeleton& data, TransferFunction& transfer)
    {
        // Both node arrays share the node count.
        OffsetPtrArrayTransfer<zevuvaz::skeleton::SkeletonNode> nodes{data.m_Nodes, data.m_NodeCount};
        transfer.Transfer(nodes, "m_Nodes");
        OffsetPtrArrayTransfer<uint32_t> ids{data.m_NodeIDs, data.m_NodeCount, true};
        transfer.Transfer(ids, "m_NodeIDs");
        OffsetPtrArrayTransfer<zevuvaz::skeleton::JointAxes> axes{data.m_Axes, data.m_AxesCount};
        transfer.Transfer(axes, "m_Axes");
    }
};

template<>
struct SerializeTraits<zevuvaz::skeleton::SkeletonPose>
{
    static const char* GetTypeString() { return "SkeletonPose"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 4;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(zevuvaz::skeleton::SkeletonPose& data, TransferFunction& transfer)
    {
        OffsetPtrArrayTransfer<math::trsX> transforms{data.m_Transforms, data.m_NodeCount};
        transfer.Transfer(transforms, "m_Transforms");
    }
};

template<>
struct SerializeTraits<zevuvaz::hand::Hand>
{
    static const char* GetTypeString() { return "Hand"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 4 * zevuvaz::hand::s_PhalangeCount;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(zevuvaz::hand::Hand& data, TransferFunction& transfer)
    {
        zevuvaz::animation::TransferStaticVector(data.m_PhalangeNodeIndex, "m_PhalangeNodeIndex", transfer);
    }
};

template<>
struct SerializeTraits<zevuvaz::human::Human>
{
    static const char* GetTypeString() { return "Human"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 48;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(zevuvaz::human::Human& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_ReferenceBodyX, "m_ReferenceBodyX");
        transfer.Transfer(data.m_HumanSkeleton, "m_HumanSkeleton");
        transfer.Transfer(data.m_ReferencePose, "m_ReferencePose");
        transfer.Transfer(data.m_LeftHandRig, "m_LeftHandRig");
        transfer.Transfer(data.m_RightHandRig, "m_RightHandRig");
        zevuvaz::animation::TransferStaticVector(data.m_BoneNodeIndex, "m_BoneNodeIndex", transfer);
        zevuvaz::animation::TransferStaticVector(data.m_BoneMass, "m_BoneMass", transfer);
        transfer.Transfer(data.m_HumanScale, "m_HumanScale");
        transfer.Transfer(data.m_UpperArmTwist, "m_UpperArmTwist");
        transfer.Transfer(data.m_ForearmTwist, "m_ForearmTwist");
        transfer.Transfer(data.m_UpperLegTwist, "m_UpperLegTwist");
        transfer.Transfer(data.m_LowerLegTwist, "m_LowerLegTwist");
        transfer.Transfer(data.m_ArmStretch, "m_ArmStretch");
        transfer.Transfer(data.m_LegStretch, "m_LegStretch");
        transfer.Transfer(data.m_FeetSpacing, "m_FeetSpacing");
        transfer.Transfer(data.m_LeftHandPresent, "m_LeftHandPresent");
        transfer.Transfer(data.m_RightHandPresent, "m_RightHandPresent");
        transfer.Transfer(data.m_TDoFPresent, "m_TDoFPresent");
    }
};

namespace zevuvaz
{
namespace animation
{
struct AvatarConstant
{
    OffsetPtr<skeleton::Skeleton> m_AvatarSkeleton;
    OffsetPtr<skeleton::SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<skeleton::SkeletonPose> m_DefaultPose;
    uint32_t m_SkeletonNameIDCount;
    OffsetPtr<uint32_t> m_SkeletonNameIDArray;
    OffsetPtr<human::Human> m_Human;
    uint32_t m_HumanSkeletonIndexCount;
    OffsetPtr<int32_t> m_HumanSkeletonIndexArray;         // per human node, its avatar node
    uint32_t m_HumanSkeletonReverseIndexCount;
    OffsetPtr<int32_t> m_HumanSkeletonReverseIndexArray;  // per avatar node, its human node or -1
    int32_t m_RootMotionBoneIndex;
    math::trsX m_RootMotionBoneX;
    OffsetPtr<skeleton::Skeleton> m_RootMotionSkeleton;
    OffsetPtr<skeleton::SkeletonPose> m_RootMotionSkeletonPose;
    uint32_t m_RootMotionSkeletonIndexCount;
    OffsetPtr<int32_t> m_RootMotionSkeletonIndexArray;

    // A human whose skeleton has nodes.
    bool isHuman() const { return !m_Human.IsNull() && !m_Human->m_HumanSkeleton.IsNull() && m_Human->m_HumanSkeleton->m_NodeCount > 0; }

    // Registers the stored data's older field names (main thread, at class
    // initialisation): "m_Skeleton" and "m_SkeletonPose".
    static void InitializeClass();

    static const char* GetTypeString() { return "AvatarConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_AvatarSkeleton, "m_AvatarSkeleton");
        transfer.Transfer(m_AvatarSkeletonPose, "m_AvatarSkeletonPose");
        transfer.Transfer(m_DefaultPose, "m_DefaultPose");
        OffsetPtrArrayTransfer<uint32_t> nameIDs{m_SkeletonNameIDArray, m_SkeletonNameIDCount};
        transfer.Transfer(nameIDs, "m_SkeletonNameIDArray");
        transfer.Transfer(m_Human, "m_Human");
        OffsetPtrArrayTransfer<int32_t> humanIndices{m_HumanSkeletonIndexArray, m_HumanSkeletonIndexCount};
        transfer.Transfer(humanIndices, "m_HumanSkeletonIndexArray");
        OffsetPtrArrayTransfer<int32_t> reverseIndices{m_HumanSkeletonReverseIndexArray, m_HumanSkeletonReverseIndexCount};
        transfer.Transfer(reverseIndices, "m_HumanSkeletonReverseIndexArray");
        transfer.Transfer(m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
        transfer.Transfer(m_RootMotionBoneX, "m_RootMotionBoneX");
        transfer.Transfer(m_RootMotionSkeleton, "m_RootMotionSkeleton");
        transfer.Transfer(m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose");
        OffsetPtrArrayTransfer<int32_t> rootMotionIndices{m_RootMotionSkeletonIndexArray, m_RootMotionSkeletonIndexCount};
        transfer.Transfer(rootMotionIndices, "m_RootMotionSkeletonIndexArray");
    }
};

struct AvatarInput
{
    float m_DeltaTime = 0.0F;
    int32_t m_TargetIndex = -1;  // target matching: read by the Animator and clip playables
    float m_TargetTime = 1.0F;
    float m_FeetPivotActive = 1.0F;
    bool m_StabilizeFeet = false;
    bool m_NoSecondHumanPose = false;
    // Copied from the Animator every step: node velocities blend as they
    // are, not as the step's deltas (the animation playables read it).
    bool m_LinearVelocityBlending = false;
    bool m_IKOnFeet = false;
};

struct AvatarMemory
{
    math::trsX m_AvatarX;
    math::trsX m_LeftFootX;
    math::trsX m_RightFootX;
    math::float4 m_Pivot;
    float m_PivotWeight = 0.5F;
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;

    static const char* GetTypeString() { return "AvatarMemory"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_AvatarX, "m_AvatarX");
        transfer.Transfer(m_LeftFootX, "m_LeftFootX");
        transfer.Transfer(m_RightFootX, "m_RightFootX");
        transfer.Transfer(m_Pivot, "m_Pivot");
        transfer.Transfer(m_PivotWeight, "m_PivotWeight");
        transfer.Transfer(m_FirstEval, "m_FirstEval");
        transfer.Transfer(m_SkeletonPoseOutputReady, "m_SkeletonPoseOutputReady");
    }
};

struct AvatarWorkspace
{
    skeleton::SkeletonPose* m_BodySkeletonPoseLocal = nullptr;
    skeleton::SkeletonPose* m_BodySkeletonPoseGlobal = nullptr;
    skeleton::SkeletonPose* m_BodySkeletonPoseWs = nullptr;
    math::float4 m_AvatarPosition;
    math::float4 m_AvatarRotation = math::quatIdentity();
    math::float4 m_AvatarScale = math::float4_one();
    bool m_ComputeHints = false;
    bool m_IKPass = false;
};

struct AvatarOutput
{
    ValueArray* m_DynamicValuesOutput = nullptr;  // created by the Animator from its binding
    ValueArrayMask* m_DynamicValuesMask = nullptr;
    skeleton::SkeletonPose* m_SkeletonPoseOutput = nullptr;
    skeleton::SkeletonPoseAffine* m_SkeletonPoseAffineOutput = nullptr;
    MotionOutput* m_MotionOutput = nullptr;
    human::HumanPose* m_HumanPoseBaseOutput = nullptr;
    human::HumanPose* m_HumanPoseOutput = nullptr;
};

// What one animation playable hands the next: values and their mask, and
// with root motion or a human a motion output, with a human its pose and
// (unless told otherwise) a base pose.
struct AnimationNodeState
{
    ValueArray* m_Values = nullptr;
    ValueArrayMask* m_Mask = nullptr;
    MotionOutput* m_MotionOutput = nullptr;
    human::HumanPose* m_HumanPose = nullptr;
    human::HumanPose* m_HumanPoseBase = nullptr;
};

// Null when memory runs out.
AnimationNodeState* CreateAnimationNodeState(const ValueArrayConstant* layout, bool motion, bool human, bool noBasePose,
                                             memory::Allocator& alloc);
void DestroyAnimationNodeState(AnimationNodeState* state, memory::Allocator& alloc);
void CopyAnimationNodeState(const AnimationNodeState& source, AnimationNodeState& destination, bool motion, bool human,
                            const human::HumanPoseMask& mask);

// One skeleton node's value indices: translation into the positions,
// rotation into the quaternions, scale into the scales; -1 for a channel the
// values do not animate.
struct SkeletonTQSMap
{
    int32_t m_TIndex;
    int32_t m_QIndex;
    int32_t m_SIndex;
};

struct ControllerConstant;
struct AnimationSet;

// What an Animator's controller evaluation binds to: the set's value layout
// cut to the values it writes with their defaults, where each avatar
// skeleton node's channels live in the values, which layers carry root
// motion, and the avatar, controller and set it was made for (neither owned).
struct ControllerBindingConstant
{
    ValueArrayConstant* valueConstant = nullptr;
    ValueArray* defaultValues = nullptr;
    SkeletonTQSMap* skeletonTQSMap = nullptr;  // one per avatar skeleton node; null without nodes
    bool* layerRootMotion = nullptr;           // one per controller layer; null without a controller
    const AvatarConstant* avatar = nullptr;
    const ControllerConstant* controller = nullptr;
    const AnimationSet* animationSet = nullptr;
};

// Which of a clip's curves feed each value of the set's layout (-1: none),
// per kind; the Euler rotation order of each rotation fed by Euler curves;
// the clip's referenced objects, stride bytes apart, as object-reference
// curves index them.
struct ClipBindings
{
    const int16_t* m_PositionIndex = nullptr;
    const int16_t* m_QuaternionIndex = nullptr;
    const int16_t* m_EulerIndex = nullptr;
    const int16_t* m_EulerOrder = nullptr;
    const int16_t* m_ScaleIndex = nullptr;
    const int16_t* m_FloatIndex = nullptr;
    const int16_t* m_IntIndex = nullptr;
    uint32_t m_TotalUsedCurves = 0;
    const void* m_PPtrCurveMapping = nullptr;
    uint32_t m_PPtrCurveMappingCount = 0;
};

// The clip's evaluated curve values (curveCount of them) into values of the
// layout; a value the clip does not feed takes its default and maskValue.
// An object-reference value is the 32-bit entry of the mapping the curve's
// value names (2.7 names entry 2); outside the mapping it keeps its default.
void ValuesFromClip(const ValueArray& defaults, const ClipMuscleConstant& constant, const float* curves, uint32_t curveCount,
                    const ClipBindings& bindings, int32_t mappingStride, ValueArray& values, ValueArrayMask& mask,
                    bool maskValue);
// Start, stop and reference values of the masked values the clip feeds (the
// start without a reference pose); other values are left as they are.
void DeltasFromClip(const ClipMuscleConstant& constant, const ClipBindings& bindings, const ValueArrayMask& mask,
                    ValueArray& start, ValueArray& stop, ValueArray& reference);

// Every mapped channel of every node into the values.
void ValueFromSkeletonPose(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& pose,
                           const SkeletonTQSMap* tqsMap, ValueArray& values);
// The chain from first up to (not including) stop or the top, parents first;
// node n reads and writes through entry nodeIndexMap[n] of the map and the
// default pose (the identity map when nodeIndexMap is null).
void ValueFromSkeletonPose(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& pose,
                           const SkeletonTQSMap* tqsMap, const int32_t* nodeIndexMap, ValueArray& values, int32_t first,
                           int32_t stop);
void SkeletonPoseFromValue(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& defaultPose,
                           const ValueArray& values, const SkeletonTQSMap* tqsMap, const int32_t* nodeIndexMap,
                           skeleton::SkeletonPose& pose, int32_t first, int32_t stop);

// Skeletons, poses and the human stay their owner's; only the index lists
// and the record are the constant's. Null when memory runs out.
AvatarConstant* CreateAvatarConstant(const skeleton::Skeleton* skeleton, const skeleton::SkeletonPose* skeletonPose,
                                     const skeleton::SkeletonPose* defaultPose, const human::Human* human,
                                     const skeleton::Skeleton* rootMotionSkeleton, int32_t rootMotionIndex,
                                     const math::trsX& rootMotionX, memory::Allocator& alloc);
void DestroyAvatarConstant(AvatarConstant* constant, memory::Allocator& alloc);
AvatarInput* CreateAvatarInput(const AvatarConstant& constant, memory::Allocator& alloc);
void DestroyAvatarInput(AvatarInput* input, memory::Allocator& alloc);
AvatarMemory* CreateAvatarMemory(const AvatarConstant& constant, memory::Allocator& alloc);
void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& alloc);
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& constant, memory::Allocator& alloc);
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& alloc);
AvatarOutput* CreateAvatarOutput(const AvatarConstant& constant, bool hasTransformHierarchy, bool needsMotion,
                                 memory::Allocator& alloc);
void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& alloc);

// The feet pivot and the predicted avatar transform of the step, for the
// binding's avatar.
void EvaluateAvatarDX(const ControllerBindingConstant& binding, const AvatarInput& input, AvatarMemory& memory,
                      AvatarWorkspace& workspace, AvatarOutput& output);
// Root motion accumulated into m_AvatarX.
void EvaluateAvatarX(const AvatarConstant& constant, const AvatarInput& input, AvatarOutput& output,
                     AvatarMemory& memory, AvatarWorkspace& workspace);
void EvaluateAvatarRetarget(const AvatarConstant& constant, const AvatarInput& input, AvatarOutput& output,
                            AvatarMemory& memory, AvatarWorkspace& workspace, bool useCurrentPose);
void SetIKOnFeet(bool left, const AvatarConstant& constant, const AvatarInput& input, AvatarMemory& memory,
                 AvatarWorkspace& workspace, AvatarOutput& output);
void EvaluateAvatarIK(const AvatarConstant& constant, const AvatarInput& input, AvatarOutput& output,
                      AvatarMemory& memory, AvatarWorkspace& workspace, bool computeHints);
void EvaluateAvatarEnd(const AvatarConstant& constant, const AvatarInput& input, AvatarOutput& output,
                       AvatarMemory& memory, AvatarWorkspace& workspace);
}
}
