// ZuvevEngine.RectTransform: the layout fields, read directly and set through
// the rect transform's setters (which mark the layout changed).
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

typedef ReadOnlyScriptingObjectOfType<UI::RectTransform> RectTransformArgument;

namespace
{
    Vector2fIcall ToIcall(const Vector2f& v) { return Vector2fIcall{v.x, v.y}; }
}

static void RectTransform_CUSTOM_INTERNAL_get_rect(RectTransformArgument self, Rectf* result) { *result = self->GetRect(); }

#define ZUVEV_RECT_TRANSFORM_FIELD(Name, Getter, Setter)                                                                  \
    static void RectTransform_CUSTOM_INTERNAL_get_##Name(RectTransformArgument self, Vector2fIcall* result)                \
    {                                                                                                                      \
        *result = ToIcall(self->Getter());                                                                                 \
    }                                                                                                                      \
    static void RectTransform_CUSTOM_INTERNAL_set_##Name(RectTransformArgument self, const Vector2fIcall* value)          \
    {                                                                                                                      \
        self->Setter(Vector2f(value->x, value->y));                                                                        \
    }                                                                                                                      \
    ZUVEV_BINDING(ZuvevEngine_RectTransform_INTERNAL_get_##Name, "ZuvevEngine.RectTransform::INTERNAL_get_" #Name,         \
                  &RectTransform_CUSTOM_INTERNAL_get_##Name)                                                               \
    ZUVEV_BINDING(ZuvevEngine_RectTransform_INTERNAL_set_##Name, "ZuvevEngine.RectTransform::INTERNAL_set_" #Name,         \
                  &RectTransform_CUSTOM_INTERNAL_set_##Name)

ZUVEV_RECT_TRANSFORM_FIELD(anchorMin, GetAnchorMin, SetAnchorMin)
ZUVEV_RECT_TRANSFORM_FIELD(anchorMax, GetAnchorMax, SetAnchorMax)
ZUVEV_RECT_TRANSFORM_FIELD(anchoredPosition, GetAnchoredPosition, SetAnchoredPosition)
ZUVEV_RECT_TRANSFORM_FIELD(sizeDelta, GetSizeDelta, SetSizeDelta)
ZUVEV_RECT_TRANSFORM_FIELD(pivot, GetPivot, SetPivot)

ZUVEV_BINDING(ZuvevEngine_RectTransform_INTERNAL_get_rect, "ZuvevEngine.RectTransform::INTERNAL_get_rect", &RectTransform_CUSTOM_INTERNAL_get_rect)
