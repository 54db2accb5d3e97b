#include "EngineScriptingAPI/UI/RectTransformUtility.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Math/Plane.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"

class Camera;
class Transform;
namespace UI
{
    class Canvas;
    class RectTransform;
}

VU2RID_DESCRIBE(ZuvevEngine::RectTransformUtility)
{
    VU2RID_METHOD(RectangleContainsScreenPoint);
    VU2RID_PRIVATE_METHOD(INTERNAL_CALL_RectangleContainsScreenPoint);
    VU2RID_METHOD(PixelAdjustPoint);
    VU2RID_PRIVATE_METHOD(INTERNAL_CALL_PixelAdjustPoint);
    VU2RID_METHOD(PixelAdjustRect);
    VU2RID_PRIVATE_METHOD(INTERNAL_CALL_PixelAdjustRect);
    VU2RID_METHOD(ScreenPointToRay);
    VU2RID_METHOD(ScreenPointToWorldPointInRectangle);
    VU2RID_METHOD(ScreenPointToLocalPointInRectangle);
    VU2RID_METHOD(FlipLayoutOnAxis);
    VU2RID_METHOD(FlipLayoutAxes);
}

namespace ZuvevEngine
{
    using Detail::Handle;

    namespace
    {
        typedef ReadOnlyScriptingObjectOfType<UI::RectTransform> RectTransformArgument;
        typedef ReadOnlyScriptingObjectOfType<::Camera> CameraArgument;
        typedef ReadOnlyScriptingObjectOfType<::Transform> TransformArgument;
        typedef ReadOnlyScriptingObjectOfType<UI::Canvas> CanvasArgument;

        // The walk of both flips: each live RectTransform child, the child
        // count read again on every step, so children added by a flip are seen.
        template<class Flip>
        void FlipChildren(RectTransform* rect, Flip flip)
        {
            for (int32_t i = 0; i < rect->get_childCount(); ++i)
            {
                ObjectRef<RectTransform> child = Vu2Rid::As<RectTransform>(rect->GetChild(i));
                if (child)
                    flip(child.Get());
            }
        }

        Vector2 Transposed(const Vector2& v) { return Vector2(v.y, v.x); }
    }

    bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* cam)
    {
        return INTERNAL_CALL_RectangleContainsScreenPoint(rect, &screenPoint, cam);
    }
    bool RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(RectTransform* rect, Vector2* screenPoint, Camera* cam)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(RectTransformArgument, const Vector2fIcall*, CameraArgument),
                                   "ZuvevEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(ZuvevEngine.RectTransform,"
                                   "ZuvevEngine.Vector2&,ZuvevEngine.Camera)")(Handle(rect), reinterpret_cast<const Vector2fIcall*>(screenPoint),
                                                                              Handle(cam));
    }

    Vector2 RectTransformUtility::PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas)
    {
        Vector2 value{};
        INTERNAL_CALL_PixelAdjustPoint(&point, elementTransform, canvas, &value);
        return value;
    }
    void RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(Vector2* point, Transform* elementTransform, Canvas* canvas, Vector2* value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(const Vector2fIcall*, TransformArgument, CanvasArgument, Vector2fIcall*),
                            "ZuvevEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(ZuvevEngine.Vector2&,ZuvevEngine.Transform,"
                            "ZuvevEngine.Canvas,ZuvevEngine.Vector2&)")(reinterpret_cast<const Vector2fIcall*>(point), Handle(elementTransform),
                                                                        Handle(canvas), reinterpret_cast<Vector2fIcall*>(value));
    }

    Rect RectTransformUtility::PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas)
    {
        Rect value{};
        INTERNAL_CALL_PixelAdjustRect(rectTransform, canvas, &value);
        return value;
    }
    void RectTransformUtility::INTERNAL_CALL_PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas, Rect* value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(RectTransformArgument, CanvasArgument, Rectf*),
                            "ZuvevEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustRect(ZuvevEngine.RectTransform,ZuvevEngine.Canvas,"
                            "ZuvevEngine.Rect&)")(Handle(rectTransform), Handle(canvas), reinterpret_cast<Rectf*>(value));
    }

    Ray RectTransformUtility::ScreenPointToRay(Camera* cam, Vector2 screenPos)
    {
        if (ObjectRef(cam))
            return cam->ScreenPointToRay(Vector3(screenPos.x, screenPos.y, 0.0F));
        return Ray(Vector3(screenPos.x, screenPos.y, -100.0F), Vector3::get_forward());
    }

    bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam, Vector3& worldPoint)
    {
        worldPoint = Vector3::get_zero();
        const Ray ray = ScreenPointToRay(cam, screenPoint);
        ObjectRef<RectTransform> checkedRect(rect);
        const Plane plane(checkedRect->get_rotation() * Vector3::get_back(), checkedRect->get_position());
        float enter = 0.0F;
        if (!plane.Raycast(ray, enter))
            return false;
        worldPoint = ray.GetPoint(enter);
        return true;
    }

    bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam, Vector2& localPoint)
    {
        localPoint = Vector2::get_zero();
        Vector3 worldPoint;
        if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, worldPoint))
            return false;
        const Vector3 local = rect->InverseTransformPoint(worldPoint);
        localPoint = Vector2(local.x, local.y);
        return true;
    }

    void RectTransformUtility::FlipLayoutOnAxis(RectTransform* rect, int32_t axis, bool keepPositioning, bool recursive)
    {
        if (!ObjectRef(rect))
            return;
        if (recursive)
            FlipChildren(rect, [axis](RectTransform* child) { FlipLayoutOnAxis(child, axis, false, true); });
        Vector2 pivot = rect->get_pivot();
        pivot.set_Item(axis, 1.0F - pivot.get_Item(axis));
        rect->set_pivot(pivot);
        if (keepPositioning)
            return;
        Vector2 anchoredPosition = rect->get_anchoredPosition();
        anchoredPosition.set_Item(axis, -anchoredPosition.get_Item(axis));
        rect->set_anchoredPosition(anchoredPosition);
        Vector2 anchorMin = rect->get_anchorMin();
        Vector2 anchorMax = rect->get_anchorMax();
        const float minOnAxis = anchorMin.get_Item(axis);
        anchorMin.set_Item(axis, 1.0F - anchorMax.get_Item(axis));
        anchorMax.set_Item(axis, 1.0F - minOnAxis);
        rect->set_anchorMin(anchorMin);
        rect->set_anchorMax(anchorMax);
    }

    void RectTransformUtility::FlipLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive)
    {
        if (!ObjectRef(rect))
            return;
        if (recursive)
            FlipChildren(rect, [](RectTransform* child) { FlipLayoutAxes(child, false, true); });
        rect->set_pivot(Transposed(rect->get_pivot()));
        rect->set_sizeDelta(Transposed(rect->get_sizeDelta()));
        if (keepPositioning)
            return;
        rect->set_anchoredPosition(Transposed(rect->get_anchoredPosition()));
        rect->set_anchorMin(Transposed(rect->get_anchorMin()));
        rect->set_anchorMax(Transposed(rect->get_anchorMax()));
    }
}
