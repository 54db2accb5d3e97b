#pragma once
// ZuvevEngine.Mesh: the script wrapper of a mesh asset.

#include "EngineScriptingAPI/Objects/Object.h"

namespace ZuvevEngine
{
    class Mesh : public Object
    {
        VU2RID_CLASS(Mesh, Object)
    };
}
