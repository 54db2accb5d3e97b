#pragma once
// One renderer as the culling code sees it: an entry of the renderer scene's
// node array (and of every intermediate-renderer container). Plain data,
// moved whole.

#include <cstdint>

class BaseRenderer;

struct SceneNode
{
    BaseRenderer* renderer = nullptr;  // null for a placeholder or a removed static node
    int32_t layer = 0;                 // 0..31
    int32_t umbraIndex = -1;           // index in the occlusion data's objects; -1 unless static
    uint16_t lodIndexIndex = 0;        // which LOD group manager's data the LOD fields use
    uint16_t lodGroup = 0;             // 0 without a LOD group
    uint32_t lodIndexMask = 0;         // bit i: member of LOD level i; 0 = not LOD-controlled
    uint8_t needsCullCallback = 0;     // the game object wants "OnWillRenderObject"
    uint8_t dirtyBounds = 0;           // the handle is on the dirty-bounds list
    uint8_t pendingRemoval = 0;        // a removal of the node has been deferred
};
