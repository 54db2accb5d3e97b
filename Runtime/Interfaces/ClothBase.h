#pragma once
// The cloth component as the layers below the 3D physics module see it: the
// skinned mesh renderer holds its cloth by this base, hands it its skinned
// buffers through IPhysics::SetUpSkinnedBuffersOnSkinnedCloth (the module
// knows the component behind it, Zuvev::Cloth) and reads its world bounds,
// refreshed after each simulation, here.
//
// Threads: main thread.

#include "Runtime/Geometry/AABB.h"

namespace Zuvev
{
class ClothBase
{
public:
    virtual AABB GetWorldBounds() const = 0;

protected:
    ~ClothBase() = default;
};
}
