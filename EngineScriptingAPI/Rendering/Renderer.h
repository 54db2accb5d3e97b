#pragma once
// ZuvevEngine.Renderer: the script wrapper of a renderer component.

#include "EngineScriptingAPI/Objects/Component.h"

namespace ZuvevEngine
{
    class Renderer : public Component
    {
        VU2RID_CLASS(Renderer, Component)
    };
}
