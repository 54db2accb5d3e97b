#pragma once
// ZuvevEngine.Shader: the script wrapper of a shader asset.

#include "EngineScriptingAPI/Objects/Object.h"

namespace ZuvevEngine
{
    class Shader : public Object
    {
        VU2RID_CLASS(Shader, Object)
    };
}
