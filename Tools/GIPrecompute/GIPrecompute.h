#pragma once
// The GI data writer: from a scene description (quads with their materials,
// probe sets, a texel density and an atlas size) it makes a system's
// precomputed data (clusters, form factors, environment weights, probe
// transfers) and writes the eight kinds of GI file. A tool: not in the player.

#include "Platform/Razeradov/RazeradovData.h"

#include <string>

namespace GIPrecompute
{
// A parallelogram: corners 0, 1, 2, 3 in order, corner 2 = 1 + 3 − 0. Its
// lit side is the one (1 − 0) × (3 − 0) points to.
struct Quad
{
    float corners[4][3];
    float albedo[3] = {0.5F, 0.5F, 0.5F};
    float emission[3] = {0, 0, 0};
    Geo::GeoGuid instance; // the renderer the quad belongs to
};

struct ProbeSetDescription
{
    Geo::GeoGuid guid;
    Geo::Array<float> positions; // four floats a probe (x, y, z, unused)
};

struct SceneDescription
{
    Geo::GeoGuid systemGuid;
    Geo::Array<Quad> quads;
    Geo::Array<ProbeSetDescription> probeSets;
    float texelsPerUnit = 1.0F;   // clusters (texels) per unit of quad edge
    int32_t atlasSize = 256;      // the output must fit in it
    int sampleSide = 4;           // sample points per cluster edge
    int occlusionSide = 4;        // sub-polygons per cluster edge for occlusion rays
    int environmentSide = 8;      // cosine-weighted directions per sample point: side²
    int probeDirections = 2048;   // rays per probe (pairs of opposite directions)
};

// Where a quad's clusters landed: a chart of width × height texels at (x, y)
// of the output, cluster firstCluster + v · width + u.
struct Chart
{
    int32_t x, y, width, height;
    uint32_t firstCluster;
};

struct ProbeSetData
{
    Razeradov::RadProbeSetCore core;
    Geo::Array<float> positions;
};

struct SystemData
{
    Razeradov::InputWorkspace workspace;
    Razeradov::RadSystemCore core;
    Razeradov::ClusterAlbedoWorkspaceMaterialData albedoData;
    Geo::Array<uint8_t> visibility;  // a PrecomputedVisibilityData block
    Geo::GeoRGBXTexture rgbx;        // cluster normals · 0.5 + 0.5
    Geo::Array<uint32_t> chartMask;  // chart index + 1 a texel, 0 outside
    Geo::Array<Chart> charts;        // one a quad
    Geo::Array<ProbeSetData> probeSets;
};

// False (with a message in `error`) for a scene with no quads, a degenerate
// quad, non-finite values, or charts that do not fit the atlas.
bool Precompute(const SceneDescription& scene, SystemData& out, std::string& error);

// The exact form factor from a point with unit normal to a convex polygon
// (clipped to the point's hemisphere); 0 when the polygon faces away.
float PointToPolygonFormFactor(const float point[3], const float normal[3], const float (*polygon)[3], int cornerCount);

// The material textures the engine renders at run time, from the quads'
// materials: albedo as bytes, emission as RGBM of range 97 (the data's size).
void MakeMaterialTextures(const SceneDescription& scene, const SystemData& data, Geo::Array<uint8_t>& albedo, Geo::Array<uint8_t>& emission);

// The file of one kind ("iws", "vis", "caw", "rsc", "rgb", "ecm", "rpc",
// "pos") as bytes; probe-set kinds take the probe set's index.
bool WriteKind(const SystemData& data, const char* kind, size_t probeSet, Geo::IGeoStream& stream);

// The eight kinds under `<sceneFolder>/GI/<sceneName>/`, each at
// "<hash[0..1]>/<hash>.<kind>" (iws, rsc and rpc with ".neo"), the system's
// files under its GUID's 32 hex digits, a probe set's under its own.
bool WriteSceneFiles(const SystemData& data, const std::string& sceneFolder, const std::string& sceneName, std::string& error);

// 32 lowercase hex digits of the GUID's 16 bytes in memory order.
std::string GuidText(const Geo::GeoGuid& guid);
} // namespace GIPrecompute
