#pragma once
// The least LOD group record: the renderers of each level (by instance ID),
// the group's index in its manager's selection data, and the renderers that
// point at the group (cached, so they can be told when the group goes).
//
// Threads: main thread.

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"

class Renderer;

enum { kMaximumLODLevels = 8 };

class LODGroup
{
public:
    LODGroup();

    // mask: bit i for every level i whose renderer list holds the instance
    // ID; index: the group's LOD group index.
    void GetLODGroupIndexAndMask(int rendererInstanceID, uint16_t& index, uint32_t& mask) const;
    // Moves the last cached renderer into the removed one's place.
    void RemoveFromCachedRenderers(Renderer* renderer);

    uint16_t m_LODGroupIndex = 0;
    int m_LevelCount = 0;  // at most kMaximumLODLevels
    dynamic_array<int> m_LevelRenderers[kMaximumLODLevels];
    dynamic_array<Renderer*> m_CachedRenderers;
};
