#pragma once
// Test support: a humanoid built in code. A skeleton of a root, the 24 human
// bones and the thumb and index phalanges of both hands in a T-pose (every
// local rotation the identity, the character's left on +X, up +Y); joint
// axes on every muscled bone (pre-rotation the reference local rotation,
// post-rotation the identity, limits ±60°, the limb middles of axes type 0,
// the others swing-twist); the Human with its bone table, masses, scale 1
// and its twist and stretch settings; its reference pose and body transform.

#include <cstring>

#include "Runtime/zevuvaz/human/Human.h"
#include "Runtime/zevuvaz/memory/Allocator.h"

namespace zevuvaz
{
namespace human
{
class TestHumanoid
{
public:
    struct NodeDesc
    {
        int32_t parent;
        int32_t bone;  // -1 for a phalange or the root
        float x, y, z;
    };
    enum { kNodeCount = 37 };

    explicit TestHumanoid(memory::Allocator& allocator, int32_t removedBone = -1) : m_Allocator(allocator)
    {
        static const NodeDesc kNodes[kNodeCount] = {
            {-1, -1, 0, 0, 0},                                             // 0 root
            {0, human::kHips, 0, 1, 0},                                    // 1
            {1, human::kLeftUpperLeg, 0.1F, -0.05F, 0},                    // 2
            {2, human::kLeftLowerLeg, 0, -0.45F, 0},                       // 3
            {3, human::kLeftFoot, 0, -0.45F, 0},                           // 4
            {4, human::kLeftToes, 0, -0.05F, 0.15F},                       // 5
            {1, human::kRightUpperLeg, -0.1F, -0.05F, 0},                  // 6
            {6, human::kRightLowerLeg, 0, -0.45F, 0},                      // 7
            {7, human::kRightFoot, 0, -0.45F, 0},                          // 8
            {8, human::kRightToes, 0, -0.05F, 0.15F},                      // 9
            {1, human::kSpine, 0, 0.1F, 0},                                // 10
            {10, human::kChest, 0, 0.2F, 0},                               // 11
            {11, human::kNeck, 0, 0.25F, 0},                               // 12
            {12, human::kHead, 0, 0.1F, 0},                                // 13
            {13, human::kLeftEye, 0.03F, 0.05F, 0.08F},                    // 14
            {13, human::kRightEye, -0.03F, 0.05F, 0.08F},                  // 15
            {13, human::kJaw, 0, -0.02F, 0.05F},                           // 16
            {11, human::kLeftShoulder, 0.05F, 0.2F, 0},                    // 17
            {17, human::kLeftUpperArm, 0.1F, 0, 0},                        // 18
            {18, human::kLeftLowerArm, 0.3F, 0, 0},                        // 19
            {19, human::kLeftHand, 0.25F, 0, 0},                           // 20
            {20, -1, 0.02F, 0, 0.03F}, {21, -1, 0.03F, 0, 0}, {22, -1, 0.02F, 0, 0},   // 21-23 left thumb
            {20, -1, 0.08F, 0, 0.02F}, {24, -1, 0.04F, 0, 0}, {25, -1, 0.03F, 0, 0},   // 24-26 left index
            {11, human::kRightShoulder, -0.05F, 0.2F, 0},                  // 27
            {27, human::kRightUpperArm, -0.1F, 0, 0},                      // 28
            {28, human::kRightLowerArm, -0.3F, 0, 0},                      // 29
            {29, human::kRightHand, -0.25F, 0, 0},                         // 30
            {30, -1, -0.02F, 0, 0.03F}, {31, -1, -0.03F, 0, 0}, {32, -1, -0.02F, 0, 0},  // 31-33 right thumb
            {30, -1, -0.08F, 0, 0.02F}, {34, -1, -0.04F, 0, 0}, {35, -1, -0.03F, 0, 0},  // 34-36 right index
        };
        static const float kMass[human::kLastBone] = {
            0.15F, 0.1F, 0.1F, 0.05F, 0.05F, 0.01F, 0.01F, 0.1F, 0.1F, 0.01F, 0.06F, 0.01F,
            0.01F, 0.03F, 0.03F, 0.02F, 0.02F, 0.005F, 0.005F, 0.002F, 0.002F, 0.0F, 0.0F, 0.0F};

        // Which nodes remain: a removed bone's children hang from its parent.
        int32_t newIndex[kNodeCount];
        int32_t parents[kNodeCount], axesIndex[kNodeCount];
        uint32_t ids[kNodeCount];
        skeleton::JointAxes axes[kNodeCount];
        math::float4 offsets[kNodeCount];
        uint32_t count = 0, axesCount = 0;
        for (int32_t i = 0; i < kNodeCount; ++i)
        {
            const NodeDesc& node = kNodes[i];
            const math::float4 offset(node.x, node.y, node.z, 0.0F);
            if (node.bone >= 0 && node.bone == removedBone)
            {
                newIndex[i] = newIndex[node.parent];
                m_Carry[i] = offset + (node.parent >= 0 ? m_Carry[node.parent] : math::float4_zero());
                continue;
            }
            m_Carry[i] = math::float4_zero();
            newIndex[i] = (int32_t)count;
            parents[count] = node.parent >= 0 ? newIndex[node.parent] : -1;
            offsets[count] = offset + (node.parent >= 0 ? m_Carry[node.parent] : math::float4_zero());
            ids[count] = 1000U + (uint32_t)i;
            axesIndex[count] = -1;
            const bool muscled = node.parent >= 0 && node.bone != human::kHips;
            if (muscled)
            {
                skeleton::JointAxes& a = axes[axesCount];
                a.m_PreRotation = math::quatIdentity();
                a.m_PostRotation = math::quatIdentity();
                a.m_Sign = math::float4_one();
                a.m_MinLimit = math::float4(-kSixtyDegrees);
                a.m_MaxLimit = math::float4(kSixtyDegrees);
                a.m_BoneLength = 0.1F;
                const bool limbMiddle = node.bone == human::kLeftLowerLeg || node.bone == human::kRightLowerLeg ||
                                        node.bone == human::kLeftLowerArm || node.bone == human::kRightLowerArm;
                a.m_AxesType = limbMiddle ? skeleton::kAxesTangent : skeleton::kAxesSwingTwist;
                axesIndex[count] = (int32_t)axesCount++;
            }
            ++count;
        }
        for (int32_t i = 0; i < kNodeCount; ++i)
            if (kNodes[i].parent >= 0 && kNodes[i].bone != removedBone)
            {
                // A bone length: the distance to the first child, else 0.1.
                for (int32_t j = i + 1; j < kNodeCount; ++j)
                    if (kNodes[j].parent == i && axesIndex[newIndex[i]] >= 0)
                    {
                        axes[axesIndex[newIndex[i]]].m_BoneLength = math::length(offsets[newIndex[j]]);
                        break;
                    }
            }

        m_Skeleton = skeleton::CreateSkeleton(count, parents, ids, axesIndex, axesCount, axes, allocator);
        m_ReferencePose = skeleton::CreateSkeletonPose<math::trsX>(*m_Skeleton, allocator);
        m_Global = skeleton::CreateSkeletonPose<math::trsX>(*m_Skeleton, allocator);
        for (uint32_t i = 0; i < count; ++i)
            m_ReferencePose->m_Transforms[i].t = offsets[i];
        skeleton::SkeletonPoseComputeGlobal(*m_Skeleton, *m_ReferencePose, *m_Global);

        m_Human = allocator.Construct<human::Human>(16);
        m_LeftHand = allocator.Construct<hand::Hand>();
        m_RightHand = allocator.Construct<hand::Hand>();
        human::Human& h = *m_Human;
        h.m_ReferenceBodyX = math::trsX();
        h.m_HumanSkeleton.Set(m_Skeleton);
        h.m_ReferencePose.Set(m_ReferencePose);
        h.m_LeftHandRig.Set(m_LeftHand);
        h.m_RightHandRig.Set(m_RightHand);
        for (int32_t bone = 0; bone < human::kLastBone; ++bone)
        {
            h.m_BoneNodeIndex[bone] = -1;
            h.m_BoneMass[bone] = kMass[bone];
        }
        for (int32_t i = 0; i < kNodeCount; ++i)
            if (kNodes[i].bone >= 0 && kNodes[i].bone != removedBone)
                h.m_BoneNodeIndex[kNodes[i].bone] = newIndex[i];
        for (int32_t p = 0; p < hand::s_PhalangeCount; ++p)
        {
            // Thumb and index phalanges only (fingers 0 and 1).
            m_LeftHand->m_PhalangeNodeIndex[p] = p < 6 ? newIndex[21 + p] : -1;
            m_RightHand->m_PhalangeNodeIndex[p] = p < 6 ? newIndex[31 + p] : -1;
        }
        h.m_HumanScale = 1.0F;
        h.m_UpperArmTwist = 0.5F;
        h.m_ForearmTwist = 0.5F;
        h.m_UpperLegTwist = 0.5F;
        h.m_LowerLegTwist = 0.5F;
        h.m_ArmStretch = 0.05F;
        h.m_LegStretch = 0.05F;
        h.m_FeetSpacing = 0.0F;
        h.m_LeftHandPresent = true;
        h.m_RightHandPresent = true;
        h.m_TDoFPresent = false;
        h.m_ReferenceBodyX = human::HumanComputeRootXform(h, *m_Global);
        h.m_ReferenceBodyX.q = math::quatIdentity();
        // The body orientation of the T-pose itself is the reference one.
        h.m_ReferenceBodyX.q = human::HumanComputeOrientation(h, *m_Global);
    }
    ~TestHumanoid()
    {
        m_Allocator.Deallocate(m_RightHand);
        m_Allocator.Deallocate(m_LeftHand);
        m_Allocator.Deallocate(m_Human);
        skeleton::DestroySkeletonPose(m_Global, m_Allocator);
        skeleton::DestroySkeletonPose(m_ReferencePose, m_Allocator);
        skeleton::DestroySkeleton(m_Skeleton, m_Allocator);
    }
    TestHumanoid(const TestHumanoid&) = delete;
    TestHumanoid& operator=(const TestHumanoid&) = delete;

    human::Human& GetHuman() { return *m_Human; }
    const skeleton::Skeleton& Skeleton() const { return *m_Skeleton; }
    const skeleton::SkeletonPose& ReferencePose() const { return *m_ReferencePose; }
    // The global pose of the reference pose.
    const skeleton::SkeletonPose& ReferenceGlobal() const { return *m_Global; }
    // The node of a human bone, -1 when removed.
    int32_t Node(int32_t bone) const { return m_Human->m_BoneNodeIndex[bone]; }

    static constexpr float kSixtyDegrees = 1.0471976F;

private:
    memory::Allocator& m_Allocator;
    math::float4 m_Carry[kNodeCount];
    skeleton::Skeleton* m_Skeleton = nullptr;
    skeleton::SkeletonPose* m_ReferencePose = nullptr;
    skeleton::SkeletonPose* m_Global = nullptr;
    human::Human* m_Human = nullptr;
    hand::Hand* m_LeftHand = nullptr;
    hand::Hand* m_RightHand = nullptr;
};
}
}
