#pragma once
// The headless back-end's fingers: the touches the driver scripts
// (--touch, --touches), played each tick before the tick's input processing
// through the rendering view's touch methods, as the system would call them.
//
// Threads: main thread.

#include "Platform/Display/TouchScript.h"

class ZuvevView;

// The run's one script (the options fill it before start-up).
display::TouchScript& HeadlessTouchScript();
// The rendering view's touch methods as one touch method: touchesBegan,
// touchesMoved, touchesEnded or touchesCancelled by phase (both back-ends'
// touches go through it).
display::TouchTracker::TouchMethod TouchMethodsOf(ZuvevView& view);
// The tick's actions on the view: touches of its platform view, handed to
// touchesBegan, touchesMoved, touchesEnded or touchesCancelled.
void PlayScriptedTouches(display::TouchScript& script, int tick, double timestamp, ZuvevView& view);
