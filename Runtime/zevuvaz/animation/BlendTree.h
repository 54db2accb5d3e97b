#pragma once
// Blend trees: a tree of nodes that divides a state's weight among its clips
// by controller parameters. An inner node gives its weight to its children
// by one of five rules (1D thresholds, 2D simple directional, 2D freeform
// directional, 2D freeform cartesian, direct parameters); EvaluateBlendTree
// walks the nodes once, top-down, and lists the leaves that got weight with
// their clip, time scale, mirror flag and cycle offset, and the tree's
// weighted duration.
//
// Constants are read-only blobs shared by every controller that plays them;
// input, output and workspace belong to one evaluation at a time. Nothing
// here allocates but the Create functions, and nothing reports: a constant
// from outside is checked once with IsValidBlendTree before it is evaluated.

#include <cstdint>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/zevuvaz/ValueArray.h"
#include "Runtime/zevuvaz/memory/Allocator.h"

namespace zevuvaz
{
namespace animation
{
struct AnimationSet;

enum BlendTreeType : uint32_t
{
    kBlend1D = 0,
    kBlend2DSimpleDirectional = 1,
    kBlend2DFreeformDirectional = 2,
    kBlend2DFreeformCartesian = 3,
    kBlendDirect = 4,
};

// One threshold per child, increasing.
struct Blend1dDataConstant
{
    uint32_t thresholdCount;
    OffsetPtr<float> thresholds;
};

// The children a child's band can limit it by.
struct MotionNeighborList
{
    uint32_t count;
    OffsetPtr<uint32_t> neighborArray;
};

// For n children: their positions and lengths, and per pair (i, j) at
// i + n * j the band's vector and scale.
struct Blend2dDataConstant
{
    uint32_t positionCount;
    OffsetPtr<Vector2f> positions;
    uint32_t magnitudeCount;
    OffsetPtr<float> magnitudes;
    uint32_t pairVectorCount;
    OffsetPtr<Vector2f> pairVectors;
    uint32_t pairScaleCount;
    OffsetPtr<float> pairScales;
    uint32_t neighborCount;
    OffsetPtr<MotionNeighborList> neighbors;
};

const uint32_t kNoParameter = 0xFFFFFFFF;

// Per child the key of the float parameter that is its weight (kNoParameter: none).
struct DirectBlendData
{
    uint32_t parameterIdCount;
    OffsetPtr<uint32_t> parameterIds;
    bool normalize;
};

struct BlendTreeNodeConstant
{
    uint32_t blendType;
    uint32_t parameterId;   // 1D, and the x axis of 2D
    uint32_t parameterYId;  // the y axis of 2D
    uint32_t childCount;
    OffsetPtr<uint32_t> childIndices;  // empty for a leaf
    OffsetPtr<Blend1dDataConstant> data1d;
    OffsetPtr<Blend2dDataConstant> data2d;
    OffsetPtr<DirectBlendData> dataDirect;
    int32_t clipIndex;  // into the animation set; -1 for an inner node
    float durationScale;
    float cycleOffset;
    bool mirror;
};

// Node 0 is the root; a node's children come after it.
struct BlendTreeConstant
{
    uint32_t nodeCount;
    OffsetPtr<OffsetPtr<BlendTreeNodeConstant> > nodes;
};

struct BlendTreeInput
{
    const ValueArrayConstant* m_ParameterConstant = nullptr;
    const ValueArray* m_Values = nullptr;
};

struct BlendTreeLeafOutput
{
    float weight = 0.0F;
    int32_t clipIndex = 0;
    float timeScale = 1.0F;
    bool mirror = false;
    float cycleOffset = 0.0F;
    int32_t leafIndex = 0;  // among all the tree's leaves in node order, weightless ones counted
};

struct BlendTreeOutput
{
    BlendTreeLeafOutput* leaves;  // leafCount records; unused ones have clipIndex -1
    uint32_t leafCount;
    float duration;
};

struct BlendTreeWorkspace
{
    float* nodeWeights;
    float* childWeights;
    int32_t* cropIndices;
    Vector2f* blendVectors;
};

// Create functions return null when memory runs out; Destroy accepts null.
BlendTreeInput* CreateBlendTreeInput(const ValueArrayConstant* parameters, const ValueArray* values, memory::Allocator& alloc);
void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& alloc);
BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCount, memory::Allocator& alloc);
void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& alloc);
// size: the node count of the largest tree it serves.
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t size, memory::Allocator& alloc);
void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& alloc);

// Leaves of the tree (nodes with a clip index).
uint32_t GetBlendTreeLeafCount(const BlendTreeConstant& constant);

// False unless every node exists, every child comes after its parent and
// inside the node array, every rule's data has one entry per child (2D:
// n x n pairs, neighbours among the children), every leaf's clip is below
// clipCount and the tree has at most leafCapacity leaves. Evaluation relies
// on a tree that passed.
bool IsValidBlendTree(const BlendTreeConstant& constant, uint32_t clipCount, uint32_t leafCapacity);

// The output's leaves and duration for the parameters; the clips' lengths
// come from the set (null: every length 0). A workspace of the tree's node
// count and an output of at least its leaf count.
void EvaluateBlendTree(const BlendTreeConstant& constant, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const AnimationSet* set);

// The child weights of one inner node for parameter values (x, y); direct
// nodes only clear them (EvaluateBlendTree weighs their children).
void GetWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* weights, float x, float y);
void GetWeights1d(const Blend1dDataConstant& data, float* weights, float x);
float WeightForIndex(const float* thresholds, uint32_t count, uint32_t index, float x);
void GetWeightsSimpleDirectional(const Blend2dDataConstant& data, float* weights, int32_t* cropIndices,
                                 Vector2f* blendVectors, float x, float y, bool precompute);
void GetWeightsFreeformDirectional(const Blend2dDataConstant& data, float* weights, int32_t* cropIndices,
                                   Vector2f* blendVectors, float x, float y, bool precompute);
void GetWeightsFreeformCartesian(const Blend2dDataConstant& data, float* weights, int32_t* cropIndices,
                                 Vector2f* blendVectors, float x, float y, bool precompute);
// The band value of child i against child j for the freeform directional rule.
float GetWeightFreeformDirectional(const Blend2dDataConstant& data, const Vector2f* blendVectors, int32_t i, int32_t j,
                                   const Vector2f& input);
}
}
