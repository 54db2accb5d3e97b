#pragma once
// Which lights can light a camera's picture, and the main directional light.
//
// Threads: main thread.

#include <cstdint>

class Light;
class SharedLightData;

// False for area lights, baked lights whose lightmapping is not 1, lights
// sharing no layer with the mask and intensities below 0.001; otherwise
// whether the light's range and angle let it render.
bool IsValidRenderingLight(const SharedLightData& light, uint32_t cullingMask);

// The index of the brightest directional light of the array: the key is
// intensity x (0.3 R + 0.59 G + 0.11 B), x 16 when shadowed; not-important
// lights never qualify; the earliest wins ties. -1 when none qualifies.
int GetBrightestDirectionalLightIndex(const SharedLightData* const* lights, int count);

// The brightest directional light of the light manager's list (only the
// valid ones when onlyValid), or null.
Light* FindBrightestDirectionalLight(bool onlyValid);
