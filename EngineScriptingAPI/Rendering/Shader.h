#pragma once
// ZuvevEngine.Shader: the script wrapper of a shader asset, and the property
// identifiers that material properties are addressed by.

#include <cstdint>

#include "EngineScriptingAPI/Objects/Object.h"

namespace ZuvevEngine
{
    class Shader : public Object
    {
        VU2RID_CLASS(Shader, Object)
    public:
        // The engine's identifier of a property name, the same for the whole run.
        static int32_t PropertyToID(System::String* name);
    };
}
