#pragma once
// ZuvevEngine.Material: the script wrapper of a material asset.

#include "EngineScriptingAPI/Objects/Object.h"

namespace ZuvevEngine
{
    class Material : public Object
    {
        VU2RID_CLASS(Material, Object)
    };
}
