#pragma once
// What the slider and the scrollbar share: a direction along one axis
// (0 left to right, 1 right to left, 2 bottom to top, 3 top to bottom), the
// mirroring of their own rect when it changes, the arrow keys along the axis
// that change the value instead of navigating, and the drive of a rect's
// anchors. Main thread.

#include <cstdint>

#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "UIFramework/Controls/Selectable.h"

namespace ZuvevEngine::UI::Detail
{
    inline int32_t AxisOf(int32_t direction) { return direction == 0 || direction == 1 ? 0 : 1; }
    inline bool ReverseOf(int32_t direction) { return direction == 1 || direction == 3; }
    // The component of axis 0 (x) or 1 (y), without the indexer's range check.
    inline float& On(Vector2& v, int32_t axis) { return axis == 0 ? v.x : v.y; }
    inline float On(const Vector2& v, int32_t axis) { return axis == 0 ? v.x : v.y; }

    // After a direction change with includeRectLayouts: the rect's layout axes
    // flip when the axis changed, then its layout on the new axis when the
    // reverse flag changed (keeping positioning, recursively).
    void FlipRectForDirection(RectTransform* rect, int32_t oldDirection, int32_t newDirection);

    // True when an automatic navigation keeps the arrows of searchAxis for
    // the value (the control's own axis): the neighbour search answers null.
    inline bool ArrowsChangeValue(const Navigation& navigation, int32_t axis, int32_t searchAxis)
    {
        return navigation.m_Mode == Navigation::Mode::Automatic && axis == searchAxis;
    }

    // A move along the control's axis whose neighbour search (virtual)
    // answers null: newValue is value one step on (back when reversed) and
    // the answer true. Otherwise false: the selectable's move runs.
    // The direction enum of a control, its names in the order of the values.
    template<class Direction>
    Vu2RidClass* RegisterDirection(Vu2RidImage* image, const char* nameSpace)
    {
        return Vu2Rid::RegisterEnum<Direction>(image, nameSpace, "Direction",
                                               {{"LeftToRight", Direction::LeftToRight}, {"RightToLeft", Direction::RightToLeft},
                                                {"BottomToTop", Direction::BottomToTop}, {"TopToBottom", Direction::TopToBottom}});
    }

    bool StepAlongAxis(Selectable* control, EventSystems::AxisEventData* eventData, int32_t axis, bool reverse, float value, float step,
                       float& newValue);
}
