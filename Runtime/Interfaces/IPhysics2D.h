#pragma once
// The 2D physics module's interface, reached through GetIPhysics2D
// (ModuleInterfaces.h): the ray query that the camera's mouse events use.
//
// Threads: main thread.

#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/Vector2.h"

namespace Zuvev
{
    class GameObject;
}

// What a 2D ray query hit: the module fills it and names the game object behind it.
struct RaycastHit2D
{
    Vector2f point;
    Vector2f normal;
    float distance = 0.0F;
    // The module's own record of the collider hit.
    void* collider = nullptr;
};

class IPhysics2D
{
public:
    virtual ~IPhysics2D() {}

    // The nearest hit along the ray (unit direction) within the distance, on the layers of the mask.
    virtual bool Raycast(const Ray& ray, float distance, int layerMask, RaycastHit2D& hit) = 0;
    virtual Zuvev::GameObject* GetGameObjectForRaycastHit(const RaycastHit2D& hit) = 0;
};
