#include "UIFramework/Controls/AxisControl.h"

#include "EngineScriptingAPI/UI/RectTransformUtility.h"

namespace ZuvevEngine::UI::Detail
{
    void FlipRectForDirection(RectTransform* rect, int32_t oldDirection, int32_t newDirection)
    {
        if (AxisOf(oldDirection) != AxisOf(newDirection))
            RectTransformUtility::FlipLayoutAxes(rect, true, true);
        if (ReverseOf(oldDirection) != ReverseOf(newDirection))
            RectTransformUtility::FlipLayoutOnAxis(rect, AxisOf(newDirection), true, true);
    }

    bool StepAlongAxis(Selectable* control, EventSystems::AxisEventData* eventData, int32_t axis, bool reverse, float value, float step,
                       float& newValue)
    {
        Selectable* neighbour = nullptr;
        float sign = 1.0F;
        switch (eventData->get_moveDir())
        {
        case EventSystems::MoveDirection::Left:
            if (axis != 0)
                return false;
            neighbour = control->FindSelectableOnLeft();
            sign = -1.0F;
            break;
        case EventSystems::MoveDirection::Right:
            if (axis != 0)
                return false;
            neighbour = control->FindSelectableOnRight();
            break;
        case EventSystems::MoveDirection::Up:
            if (axis != 1)
                return false;
            neighbour = control->FindSelectableOnUp();
            break;
        case EventSystems::MoveDirection::Down:
            if (axis != 1)
                return false;
            neighbour = control->FindSelectableOnDown();
            sign = -1.0F;
            break;
        default:
            return false;
        }
        if (neighbour != nullptr)
            return false;
        newValue = value + (reverse ? -sign : sign) * step;
        return true;
    }
}
