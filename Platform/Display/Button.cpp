#include "Platform/Display/Button.h"

#include "Platform/Display/Touch.h"

namespace display
{
    bool Button::Inside(double x, double y) const
    {
        const Rect bounds = Bounds();
        return x >= bounds.x && y >= bounds.y && x < bounds.x + bounds.width && y < bounds.y + bounds.height;
    }

    void Button::SendActions()
    {
        // The target may remove or destroy the button: it runs from a copy.
        if (std::function<void(Button&)> target = m_Target)
            target(*this);
    }

    void Button::TouchChanged(int phase, double x, double y)
    {
        switch (phase)
        {
            case ZuvevTouch::kBegan:
            case ZuvevTouch::kMoved: m_Highlighted = Inside(x, y); break;
            case ZuvevTouch::kEnded:
                m_Highlighted = false;
                if (Inside(x, y))
                    SendActions();
                break;
            default: m_Highlighted = false; break;
        }
    }
}
