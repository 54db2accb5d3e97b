#pragma once
// Per-object light lists: for every visible renderer lit in a forward way,
// the active lights whose volume touches its bounds, each with an importance
// key, most important first. The lists of all renderers lie back to back;
// renderer n's are the entries from offsets[n] to offsets[n + 1], the last
// offset the total. Jobs over blocks of renderers of about 500
// renderer-light tests each, and a combine job.
//
// Threads: CullAllPerObjectLights on the main thread; the jobs read the
// nodes, the active lights and the renderers' transforms and write only their
// block's lists and their nodes' off-screen flags. Wait on the fence before
// reading the output.

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"

struct ActiveLights;
struct JobFence;
struct VisibleNode;

struct CulledLight
{
    uint32_t activeLightIndex;  // into ActiveLights::lights
    float key;                  // importance
};

// The minimum block size for L lights and N renderers: max(1, N / d) with
// d = (L N + 499) / 500, so that a job tests about 500 pairs.
int CalculatePerObjectLightsMinBlockSize(int lightCount, int rendererCount);

// Schedules the jobs into the fence. Does nothing (and leaves the outputs
// empty) without visible renderers or active lights. The nodes, the lights
// and the outputs must live until the fence completes.
void CullAllPerObjectLights(JobFence& fence, int renderingPath, VisibleNode* nodes, int nodeCount, const ActiveLights& lights,
                            dynamic_array<CulledLight>& culledLights, dynamic_array<uint32_t>& offsets);
