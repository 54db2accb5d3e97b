#include "Runtime/zevuvaz/animation/BlendTree.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/zevuvaz/animation/AnimationSet.h"

namespace zevuvaz
{
namespace animation
{
namespace
{
const float kInvPi = 0.31830987F;
// Two side winners closer to one line through the origin than this span no
// triangle with it.
const float kMinDeterminant = 1e-6F;

bool IsZero(const Vector2f& v) { return v.x == 0.0F && v.y == 0.0F; }

float FloatParameter(const BlendTreeInput& input, uint32_t id, bool& found)
{
    const int32_t at = FindValueIndex(input.m_ParameterConstant, id);
    found = at >= 0 && input.m_Values != nullptr;
    if (!found)
        return 0.0F;
    const uint32_t index = input.m_ParameterConstant->m_ValueArray[at].m_Index;
    found = index < input.m_Values->m_FloatCount;
    return found ? input.m_Values->m_FloatValues[index] : 0.0F;
}

void NormalizeWeights(float* weights, uint32_t count)
{
    float sum = 0.0F;
    for (uint32_t i = 0; i < count; ++i)
        sum += weights[i];
    if (sum > 0.0F)
        for (uint32_t i = 0; i < count; ++i)
            weights[i] /= sum;
    else
        for (uint32_t i = 0; i < count; ++i)
            weights[i] = 1.0F / (float)count;
}

// The smallest band value below 1 per child, -1 once one is at most 0.
template<class Band>
void PrecomputeCrop(uint32_t count, int32_t* cropIndices, Band band)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        cropIndices[i] = -1;
        float smallest = 1.0F;
        for (uint32_t j = 0; j < count; ++j)
        {
            if (j == i)
                continue;
            const float h = band(i, j);
            if (h <= 0.0F)
            {
                cropIndices[i] = -1;
                break;
            }
            if (h < smallest)
            {
                smallest = h;
                cropIndices[i] = (int32_t)j;
            }
        }
    }
}

bool Has2dArrays(const Blend2dDataConstant& d, uint32_t n)
{
    const uint64_t pairs = (uint64_t)n * n;
    if (d.positionCount != n || d.magnitudeCount != n || d.pairVectorCount != pairs || d.pairScaleCount != pairs ||
        d.neighborCount != n)
        return false;
    if (n != 0 && (d.positions.IsNull() || d.magnitudes.IsNull() || d.pairVectors.IsNull() || d.pairScales.IsNull() ||
                   d.neighbors.IsNull()))
        return false;
    for (uint32_t i = 0; i < n; ++i)
    {
        const MotionNeighborList& list = d.neighbors[i];
        if (list.count != 0 && list.neighborArray.IsNull())
            return false;
        for (uint32_t k = 0; k < list.count; ++k)
            if (list.neighborArray[k] >= n)
                return false;
    }
    return true;
}
}

BlendTreeInput* CreateBlendTreeInput(const ValueArrayConstant* parameters, const ValueArray* values, memory::Allocator& alloc)
{
    void* p = alloc.Allocate(sizeof(BlendTreeInput), 8);
    if (p == nullptr)
        return nullptr;
    BlendTreeInput* input = new (p) BlendTreeInput();
    input->m_ParameterConstant = parameters;
    input->m_Values = values;
    return input;
}

void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& alloc)
{
    alloc.Deallocate(input);
}

BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCount, memory::Allocator& alloc)
{
    void* p = alloc.Allocate(sizeof(BlendTreeOutput), 8);
    if (p == nullptr)
        return nullptr;
    BlendTreeOutput* output = new (p) BlendTreeOutput{nullptr, leafCount, 0.0F};
    if (leafCount != 0)
    {
        void* leaves = alloc.Allocate(sizeof(BlendTreeLeafOutput) * leafCount, 4);
        if (leaves == nullptr)
        {
            alloc.Deallocate(output);
            return nullptr;
        }
        output->leaves = static_cast<BlendTreeLeafOutput*>(leaves);
        for (uint32_t i = 0; i < leafCount; ++i)
            new (&output->leaves[i]) BlendTreeLeafOutput();
    }
    return output;
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& alloc)
{
    if (output == nullptr)
        return;
    alloc.Deallocate(output->leaves);
    alloc.Deallocate(output);
}

BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t size, memory::Allocator& alloc)
{
    void* p = alloc.Allocate(sizeof(BlendTreeWorkspace), 8);
    if (p == nullptr)
        return nullptr;
    BlendTreeWorkspace* workspace = new (p) BlendTreeWorkspace{nullptr, nullptr, nullptr, nullptr};
    workspace->nodeWeights = alloc.ConstructArray<float>(size, 4);
    workspace->childWeights = alloc.ConstructArray<float>(size, 4);
    workspace->cropIndices = alloc.ConstructArray<int32_t>(size, 4);
    workspace->blendVectors = alloc.ConstructArray<Vector2f>(size, 4);
    if (size != 0 && (workspace->nodeWeights == nullptr || workspace->childWeights == nullptr ||
                      workspace->cropIndices == nullptr || workspace->blendVectors == nullptr))
    {
        DestroyBlendTreeWorkspace(workspace, alloc);
        return nullptr;
    }
    return workspace;
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& alloc)
{
    if (workspace == nullptr)
        return;
    alloc.Deallocate(workspace->nodeWeights);
    alloc.Deallocate(workspace->childWeights);
    alloc.Deallocate(workspace->cropIndices);
    alloc.Deallocate(workspace->blendVectors);
    alloc.Deallocate(workspace);
}

uint32_t GetBlendTreeLeafCount(const BlendTreeConstant& constant)
{
    uint32_t leaves = 0;
    for (uint32_t i = 0; i < constant.nodeCount; ++i)
        if (!constant.nodes[i].IsNull() && constant.nodes[i]->clipIndex != -1)
            ++leaves;
    return leaves;
}

bool IsValidBlendTree(const BlendTreeConstant& constant, uint32_t clipCount, uint32_t leafCapacity)
{
    if (constant.nodeCount == 0 || constant.nodes.IsNull())
        return false;
    uint32_t leaves = 0;
    for (uint32_t i = 0; i < constant.nodeCount; ++i)
    {
        if (constant.nodes[i].IsNull())
            return false;
        const BlendTreeNodeConstant& node = *constant.nodes[i];
        if (node.clipIndex != -1)
        {
            // A leaf: a clip of the set and no children.
            if (node.clipIndex < 0 || (uint32_t)node.clipIndex >= clipCount || node.childCount != 0)
                return false;
            ++leaves;
            continue;
        }
        const uint32_t n = node.childCount;
        if (n == 0)
            continue;
        if (node.childIndices.IsNull())
            return false;
        for (uint32_t k = 0; k < n; ++k)
            if (node.childIndices[k] <= i || node.childIndices[k] >= constant.nodeCount)
                return false;
        switch (node.blendType)
        {
            case kBlend1D:
                if (node.data1d.IsNull() || node.data1d->thresholdCount != n || node.data1d->thresholds.IsNull())
                    return false;
                break;
            case kBlend2DSimpleDirectional:
            case kBlend2DFreeformDirectional:
            case kBlend2DFreeformCartesian:
                if (node.data2d.IsNull() || !Has2dArrays(*node.data2d, n))
                    return false;
                break;
            case kBlendDirect:
                if (node.dataDirect.IsNull() || node.dataDirect->parameterIdCount != n || node.dataDirect->parameterIds.IsNull())
                    return false;
                break;
            default:
                return false;
        }
    }
    return leaves <= leafCapacity;
}

void EvaluateBlendTree(const BlendTreeConstant& constant, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const AnimationSet* set)
{
    for (uint32_t i = 0; i < output.leafCount; ++i)
        output.leaves[i].clipIndex = -1;
    output.duration = 0.0F;
    if (constant.nodeCount == 0)
        return;
    float* nodeWeights = workspace.nodeWeights;
    float* childWeights = workspace.childWeights;
    nodeWeights[0] = 1.0F;
    float sum = 0.0F;
    uint32_t next = 0;
    int32_t leafCounter = 0;
    for (uint32_t i = 0; i < constant.nodeCount; ++i)
    {
        const BlendTreeNodeConstant& node = *constant.nodes[i];
        const float weight = nodeWeights[i];
        if (node.clipIndex != -1)
        {
            if (weight > 0.0F)
            {
                BlendTreeLeafOutput& leaf = output.leaves[next++];
                leaf.weight = weight;
                leaf.clipIndex = node.clipIndex;
                leaf.timeScale = node.durationScale != 0.0F ? 1.0F / node.durationScale : 1.0F;
                leaf.mirror = node.mirror;
                leaf.cycleOffset = node.cycleOffset;
                leaf.leafIndex = leafCounter;
                const float length = set != nullptr ? GetAnimationSetClipLength(*set, node.clipIndex) : 0.0F;
                output.duration += std::fabs(length * node.durationScale) * weight;
                sum += weight;
            }
            ++leafCounter;
            continue;
        }
        const uint32_t n = node.childCount;
        if (n == 0)
            continue;
        // A node whose parameters the controller lacks gives its children nothing.
        std::fill(childWeights, childWeights + n, 0.0F);
        if (node.blendType == kBlend1D)
        {
            bool found;
            const float x = FloatParameter(input, node.parameterId, found);
            if (found)
                GetWeights(node, workspace, childWeights, x, 0.0F);
        }
        else if (node.blendType == kBlendDirect)
        {
            const DirectBlendData& direct = *node.dataDirect;
            float total = 0.0F;
            for (uint32_t k = 0; k < n; ++k)
            {
                bool found = false;
                const float d = direct.parameterIds[k] != kNoParameter ? FloatParameter(input, direct.parameterIds[k], found) : 0.0F;
                childWeights[k] = std::max(d, 0.0F);
                total += d;
            }
            if (total > 1.0F && direct.normalize)
                for (uint32_t k = 0; k < n; ++k)
                    childWeights[k] /= total;
        }
        else
        {
            bool foundX, foundY;
            const float x = FloatParameter(input, node.parameterId, foundX);
            const float y = FloatParameter(input, node.parameterYId, foundY);
            if (foundX && foundY)
                GetWeights(node, workspace, childWeights, x, y);
        }
        for (uint32_t k = 0; k < n; ++k)
            nodeWeights[node.childIndices[k]] = childWeights[k] * weight;
    }
    if (sum == 0.0F)
        output.duration = 1.0F;
    else if (sum < 1.0F)
        output.duration /= sum;
}

void GetWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* weights, float x, float y)
{
    switch (node.blendType)
    {
        case kBlend1D:
            GetWeights1d(*node.data1d, weights, x);
            break;
        case kBlend2DSimpleDirectional:
            GetWeightsSimpleDirectional(*node.data2d, weights, workspace.cropIndices, workspace.blendVectors, x, y, false);
            break;
        case kBlend2DFreeformDirectional:
            GetWeightsFreeformDirectional(*node.data2d, weights, workspace.cropIndices, workspace.blendVectors, x, y, false);
            break;
        case kBlend2DFreeformCartesian:
            GetWeightsFreeformCartesian(*node.data2d, weights, workspace.cropIndices, workspace.blendVectors, x, y, false);
            break;
        default:
            std::fill(weights, weights + node.childCount, 0.0F);
            break;
    }
}

float WeightForIndex(const float* t, uint32_t count, uint32_t i, float x)
{
    float c;
    if (x >= t[i])
    {
        if (i + 1 == count)
            return 1.0F;
        if (x > t[i + 1])
            return 0.0F;
        c = t[i + 1];
    }
    else
    {
        if (i == 0)
            return 1.0F;
        if (x < t[i - 1])
            return 0.0F;
        c = t[i - 1];
    }
    return t[i] - c == 0.0F ? 1.0F : (x - c) / (t[i] - c);
}

void GetWeights1d(const Blend1dDataConstant& data, float* weights, float x)
{
    const uint32_t count = data.thresholdCount;
    if (count == 0)
        return;
    const float* t = data.thresholds.Get();
    x = std::min(std::max(x, t[0]), t[count - 1]);
    for (uint32_t i = 0; i < count; ++i)
        weights[i] = WeightForIndex(t, count, i, x);
}

void GetWeightsSimpleDirectional(const Blend2dDataConstant& data, float* weights, int32_t*, Vector2f*, float x, float y,
                                 bool)
{
    const uint32_t count = data.positionCount;
    if (weights == nullptr || data.positions.IsNull() || count == 0)
        return;
    std::fill(weights, weights + count, 0.0F);
    if (count == 1)
    {
        weights[0] = 1.0F;
        return;
    }
    const Vector2f* positions = data.positions.Get();
    const Vector2f p(x, y);
    if (IsZero(p))
    {
        for (uint32_t i = 0; i < count; ++i)
            if (IsZero(positions[i]))
            {
                weights[i] = 1.0F;
                return;
            }
        for (uint32_t i = 0; i < count; ++i)
            weights[i] = 1.0F / (float)count;
        return;
    }
    int32_t centre = -1, first = -1, second = -1;
    float firstDot = -100000.0F, secondDot = -100000.0F;
    for (uint32_t i = 0; i < count; ++i)
    {
        const Vector2f& position = positions[i];
        if (IsZero(position))
        {
            if (centre >= 0)
                return;  // two centres: no weights
            centre = (int32_t)i;
            continue;
        }
        const Vector2f u = position / Magnitude(position);
        const float dot = Dot(u, p);
        const float cross = u.x * y - u.y * x;
        if (cross > 0.0F)
        {
            if (dot > firstDot)
            {
                firstDot = dot;
                first = (int32_t)i;
            }
        }
        else if (dot > secondDot)
        {
            secondDot = dot;
            second = (int32_t)i;
        }
    }
    float centreWeight = 1.0F;
    if (first >= 0 && second >= 0)
    {
        const Vector2f& a = positions[first];
        const Vector2f& b = positions[second];
        const float det = a.x * b.y - a.y * b.x;
        // Winners on one line through the origin span no triangle: the side has none.
        if (std::fabs(det) >= kMinDeterminant)
        {
            float wa = (b.y * x - b.x * y) / det;
            float wb = (a.x * y - a.y * x) / det;
            centreWeight = 1.0F - wa - wb;
            if (centreWeight < 0.0F)
            {
                centreWeight = 0.0F;
                const float s = wa + wb;
                wa /= s;
                wb /= s;
            }
            else if (centreWeight > 1.0F)
            {
                centreWeight = 1.0F;
                wa = wb = 0.0F;
            }
            weights[first] = wa;
            weights[second] = wb;
        }
    }
    if (centre >= 0)
        weights[centre] = centreWeight;
    else
        for (uint32_t i = 0; i < count; ++i)
            weights[i] += centreWeight / (float)count;
}

void GetWeightsFreeformCartesian(const Blend2dDataConstant& data, float* weights, int32_t* cropIndices,
                                 Vector2f* blendVectors, float x, float y, bool precompute)
{
    const uint32_t n = data.positionCount;
    const Vector2f p(x, y);
    const Vector2f* positions = data.positions.Get();
    const Vector2f* pairVectors = data.pairVectors.Get();
    const float* pairScales = data.pairScales.Get();
    for (uint32_t i = 0; i < n; ++i)
        blendVectors[i] = p - positions[i];
    auto band = [&](uint32_t i, uint32_t j) { return 1.0F - Dot(blendVectors[i], pairVectors[i + n * j]) * pairScales[i + n * j]; };
    if (precompute)
    {
        PrecomputeCrop(n, cropIndices, band);
        return;
    }
    for (uint32_t i = 0; i < n; ++i)
    {
        float w = 1.0F;
        const MotionNeighborList& neighbors = data.neighbors[i];
        for (uint32_t k = 0; k < neighbors.count; ++k)
        {
            const uint32_t j = neighbors.neighborArray[k];
            if (j == i)
                continue;
            const float h = band(i, j);
            if (h < 0.0F)
            {
                w = 0.0F;
                break;
            }
            w = std::min(w, h);
        }
        weights[i] = w;
    }
    // A zero sum (no child's band holds the input) spreads the weight evenly.
    NormalizeWeights(weights, n);
}

float GetWeightFreeformDirectional(const Blend2dDataConstant& data, const Vector2f* b, int32_t i, int32_t j,
                                   const Vector2f& input)
{
    const uint32_t n = data.positionCount;
    const Vector2f* positions = data.positions.Get();
    const Vector2f v = data.pairVectors[i + n * j];
    const float s = data.pairScales[i + n * j];
    float X, Y;
    if (IsZero(positions[i]))
    {
        X = b[j].x;
        Y = b[i].x;
    }
    else if (IsZero(positions[j]))
    {
        X = Y = b[i].x;
    }
    else
    {
        X = v.x;
        Y = v.x == 0.0F || IsZero(input) ? v.x : b[i].x;
    }
    return 1.0F - (v.y * b[i].y * s + X * Y) / (v.y * v.y + X * X);
}

void GetWeightsFreeformDirectional(const Blend2dDataConstant& data, float* weights, int32_t* cropIndices,
                                   Vector2f* blendVectors, float x, float y, bool precompute)
{
    const uint32_t n = data.positionCount;
    const Vector2f p(x, y);
    const Vector2f* positions = data.positions.Get();
    const float m = Magnitude(p);
    for (uint32_t i = 0; i < n; ++i)
    {
        const Vector2f& position = positions[i];
        const float radial = m - data.magnitudes[i];
        if (IsZero(p) || IsZero(position))
        {
            blendVectors[i] = Vector2f(0.0F, radial);
            continue;
        }
        const float c = std::min(1.0F, std::max(-1.0F, Dot(position, p) / (m * Magnitude(position))));
        float a = std::acos(c);
        if (position.x * p.y - position.y * p.x < 0.0F)
            a = -a;
        blendVectors[i] = Vector2f(a, radial);
    }
    auto band = [&](uint32_t i, uint32_t j) { return GetWeightFreeformDirectional(data, blendVectors, (int32_t)i, (int32_t)j, p); };
    if (precompute)
    {
        PrecomputeCrop(n, cropIndices, band);
        return;
    }
    for (uint32_t i = 0; i < n; ++i)
    {
        float w = 1.0F - std::fabs(blendVectors[i].x) * kInvPi;
        const MotionNeighborList& neighbors = data.neighbors[i];
        for (uint32_t k = 0; k < neighbors.count; ++k)
        {
            const uint32_t j = neighbors.neighborArray[k];
            if (j == i)
                continue;
            const float h = band(i, j);
            if (h <= 0.0F)
            {
                w = 0.0F;
                break;
            }
            w = std::min(w, h);
        }
        weights[i] = w;
    }
    NormalizeWeights(weights, n);
}
}
}
