#include "EngineScriptingAPI/Objects/RectTransform.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "EngineScriptingAPI/Objects/TransformLogging.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"

namespace UI
{
    class RectTransform;
}

VU2RID_DESCRIBE(ZuvevEngine::RectTransform::ReapplyDrivenProperties) { c.NestedIn<ZuvevEngine::RectTransform>(); }

VU2RID_DESCRIBE(ZuvevEngine::RectTransform)
{
    VU2RID_STATIC_FIELD(reapplyDrivenProperties);
    VU2RID_METHOD(add_reapplyDrivenProperties);
    VU2RID_METHOD(remove_reapplyDrivenProperties);
    VU2RID_METHOD(SendReapplyDrivenProperties);
    VU2RID_METHOD(get_rect);
    VU2RID_PRIVATE_METHOD(INTERNAL_get_rect);
    VU2RID_METHOD(get_anchorMin);
    VU2RID_METHOD(set_anchorMin);
    VU2RID_PRIVATE_METHOD(INTERNAL_get_anchorMin);
    VU2RID_PRIVATE_METHOD(INTERNAL_set_anchorMin);
    VU2RID_METHOD(get_anchorMax);
    VU2RID_METHOD(set_anchorMax);
    VU2RID_PRIVATE_METHOD(INTERNAL_get_anchorMax);
    VU2RID_PRIVATE_METHOD(INTERNAL_set_anchorMax);
    VU2RID_METHOD(get_anchoredPosition);
    VU2RID_METHOD(set_anchoredPosition);
    VU2RID_PRIVATE_METHOD(INTERNAL_get_anchoredPosition);
    VU2RID_PRIVATE_METHOD(INTERNAL_set_anchoredPosition);
    VU2RID_METHOD(get_sizeDelta);
    VU2RID_METHOD(set_sizeDelta);
    VU2RID_PRIVATE_METHOD(INTERNAL_get_sizeDelta);
    VU2RID_PRIVATE_METHOD(INTERNAL_set_sizeDelta);
    VU2RID_METHOD(get_pivot);
    VU2RID_METHOD(set_pivot);
    VU2RID_PRIVATE_METHOD(INTERNAL_get_pivot);
    VU2RID_PRIVATE_METHOD(INTERNAL_set_pivot);
    VU2RID_METHOD(set_offsetMin);
    VU2RID_METHOD(set_offsetMax);
    VU2RID_METHOD(GetLocalCorners);
    VU2RID_METHOD(GetWorldCorners);
    VU2RID_METHOD(SetInsetAndSizeFromParentEdge);
    VU2RID_METHOD(SetSizeWithCurrentAnchors);
    VU2RID_METHOD(GetParentSize);
}

VU2RID_DESCRIBE(ZuvevEngine::DrivenRectTransformTracker)
{
    // An empty struct is one byte, in C++ as in the runtime, and no field can
    // cover it: its layout is the runtime's own.
    static_assert(std::is_empty_v<Self>);
    c.Get()->runtimeLayout = true;
    VU2RID_METHOD(Add);
    VU2RID_METHOD(Clear);
}

namespace ZuvevEngine
{
    using Detail::Handle;
    typedef ReadOnlyScriptingObjectOfType<UI::RectTransform> RectTransformArgument;

    static_assert(sizeof(Rect) == sizeof(Rectf) && sizeof(Vector2) == sizeof(Vector2fIcall));

    RectTransform::ReapplyDrivenProperties* RectTransform::reapplyDrivenProperties;

    void RectTransform::add_reapplyDrivenProperties(ReapplyDrivenProperties* value)
    {
        reapplyDrivenProperties = Vu2Rid::Combine(reapplyDrivenProperties, value);
    }
    void RectTransform::remove_reapplyDrivenProperties(ReapplyDrivenProperties* value)
    {
        reapplyDrivenProperties = Vu2Rid::Remove(reapplyDrivenProperties, value);
    }
    void RectTransform::SendReapplyDrivenProperties(RectTransform* driven)
    {
        if (reapplyDrivenProperties != nullptr)
            reapplyDrivenProperties->Invoke(driven);
    }

    Rect RectTransform::get_rect()
    {
        Rect value{};
        INTERNAL_get_rect(&value);
        return value;
    }
    void RectTransform::INTERNAL_get_rect(Rect* value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(RectTransformArgument, Rectf*), "ZuvevEngine.RectTransform::INTERNAL_get_rect(ZuvevEngine.Rect&)")(
            Handle(this), reinterpret_cast<Rectf*>(value));
    }

// The five Vector2 properties: the getter and setter over their two internal calls.
#define ZUVEV_RECT_TRANSFORM_VECTOR2(Name)                                                                                                \
    Vector2 RectTransform::get_##Name()                                                                                                   \
    {                                                                                                                                     \
        Vector2 value{};                                                                                                                  \
        INTERNAL_get_##Name(&value);                                                                                                      \
        return value;                                                                                                                     \
    }                                                                                                                                     \
    void RectTransform::set_##Name(Vector2 value) { INTERNAL_set_##Name(&value); }                                                        \
    void RectTransform::INTERNAL_get_##Name(Vector2* value)                                                                               \
    {                                                                                                                                     \
        ZUVEV_INTERNAL_CALL(void (*)(RectTransformArgument, Vector2fIcall*),                                                              \
                            "ZuvevEngine.RectTransform::INTERNAL_get_" #Name "(ZuvevEngine.Vector2&)")(Handle(this),                      \
                                                                                                        reinterpret_cast<Vector2fIcall*>(value)); \
    }                                                                                                                                     \
    void RectTransform::INTERNAL_set_##Name(Vector2* value)                                                                               \
    {                                                                                                                                     \
        ZUVEV_INTERNAL_CALL(void (*)(RectTransformArgument, const Vector2fIcall*),                                                        \
                            "ZuvevEngine.RectTransform::INTERNAL_set_" #Name "(ZuvevEngine.Vector2&)")(                                   \
            Handle(this), reinterpret_cast<const Vector2fIcall*>(value));                                                                 \
    }

    ZUVEV_RECT_TRANSFORM_VECTOR2(anchorMin)
    ZUVEV_RECT_TRANSFORM_VECTOR2(anchorMax)
    ZUVEV_RECT_TRANSFORM_VECTOR2(anchoredPosition)
    ZUVEV_RECT_TRANSFORM_VECTOR2(sizeDelta)
    ZUVEV_RECT_TRANSFORM_VECTOR2(pivot)
#undef ZUVEV_RECT_TRANSFORM_VECTOR2

    void RectTransform::set_offsetMin(Vector2 value)
    {
        Vector2 offset = value - (get_anchoredPosition() - Vector2::Scale(get_sizeDelta(), get_pivot()));
        set_sizeDelta(get_sizeDelta() - offset);
        set_anchoredPosition(get_anchoredPosition() + Vector2::Scale(offset, Vector2::get_one() - get_pivot()));
    }
    void RectTransform::set_offsetMax(Vector2 value)
    {
        Vector2 offset = value - (get_anchoredPosition() + Vector2::Scale(get_sizeDelta(), Vector2::get_one() - get_pivot()));
        set_sizeDelta(get_sizeDelta() + offset);
        set_anchoredPosition(get_anchoredPosition() + Vector2::Scale(offset, get_pivot()));
    }

    void RectTransform::GetLocalCorners(Vu2Rid::ArrayOf<Vector3> fourCornersArray)
    {
        if (fourCornersArray.Length() < 4)
        {
            Detail::LogError("GetLocalCorners needs an array of at least four elements; nothing was written.", nullptr);
            return;
        }
        Rect r = get_rect();
        fourCornersArray[0] = Vector3(r.x, r.y, 0.0F);
        fourCornersArray[1] = Vector3(r.x, r.y + r.height, 0.0F);
        fourCornersArray[2] = Vector3(r.x + r.width, r.y + r.height, 0.0F);
        fourCornersArray[3] = Vector3(r.x + r.width, r.y, 0.0F);
    }
    void RectTransform::GetWorldCorners(Vu2Rid::ArrayOf<Vector3> fourCornersArray)
    {
        if (fourCornersArray.Length() < 4)
        {
            Detail::LogError("GetWorldCorners needs an array of at least four elements; nothing was written.", nullptr);
            return;
        }
        GetLocalCorners(fourCornersArray);
        Transform* transform = get_transform();
        for (uintptr_t i = 0; i < 4; ++i)
            fourCornersArray[i] = ObjectRef(transform)->TransformPoint(fourCornersArray[i]);
    }

    void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
    {
        const int32_t axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
        const bool end = edge == Edge::Right || edge == Edge::Top;
        const float anchor = end ? 1.0F : 0.0F;
        Vector2 anchorMin = get_anchorMin();
        anchorMin.set_Item(axis, anchor);
        set_anchorMin(anchorMin);
        Vector2 anchorMax = get_anchorMax();
        anchorMax.set_Item(axis, anchor);
        set_anchorMax(anchorMax);
        Vector2 sizeDelta = get_sizeDelta();
        sizeDelta.set_Item(axis, size);
        set_sizeDelta(sizeDelta);
        Vector2 anchoredPosition = get_anchoredPosition();
        const float pivot = get_pivot().get_Item(axis);
        anchoredPosition.set_Item(axis, end ? -inset - size * (1.0F - pivot) : inset + size * pivot);
        set_anchoredPosition(anchoredPosition);
    }

    void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
    {
        const int32_t index = static_cast<int32_t>(axis);
        Vector2 sizeDelta = get_sizeDelta();
        const float span = get_anchorMax().get_Item(index) - get_anchorMin().get_Item(index);
        sizeDelta.set_Item(index, size - GetParentSize().get_Item(index) * span);
        set_sizeDelta(sizeDelta);
    }

    Vector2 RectTransform::GetParentSize()
    {
        RectTransform* parent = Vu2Rid::As<RectTransform>(get_parent());
        if (!ObjectRef(parent))
            return Vector2::get_zero();
        return parent->get_rect().get_size();
    }
}
