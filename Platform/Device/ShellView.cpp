#include "Platform/Device/ShellView.h"

namespace
{
    ZuvevView s_GLView;
}

void ZuvevTouchLocationInView(const ZuvevTouch& touch, const ZuvevView* view, bool previous, float& x, float& y)
{
    x = previous ? touch.previousX : touch.x;
    y = previous ? touch.previousY : touch.y;
    if (view == touch.view || view == nullptr || touch.view == nullptr)
        return;
    x += touch.view->originX - view->originX;
    y += touch.view->originY - view->originY;
}

ZuvevView* ZuvevGetGLView()
{
    return &s_GLView;
}

namespace
{
    int s_AutoOrientationChangeNotifyCount = 0;
}

void ZuvevNotifyAutoOrientationChange()
{
    ++s_AutoOrientationChangeNotifyCount;
}

int GetAutoOrientationChangeNotifyCount()
{
    return s_AutoOrientationChangeNotifyCount;
}
