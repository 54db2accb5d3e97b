#pragma once
// The 2D physics module's interface, reached through GetIPhysics2D
// (ModuleInterfaces.h): the fixed step and the per-frame interpolation that
// the player loop's slots run, the script form of a collision record, the
// ray query that the camera's mouse events use and the batched segment query.
//
// Threads: main thread, but for BatchIntersect: the particle systems'
// collision jobs call it from several workers at once while the main thread
// waits for them, so that the world neither steps nor changes meanwhile; it
// only reads the world and allocates per-thread temporary memory.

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

class Collider2D;

// One hit of a 2D query. The script record ZuvevEngine.RaycastHit2D has the
// same layout, with the collider's script object in the last field.
struct RaycastHit2D
{
    // Where the cast shape's origin is when it touches (for rays the point).
    Vector2f centroid = Vector2f(0.0F, 0.0F);
    Vector2f point = Vector2f(0.0F, 0.0F);
    // Away from the hit collider.
    Vector2f normal = Vector2f(0.0F, 0.0F);
    // From the start to the hit.
    float distance = 0.0F;
    // 0 at the start, 1 at the end; the distance along the query when its
    // distance was infinite.
    float fraction = 0.0F;
    Collider2D* collider = nullptr;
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
    // Whether a 2D collider meets the 3D ray (unit direction) within the
    // distance, on the layers of the mask; the nearest in depth from the
    // ray's origin goes into hit.
    virtual bool Raycast(const Ray& ray, float distance, int layerMask, RaycastHit2D& hit) = 0;
    virtual Zuvev::GameObject* GetGameObjectForRaycastHit(const RaycastHit2D& hit) = 0;
    // A circle cast of each segment's radius along it, in the XY plane, on
    // the layers of the mask: at most one result per segment, none after the
    // result numbered limit; the number written into results (room for one
    // per segment).
    virtual int BatchIntersect(const dynamic_array<BatchedRaycast>& raycasts, dynamic_array<BatchedRaycastResult>& results,
                               unsigned layerMask, int limit) = 0;
};
