#pragma once
// ZuvevEngine.GUILayer: the script wrapper of a camera's GUI layer.

#include "EngineScriptingAPI/Objects/Component.h"

namespace ZuvevEngine
{
    class GUILayer : public Behaviour
    {
        VU2RID_CLASS(GUILayer, Behaviour)
    };
}
