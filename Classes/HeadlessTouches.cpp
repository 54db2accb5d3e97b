#include "Classes/HeadlessTouches.h"

#include "Classes/UI/ZuvevView.h"

display::TouchScript& HeadlessTouchScript()
{
    static display::TouchScript script;
    return script;
}

display::TouchTracker::TouchMethod TouchMethodsOf(ZuvevView& view)
{
    return [&view](int phase, const ZuvevTouchSet& touches, const ZuvevTouchEvent& event) {
        switch (phase)
        {
            case ZuvevTouch::kBegan: view.touchesBegan(touches, event); break;
            case ZuvevTouch::kMoved: view.touchesMoved(touches, event); break;
            case ZuvevTouch::kEnded: view.touchesEnded(touches, event); break;
            default: view.touchesCancelled(touches, event); break;
        }
    };
}

void PlayScriptedTouches(display::TouchScript& script, int tick, double timestamp, ZuvevView& view)
{
    script.Deliver(tick, timestamp, view.platformView(), TouchMethodsOf(view));
}
