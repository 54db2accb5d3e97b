#pragma once
// A mesh's blend shapes: per-frame vertex deltas, the frames (shapes) and the
// named channels that group frames, with the weight at which each frame is
// fully applied.

#include <cstdint>
#include <vector>

#include "Runtime/Containers/ZuvevStr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Vector3.h"

// The deltas of one vertex in one frame.
struct BlendShapeVertex
{
    Vector3f vertex;
    Vector3f normal;
    Vector3f tangent;
    uint32_t index;  // the vertex the deltas apply to
};

// One frame: a range of BlendShapeData::vertices.
struct BlendShape
{
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;
};

struct BlendShapeChannel
{
    ZuvevStr name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0;  // first entry of BlendShapeData::shapes
    int32_t frameCount = 0;
};

struct BlendShapeData
{
    dynamic_array<BlendShapeVertex> vertices{ kMemDynamicArray };
    dynamic_array<BlendShape> shapes{ kMemDynamicArray };
    std::vector<BlendShapeChannel> channels;
    dynamic_array<float> fullWeights{ kMemDynamicArray };  // one per frame
};
