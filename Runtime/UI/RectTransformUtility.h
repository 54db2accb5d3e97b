#pragma once
// Screen-point and pixel-snapping questions of the UI: whether a screen point
// lies on a rect transform's rect (for raycasts), and points and rects snapped
// to the whole pixels of a canvas (for pixel-perfect layout).
//
// Threads: main thread.
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class Camera;
class Transform;

namespace UI
{
    class Canvas;
    class RectTransform;

    // With a camera, the camera's ray through the point against the rect's two
    // world triangles; without one, the point against the corners' x and y
    // (the border counts as inside). False without a rect transform.
    bool PointInRectangle(RectTransform* rect, const Vector2f& screenPoint, Camera* camera);
    // 0 inside the quadrilateral (even-odd rule), else the distance to its nearest edge.
    float DistanceToRectangle(const Vector2f corners[4], const Vector2f& point);
    float DistancePointToLineSegment(const Vector2f& point, const Vector2f& a, const Vector2f& b);
    // What the ancestors between the transform and stop (excluded) are off
    // the pixel grid of scale s, in canvas units.
    Vector3f GetInheritedPixelAdjustment(const Transform& transform, const Transform* stop, float scale);
    // The point (element space) and the rect (its own space) snapped to the
    // canvas's pixels; unchanged without an argument, on a world canvas, at
    // scale factor 0 or without the canvas's rect transform.
    Vector2f PixelAdjustPoint(const Vector2f& point, Transform* element, Canvas* canvas);
    Rectf PixelAdjustRect(RectTransform* rect, Canvas* canvas);
}
