#include "Runtime/Animation/Director/AnimationClipPlayable.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/zevuvaz/animation/Avatar.h"
#include "Runtime/zevuvaz/animation/MuscleClip.h"
#include "Runtime/zevuvaz/statemachine/StateMachine.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;

namespace
{
// The float just below 0 and the one just above 1 that an entered state's
// interval starts from.
float FloatFromBits(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

float ClipTimeOf(const ClipMuscleConstant& clip, float normalizedTime, float cycleOffset, float direction, bool loop,
                 float* normalizedCycleTime = nullptr)
{
    float normalizedOut, timeInt;
    const float t = ComputeClipTime(normalizedTime, clip.m_StartTime, clip.m_StopTime, clip.m_CycleOffset + cycleOffset, loop,
                                    direction, normalizedOut, timeInt, normalizedTime < 0.0F);
    if (normalizedCycleTime != nullptr)
        *normalizedCycleTime = normalizedOut;
    return t;
}
}

void zevuvaz::animation::AdjustPoseForMotion(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& defaultPose,
                                             const SkeletonTQSMap* tqsMap, const math::trsX& rootX, ValueArray& values,
                                             skeleton::SkeletonPose& local, skeleton::SkeletonPose& global)
{
    const uint32_t count = std::min(skeleton.m_NodeCount, std::min(local.m_NodeCount, global.m_NodeCount));
    if (count == 0 || tqsMap == nullptr)
        return;
    const skeleton::SkeletonNode* nodes = skeleton.m_Nodes.Get();
    for (uint32_t n = 0; n < count; ++n)
        SkeletonPoseFromValue(skeleton, defaultPose, values, tqsMap, nullptr, local, (int32_t)n, nodes[n].m_Parent);
    skeleton::SkeletonPoseComputeGlobal(skeleton, local, global);
    global.m_Transforms[0] = rootX;
    // Every node below the root keeps its place in the animator's frame,
    // now relative to the moved root.
    for (uint32_t n = 1; n < count; ++n)
        skeleton::SkeletonPoseComputeLocal(skeleton, global, local, (int32_t)n, (int32_t)n);
    local.m_Transforms[0] = math::trsX();
    ValueFromSkeletonPose(skeleton, local, tqsMap, values);
}

void zevuvaz::animation::ComputeRootMotion(const AvatarConstant& avatar, const SkeletonTQSMap* tqsMap, const MotionOutput& motion,
                                           ValueArray& values, ValueArray* start, ValueArray* stop, skeleton::SkeletonPose& local,
                                           skeleton::SkeletonPose& global, bool human)
{
    const skeleton::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    const skeleton::SkeletonPose* defaultPose = !avatar.m_DefaultPose.IsNull() ? avatar.m_DefaultPose.Get() : avatar.m_AvatarSkeletonPose.Get();
    if (skeleton == nullptr || defaultPose == nullptr)
        return;
    if (human)
    {
        if (start != nullptr)
            AdjustPoseForMotion(*skeleton, *defaultPose, tqsMap, motion.m_MotionStartX, *start, local, global);
        if (stop != nullptr)
            AdjustPoseForMotion(*skeleton, *defaultPose, tqsMap, motion.m_MotionStopX, *stop, local, global);
    }
    AdjustPoseForMotion(*skeleton, *defaultPose, tqsMap, motion.m_MotionX, values, local, global);
}

AnimationClipPlayable::~AnimationClipPlayable()
{
    DestroyClipMemory();
}

void AnimationClipPlayable::DestroyClipMemory()
{
    zevuvaz::animation::DestroyClipMemory(m_Memory.m_ClipMemory, m_Allocator);
    DestroyClipOutput(m_Memory.m_ClipOutput, m_Allocator);
    m_Memory = Memory();
}

void AnimationClipPlayable::PrepareFrame(const FrameData& frame, Playable*)
{
    if (m_PlayState == kPlayStatePaused || frame.frameId == m_LastFrameId)
        return;
    m_PreviousTime = m_Time;
    m_Time += m_Speed * (float)(frame.time - frame.previousTime);
    m_LastFrameId = frame.frameId;
}

void AnimationClipPlayable::SetTime(double t)
{
    m_PreviousTime = m_Time;
    m_Time = (float)t;
}

void AnimationClipPlayable::DeallocateResources()
{
    if (m_Allocated)
        DestroyClipMemory();
    AnimationPlayable::DeallocateResources();
}

void AnimationClipPlayable::ClearBindings()
{
    if (m_Allocated)
        DestroyClipMemory();
    m_Allocated = false;
    AnimationPlayable::ClearBindings();
}

Object* AnimationClipPlayable::GetAsset() const
{
    return m_Clip;
}

void AnimationClipPlayable::GetAnimationClips(dynamic_array<AnimationClip*>& clips)
{
    if (m_Clip != nullptr)
        clips.push_back(m_Clip);
    AnimationPlayable::GetAnimationClips(clips);
}

void AnimationClipPlayable::AnimationPlayableAllocate(const AnimationPlayableEvaluationConstant& constant)
{
    if (m_Allocated)
        return;
    m_Allocated = true;
    if (m_Clip == nullptr)
        return;
    for (uint32_t i = 0; i < constant.m_ClipCount; ++i)
    {
        const AnimationSetClip& entry = constant.m_ClipBindings[i];
        const ClipMuscleConstant* runtime = m_Clip->GetRuntimeAsset();
        if (entry.m_Clip != m_Clip || runtime == nullptr || runtime->m_Clip.IsNull())
            continue;
        const uint32_t count = constant.m_UseSetCurveCounts ? entry.m_Bindings.m_TotalUsedCurves : GetClipCurveCount(*runtime);
        m_Memory.m_ClipMemory = CreateClipMemory(runtime->m_Clip.Get(), (int32_t)count, m_Allocator);
        m_Memory.m_ClipOutput = CreateClipOutput(count, m_Allocator);
        if (m_Memory.m_ClipMemory == nullptr || m_Memory.m_ClipOutput == nullptr)
            DestroyClipMemory();
        else
        {
            m_Memory.m_Constant = runtime;
            m_Memory.m_Bindings = &entry.m_Bindings;
            m_Memory.m_CurveCount = count;
        }
        return;
    }
}

void AnimationClipPlayable::ProcessAnimation(const AnimationPlayableEvaluationConstant& constant,
                                             const AnimationPlayableEvaluationInput& input,
                                             AnimationPlayableEvaluationOutput& output)
{
    AnimationNodeState& state = *output.m_NodeState;
    const bool motionOrHuman = constant.m_RootMotion || constant.m_Human;
    if (m_Memory.m_Constant == nullptr)
    {
        if (m_ClipValuesOnly || input.m_CurrentValues == nullptr)
            SetValueMask(state.m_Mask, false);
        else
        {
            SetValueMask(state.m_Mask, true);
            ValueArrayCopy(input.m_CurrentValues, state.m_Values);
        }
        if (motionOrHuman && state.m_MotionOutput != nullptr)
            MotionOutputClear(*state.m_MotionOutput);
        if (constant.m_Human && state.m_HumanPose != nullptr)
            human::HumanPoseClear(*state.m_HumanPose);
        if (constant.m_Human && state.m_HumanPoseBase != nullptr)
            human::HumanPoseClear(*state.m_HumanPoseBase);
        return;
    }

    const ClipMuscleConstant& clip = *m_Memory.m_Constant;
    ClipMemory& clipMemory = *m_Memory.m_ClipMemory;
    const float duration = m_Clip->GetAverageDuration();
    ClipMuscleInput muscleInput;
    muscleInput.m_Time = duration != 0.0F ? m_Time / duration : 0.0F;
    muscleInput.m_PreviousTime = duration != 0.0F ? m_PreviousTime / duration : 0.0F;
    muscleInput.m_CycleOffset = m_CycleOffset;
    muscleInput.m_Speed = m_Direction;
    muscleInput.m_Mirror = m_Mirror;
    if (input.m_Timing != nullptr)
    {
        muscleInput.m_TargetIndex = std::min(std::max(input.m_Timing->m_TargetIndex, 0), 5);
        muscleInput.m_TargetTime = input.m_Timing->m_TargetTime;
    }
    float normalizedCycleTime = 0.0F;
    const float clipTime = ClipTimeOf(clip, muscleInput.m_Time, m_CycleOffset, m_Direction, clip.m_LoopTime, &normalizedCycleTime);

    MotionOutput* motion = motionOrHuman ? state.m_MotionOutput : nullptr;
    if (motion != nullptr)
    {
        if (constant.m_Human)
            EvaluateClipMusclePrevTime(clip, muscleInput, *motion, clipMemory);
        else
            EvaluateClipRootMotionDeltaX(clip, muscleInput, *motion, clipMemory);
    }

    memory::ZevuvazAllocator temp(kMemTempAlloc);
    ClipOutput* sampled = m_Memory.m_ClipOutput;
    ClipInput clipInput{clipTime};
    EvaluateClip(*clip.m_Clip, clipInput, clipMemory, *sampled);
    const float* curves = sampled->m_Values.Get();

    const ValueArray* defaults = m_ClipValuesOnly || input.m_CurrentValues == nullptr ? constant.m_DefaultValues : input.m_CurrentValues;
    ValuesFromClip(*defaults, clip, curves, m_Memory.m_CurveCount, *m_Memory.m_Bindings, constant.m_IntegerRemapStride,
                   *state.m_Values, *state.m_Mask, !m_ClipValuesOnly);

    const bool loopBlend = clip.m_LoopTime && clip.m_LoopBlend;
    ValueArray* start = nullptr;
    ValueArray* stop = nullptr;
    ValueArray* reference = nullptr;
    if (input.m_Additive || loopBlend)
    {
        start = CreateValueArray(constant.m_ValueConstant, temp);
        stop = CreateValueArray(constant.m_ValueConstant, temp);
        reference = CreateValueArray(constant.m_ValueConstant, temp);
        if (start != nullptr && stop != nullptr && reference != nullptr)
            DeltasFromClip(clip, *m_Memory.m_Bindings, *state.m_Mask, *start, *stop, *reference);
    }

    if (motion != nullptr)
    {
        const bool rootBone = constant.m_Avatar != nullptr && constant.m_Avatar->m_RootMotionBoneIndex != -1;
        if (constant.m_Human && state.m_HumanPose != nullptr)
        {
            human::HumanPose& pose = *state.m_HumanPose;
            EvaluateClipMuscle(clip, muscleInput, curves, *motion, pose, clipMemory);
            if (input.m_Additive)
            {
                // The pose back in the clip's frame, less the clip's reference pose.
                human::HumanPose referencePose;
                if (clip.m_ValueArrayReferencePoseCount != 0)
                    GetHumanPose(clip, clip.m_ValueArrayReferencePose.Get(), referencePose);
                else
                    GetHumanPose(clip, clip.m_ValueArrayDelta.Get(), referencePose);
                if (clip.m_Mirror)
                    human::HumanPoseMirror(referencePose, referencePose);
                pose.m_RootX = math::mul(motion->m_MotionX, pose.m_RootX);
                human::HumanPoseSub(pose, pose, referencePose);
                for (human::HumanGoal& goal : pose.m_GoalArray)
                    goal.m_X = math::trsX();
                MotionOutputClear(*motion);
            }
            if (state.m_HumanPoseBase != nullptr)
                human::HumanPoseCopy(*state.m_HumanPoseBase, pose);
        }
        else if (rootBone && input.m_Additive)
            MotionOutputClear(*motion);
        else if (rootBone && constant.m_Avatar->m_AvatarSkeleton.Get() != nullptr)
        {
            const skeleton::Skeleton& bones = *constant.m_Avatar->m_AvatarSkeleton.Get();
            skeleton::SkeletonPose* local = skeleton::CreateSkeletonPose<math::trsX>(bones, temp);
            skeleton::SkeletonPose* global = skeleton::CreateSkeletonPose<math::trsX>(bones, temp);
            if (local != nullptr && global != nullptr)
                ComputeRootMotion(*constant.m_Avatar, constant.m_SkeletonTQSMap, *motion, *state.m_Values, start, stop, *local, *global,
                                  false);
            skeleton::DestroySkeletonPose(local, temp);
            skeleton::DestroySkeletonPose(global, temp);
        }

        if (constant.m_GravityWeightIndex != -1 && (uint32_t)constant.m_GravityWeightIndex < state.m_Mask->m_FloatCount &&
            state.m_Mask->m_FloatValues[constant.m_GravityWeightIndex])
            motion->m_GravityWeight = state.m_Values->m_FloatValues[constant.m_GravityWeightIndex];
        else if (constant.m_Human || rootBone)
            motion->m_GravityWeight = clip.m_LoopBlendPositionY ? 1.0F : 0.0F;
        else
            motion->m_GravityWeight = 1.0F;

        if (input.m_Timing == nullptr || !input.m_Timing->m_LinearVelocityBlending)
        {
            motion->m_Velocity = motion->m_Velocity * math::float4(motion->m_DeltaTime);
            motion->m_AngularVelocity = motion->m_AngularVelocity * math::float4(motion->m_DeltaTime);
        }
    }

    if (reference != nullptr && start != nullptr && stop != nullptr)
    {
        if (input.m_Additive)
            ValueArraySub(reference, state.m_Values, state.m_Mask);
        if (loopBlend)
            ValueArrayLoop(start, stop, state.m_Values, normalizedCycleTime, state.m_Mask);
    }
    DestroyValueArray(start, temp);
    DestroyValueArray(stop, temp);
    DestroyValueArray(reference, temp);
}

void AnimationClipPlayable::PrepareAnimationEvents(float weight, dynamic_array<AnimationClipEventInfo>& events)
{
    const bool entered = (m_StateMachineMessage & kStateMachineMessageEnter) != 0;
    const bool exited = (m_StateMachineMessage & kStateMachineMessageExit) != 0;
    if (m_Clip != nullptr && !m_Clip->m_Events.empty() && (weight > 0.0F || entered || exited))
    {
        const ClipMuscleConstant* clip = m_Clip->GetRuntimeAsset();
        AnimationClipEventInfo info;
        info.clip = m_Clip;
        info.stateInfo = m_StateInfo;
        info.clipInstanceID = m_Clip->GetInstanceID();
        info.weight = weight;
        info.speed = m_Direction * m_StateInfo.speedMultiplier;
        float d = m_Clip->GetAverageDuration();
        if (d == 0.0F)
            d = 1.0F;
        if (clip != nullptr)
        {
            info.time = ClipTimeOf(*clip, m_Time / d, m_CycleOffset, m_Direction, clip->m_LoopTime);
            info.previousTime = ClipTimeOf(*clip, m_PreviousTime / d, m_CycleOffset, m_Direction, clip->m_LoopTime);
        }
        else
        {
            info.time = m_Time / d;
            info.previousTime = m_PreviousTime / d;
        }
        if (entered)
        {
            if (info.time == 0.0F || info.previousTime == 0.0F)
                info.previousTime = FloatFromBits(0xB58637BD);
            else if (info.time == 1.0F || info.previousTime == 1.0F)
                info.previousTime = FloatFromBits(0x3F800008);
        }
        if (exited && clip != nullptr && clip->m_LoopTime && m_TransitionRecord != nullptr)
        {
            // The exit point as a clip time; an exit on a loop boundary
            // means the end of the loop, not its start.
            const statemachine::StateMachineMemory& record = *m_TransitionRecord;
            const float exitNormalized = record.m_TransitionStartTime;
            float normalizedOut, timeInt;
            const float exitTime = ComputeClipTime(exitNormalized, clip->m_StartTime, clip->m_StopTime, clip->m_CycleOffset + m_CycleOffset,
                                                   true, m_Direction, normalizedOut, timeInt, exitNormalized < 0.0F);
            const float clipDuration = m_Clip->GetAverageDuration();
            const bool crossedLoop = exitTime == 0.0F && timeInt > 0.0F;
            const float transition = record.m_FixedTransition ? record.m_TransitionDuration : record.m_TransitionDuration * clipDuration;
            const float w = exitTime + clipDuration * (crossedLoop ? 1.0F : 0.0F) + transition;
            if (w <= clip->m_StopTime)
            {
                info.time = w;
                info.previousTime = std::min(info.previousTime, w);
            }
        }
        events.push_back(info);
    }
    AnimationPlayable::PrepareAnimationEvents(weight, events);
}
