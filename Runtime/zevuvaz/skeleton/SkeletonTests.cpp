#include "Runtime/zevuvaz/skeleton/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/zevuvaz/math/Float4TestSupport.h"

using namespace zevuvaz;
using namespace zevuvaz::skeleton;
using math::float4;
using math::trsX;

namespace
{
class SkeletonTest : public ::testing::Test
{
protected:
    memory::ZevuvazAllocator m_Allocator{kMemAnimation};

    Skeleton* Make(const std::vector<int32_t>& parents, std::vector<uint32_t> ids = {})
    {
        if (ids.empty())
            for (size_t i = 0; i < parents.size(); ++i)
                ids.push_back(1000 + (uint32_t)i);
        Skeleton* s = CreateSkeleton((uint32_t)parents.size(), parents.data(), ids.data(), nullptr, 0, nullptr, m_Allocator);
        if (s != nullptr)
            m_Made.push_back(s);
        return s;
    }
    template<class T>
    SkeletonPoseT<T>* Pose(const Skeleton& s)
    {
        SkeletonPoseT<T>* p = CreateSkeletonPose<T>(s, m_Allocator);
        m_Cleanup.push_back([this, p] { DestroySkeletonPose(p, m_Allocator); });
        return p;
    }
    void TearDown() override
    {
        for (auto& f : m_Cleanup)
            f();
        for (Skeleton* s : m_Made)
            DestroySkeleton(s, m_Allocator);
    }

    std::vector<Skeleton*> m_Made;
    std::vector<std::function<void()>> m_Cleanup;
};

trsX RandomTransform(std::mt19937& random)
{
    std::uniform_real_distribution<float> unit(-1.0F, 1.0F), scale(0.5F, 2.0F);
    const float4 q = math::normalize(float4(unit(random), unit(random), unit(random), unit(random)));
    return trsX(float4(unit(random), unit(random), unit(random), 0.0F), q,
                float4(scale(random), scale(random), scale(random), 1.0F));
}

void ExpectNearTrs(const trsX& expected, const trsX& actual, float tolerance)
{
    const float4 xyz(1.0F, 1.0F, 1.0F, 0.0F);
    ExpectNear4(expected.t * xyz, actual.t * xyz, tolerance);
    const float sign = math::dot(expected.q, actual.q) < 0.0F ? -1.0F : 1.0F;
    ExpectNear4(expected.q, actual.q * float4(sign), tolerance);
    ExpectNear4(expected.s * xyz, actual.s * xyz, tolerance);
}
}

TEST_F(SkeletonTest, CreateRefusesSkeletonsThatBreakTheHierarchyRules)
{
    EXPECT_NE(nullptr, Make({-1, 0, 1, 1}));
    EXPECT_NE(nullptr, Make({}));
    EXPECT_EQ(nullptr, Make({0}));            // the root has a parent
    EXPECT_EQ(nullptr, Make({-1, -1}));       // two roots
    EXPECT_EQ(nullptr, Make({-1, 2, 1}));     // a cycle, parent after child
    EXPECT_EQ(nullptr, Make({-1, 1}));        // its own parent
    EXPECT_EQ(nullptr, Make({-1, 7}));        // parent out of range
    const int32_t parents[2] = {-1, 0};
    const uint32_t ids[2] = {1, 2};
    const int32_t axes[2] = {-1, 0};          // names a record that does not exist
    EXPECT_EQ(nullptr, CreateSkeleton(2, parents, ids, axes, 0, nullptr, m_Allocator));
}

TEST_F(SkeletonTest, EmptyAndSingleNodePoses)
{
    Skeleton* empty = Make({});
    SkeletonPose* a = Pose<trsX>(*empty);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(0U, a->m_NodeCount);
    EXPECT_TRUE(a->m_Transforms.IsNull());
    SkeletonPose* b = Pose<trsX>(*empty);
    SkeletonPoseCopy(*a, *b);
    SkeletonPoseComputeGlobal(*empty, *a, *b);

    Skeleton* one = Make({-1});
    SkeletonPose* local = Pose<trsX>(*one);
    SkeletonPose* global = Pose<trsX>(*one);
    std::mt19937 random(3);
    local->m_Transforms[0] = RandomTransform(random);
    SkeletonPoseComputeGlobal(*one, *local, *global);
    ExpectNearTrs(local->m_Transforms[0], global->m_Transforms[0], 0.0F);
    SkeletonPoseCopy(*a, *global);  // nothing to copy from an empty pose
    ExpectNearTrs(local->m_Transforms[0], global->m_Transforms[0], 0.0F);
}

TEST_F(SkeletonTest, CopiesTheCommonPrefixAndSkipsUnmatchedIndices)
{
    Skeleton* small = Make({-1, 0});
    Skeleton* large = Make({-1, 0, 1, 2});
    SkeletonPose* two = Pose<trsX>(*small);
    SkeletonPose* four = Pose<trsX>(*large);
    std::mt19937 random(5);
    for (int i = 0; i < 2; ++i)
        two->m_Transforms[i] = RandomTransform(random);
    SkeletonPoseCopy(*two, *four);
    ExpectNearTrs(two->m_Transforms[1], four->m_Transforms[1], 0.0F);
    ExpectNearTrs(trsX(), four->m_Transforms[2], 0.0F);

    SkeletonPose* back = Pose<trsX>(*small);
    four->m_Transforms[3] = RandomTransform(random);
    SkeletonPoseCopy(*four, *back);
    ExpectNearTrs(four->m_Transforms[1], back->m_Transforms[1], 0.0F);

    SkeletonPose* target = Pose<trsX>(*large);
    SkeletonPoseAffine* affine = Pose<math::affineX>(*large);
    const int32_t index[2] = {3, -1};  // node 1 has no match
    SkeletonPoseCopy(*two, *target, 2, index);
    SkeletonPoseCopy(*two, *affine, 2, index);
    ExpectNearTrs(two->m_Transforms[0], target->m_Transforms[3], 0.0F);
    for (int i = 0; i < 3; ++i)
        ExpectNearTrs(trsX(), target->m_Transforms[i], 0.0F);
    ExpectNear4(math::toAffine(two->m_Transforms[0]).c1, affine->m_Transforms[3].c1, 0.0F);
    const int32_t pastTheEnd[2] = {9, 0};
    SkeletonPoseCopy(*two, *target, 2, pastTheEnd);
    ExpectNearTrs(two->m_Transforms[1], target->m_Transforms[0], 0.0F);
}

TEST_F(SkeletonTest, FindNodeTakesTheFirstMatchAndTheReverseIndexTheLastSource)
{
    Skeleton* source = Make({-1, 0, 0}, {10, 20, 30});
    Skeleton* destination = Make({-1, 0, 1, 1}, {30, 20, 20, 40});
    EXPECT_EQ(1, SkeletonFindNode(*destination, 20));
    EXPECT_EQ(-1, SkeletonFindNode(*destination, 10));
    int32_t index[3];
    SkeletonBuildIndexArray(index, *source, *destination);
    EXPECT_EQ(-1, index[0]);
    EXPECT_EQ(1, index[1]);
    EXPECT_EQ(0, index[2]);

    const int32_t shared[3] = {2, 2, -1};
    int32_t reverse[4];
    SkeletonBuildReverseIndexArray(reverse, shared, *source, *destination);
    EXPECT_EQ(-1, reverse[0]);
    EXPECT_EQ(-1, reverse[1]);
    EXPECT_EQ(1, reverse[2]);
    EXPECT_EQ(-1, reverse[3]);
}

TEST_F(SkeletonTest, TrsToAffineMatchesTheMatrixOfTheSameTransform)
{
    std::mt19937 random(7);
    for (int n = 0; n < 20; ++n)
    {
        const trsX x = RandomTransform(random);
        Matrix4x4f expected;
        expected.SetTRS(math::float4ToVector3(x.t), math::float4ToQuaternion(x.q), math::float4ToVector3(x.s));
        const Matrix4x4f actual = math::affineToMatrix(math::toAffine(x));
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(expected.m_Data[i], actual.m_Data[i], 1e-6F) << "element " << i;
    }
}

TEST_F(SkeletonTest, LocalToGlobalToLocalRoundTripsOnThirtyNodes)
{
    std::vector<int32_t> parents{-1};
    std::mt19937 random(11);
    for (int i = 1; i < 30; ++i)
        parents.push_back((int32_t)(random() % (unsigned)i));
    Skeleton* s = Make(parents);
    SkeletonPose* local = Pose<trsX>(*s);
    SkeletonPose* global = Pose<trsX>(*s);
    SkeletonPose* back = Pose<trsX>(*s);
    SkeletonPoseAffine* affineLocal = Pose<math::affineX>(*s);
    SkeletonPoseAffine* affineGlobal = Pose<math::affineX>(*s);
    SkeletonPoseAffine* affineBack = Pose<math::affineX>(*s);
    for (int i = 0; i < 30; ++i)
        local->m_Transforms[i] = RandomTransform(random);
    SkeletonPoseComputeGlobal(*s, *local, *global);
    SkeletonPoseCopy(*local, *affineLocal);
    SkeletonPoseComputeGlobal(*s, *affineLocal, *affineGlobal);
    for (int i = 0; i < 30; ++i)
    {
        SkeletonPoseComputeLocal(*s, *global, *back, i, i);
        ExpectNearTrs(local->m_Transforms[i], back->m_Transforms[i], 1e-5F);
        SkeletonPoseComputeLocal(*s, *affineGlobal, *affineBack, i, i);
        const math::affineX& expected = affineLocal->m_Transforms[i];
        const math::affineX& actual = affineBack->m_Transforms[i];
        ExpectNear4(expected.c0, actual.c0, 1e-4F);
        ExpectNear4(expected.c2, actual.c2, 1e-4F);
        ExpectNear4(expected.t, actual.t, 1e-4F);
    }
    // The chain form from the deepest node to the root gives the same globals.
    SkeletonPose* chain = Pose<trsX>(*s);
    SkeletonPoseComputeGlobal(*s, *local, *chain, 29, 0);
    for (int i = 29; i != -1; i = parents[i])
        ExpectNearTrs(global->m_Transforms[i], chain->m_Transforms[i], 1e-5F);
}

TEST_F(SkeletonTest, ChainFormsStopAtTheStopIndex)
{
    Skeleton* s = Make({-1, 0, 1, 2});
    SkeletonPose* local = Pose<trsX>(*s);
    SkeletonPose* global = Pose<trsX>(*s);
    std::mt19937 random(13);
    for (int i = 0; i < 4; ++i)
        local->m_Transforms[i] = RandomTransform(random);
    SkeletonPoseComputeGlobal(*s, *local, *global);
    const trsX stale = global->m_Transforms[1];
    local->m_Transforms[1] = RandomTransform(random);
    local->m_Transforms[2] = RandomTransform(random);
    SkeletonPoseComputeGlobal(*s, *local, *global, 2, 2);  // node 2 alone, from node 1's stale global
    ExpectNearTrs(stale, global->m_Transforms[1], 0.0F);
    ExpectNearTrs(math::mul(stale, local->m_Transforms[2]), global->m_Transforms[2], 1e-6F);

    SkeletonPose* back = Pose<trsX>(*s);
    SkeletonPoseComputeLocal(*s, *global, *back, 3, 2);  // nodes 3 and 2
    ExpectNearTrs(trsX(), back->m_Transforms[1], 0.0F);
    ExpectNearTrs(math::invMul(global->m_Transforms[1], global->m_Transforms[2]), back->m_Transforms[2], 0.0F);
}

TEST_F(SkeletonTest, RotationOnlyFormsLeaveTranslationAndScale)
{
    Skeleton* s = Make({-1, 0, 1});
    SkeletonPose* local = Pose<trsX>(*s);
    SkeletonPose* global = Pose<trsX>(*s);
    std::mt19937 random(17);
    for (int i = 0; i < 3; ++i)
    {
        local->m_Transforms[i] = RandomTransform(random);
        global->m_Transforms[i] = RandomTransform(random);
    }
    const trsX before = global->m_Transforms[2];
    SkeletonPoseComputeGlobalQ(*s, *local, *global, 2, 0);
    ExpectNear4(before.t, global->m_Transforms[2].t, 0.0F);
    ExpectNear4(before.s, global->m_Transforms[2].s, 0.0F);
    const float4 expected = math::quatMul(math::quatMul(local->m_Transforms[0].q, local->m_Transforms[1].q),
                                          local->m_Transforms[2].q);
    ExpectNear4(expected, global->m_Transforms[2].q, 1e-5F);

    SkeletonPose* back = Pose<trsX>(*s);
    SkeletonPoseComputeLocalQ(*s, *global, *back, 2, 0);
    for (int i = 0; i < 3; ++i)
    {
        ExpectNear4(local->m_Transforms[i].q, back->m_Transforms[i].q, 1e-5F);
        ExpectNear4(math::float4_zero(), back->m_Transforms[i].t, 0.0F);
    }
}

TEST_F(SkeletonTest, DegenerateAffineParentCountsAsTheIdentity)
{
    math::affineX parent;
    parent.c0 = float4(1e-3F, 0.0F, 0.0F, 0.0F);
    parent.c1 = float4(0.0F, 1e-3F, 0.0F, 0.0F);
    parent.c2 = float4(0.0F, 0.0F, 1e-3F, 0.0F);  // determinant 1e-9
    parent.t = float4(1.0F, 2.0F, 3.0F, 1.0F);
    std::mt19937 random(19);
    const math::affineX global = math::toAffine(RandomTransform(random));
    const math::affineX local = math::invMul(parent, global);
    ExpectNear4(global.c0, local.c0, 0.0F);
    ExpectNear4(global.c2, local.c2, 0.0F);
    ExpectNear4(global.t - parent.t, local.t * float4(1.0F, 1.0F, 1.0F, 0.0F), 1e-6F);
}
