#include "Platform/Razeradov/RazeradovMaterials.h"

#include <cmath>

namespace Razeradov
{
namespace
{
template<class T>
T* CreateBlock(void* memory, size_t size, size_t needed, uint32_t clusterCount)
{
    if (memory == nullptr || size < needed || (reinterpret_cast<uintptr_t>(memory) & 15) != 0)
        return nullptr;
    T* block = static_cast<T*>(memory);
    memset(memory, 0, needed);
    block->clusterCount = clusterCount;
    return block;
}

bool TextureMatches(const ClusterAlbedoWorkspaceMaterialData* data, const TextureSamplerParameters& texture)
{
    return data != nullptr && texture.texels != nullptr && texture.width == data->textureWidth && texture.height == data->textureHeight
        && texture.rowPitch >= texture.width * 4;
}

// Applies f(texel) over each cluster's texels and stores the mean.
template<class Decode>
void MeanOfTexels(const ClusterAlbedoWorkspaceMaterialData& data, const TextureSamplerParameters& texture, Colour* out, Decode decode)
{
    for (uint32_t c = 0; c < data.clusterCount; ++c)
    {
        double sum[3] = {0, 0, 0};
        const uint32_t begin = data.texelStart[c], end = data.texelStart[c + 1];
        for (uint32_t t = begin; t < end; ++t)
        {
            const uint8_t* texel = texture.texels + static_cast<size_t>(data.texels[2 * t + 1]) * texture.rowPitch + data.texels[2 * t] * 4;
            float rgb[3];
            decode(texel, rgb);
            for (int k = 0; k < 3; ++k)
                sum[k] += rgb[k];
        }
        const double n = end > begin ? end - begin : 1;
        out[c] = {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n), 1.0F};
    }
}

bool Consistent(const DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* data, uint32_t bufferClusters)
{
    return workspace != nullptr && data != nullptr && workspace->clusterCount == data->clusterCount && bufferClusters == data->clusterCount;
}

void ApplyDynamic(const DynamicMaterialWorkspace& workspace, EmissiveBuffer& buffer)
{
    for (uint32_t c = 0; c < workspace.clusterCount; ++c)
        if (workspace.Clusters()[c].dynamic)
            buffer.Values()[c] = workspace.Clusters()[c].colour;
}

template<class Apply>
bool ForInstance(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* data, const Geo::GeoGuid& instance,
                 void* scratch, Apply apply)
{
    if (workspace == nullptr || data == nullptr || scratch == nullptr || workspace->clusterCount != data->clusterCount)
        return false;
    // The scratch holds the instance's cluster list.
    uint32_t* clusters = static_cast<uint32_t*>(scratch);
    uint32_t count = 0;
    for (uint32_t c = 0; c < data->clusterCount; ++c)
        if (data->instances[c] == instance)
            clusters[count++] = c;
    for (uint32_t i = 0; i < count; ++i)
        apply(workspace->Clusters()[clusters[i]]);
    return count != 0;
}
} // namespace

size_t CalcDynamicMaterialWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData* data)
{
    return data ? sizeof(DynamicMaterialWorkspace) + data->clusterCount * sizeof(DynamicMaterialWorkspace::Cluster) : 0;
}

DynamicMaterialWorkspace* CreateDynamicMaterialWorkspace(void* memory, size_t size, const ClusterAlbedoWorkspaceMaterialData* data)
{
    return data ? CreateBlock<DynamicMaterialWorkspace>(memory, size, CalcDynamicMaterialWorkspaceSize(data), data->clusterCount) : nullptr;
}

size_t CalcAlbedoBufferSize(const InputWorkspace* workspace)
{
    return workspace ? sizeof(AlbedoBuffer) + workspace->clusterCount * sizeof(Colour) : 0;
}

AlbedoBuffer* CreateAlbedoBuffer(void* memory, size_t size, const InputWorkspace* workspace)
{
    return workspace ? CreateBlock<AlbedoBuffer>(memory, size, CalcAlbedoBufferSize(workspace), workspace->clusterCount) : nullptr;
}

size_t CalcEmissiveBufferSize(const InputWorkspace* workspace)
{
    return workspace ? sizeof(EmissiveBuffer) + workspace->clusterCount * sizeof(Colour) : 0;
}

EmissiveBuffer* CreateEmissiveBuffer(void* memory, size_t size, const InputWorkspace* workspace)
{
    return workspace ? CreateBlock<EmissiveBuffer>(memory, size, CalcEmissiveBufferSize(workspace), workspace->clusterCount) : nullptr;
}

bool GetTextureSize(const ClusterAlbedoWorkspaceMaterialData* data, int32_t& width, int32_t& height)
{
    if (data == nullptr)
        return false;
    width = data->textureWidth;
    height = data->textureHeight;
    return true;
}

bool InitialiseAlbedoBufferFromTexture(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* data,
                                       const TextureSamplerParameters& texture, int, AlbedoBuffer* buffer)
{
    if (buffer == nullptr || !Consistent(workspace, data, buffer->clusterCount) || !TextureMatches(data, texture))
        return false;
    MeanOfTexels(*data, texture, buffer->Values(), [](const uint8_t* texel, float* rgb) {
        for (int k = 0; k < 3; ++k)
            rgb[k] = texel[k] / 255.0F;
    });
    return true;
}

bool InitialiseEmissiveBufferFromTexture(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* data,
                                         const TextureSamplerParameters& texture, float rgbmRange, int, EmissiveBuffer* buffer)
{
    if (buffer == nullptr || !Consistent(workspace, data, buffer->clusterCount) || !TextureMatches(data, texture) || !std::isfinite(rgbmRange))
        return false;
    MeanOfTexels(*data, texture, buffer->Values(), [rgbmRange](const uint8_t* texel, float* rgb) {
        const float scale = texel[3] / 255.0F * rgbmRange / 255.0F;
        for (int k = 0; k < 3; ++k)
            rgb[k] = texel[k] * scale;
    });
    ApplyDynamic(*workspace, *buffer);
    return true;
}

bool UpdateAlbedoBuffer(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* data, AlbedoBuffer* buffer)
{
    if (buffer == nullptr || !Consistent(workspace, data, buffer->clusterCount))
        return false;
    for (uint32_t c = 0; c < buffer->clusterCount; ++c)
    {
        Colour& value = buffer->Values()[c];
        value.r = std::fmin(std::fmax(value.r, 0.0F), 1.0F);
        value.g = std::fmin(std::fmax(value.g, 0.0F), 1.0F);
        value.b = std::fmin(std::fmax(value.b, 0.0F), 1.0F);
    }
    return true;
}

bool UpdateEmissiveBuffer(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* data, EmissiveBuffer* buffer)
{
    if (buffer == nullptr || !Consistent(workspace, data, buffer->clusterCount))
        return false;
    ApplyDynamic(*workspace, *buffer);
    return true;
}

size_t CalcMaterialGuidsLookupWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData* data)
{
    return data ? (data->clusterCount + 1) * sizeof(uint32_t) : 0;
}

bool InitialiseMaterialEmissiveAsDynamic(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* data,
                                         const Geo::GeoGuid& instance, const Geo::GeoGuid&, const Geo::GeoGuid&, void* scratch)
{
    return ForInstance(workspace, data, instance, scratch, [](DynamicMaterialWorkspace::Cluster& cluster) { cluster.dynamic = 1; });
}

bool SetMaterialEmissiveColour(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* data,
                               const Geo::GeoGuid& instance, const Geo::GeoGuid&, const Geo::GeoGuid&, const Colour& colour, void* scratch)
{
    if (!std::isfinite(colour.r) || !std::isfinite(colour.g) || !std::isfinite(colour.b))
        return false;
    return ForInstance(workspace, data, instance, scratch, [&colour](DynamicMaterialWorkspace::Cluster& cluster) { cluster.colour = colour; });
}
} // namespace Razeradov
