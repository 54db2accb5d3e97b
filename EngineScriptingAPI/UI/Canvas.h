#pragma once
// ZuvevEngine.Canvas, CanvasGroup and CanvasRenderer: script wrappers of the
// canvas components.

#include "EngineScriptingAPI/Objects/Component.h"

namespace ZuvevEngine
{
    class Canvas : public Behaviour
    {
        VU2RID_CLASS(Canvas, Behaviour)
    };

    class CanvasGroup : public Component
    {
        VU2RID_CLASS(CanvasGroup, Component)
    };

    class CanvasRenderer : public Component
    {
        VU2RID_CLASS(CanvasRenderer, Component)
    };

    // Registers the canvas classes with the engine assembly's image.
    void RegisterCanvasClasses(Vu2RidImage* image, const char* nameSpace);
}
