#pragma once
// What the skinned mesh renderer asks of the 3D physics module's cloth until
// the cloth exists: the cloth takes the skinned vertices of its renderer
// (handed over through IPhysics::SetUpSkinnedBuffersOnSkinnedCloth) and,
// after its simulation, answers its world bounds. No cloth exists in this
// player (no renderer has one).
//
// Threads: main thread.

#include <cstddef>

#include "Runtime/Geometry/AABB.h"

class Cloth
{
public:
    virtual ~Cloth() {}
    // The vertices (stride bytes apart) and, when present, the normal and
    // tangent of the first one; with updateInPlace the cloth writes back.
    virtual void SetUpSkinnedBuffers(void* vertices, void* normals, void* tangents, size_t stride, bool updateInPlace) = 0;
    virtual AABB GetWorldBounds() const = 0;
};
