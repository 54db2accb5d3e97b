#pragma once
// ZuvevEngine.RectTransform: the wrapper of a rectangle transform, the
// transform of user-interface objects: its rectangle, anchors, anchored
// position, size delta and pivot (one internal call each, Vector2 and Rect by
// reference), and the rectangle operations the UI framework uses. Those read
// every property afresh instead of caching it, so they give what the same
// sequence of single property writes would.
//
// reapplyDrivenProperties is the static event through which the engine asks
// layout code to re-apply the values it drives: the engine calls
// SendReapplyDrivenProperties when a rectangle transform is awoken after
// loading and when it is deactivated. Its listeners live in a registered
// static field, so the collector sees them; they stay until removed.

#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "Platform/ManagedRuntime/Vu2RidDelegate.h"

namespace ZuvevEngine
{
    class RectTransform : public Transform
    {
        VU2RID_CLASS(RectTransform, Transform)
    public:
        enum class Edge : int32_t
        {
            Left = 0,
            Right = 1,
            Top = 2,
            Bottom = 3,
        };
        enum class Axis : int32_t
        {
            Horizontal = 0,
            Vertical = 1,
        };
        // Takes the rectangle transform whose driven values are to be re-applied.
        class ReapplyDrivenProperties : public Vu2Rid::DelegateOf<void(RectTransform*)>
        {
            VU2RID_CLASS(ReapplyDrivenProperties, Vu2Rid::DelegateOf<void(RectTransform*)>)
        };

        // The listeners, in the order added; null without any.
        static ReapplyDrivenProperties* reapplyDrivenProperties;
        static void add_reapplyDrivenProperties(ReapplyDrivenProperties* value);
        static void remove_reapplyDrivenProperties(ReapplyDrivenProperties* value);
        // Called by the engine: the listeners with driven, when there are any.
        static void SendReapplyDrivenProperties(RectTransform* driven);

        // In local space, relative to the pivot.
        Rect get_rect();
        void INTERNAL_get_rect(Rect* value);
        Vector2 get_anchorMin();
        void set_anchorMin(Vector2 value);
        void INTERNAL_get_anchorMin(Vector2* value);
        void INTERNAL_set_anchorMin(Vector2* value);
        Vector2 get_anchorMax();
        void set_anchorMax(Vector2 value);
        void INTERNAL_get_anchorMax(Vector2* value);
        void INTERNAL_set_anchorMax(Vector2* value);
        Vector2 get_anchoredPosition();
        void set_anchoredPosition(Vector2 value);
        void INTERNAL_get_anchoredPosition(Vector2* value);
        void INTERNAL_set_anchoredPosition(Vector2* value);
        Vector2 get_sizeDelta();
        void set_sizeDelta(Vector2 value);
        void INTERNAL_get_sizeDelta(Vector2* value);
        void INTERNAL_set_sizeDelta(Vector2* value);
        Vector2 get_pivot();
        void set_pivot(Vector2 value);
        void INTERNAL_get_pivot(Vector2* value);
        void INTERNAL_set_pivot(Vector2* value);
        // Moves the lower-left (upper-right) corner relative to the anchors,
        // keeping the other corner.
        void set_offsetMin(Vector2 value);
        void set_offsetMax(Vector2 value);

        // The rectangle's corners in local (world) space, clockwise from the
        // lower left, into the first four elements. A missing array or one of
        // fewer than four elements logs an error and writes nothing.
        void GetLocalCorners(Vu2Rid::ArrayOf<Vector3> fourCornersArray);
        void GetWorldCorners(Vu2Rid::ArrayOf<Vector3> fourCornersArray);
        // Anchors this rectangle to one edge of its parent's, inset from it
        // and of that size along the edge's axis.
        void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
        // The size along axis, given the parent's size and the current anchors.
        void SetSizeWithCurrentAnchors(Axis axis, float size);
        // The size of the parent's rect; zero without a live RectTransform parent.
        Vector2 GetParentSize();
    };

    // Which rectangle values a tracker claims; the UI framework gives the
    // bits, -1 for all of them.
    enum class DrivenTransformProperties : int32_t
    {
        None = 0,
        All = -1,
    };

    // Layout components declare through it which values they drive; the
    // player keeps no such record, so both members change nothing.
    struct DrivenRectTransformTracker
    {
        VU2RID_STRUCT(DrivenRectTransformTracker);
        void Add(Object* driver, RectTransform* rectTransform, DrivenTransformProperties drivenProperties)
        {
            (void)driver;
            (void)rectTransform;
            (void)drivenProperties;
        }
        void Clear() {}
    };
}
