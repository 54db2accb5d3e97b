#pragma once
// ZuvevEngine.ScrollViewState: what a scroll view keeps between events under
// its control ID (GUIStateObjects): where it was, what it shows, and the
// offset the mouse wheel set, which the view's next BeginScrollView takes.

#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class ScrollViewState : public System::Object
    {
        VU2RID_CLASS(ScrollViewState, System::Object)
    public:
        Rect position = Rect(0.0F, 0.0F, 0.0F, 0.0F);     // on screen, in the last event
        Rect visibleRect = Rect(0.0F, 0.0F, 0.0F, 0.0F);  // the part of the view rectangle shown
        Rect viewRect = Rect(0.0F, 0.0F, 0.0F, 0.0F);     // the whole scrollable content
        Vector2 scrollPosition = Vector2(0.0F, 0.0F);
        bool applyPending = false;                        // the wheel moved scrollPosition
    };
}
