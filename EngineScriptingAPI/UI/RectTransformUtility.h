#pragma once
// ZuvevEngine.RectTransformUtility: conversions between screen points, rays,
// world points and a RectTransform's local space (the UI framework's hit
// tests and drags), pixel snapping on a canvas, and the mirroring of a layout
// along one axis or across the diagonal.
//
// Containment and snapping are the canvas code's, through internal calls;
// everything else is computed here over the transform wrappers, one engine
// call per property read or store, so a flip changes an element in several
// visible steps within the frame. A null or destroyed camera means the
// screen-space canvas: the ray starts at z -100 and runs along +z. A null rect
// raises NullReferenceException in the conversions; the flips ignore it.

#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Math/Ray.h"
#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "EngineScriptingAPI/UI/Canvas.h"

namespace ZuvevEngine
{
    class RectTransformUtility : public System::Object
    {
        VU2RID_CLASS(RectTransformUtility, System::Object)
    public:
        // False without a rect.
        static bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* cam);
        static bool INTERNAL_CALL_RectangleContainsScreenPoint(RectTransform* rect, Vector2* screenPoint, Camera* cam);
        // Unchanged without a canvas.
        static Vector2 PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas);
        static void INTERNAL_CALL_PixelAdjustPoint(Vector2* point, Transform* elementTransform, Canvas* canvas, Vector2* value);
        static Rect PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas);
        static void INTERNAL_CALL_PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas, Rect* value);

        static Ray ScreenPointToRay(Camera* cam, Vector2 screenPos);
        // False with a zero result when the ray misses the rect's plane
        // (parallel to it, or the plane behind the ray's origin).
        static bool ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam, Vector3& worldPoint);
        static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam, Vector2& localPoint);

        // Axis 0 is horizontal, 1 vertical; another axis raises
        // IndexOutOfRangeException once the children are done. Children (when
        // recursive) are mirrored first, always fully; keepPositioning then
        // leaves the rect's own position and anchors alone.
        static void FlipLayoutOnAxis(RectTransform* rect, int32_t axis, bool keepPositioning, bool recursive);
        static void FlipLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive);
    };
}
