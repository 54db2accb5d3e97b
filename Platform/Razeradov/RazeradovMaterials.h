#pragma once
// A system's surface materials as the solver uses them: per cluster an albedo
// (the mean of its texels in the albedo texture) and an emission (its texels
// decoded as RGBM, or its renderer instance's dynamic colour). The buffers
// live in memory the caller allocates (Calc...Size bytes, 16-byte aligned)
// and frees; they are handed to the solver with BaseSystem::SetAlbedoData,
// which copies them. Main thread (or any one thread at a time per buffer).

#include "Platform/Razeradov/RazeradovData.h"

namespace Razeradov
{
struct Colour
{
    float r, g, b, a;
};

// Clusters of one count, four floats each (red, green, blue, unused).
struct AlbedoBuffer
{
    uint32_t clusterCount;
    uint32_t reserved[3];
    Colour* Values() { return reinterpret_cast<Colour*>(this + 1); }
    const Colour* Values() const { return reinterpret_cast<const Colour*>(this + 1); }
};

struct EmissiveBuffer
{
    uint32_t clusterCount;
    uint32_t reserved[3];
    Colour* Values() { return reinterpret_cast<Colour*>(this + 1); }
    const Colour* Values() const { return reinterpret_cast<const Colour*>(this + 1); }
};

// Per cluster: whether its emission is its instance's dynamic colour, and
// that colour.
struct DynamicMaterialWorkspace
{
    struct Cluster
    {
        uint32_t dynamic;
        Colour colour;
    };
    uint32_t clusterCount;
    uint32_t reserved[3];
    Cluster* Clusters() { return reinterpret_cast<Cluster*>(this + 1); }
    const Cluster* Clusters() const { return reinterpret_cast<const Cluster*>(this + 1); }
};

// Texels four bytes each (red, green, blue, alpha), rows at rowPitch.
struct TextureSamplerParameters
{
    const uint8_t* texels;
    int32_t width;
    int32_t height;
    int32_t rowPitch;
};

size_t CalcDynamicMaterialWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData* albedoData);
// Null when memory is null, too small, or the data is null.
DynamicMaterialWorkspace* CreateDynamicMaterialWorkspace(void* memory, size_t size, const ClusterAlbedoWorkspaceMaterialData* albedoData);
size_t CalcAlbedoBufferSize(const InputWorkspace* workspace);
AlbedoBuffer* CreateAlbedoBuffer(void* memory, size_t size, const InputWorkspace* workspace);
size_t CalcEmissiveBufferSize(const InputWorkspace* workspace);
EmissiveBuffer* CreateEmissiveBuffer(void* memory, size_t size, const InputWorkspace* workspace);
// The albedo and emissive textures' size; false for null data.
bool GetTextureSize(const ClusterAlbedoWorkspaceMaterialData* albedoData, int32_t& width, int32_t& height);

// Fill the buffer from the texture (which must be the data's texture size).
// False, the buffer unchanged, on a mismatch of sizes or counts. Texels are
// read linearly (byte / 255); emission decodes RGBM: rgb / 255 · a / 255 · range.
bool InitialiseAlbedoBufferFromTexture(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* albedoData,
                                       const TextureSamplerParameters& texture, int resolutionScale, AlbedoBuffer* buffer);
bool InitialiseEmissiveBufferFromTexture(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* albedoData,
                                         const TextureSamplerParameters& texture, float rgbmRange, int resolutionScale, EmissiveBuffer* buffer);
// Re-apply the workspace to the buffers: albedo clamped to 0-1; dynamic
// clusters take their instance's colour.
bool UpdateAlbedoBuffer(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* albedoData, AlbedoBuffer* buffer);
bool UpdateEmissiveBuffer(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* albedoData, EmissiveBuffer* buffer);

// Scratch bytes the two calls below need.
size_t CalcMaterialGuidsLookupWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData* albedoData);
// Marks the instance's clusters as dynamic / sets their colour; false when
// no cluster belongs to the instance. The two further GUIDs name a material
// within the instance; Invalid means all of them (the only form kept).
bool InitialiseMaterialEmissiveAsDynamic(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* albedoData,
                                         const Geo::GeoGuid& instance, const Geo::GeoGuid& material, const Geo::GeoGuid& subMaterial, void* scratch);
bool SetMaterialEmissiveColour(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* albedoData,
                               const Geo::GeoGuid& instance, const Geo::GeoGuid& material, const Geo::GeoGuid& subMaterial,
                               const Colour& colour, void* scratch);
} // namespace Razeradov
