#include "Runtime/zevuvaz/animation/BlendTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "Runtime/Animation/AnimationClipTestSupport.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/zevuvaz/animation/AnimationSet.h"
#include "Runtime/zevuvaz/animation/TestBlendTree.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;

namespace
{
const uint32_t kX = 101, kY = 102, kA = 103, kB = 104, kC = 105;

// Float parameters kX, kY, kA, kB, kC and the records to evaluate a tree with.
class BlendTreeTest : public testing::Test
{
protected:
    BlendTreeTest() : arena(4096)
    {
        parameters = CreateValueArrayConstant(kValueFloat, 5, arena);
        const uint32_t ids[] = {kX, kY, kA, kB, kC};
        for (uint32_t i = 0; i < 5; ++i)
            parameters->m_ValueArray[i].m_ID = ids[i];
        values = CreateValueArray(parameters, arena);
        input = CreateBlendTreeInput(parameters, values, arena);
    }

    void Set(uint32_t id, float value) { values->m_FloatValues[FindValueIndex(parameters, id)] = value; }

    // The tree's leaves with weight, after checking the tree.
    std::vector<BlendTreeLeafOutput> Evaluate(const std::vector<TestBlendNode>& nodes, const AnimationSet* set = nullptr)
    {
        const BlendTreeConstant* tree = MakeTestBlendTree(nodes, arena);
        const uint32_t leaves = GetBlendTreeLeafCount(*tree);
        EXPECT_TRUE(IsValidBlendTree(*tree, set != nullptr ? set->m_ClipCount : 16, leaves));
        BlendTreeOutput* output = CreateBlendTreeOutput(leaves, arena);
        BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(tree->nodeCount, arena);
        EvaluateBlendTree(*tree, *input, *output, *workspace, set);
        duration = output->duration;
        std::vector<BlendTreeLeafOutput> result;
        for (uint32_t i = 0; i < output->leafCount && output->leaves[i].clipIndex != -1; ++i)
            result.push_back(output->leaves[i]);
        return result;
    }

    // Child weights of one 2D node of the given positions.
    std::vector<float> Weights2d(uint32_t type, const std::vector<Vector2f>& positions, float x, float y)
    {
        TestBlendNode node;
        node.type = type;
        node.positions = positions;
        for (uint32_t i = 0; i < positions.size(); ++i)
            node.children.push_back(i + 1);
        std::vector<TestBlendNode> nodes{node};
        for (uint32_t i = 0; i < positions.size(); ++i)
            nodes.push_back(TestLeaf((int32_t)i));
        const BlendTreeConstant* tree = MakeTestBlendTree(nodes, arena);
        EXPECT_TRUE(IsValidBlendTree(*tree, 16, 16));
        BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(tree->nodeCount, arena);
        std::vector<float> weights(positions.size(), -1.0F);
        GetWeights(*tree->nodes[0], *workspace, weights.data(), x, y);
        return weights;
    }

    memory::ChainedAllocator arena;
    ValueArrayConstant* parameters;
    ValueArray* values;
    BlendTreeInput* input;
    float duration = 0.0F;
};

TestBlendNode OneD(std::vector<float> thresholds)
{
    TestBlendNode node;
    node.parameter = kX;
    node.thresholds = thresholds;
    for (uint32_t i = 0; i < thresholds.size(); ++i)
        node.children.push_back(i + 1);
    return node;
}

TestBlendNode Direct(std::vector<uint32_t> ids, bool normalize)
{
    TestBlendNode node;
    node.type = kBlendDirect;
    node.directParameters = ids;
    node.normalize = normalize;
    for (uint32_t i = 0; i < ids.size(); ++i)
        node.children.push_back(i + 1);
    return node;
}

const std::vector<Vector2f> kCross{{0.0F, 0.0F}, {1.0F, 0.0F}, {0.0F, 1.0F}, {-1.0F, 0.0F}, {0.0F, -1.0F}};
}

TEST(BlendTree1d, ThresholdsShareTheWeightBetweenTheTwoNeighboursOfTheClampedInput)
{
    const struct
    {
        std::vector<float> thresholds;
        float x;
        std::vector<float> weights;
    } cases[] = {
        {{0.0F, 1.0F, 2.0F}, 1.5F, {0.0F, 0.5F, 0.5F}},
        {{0.0F, 1.0F, 2.0F}, -3.0F, {1.0F, 0.0F, 0.0F}},
        {{0.0F, 1.0F, 2.0F}, 5.0F, {0.0F, 0.0F, 1.0F}},
        {{0.0F, 1.0F, 2.0F}, 1.0F, {0.0F, 1.0F, 0.0F}},
        // Equal thresholds: both children whole.
        {{1.0F, 1.0F}, 1.0F, {1.0F, 1.0F}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        Blend1dDataConstant data{(uint32_t)c.thresholds.size(), {}};
        data.thresholds.Set(const_cast<float*>(c.thresholds.data()));
        std::vector<float> weights(c.thresholds.size(), -1.0F);
        GetWeights1d(data, weights.data(), c.x);
        for (size_t i = 0; i < weights.size(); ++i)
            EXPECT_FLOAT_EQ(c.weights[i], weights[i]) << i;
    }
}

TEST_F(BlendTreeTest, SimpleDirectionalWeighsTheTwoChildrenAroundTheInputAndTheCentre)
{
    const std::vector<float> inside = Weights2d(kBlend2DSimpleDirectional, kCross, 0.5F, 0.5F);
    const std::vector<float> expected{0.0F, 0.5F, 0.5F, 0.0F, 0.0F};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], inside[i], 1e-6F) << i;

    // Beyond the unit circle between (1, 0) and (0, 1): no centre, the two rescaled to 1.
    const std::vector<float> outside = Weights2d(kBlend2DSimpleDirectional, kCross, 2.0F, 1.0F);
    EXPECT_EQ(0.0F, outside[0]);
    EXPECT_NEAR(2.0F / 3.0F, outside[1], 1e-6F);
    EXPECT_NEAR(1.0F / 3.0F, outside[2], 1e-6F);
    EXPECT_NEAR(1.0F, outside[1] + outside[2], 1e-6F);

    // At the origin the centre child takes everything.
    EXPECT_EQ(1.0F, Weights2d(kBlend2DSimpleDirectional, kCross, 0.0F, 0.0F)[0]);
}

TEST_F(BlendTreeTest, SimpleDirectionalWinnersOnOneLineThroughTheOriginLeaveTheWeightToTheCentre)
{
    // (1, 0) wins one side and (-1, 0) the other: they span no triangle, and
    // without a centre child the weight is spread evenly instead of divided by 0.
    const std::vector<float> weights = Weights2d(kBlend2DSimpleDirectional, {{1.0F, 0.0F}, {-1.0F, 0.0F}}, 0.0F, 1.0F);
    EXPECT_FLOAT_EQ(0.5F, weights[0]);
    EXPECT_FLOAT_EQ(0.5F, weights[1]);
}

TEST_F(BlendTreeTest, FreeformWeightsAreWholeAtAChildAndSumToOneEverywhere)
{
    const std::vector<Vector2f> positions{{0.0F, 0.0F}, {1.0F, 0.0F}, {0.0F, 1.5F}, {-1.0F, 0.5F}, {0.5F, -1.0F}};
    for (uint32_t type : {kBlend2DFreeformCartesian, kBlend2DFreeformDirectional})
    {
        SCOPED_TRACE(type);
        for (size_t child = 0; child < positions.size(); ++child)
        {
            const std::vector<float> weights = Weights2d(type, positions, positions[child].x, positions[child].y);
            for (size_t i = 0; i < positions.size(); ++i)
                EXPECT_NEAR(i == child ? 1.0F : 0.0F, weights[i], 1e-5F) << child << " " << i;
        }
        std::mt19937 random(7);
        std::uniform_real_distribution<float> coordinate(-2.0F, 2.0F);
        for (int n = 0; n < 50; ++n)
        {
            const float x = coordinate(random), y = coordinate(random);
            const std::vector<float> weights = Weights2d(type, positions, x, y);
            float sum = 0.0F;
            for (float w : weights)
            {
                EXPECT_GE(w, 0.0F);
                sum += w;
            }
            EXPECT_NEAR(1.0F, sum, 1e-5F) << x << ", " << y;
        }
    }
}

TEST_F(BlendTreeTest, FreeformCartesianWithNoChildInsideItsBandsSpreadsTheWeightEvenly)
{
    TestBlendNode node;
    node.type = kBlend2DFreeformCartesian;
    node.positions = {{0.0F, 0.0F}, {1.0F, 0.0F}};
    node.children = {1, 2};
    const BlendTreeConstant* tree = MakeTestBlendTree({node, TestLeaf(0), TestLeaf(1)}, arena);
    // Bands ten times too narrow: the midpoint lies outside both.
    Blend2dDataConstant& data = *tree->nodes[0]->data2d;
    for (uint32_t i = 0; i < data.pairScaleCount; ++i)
        data.pairScales[i] *= 10.0F;
    BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(tree->nodeCount, arena);
    float weights[2] = {-1.0F, -1.0F};
    GetWeights(*tree->nodes[0], *workspace, weights, 0.5F, 0.0F);
    EXPECT_EQ(0.5F, weights[0]);
    EXPECT_EQ(0.5F, weights[1]);
}

TEST_F(BlendTreeTest, DirectChildrenWeighTheirParametersNormalisedAboveOne)
{
    const struct
    {
        float a, b, c;
        bool normalize;
        float expected[3];
    } cases[] = {
        {0.8F, 0.6F, 0.0F, true, {0.5714286F, 0.4285714F, 0.0F}},
        {0.8F, 0.6F, 0.0F, false, {0.8F, 0.6F, 0.0F}},
        // A negative parameter weighs 0 but lowers the total: 1.1, not 1.4.
        {0.8F, 0.6F, -0.3F, true, {0.8F / 1.1F, 0.6F / 1.1F, 0.0F}},
    };
    for (const auto& c : cases)
    {
        Set(kA, c.a);
        Set(kB, c.b);
        Set(kC, c.c);
        const std::vector<BlendTreeLeafOutput> leaves =
            Evaluate({Direct({kA, kB, kC}, c.normalize), TestLeaf(0), TestLeaf(1), TestLeaf(2)});
        ASSERT_EQ(2u, leaves.size());
        EXPECT_NEAR(c.expected[0], leaves[0].weight, 1e-5F);
        EXPECT_NEAR(c.expected[1], leaves[1].weight, 1e-5F);
    }
}

TEST_F(BlendTreeTest, OnlyWeightedLeavesAreListedInNodeOrderCountingEveryLeaf)
{
    // Root 1D over (leaf 0, an inner 1D over leaves 1 and 2, leaf 3).
    TestBlendNode root = OneD({0.0F, 1.0F, 2.0F});
    root.children = {1, 2, 5};
    TestBlendNode inner = OneD({0.0F, 1.0F});
    inner.parameter = kY;
    inner.children = {3, 4};
    TestBlendNode mirrored = TestLeaf(7, 0.5F);
    mirrored.mirror = true;
    mirrored.cycleOffset = 0.25F;
    Set(kX, 1.5F);
    Set(kY, 1.0F);
    const std::vector<BlendTreeLeafOutput> leaves = Evaluate({root, TestLeaf(4), inner, TestLeaf(5), mirrored, TestLeaf(6)});
    ASSERT_EQ(2u, leaves.size());
    EXPECT_EQ(7, leaves[0].clipIndex);
    EXPECT_EQ(2, leaves[0].leafIndex);
    EXPECT_FLOAT_EQ(0.5F, leaves[0].weight);
    EXPECT_FLOAT_EQ(2.0F, leaves[0].timeScale);
    EXPECT_TRUE(leaves[0].mirror);
    EXPECT_EQ(0.25F, leaves[0].cycleOffset);
    EXPECT_EQ(6, leaves[1].clipIndex);
    EXPECT_EQ(3, leaves[1].leafIndex);
    EXPECT_FLOAT_EQ(0.5F, leaves[1].weight);
}

TEST_F(BlendTreeTest, DurationWeighsTheClipLengthsAndIsOneWithoutWeight)
{
    EnsureAllClassesRegistered();
    AnimationClip* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    GiveMuscleClip(*clip);  // 2 s long
    AnimationSet* set = CreateAnimationSet(2, 1, 0, arena);
    set->m_ClipConstArray[0].m_Clip = clip;  // entry 1 has no clip: length 0

    // Half on the 2 s clip played at half speed, half on no clip: 0.5 * 4 s.
    Set(kX, 0.5F);
    Evaluate({OneD({0.0F, 1.0F}), TestLeaf(0, 2.0F), TestLeaf(1)}, set);
    EXPECT_FLOAT_EQ(2.0F, duration);
    // Weights below a sum of 1 stretch the duration back to a whole.
    Set(kA, 0.25F);
    Set(kB, 0.0F);
    Evaluate({Direct({kA, kB}, true), TestLeaf(0), TestLeaf(1)}, set);
    EXPECT_FLOAT_EQ(2.0F, duration);
    Set(kA, 0.0F);
    EXPECT_TRUE(Evaluate({Direct({kA, kB}, true), TestLeaf(0), TestLeaf(1)}, set).empty());
    EXPECT_EQ(1.0F, duration);

    DestroyAnimationSet(set, arena);
    DestroySingleObject(clip);
}

TEST_F(BlendTreeTest, TreesThatBreakTheirIndicesOrDataAreRefused)
{
    const std::vector<TestBlendNode> good{OneD({0.0F, 1.0F}), TestLeaf(0), TestLeaf(1)};
    EXPECT_TRUE(IsValidBlendTree(*MakeTestBlendTree(good, arena), 2, 2));

    const struct
    {
        const char* fault;
        void (*spoil)(std::vector<TestBlendNode>&);
        uint32_t clipCount, leafCapacity;
    } cases[] = {
        {"a child before its parent", [](std::vector<TestBlendNode>& n) { n[0].children[0] = 0; }, 2, 2},
        {"a child outside the nodes", [](std::vector<TestBlendNode>& n) { n[0].children[1] = 3; }, 2, 2},
        {"a threshold short", [](std::vector<TestBlendNode>& n) { n[0].thresholds.pop_back(); }, 2, 2},
        {"an unknown rule", [](std::vector<TestBlendNode>& n) { n[0].type = 5; }, 2, 2},
        {"a clip outside the set", [](std::vector<TestBlendNode>& n) { n[2].clip = 2; }, 2, 2},
        {"a leaf with children", [](std::vector<TestBlendNode>& n) { n[1].children = {2}; }, 2, 2},
        {"more leaves than the output", [](std::vector<TestBlendNode>&) {}, 2, 1},
        {"a direct weight short", [](std::vector<TestBlendNode>& n) { n[0] = Direct({kA}, false), n[0].children = {1, 2}; }, 2, 2},
        {"2D positions short", [](std::vector<TestBlendNode>& n) { n[0].type = kBlend2DFreeformCartesian, n[0].positions = {{1.0F, 0.0F}}; }, 2, 2},
    };
    for (const auto& c : cases)
    {
        std::vector<TestBlendNode> nodes = good;
        c.spoil(nodes);
        EXPECT_FALSE(IsValidBlendTree(*MakeTestBlendTree(nodes, arena), c.clipCount, c.leafCapacity)) << c.fault;
    }

    // A neighbour outside the children.
    TestBlendNode node;
    node.type = kBlend2DFreeformDirectional;
    node.positions = {{1.0F, 0.0F}, {0.0F, 1.0F}};
    node.children = {1, 2};
    BlendTreeConstant* tree = MakeTestBlendTree({node, TestLeaf(0), TestLeaf(1)}, arena);
    ASSERT_TRUE(IsValidBlendTree(*tree, 2, 2));
    tree->nodes[0]->data2d->neighbors[1].neighborArray[0] = 2;
    EXPECT_FALSE(IsValidBlendTree(*tree, 2, 2));
}
