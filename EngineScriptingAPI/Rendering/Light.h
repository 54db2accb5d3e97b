#pragma once
// ZuvevEngine.Light: the script wrapper of a light component.

#include "EngineScriptingAPI/Objects/Component.h"

namespace ZuvevEngine
{
    class Light : public Behaviour
    {
        VU2RID_CLASS(Light, Behaviour)
    };
}
