#pragma once
// Stand-in for lighting, shadows and probes until they are built: there are
// no reflection probes, so no renderer finds one.
//
// Threads: main thread.

#include <cstdint>

class AABB;
class Transform;

// A reflection probe as a render node stores it.
struct ReflectionProbe
{
    int64_t probeValue = -1;
    int32_t index = -1;
};

// The reflection probe a renderer samples at its anchor (or null) and world
// bounds; null: no probes exist.
ReflectionProbe* FindProbeFromAnchor(Transform* anchor, const AABB& worldBounds);
