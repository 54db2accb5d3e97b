#include "Runtime/zevuvaz/animation/Avatar.h"

#include <cmath>
#include <new>

#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/zevuvaz/human/HumanIK.h"
#include "Runtime/zevuvaz/human/HumanRetarget.h"

namespace zevuvaz
{
namespace animation
{
using math::float4;
using math::trsX;
using skeleton::SkeletonPose;

namespace
{
template<class T>
T* New(memory::Allocator& alloc, size_t alignment = alignof(T))
{
    void* p = alloc.Allocate(sizeof(T), alignment);
    return p != nullptr ? new (p) T() : nullptr;
}

template<class T>
void Delete(T* p, memory::Allocator& alloc)
{
    if (p == nullptr)
        return;
    p->~T();
    alloc.Deallocate(p);
}

const human::Human* HumanOf(const AvatarConstant& constant) { return constant.isHuman() ? constant.m_Human.Get() : nullptr; }

float4 Rotate(float4 q, float4 v) { return math::quatMulVec(q, v); }

float4 Length3(float4 v) { return float4(std::sqrt(math::dot3(v, v))); }

// The rotation vector of q read with a non-negative scalar part: 2 atan(v / w) per component.
float4 RotationVector(float4 q)
{
    const float w = q[3] == 0.0F ? 0.000001F : q[3];
    return float4(2.0F * std::atan(q[0] / w), 2.0F * std::atan(q[1] / w), 2.0F * std::atan(q[2] / w), 0.0F);
}

// The unit quaternion of a rotation vector, through the fast sine and cosine.
float4 QuatFromRotationVector(float4 r)
{
    const float angle = std::sqrt(math::dot3(r, r));
    if (!(angle > 0.0F))
        return math::quatIdentity();
    const float s = math::sin(angle * 0.5F) / angle;
    return math::normalize(float4(r[0] * s, r[1] * s, r[2] * s, math::cos(angle * 0.5F)));
}

// The matrix of m_AvatarX: rotation scaled by s, translation t.
math::affineX Affine(const trsX& x) { return math::toAffine(x); }

// An affine matrix back to a transform: its translation, the first two axes
// orthonormalised into a rotation (the identity when either is shorter than
// 1e-6), each axis measured along the rotation's axis.
trsX Decompose(const math::affineX& m)
{
    trsX x;
    x.t = float4(m.t[0], m.t[1], m.t[2], 0.0F);
    const float l0 = std::sqrt(math::dot3(m.c0, m.c0)), l1 = std::sqrt(math::dot3(m.c1, m.c1));
    if (l0 < 0.000001F || l1 < 0.000001F)
        return x;
    const float4 a0 = m.c0 * float4(1.0F / l0);
    float4 a1 = m.c1 - a0 * float4(math::dot3(a0, m.c1));
    const float l1o = std::sqrt(math::dot3(a1, a1));
    if (l1o < 0.000001F)
        return x;
    a1 = a1 * float4(1.0F / l1o);
    const float4 a2 = math::cross(a0, a1);
    x.q = math::quatFromMatrixColumns(a0, a1, a2);
    x.s = float4(math::dot3(m.c0, a0), math::dot3(m.c1, a1), math::dot3(m.c2, a2), 1.0F);
    return x;
}
}

void AvatarConstant::InitializeClass()
{
    RegisterAllowNameConversion("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    RegisterAllowNameConversion("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
}

AvatarConstant* CreateAvatarConstant(const skeleton::Skeleton* skeleton, const SkeletonPose* skeletonPose,
                                     const SkeletonPose* defaultPose, const human::Human* human,
                                     const skeleton::Skeleton* rootMotionSkeleton, int32_t rootMotionIndex,
                                     const trsX& rootMotionX, memory::Allocator& alloc)
{
    AvatarConstant* c = alloc.Construct<AvatarConstant>(16);
    if (c == nullptr)
        return nullptr;
    c->m_RootMotionBoneIndex = -1;
    c->m_RootMotionBoneX = trsX();
    c->m_AvatarSkeleton.Set(const_cast<skeleton::Skeleton*>(skeleton));
    c->m_AvatarSkeletonPose.Set(const_cast<SkeletonPose*>(skeletonPose));
    c->m_DefaultPose.Set(const_cast<SkeletonPose*>(defaultPose));
    c->m_Human.Set(const_cast<human::Human*>(human));
    c->m_RootMotionSkeleton.Set(const_cast<skeleton::Skeleton*>(rootMotionSkeleton));
    c->m_RootMotionBoneIndex = rootMotionIndex;
    c->m_RootMotionBoneX = rootMotionX;
    bool ok = true;
    if (human != nullptr && !human->m_HumanSkeleton.IsNull() && skeleton != nullptr)
    {
        const skeleton::Skeleton& humanSkeleton = *human->m_HumanSkeleton;
        c->m_HumanSkeletonIndexCount = humanSkeleton.m_NodeCount;
        c->m_HumanSkeletonIndexArray.Set(alloc.ConstructArray<int32_t>(humanSkeleton.m_NodeCount, 4));
        c->m_HumanSkeletonReverseIndexCount = skeleton->m_NodeCount;
        c->m_HumanSkeletonReverseIndexArray.Set(alloc.ConstructArray<int32_t>(skeleton->m_NodeCount, 4));
        ok = (humanSkeleton.m_NodeCount == 0 || !c->m_HumanSkeletonIndexArray.IsNull()) &&
             (skeleton->m_NodeCount == 0 || !c->m_HumanSkeletonReverseIndexArray.IsNull());
        if (ok && humanSkeleton.m_NodeCount > 0)
            skeleton::SkeletonBuildIndexArray(c->m_HumanSkeletonIndexArray.Get(), humanSkeleton, *skeleton);
        if (ok && skeleton->m_NodeCount > 0)
            skeleton::SkeletonBuildReverseIndexArray(c->m_HumanSkeletonReverseIndexArray.Get(), c->m_HumanSkeletonIndexArray.Get(),
                                                     humanSkeleton, *skeleton);
    }
    else if (human == nullptr && rootMotionIndex >= 0 && rootMotionSkeleton != nullptr && skeleton != nullptr)
    {
        c->m_RootMotionSkeletonIndexCount = rootMotionSkeleton->m_NodeCount;
        c->m_RootMotionSkeletonIndexArray.Set(alloc.ConstructArray<int32_t>(rootMotionSkeleton->m_NodeCount, 4));
        ok = rootMotionSkeleton->m_NodeCount == 0 || !c->m_RootMotionSkeletonIndexArray.IsNull();
        if (ok && rootMotionSkeleton->m_NodeCount > 0)
            skeleton::SkeletonBuildIndexArray(c->m_RootMotionSkeletonIndexArray.Get(), *rootMotionSkeleton, *skeleton);
    }
    if (!ok)
    {
        DestroyAvatarConstant(c, alloc);
        return nullptr;
    }
    return c;
}

void DestroyAvatarConstant(AvatarConstant* constant, memory::Allocator& alloc)
{
    if (constant == nullptr)
        return;
    for (OffsetPtr<int32_t>* list : {&constant->m_HumanSkeletonIndexArray, &constant->m_HumanSkeletonReverseIndexArray,
                                     &constant->m_RootMotionSkeletonIndexArray})
        if (!list->IsNull())
            alloc.Deallocate(list->Get());
    alloc.Deallocate(constant);
}

AvatarInput* CreateAvatarInput(const AvatarConstant&, memory::Allocator& alloc) { return New<AvatarInput>(alloc); }
void DestroyAvatarInput(AvatarInput* input, memory::Allocator& alloc) { Delete(input, alloc); }
AvatarMemory* CreateAvatarMemory(const AvatarConstant&, memory::Allocator& alloc) { return New<AvatarMemory>(alloc, 16); }
void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& alloc) { Delete(memory, alloc); }

AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& constant, memory::Allocator& alloc)
{
    AvatarWorkspace* w = New<AvatarWorkspace>(alloc, 16);
    if (w == nullptr)
        return nullptr;
    if (constant.isHuman() && !constant.m_AvatarSkeleton.IsNull())
    {
        const skeleton::Skeleton& body = *constant.m_Human->m_HumanSkeleton;
        w->m_BodySkeletonPoseLocal = skeleton::CreateSkeletonPose<trsX>(body, alloc);
        w->m_BodySkeletonPoseGlobal = skeleton::CreateSkeletonPose<trsX>(body, alloc);
        w->m_BodySkeletonPoseWs = skeleton::CreateSkeletonPose<trsX>(body, alloc);
        if (w->m_BodySkeletonPoseLocal == nullptr || w->m_BodySkeletonPoseGlobal == nullptr || w->m_BodySkeletonPoseWs == nullptr)
        {
            DestroyAvatarWorkspace(w, alloc);
            return nullptr;
        }
    }
    return w;
}

void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& alloc)
{
    if (workspace == nullptr)
        return;
    skeleton::DestroySkeletonPose(workspace->m_BodySkeletonPoseLocal, alloc);
    skeleton::DestroySkeletonPose(workspace->m_BodySkeletonPoseGlobal, alloc);
    skeleton::DestroySkeletonPose(workspace->m_BodySkeletonPoseWs, alloc);
    Delete(workspace, alloc);
}

AvatarOutput* CreateAvatarOutput(const AvatarConstant& constant, bool hasTransformHierarchy, bool needsMotion,
                                 memory::Allocator& alloc)
{
    AvatarOutput* o = New<AvatarOutput>(alloc);
    if (o == nullptr)
        return nullptr;
    const skeleton::Skeleton* avatarSkeleton = constant.m_AvatarSkeleton.Get();
    const bool hasNodes = avatarSkeleton != nullptr && avatarSkeleton->m_NodeCount > 0;
    bool ok = true;
    if (hasTransformHierarchy)
    {
        if (constant.isHuman() && hasNodes)
            ok = (o->m_SkeletonPoseOutput = skeleton::CreateSkeletonPose<trsX>(*avatarSkeleton, alloc)) != nullptr;
    }
    else if (hasNodes)
        ok = (o->m_SkeletonPoseAffineOutput = skeleton::CreateSkeletonPose<math::affineX>(*avatarSkeleton, alloc)) != nullptr;
    const bool human = !constant.m_Human.IsNull();
    if (ok && (human || constant.m_RootMotionBoneIndex >= 0 || needsMotion))
        ok = (o->m_MotionOutput = New<MotionOutput>(alloc, 16)) != nullptr;
    if (ok && human)
    {
        o->m_HumanPoseBaseOutput = New<human::HumanPose>(alloc, 16);
        o->m_HumanPoseOutput = New<human::HumanPose>(alloc, 16);
        ok = o->m_HumanPoseBaseOutput != nullptr && o->m_HumanPoseOutput != nullptr;
    }
    if (!ok)
    {
        DestroyAvatarOutput(o, alloc);
        return nullptr;
    }
    return o;
}

void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& alloc)
{
    if (output == nullptr)
        return;
    DestroyValueArray(output->m_DynamicValuesOutput, alloc);
    DestroyValueArrayMask(output->m_DynamicValuesMask, alloc);
    skeleton::DestroySkeletonPose(output->m_SkeletonPoseOutput, alloc);
    skeleton::DestroySkeletonPose(output->m_SkeletonPoseAffineOutput, alloc);
    Delete(output->m_MotionOutput, alloc);
    Delete(output->m_HumanPoseBaseOutput, alloc);
    Delete(output->m_HumanPoseOutput, alloc);
    Delete(output, alloc);
}

AnimationNodeState* CreateAnimationNodeState(const ValueArrayConstant* layout, bool motion, bool human, bool noBasePose,
                                             memory::Allocator& alloc)
{
    AnimationNodeState* state = New<AnimationNodeState>(alloc);
    if (state == nullptr)
        return nullptr;
    state->m_Values = CreateValueArray(layout, alloc);
    state->m_Mask = CreateValueArrayMask(layout, alloc);
    bool ok = state->m_Values != nullptr && state->m_Mask != nullptr;
    if (ok && (motion || human))
        ok = (state->m_MotionOutput = New<MotionOutput>(alloc, 16)) != nullptr;
    if (ok && human)
        ok = (state->m_HumanPose = New<human::HumanPose>(alloc, 16)) != nullptr;
    if (ok && human && !noBasePose)
        ok = (state->m_HumanPoseBase = New<human::HumanPose>(alloc, 16)) != nullptr;
    if (!ok)
    {
        DestroyAnimationNodeState(state, alloc);
        return nullptr;
    }
    return state;
}

void DestroyAnimationNodeState(AnimationNodeState* state, memory::Allocator& alloc)
{
    if (state == nullptr)
        return;
    DestroyValueArray(state->m_Values, alloc);
    DestroyValueArrayMask(state->m_Mask, alloc);
    Delete(state->m_MotionOutput, alloc);
    Delete(state->m_HumanPose, alloc);
    Delete(state->m_HumanPoseBase, alloc);
    Delete(state, alloc);
}

void CopyAnimationNodeState(const AnimationNodeState& source, AnimationNodeState& destination, bool motion, bool human,
                            const human::HumanPoseMask& mask)
{
    ValueArrayCopy(source.m_Values, destination.m_Values);
    CopyValueMask(destination.m_Mask, source.m_Mask);
    if (source.m_MotionOutput != nullptr && destination.m_MotionOutput != nullptr)
        MotionOutputCopy(*destination.m_MotionOutput, *source.m_MotionOutput, motion, human, mask);
    if (!human)
        return;
    if (source.m_HumanPose != nullptr && destination.m_HumanPose != nullptr)
        human::HumanPoseCopy(*destination.m_HumanPose, *source.m_HumanPose, mask);
    if (source.m_HumanPoseBase != nullptr && destination.m_HumanPoseBase != nullptr)
        human::HumanPoseCopy(*destination.m_HumanPoseBase, *source.m_HumanPoseBase, mask);
}

void EvaluateAvatarDX(const ControllerBindingConstant& binding, const AvatarInput& input, AvatarMemory& memory,
                      AvatarWorkspace& workspace, AvatarOutput& output)
{
    if (binding.avatar == nullptr)
        return;
    const AvatarConstant& constant = *binding.avatar;
    const human::Human* human = HumanOf(constant);
    if (human == nullptr || output.m_MotionOutput == nullptr || output.m_HumanPoseOutput == nullptr)
        return;
    MotionOutput& motion = *output.m_MotionOutput;
    trsX d = MotionOutputGetDeltaTransform(motion);
    const float dt = motion.m_DeltaTime;
    const float4 l = output.m_HumanPoseOutput->m_GoalArray[human::kLeftFootGoal].m_X.t;
    const float4 r = output.m_HumanPoseOutput->m_GoalArray[human::kRightFootGoal].m_X.t;

    float speed[2] = {0.0F, 0.0F};
    if (dt != 0.0F)
    {
        const trsX* previous[2] = {&motion.m_PrevLeftFootX, &motion.m_PrevRightFootX};
        const float4 goal[2] = {l, r};
        for (int foot = 0; foot < 2; ++foot)
        {
            const float4 carried = d.t + Rotate(d.q, goal[foot] * d.s);
            const float4 moved = Rotate(math::quatConj(previous[foot]->q), carried - previous[foot]->t) / previous[foot]->s;
            speed[foot] = std::sqrt(math::dot3(moved, moved)) / dt;
        }
    }

    if (!memory.m_FirstEval)
    {
        const float4 previousPivot =
            motion.m_PrevLeftFootX.t + (motion.m_PrevRightFootX.t - motion.m_PrevLeftFootX.t) * float4(memory.m_PivotWeight);
        const float4 offset = memory.m_Pivot - previousPivot;
        const float k = input.m_FeetPivotActive * motion.m_PivotWeight;
        d.t += Rotate(d.q, float4(k * offset[0], 0.0F, k * offset[2], offset[3]) * d.s);
        MotionOutputSetDeltaPosition(motion, d.t);
    }

    const float sum = speed[0] + speed[1];
    float weight = 0.5F;
    if (sum > 0.0F)
    {
        float ratio = speed[0] / sum;
        ratio = ratio < 0.0F ? 0.0F : ratio > 1.0F ? 1.0F : ratio;
        weight = 0.5F + (ratio - 0.5F) * motion.m_PivotWeight;
    }
    memory.m_PivotWeight = weight;
    memory.m_Pivot = l + (r - l) * float4(weight);

    const trsX& avatar = memory.m_AvatarX;
    workspace.m_AvatarPosition = avatar.t + Rotate(avatar.q, d.t * float4(human->m_HumanScale) * avatar.s);
    workspace.m_AvatarRotation = math::normalize(math::quatMul(avatar.q, d.q));
    workspace.m_AvatarScale = avatar.s * d.s;
}

void EvaluateAvatarX(const AvatarConstant& constant, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory,
                     AvatarWorkspace&)
{
    if (output.m_MotionOutput == nullptr)
        return;
    trsX d = MotionOutputGetDeltaTransform(*output.m_MotionOutput);
    if (const human::Human* human = HumanOf(constant))
        d.t = d.t * float4(human->m_HumanScale);
    trsX& x = memory.m_AvatarX;
    x.t += Rotate(x.q, d.t * x.s);
    x.q = math::normalize(math::quatMul(x.q, d.q));
    x.s = x.s * d.s;
}

void EvaluateAvatarRetarget(const AvatarConstant& constant, const AvatarInput& input, AvatarOutput& output,
                            AvatarMemory& memory, AvatarWorkspace& workspace, bool useCurrentPose)
{
    const human::Human* human = HumanOf(constant);
    if (human == nullptr || workspace.m_BodySkeletonPoseLocal == nullptr || output.m_HumanPoseOutput == nullptr ||
        output.m_HumanPoseBaseOutput == nullptr)
        return;
    human::HumanPose& pose = *output.m_HumanPoseOutput;
    human::HumanPose& base = *output.m_HumanPoseBaseOutput;
    if (useCurrentPose)
    {
        human::HumanPoseCopy(base, pose, false);
        human::RetargetTo(*human, base, nullptr, memory.m_AvatarX, pose, *workspace.m_BodySkeletonPoseLocal,
                          *workspace.m_BodySkeletonPoseGlobal);
    }
    else
    {
        human::HumanPose second = pose;
        human::RetargetTo(*human, base, &second, memory.m_AvatarX, pose, *workspace.m_BodySkeletonPoseLocal,
                          *workspace.m_BodySkeletonPoseGlobal);
    }
    for (human::HumanGoal& goal : pose.m_GoalArray)
        goal.m_WeightT = goal.m_WeightR = goal.m_HintWeightT = 0.0F;
    pose.m_LookAtWeight = math::float4_zero();
    if (input.m_IKOnFeet)
    {
        SetIKOnFeet(true, constant, input, memory, workspace, output);
        SetIKOnFeet(false, constant, input, memory, workspace, output);
    }
}

void SetIKOnFeet(bool left, const AvatarConstant& constant, const AvatarInput& input, AvatarMemory& memory,
                 AvatarWorkspace& workspace, AvatarOutput& output)
{
    const human::Human* human = HumanOf(constant);
    if (human == nullptr || output.m_HumanPoseOutput == nullptr)
        return;
    const trsX& avatar = memory.m_AvatarX;
    const float4 stepTurn = RotationVector(math::normalize(math::quatMul(math::quatConj(avatar.q), workspace.m_AvatarRotation)));
    const float turnAngle = Length3(stepTurn)[0];  // |2α|

    human::HumanGoal& goal = output.m_HumanPoseOutput->m_GoalArray[left ? human::kLeftFootGoal : human::kRightFootGoal];
    goal.m_WeightT = 1.0F;
    goal.m_WeightR = 1.0F;

    // A zero step after the first would divide by zero: stabilisation needs time to pass.
    const float dt = input.m_DeltaTime;
    if (input.m_StabilizeFeet && !memory.m_FirstEval && dt > 0.0F && output.m_MotionOutput != nullptr)
    {
        trsX& f = left ? memory.m_LeftFootX : memory.m_RightFootX;
        const float4 speeds = output.m_MotionOutput->m_FootSpeeds;
        const float footSpeed = left ? speeds[0] : speeds[2];
        const float footTurnSpeed = left ? speeds[1] : speeds[3];

        float4 d = Rotate(math::quatConj(f.q), goal.m_X.t - f.t);
        const float distance = Length3(d)[0];
        float4 rel = math::normalize(math::quatMul(math::quatConj(f.q), goal.m_X.q));
        if (distance > 0.0F)
        {
            const float4 body = Rotate(math::quatConj(avatar.q), workspace.m_AvatarPosition - avatar.t);
            float speed = Length3(body)[0] / dt + footSpeed;
            speed = speed <= 0.1F ? 0.0F : speed > 1.0F ? speed * 2.0F : speed;
            const float needed = distance / dt;
            d = d * float4(std::fmin(speed, needed) / needed);
        }
        float4 rho = RotationVector(rel);
        const float angle = Length3(rho)[0];
        if (angle > 0.0F)
        {
            float turn = turnAngle / dt + footTurnSpeed;
            turn = turn <= 0.17453292F ? 0.0F : turn > 1.7453293F ? turn * 2.0F : turn;
            const float needed = angle / dt;
            rho = rho * float4(std::fmin(turn, needed) / needed);
            rel = QuatFromRotationVector(rho);
        }
        f.t += Rotate(f.q, d * f.s);
        f.q = math::normalize(math::quatMul(f.q, rel));
        goal.m_X = f;
    }

    const float spacing = human->m_HumanScale * human->m_FeetSpacing;
    float4 offset = Rotate(goal.m_X.q, float4(0.0F, 0.0F, left ? -spacing : spacing, 0.0F));
    offset = float4(offset[0], 0.0F, offset[2], 0.0F);
    goal.m_X.t += avatar.s * offset;
}

void EvaluateAvatarIK(const AvatarConstant& constant, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory,
                      AvatarWorkspace& workspace, bool computeHints)
{
    const human::Human* human = HumanOf(constant);
    if (human == nullptr || workspace.m_BodySkeletonPoseLocal == nullptr || output.m_HumanPoseOutput == nullptr)
        return;
    human::HumanPose& pose = *output.m_HumanPoseOutput;
    bool needed = pose.m_LookAtWeight[0] > 0.0F || pose.m_LookAtWeight[1] > 0.0F || pose.m_LookAtWeight[2] > 0.0F ||
                  pose.m_LookAtWeight[3] > 0.0F;
    for (const human::HumanGoal& goal : pose.m_GoalArray)
        needed = needed || goal.m_WeightT > 0.0F || goal.m_WeightR > 0.0F || goal.m_HintWeightT > 0.0F;

    SkeletonPose& local = *workspace.m_BodySkeletonPoseLocal;
    SkeletonPose& global = *workspace.m_BodySkeletonPoseGlobal;
    local.m_Transforms[0] = pose.m_RootX;
    if (needed || computeHints)
    {
        skeleton::SkeletonPoseComputeGlobal(*human->m_HumanSkeleton, local, global);
        if (computeHints)
            for (int32_t g = 0; g < human::kLastGoal; ++g)
                pose.m_GoalArray[g].m_HintT = human::HumanGetHintPosition(*human, global, (human::Goal)g);
        if (needed)
            human::FullBodySolve(*human, pose, local, global, *workspace.m_BodySkeletonPoseWs);
    }
    memory.m_LeftFootX = pose.m_GoalArray[human::kLeftFootGoal].m_X;
    memory.m_RightFootX = pose.m_GoalArray[human::kRightFootGoal].m_X;
    for (human::HumanGoal& goal : pose.m_GoalArray)
        goal.m_WeightT = goal.m_WeightR = goal.m_HintWeightT = 0.0F;
    pose.m_LookAtWeight = math::float4_zero();
}

namespace
{
// The working pose placed under the avatar pose's human root: node 0 of the
// working pose becomes avatar node h relative to the avatar root, node 1 is
// kept where it was in the space of the new node 0.
template<class T, class ToTrs>
void PlaceUnderAvatar(const AvatarConstant& constant, const skeleton::Skeleton& avatarSkeleton,
                      skeleton::SkeletonPoseT<T>& out, SkeletonPose& working, ToTrs toTrs)
{
    if (constant.m_HumanSkeletonIndexCount == 0 || working.m_NodeCount == 0)
        return;
    const int32_t h = constant.m_HumanSkeletonIndexArray[0];
    trsX* w = working.m_Transforms.Get();
    if (working.m_NodeCount > 1)
        w[1] = math::mul(w[0], w[1]);
    if (h >= 0 && (uint32_t)h < out.m_NodeCount)
    {
        // The chain made global in place, read, and made local again.
        skeleton::SkeletonPoseComputeGlobal(avatarSkeleton, out, out, h, 0);
        w[0] = toTrs(out.m_Transforms[h]);
        skeleton::SkeletonPoseComputeLocal(avatarSkeleton, out, out, h, 0);
    }
    if (working.m_NodeCount > 1)
        w[1] = math::invMul(w[0], w[1]);
    if (h >= 0 && (uint32_t)h < out.m_NodeCount)
        w[0] = toTrs(out.m_Transforms[h]);
}
}

void EvaluateAvatarEnd(const AvatarConstant& constant, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory,
                       AvatarWorkspace& workspace)
{
    const human::Human* human = HumanOf(constant);
    if (human == nullptr || workspace.m_BodySkeletonPoseLocal == nullptr || constant.m_AvatarSkeleton.IsNull() ||
        constant.m_AvatarSkeletonPose.IsNull())
        return;
    SkeletonPose& working = *workspace.m_BodySkeletonPoseGlobal;
    skeleton::SkeletonPoseCopy(*workspace.m_BodySkeletonPoseLocal, working);
    human::TwistSolve(*human, working, *workspace.m_BodySkeletonPoseWs);
    const skeleton::Skeleton& avatarSkeleton = *constant.m_AvatarSkeleton;

    if (SkeletonPose* out = output.m_SkeletonPoseOutput)
    {
        skeleton::SkeletonPoseCopy(*constant.m_AvatarSkeletonPose, *out);
        if (out->m_NodeCount > 0)
            out->m_Transforms[0] = memory.m_AvatarX;
        PlaceUnderAvatar(constant, avatarSkeleton, *out, working, [](const trsX& x) { return x; });
        skeleton::SkeletonPoseCopy(working, *out, constant.m_HumanSkeletonIndexCount, constant.m_HumanSkeletonIndexArray.Get());
    }
    else if (skeleton::SkeletonPoseAffine* affine = output.m_SkeletonPoseAffineOutput)
    {
        skeleton::SkeletonPoseCopy(*constant.m_AvatarSkeletonPose, *affine);
        if (affine->m_NodeCount > 0)
            affine->m_Transforms[0] = Affine(memory.m_AvatarX);
        PlaceUnderAvatar(constant, avatarSkeleton, *affine, working, Decompose);
        skeleton::SkeletonPoseCopy(working, *affine, constant.m_HumanSkeletonIndexCount, constant.m_HumanSkeletonIndexArray.Get());
    }
}
}
}
