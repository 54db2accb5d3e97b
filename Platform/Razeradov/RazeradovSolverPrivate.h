#pragma once
// The solver's state and its arithmetic, shared by the update manager and
// the lights.

#include "Platform/Razeradov/RazeradovUpdateManager.h"

namespace Razeradov
{
// Per system; written by the command thread only, except the staging
// outputs, which the manager's publish lock guards.
struct SolverState
{
    uint32_t clusterCount = 0;
    Geo::Array<float> radiosity;     // B, three floats a cluster
    Geo::Array<float> nextRadiosity;
    Geo::Array<float> irradiance;    // H
    Geo::Array<float> albedo;        // rho
    Geo::Array<float> emission;      // e
    Geo::Array<float> direct;        // d
    Geo::Array<float> environment;   // env
    Geo::Array<float> pointLight;    // direct light at each sample point
    Geo::Array<float> sweepChange;   // per task, the largest change
    Geo::GeoGuid environmentGuid;
    int updateCounter = -1;
    uint64_t litVersion = ~0ull;     // light set the direct light was made for
    Geo::Array<uint8_t> clusterTexels[2]; // each cluster's irradiance and directional texel
    Geo::Array<uint8_t> staging[2];  // irradiance and directional texels
    bool stagingReady = false;
};

struct ProbeState
{
    Geo::GeoGuid environmentGuid;
    Geo::Array<float> staging;       // probeCount × 12
    bool stagingReady = false;
};

// The nearest hit of the ray origin + t · direction, 0 < t < maxT, with any patch.
bool RayHitsPatch(const Geo::Array<Patch>& patches, const float origin[3], const float direction[3], float maxT);

// The direct light at a point with normal n from one light (shadowed).
void GatherLight(const InputLight& light, const Geo::Array<Patch>& patches, const SamplePoint& point, float out[3]);

// RGBM of range 5, four bytes.
void EncodeRGBM5(const float colour[3], uint8_t out[4]);
} // namespace Razeradov
