#pragma once
// The precomputed GI data of a system and a probe set, with the checked
// readers and the writers of their files. Formats: README.md. Any thread; an
// object is read-only once read, and is freed with Release.

#include "Platform/Razeradov/GeoStream.h"

namespace Razeradov
{
const uint32_t kDataMagic = 0xAD105174u;
const uint32_t kInputWorkspaceVersion = 16;
const uint32_t kRadSystemCoreVersion = 36;
const uint32_t kRadProbeSetCoreVersion = 29;
const uint32_t kClusterAlbedoVersion = 11;
const uint32_t kVisibilityTag = 0x31534956u; // "VIS1"
const uint32_t kNoCluster = 0xFFFFFFFFu;

// Which solver a file was made for; -1 is the default solver.
enum eSolverType
{
    eSolverDefault = -1,
    eSolverReference = 0,
    eSolverSSE = 1,
};

// What every object of the layer's versioned formats starts with.
struct DataHeader
{
    int16_t solverType = eSolverDefault;
    uint32_t version = 0;
    Geo::GeoGuid guid;
};

// A planar convex quad of the system's surface: what occlusion rays hit.
struct Patch
{
    float corners[4][3];
};

// A point where direct light is gathered, standing for `area` of its cluster.
struct SamplePoint
{
    float position[3];
    float normal[3];
    float area;
    uint32_t cluster;
};

struct InputWorkspace
{
    DataHeader header;
    uint32_t clusterCount = 0;
    Geo::Array<Patch> patches;
    Geo::Array<SamplePoint> points;
};

// F_ij (row i, column `cluster` j) and the unit direction from i to j.
struct FormFactor
{
    uint32_t cluster;
    float value;
    float direction[3];
};

struct RadSystemCore
{
    DataHeader header;
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
    uint32_t clusterCount = 0;
    bool directional = false;          // the form factors carry directions
    Geo::Array<float> clusterAreas;    // clusterCount
    Geo::Array<uint32_t> rowStart;     // clusterCount + 1, into formFactors
    Geo::Array<FormFactor> formFactors;
    Geo::Array<uint32_t> texelClusters; // outputWidth · outputHeight, kNoCluster for none
};

// A probe's L1 transfer (constant, x, y, z) from one cluster's exitance.
struct ProbeTransfer
{
    uint32_t cluster;
    float coefficients[4];
};

struct RadProbeSetCore
{
    DataHeader header;
    Geo::GeoGuid systemGuid;              // whose clusters the transfers read
    uint32_t clusterCount = 0;            // that system's cluster count
    uint32_t probeCount = 0;
    Geo::Array<float> environment;        // probeCount · 6 faces · 4 coefficients
    Geo::Array<uint32_t> rowStart;        // probeCount + 1, into transfers
    Geo::Array<ProbeTransfer> transfers;
};

struct ClusterAlbedoWorkspaceMaterialData
{
    DataHeader header;
    int32_t textureWidth = 0;             // the albedo and emissive textures' size
    int32_t textureHeight = 0;
    uint32_t clusterCount = 0;
    Geo::Array<Geo::GeoGuid> instances;   // clusterCount: the renderer instance of each
    Geo::Array<uint32_t> texelStart;      // clusterCount + 1, into texels
    Geo::Array<uint16_t> texels;          // x, y pairs
};

// One aligned block: this header, then clusterCount × six weights (+X, −X,
// +Y, −Y, +Z, −Z): each face's share of the cluster's cosine-weighted view of
// the environment.
struct PrecomputedVisibilityData
{
    uint32_t tag;
    uint32_t clusterCount;
    const float* Weights() const { return reinterpret_cast<const float*>(this + 1); }
};
size_t CalcVisibilityDataSize(uint32_t clusterCount);

// Readers: a new object, or null for a wrong magic or version, a short or
// oversized record, a count past the end, an index out of its array or a
// value that is not finite. The section mask is accepted for every value:
// each file holds every section.
InputWorkspace* ReadInputWorkspace(Geo::IGeoStream& stream, uint32_t sectionMask);
RadSystemCore* ReadRadSystemCore(Geo::IGeoStream& stream, uint32_t sectionMask);
RadProbeSetCore* ReadRadProbeSetCore(Geo::IGeoStream& stream, uint32_t sectionMask);
ClusterAlbedoWorkspaceMaterialData* ReadClusterAlbedoWorkspaceMaterialData(Geo::IGeoStream& stream, uint32_t sectionMask);

// Checks a visibility block of `byteCount` bytes in place and brings it to
// the machine's order (mode 0: stored to native; the stored order is little
// endian, this machine's). Answers the block, or null when it is malformed.
PrecomputedVisibilityData* ConvertEndian(int mode, void* block, size_t byteCount);

// Writers of the same records (the data writer's).
bool WriteInputWorkspace(Geo::IGeoStream& stream, const InputWorkspace& data);
bool WriteRadSystemCore(Geo::IGeoStream& stream, const RadSystemCore& data);
bool WriteRadProbeSetCore(Geo::IGeoStream& stream, const RadProbeSetCore& data);
bool WriteClusterAlbedoWorkspaceMaterialData(Geo::IGeoStream& stream, const ClusterAlbedoWorkspaceMaterialData& data);

// Null is ignored.
void Release(InputWorkspace* data);
void Release(RadSystemCore* data);
void Release(RadProbeSetCore* data);
void Release(ClusterAlbedoWorkspaceMaterialData* data);
} // namespace Razeradov
