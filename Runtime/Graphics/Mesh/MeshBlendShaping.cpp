#include "Runtime/Graphics/Mesh/MeshBlendShaping.h"

#include "Runtime/Graphics/Mesh/BlendShapeData.h"
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"
#include "Runtime/Logging/LogAssert.h"

#include <cstring>
#include <vector>

namespace
{
const float kBlendShapeEpsilon = 0.0001F;

inline void AddScaled(uint8_t* target, const Vector3f& delta, float weight)
{
    float v[3];
    std::memcpy(v, target, 12);
    v[0] += delta.x * weight;
    v[1] += delta.y * weight;
    v[2] += delta.z * weight;
    std::memcpy(target, v, 12);
}

// Whether a frame's vertex range lies inside the data's vertices. Blend-shape
// data comes from files: a range past the end is skipped, not read.
bool FrameInRange(const BlendShapeData& data, const BlendShape& frame)
{
    return uint64_t(frame.firstVertex) + uint64_t(frame.vertexCount) <= uint64_t(data.vertices.size());
}

void ApplyFrame(const BlendShapeData& data, uint32_t frame, float weight, const SkinMeshInfo& info, uint8_t* destination)
{
    if (frame >= data.shapes.size() || !FrameInRange(data, data.shapes[frame]))
        return;
    ApplyBlendShape(data.shapes[frame], data.vertices.data(), weight, info, destination);
}

void ApplyChannel(const BlendShapeData& data, const BlendShapeChannel& channel, float weight, const SkinMeshInfo& info, uint8_t* destination)
{
    const int64_t first = channel.frameIndex;
    const int64_t count = channel.frameCount;
    if (first < 0 || count <= 0 || first + count > int64_t(data.fullWeights.size()))
        return;
    const float* full = data.fullWeights.data() + first;
    if (weight < full[0] || count == 1)
    {
        ApplyFrame(data, uint32_t(first), weight / full[0], info, destination);
        return;
    }
    // The first pair whose upper full weight reaches the weight, else the last pair.
    int64_t j = 0;
    while (j < count - 2 && full[j + 1] < weight)
        ++j;
    const float span = full[j + 1] - full[j];
    if (span == 0.0F)
    {
        ApplyFrame(data, uint32_t(first + j + 1), 1.0F, info, destination);
        return;
    }
    const float t = (weight - full[j]) / span;
    ApplyFrame(data, uint32_t(first + j), 1.0F - t, info, destination);
    ApplyFrame(data, uint32_t(first + j + 1), t, info, destination);
}
}

void ApplyBlendShape(const BlendShape& frame, const BlendShapeVertex* vertices, float weight, const SkinMeshInfo& info, uint8_t* destination)
{
    if (!(weight > kBlendShapeEpsilon))
        return;
    if (weight > 1.0F)
        weight = 1.0F;
    const bool normals = info.skinNormals && frame.hasNormals;
    const bool tangents = normals && info.skinTangents && frame.hasTangents;
    const size_t stride = size_t(info.inStride);
    const uint32_t vertexCount = info.vertexCount > 0 ? uint32_t(info.vertexCount) : 0;
    const BlendShapeVertex* end = vertices + frame.firstVertex + frame.vertexCount;
    for (const BlendShapeVertex* v = vertices + frame.firstVertex; v != end; ++v)
    {
        if (v->index >= vertexCount)
            continue;
        uint8_t* target = destination + size_t(v->index) * stride;
        AddScaled(target, v->vertex, weight);
        if (normals)
            AddScaled(target + info.normalOffset, v->normal, weight);
        if (tangents)
            AddScaled(target + info.tangentOffset, v->tangent, weight);
    }
}

void ApplyBlendShapes(const SkinMeshInfo& info, uint8_t* destination)
{
    AssertMsg(info.inStride >= 12 && (!info.skinNormals || info.normalOffset + 12 <= uint32_t(info.inStride)) &&
                  (!info.skinTangents || info.tangentOffset + 12 <= uint32_t(info.inStride)),
              "Blend-shape record whose channels do not fit its stride");
    const size_t count = info.vertexCount > 0 ? size_t(info.vertexCount) : 0;
    std::memcpy(destination, info.inVertices, count * size_t(info.inStride));
    const BlendShapeData& data = *info.blendshapes;
    const size_t channels = data.channels.size();
    for (int c = 0; c < info.blendshapeCount && size_t(c) < channels; ++c)
    {
        const float weight = info.blendshapeWeights[c];
        if (weight > kBlendShapeEpsilon)
            ApplyChannel(data, data.channels[c], weight, info, destination);
    }
}

int GetChannelIndex(const BlendShapeData& data, const char* name)
{
    for (size_t i = 0; i < data.channels.size(); ++i)
        if (std::strcmp(data.channels[i].name.c_str(), name) == 0)
            return int(i);
    return -1;
}

void ClearBlendShapes(BlendShapeData& data)
{
    data.vertices.clear();
    data.vertices.shrink_to_fit();
    data.shapes.clear();
    data.shapes.shrink_to_fit();
    std::vector<BlendShapeChannel>().swap(data.channels);
    data.fullWeights.clear();
    data.fullWeights.shrink_to_fit();
}
