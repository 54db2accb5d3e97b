#pragma once
// ZuvevEngine.Physics2D, the 2D ray queries, and ZuvevEngine.RaycastHit2D,
// the record of one hit. A miss is a record whose collider is null (all
// other fields zero), or an empty array; queries never raise.

#include <limits>

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Physics2D/Rigidbody2D.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scripting/Bindings/Physics2DScriptingRecords.h"

namespace ZuvevEngine
{
    struct RaycastHit2D
    {
        VU2RID_STRUCT(RaycastHit2D);
        // Not set by the ray queries.
        Vector2 m_Centroid;
        Vector2 m_Point;
        Vector2 m_Normal;
        float m_Distance;
        // Of the cast length.
        float m_Fraction;
        ObjectRef<Collider2D> m_Collider;

        Vector2 get_point() const { return m_Point; }
        Vector2 get_normal() const { return m_Normal; }
        float get_fraction() const { return m_Fraction; }
        Collider2D* get_collider() const { return m_Collider.Get(); }
        // Null without a live collider, else the collider's body (or null).
        Rigidbody2D* get_rigidbody() const;
        // The body's transform while the body is live, else the collider's
        // while it is live, else null.
        Transform* get_transform() const;
    };

    class Physics2D : public System::Object
    {
        VU2RID_CLASS(Physics2D, System::Object)
    public:
        // Every layer but "Ignore Raycast" (2).
        static constexpr int32_t kDefaultRaycastLayers = -5;
        static constexpr float kInfinity = std::numeric_limits<float>::infinity();

        static RaycastHit2D Raycast(Vector2 origin, Vector2 direction)
        {
            return Raycast(origin, direction, kInfinity, kDefaultRaycastLayers);
        }
        static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance)
        {
            return Raycast(origin, direction, distance, kDefaultRaycastLayers);
        }
        static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask)
        {
            return Raycast(origin, direction, distance, layerMask, -kInfinity, kInfinity);
        }
        // Only colliders whose object's z lies within [minDepth, maxDepth].
        // Inline, so that a short form costs the caller what the internal call does.
        static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth, float maxDepth)
        {
            RaycastHit2D hit{};
            ZUVEV_INTERNAL_CALL(int (*)(const Vector2f*, const Vector2f*, float, int, float, float, ScriptingRaycastHit2D*),
                                "ZuvevEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(ZuvevEngine.Vector2&,ZuvevEngine.Vector2&,System.Single,"
                                "System.Int32,System.Single,System.Single,ZuvevEngine.RaycastHit2D&)")(
                reinterpret_cast<const Vector2f*>(&origin), reinterpret_cast<const Vector2f*>(&direction), distance, layerMask, minDepth,
                maxDepth, reinterpret_cast<ScriptingRaycastHit2D*>(&hit));
            return hit;
        }
        // Sorted by fraction.
        static Vu2Rid::ArrayOf<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, int32_t layerMask);
    };
}
