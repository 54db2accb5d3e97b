#pragma once
// What the layout components that drive rect transforms (the groups, the
// fitters) share: their own rect transform, cached, and what they do when
// disabled. Main thread.

#include "EngineScriptingAPI/Objects/Component.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "UIFramework/Layout/LayoutRebuilder.h"

namespace ZuvevEngine::UI::Detail
{
    // The owner's rect transform, looked up on first use and again once the cached one is destroyed.
    inline RectTransform* CachedRectTransform(Component* owner, ObjectRef<RectTransform>& cache)
    {
        if (!cache)
            cache = owner->GetComponent<RectTransform>();
        return cache.Get();
    }

    // A disabled driver gives up what it drives and asks for a relayout,
    // without the activity test (it is inactive by now).
    inline void ReleaseDrivenRect(DrivenRectTransformTracker& tracker, RectTransform* rect)
    {
        tracker.Clear();
        LayoutRebuilder::MarkLayoutForRebuild(rect);
    }
}
