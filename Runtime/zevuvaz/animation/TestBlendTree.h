#pragma once
// Blend trees made in code for tests, benchmarks and the fuzz target: a
// list of node descriptions becomes a BlendTreeConstant in the allocator
// (a chained allocator frees it whole). 2D nodes get the data a producer
// derives from the positions: lengths, every other child as a neighbour,
// and per pair the cartesian vector pj - pi with scale 1 / |pj - pi|^2, or
// for the freeform directional rule the polar vector (angle from pi to pj,
// |pj| - |pi|) with scale 1.

#include <cmath>
#include <vector>

#include "Runtime/zevuvaz/animation/BlendTree.h"

namespace zevuvaz
{
namespace animation
{
struct TestBlendNode
{
    uint32_t type = kBlend1D;
    uint32_t parameter = 0;
    uint32_t parameterY = 0;
    std::vector<uint32_t> children;
    std::vector<float> thresholds;       // 1D
    std::vector<Vector2f> positions;     // 2D
    std::vector<uint32_t> directParameters;  // direct
    bool normalize = false;
    int32_t clip = -1;  // a leaf's clip
    float durationScale = 1.0F;
    float cycleOffset = 0.0F;
    bool mirror = false;
};

inline TestBlendNode TestLeaf(int32_t clip, float durationScale = 1.0F)
{
    TestBlendNode leaf;
    leaf.clip = clip;
    leaf.durationScale = durationScale;
    return leaf;
}

template<class T>
T* TestBlendArray(const std::vector<T>& values, memory::Allocator& alloc)
{
    T* out = alloc.ConstructArray<T>(values.size(), alignof(T) < 4 ? 4 : alignof(T));
    for (size_t i = 0; i < values.size(); ++i)
        out[i] = values[i];
    return out;
}

inline Blend2dDataConstant* MakeTestBlend2dData(uint32_t type, const std::vector<Vector2f>& p, memory::Allocator& alloc)
{
    const uint32_t n = (uint32_t)p.size();
    Blend2dDataConstant* d = alloc.Construct<Blend2dDataConstant>(8);
    std::vector<float> magnitudes(n), scales((size_t)n * n, 0.0F);
    std::vector<Vector2f> pairs((size_t)n * n);
    for (uint32_t i = 0; i < n; ++i)
        magnitudes[i] = std::sqrt(p[i].x * p[i].x + p[i].y * p[i].y);
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = 0; j < n; ++j)
        {
            if (i == j)
                continue;
            if (type == kBlend2DFreeformDirectional)
            {
                const float angle = std::atan2(p[i].x * p[j].y - p[i].y * p[j].x, p[i].x * p[j].x + p[i].y * p[j].y);
                pairs[i + n * j] = Vector2f(angle, magnitudes[j] - magnitudes[i]);
                scales[i + n * j] = 1.0F;
            }
            else
            {
                const Vector2f v = p[j] - p[i];
                pairs[i + n * j] = v;
                const float length2 = v.x * v.x + v.y * v.y;
                scales[i + n * j] = length2 > 0.0F ? 1.0F / length2 : 0.0F;
            }
        }
    d->positionCount = d->magnitudeCount = d->neighborCount = n;
    d->pairVectorCount = d->pairScaleCount = n * n;
    d->positions.Set(TestBlendArray(p, alloc));
    d->magnitudes.Set(TestBlendArray(magnitudes, alloc));
    d->pairVectors.Set(TestBlendArray(pairs, alloc));
    d->pairScales.Set(TestBlendArray(scales, alloc));
    MotionNeighborList* lists = alloc.ConstructArray<MotionNeighborList>(n, 8);
    for (uint32_t i = 0; i < n; ++i)
    {
        std::vector<uint32_t> others;
        for (uint32_t j = 0; j < n; ++j)
            if (j != i)
                others.push_back(j);
        lists[i].count = (uint32_t)others.size();
        lists[i].neighborArray.Set(TestBlendArray(others, alloc));
    }
    d->neighbors.Set(lists);
    return d;
}

inline BlendTreeConstant* MakeTestBlendTree(const std::vector<TestBlendNode>& nodes, memory::Allocator& alloc)
{
    BlendTreeConstant* tree = alloc.Construct<BlendTreeConstant>(8);
    tree->nodeCount = (uint32_t)nodes.size();
    OffsetPtr<BlendTreeNodeConstant>* array = alloc.ConstructArray<OffsetPtr<BlendTreeNodeConstant> >(nodes.size(), 8);
    tree->nodes.Set(array);
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const TestBlendNode& d = nodes[i];
        BlendTreeNodeConstant* node = alloc.Construct<BlendTreeNodeConstant>(8);
        array[i].Set(node);
        node->blendType = d.type;
        node->parameterId = d.parameter;
        node->parameterYId = d.parameterY;
        node->childCount = (uint32_t)d.children.size();
        node->childIndices.Set(TestBlendArray(d.children, alloc));
        node->clipIndex = d.clip;
        node->durationScale = d.durationScale;
        node->cycleOffset = d.cycleOffset;
        node->mirror = d.mirror;
        if (d.clip != -1 || d.children.empty())
            continue;
        if (d.type == kBlend1D)
        {
            Blend1dDataConstant* data = alloc.Construct<Blend1dDataConstant>(8);
            data->thresholdCount = (uint32_t)d.thresholds.size();
            data->thresholds.Set(TestBlendArray(d.thresholds, alloc));
            node->data1d.Set(data);
        }
        else if (d.type == kBlendDirect)
        {
            DirectBlendData* data = alloc.Construct<DirectBlendData>(8);
            data->parameterIdCount = (uint32_t)d.directParameters.size();
            data->parameterIds.Set(TestBlendArray(d.directParameters, alloc));
            data->normalize = d.normalize;
            node->dataDirect.Set(data);
        }
        else
            node->data2d.Set(MakeTestBlend2dData(d.type, d.positions, alloc));
    }
    return tree;
}
}
}
