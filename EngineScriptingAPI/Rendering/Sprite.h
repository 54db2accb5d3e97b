#pragma once
// ZuvevEngine.Sprite: the script wrapper of a sprite asset.

#include "EngineScriptingAPI/Objects/Object.h"

namespace ZuvevEngine
{
    class Sprite : public Object
    {
        VU2RID_CLASS(Sprite, Object)
    };
}
