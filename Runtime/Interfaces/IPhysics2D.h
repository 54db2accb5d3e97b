#pragma once
// The 2D physics module's interface, reached through GetIPhysics2D
// (ModuleInterfaces.h): the fixed step and the per-frame interpolation that
// the player loop's slots run, the script form of a collision record, the
// ray query that the camera's mouse events use and the batched segment query.
//
// Threads: main thread.

#include "Runtime/Geometry/Ray.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

struct Collision2D;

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

// One hit of a batched segment query.
struct BatchedRaycastResult
{
    BatchedRaycastResult() {}
    int index = 0;
    Vector3f point;
    Vector3f normal;
    int colliderInstanceID = 0;
    // The collider's attached body, or the collider itself when it has none.
    int bodyInstanceID = 0;
};

class IPhysics2D
{
public:
    virtual ~IPhysics2D() {}

    // One fixed step of the 2D world.
    virtual void FixedUpdate() = 0;
    // Once per frame: moves interpolated and extrapolated bodies between steps.
    virtual void DynamicUpdate() = 0;
    // The script object of a collision record; null for none.
    virtual ScriptingObjectPtr ConvertCollision2DToScripting(Collision2D& collision) = 0;
    // The nearest hit along the ray (unit direction) within the distance, on the layers of the mask.
    virtual bool Raycast(const Ray& ray, float distance, int layerMask, RaycastHit2D& hit) = 0;
    virtual Zuvev::GameObject* GetGameObjectForRaycastHit(const RaycastHit2D& hit) = 0;
    // Every segment's hits on the layers of the mask, at most limit in all;
    // the number written into results.
    virtual int BatchIntersect(const dynamic_array<BatchedRaycast>& raycasts, dynamic_array<BatchedRaycastResult>& results,
                               unsigned layerMask, int limit) = 0;
};
