#include "Platform/Display/Touch.h"

namespace
{
    void OriginInWindow(const display::View* view, double& x, double& y)
    {
        x = y = 0.0;
        for (; view != nullptr; view = view->Superview())
        {
            x += view->Frame().x;
            y += view->Frame().y;
        }
    }
}

void ZuvevTouchLocationInView(const ZuvevTouch& touch, const display::View* view, bool previous, float& x, float& y)
{
    x = previous ? touch.previousX : touch.x;
    y = previous ? touch.previousY : touch.y;
    if (view == touch.view || view == nullptr || touch.view == nullptr)
        return;
    double fromX, fromY, toX, toY;
    OriginInWindow(touch.view, fromX, fromY);
    OriginInWindow(view, toX, toY);
    x += float(fromX - toX);
    y += float(fromY - toY);
}
